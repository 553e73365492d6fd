// Node lines derived from outlines, checked against widths measured by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "section/SectionDoc.h"
#include "section/tests/SectionTestSupport.h"

using namespace section;
using namespace section::testing;

namespace {

void ExpectNodeLines(const COrnavObj& s, const std::vector<NodeLine>& expected) {
    ASSERT_EQ(s.m_listNodeLines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const CNodeLine& got = s.m_listNodeLines[i];
        EXPECT_EQ(got.m_nIndex, expected[i].index) << "node line " << i + 1;
        EXPECT_NEAR(got.m_dWidth, expected[i].width, 1e-6) << "node line " << i + 1;
        EXPECT_NEAR(got.m_dBottomDistance, expected[i].height, 1e-6) << "node line " << i + 1;
        EXPECT_EQ(got.m_dAddedWidth, 0.0);
        EXPECT_EQ(got.m_nSectionNo, s.m_nSectionNo);
    }
    EXPECT_EQ(s.m_nNodeCountAfter, static_cast<int>(expected.size()));
}

// Derives the node lines of a polygon section of the document from its own outline.
COrnavObj& Derive(CSectionDoc& doc, COrnavObj& s) {
    doc.CutAtVertexLevels(s);
    doc.NodeLinesFromPolygons(s.m_nSectionNo);
    return s;
}

}  // namespace

TEST(NodeLines, RectangleGivesBottomAndTop) {
    CSectionDoc doc;
    COrnavObj& s = AddSection(doc, 1, kKindPolygon);
    AddPolygon(s, 1, {{0, 0}, {1, 0}, {1, 2}, {0, 2}, {0, 0}});
    Derive(doc, s);
    ExpectNodeLines(s, {{1, 1.0, 0.0}, {2, 1.0, 2.0}});
    EXPECT_EQ(s.m_dTopWidth, 1.0);
    EXPECT_EQ(s.m_dTopCalcWidth, 1.0);
    EXPECT_EQ(s.m_dBottomWidth, 1.0);
    EXPECT_EQ(s.m_dBottomCalcWidth, 1.0);
    EXPECT_EQ(s.m_dHeight, 2.0);
    EXPECT_EQ(s.m_strComposite, "否");
    EXPECT_EQ(s.m_nNodeCountBefore, 0);
}

