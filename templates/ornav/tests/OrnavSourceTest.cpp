// The template source compiler refuses a template that is not one closed, simple outline or
// whose outline formulas disagree with its drawing, naming the template.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Gbk.h"
#include "templates/ornav/OrnavSource.h"

namespace {

// A rectangle B x H with a void, written as a source; `outline` and `extra` replace parts.
std::string Source(const std::string& outline, const std::string& extra = "",
                   const std::string& top = "#B#", const std::string& bottom = "#B#",
                   const std::string& height = "#H#") {
    return "name 测试\ncategory 4\nnumber 1\nparam B 2.0\nparam H 1.0 // 高\n"
           "top " +
           top + "\nbottom " + bottom + "\nheight " + height +
           "\n"
           "polygon 外轮廓\n" +
           outline + "end\n" + extra;
}

const std::string kRect =
    "point 0-#B#/2 0\npoint #B#/2 0\npoint #B#/2 #H#\npoint 0-#B#/2 #H#\npoint 0-#B#/2 0\n";

// The dimension lines of the rectangle's two parameters: B above it, H on its left.
const std::string kDims = "hdim B 0-#B#/2 #B#/2 #H#+0.2\nvdim H 0 #H# 0-#B#/2-0.2 left\n";

void Compile(const std::string& text) {
    auto t = ornav::ParseTemplateSource(text, "bad.tpl");
    ornav::CheckTemplate(t, "bad.tpl");
}

TEST(OrnavSource, ParsesAWellFormedTemplate) {
    auto t = ornav::ParseTemplateSource(
        Source(kRect,
               "polygon\npoint -0.5 0.2\npoint 0.5 0.2\npoint 0 0.8\npoint -0.5 0.2\nend\n"
               "line 0 0 1 1\narc 0 0.5 0.1 0 360\n"),
        "ok.tpl");
    EXPECT_EQ(t.m_strName, vantry::Utf8ToGbk("测试"));
    EXPECT_EQ(t.m_nType1, 4u);
    ASSERT_EQ(t.m_listParam.size(), 2u);
    EXPECT_EQ(t.m_listParam[1].m_strName, "H");
    EXPECT_EQ(t.m_listParam[1].m_dDefault, 1.0);
    EXPECT_EQ(t.m_listParam[1].m_dValue, 0.0);
    ASSERT_EQ(t.m_listPolygon.size(), 2u);
    EXPECT_EQ(t.m_listPolygon[0].m_strName, vantry::Utf8ToGbk("外轮廓"));
    EXPECT_EQ(t.m_listPolygon[0].m_listFormula.size(), 5u);
    EXPECT_EQ(t.m_listPolygon[0].m_listFormula[1].m_strX, "#B#/2");
    ASSERT_EQ(t.m_listLine.size(), 1u);
    EXPECT_EQ(t.m_listLine[0].m_strEndY, "1");
    ASSERT_EQ(t.m_listArc.size(), 1u);
    EXPECT_EQ(t.m_listArc[0].m_strEndAngle, "360");
    EXPECT_NO_THROW(ornav::CheckTemplate(t, "ok.tpl"));

    ornav::DrawPicture(t);
    templates::BITMAP bm;
    ASSERT_NE(t.m_bitmap.GetBitmap(&bm), 0);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    // Evaluated at scale 1.0 afterwards: the corner (1, 1) m is (10, 10) in template units.
    EXPECT_EQ(t.m_listPolygon[0].m_listPoint[2], (templates::CPoint{10, 10}));
}

TEST(OrnavSource, FaultsNameTheTemplate) {
    const std::string voidInside =
        "polygon\npoint -0.5 0.2\npoint 0.5 0.2\npoint 0.5 0.8\npoint -0.5 0.8\npoint -0.5 "
        "0.2\nend\n";
    struct Case {
        const char* what;
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {"open outline",
         Source("point 0-#B#/2 0\npoint #B#/2 0\npoint #B#/2 #H#\npoint 0-#B#/2 #H#\n"),
         "not closed"},
        {"bow tie",
         Source("point 0-#B#/2 0\npoint #B#/2 0\npoint 0-#B#/2 #H#\npoint 0.5 #H#\n"
                "point 0-#B#/2 0\n"),
         "crosses itself"},
        {"spike folding back",
         Source("point 0-#B#/2 0\npoint #B#/2 0\npoint #B#/2 #H#\npoint 0 #H#\npoint 0.5 #H#\n"
                "point 0-#B#/2 #H#\npoint 0-#B#/2 0\n"),
         "folds back"},
        {"top width formula", Source(kRect, "", "#B#*2"), "top width formula"},
        {"bottom width formula", Source(kRect, "", "#B#", "#H#"), "bottom width formula"},
        {"height formula", Source(kRect, "", "#B#", "#B#", "#B#"), "height formula"},
        {"void outside",
         Source(kRect, "polygon\npoint 3 0.2\npoint 4 0.2\npoint 4 0.8\npoint 3 0.2\nend\n"),
         "outside the outline"},
        {"void crossing the outline",
         Source(kRect, "polygon\npoint 0 0.2\npoint 4 0.2\npoint 4 0.8\npoint 0 0.2\nend\n"),
         "meet"},
        {"unknown parameter", Source(kRect, voidInside, "#b#"), "has no value"},
        {"unary minus before a parenthesis", Source(kRect, voidInside, "-(#B#)"), "has no value"},
        {"no outline", "name x\ncategory 1\nnumber 1\ntop 1\nbottom 1\nheight 1\n", "no outline"},
        {"unknown statement", Source(kRect, "circle 0 0 1\n"), "unknown statement"},
        {"polygon without end", "name x\ncategory 1\nnumber 1\npolygon\npoint 0 0\n",
         "without \"end\""},
        {"missing height", "name x\ncategory 1\nnumber 1\ntop 1\nbottom 1\n", "required"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Compile(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const ornav::SourceError& e) {
            const std::string msg = e.what();
            EXPECT_EQ(msg.rfind("bad.tpl: ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
        }
    }
}

// Every parameter has its dimension line on the picture, and every dimension line names a
// parameter the picture can write; a fault stops the build naming the template.
TEST(OrnavSource, EveryParameterHasItsDimensionLine) {
    struct Case {
        const char* what;
        std::string dims;
        const char* expected;  // empty: accepted
    };
    const Case cases[] = {
        {"both", kDims, ""},
        {"a radius counts", "hdim B 0 1 2\nrdim H 0 0.5 0.2 45\n", ""},
        {"H left out", "hdim B 0-#B#/2 #B#/2 #H#+0.2\n", "parameter H has no dimension line"},
        {"a name that is no parameter", kDims + "hdim X 0 1 2\n", "X names no parameter"},
        {"a formula without value", "hdim B 0 #Q# 1\nvdim H 0 1 0\n", "has no value"},
        {"a side that does not exist", "hdim B 0 1 2 left\nvdim H 0 1 0\n", "hdim's side is below"},
        {"too few values", "hdim B 0 1\nvdim H 0 1 0\n", "hdim takes a name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            std::vector<ornav::Dimension> dims;
            const auto t = ornav::ParseTemplateSource(Source(kRect, c.dims), "bad.tpl", &dims);
            ornav::CheckDimensions(t, dims, "bad.tpl");
            EXPECT_STREQ(c.expected, "") << "accepted";
        } catch (const ornav::SourceError& e) {
            const std::string msg = e.what();
            EXPECT_NE(std::string(c.expected), "") << msg;
            EXPECT_EQ(msg.rfind("bad.tpl: ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
        }
    }
}

// A rectangle 100 × 50 with B 10 above it and H 10 to its left. Worked by hand: the drawing
// spans x -60..50 and y -25..35; margins 30 px (a two-letter name and two gaps of 4) and 26 px
// (a name 14 px high, two gaps, 4); pixels per unit min(440/110, 188/60) = 3.1333 (the height
// decides, the picture keeps all 240 rows); origin x round(250 + 5 × 3.1333) = 266, origin y
// round(120 − 5 × 3.1333) = 104. B's line lies at row 104 + 35 × 3.1333 = 213.7, 25 pixels
// below the top, from x 266 − 156.7 to 266 + 156.7; H's at column 266 − 60 × 3.1333 = 78,
// from 57 to 213 below the top.
TEST(OrnavSource, DimensionLinesWhereTheFormulasPutThem) {
    std::vector<ornav::Dimension> dims;
    auto t = ornav::ParseTemplateSource(
        "name 测试\ncategory 4\nnumber 1\nparam B 100\nparam H 50\ntop #B#\nbottom #B#\n"
        "height #H#\npolygon\npoint 0-#B#/2 0-#H#/2\npoint #B#/2 0-#H#/2\npoint #B#/2 #H#/2\n"
        "point 0-#B#/2 #H#/2\npoint 0-#B#/2 0-#H#/2\nend\n"
        "hdim B 0-#B#/2 #B#/2 #H#/2+10\nvdim H 0-#H#/2 #H#/2 0-#B#/2-10 left\n",
        "rect.tpl", &dims);
    const auto boxes = ornav::DrawPicture(t, dims);
    templates::BITMAP bm;
    ASSERT_NE(t.m_bitmap.GetBitmap(&bm), 0);
    EXPECT_EQ(bm.bmWidth, ornav::kPictureWidth);
    EXPECT_EQ(bm.bmHeight, 240);
    const auto at = [&](int x, int y) { return t.m_bitmap.GetPixel(x, y); };
    const templates::COLORREF yellow = templates::RGB(255, 255, 0);
    for (const int x : {112, 200, 266, 350, 420})
        EXPECT_EQ(at(x, 25), yellow) << "B's line at x " << x;
    EXPECT_NE(at(266, 30), yellow);
    for (const int y : {70, 130, 200})
        EXPECT_EQ(at(78, y), yellow) << "H's line at y " << y;
    // The outline's top edge, white: the outline's coordinates are cut to whole pixels,
    // 25 × 3.1333 = 78.3 to 78, row 104 + 78 = 182, 57 below the top.
    EXPECT_EQ(at(266, 57), templates::RGB(255, 255, 255));

    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].name, "B");
    // Centred above its line: 10 px wide from 261, its bottom row 4 px above the line.
    EXPECT_EQ(boxes[0].left, 261);
    EXPECT_EQ(boxes[0].top + boxes[0].height, 25 - 4);
    EXPECT_EQ(boxes[1].name, "H");
    EXPECT_EQ(boxes[1].left + boxes[1].width, 78 - 4);
}

// The library is ordered by category and number; a number given twice or a gap in a
// category stops the build, naming the template.
TEST(OrnavSource, LibraryOrderDuplicatesAndGaps) {
    const auto dir = std::filesystem::temp_directory_path() / "ornav-source-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto file = [&](const std::string& name, int category, int number) {
        const auto path = dir / name;
        std::string text = Source(kRect, kDims);
        text.replace(text.find("category 4\nnumber 1"), 19,
                     "category " + std::to_string(category) + "\nnumber " + std::to_string(number));
        text.replace(text.find("name 测试"), 11, "name " + name);
        std::ofstream(path) << text;
        return path;
    };
    const auto lib = ornav::CompileLibrary(
        {file("c.tpl", 4, 1), file("b.tpl", 1, 2), file("a.tpl", 1, 1), file("d.tpl", 2, 1)});
    ASSERT_EQ(lib.m_listTemplates.size(), 4u);
    EXPECT_EQ(lib.m_listTemplates[0].m_strName, "a.tpl");
    EXPECT_EQ(lib.m_listTemplates[1].m_strName, "b.tpl");
    EXPECT_EQ(lib.m_listTemplates[2].m_strName, "d.tpl");
    EXPECT_EQ(lib.m_listTemplates[3].m_strName, "c.tpl");
    EXPECT_TRUE(lib.m_listTemplates[3].m_bitmap.HasBitmap());

    struct Case {
        std::vector<std::filesystem::path> files;
        const char* expected;
    };
    const Case cases[] = {
        {{file("e.tpl", 1, 1), file("f.tpl", 1, 1)}, "f.tpl: a second template of category 1"},
        {{file("g.tpl", 1, 1), file("h.tpl", 1, 3)}, "h.tpl: category 1 lacks number 2"},
        {{dir / "missing.tpl"}, "missing.tpl: cannot be read"},
    };
    for (const auto& c : cases) {
        try {
            ornav::CompileLibrary(c.files);
            ADD_FAILURE() << "accepted: " << c.expected;
        } catch (const ornav::SourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
