// The designer's document life cycle on fixture projects, its library attachment and the
// grid through which parameters and node lines reach the sections.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "main/testsupport/ProjectFixture.h"
#include "main/testsupport/TestFiles.h"
#include "platform/FileLock.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "section/SectionGrid.h"
#include "section/SectionSession.h"
#include "section/tests/DesignerFixture.h"
#include "section/tests/SectionTestSupport.h"
#include "templates/TemplateMessages.h"

using namespace section;
using vantry::testing::MakeProject;
using vantry::testing::QueryText;
using vantry::testing::TempDir;

namespace {

const char* kKey = "\\Software\\Vantry\\Current Database File";

// Every row of a query, each value with its type, one line a row.
std::string Rows(const std::filesystem::path& database, std::string_view sql) {
    std::string out;
    for (const auto& row : vantry::testing::QueryValues(database, sql)) {
        for (const vantry::testing::StoredValue& v : row) {
            char real[64];
            std::snprintf(real, sizeof real, "%.17g", v.real);
            out += std::to_string(v.type) + ":" + std::to_string(v.integer) + ":" + real + ":" +
                   v.text + " ";
        }
        out += "\n";
    }
    return out;
}

class DesignerSession : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("VANTRY_CONFIG_DIR", dir.path().c_str(), 1);
        old = templates::SetMessageSink(
            [this](std::string_view, std::string_view text) { messages.emplace_back(text); });
        library = section::testing::WriteDesignerLibrary(dir.path());
        project = MakeProject(dir.path());
        vantry::Registry().write(kKey, "1", project.string());
        vantry::Registry().write(kKey, "DefaultCrossPath", library.string());
    }
    void TearDown() override { templates::SetMessageSink(old); }

    TempDir dir;
    std::filesystem::path library, project;
    std::vector<std::string> messages;
    templates::MessageSink old;
};

TEST_F(DesignerSession, LibraryIsAttachedOnceWithItsSelection) {
    CSectionDoc doc;
    std::string path = library.string();
    ASSERT_TRUE(AttachTemplateLibrary(doc, path));
    ASSERT_TRUE(AttachTemplateLibrary(doc, path));  // the new command reads it again
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(doc.m_listTemplates.size(), 2u);
    EXPECT_EQ(doc.m_nCurType1, 2);
    EXPECT_EQ(doc.m_nCurType2, 1);
    EXPECT_EQ(doc.GetTemplateName(2, 1), vantry::Utf8ToGbk("T梁"));
    EXPECT_EQ(doc.FindTemplate(2, 1)->m_listParam[1].m_dDefault, 160.0);
    EXPECT_TRUE(doc.FindTemplate(1, 1)->m_bitmap.HasBitmap());
}