// Outlines of one or two polygons (the second a void) and the widths measured by hand at
// each level; the top and bottom widths and the height are those of the first and last
// node lines.
TEST(NodeLines, OutlinesGiveTheirWidthsAtEachLevel) {
    using Outline = std::vector<std::pair<double, double>>;
    struct Case {
        const char* name;
        std::vector<Outline> polygons;
        std::vector<NodeLine> expected;
        double top, bottom, height;
    };
    const Case cases[] = {
        // Flange 2.0 wide and 0.2 high, web 0.4 wide up to 1.0.
        {"inverted T",
         {{{-1, 0},
           {1, 0},
           {1, 0.2},
           {0.2, 0.2},
           {0.2, 1},
           {-0.2, 1},
           {-0.2, 0.2},
           {-1, 0.2},
           {-1, 0}}},
         {{1, 2.0, 0.0}, {2, 2.0, 0.2}, {3, 0.4, 0.2}, {4, 0.4, 1.0}},
         0.4,
         2.0,
         1.0},
        // The same shape upright: web 0.4 wide up to 0.8, flange 2.0 wide from 0.8 to 1.0.
        {"T",
         {{{-0.2, 0},
           {0.2, 0},
           {0.2, 0.8},
           {1, 0.8},
           {1, 1},
           {-1, 1},
           {-1, 0.8},
           {-0.2, 0.8},
           {-0.2, 0}}},
         {{1, 0.4, 0.0}, {2, 0.4, 0.8}, {3, 2.0, 0.8}, {4, 2.0, 1.0}},
         2.0,
         0.4,
         1.0},
        // Web 0.4 wide up to 0.8, haunches rising to (±0.5, 1.0), flange 2.0 wide from 1.0
        // to 1.2. At 0.8 the haunch starts (0.4 below and above); at 1.0 the width below is
        // the haunch's 1.0 and the width above the flange's 2.0.
        {"haunched T",
         {{{-0.2, 0},
           {0.2, 0},
           {0.2, 0.8},
           {0.5, 1.0},
           {1.0, 1.0},
           {1.0, 1.2},
           {-1.0, 1.2},
           {-1.0, 1.0},
           {-0.5, 1.0},
           {-0.2, 0.8},
           {-0.2, 0}}},
         {{1, 0.4, 0.0}, {2, 0.4, 0.8}, {3, 1.0, 1.0}, {4, 2.0, 1.0}, {5, 2.0, 1.2}},
         2.0,
         0.4,
         1.2},
        // A trapezoid 2.0 wide at the bottom and 1.0 at the top (height 1.0) with a notch
        // whose floor at 0.5 gives a level that cuts the sloped sides inside: 1.5 wide
        // there, 1.5 - 0.2 above the floor, and at the top the two shoulders of 0.4.
        {"notched trapezoid",
         {{{-1, 0},
           {1, 0},
           {0.5, 1},
           {0.1, 1},
           {0.1, 0.5},
           {-0.1, 0.5},
           {-0.1, 1},
           {-0.5, 1},
           {-1, 0}}},
         {{1, 2.0, 0.0}, {2, 1.5, 0.5}, {3, 1.3, 0.5}, {4, 0.8, 1.0}},
         0.8,
         2.0,
         1.0},
        // Outer 2.0 x 1.5, void from (0.3, 0.2) to (1.7, 1.2): webs 0.3 each.
        {"box",
         {{{0, 0}, {2, 0}, {2, 1.5}, {0, 1.5}, {0, 0}},
          {{0.3, 0.2}, {1.7, 0.2}, {1.7, 1.2}, {0.3, 1.2}, {0.3, 0.2}}},
         {{1, 2.0, 0.0}, {2, 2.0, 0.2}, {3, 0.6, 0.2}, {4, 0.6, 1.2}, {5, 2.0, 1.2}, {6, 2.0, 1.5}},
         2.0,
         2.0,
         1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSectionDoc doc;
        COrnavObj& s = AddSection(doc, 1, kKindPolygon);
        int number = 1;
        for (const Outline& polygon : c.polygons)
            AddPolygon(s, number++, polygon);
        Derive(doc, s);
        ExpectNodeLines(s, c.expected);
        EXPECT_NEAR(s.m_dTopWidth, c.top, 1e-9);
        EXPECT_NEAR(s.m_dBottomWidth, c.bottom, 1e-9);
        EXPECT_NEAR(s.m_dHeight, c.height, 1e-9);
    }
}

TEST(NodeLines, OutlineWithoutItsClosingEdgeGivesOtherWidths) {
    CSectionDoc doc;
    COrnavObj& s = AddSection(doc, 1, kKindPolygon);
    AddPolygon(
        s, 1, {{-1, 0}, {1, 0}, {1, 0.2}, {0.2, 0.2}, {0.2, 1}, {-0.2, 1}, {-0.2, 0.2}, {-1, 0.2}});
    Derive(doc, s);
    // The left edge of the flange is missing: its crossings go unpaired.
    ASSERT_FALSE(s.m_listNodeLines.empty());
    EXPECT_NE(s.m_listNodeLines.front().m_dWidth, 2.0);
}

TEST(NodeLines, RoundVoidKeepsTheFullWidthWhereItOnlyTouchesALevel) {
    CSectionDoc doc;
    // A hollow slab 1.24 × 0.8 with a round void of radius 0.25 about (0.62, 0.4), drawn as
    // one arc of eight chords. Its lowest (270°) and highest (90°) points touch their levels:
    // the slab is full there. At 45° steps the void is as wide as the chord between the two
    // points at that height: 2·0.25·cos 45° at ±0.25·sin 45°, 0.5 at the centre.
    COrnavObj& s = AddSection(doc, 1, kKindPolygon);
    AddPolygon(s, 1, {{0, 0}, {1.24, 0}, {1.24, 0.8}, {0, 0.8}, {0, 0}});
    AddArc(s, 0.62, 0.4, 0.25, 0, 360);
    Derive(doc, s);
    const double c = 0.25 * std::sqrt(0.5);
    ExpectNodeLines(s, {{1, 1.24, 0.0},
                        {2, 1.24, 0.15},
                        {3, 1.24 - 2 * c, 0.4 - c},
                        {4, 0.74, 0.4},
                        {5, 1.24 - 2 * c, 0.4 + c},
                        {6, 1.24, 0.65},
                        {7, 1.24, 0.8}});
}

TEST(NodeLines, EdgeDrawnTwiceCountsOnce) {
    CSectionDoc doc;
    // A rectangle 1.0 × 2.0 drawn as a closed polygon and again as four lines along its
    // edges, two of them the other way round. Counted twice, each bottom corner would pair
    // with itself and the bottom would get the width 0.
    COrnavObj& s = AddSection(doc, 1, kKindPolygon);
    AddPolygon(s, 1, {{0, 0}, {1, 0}, {1, 2}, {0, 2}, {0, 0}});
    const CGeoPoint a(0, 0), b(1, 0), c(1, 2), d(0, 2);
    s.m_listLine.resize(4);
    s.SyncGeometry();
    s.m_listLineGeo = {{a, b}, {c, b}, {c, d}, {a, d}};
    Derive(doc, s);
    ExpectNodeLines(s, {{1, 1.0, 0.0}, {2, 1.0, 2.0}});
}

TEST(NodeLines, UnpairedCrossingAddsNothing) {
    CSectionDoc doc;
    COrnavObj& s = AddSection(doc, 1, kKindPolygon);
    // Three crossings above the bottom level: the first pair gives 1.0, the third is alone.
    doc.ClearCuts();
    doc.InsertCut(CGeoTaggedPoint(0.0, 0.0, 0));
    doc.InsertCut(CGeoTaggedPoint(1.0, 0.0, 0));
    doc.InsertCut(CGeoTaggedPoint(3.0, 0.0, 0));
    doc.InsertCut(CGeoTaggedPoint(0.0, 1.0, 1));
    doc.InsertCut(CGeoTaggedPoint(2.0, 1.0, 1));
    doc.NodeLinesFromPolygons(1);
    ExpectNodeLines(s, {{1, 1.0, 0.0}, {2, 2.0, 1.0}});
}

TEST(NodeLines, NoCrossingsGiveOneEmptyNodeLine) {
    CSectionDoc doc;
    COrnavObj& s = AddSection(doc, 1, kKindPolygon);
    doc.ClearCuts();
    doc.NodeLinesFromPolygons(1);
    ExpectNodeLines(s, {{1, 0.0, 0.0}});
    doc.NodeLinesFromPolygons(2);  // no such section: nothing happens
}

TEST(NodeLines, CrossingListKeepsOrderAndDropsRepeatedInnerCrossings) {
    CSectionDoc doc;
    doc.InsertCut(CGeoTaggedPoint(2.0, 1.0, 0));
    doc.InsertCut(CGeoTaggedPoint(1.0, 1.0, 0));
    doc.InsertCut(CGeoTaggedPoint(5.0, 0.0, 1));
    doc.InsertCut(CGeoTaggedPoint(1.0, 1.0, 0));        // equal: kept out
    doc.InsertCut(CGeoTaggedPoint(1.0, 1.0, 1));        // other tag: kept
    doc.InsertCut(CGeoTaggedPoint(2.0, 1.0, 0), true);  // a second segment's end point
    ASSERT_EQ(doc.Cuts().size(), 5u);
    EXPECT_EQ(doc.Cuts()[0].m_x, 5.0);
    EXPECT_EQ(doc.Cuts()[1].m_x, 1.0);
    EXPECT_EQ(doc.Cuts()[3].m_x, 2.0);
    EXPECT_EQ(doc.Cuts()[4].m_x, 2.0);
    EXPECT_TRUE(doc.IsLevelCut(CGeoPoint(1.0, 1.0 + 5e-8)));
    EXPECT_FALSE(doc.IsLevelCut(CGeoPoint(1.5, 1.0)));
}

namespace {

// A library template 类 2 号 1 drawn with four lines: a rectangle B wide and H high.
std::unique_ptr<COrnavObj> RectangleTemplate() {
    auto t = std::make_unique<COrnavObj>();
    t->m_strName = "矩形";
    t->m_nType1 = 2;
    t->m_nType2 = 1;
    t->m_listParam = {Param("B", 0.5), Param("H", 2.0)};
    t->m_listLine = {Line("0", "0", "#B#", "0"), Line("#B#", "0", "#B#", "#H#"),
                     Line("#B#", "#H#", "0", "#H#"), Line("0", "#H#", "0", "0")};
    t->SyncGeometry();
    return t;
}

}  // namespace

TEST(NodeLines, TemplateInstanceFromItsParameterValues) {
    CSectionDoc doc;
    doc.m_listTemplates.push_back(RectangleTemplate());
    COrnavObj& s = AddSection(doc, 4, kKindTemplate);
    s.CopyFromTemplate(*doc.m_listTemplates[0]);
    s.m_listParam[0].m_dValue = 1.0;
    doc.DeriveTemplateNodeLines(4);
    ExpectNodeLines(s, {{1, 1.0, 0.0}, {2, 1.0, 2.0}});
    // The library template keeps the values of the section last derived.
    EXPECT_EQ(doc.m_listTemplates[0]->m_listParam[0].m_dValue, 1.0);

    doc.DeriveTemplateNodeLines(4);  // again: the same node lines, not two copies
    ExpectNodeLines(s, {{1, 1.0, 0.0}, {2, 1.0, 2.0}});

    // A section with fewer parameters than its template sets only those.
    COrnavObj& shorter = AddSection(doc, 5, kKindTemplate);
    shorter.m_nType1 = 2;
    shorter.m_nType2 = 1;
    shorter.m_listParam = {Param("B", 3.0)};
    doc.DeriveTemplateNodeLines(5);
    ExpectNodeLines(shorter, {{1, 3.0, 0.0}, {2, 3.0, 2.0}});

    // No template of the section's pair: nothing changes.
    COrnavObj& orphan = AddSection(doc, 6, kKindTemplate);
    orphan.m_nType1 = 1;
    orphan.m_nType2 = 9;
    doc.DeriveTemplateNodeLines(6);
    EXPECT_TRUE(orphan.m_listNodeLines.empty());
}

TEST(SectionDoc, Lookups) {
    CSectionDoc doc;
    doc.m_listTemplates.push_back(RectangleTemplate());
    EXPECT_EQ(doc.GetTemplateName(2, 1), "矩形");
    EXPECT_EQ(doc.GetTemplateName(2, 2), "");
    EXPECT_EQ(doc.CountTemplates(2), 1);
    EXPECT_EQ(doc.CountTemplates(1), 0);
    AddSection(doc, 3, kKindPolygon);
    EXPECT_NE(doc.GetSection(3), nullptr);
    EXPECT_EQ(doc.GetSection(2), nullptr);
    double w = -1, h = -1;
    doc.m_nCurType1 = 2;
    doc.m_nCurType2 = 1;
    doc.GetBitmapSize(w, h);  // the template has no picture
    EXPECT_EQ(w, 0.0);
    EXPECT_EQ(h, 0.0);
}

// The crossings found by sorting the heights once are exactly those of cutting level by
// level, crossing for crossing and bit for bit, on outlines made to meet the awkward cases:
// vertices on a coarse grid (shared heights, horizontal edges, vertices that only touch a
// level, edges drawn twice by a polygon and a line), heights that differ by less than the
// tolerance of 1e-7 or by a little more, arcs, and a few coordinates that are no number.
TEST(NodeLines, SortedSweepGivesTheCrossingsOfCuttingLevelByLevel) {
    std::mt19937 random(35);
    const auto coordinate = [&](int steps) {
        double v = 0.5 * static_cast<double>(random() % static_cast<unsigned>(steps));
        switch (random() % 12) {
            case 0:
                v += 4e-8;
                break;
            case 1:
                v -= 6e-8;
                break;
            case 2:
                v += 1.5e-7;
                break;
            case 3:
                v += 1e-3 * static_cast<double>(random() % 7);
                break;
            default:
                break;
        }
        return v;
    };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        CSectionDoc doc;
        COrnavObj& s = AddSection(doc, 1, kKindPolygon);
        const int polygons = 1 + static_cast<int>(random() % 3);
        for (int k = 1; k <= polygons; ++k) {
            std::vector<std::pair<double, double>> points;
            const int n = 3 + static_cast<int>(random() % 12);
            for (int i = 0; i < n; ++i)
                points.emplace_back(coordinate(9), coordinate(9));
            if (random() % 4 != 0)
                points.push_back(points.front());
            AddPolygon(s, k, points);
        }
        const auto& outline = s.m_listPolygonGeo[0].m_listGeoPoint;
        const int lines = static_cast<int>(random() % 4);
        s.m_listLine.resize(static_cast<std::size_t>(lines));
        s.SyncGeometry();
        for (int i = 0; i < lines; ++i) {
            // Along an edge of the outline (either way round) or anywhere.
            const std::size_t e = random() % (outline.size() - 1);
            CLineGeometry& g = s.m_listLineGeo[static_cast<std::size_t>(i)];
            g.m_ptStart = outline[e];
            g.m_ptEnd = outline[e + 1];
            if (random() % 2)
                std::swap(g.m_ptStart, g.m_ptEnd);
            if (random() % 3 == 0)
                g.m_ptEnd = CGeoPoint(coordinate(9), coordinate(9));
        }
        if (random() % 3 == 0)
            AddArc(s, coordinate(9), coordinate(9), 0.5 + coordinate(4), coordinate(360),
                   coordinate(360));
        if (round % 50 == 7) {
            const double odd[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300};
            auto& p = s.m_listPolygonGeo[0].m_listGeoPoint[1];
            (random() % 2 ? p.m_x : p.m_y) = odd[random() % 4];
        }

        const std::vector<CGeoTaggedPoint> expected = CutsLevelByLevel(doc, s);
        doc.CutAtVertexLevels(s);
        ASSERT_EQ(CutsDiffer(doc.Cuts(), expected), "");
    }
}

