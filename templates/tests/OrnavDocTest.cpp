#include "templates/OrnavDoc.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "LibraryFixture.h"
#include "main/testsupport/TestFiles.h"
#include "templates/ElementEditor.h"
#include "templates/TemplateMessages.h"

namespace templates {
namespace {

namespace fs = std::filesystem;

using vantry::testing::ReadBytes;
using vantry::testing::WriteBytes;

// A 2 × 1 bitmap file of 24 bits: 54 header bytes and one row of 8 bytes.
std::string TinyBmp() {
    std::string b(62, '\0');
    auto dword = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    dword(2, 62);
    dword(10, 54);
    dword(14, 40);
    dword(18, 2);
    dword(22, 1);
    b[26] = 1;
    b[28] = 24;
    b[54] = static_cast<char>(255);  // blue, then a black pixel
    return b;
}

class OrnavDocTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("ornavdoc_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        previous_ = SetMessageSink([this](std::string_view caption, std::string_view text) {
            messages_.push_back(std::string(caption) + ": " + std::string(text));
        });
    }
    void TearDown() override {
        SetMessageSink(previous_);
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    // A saved library with the small fixture's two templates, the box current.
    void OpenSaved(COrnavDoc& doc) {
        const fs::path p = dir_ / "lib.cst";
        SaveTemplateLibraryFile(p, testing::SmallLibrary());
        doc.OnOpenDocument(p);
        doc.m_nCurType1 = kBoxGirder;
        doc.m_nCurType2 = 1;
        doc.OnSaveDocument(p);
        ASSERT_FALSE(doc.IsModified());
    }

    fs::path dir_;
    MessageSink previous_;
    std::vector<std::string> messages_;
};

// A new library is marked until it is saved; one only opened is not: nothing of it changed.
TEST_F(OrnavDocTest, NewLibrariesAreModifiedUntilSavedAndOpenedOnesUntilEdited) {
    COrnavDoc doc;
    doc.OnNewDocument();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_nCurType1, 1u);
    EXPECT_EQ(doc.m_nCurType2, 0u);
    const fs::path empty = dir_ / "empty.cst";
    doc.OnSaveDocument(empty);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(ReadBytes(empty), std::string("\1\0\0\0\0\0\0\0\0\0", 10));  // 1, 0, no templates

    COrnavDoc opened;
    opened.OnOpenDocument(empty);
    EXPECT_FALSE(opened.IsModified());
    opened.AddType();
    EXPECT_TRUE(opened.IsModified());
}