TEST_F(DesignerSession, BrokenOrMissingLibraries) {
    // Cut inside the second template: the first stays.
    std::ifstream in(library, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto cut = dir.path() / "cut.cst";
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - 20);
    CSectionDoc doc;
    std::string path = cut.string();
    EXPECT_FALSE(AttachTemplateLibrary(doc, path));
    EXPECT_EQ(doc.m_listTemplates.size(), 1u);
    // The cause follows: where the file breaks off, in what.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("关联截面模板库 " + cut.string() +
                                    " 失败。\n您必须重新关联截面模板库。\n截面模板库文件第",
                                0),
              0u)
        << messages[0];
    EXPECT_NE(messages[0].find("读第2个模板第1个多边形"), std::string::npos) << messages[0];

    // A picture larger than the designer reads (800 × 300 at 24 bits, 720,000 bytes, as the
    // template editor once stored any): the template and its picture are named, with what to
    // do; the templates before it stay.
    {
        templates::CTemplateLibrary big;
        big.m_listTemplates.push_back(section::testing::BoxTemplate());
        big.m_listTemplates.push_back(section::testing::TTemplate());
        const std::vector<std::uint8_t> bits(800 * 3 * 300, 0x80);
        big.m_listTemplates[1].m_bitmap.CreateFromBits(800, 300, 24, bits.data(), bits.size());
        const auto file = dir.path() / "big.cst";
        templates::SaveTemplateLibraryFile(file, big);
        messages.clear();
        path = file.string();
        EXPECT_FALSE(AttachTemplateLibrary(doc, path));
        EXPECT_EQ(doc.m_listTemplates.size(), 1u);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("第2个模板“T梁”（T形梁第1个）的位图为 800 × 300 像素、每像素 "
                                   "24 位，像素数据有 720000 字节，超过可读的 640000 字节。请在模"
                                   "板编辑程序中为该模板载入较小的位图后保存模板库"),
                  std::string::npos)
            << messages[0];
    }

    messages.clear();
    path = (dir.path() / "none.cst").string();
    EXPECT_FALSE(AttachTemplateLibrary(doc, path));
    EXPECT_TRUE(doc.m_listTemplates.empty());
    EXPECT_EQ(messages, std::vector<std::string>{"打开截面模板库 " + path +
                                                 " 失败。\n您必须重新关联截面模板库。"});

    // An empty path: Ornav.cst of the current directory.
    messages.clear();
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    path.clear();
    EXPECT_TRUE(AttachTemplateLibrary(doc, path));
    std::filesystem::current_path(cwd);
    EXPECT_EQ(std::filesystem::path(path), dir.path() / "Ornav.cst");
    EXPECT_EQ(doc.m_listTemplates.size(), 2u);

    // Started from elsewhere: the library beside the program is found first.
    messages.clear();
    const auto programDir = dir.path() / "bin";
    std::filesystem::create_directories(programDir);
    std::filesystem::copy_file(library, programDir / "Ornav.cst");
    vantry::OverrideProgramDir(programDir);
    path.clear();
    EXPECT_TRUE(AttachTemplateLibrary(doc, path));
    vantry::OverrideProgramDir({});
    EXPECT_EQ(std::filesystem::path(path), programDir / "Ornav.cst");
    EXPECT_TRUE(messages.empty());

    // A file that opens but cannot be read (the process's own memory, unmapped where it
    // starts): the read failure's message, and no exception out of the read.
    messages.clear();
    path = "/proc/self/mem";
    EXPECT_FALSE(AttachTemplateLibrary(doc, path));
    EXPECT_TRUE(doc.m_listTemplates.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(
        messages[0].rfind("关联截面模板库 /proc/self/mem 失败。\n您必须重新关联截面模板库。", 0),
        0u)
        << messages[0];
}

TEST_F(DesignerSession, OpeningNeedsTheRegisteredProject) {
    CSectionDoc doc;
    EXPECT_FALSE(OpenSectionDocument(doc, ""));
    EXPECT_TRUE(messages.empty());

    EXPECT_FALSE(OpenSectionDocument(doc, (dir.path() / "gone.vty").string()));
    EXPECT_EQ(messages, std::vector<std::string>{"数据库连接失败!"});

    // No library: the reader's message and the attach box, each once; the open goes on.
    messages.clear();
    vantry::Registry().write(kKey, "DefaultCrossPath", (dir.path() / "x.cst").string());
    CSectionDoc second;
    EXPECT_TRUE(OpenSectionDocument(second, RegisteredProjectPath()));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], kAttachFailedMessage);
    EXPECT_TRUE(second.m_listTemplates.empty());
}

