// Section outlines imported from drawing files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "main/testsupport/ProjectFixture.h"
#include "platform/Gbk.h"
#include "section/DxfImport.h"
#include "section/tests/DesignerFixture.h"
#include "section/tests/SectionTestSupport.h"
#include "templates/TemplateMessages.h"

using namespace section;
using vantry::testing::TempDir;

namespace {

struct Vertex {
    double x, y;
    double bulge = 0.0;
};

// One LWPOLYLINE entity.
// With allBulges every vertex carries its bulge, straight segments 0, as some drawing
// programs write them.
std::string Polyline(const std::vector<Vertex>& vertices, const std::string& layer = "截面",
                     int flag = 1, bool allBulges = false) {
    std::string s = "0\nLWPOLYLINE\n5\n2F\n100\nAcDbEntity\n8\n" + layer +
                    "\n100\nAcDbPolyline\n90\n" + std::to_string(vertices.size()) + "\n70\n" +
                    std::to_string(flag) + "\n43\n0.0\n";
    for (const Vertex& v : vertices) {
        s += "10\n" + std::to_string(v.x) + "\n20\n" + std::to_string(v.y) + "\n";
        if (v.bulge != 0.0 || allBulges)
            s += "42\n" + std::to_string(v.bulge) + "\n";
    }
    return s;
}

std::string Dxf(const std::string& entities) {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
           entities + "0\nENDSEC\n0\nEOF\n";
}

// A message of the import as it is shown: the file named on the line after its first.
std::string InFile(const std::string& message, const std::filesystem::path& file) {
    const std::string head = std::string(kDxfReadErrorMessage) + "\n";
    EXPECT_EQ(message.rfind(head, 0), 0u) << message;
    return head + "文件 " + file.string() + "\n" + message.substr(head.size());
}

class DxfImport : public ::testing::Test {
  protected:
    void SetUp() override {
        old = templates::SetMessageSink(
            [this](std::string_view, std::string_view text) { messages.emplace_back(text); });
    }
    void TearDown() override { templates::SetMessageSink(old); }

    std::filesystem::path Write(const std::string& text) {
        const auto path = dir.path() / "outline.dxf";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    TempDir dir;
    CSectionDoc doc;
    std::vector<std::string> messages;
    templates::MessageSink old;
};

TEST_F(DxfImport, RectangleBecomesACentredPolygonSection) {
    section::testing::AddSection(doc, 4, kKindTemplate);
    const auto file = Write(Dxf(Polyline({{10, 5}, {12, 5}, {12, 6}, {10, 6}})));
    ASSERT_EQ(ImportDxfOutline(doc, file), 1);
    EXPECT_TRUE(messages.empty());
    const COrnavObj* s = doc.FindSection(5);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(doc.m_nCurSection, 5);
    EXPECT_EQ(s->m_nKind, kKindPolygon);
    EXPECT_EQ(s->m_strComposite, "否");
    ASSERT_EQ(s->m_listPolygonGeo.size(), 1u);
    EXPECT_EQ(s->m_listPolygon[0].m_nPointCount, 4);
    const auto& pts = s->m_listPolygonGeo[0].m_listGeoPoint;
    const double expected[][2] = {{-1, -0.5}, {1, -0.5}, {1, 0.5}, {-1, 0.5}, {-1, -0.5}};
    ASSERT_EQ(pts.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(pts[i].m_x, expected[i][0], 1e-9);
        EXPECT_NEAR(pts[i].m_y, expected[i][1], 1e-9);
        EXPECT_EQ(pts[i].m_nNo, static_cast<int>(i) + 1);
    }
    // A 2 × 1 rectangle: width 2 at the bottom and at the top, 1 high.
    ASSERT_EQ(s->m_listNodeLines.size(), 2u);
    EXPECT_NEAR(s->m_listNodeLines[0].m_dWidth, 2.0, 1e-9);
    EXPECT_NEAR(s->m_listNodeLines[1].m_dBottomDistance, 1.0, 1e-9);
}

TEST_F(DxfImport, OuterBoxCentresAnInnerVoid) {
    // The void drawn with linetype generation (flag 129) is closed like the box (flag 1).
    const auto file = Write(Dxf(Polyline({{1, 1}, {2, 1}, {2, 2}, {1, 2}}, "截面", 129) +
                                Polyline({{0, 0}, {4, 0}, {4, 3}, {0, 3}})));
    ASSERT_EQ(ImportDxfOutline(doc, file), 1);
    const COrnavObj* s = doc.FindSection(1);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->m_listPolygonGeo.size(), 2u);
    // Moved by the outer box's centre (2, 1.5).
    EXPECT_NEAR(s->m_listPolygonGeo[0].m_listGeoPoint[0].m_x, -1.0, 1e-9);
    EXPECT_NEAR(s->m_listPolygonGeo[0].m_listGeoPoint[0].m_y, -0.5, 1e-9);
    EXPECT_NEAR(s->m_listPolygonGeo[1].m_listGeoPoint[0].m_x, -2.0, 1e-9);
    EXPECT_EQ(s->m_listPolygonGeo[1].m_nPolygonNo, 2);
}

// A T drawn in a CAD program and the library's T with the same dimensions give the same
// node lines.
TEST_F(DxfImport, TOutlineGivesTheNodeLinesOfTheTemplateT) {
    // H 1.5, flange TW 1.6 × H1 0.15, web BW 0.2; drawn with its bottom at (20, 7).
    const double x0 = 20.0, y0 = 7.0;
    const auto file = Write(Dxf(Polyline({{x0 - 0.1, y0},
                                          {x0 + 0.1, y0},
                                          {x0 + 0.1, y0 + 1.35},
                                          {x0 + 0.8, y0 + 1.35},
                                          {x0 + 0.8, y0 + 1.5},
                                          {x0 - 0.8, y0 + 1.5},
                                          {x0 - 0.8, y0 + 1.35},
                                          {x0 - 0.1, y0 + 1.35}})));
    doc.m_listTemplates.push_back(std::make_unique<COrnavObj>(section::testing::TTemplate()));
    COrnavObj& t = section::testing::AddSection(doc, 1, kKindTemplate);
    t.CopyFromTemplate(*doc.m_listTemplates[0]);
    for (auto& p : t.m_listParam)
        p.m_dValue = p.m_dDefault * 0.01;
    doc.DeriveTemplateNodeLines(1);
    ASSERT_EQ(ImportDxfOutline(doc, file), 1);
    const COrnavObj* imported = doc.FindSection(2);
    ASSERT_NE(imported, nullptr);

    // By hand: 0.2 wide from 0 to 1.35, 1.6 wide from 1.35 to 1.5.
    const double expected[][2] = {{0.2, 0.0}, {0.2, 1.35}, {1.6, 1.35}, {1.6, 1.5}};
    for (const COrnavObj* s : {static_cast<const COrnavObj*>(&t), imported}) {
        ASSERT_EQ(s->m_listNodeLines.size(), 4u) << s->m_nSectionNo;
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(s->m_listNodeLines[i].m_nIndex, static_cast<int>(i) + 1);
            EXPECT_NEAR(s->m_listNodeLines[i].m_dWidth, expected[i][0], 1e-6);
            EXPECT_NEAR(s->m_listNodeLines[i].m_dBottomDistance, expected[i][1], 1e-6);
        }
    }
}