TEST_F(OrnavDocTest, EveryEditMarksTheLibraryModifiedAndSelectingDoesNot) {
    WriteBytes(dir_ / "p.bmp", TinyBmp());
    struct Case {
        const char* edit;
        std::function<bool(COrnavDoc&)> run;  // false when the edit did nothing
    };
    auto param = [](COrnavDoc& d) { return CElementEditor(d, ElementKind::Param); };
    auto kind = [](COrnavDoc& d, ElementKind k) { return CElementEditor(d, k); };
    auto points = [](COrnavDoc& d) {
        return CElementEditor(d, CElementEditor(d, ElementKind::Polygon).PolygonAt(0));
    };
    const Case cases[] = {
        {"add template", [](COrnavDoc& d) { return d.AddType() != nullptr; }},
        {"delete template", [](COrnavDoc& d) { return d.DeleteType() != nullptr; }},
        {"rename template", [](COrnavDoc& d) { return d.RenameType("箱梁"); }},
        {"load picture", [&](COrnavDoc& d) { return d.LoadBitmap(dir_ / "p.bmp"); }},
        {"paste template", [](COrnavDoc& d) { return d.PasteNewType(d.CurrentType()) != nullptr; }},
        {"append parameter",
         [&](COrnavDoc& d) {
             return param(d).Append({"h", "0.2"});
         }},
        {"replace parameter",
         [&](COrnavDoc& d) {
             return param(d).Replace(0, {"B", "3"});
         }},
        {"insert parameter",
         [&](COrnavDoc& d) {
             return param(d).InsertBefore(1, {"t", "1"});
         }},
        {"delete parameter", [&](COrnavDoc& d) { return param(d).Delete(2); }},
        {"delete all parameters", [&](COrnavDoc& d) { return param(d).DeleteAll(); }},
        {"outline by 计算", [&](COrnavDoc& d) { return param(d).Calculate("#B#", "#b#", "2"); }},
        {"append arc",
         [&](COrnavDoc& d) {
             return kind(d, ElementKind::Arc).Append({"0", "0", "0", "90", "1"});
         }},
        {"replace arc",
         [&](COrnavDoc& d) {
             return kind(d, ElementKind::Arc).Replace(0, {"1", "1", "0", "90", "1"});
         }},
        {"delete arc", [&](COrnavDoc& d) { return kind(d, ElementKind::Arc).Delete(0); }},
        {"delete all arcs", [&](COrnavDoc& d) { return kind(d, ElementKind::Arc).DeleteAll(); }},
        {"append line",
         [&](COrnavDoc& d) {
             return kind(d, ElementKind::Line).Append({"0", "0", "1", "1"});
         }},
        {"replace line",
         [&](COrnavDoc& d) {
             return kind(d, ElementKind::Line).Replace(1, {"0", "0", "1", "1"});
         }},
        {"delete line", [&](COrnavDoc& d) { return kind(d, ElementKind::Line).Delete(0); }},
        {"delete all lines", [&](COrnavDoc& d) { return kind(d, ElementKind::Line).DeleteAll(); }},
        {"append polygon",
         [&](COrnavDoc& d) { return kind(d, ElementKind::Polygon).Append({""}); }},
        {"rename polygon",
         [&](COrnavDoc& d) { return kind(d, ElementKind::Polygon).RenamePolygon(0, ""); }},
        {"delete polygon", [&](COrnavDoc& d) { return kind(d, ElementKind::Polygon).Delete(0); }},
        {"delete all polygons",
         [&](COrnavDoc& d) { return kind(d, ElementKind::Polygon).DeleteAll(); }},
        {"append point",
         [&](COrnavDoc& d) {
             return points(d).Append({"1", "2"});
         }},
        {"replace point",
         [&](COrnavDoc& d) {
             return points(d).Replace(0, {"1", "2"});
         }},
        {"insert point",
         [&](COrnavDoc& d) {
             return points(d).InsertBefore(1, {"1", "2"});
         }},
        {"delete point", [&](COrnavDoc& d) { return points(d).Delete(2); }},
        {"delete all points", [&](COrnavDoc& d) { return points(d).DeleteAll(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        COrnavDoc doc;
        OpenSaved(doc);
        ASSERT_TRUE(c.run(doc));
        EXPECT_TRUE(doc.IsModified());
    }

    COrnavDoc doc;
    OpenSaved(doc);
    doc.SelectType(0);
    doc.SelectCategory(kTGirder);
    doc.SelectType(1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.DeleteType() == nullptr);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(OrnavDocTest, ViewsAreToldOfEditsAndMayLeaveWhileBeingTold) {
    COrnavDoc doc;
    doc.OnNewDocument();
    int calls = 0;
    int second = 0;
    const int first = doc.AddObserver([&] {
        ++calls;
        doc.RemoveObserver(second);  // a view closing another one
    });
    second = doc.AddObserver([&] { ADD_FAILURE() << "removed observer called"; });
    doc.AddType();
    EXPECT_EQ(calls, 1);
    doc.RemoveObserver(first);
    doc.AddType();
    EXPECT_EQ(calls, 1);
}

TEST_F(OrnavDocTest, SavingOverAReadOnlyLibraryKeepsIt) {
    COrnavDoc doc;
    OpenSaved(doc);
    const fs::path p = doc.GetPathName();
    const std::string before = ReadBytes(p);
    doc.AddType();  // no picture yet: give it one so that only the permissions are in the way
    WriteBytes(dir_ / "p.bmp", TinyBmp());
    doc.LoadBitmap(dir_ / "p.bmp");
    fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    try {
        doc.OnSaveDocument(p);
        FAIL() << "saved over a read-only file";
    } catch (const CstError& e) {
        EXPECT_NE(std::string(e.what()).find("只读"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadBytes(p), before);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);

    // In a directory that cannot be written, the temporary file cannot be made: the same.
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path locked = dir_ / "locked";
    fs::create_directories(locked);
    const fs::path inside = locked / "lib.cst";
    WriteBytes(inside, before);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() != 0) {  // root writes anywhere
        EXPECT_THROW(doc.OnSaveDocument(inside), CstError);
        EXPECT_EQ(ReadBytes(inside), before);
    }
}

// Two editors on one library: the one that saved second put back the template the first had
// deleted. A save over the library's file that another editor changed since it was read is
// refused, naming the file, and leaves the file as the other saved it; the library may be
// saved under another name, which is its own file from then on. The first editor goes on
// saving over its own save, and a file gone meanwhile is written again.
TEST_F(OrnavDocTest, SaveOverALibraryAnotherEditorChangedIsRefused) {
    const fs::path p = dir_ / "lib.cst";
    SaveTemplateLibraryFile(p, testing::SmallLibrary());
    COrnavDoc first, second;
    first.OnOpenDocument(p);
    second.OnOpenDocument(p);
    first.SelectCategory(kBoxGirder);
    first.SelectType(1);
    ASSERT_TRUE(first.DeleteType());
    first.OnSaveDocument(p);
    const std::string deleted = ReadBytes(p);
    ASSERT_EQ(LoadTemplateLibraryFile(p).m_listTemplates.size(), 1u);

    ASSERT_TRUE(second.RenameType("改名"));  // the current template of the file's header
    try {
        second.OnSaveDocument(p);
        FAIL() << "saved over the other editor's save";
    } catch (const CstError& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind(kLibraryChangedElsewhere, 0), 0u) << text;
        EXPECT_NE(text.find(p.string()), std::string::npos) << text;
    }
    EXPECT_EQ(ReadBytes(p), deleted);
    EXPECT_TRUE(second.IsModified());

    const fs::path copy = dir_ / "copy.cst";
    second.OnSaveDocument(copy);
    EXPECT_EQ(LoadTemplateLibraryFile(copy).m_listTemplates.size(), 2u);
    ASSERT_TRUE(second.RenameType("再改名"));
    EXPECT_NO_THROW(second.OnSaveDocument(copy));

    first.SetModifiedFlag();
    EXPECT_NO_THROW(first.OnSaveDocument(p));
    fs::remove(p);
    EXPECT_NO_THROW(first.OnSaveDocument(p));
    EXPECT_EQ(ReadBytes(p), deleted);
}

TEST_F(OrnavDocTest, ALibraryWithATemplateWithoutPictureIsNotSaved) {
    COrnavDoc doc;
    OpenSaved(doc);
    const std::string before = ReadBytes(doc.GetPathName());
    doc.AddType();
    try {
        doc.OnSaveDocument(doc.GetPathName());
        FAIL();
    } catch (const CstError& e) {
        EXPECT_EQ(std::string(e.what()), PictureMissingMessage(*doc.CurrentType()));
    }
    EXPECT_EQ(ReadBytes(doc.GetPathName()), before);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(OrnavDocTest, OpenedAndSavedLibraryIsTheSameFile) {
    COrnavDoc doc;
    const fs::path p = dir_ / "a.cst";
    SaveTemplateLibraryFile(p, testing::SmallLibrary());
    doc.OnOpenDocument(p);
    EXPECT_EQ(doc.m_nCurType1, kTGirder);  // the header's selection comes back
    EXPECT_EQ(doc.m_nCurType2, 1u);
    doc.OnSaveDocument(dir_ / "b.cst");
    EXPECT_EQ(ReadBytes(dir_ / "b.cst"), ReadBytes(p));
    EXPECT_EQ(doc.GetPathName(), dir_ / "b.cst");
}

// A formula that gives no value is stored all the same, so that an element can be entered
// before the parameter it uses; it evaluates to 0.
TEST_F(OrnavDocTest, FormulasWithoutAValueAreTakenWithTheEvaluatorsWord) {
    COrnavDoc doc;
    OpenSaved(doc);  // box template: parameters B 2.5, b 1.0, 梁高 1.6
    const char* const formulas[] = {
        "#B#*2",
        "#梁高#/2",
        "1/(#B#-2.5)",  // a division by zero only at the defaults
        // No value: a parameter the template lacks, a syntax error, no text.
        "#H#",
        "#B",
        "(#B#+1",
        "2*",
        "",
        "SIN 0",
    };
    for (const char* formula : formulas) {
        SCOPED_TRACE(formula);
        CElementEditor lines(doc, ElementKind::Line);
        const int before = lines.Count();
        doc.SetModifiedFlag(false);
        EXPECT_TRUE(lines.Append({"0", "0", formula, "0"}));
        EXPECT_EQ(lines.Count(), before + 1);
        EXPECT_TRUE(doc.IsModified());
    }
    // The evaluator's own word is part of the message.
    EXPECT_NE(CheckFormula(*doc.CurrentType(), "2*").find("第3个字符处应为数或函数"),
              std::string::npos)
        << CheckFormula(*doc.CurrentType(), "2*");

    // 计算 takes the three outline formulas; the one naming a parameter not yet defined
    // counts 0 until the parameter exists.
    CElementEditor params(doc, ElementKind::Param);
    ASSERT_TRUE(params.Calculate("#B#*3", "#b#", "#X#"));
    EXPECT_EQ(doc.CurrentType()->m_strHeight, "#X#");
    EXPECT_EQ(params.OutlineResults(), (std::vector<std::string>{"{ 7.50}", "{ 1.00}", "{ 0.00}"}));
    ASSERT_TRUE(params.Append({"X", "1.25"}));
    ASSERT_TRUE(params.Calculate("#B#*3", "#b#", "#X#"));
    EXPECT_EQ(params.OutlineResults().back(), "{ 1.25}");
}

TEST_F(OrnavDocTest, EntriesShowTheFormulasInTheirListOrder) {
    COrnavDoc doc;
    doc.OnNewDocument();
    doc.AddType();
    CElementEditor params(doc, ElementKind::Param);
    for (const char* name : {"R", "a", "b", "c", "d"})
        params.Append({name, "1"});
    params.Append({"", "0"});  // an empty name passes
    CElementEditor arcs(doc, ElementKind::Arc);
    arcs.Append({"0", "0", "0", "90", "#R#"});
    CElementEditor lines(doc, ElementKind::Line);
    lines.Append({"#a#", "#b#", "#c#", "#d#"});  // start (a, b), end (c, d)
    CElementEditor polygons(doc, ElementKind::Polygon);
    polygons.Append({"ignored"});
    EXPECT_EQ(arcs.Entries(), std::vector<std::string>{"{ 0,0,0,90,#R#}"});
    EXPECT_EQ(lines.Entries(), std::vector<std::string>{"{ #c#,#d#,#a#,#b#}"});
    EXPECT_EQ(polygons.Entries(), std::vector<std::string>{"{ 多边型绘图函数}"});
    polygons.RenamePolygon(0, "腹板");
    EXPECT_EQ(polygons.Entries(), std::vector<std::string>{"腹板"});
    polygons.RenamePolygon(0, "");
    EXPECT_EQ(polygons.Entries(), std::vector<std::string>{"{ 多边型绘图函数}"});
    EXPECT_EQ(params.Entries().back(), "{ , 0.00}");
    EXPECT_EQ(params.Entries().front(), "{ R, 1.00}");

    // A name with a blank and a default that is no number are refused.
    EXPECT_THROW(
        try {
            params.Append({"H 1", "1"});
        } catch (const EditError& e) {
            EXPECT_EQ(std::string(e.what()), kFieldNameBlank);
            throw;
        },
        EditError);
    EXPECT_THROW(
        try {
            params.Append({"H", "1.2.3"});
        } catch (const EditError& e) {
            EXPECT_EQ(std::string(e.what()), kNotANumber);
            throw;
        },
        EditError);
    EXPECT_EQ(params.Count(), 6);

    // A replaced parameter starts without a value again.
    doc.CurrentType()->m_listParam[0].m_dValue = 7.0;
    params.Replace(0, {"R", "2"});
    EXPECT_EQ(doc.CurrentType()->m_listParam[0].m_dValue, 0.0);
    EXPECT_EQ(doc.CurrentType()->m_listParam[0].m_dDefault, 2.0);
}

TEST_F(OrnavDocTest, PointInsertedBeforeTheSecondBecomesSecond) {
    COrnavDoc doc;
    doc.OnNewDocument();
    doc.AddType();
    CElementEditor polygons(doc, ElementKind::Polygon);
    polygons.Append({""});
    CElementEditor points(doc, polygons.PolygonAt(0));
    points.Append({"0", "0"});
    points.Append({"1", "0"});
    points.Append({"1", "1"});
    points.InsertBefore(1, {"0.5", "-1"});
    EXPECT_EQ(points.Entries(),
              (std::vector<std::string>{"{ 0, 0}", "{ 0.5, -1}", "{ 1, 0}", "{ 1, 1}"}));
    EXPECT_EQ(doc.CurrentType()->m_listPolygon[0].m_listFormula.size(), 4u);
}

TEST_F(OrnavDocTest, PointListOfADeletedPolygonNoLongerTouchesIt) {
    COrnavDoc doc;
    doc.OnNewDocument();
    doc.AddType();
    CElementEditor polygons(doc, ElementKind::Polygon);
    polygons.Append({""});
    polygons.Append({""});
    CElementEditor first(doc, polygons.PolygonAt(0));
    first.Append({"1", "1"});
    polygons.Delete(0);  // the second polygon moves to index 0
    EXPECT_FALSE(first.HasOwner());
    EXPECT_TRUE(first.Entries().empty());
    EXPECT_FALSE(first.Append({"2", "2"}));
    EXPECT_FALSE(first.DeleteAll());
    EXPECT_TRUE(doc.CurrentType()->m_listPolygon[0].m_listFormula.empty());

    // Deleting the template, too.
    CElementEditor other(doc, polygons.PolygonAt(0));
    doc.DeleteType();
    EXPECT_FALSE(other.HasOwner());
}

TEST_F(OrnavDocTest, CalculateShowsTheOutlineAtTheDefaults) {
    COrnavDoc doc;
    doc.OnNewDocument();
    doc.AddType();
    CElementEditor params(doc, ElementKind::Param);
    params.Append({"B", "2.5"});
    params.Append({"T", "0.2"});
    params.Append({"H", "1.4"});
    // B = 2.5; B - 2T = 2.5 - 0.4 = 2.1; H = 1.4
    ASSERT_TRUE(params.Calculate("#B#", "#B#-2*#T#", "#H#"));
    EXPECT_EQ(params.OutlineResults(), (std::vector<std::string>{"{ 2.50}", "{ 2.10}", "{ 1.40}"}));
    EXPECT_EQ(params.OutlineFormulas(), (std::vector<std::string>{"#B#", "#B#-2*#T#", "#H#"}));
    // A formula with an arithmetic error at the defaults is kept and worth 0.
    ASSERT_TRUE(params.Calculate("#B#/(#H#-1.4)", "#B#", "#H#"));
    EXPECT_EQ(params.OutlineResults()[0], "{ 0.00}");
}

TEST_F(OrnavDocTest, TemplatesAreFoundAndRenumberedInTheirCategory) {
    COrnavDoc doc;
    doc.OnNewDocument();
    doc.SelectCategory(kTGirder);
    auto a = doc.AddType();
    doc.SelectCategory(kBoxGirder);
    auto box = doc.AddType();
    doc.SelectCategory(kTGirder);
    auto b = doc.AddType();
    auto c = doc.AddType();
    EXPECT_EQ(doc.FindType(kTGirder, 3), c);
    EXPECT_EQ(doc.FindType(kTGirder, 4), nullptr);
    EXPECT_EQ(doc.CountTypes(kTGirder), 3);

    doc.SelectType(2);
    EXPECT_EQ(doc.DeleteType(), b);
    EXPECT_EQ(a->m_nType2, 1u);
    EXPECT_EQ(c->m_nType2, 2u);  // the former 3
    EXPECT_EQ(box->m_nType2, 1u);
    EXPECT_EQ(doc.m_nCurType2, 0u);
    EXPECT_EQ(doc.DeleteType(), nullptr);  // nothing current
    int cx = -1, cy = -1;
    doc.GetBitmapSize(cx, cy);
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(cy, 0);
}

TEST_F(OrnavDocTest, DeletedCopySourceStillPastes) {
    COrnavDoc doc;
    OpenSaved(doc);
    const COrnavDoc::TypePtr source = doc.CurrentType();
    doc.DeleteType();
    const COrnavDoc::TypePtr pasted = doc.PasteNewType(source);
    EXPECT_EQ(pasted->m_nType2, 1u);  // the only box template left
    EXPECT_TRUE(pasted->m_strName.empty());
    EXPECT_FALSE(pasted->m_bitmap.HasBitmap());
    EXPECT_EQ(pasted->m_strTopWidth, "#B#");
    EXPECT_EQ(pasted->m_listParam.size(), 3u);
    EXPECT_EQ(pasted->m_listPolygon.at(0).m_listFormula.size(), 3u);
    EXPECT_EQ(pasted->m_listLine.size(), 2u);
    EXPECT_EQ(pasted->m_listArc.size(), 1u);

    const COrnavDoc::TypePtr empty = doc.PasteNewType(nullptr);  // nothing copied
    EXPECT_TRUE(empty->m_listParam.empty());
    EXPECT_EQ(doc.CountTypes(kBoxGirder), 2);
}

}  // namespace
}  // namespace templates