// New, save, open: a section made from the T template with a changed parameter comes back
// with its node lines, and opening twice does not duplicate it.
TEST_F(DesignerSession, NewSectionIsSavedAndReadBack) {
    {
        CSectionDoc doc;
        ASSERT_TRUE(OpenSectionDocument(doc, RegisteredProjectPath()));
        CSectionGrid grid(doc);
        doc.m_nCurType1 = 2;
        doc.m_nCurType2 = 1;
        grid.BeginNewSection(false);
        ASSERT_EQ(grid.Rows(), 10);
        EXPECT_EQ(grid.Cell(1, 0), "H");
        EXPECT_EQ(grid.Cell(1, 1), "1.500");  // the default 150 offered in metres
        EXPECT_EQ(grid.Cell(2, 1), "1.600");
        ASSERT_TRUE(grid.SetCellValue(1, 1, "2"));
        doc.m_nCurSection = 1;
        grid.CommitSection(1);
        EXPECT_EQ(grid.m_nEditMode, 0);
        doc.DeriveTemplateNodeLines(1);
        ASSERT_TRUE(SaveProjectDatabase(doc, RegisteredProjectPath()));
    }
    EXPECT_EQ(QueryText(project, "select count(*) from 截面信息"), "1");
    EXPECT_EQ(QueryText(project, "select max(至下缘高度) from [第1类截面参数]"), "2.0");
    CSectionDoc doc;
    ASSERT_TRUE(OpenSectionDocument(doc, RegisteredProjectPath()));
    ASSERT_TRUE(OpenSectionDocument(doc, RegisteredProjectPath()));
    ASSERT_EQ(doc.m_listSections.size(), 1u);
    const COrnavObj* s = doc.FindSection(1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_nType1, 2);
    EXPECT_DOUBLE_EQ(s->GetParamValue("H"), 2.0);
    // By hand: web 0.2 up to 2.0 − 0.15, flange 1.6 from there to 2.0.
    ASSERT_EQ(s->m_listNodeLines.size(), 4u);
    EXPECT_NEAR(s->m_listNodeLines[1].m_dBottomDistance, 1.85, 1e-6);
    EXPECT_NEAR(s->m_listNodeLines[2].m_dWidth, 1.6, 1e-6);
    EXPECT_NEAR(s->m_listNodeLines[3].m_dBottomDistance, 2.0, 1e-6);
}

// Changing a parameter of a section (修改, 保存) derives its node lines again.
TEST_F(DesignerSession, ParameterChangeUpdatesNodeLines) {
    CSectionDoc doc;
    ASSERT_TRUE(OpenSectionDocument(doc, RegisteredProjectPath()));
    CSectionGrid grid(doc);
    doc.m_nCurType1 = 2;
    doc.m_nCurType2 = 1;
    grid.BeginNewSection(false);
    doc.m_nCurSection = 3;
    grid.CommitSection(3);
    doc.DeriveTemplateNodeLines(3);
    EXPECT_NEAR(doc.FindSection(3)->m_listNodeLines[3].m_dBottomDistance, 1.5, 1e-6);

    grid.ShowCurrentSection();
    EXPECT_EQ(grid.Cell(4, 0), "BW");
    grid.BeginModifySection();
    ASSERT_TRUE(grid.SetCellValue(4, 1, "0.3"));
    ASSERT_TRUE(grid.SetCellValue(3, 1, "0.25"));
    grid.CommitSection(3);
    doc.DeriveTemplateNodeLines(3);
    const COrnavObj* s = doc.FindSection(3);
    ASSERT_EQ(s->m_listNodeLines.size(), 4u);
    EXPECT_NEAR(s->m_listNodeLines[0].m_dWidth, 0.3, 1e-6);
    EXPECT_NEAR(s->m_listNodeLines[1].m_dBottomDistance, 1.25, 1e-6);
    EXPECT_NEAR(s->m_listNodeLines[3].m_dBottomDistance, 1.5, 1e-6);
}

TEST_F(DesignerSession, GridValuesAndNodeLinePage) {
    CSectionDoc doc;
    COrnavObj& s = section::testing::AddSection(doc, 1, kKindNodeLines);
    s.m_listNodeLines = {{0.0, 0.0, 0.4, 1, 1}};
    doc.m_nCurSection = 1;
    CSectionGrid grid(doc);
    grid.SelectPage(1);
    grid.BeginModifySection();
    ASSERT_EQ(grid.Rows(), 2);
    // Three decimals of the single-precision value; a text that is no number changes nothing.
    ASSERT_TRUE(grid.SetCellValue(1, 1, "123456.789"));
    EXPECT_EQ(grid.Cell(1, 1), "123456.789");
    ASSERT_TRUE(grid.SetCellValue(1, 1, "1.23456"));
    EXPECT_EQ(grid.Cell(1, 1), "1.235");
    for (const char* bad : {"abc", "1e400", "", "1.2.3"}) {
        EXPECT_FALSE(grid.SetCellValue(1, 1, bad)) << bad;
        EXPECT_EQ(grid.Cell(1, 1), "1.235") << bad;
    }
    // Rows (1, 0.5, 0, 0) and (2, 1.2, 0.3, 1.4).
    s.m_listNodeLines.push_back({1.4, 0.3, 1.2, 2, 1});
    grid.FillGrid();
    ASSERT_TRUE(grid.SetCellValue(1, 1, "0.5"));
    grid.CommitSection(1);
    EXPECT_DOUBLE_EQ(s.m_dBottomWidth, 0.5);
    EXPECT_DOUBLE_EQ(s.m_dTopWidth, 1.5);
    EXPECT_DOUBLE_EQ(s.m_dHeight, 1.4);
    EXPECT_FALSE(s.m_listPolygonGeo.empty());  // the outline is rebuilt
}