TEST_F(DxfImport, BulgeGivesSevenArcPoints) {
    // The arc from (0, 0) to (8, 0) is tangent at its start to the edge from (0, −4): its
    // circle has the centre (4, 0) and the radius 4, so |y| = √(16 − (x − 4)²).
    std::vector<CDxfPolyline> polylines;
    std::string error;
    ASSERT_TRUE(
        ReadDxfPolylines(Dxf(Polyline({{0, -4}, {0, 0, 1.0}, {8, 0}, {8, -4}})), polylines, error))
        << error;
    ASSERT_EQ(polylines.size(), 1u);
    std::vector<CGeoPoint> points;
    ASSERT_TRUE(DxfPolylinePoints(polylines[0], points, error)) << error;
    ASSERT_EQ(points.size(), 4u + 7u);
    for (int j = 1; j <= 7; ++j) {
        const CGeoPoint& p = points[static_cast<std::size_t>(1 + j)];
        EXPECT_NEAR(p.m_x, j, 1e-9);
        EXPECT_NEAR(std::abs(p.m_y), std::sqrt(16.0 - (j - 4.0) * (j - 4.0)), 1e-6) << j;
    }
}

// A bulge of 0 is a straight segment: it adds no arc points (an arc through it has an
// infinite radius and gave points at y = −inf, which went into the project), and an arc
// between such segments still finds the straight edge it is tangent to.
TEST_F(DxfImport, ZeroBulgesAreStraightSegments) {
    const struct {
        std::vector<Vertex> vertices;
        std::size_t points;
    } cases[] = {
        {{{10, 5}, {12, 5}, {12, 6}, {10, 6}}, 4},
        {{{0, -4}, {0, 0, 1.0}, {8, 0}, {8, -4}}, 4 + 7},
    };
    for (const auto& c : cases) {
        std::vector<CDxfPolyline> polylines;
        std::string error;
        ASSERT_TRUE(ReadDxfPolylines(Dxf(Polyline(c.vertices, "截面", 1, true)), polylines, error))
            << error;
        ASSERT_EQ(polylines.size(), 1u);
        std::vector<CGeoPoint> points;
        ASSERT_TRUE(DxfPolylinePoints(polylines[0], points, error)) << error;
        ASSERT_EQ(points.size(), c.points);
        for (const CGeoPoint& p : points)
            EXPECT_TRUE(std::isfinite(p.m_x) && std::isfinite(p.m_y)) << p.m_x << " " << p.m_y;
    }
    // One zero bulge after two vertices: an arc tangent to the edge before it would have
    // an infinite radius.
    {
        std::vector<CDxfPolyline> polylines;
        std::string error;
        const std::string lone =
            "0\nLWPOLYLINE\n8\n截面\n90\n4\n70\n1\n10\n0\n20\n0\n10\n2\n"
            "20\n0\n42\n0.0\n10\n2\n20\n1\n10\n0\n20\n1\n";
        ASSERT_TRUE(ReadDxfPolylines(Dxf(lone), polylines, error)) << error;
        ASSERT_EQ(polylines.size(), 1u);
        std::vector<CGeoPoint> points;
        ASSERT_TRUE(DxfPolylinePoints(polylines[0], points, error)) << error;
        ASSERT_EQ(points.size(), 4u);
        for (const CGeoPoint& p : points)
            EXPECT_TRUE(std::isfinite(p.m_x) && std::isfinite(p.m_y)) << p.m_x << " " << p.m_y;
    }
    // The whole import: the rectangle of 2 × 1, centred, with its node lines.
    ASSERT_EQ(ImportDxfOutline(
                  doc, Write(Dxf(Polyline({{10, 5}, {12, 5}, {12, 6}, {10, 6}}, "截面", 1, true)))),
              1);
    EXPECT_TRUE(messages.empty());
    const COrnavObj* s = doc.FindSection(1);
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(s->m_listPolygonGeo[0].m_listGeoPoint[0].m_x, -1.0);
    EXPECT_DOUBLE_EQ(s->m_listPolygonGeo[0].m_listGeoPoint[0].m_y, -0.5);
    EXPECT_NEAR(s->m_dHeight, 1.0, 1e-9);
    EXPECT_NEAR(s->m_dBottomWidth, 2.0, 1e-9);
}

TEST_F(DxfImport, OnlyClosedPolylinesOfTheSectionLayerCount) {
    const std::vector<Vertex> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    struct Case {
        const char* what;
        std::string file;
        int result;
    } cases[] = {
        {"open polyline", Dxf(Polyline(square, "截面", 0)), 0},
        {"open polyline with linetype generation (128)", Dxf(Polyline(square, "截面", 128)), 0},
        {"closed polyline with linetype generation (129)", Dxf(Polyline(square, "截面", 129)), 1},
        {"layer 截面2", Dxf(Polyline(square, "截面2")), 0},
        {"layer 0", Dxf(Polyline(square, "0")), 0},
        {"layer in GBK", Dxf(Polyline(square, vantry::Utf8ToGbk("截面"))), 1},
        {"CR LF line ends",
         [&] {
             std::string s = Dxf(Polyline(square));
             std::string out;
             for (char c : s)
                 out += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return out;
         }(),
         1},
    };
    for (const Case& c : cases) {
        messages.clear();
        CSectionDoc fresh;
        const auto file = Write(c.file);
        EXPECT_EQ(ImportDxfOutline(fresh, file), c.result) << c.what;
        if (c.result == 0) {
            ASSERT_EQ(messages.size(), 1u) << c.what;
            EXPECT_EQ(messages[0].rfind(InFile(std::string(kDxfReadErrorMessage) +
                                                   "\n文件中没有图层“截面”上的闭合多段线：截面的外"
                                                   "轮廓和孔须画成图层“截面”上的闭合多段线（LWPO"
                                                   "LYLINE 或 POLYLINE）。文件中有：",
                                               file),
                                        0),
                      0u)
                << c.what << ": " << messages[0];
            EXPECT_TRUE(fresh.m_listSections.empty());
        }
    }
    messages.clear();
    EXPECT_EQ(ImportDxfOutline(doc, dir.path() / "missing.dxf"), 0);
    EXPECT_EQ(messages,
              std::vector<std::string>{InFile(
                  std::string(kDxfReadErrorMessage) + "\n文件打不开（不存在或没有读取权限）。",
                  dir.path() / "missing.dxf")});
}

