#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "section/SectionObj.h"
#include "section/tests/SectionTestSupport.h"

using namespace section;
using namespace section::testing;

namespace {

// Records the drawing calls, pens included.
class RecordingDC : public CDC {
  public:
    int SetROP2(int mode) override {
        calls.push_back("rop " + std::to_string(mode));
        return 0;
    }
    templates::CPen SelectPen(const templates::CPen& pen) override {
        calls.push_back("pen");
        return pen;
    }
    void MoveTo(int x, int y) override {
        calls.push_back("move " + std::to_string(x) + " " + std::to_string(y));
    }
    void LineTo(int x, int y) override {
        calls.push_back("line " + std::to_string(x) + " " + std::to_string(y));
    }
    void AngleArc(int, int, int, float, float) override { calls.push_back("arc"); }
    void Polyline(const templates::CPoint* points, int count) override {
        std::string s = "poly";
        for (int i = 0; i < count; ++i)
            s += " " + std::to_string(points[i].x) + "," + std::to_string(points[i].y);
        calls.push_back(s);
    }
    std::vector<std::string> calls;
};

}  // namespace

TEST(SectionObj, GetParamValueIsExactAndGivesMinusOneForMissingNames) {
    COrnavObj s;
    s.m_listParam = {Param("h1", 0.25), Param("TH", 0.3)};
    EXPECT_EQ(s.GetParamValue("h1"), 0.25);
    EXPECT_EQ(s.GetParamValue("H1"), -1.0);
    EXPECT_EQ(s.GetParamValue("T"), -1.0);
}