// The project the designer opens: the one its command line names (the main program's window
// that starts it), else the registry's.
TEST_F(DesignerSession, ProjectOfTheCommandLineBeforeTheRegistry) {
    EXPECT_EQ(DesignerProjectPath({"/data/A.vty"}), "/data/A.vty");
    EXPECT_EQ(DesignerProjectPath({}), project.string());
    EXPECT_EQ(DesignerProjectPath({""}), project.string());
}

// A visit without a change writes nothing: each example opened and left is the same file,
// byte for byte. A change to one section leaves the other's rows as they were read (the
// T-girder's 翼缘平均厚度 0.2 is not recomputed as 0.16), its node-line table included.
TEST_F(DesignerSession, SectionsNotChangedAreWrittenAsRead) {
    std::filesystem::path file;
    for (const char* example : {"slab10", "tgirder30"}) {
        SCOPED_TRACE(example);
        file =
            MakeProject(dir.path() / example,
                        vantry::testing::ReadBytes(std::filesystem::path(LARKSPAN_SOURCE_DIR) /
                                                   "examples" / (std::string(example) + ".sql")));
        const std::string bytes = vantry::testing::ReadBytes(file);
        CSectionDoc doc;
        ASSERT_TRUE(OpenSectionDocument(doc, file.string()));
        EXPECT_FALSE(doc.IsModified());
        ASSERT_TRUE(SaveProjectDatabase(doc, file.string()));
        EXPECT_EQ(vantry::testing::ReadBytes(file), bytes);
        EXPECT_TRUE(messages.empty());
    }

    const auto rows = [&](const char* sql) { return Rows(file, sql); };
    const std::string info1 = rows("select * from 截面信息 where 截面类型编号=1");
    const std::string lines1 = rows("select * from [第1类截面参数]");
    const std::string torsion = rows("select * from 上构主跨抗扭刚度数组");
    CSectionDoc doc;
    ASSERT_TRUE(OpenSectionDocument(doc, file.string()));
    // Section 2's bottom bulb made wider on its node-line page.
    CSectionGrid grid(doc);
    doc.m_nCurSection = 2;
    grid.SelectPage(1);
    grid.BeginModifySection();
    ASSERT_TRUE(grid.SetCellValue(1, 1, "0.6"));
    ASSERT_EQ(grid.CommitSection(2), "");
    EXPECT_TRUE(doc.IsModified());
    ASSERT_TRUE(SaveProjectDatabase(doc, file.string()));
    EXPECT_EQ(rows("select * from 截面信息 where 截面类型编号=1"), info1);
    EXPECT_EQ(QueryText(file, "select 翼缘平均厚度 from 截面信息 where 截面类型编号=1"), "0.2");
    EXPECT_EQ(rows("select * from [第1类截面参数]"), lines1);
    EXPECT_EQ(QueryText(file, "select 初始宽度 from [第2类截面参数] where 变宽点序号=1"), "0.6");
    EXPECT_EQ(rows("select * from 上构主跨抗扭刚度数组"), torsion);
}