// Outlines with many vertices: a zig-zag whose levels each cross many edges, and a circle.
TEST(NodeLines, SortedSweepOnOutlinesOfManyVertices) {
    CSectionDoc doc;
    COrnavObj& zigzag = AddSection(doc, 1, kKindPolygon);
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 60; ++i)
        points.emplace_back(0.1 * i, i % 2 ? 1.0 + 0.01 * i : 0.0);
    points.emplace_back(6.0, -1.0);
    points.emplace_back(0.0, -1.0);
    points.push_back(points.front());
    AddPolygon(zigzag, 1, points);
    std::vector<CGeoTaggedPoint> expected = CutsLevelByLevel(doc, zigzag);
    doc.CutAtVertexLevels(zigzag);
    EXPECT_EQ(CutsDiffer(doc.Cuts(), expected), "");
    EXPECT_GT(doc.Cuts().size(), 1000u);

    COrnavObj& circle = AddSection(doc, 2, kKindPolygon);
    points.clear();
    for (int i = 0; i <= 400; ++i)
        points.emplace_back(std::cos(2 * M_PI * i / 400), std::sin(2 * M_PI * i / 400));
    AddPolygon(circle, 1, points);
    expected = CutsLevelByLevel(doc, circle);
    doc.CutAtVertexLevels(circle);
    EXPECT_EQ(CutsDiffer(doc.Cuts(), expected), "");

    // Heights chained by steps below 1e-7 across a span of 4e-5 (a flat ellipse, as the top of
    // a densely drawn circle), over a box that lies apart: no strict order sorts them, and the
    // crossings are still those of cutting level by level.
    COrnavObj& flat = AddSection(doc, 3, kKindPolygon);
    points.clear();
    for (int i = 0; i <= 600; ++i)
        points.emplace_back(std::cos(2 * M_PI * i / 600), 2e-5 * std::sin(2 * M_PI * i / 600));
    AddPolygon(flat, 1, points);
    AddPolygon(flat, 2, {{-1, -2}, {1, -2}, {1, -1}, {-1, -1}, {-1, -2}});
    expected = CutsLevelByLevel(doc, flat);
    doc.CutAtVertexLevels(flat);
    EXPECT_EQ(CutsDiffer(doc.Cuts(), expected), "");
}