// A file without a closed polyline on the layer 截面 says what was expected and what it
// holds instead: polylines by layer, closed or not, other entities by type; an empty file
// says so. The likely cause of a file that is no DXF text is named: a binary DXF, UTF-16
// text; a byte-order mark and lines ending in CR alone are read.
TEST_F(DxfImport, WhatAFileHoldsInsteadIsNamed) {
    const std::vector<Vertex> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::string expected =
        "文件中没有图层“截面”上的闭合多段线：截面的外轮廓和孔须画成图层“截面”上的闭合多段线"
        "（LWPOLYLINE 或 POLYLINE）。";
    const std::string text = "0\nTEXT\n8\n0\n10\n0\n20\n0\n1\n截面\n";
    const struct {
        const char* what;
        std::string file;
        std::string message;  // after the file's line
    } cases[] = {
        {"text only", Dxf(text + text), expected + "文件中有：TEXT 2 个。"},
        {"polylines of other layers",
         Dxf(Polyline(square, "0") + Polyline(square, vantry::Utf8ToGbk("轮廓"), 0) +
             Polyline(square, "截面", 0)),
         expected + "文件中有：图层“0”上闭合的多段线 1 条；图层“截面”上未闭合的多段线 1 条；"
                    "图层“轮廓”上未闭合的多段线 1 条。"},
        {"no entity", Dxf(""), expected + "文件中没有图形实体。"},
        {"empty file", "", expected + "文件是空的。"},
        {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\x01\x02",
         "第 1 行：这是二进制 DXF 文件，本程序只读文本(ASCII) DXF：请在 CAD 中把图形另存为文本 DXF "
         "后再导入"},
        {"UTF-16",
         std::string("\xFF\xFE"
                     "0\0\n\0",
                     6),
         "第 1 行：文件是 UTF-16 编码的文本，DXF 文件须为 ANSI(GBK) 或 UTF-8 编码：请在 CAD 中把图"
         "形另存为文本 DXF 后再导入"},
        {"not a DXF", "hello\nworld\n",
         "第 1 行：组码不是整数：DXF 文本文件以组码 0 和 SECTION 开头，该文件可能不是 DXF 文件"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        const auto file = Write(c.file);
        EXPECT_EQ(ImportDxfOutline(doc, file), 0);
        EXPECT_EQ(messages, std::vector<std::string>{InFile(
                                std::string(kDxfReadErrorMessage) + "\n" + c.message, file)});
    }
    // A byte-order mark; CR alone at the end of every line.
    std::string mac = Dxf(Polyline(square));
    std::replace(mac.begin(), mac.end(), '\n', '\r');
    for (const std::string& file : {"\xEF\xBB\xBF" + Dxf(Polyline(square)), mac}) {
        messages.clear();
        CSectionDoc fresh;
        EXPECT_EQ(ImportDxfOutline(fresh, Write(file)), 1) << (messages.empty() ? "" : messages[0]);
        ASSERT_EQ(fresh.m_listSections.size(), 1u);
        EXPECT_NEAR(fresh.m_listSections[0]->m_dHeight, 1.0, 1e-9);
    }
}

// An outline given as POLYLINE with VERTEX entities (the older polyline of DXF files) is
// taken as a LWPOLYLINE is, bulges and all, beside LWPOLYLINE voids; a spline's frame points
// (vertex flag 16) are left out; a 3D polyline on the layer is refused by name.
TEST_F(DxfImport, OldStylePolylinesAreImported) {
    const auto old = [](const std::vector<Vertex>& vertices, int flag = 1,
                        const std::string& extra = "") {
        std::string s = "0\nPOLYLINE\n8\n截面\n66\n1\n10\n0.0\n20\n0.0\n30\n0.0\n70\n" +
                        std::to_string(flag) + "\n";
        for (const Vertex& v : vertices) {
            s += "0\nVERTEX\n8\n截面\n10\n" + std::to_string(v.x) + "\n20\n" + std::to_string(v.y) +
                 "\n30\n0.0\n";
            if (v.bulge != 0.0)
                s += "42\n" + std::to_string(v.bulge) + "\n";
        }
        return s + extra + "0\nSEQEND\n8\n截面\n";
    };
    // The outer box as POLYLINE, its void as LWPOLYLINE: a box with a hole, centred.
    const auto box = Write(
        Dxf(old({{0, 0}, {4, 0}, {4, 3}, {0, 3}}) + Polyline({{1, 1}, {2, 1}, {2, 2}, {1, 2}})));
    ASSERT_EQ(ImportDxfOutline(doc, box), 1) << (messages.empty() ? "" : messages[0]);
    const COrnavObj& s = *doc.FindSection(1);
    ASSERT_EQ(s.m_listPolygonGeo.size(), 2u);
    EXPECT_EQ(s.m_listPolygonGeo[0].m_listGeoPoint.size(), 5u);
    EXPECT_NEAR(s.m_listPolygonGeo[0].m_listGeoPoint[0].m_x, -2.0, 1e-9);
    // The node line through the hole's level: 4 wide less the hole's 1.
    double narrowest = 10.0;
    for (const CNodeLine& n : s.m_listNodeLines)
        narrowest = std::min(narrowest, n.m_dWidth);
    EXPECT_NEAR(narrowest, 3.0, 1e-9);

    std::vector<CDxfPolyline> polylines;
    std::string error;
    // A bulge of a VERTEX: seven arc points after it.
    ASSERT_TRUE(
        ReadDxfPolylines(Dxf(old({{0, -4}, {0, 0, 1.0}, {8, 0}, {8, -4}})), polylines, error))
        << error;
    ASSERT_EQ(polylines.size(), 1u);
    std::vector<CGeoPoint> points;
    ASSERT_TRUE(DxfPolylinePoints(polylines[0], points, error)) << error;
    EXPECT_EQ(points.size(), 4u + 7u);
    // A frame point of a spline is not on the outline.
    const std::string frame = "0\nVERTEX\n8\n截面\n10\n9.0\n20\n9.0\n70\n16\n";
    ASSERT_TRUE(
        ReadDxfPolylines(Dxf(old({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, 1, frame)), polylines, error));
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0].m_listEntries.size(), 4u);
    // An open one is not taken; a 3D polyline is refused by name.
    ASSERT_TRUE(ReadDxfPolylines(Dxf(old({{0, 0}, {4, 0}, {4, 3}}, 0)), polylines, error));
    EXPECT_TRUE(polylines.empty());
    messages.clear();
    EXPECT_EQ(ImportDxfOutline(doc, Write(Dxf(old({{0, 0}, {4, 0}, {4, 3}, {0, 3}}, 9)))), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("图层“截面”上的多段线是三维多段线或网格(POLYLINE 组码 70 为 9)"),
              std::string::npos)
        << messages[0];
}