class DesignerLibraries : public DesignerSession {
  protected:
    // A library of these templates at `name` in the test's directory.
    std::string Library(const char* name, std::vector<templates::COrnavObj> list) {
        templates::CTemplateLibrary lib;
        lib.m_nCurType1 = 2;
        lib.m_nCurType2 = 1;
        lib.m_listTemplates = std::move(list);
        const auto path = dir.path() / name;
        templates::SaveTemplateLibraryFile(path, lib);
        return path.string();
    }
    // Section `number` made from the T template at its defaults and saved, with the library
    // of the fixture.
    void SaveTSection(int number) {
        CSectionDoc doc;
        ASSERT_TRUE(OpenSectionDocument(doc, project.string()));
        CSectionGrid grid(doc);
        doc.m_nCurType1 = 2;
        doc.m_nCurType2 = 1;
        grid.BeginNewSection(false);
        doc.m_nCurSection = number;
        ASSERT_EQ(grid.CommitSection(number), "");
        ASSERT_TRUE(SaveProjectDatabase(doc, project.string()));
    }
    // Opens the project with another library; the messages of the open.
    bool OpenWith(const std::string& libraryPath, CSectionDoc& doc) {
        vantry::Registry().write(kKey, "DefaultCrossPath", libraryPath);
        messages.clear();
        return OpenSectionDocument(doc, project.string());
    }
};

// A library changed since the project's sections were made, opened on that project: a
// template deleted (the section's template no longer there), a parameter renamed (named as
// a change of the library, with its file), the template's outline drawing other node lines
// (the template before it deleted: kept as stored, and said). The project stays as it was.
TEST_F(DesignerLibraries, LibraryChangedSinceTheSectionsWereMade) {
    SaveTSection(1);
    const std::string bytes = vantry::testing::ReadBytes(project);

    // The T deleted: section 1 refers to no template.
    const std::string boxOnly = Library("box.cst", {section::testing::BoxTemplate()});
    CSectionDoc doc;
    EXPECT_FALSE(OpenWith(boxOnly, doc));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("截面 1 的模板（T形 第 1 个）不在截面模板库 " + boxOnly),
              std::string::npos)
        << messages[0];

    // Its parameter H1 renamed HF.
    templates::COrnavObj renamed = section::testing::TTemplate();
    for (templates::CCrossParam& p : renamed.m_listParam)
        if (p.m_strName == "H1")
            p.m_strName = "HF";
    for (templates::CCrossPolygon& polygon : renamed.m_listPolygon)
        for (templates::CPointFormula& f : polygon.m_listFormula)
            if (const auto at = f.m_strY.find("#H1#"); at != std::string::npos)
                f.m_strY.replace(at, 4, "#HF#");
    const std::string renamedPath = Library("renamed.cst", {renamed});
    CSectionDoc second;
    EXPECT_FALSE(OpenWith(renamedPath, second));
    ASSERT_EQ(messages.size(), 1u);
    for (const std::string& part : {std::string("截面 1 的字段名称 \"H1\" 不是其模板 T梁 的参数"),
                                    "截面模板库 " + renamedPath + " 在建立该截面后已更改"})
        EXPECT_NE(messages[0].find(part), std::string::npos) << messages[0];
    EXPECT_EQ(vantry::testing::ReadBytes(project), bytes);

    // Another T in its place (the flange twice as thick): opens and keeps section 1 as stored
    // until it is changed (修改 asks first).
    templates::COrnavObj other = section::testing::TTemplate();
    for (templates::CCrossPolygon& polygon : other.m_listPolygon)
        for (templates::CPointFormula& f : polygon.m_listFormula)
            if (const auto at = f.m_strY.find("#H1#"); at != std::string::npos)
                f.m_strY.replace(at, 4, "2*#H1#");
    const std::string shifted = Library("shifted.cst", {section::testing::BoxTemplate(), other});
    CSectionDoc third;
    ASSERT_TRUE(OpenWith(shifted, third));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(third.DrawsStoredNodeLines(*third.FindSection(1)));
    // A section added and the project written: section 1's rows stay.
    const std::string lines = Rows(project, "select * from [第1类截面参数]");
    const std::string info = Rows(project, "select * from 截面信息");
    const std::string hbt = Rows(project, "select * from [第1类截面参数HBT]");
    CSectionGrid grid(third);
    third.m_nCurType1 = 1;
    third.m_nCurType2 = 1;
    grid.BeginNewSection(false);
    third.m_nCurSection = 2;
    ASSERT_EQ(grid.CommitSection(2), "");
    ASSERT_TRUE(SaveProjectDatabase(third, project.string()));
    EXPECT_EQ(Rows(project, "select * from [第1类截面参数]"), lines);
    EXPECT_EQ(Rows(project, "select * from 截面信息 where 截面类型编号=1"), info);
    EXPECT_EQ(Rows(project, "select * from [第1类截面参数HBT]"), hbt);
    EXPECT_EQ(QueryText(project, "select count(*) from 截面信息"), "2");

    // With the library it was made with, the section draws what it holds.
    CSectionDoc fourth;
    ASSERT_TRUE(OpenWith(library.string(), fourth));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(fourth.DrawsStoredNodeLines(*fourth.FindSection(1)));
}

