#include "templates/OrnavObj.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/Gbk.h"

namespace templates {
namespace {

CCrossParam Param(const std::string& name, double defaultValue, double value = 0.0) {
    CCrossParam p;
    p.m_strName = name;
    p.m_dDefault = defaultValue;
    p.m_dValue = value;
    return p;
}

CCrossLine Line(const char* sx, const char* sy, const char* ex, const char* ey) {
    CCrossLine l;
    l.m_strStartX = sx;
    l.m_strStartY = sy;
    l.m_strEndX = ex;
    l.m_strEndY = ey;
    return l;
}

CCrossArc Arc(const char* cx, const char* cy, const char* r, const char* start, const char* sweep) {
    CCrossArc a;
    a.m_strCenterX = cx;
    a.m_strCenterY = cy;
    a.m_strRadius = r;
    a.m_strStartAngle = start;
    a.m_strEndAngle = sweep;
    return a;
}

// Records what a drawing does, one line of text per call.
class RecordingDC : public CDC {
  public:
    int SetROP2(int mode) override {
        calls.push_back("rop " + std::to_string(mode));
        return 0;
    }
    CPen SelectPen(const CPen& pen) override {
        calls.push_back("pen " + std::to_string(pen.m_nStyle) + " " + std::to_string(pen.m_nWidth) +
                        " " + std::to_string(pen.m_crColor));
        return CPen{};
    }
    void MoveTo(int x, int y) override {
        calls.push_back("move " + std::to_string(x) + " " + std::to_string(y));
    }
    void LineTo(int x, int y) override {
        calls.push_back("line " + std::to_string(x) + " " + std::to_string(y));
    }
    void AngleArc(int x, int y, int r, float start, float sweep) override {
        calls.push_back("arc " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(r) + " " + std::to_string(start) + " " +
                        std::to_string(sweep));
    }
    void Polyline(const CPoint* points, int count) override {
        std::string s = "polyline";
        for (int i = 0; i < count; ++i)
            s += " " + std::to_string(points[i].x) + "," + std::to_string(points[i].y);
        calls.push_back(s);
    }
    std::vector<std::string> calls;
};

TEST(OrnavObjTest, SubstitutionWritesSixDecimals) {
    COrnavObj t;
    t.m_listParam = {Param("b", 2.5, 7.0), Param("a", -2.0), Param("w", 1.0), Param("h", 4.0)};
    struct Case {
        const char* formula;
        bool useValue;
        const char* text;
        double value;
    } cases[] = {
        {"#b#*2", false, "2.500000*2", 5.0},
        {"#b#*2", true, "7.000000*2", 14.0},  // the value instead of the default
        // Case counts; a reference to no parameter stays and the formula is worth 0.
        {"#B#*2", false, "#B#*2", 0.0},
        {"#c#+1", false, "#c#+1", 0.0},
        // A negative default behind a minus: binary minus, then unary minus: 10 - (-2).
        {"10-#a#", false, "10--2.000000", 12.0},
        // Every occurrence: 1 + 1/4.
        {"#w#+#w#/#h#", false, "1.000000+1.000000/4.000000", 1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        const std::string text = t.SubstituteParams(c.formula, c.useValue);
        EXPECT_EQ(text, c.text);
        EXPECT_DOUBLE_EQ(COrnavObj::EvaluateFormula(text), c.value);
    }
}

// Parameter after parameter in list order, each replacing every occurrence of its key in
// the text as it then stands: the rule the indexed substitution must give exactly.
std::string SubstituteOneByOne(const std::vector<CCrossParam>& params, std::string text) {
    for (const CCrossParam& p : params) {
        const std::string key = "#" + p.m_strName + "#";
        char value[400];
        std::snprintf(value, sizeof value, "%f", p.m_dDefault);
        std::string out;
        std::size_t from = 0;
        for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, from)) {
            out.append(text, from, at - from);
            out += value;
            from = at + key.size();
        }
        out.append(text, from, std::string::npos);
        text = std::move(out);
    }
    return text;
}

// Keys that overlap, that appear only once an earlier parameter is replaced, names with '#'
// in them, empty names and repeated names give what replacing one parameter after another
// gives; random formulas over a small alphabet likewise.
TEST(OrnavObjTest, SubstitutionFollowsTheListOrder) {
    struct Case {
        std::vector<CCrossParam> params;
        const char* formula;
        const char* text;
    } cases[] = {
        {{Param("A", 1), Param("B", 2)}, "#A#B#", "1.000000B#"},
        {{Param("B", 2), Param("A", 1)}, "#A#B#", "#A2.000000"},
        {{Param("A", 1), Param("1.000000x", 5)}, "##A#x#", "5.000000"},
        {{Param("a#b", 3), Param("a", 1)}, "#a#b#+#a#", "3.000000+1.000000"},
        {{Param("a", 1), Param("a#b", 3)}, "#a#b#+#a#", "1.000000b#+1.000000"},
        {{Param("", 4)}, "1##2", "14.0000002"},
        {{Param("h", 1), Param("h", 2)}, "#h#*#h#", "1.000000*1.000000"},
        {{Param("h", 1)}, "#h#h#", "1.000000h#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        COrnavObj t;
        t.m_listParam = c.params;
        EXPECT_EQ(t.SubstituteParams(c.formula, false), c.text);
        EXPECT_EQ(SubstituteOneByOne(c.params, c.formula), c.text);
    }
    std::mt19937 random(11);
    const std::string alphabet = "##ab#1.0x+";
    for (int round = 0; round < 3000; ++round) {
        COrnavObj t;
        const int n = static_cast<int>(random() % 6);
        for (int i = 0; i < n; ++i) {
            std::string name;
            for (int k = static_cast<int>(random() % 4); k > 0; --k)
                name += alphabet[random() % alphabet.size()];
            t.m_listParam.push_back(Param(name, static_cast<double>(random() % 5)));
        }
        std::string formula;
        for (int k = static_cast<int>(random() % 16); k > 0; --k)
            formula += alphabet[random() % alphabet.size()];
        ASSERT_EQ(t.SubstituteParams(formula, false), SubstituteOneByOne(t.m_listParam, formula))
            << formula;
    }
}

TEST(OrnavObjTest, SubstitutesParametersWithChineseNames) {
    // Names and formulas are the GBK bytes the library stores.
    COrnavObj t;
    t.m_listParam = {Param(vantry::Utf8ToGbk("梁高"), 1.6)};
    const std::string text = t.SubstituteParams(vantry::Utf8ToGbk("#梁高#/2"), false);
    EXPECT_EQ(text, "1.600000/2");
    EXPECT_DOUBLE_EQ(COrnavObj::EvaluateFormula(text), 0.8);
}

TEST(OrnavObjTest, EvaluationScalesAndTruncatesCoordinatesOnly) {
    COrnavObj t;
    t.m_listParam = {Param("h", 1.2)};
    t.m_strTopWidth = "2.25";
    t.m_strBottomWidth = "#h#/2";
    t.m_strHeight = "";  // an empty formula is an error and worth 0
    t.m_listLine = {Line("0.37", "-0.37", "0.05", "#h#")};
    t.m_listArc = {Arc("1.5", "0", "0.25", "90", "180")};
    CCrossPolygon polygon;
    polygon.m_listPoint = {{99, 99}};  // stale vertices are replaced
    polygon.m_listFormula = {{"0", "0"}, {"1", "0"}, {"1", "#h#"}};
    t.m_listPolygon = {polygon};

    // At scale 1: S(v) = trunc(v · 10): 0.37 -> 3, -0.37 -> -3, 0.05 -> 0, 1.2 -> 12.
    t.Evaluate(1.0, false);
    EXPECT_EQ(t.m_dTopWidth, 2.25);
    EXPECT_EQ(t.m_dBottomWidth, 0.6);
    EXPECT_EQ(t.m_dHeight, 0.0);
    const CCrossLine& l = t.m_listLine[0];
    EXPECT_EQ(l.m_nStartX, 3);
    EXPECT_EQ(l.m_nStartY, -3);
    EXPECT_EQ(l.m_nEndX, 0);
    EXPECT_EQ(l.m_nEndY, 12);
    const CCrossArc& a = t.m_listArc[0];
    EXPECT_EQ(a.m_nCenterX, 15);
    EXPECT_EQ(a.m_nRadius, 2);  // 0.25 · 10 = 2.5 -> 2
    EXPECT_EQ(a.m_dStartAngle, 90.0);
    EXPECT_EQ(a.m_dEndAngle, 180.0);
    const CCrossPolygon& p = t.m_listPolygon[0];
    EXPECT_EQ(p.m_listPoint, (std::vector<CPoint>{{0, 0}, {10, 0}, {10, 12}}));
    EXPECT_EQ(p.m_nPointCount, 3);

    // At scale 4: S(v) = trunc(v · 10 / 4): 1.5 -> 3 (3.75), 1.2 -> 3; angles and outline
    // values stay as they are.
    t.Evaluate(4.0, false);
    EXPECT_EQ(t.m_listArc[0].m_nCenterX, 3);
    EXPECT_EQ(t.m_listLine[0].m_nEndY, 3);
    EXPECT_EQ(t.m_listArc[0].m_dStartAngle, 90.0);
    EXPECT_EQ(t.m_listArc[0].m_dEndAngle, 180.0);
    EXPECT_EQ(t.m_dBottomWidth, 0.6);
}

TEST(OrnavObjTest, CoordinatesBeyondTheIntegerRangeSaturate) {
    COrnavObj t;
    // Beyond the integer range: ±1E300 saturate; a value beyond the double range is the
    // evaluator's math error and so 0.
    t.m_listLine = {Line("1E300", "-1E300", "1E9999", "1E9")};
    t.Evaluate(1.0, false);
    const CCrossLine& l = t.m_listLine[0];
    EXPECT_EQ(l.m_nStartX, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(l.m_nStartY, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(l.m_nEndX, 0);
    EXPECT_EQ(l.m_nEndY, std::numeric_limits<std::int32_t>::max());  // 1E9 · 10

    // Angles beyond the single-precision range reach the drawing as infinities.
    t.m_listLine.clear();
    t.m_listArc = {Arc("0", "0", "1", "1E300", "-1E300")};
    RecordingDC dc;
    t.Draw(1.0, &dc, false);
    EXPECT_EQ(dc.calls[3], "arc 0 0 10 inf -inf");
}

TEST(OrnavObjTest, DrawingOrderPensAndArcStart) {
    COrnavObj t;
    t.m_listLine = {Line("0", "0", "1", "2")};
    // Radius 1E7 · 10 = 1E8 pixels makes the start factor visible: a = 90 · 0.01745329277777778
    // exceeds π/2 by 2.3205E-8, so x = trunc(1E8 · cos a) = trunc(-2.32) = -2 (exact π/180
    // would give 0), and y = trunc(0 - 1E8 · sin a) = trunc(-99999999.99999999) = -99999999.
    t.m_listArc = {Arc("0", "0", "1E7", "90", "180")};
    CCrossPolygon polygon;
    polygon.m_listFormula = {{"0", "0"}, {"1", "0"}, {"1", "1"}};
    CCrossPolygon empty;
    t.m_listPolygon = {polygon, empty};

    RecordingDC dc;
    t.Draw(1.0, &dc, false);
    const std::string pen = "pen 0 1 16777215";  // solid, 1 pixel, white
    const std::string restore = "pen 0 1 0";
    const std::vector<std::string> expected = {
        "rop 13",
        pen,
        "move 0 0",
        "line 10 20",
        restore,
        pen,
        "move -2 -99999999",
        "arc 0 0 100000000 90.000000 180.000000",
        restore,
        pen,
        "polyline 0,0 10,0 10,10",  // open: not closed back to the first vertex
        restore,
        // the polygon without vertices draws nothing
    };
    EXPECT_EQ(dc.calls, expected);
}

TEST(OrnavObjTest, ClearContentsKeepsIdentityAndPicture) {
    COrnavObj t;
    t.m_strName = "T";
    t.m_nType1 = kTGirder;
    t.m_nType2 = 3;
    const std::uint8_t bits[4] = {1, 2, 3, 0};
    ASSERT_TRUE(t.m_bitmap.CreateFromBits(1, 1, 24, bits, 4));
    t.m_dScale = 5.0;
    t.m_strTopWidth = "1";
    t.m_listParam = {Param("b", 1)};
    t.m_listLine = {Line("0", "0", "1", "1")};
    t.m_listArc = {Arc("0", "0", "1", "0", "90")};
    t.m_listPolygon = {CCrossPolygon{}};
    t.Evaluate(1.0, false);

    t.ClearContents();
    EXPECT_EQ(t.m_strName, "T");
    EXPECT_EQ(t.m_nType1, kTGirder);
    EXPECT_EQ(t.m_nType2, 3u);
    EXPECT_TRUE(t.m_bitmap.HasBitmap());
    EXPECT_EQ(t.m_dScale, 10.0);
    EXPECT_EQ(t.m_dTopWidth, 0.0);
    EXPECT_TRUE(t.m_strTopWidth.empty());
    EXPECT_TRUE(t.m_listParam.empty());
    EXPECT_TRUE(t.m_listLine.empty());
    EXPECT_TRUE(t.m_listArc.empty());
    EXPECT_TRUE(t.m_listPolygon.empty());
}

}  // namespace
}  // namespace templates