// A drawing in millimetres is refused naming its size and the units: by the header's
// $INSUNITS when it has one, else as the likely cause.
TEST_F(DxfImport, ADrawingInMillimetresNamesItsUnits) {
    const std::string mm = Polyline({{0, 0}, {2000, 0}, {2000, 1500}, {0, 1500}});
    const std::string header =
        "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    const struct {
        std::string file;
        const char* message;
    } cases[] = {
        {Dxf(mm),
         "截面宽 2000 m，超过 100 m（图形可能以毫米为单位绘制：截面须以米为单位绘制，请在 "
         "CAD 中把图形缩小为 1/1000 后再导入）"},
        {header + mm + "0\nENDSEC\n0\nEOF\n",
         "截面宽 2000 m，超过 100 m（图形单位为毫米($INSUNITS = 4)：截面须以米为单位绘制，请在 CAD "
         "中把图形缩小为 1/1000 后再导入）"},
    };
    for (const auto& c : cases) {
        messages.clear();
        EXPECT_EQ(ImportDxfOutline(doc, Write(c.file)), 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
    }
}

// Many polylines with many vertices: no limit of the file format's readers.
TEST_F(DxfImport, LargeFilesAreRead) {
    std::string entities;
    for (int k = 0; k < 12; ++k) {
        std::vector<Vertex> ring;
        for (int i = 0; i < 700; ++i) {
            const double a = 2 * 3.14159265358979 * i / 700;
            ring.push_back({(k + 1) * std::cos(a), (k + 1) * std::sin(a)});
        }
        entities += Polyline(ring);
    }
    std::vector<CDxfPolyline> polylines;
    std::string error;
    ASSERT_TRUE(ReadDxfPolylines(Dxf(entities), polylines, error)) << error;
    EXPECT_EQ(polylines.size(), 12u);
    EXPECT_EQ(polylines[11].m_listEntries.size(), 700u);
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// A circle of 2,000 vertices, as a drawing program tessellates one, imports in well under a
// second of CPU time (bench/dxf.sh times larger outlines), and its node lines are those of
// the circle: the widest at mid-height, the full diameter high.
TEST_F(DxfImport, TwoThousandVerticesImportInUnderASecond) {
    std::vector<Vertex> ring;
    for (int i = 0; i < 2000; ++i) {
        const double a = 2 * M_PI * i / 2000;
        ring.push_back({1.5 * std::cos(a), 1.5 * std::sin(a)});
    }
    const auto path = Write(Dxf(Polyline(ring)));
    const double before = ProcessCpuSeconds();
    ASSERT_EQ(ImportDxfOutline(doc, path), 1);
    const double used = ProcessCpuSeconds() - before;
    EXPECT_LT(used, 1.0) << "CPU seconds";
    const COrnavObj& s = *doc.m_listSections.back();
    // A level per pair of vertices, those nearer than 2e-5 m at top and bottom as one.
    EXPECT_GE(s.m_nNodeCountAfter, 995);
    EXPECT_LE(s.m_nNodeCountAfter, 1001);
    EXPECT_NEAR(s.m_dHeight, 3.0, 1e-5);
    double widest = 0.0;
    for (const CNodeLine& line : s.m_listNodeLines)
        widest = std::max(widest, line.m_dWidth);
    EXPECT_NEAR(widest, 3.0, 1e-5);
}

// A closed polyline on the layer 截面 of n vertices on a circle of radius r about the
// origin, the first at `phase` radians, coordinates written with ten decimals.
std::string CircleDxf(int n, double r, double phase) {
    std::string s = "0\nLWPOLYLINE\n8\n截面\n90\n" + std::to_string(n) + "\n70\n1\n";
    char text[96];
    for (int i = 0; i < n; ++i) {
        const double a = phase + 2 * M_PI * i / n;
        std::snprintf(text, sizeof text, "10\n%.10f\n20\n%.10f\n", r * std::cos(a),
                      r * std::sin(a));
        s += text;
    }
    return Dxf(s);
}

// Dense circles of radius 0.9 m, with a vertex at the top and bottom and half a step off
// them: vertex heights near top and bottom lie closer together than the node lines'
// tolerance of 2e-5 m (with 10,000 vertices the first few are 1.8e-7 m apart). Every node
// line has the circle's width at its height, 2·√(r² − (r − h)²), within 2 cm (the width grows
// by 1.2 cm over the lowest and highest 2e-5 m, 2·√(2·0.9·2e-5)); the lowest and highest
// are a few centimetres wide, and the node lines enclose π·0.81 m² within 0.5 %. (Summed over
// the vertex heights near the bottom, the lowest node line was 1.80 m wide with 10,000
// vertices, 6.13 m with 15,000; 30,000 gave a negative width.)
TEST_F(DxfImport, DenseCirclesGiveTheCircleWidths) {
    const double r = 0.9;
    struct Case {
        int n;
        double phase;  // of the first vertex, in steps of 2π/n
    } cases[] = {{10000, 0.0}, {15000, 0.0}, {15000, 0.5}, {30000, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " vertices, phase " + std::to_string(c.phase));
        CSectionDoc fresh;
        messages.clear();
        const auto path = Write(CircleDxf(c.n, r, c.phase * 2 * M_PI / c.n));
        const double before = ProcessCpuSeconds();
        ASSERT_EQ(ImportDxfOutline(fresh, path), 1) << (messages.empty() ? "" : messages[0]);
        EXPECT_LT(ProcessCpuSeconds() - before, 20.0) << "CPU seconds";
        const COrnavObj& s = *fresh.m_listSections.back();
        const auto& lines = s.m_listNodeLines;
        ASSERT_GE(lines.size(), 2u);
        EXPECT_NEAR(s.m_dHeight, 2 * r, 1e-6);
        EXPECT_LT(lines.front().m_dWidth, 0.2);
        EXPECT_LT(lines.back().m_dWidth, 0.2);
        double area = 0.0;
        int wrong = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const double h = lines[i].m_dBottomDistance;
            const double circle = 2 * std::sqrt(std::max(0.0, r * r - (r - h) * (r - h)));
            if (!(std::abs(lines[i].m_dWidth - circle) < 0.02) && wrong++ < 3)
                ADD_FAILURE() << "node line " << i + 1 << " at " << h << " m is "
                              << lines[i].m_dWidth << " m wide, the circle " << circle << " m";
            if (i > 0)
                area += (lines[i].m_dWidth + lines[i - 1].m_dWidth) / 2 *
                        (h - lines[i - 1].m_dBottomDistance);
        }
        EXPECT_NEAR(area, M_PI * r * r, 0.005 * M_PI * r * r);
    }
}