// Two rows of one parameter of a section are refused at opening, as two rows of one section
// number are; the file stays as it was.
TEST_F(DesignerLibraries, DuplicateParameterRowIsRefused) {
    SaveTSection(1);
    vantry::testing::ExecSql(project, "insert into 截面类型 values(99,1,2,1,'BW',0.5)");
    const std::string bytes = vantry::testing::ReadBytes(project);
    CSectionDoc doc;
    EXPECT_FALSE(OpenSectionDocument(doc, project.string()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("表 截面类型 第 10 行：截面 1 的参数 BW 与第 4 行重复"),
              std::string::npos)
        << messages[0];
    EXPECT_EQ(vantry::testing::ReadBytes(project), bytes);
}

// A template whose formula names a parameter it no longer has: 保存 names it.
TEST_F(DesignerLibraries, FormulaNamingAMissingParameter) {
    templates::COrnavObj t = section::testing::TTemplate();
    t.m_listParam.erase(t.m_listParam.begin() + 2);  // H1
    CSectionDoc doc;
    doc.m_strLibraryPath = "/x/Ornav.cst";
    const COrnavObj section(t);
    EXPECT_EQ(doc.FormulaParameterFault(section),
              "截面模板库 /x/Ornav.cst 中模板 T梁 的公式 \"#H#/2-#H1#\" 引用了模板中没有的参数 H1"
              "：该模板的参数已被改名或删除，截面不能按它保存。请在截面模板库中修正该模板。");
    EXPECT_EQ(doc.FormulaParameterFault(COrnavObj(section::testing::TTemplate())), "");
}

// The main program keeps the project open (and may be writing): the designer's save waits.
TEST_F(DesignerSession, SaveWaitsForAnotherWriter) {
    CSectionDoc doc;
    ASSERT_TRUE(OpenSectionDocument(doc, RegisteredProjectPath()));
    doc.m_listTemplates.push_back(std::make_unique<COrnavObj>(section::testing::BoxTemplate()));
    doc.m_nCurType1 = 1;
    doc.m_nCurType2 = 1;
    CSectionGrid grid(doc);
    grid.BeginNewSection(false);
    doc.m_nCurSection = 1;
    grid.CommitSection(1);
    doc.DeriveTemplateNodeLines(1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(project.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "begin immediate", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        sqlite3_exec(other, "commit", nullptr, nullptr, nullptr);
    });
    const bool saved = SaveProjectDatabase(doc, RegisteredProjectPath());
    release.join();
    sqlite3_close(other);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(QueryText(project, "select count(*) from [第1类截面参数]"), "2");
}

// A writer that keeps the project (the main program with a data dialog open) outlasts the
// wait: the save fails with a message that says what to do and keeps SQLite's text, the
// project is as it was, and the designer keeps the section to save once the lock is gone.
TEST_F(DesignerSession, SaveRefusedByAHeldLockKeepsTheSectionForALaterSave) {
    CSectionDoc doc;
    ASSERT_TRUE(OpenSectionDocument(doc, RegisteredProjectPath()));
    doc.m_listTemplates.push_back(std::make_unique<COrnavObj>(section::testing::BoxTemplate()));
    doc.m_nCurType1 = 1;
    doc.m_nCurType2 = 1;
    CSectionGrid grid(doc);
    grid.BeginNewSection(false);
    doc.m_nCurSection = 1;
    grid.CommitSection(1);
    doc.DeriveTemplateNodeLines(1);
    doc.SetModifiedFlag();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(project.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "begin immediate", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(SaveProjectDatabase(doc, RegisteredProjectPath()));
    EXPECT_TRUE(doc.m_bSaveLocked);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(kSaveLockedMessage, 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find("database is locked"), std::string::npos) << messages[0];
    ASSERT_EQ(sqlite3_exec(other, "commit", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(QueryText(project, "select count(*) from sqlite_master where name='第1类截面参数'"),
              "0");
    ASSERT_NE(doc.FindSection(1), nullptr);
    EXPECT_TRUE(doc.IsModified());

    messages.clear();
    EXPECT_TRUE(SaveProjectDatabase(doc, RegisteredProjectPath()));
    EXPECT_FALSE(doc.m_bSaveLocked);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(QueryText(project, "select count(*) from [第1类截面参数]"), "2");
}

// One designer a project, holding the project's lock as long as it runs: shared with the main
// program that started it (the descriptor it handed on, an open file of the same lock), so
// that the project stays locked when that program lets go of it; taken when the designer was
// started without one. A second designer is refused, and so is a designer on a project that a
// main program holds without having started it, a descriptor of another file not helping.
// The designer's own lock tells whether it holds unsaved sections; its files go with it,
// unless the main program still holds the project.
TEST_F(DesignerSession, LocksOfTheProject) {
    const auto projectLock = vantry::LockFileOf(project, vantry::kProjectLockSuffix);
    const auto designerLock = vantry::LockFileOf(project, vantry::kDesignerLockSuffix);
    const std::string path = project.string();
    {
        auto mainProgram = vantry::FileLock::TryLock(projectLock);
        ASSERT_TRUE(mainProgram);
        const std::string handedOn = std::to_string(::dup(mainProgram->descriptor()));
        DesignerLocks locks;
        EXPECT_EQ(LockDesignerProject(path, locks, handedOn.c_str()), "");
        EXPECT_TRUE(locks.project);
        EXPECT_EQ(vantry::HeldLockText(designerLock), "0");
        MarkUnsaved(locks, true);
        EXPECT_EQ(vantry::HeldLockText(designerLock), std::string(vantry::kDesignerUnsaved));

        DesignerLocks second;
        EXPECT_EQ(LockDesignerProject(path, second, nullptr),
                  WithPath(kDesignerOpenElsewhereFormat, path));
        EXPECT_FALSE(second.designer || second.project);

        mainProgram->ReleaseAndRemove();
        EXPECT_TRUE(std::filesystem::exists(projectLock));
        EXPECT_FALSE(vantry::FileLock::TryLock(projectLock));
    }
    EXPECT_FALSE(std::filesystem::exists(projectLock));
    EXPECT_FALSE(std::filesystem::exists(designerLock));
    EXPECT_FALSE(vantry::HeldLockText(designerLock));

    {
        auto otherProgram = vantry::FileLock::TryLock(projectLock);
        ASSERT_TRUE(otherProgram);
        DesignerLocks refused;
        EXPECT_EQ(LockDesignerProject(path, refused, nullptr),
                  WithPath(kProjectOpenElsewhereFormat, path));
        const std::string unrelated = std::to_string(::open(library.c_str(), O_RDONLY));
        EXPECT_EQ(LockDesignerProject(path, refused, unrelated.c_str()),
                  WithPath(kProjectOpenElsewhereFormat, path));
        EXPECT_FALSE(refused.designer || refused.project);
        EXPECT_FALSE(vantry::HeldLockText(designerLock));
    }

    DesignerLocks own;
    EXPECT_EQ(LockDesignerProject(path, own, nullptr), "");
    EXPECT_FALSE(vantry::FileLock::TryLock(projectLock));
}

}  // namespace