TEST(SectionObj, NodeLinePolygonOfThreeNodeLines) {
    COrnavObj s;
    s.m_nKind = kKindNodeLines;
    s.m_dHeight = 1.2;
    s.m_listNodeLines = {{0.0, 0.0, 2.0, 1, 1}, {1.0, 0.2, 0.4, 2, 1}, {1.2, 0.0, 1.0, 3, 1}};
    s.BuildNodeLinePolygon();
    ASSERT_EQ(s.m_listPolygon.size(), 1u);
    EXPECT_EQ(s.m_listPolygon[0].m_nPointCount, 6);
    const auto& pts = s.m_listPolygonGeo[0].m_listGeoPoint;
    ASSERT_EQ(pts.size(), 7u);
    EXPECT_EQ(s.m_listPolygonGeo[0].m_nPolygonNo, 1);
    // Right side upward, left side back down, centred on half the height; then closed.
    const double expected[7][2] = {{1.0, -0.6}, {0.3, 0.4},   {0.5, 0.6}, {-0.5, 0.6},
                                   {-0.3, 0.4}, {-1.0, -0.6}, {1.0, -0.6}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(pts[i].m_x, expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(pts[i].m_y, expected[i][1]) << i;
        EXPECT_EQ(pts[i].m_nNo, i + 1);
    }
    s.BuildNodeLinePolygon();  // another call adds another polygon
    EXPECT_EQ(s.m_listPolygon.size(), 2u);

    for (int kind : {kKindTemplate, kKindPolygon}) {
        COrnavObj other;
        other.m_nKind = kind;
        other.m_listNodeLines = s.m_listNodeLines;
        other.BuildNodeLinePolygon();
        EXPECT_TRUE(other.m_listPolygon.empty());
    }
}

TEST(SectionObj, GeometryInMetresAndScaledPoints) {
    COrnavObj s;
    s.m_listParam = {Param("a", 1.5)};
    s.m_listLine.push_back(Line("#a#", "2", "0", "0"));
    CCrossArc arc;
    arc.m_strCenterX = "2.5";
    arc.m_strCenterY = "1";
    arc.m_strRadius = "0.5";
    arc.m_strStartAngle = "180";
    arc.m_strEndAngle = "90";
    s.m_listArc.push_back(arc);
    CCrossPolygon polygon;
    polygon.m_listFormula = {{"0", "0"}, {"#a#", "0"}, {"#a#", "1"}};
    s.m_listPolygon.push_back(polygon);
    s.EvaluateGeometry(1.0, true);
    EXPECT_EQ(s.m_listLineGeo[0].m_ptStart.m_x, 1.5);
    EXPECT_EQ(s.m_listLineGeo[0].m_ptStart.m_y, 2.0);
    EXPECT_EQ(s.m_listArcGeo[0].m_dCenterX, 2.5);
    EXPECT_EQ(s.m_listArcGeo[0].m_dRadius, 0.5);
    EXPECT_EQ(s.m_listArc[0].m_nCenterX, 2);  // int(2.5 / 1.0), no m_dScale
    EXPECT_EQ(s.m_listArc[0].m_dStartAngle, 180.0);
    ASSERT_EQ(s.m_listPolygonGeo[0].m_listGeoPoint.size(), 3u);
    EXPECT_EQ(s.m_listPolygonGeo[0].m_listGeoPoint[2].m_x, 1.5);
    EXPECT_EQ(s.m_listPolygon[0].m_nPointCount, 3);

    // Arc points are centre + r·(cos θ, sin θ), y upward: 180° then 270° (the lowest point).
    const auto points = s.ArcPoints(0);
    ASSERT_EQ(points.size(), 9u);
    EXPECT_NEAR(points[0].m_x, 2.0, 1e-9);
    EXPECT_NEAR(points[8].m_x, 2.5, 1e-6);
    EXPECT_NEAR(points[8].m_y, 0.5, 1e-6);

    s.Evaluate(1.0, true);  // m_dScale 10
    EXPECT_EQ(s.m_listLine[0].m_nStartX, 15);
    EXPECT_EQ(s.m_listLine[0].m_nStartY, 20);

    s.UpdatePointsFromGeometry(2.0);  // int(v · 10 / 2)
    EXPECT_EQ(s.m_listPolygon[0].m_listPoint[2], (templates::CPoint{7, 5}));
}

TEST(SectionObj, CopyFromTemplateAppendsEveryElementAndKeepsSectionMembers) {
    COrnavObj t;
    t.m_strName = "T1";
    t.m_nType1 = 2;
    t.m_nType2 = 3;
    t.m_dScale = 20.0;
    t.m_strTopWidth = "#B#";
    t.m_listParam = {Param("B", 1.0), Param("H", 2.0)};
    t.m_listLine.push_back(Line("0", "0", "#B#", "0"));
    AddArc(t, 1, 1, 0.5, 0, 360);
    AddPolygon(t, 4, {{0, 0}, {1, 0}});

    COrnavObj s;
    s.m_nSectionNo = 9;
    s.m_nKind = kKindTemplate;
    s.CopyFromTemplate(t);
    s.CopyFromTemplate(t);
    EXPECT_EQ(s.m_listParam.size(), 4u);
    EXPECT_EQ(s.m_listLine.size(), 2u);
    EXPECT_EQ(s.m_listArc.size(), 2u);
    EXPECT_EQ(s.m_listArcGeo[1].m_dRadius, 0.5);
    ASSERT_EQ(s.m_listPolygon.size(), 2u);
    EXPECT_EQ(s.m_listPolygonGeo[1].m_listGeoPoint[1].m_x, 1.0);
    EXPECT_EQ(s.m_listPolygonGeo[1].m_nPolygonNo, 0);  // not the polygon number
    EXPECT_EQ(s.m_nType2, 3u);
    EXPECT_EQ(s.m_dScale, 20.0);
    EXPECT_EQ(s.m_strTopWidth, "#B#");
    EXPECT_EQ(s.m_strName, "");
    EXPECT_EQ(s.m_nSectionNo, 9);
}

TEST(SectionObj, DrawUsesTheSelectedPenAndOutlinesDrawPolygonsOnly) {
    COrnavObj s;
    s.m_listLine.push_back(Line("0", "0", "1", "1"));
    CCrossArc arc;
    arc.m_strRadius = "1";
    s.m_listArc.push_back(arc);
    RecordingDC dc;
    s.Draw(1.0, &dc, true);
    EXPECT_EQ(dc.calls,
              (std::vector<std::string>{"rop 13", "move 0 0", "line 10 10", "move 10 0", "arc"}));

    COrnavObj outline;
    outline.m_listLine.push_back(Line("0", "0", "1", "1"));
    AddPolygon(outline, 1, {{0, 0}, {0.5, 1.0}});
    RecordingDC dc2;
    outline.DrawOutline(1.0, &dc2);
    EXPECT_EQ(dc2.calls, (std::vector<std::string>{"rop 13", "poly 0,0 5,10"}));
}