// A circle of radius 0.9 m drawn with 50,000 vertices written to 15 decimals: its vertex
// heights near the top and bottom lie closer together than 1e-7 m, so that its crossings
// cannot be sorted as one strict order. It is imported, written into a project and read back
// in a few seconds of CPU time in a release build (bounded here for a sanitizer build, some
// ten times slower): inserting the crossings one by one took 25 s of a release build, reading
// back its 46,722 node lines and 50,001 points row by row 20 s more, both quadratic.
TEST_F(DxfImport, ACircleOfFiftyThousandVerticesIsImportedAndReadBackInSeconds) {
    const int n = 50000;
    std::string text =
        "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n截面\n90\n" + std::to_string(n) + "\n70\n1\n";
    char line[96];
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * (i + 0.25) / n;
        std::snprintf(line, sizeof line, "10\n%.15f\n20\n%.15f\n", 0.9 * std::cos(a),
                      0.9 * std::sin(a));
        text += line;
    }
    text += "0\nENDSEC\n0\nEOF\n";
    const auto project = vantry::testing::MakeProject(dir.path());
    ASSERT_TRUE(doc.LoadFromDatabase(project.string()));
    const double before = ProcessCpuSeconds();
    ASSERT_EQ(ImportDxfOutline(doc, Write(text)), 1) << (messages.empty() ? "" : messages[0]);
    const double imported = ProcessCpuSeconds();
    ASSERT_TRUE(doc.SaveToDatabase(project.string()));
    CSectionDoc again;
    ASSERT_TRUE(again.LoadFromDatabase(project.string()));
    const double read = ProcessCpuSeconds();
    EXPECT_LT(imported - before, 30.0) << "CPU seconds to import";
    EXPECT_LT(read - imported, 60.0) << "CPU seconds to write and read back";
    const COrnavObj* s = again.FindSection(1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_listNodeLines.size(), doc.FindSection(1)->m_listNodeLines.size());
    EXPECT_GT(s->m_listNodeLines.size(), 40000u);
    EXPECT_NEAR(s->m_listNodeLines.back().m_dBottomDistance, 1.8, 1e-6);
    ASSERT_EQ(s->m_listPolygonGeo.size(), 1u);
    EXPECT_EQ(s->m_listPolygonGeo[0].m_listGeoPoint.size(), static_cast<std::size_t>(n) + 1);
    EXPECT_TRUE(messages.empty());
}

// A comb of 1,500 long slanted teeth: every edge of a tooth spans the others across, so its
// crossing check would weigh some 8 million pairs of edges (quadratic in the vertices, half
// a minute at 12,000 vertices). It is refused before any pair is weighed, in well under a
// second of CPU time, naming the polyline.
TEST_F(DxfImport, CombOfSlantedTeethIsRefusedQuickly) {
    std::vector<Vertex> comb;
    for (int i = 0; i < 1500; ++i) {
        const double x = 0.001 * i;
        comb.insert(comb.end(), {{x, 0}, {x + 1, 1}, {x + 1.0005, 1}, {x + 0.0005, 0}});
    }
    comb.insert(comb.end(), {{comb.back().x, -0.5}, {0, -0.5}});
    const std::string file = Dxf(Polyline(comb));
    const long line =
        std::count(file.begin(), file.begin() + static_cast<long>(file.find("LWPOLYLINE")), '\n');
    const double before = ProcessCpuSeconds();
    EXPECT_EQ(ImportDxfOutline(doc, Write(file)), 0);
    EXPECT_LT(ProcessCpuSeconds() - before, 1.0) << "CPU seconds";
    EXPECT_EQ(messages, std::vector<std::string>{InFile(
                            std::string(kDxfReadErrorMessage) + "\n第 " + std::to_string(line) +
                                " 行：截面外形过于复杂(6002 个点)，无法检查边是否相交",
                            dir.path() / "outline.dxf")});
    EXPECT_TRUE(doc.m_listSections.empty());
}

// Sizes no girder has are refused with a message naming the line of the value, the bulge
// or the vertex that makes the section too wide or high; nothing is added.
TEST_F(DxfImport, SizesNoGirderHasAreRefused) {
    // The line that follows the newline `what` starts with.
    const auto lineOf = [](const std::string& text, const std::string& what) {
        const auto at = text.find(what);
        return std::count(text.begin(), text.begin() + static_cast<long>(at) + 1, '\n') + 1;
    };
    struct Case {
        std::string file;
        std::string at;  // the named line and what follows it
        std::string message;
    };
    std::vector<Vertex> zigzag;
    for (int i = 0; i < 3000; ++i)
        zigzag.push_back({0.01 * i, i % 2 ? 1.0 + 1e-4 * i : 0.0});
    const Case cases[] = {
        {Dxf(Polyline({{0, 0}, {1e300, 0}, {1, 1}})), "\n1000000000000",
         "X 坐标 1e+300 超出 ±1e+06 m"},
        {Dxf(Polyline({{0, 0}, {1, -2e6}, {1, 1}})), "\n-2000000.0", "Y 坐标 -2e+06 超出 ±1e+06 m"},
        {Dxf(Polyline({{0, -4}, {0, 0, 3.5e38}, {8, 0}, {8, -4}})), "\n42\n", "圆弧上点的 Y 坐标"},
        {Dxf(Polyline({{0, 0}, {150, 0}, {150, 1}, {0, 1}})), "\n10\n150.0",
         "截面宽 150 m，超过 100 m"},
        {Dxf(Polyline({{0, 0}, {2, 0}, {2, 2}, {0, 2}}) +
             Polyline({{0.5, 0.5}, {1, 0.5}, {1, 120}})),
         "\n10\n1.000000\n20\n120.0", "截面高 120 m，超过 100 m"},
        {Dxf(Polyline(zigzag)), "\n0\nLWPOLYLINE", "截面外形过于复杂(3000 个点)，无法计算节线"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        messages.clear();
        EXPECT_EQ(ImportDxfOutline(doc, Write(c.file)), 0);
        ASSERT_EQ(messages.size(), 1u);
        const std::string named = "第 " + std::to_string(lineOf(c.file, c.at)) + " 行";
        EXPECT_NE(messages[0].find(named), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
        EXPECT_EQ(messages[0].rfind(kDxfReadErrorMessage, 0), 0u);
    }
    EXPECT_TRUE(doc.m_listSections.empty());
    EXPECT_EQ(doc.m_nCurSection, 0);

    // No number left for a new section.
    section::testing::AddSection(doc, kMaxSectionNo, kKindPolygon);
    messages.clear();
    EXPECT_EQ(ImportDxfOutline(doc, Write(Dxf(Polyline({{0, 0}, {1, 0}, {1, 1}})))), 0);
    EXPECT_EQ(messages, std::vector<std::string>{InFile("读入数据出错!\n截面编号已达上限 99999",
                                                        dir.path() / "outline.dxf")});
    EXPECT_EQ(doc.m_listSections.size(), 1u);
}

TEST_F(DxfImport, MalformedFilesNameTheLine) {
    const std::string good = Dxf(Polyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    // The line named: the bad line of the replacement (0 its first, 1 its second); −1 for
    // the last line of the file.
    struct Case {
        std::string from, to;
        int badLine;
    } cases[] = {
        {"20\n1.000000\n", "20\nabc\n", 1},  // a y value
        {"20\n1.000000\n", "20\ninf\n", 1},  // a number, but no coordinate
        {"20\n1.000000\n", "20\nnan\n", 1},
        {"90\n4\n", "90\n4x\n", 1},
        {"43\n0.0\n", "4z3\n0.0\n", 0},
        {"0\nEOF\n", "0\n", -1},  // the last group code has no value
    };
    for (const Case& c : cases) {
        std::string text = good;
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        const long lines = std::count(text.begin(), text.end(), '\n');
        const long line =
            c.badLine < 0 ? lines
                          : std::count(text.begin(), text.begin() + static_cast<long>(at), '\n') +
                                1 + c.badLine;
        std::vector<CDxfPolyline> polylines;
        std::string error;
        EXPECT_FALSE(ReadDxfPolylines(text, polylines, error)) << c.from;
        EXPECT_NE(error.find("第 " + std::to_string(line) + " 行"), std::string::npos) << error;
        messages.clear();
        EXPECT_EQ(ImportDxfOutline(doc, Write(text)), 0);
        EXPECT_EQ(messages, std::vector<std::string>{InFile(error, dir.path() / "outline.dxf")});
    }
    EXPECT_TRUE(doc.m_listSections.empty());
}

// Every prefix of a valid file is read (up to its last whole pair) or refused with a message
// that names a line; random byte flips never crash the reader and every refusal names a line.
TEST_F(DxfImport, PrefixesAndFlipsAreRefusedWithoutACrash) {
    const std::string good =
        Dxf(Polyline({{0, -4}, {0, 0, 1.0}, {8, 0}, {8, -4}}) + Polyline({{0, 0}, {1, 0}, {1, 1}}));
    std::vector<CDxfPolyline> polylines;
    std::string error;
    ASSERT_TRUE(ReadDxfPolylines(good, polylines, error));
    for (std::size_t n = 0; n + 1 < good.size(); ++n) {
        error.clear();
        if (!ReadDxfPolylines(std::string_view(good).substr(0, n), polylines, error)) {
            ASSERT_NE(error.find("行"), std::string::npos) << n;
        }
    }
    std::mt19937 random(29);
    for (int round = 0; round < 3000; ++round) {
        std::string text = good;
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int f = 0; f < flips; ++f)
            text[random() % text.size()] = static_cast<char>(random() % 256);
        error.clear();
        if (ReadDxfPolylines(text, polylines, error)) {
            std::vector<CGeoPoint> points;
            for (const auto& p : polylines)
                DxfPolylinePoints(p, points, error);
        } else {
            ASSERT_NE(error.find("行"), std::string::npos) << text;
        }
    }
}

// A file is read to its end: the end marker "0 / EOF" may be missing, with or without a
// last line end.
TEST_F(DxfImport, FileWithoutEndMarkerImports) {
    std::string text = Dxf(Polyline({{10, 5}, {12, 5}, {12, 6}, {10, 6}}));
    text.erase(text.rfind("0\nEOF\n"));
    for (const std::string& file : {text, text.substr(0, text.size() - 1)}) {
        CSectionDoc fresh;
        messages.clear();
        ASSERT_EQ(ImportDxfOutline(fresh, Write(file)), 1) << (messages.empty() ? "" : messages[0]);
        const COrnavObj& s = *fresh.m_listSections.back();
        EXPECT_NEAR(s.m_dHeight, 1.0, 1e-9);
        EXPECT_NEAR(s.m_dBottomWidth, 2.0, 1e-9);
    }
}

// A file cut short within its polyline (vertices missing, no ENDSEC, no EOF) is refused
// naming the line of the vertex count (group 90) and both numbers, as is a polyline with
// more vertices than counted; nothing is added.
TEST_F(DxfImport, PolylineWithOtherVerticesThanCountedIsRefused) {
    const std::string whole =
        Dxf(Polyline({{0, 0}, {4, 0}, {4, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 1}, {0, 1}}));
    const long countLine =
        std::count(whole.begin(), whole.begin() + static_cast<long>(whole.find("\n90\n")), '\n') +
        3;
    // Cut after the third vertex's y value.
    std::size_t cut = 0;
    for (int k = 0; k < 3; ++k)
        cut = whole.find("\n20\n", cut + 1);
    cut = whole.find('\n', cut + 4) + 1;
    std::string more = whole;
    more.replace(more.find("\n90\n8\n"), 6, "\n90\n7\n");
    const struct {
        std::string text;
        const char* read;
    } cases[] = {{whole.substr(0, cut), "8，读到 3"}, {more, "7，读到 8"}};
    for (const auto& c : cases) {
        messages.clear();
        EXPECT_EQ(ImportDxfOutline(doc, Write(c.text)), 0);
        EXPECT_EQ(messages,
                  std::vector<std::string>{InFile(
                      std::string(kDxfReadErrorMessage) + "\n第 " + std::to_string(countLine) +
                          " 行：多段线的顶点数(组码 90)为 " + c.read + " 个顶点",
                      dir.path() / "outline.dxf")});
        EXPECT_TRUE(doc.m_listSections.empty());
    }
}

// A file cut short anywhere before the end of its last section (inside a pair, a number,
// a polyline, or between the outer box and its void) is refused naming a line, never read
// as other outlines; once its section is closed the file reads whole or is refused.
TEST_F(DxfImport, FileCutBeforeItsSectionEndsIsRefused) {
    const std::string whole = Dxf(Polyline({{0, 0}, {4, 0}, {4, 3}, {0, 3}}) +
                                  Polyline({{1, 1}, {2.5, 1}, {2.5, 2.25}, {1, 2.25}}));
    std::vector<CDxfPolyline> full;
    std::string error;
    ASSERT_TRUE(ReadDxfPolylines(whole, full, error));
    ASSERT_EQ(full.size(), 2u);
    const std::size_t closed = whole.rfind("0\nENDSEC") + std::string("0\nENDSEC").size();
    for (std::size_t n = whole.find("LWPOLYLINE"); n <= whole.size(); ++n) {
        std::vector<CDxfPolyline> read;
        error.clear();
        const bool ok = ReadDxfPolylines(std::string_view(whole).substr(0, n), read, error);
        if (n < closed) {
            ASSERT_FALSE(ok) << "cut after " << n << " bytes: " << read.size() << " polylines";
        }
        if (n == closed || n == whole.size()) {
            ASSERT_TRUE(ok) << n << ": " << error;
        }
        if (!ok) {
            ASSERT_NE(error.find("行"), std::string::npos) << n;
            continue;
        }
        ASSERT_EQ(read.size(), full.size()) << n;
        for (std::size_t k = 0; k < read.size(); ++k) {
            ASSERT_EQ(read[k].m_listEntries.size(), full[k].m_listEntries.size()) << n;
            for (std::size_t i = 0; i < read[k].m_listEntries.size(); ++i) {
                EXPECT_EQ(read[k].m_listEntries[i].m_x, full[k].m_listEntries[i].m_x) << n;
                EXPECT_EQ(read[k].m_listEntries[i].m_y, full[k].m_listEntries[i].m_y) << n;
            }
        }
    }
}

// Outlines that enclose no girder section are refused with "读入数据出错!", the line of the
// polyline at fault and the reason; nothing is added.
TEST_F(DxfImport, OutlinesThatAreNoSectionsAreRefused) {
    const auto raw = [](std::vector<std::pair<const char*, const char*>> points) {
        std::string s =
            "0\nLWPOLYLINE\n8\n截面\n90\n" + std::to_string(points.size()) + "\n70\n1\n";
        for (const auto& [x, y] : points)
            s += std::string("10\n") + x + "\n20\n" + y + "\n";
        return s;
    };
    const std::vector<Vertex> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    struct Case {
        const char* what;
        std::string entities;
        std::string reason;
    } cases[] = {
        {"one vertex", Polyline({{1, 1}}), "多段线只有 1 个不同的顶点，不围成面积"},
        {"two vertices", Polyline({{0, 0}, {0, 1}}), "多段线只有 2 个不同的顶点，不围成面积"},
        {"one vertex repeated", Polyline({{1, 1}, {1, 1}, {1, 1}}), "只有 1 个不同的顶点"},
        {"collinear", Polyline({{0, 0}, {1, 1}, {2, 2}, {0.5, 0.5}}), "顶点在一条直线上"},
        {"square of 1e-9 m", raw({{"0", "0"}, {"1e-9", "0"}, {"1e-9", "1e-9"}, {"0", "1e-9"}}),
         "多段线宽 1e-09 m、高 1e-09 m，不围成面积"},
        {"flat box", raw({{"0", "0"}, {"2", "0"}, {"2", "1e-7"}, {"0", "1e-7"}}), "不围成面积"},
        {"bow-tie", Polyline({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), "多段线自相交：第1边与第3边相交"},
        {"overlapping polylines", Polyline(square) + Polyline({{1, 1}, {3, 1}, {3, 3}, {1, 3}}),
         "多段线与另一条多段线相交（第 "},
        {"polyline outside the outline",
         Polyline(square) + Polyline({{-3, 0}, {-2, 0}, {-2, 1}, {-3, 1}}),
         "多段线不在外轮廓之内（第 "},
        {"void as large as the outline", Polyline(square) + Polyline(square),
         "多段线与另一条多段线有重合的边（第 "},
        // Its two vertices on the outline's left edge, its point (−0.5, 1) outside: no edge
        // crosses, the first edge lies inside.
        {"void out of the outline between two vertices on its edge",
         Polyline(square) + Polyline({{0, 0.5}, {1, 0.5}, {1, 1.5}, {0, 1.5}, {-0.5, 1}}),
         "多段线不在外轮廓之内（第 "},
        {"vertex inside an edge of its own", Polyline({{0, 0}, {2, 0}, {2, 2}, {1, 0}, {0, 2}}),
         "多段线自相交：第1边与第"},
        // A gable or an arc as the top, a point as the bottom: no width where the outline ends.
        {"pointed top", Polyline({{0, 0}, {2, 0}, {2, 1}, {1, 2}, {0, 1}}),
         "截面轮廓的顶部收成一点（第3条节线，至下缘高度 2.000 m），该处的节线没有宽度，不能保存。"},
        {"arc as the top", Polyline({{0, 0, 0}, {2, 0, 0}, {2, 1, 1.0}, {0, 1, 0}}),
         "截面轮廓的顶部收成一点"},
        {"pointed bottom", Polyline({{1, -1}, {2, 0}, {2, 1}, {0, 1}, {0, 0}}),
         "截面轮廓的底部收成一点（第1条节线，至下缘高度 0.000 m）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        CSectionDoc fresh;
        EXPECT_EQ(ImportDxfOutline(fresh, Write(Dxf(c.entities))), 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind(std::string(kDxfReadErrorMessage) + "\n", 0), 0u)
            << messages[0];
        EXPECT_NE(messages[0].find(c.reason), std::string::npos) << messages[0];
        // A drawing has no parameters to check.
        EXPECT_EQ(messages[0].find("参数"), std::string::npos) << messages[0];
        EXPECT_TRUE(fresh.m_listSections.empty());
    }
    // The line named is that of the polyline at fault (its group code 0): the second one.
    messages.clear();
    const std::string file = Dxf(Polyline(square) + Polyline({{-3, 0}, {-2, 0}, {-2, 1}}));
    const auto second = file.find("LWPOLYLINE", file.find("LWPOLYLINE") + 1);
    const long line = std::count(file.begin(), file.begin() + static_cast<long>(second), '\n');
    EXPECT_EQ(ImportDxfOutline(doc, Write(file)), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("第 " + std::to_string(line) + " 行"), std::string::npos)
        << messages[0];
}

// An arc follows its chord, also a vertical one: the rectangle (0, 0)-(2, 1) with a bulge of
// 0.2 on its right edge keeps its height of 1.0 and bulges out by the arc's rise
// 0.2 · 1.0 / 2 = 0.1 (bulge = tan of a quarter of the arc's angle, rise = bulge · chord / 2),
// to a width of 2.1; the same bulge on the closing edge, drawn downwards, bulges out to the
// left as well: 2.2. The arc's points rise as √(R² − u²) − (R − 0.1), R = 1.3, u along the
// chord from its middle.
TEST_F(DxfImport, ArcsFollowTheirChords) {
    struct Case {
        std::vector<Vertex> vertices;
        double width;
    } cases[] = {
        {{{0, 0}, {2, 0, 0.2}, {2, 1}, {0, 1}}, 2.1},
        {{{0, 0}, {2, 0, 0.2}, {2, 1}, {0, 1, 0.2}}, 2.2},
    };
    for (const Case& c : cases) {
        messages.clear();
        CSectionDoc fresh;
        ASSERT_EQ(ImportDxfOutline(fresh, Write(Dxf(Polyline(c.vertices)))), 1)
            << (messages.empty() ? "" : messages[0]);
        const COrnavObj& s = *fresh.m_listSections.back();
        const auto& points = s.m_listPolygonGeo[0].m_listGeoPoint;
        double minX = points[0].m_x, maxX = minX, minY = points[0].m_y, maxY = minY;
        for (const CGeoPoint& p : points) {
            minX = std::min(minX, p.m_x);
            maxX = std::max(maxX, p.m_x);
            minY = std::min(minY, p.m_y);
            maxY = std::max(maxY, p.m_y);
        }
        EXPECT_NEAR(maxX - minX, c.width, 1e-9);
        EXPECT_NEAR(maxY - minY, 1.0, 1e-9);
        EXPECT_NEAR(s.m_dHeight, 1.0, 1e-9);
        // The widest node line is at mid-height, the narrowest at the edges' ends.
        double widest = 0.0;
        for (const CNodeLine& n : s.m_listNodeLines)
            widest = std::max(widest, n.m_dWidth);
        EXPECT_NEAR(widest, c.width, 1e-9);
        // Points of the right edge's arc at 1/8 .. 7/8 of its chord.
        const double r = 1.3;
        for (int j = 1; j <= 7; ++j) {
            const CGeoPoint& p = points[static_cast<std::size_t>(1 + j)];
            const double u = j / 8.0 - 0.5;
            EXPECT_NEAR(p.m_y - minY, j / 8.0, 1e-9) << j;
            EXPECT_NEAR(p.m_x - points[1].m_x, std::sqrt(r * r - u * u) - (r - 0.1), 1e-9) << j;
        }
    }
    // An arc on a sloped closing edge, from (1, 2) back to (0, 0): its seven points stand
    // off the chord by no more than the rise 0.2 · √5 / 2.
    std::vector<CDxfPolyline> polylines;
    std::string error;
    ASSERT_TRUE(
        ReadDxfPolylines(Dxf(Polyline({{0, 0}, {2, 0}, {2, 1}, {1, 2, 0.2}})), polylines, error));
    std::vector<CGeoPoint> points;
    ASSERT_TRUE(DxfPolylinePoints(polylines[0], points, error)) << error;
    ASSERT_EQ(points.size(), 4u + 7u);
    for (std::size_t k = 4; k < points.size(); ++k) {
        // Distance from the line y = 2x, and the position along it between the ends.
        const double off = std::abs(2 * points[k].m_x - points[k].m_y) / std::sqrt(5.0);
        const double along = (points[k].m_x + 2 * points[k].m_y) / std::sqrt(5.0);
        EXPECT_LE(off, 0.2 * std::sqrt(5.0) / 2 + 1e-9) << k;
        EXPECT_GT(along, 0.0) << k;
        EXPECT_LT(along, std::sqrt(5.0)) << k;
    }
    // A bulge of 1e-200 (a radius beyond any number) is the straight edge it nearly is.
    std::string tiny = Dxf(Polyline({{0, -4}, {0, 0, 0.5}, {8, 0}, {8, -4}}));
    tiny.replace(tiny.find("0.500000"), 8, "1e-200");
    ASSERT_TRUE(ReadDxfPolylines(tiny, polylines, error));
    ASSERT_TRUE(DxfPolylinePoints(polylines[0], points, error)) << error;
    ASSERT_EQ(points.size(), 4u + 7u);
    for (int j = 1; j <= 7; ++j) {
        EXPECT_EQ(points[static_cast<std::size_t>(1 + j)].m_x, j);
        EXPECT_NEAR(points[static_cast<std::size_t>(1 + j)].m_y, 0.0, 1e-12);
    }
}

}  // namespace
