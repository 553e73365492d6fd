// Flexural design against the equilibrium of the rectangular stress block, worked by hand:
// fcd · A(x) · z = M about the tension steel, As = fcd · A / fsd (C30: fcd = 13.8 MPa,
// HRB335: fsd = 280 MPa, ξb = 0.56), a = 0.05 m.
#include <gtest/gtest.h>

#include <cmath>

#include "rcengine/tests/EngineFixture.h"

namespace armaton {
namespace {

using testing::MakeGirder;
using testing::MakeRectangle;

constexpr double fcd = 13.8;
constexpr double fsd = 280.0;

// Smaller root of p·x² − q·x + r = 0.
double SmallRoot(double p, double q, double r) {
    return (q - std::sqrt(q * q - 4.0 * p * r)) / (2.0 * p);
}

CFlexureResult DesignMidSpan(CBeamDesignEngine& e, float M) {
    e.m_moment(1, kUltimateBasicRow, 5) = M;
    CFlexureResult r;
    e.DesignSectionFlexure(1, 5, r);
    return r;
}

TEST(Flexure, RectangleOfThePracticeExample) {
    // 0.3 × 1.0 m, h0 = 0.95 m, M = 500 kN·m: 13.8 · 0.3 · x · (0.95 − x/2) = 0.5,
    // 2.07 x² − 3.933 x + 0.5 = 0, x = 0.13701 m; As = 13.8e4 · 0.3 · x / 280 = 20.26 cm².
    CBeamDesignEngine e;
    MakeRectangle(e);
    const double x = SmallRoot(fcd * 0.3 / 2, fcd * 0.3 * 0.95, 0.5);
    EXPECT_NEAR(x, 0.1370, 0.0001);
    const CFlexureResult r = DesignMidSpan(e, 500.0f);
    EXPECT_EQ(r.m_nDesignKind, kSingleReinforcement);
    EXPECT_NEAR(r.m_dLowerArea, 20.26, 0.01);
    EXPECT_NEAR(r.m_dLowerArea, fcd * 1e4 * 0.3 * x / fsd, 0.005);
    // The sign of the moment does not matter.
    EXPECT_NEAR(DesignMidSpan(e, -500.0f).m_dLowerArea, r.m_dLowerArea, 1e-9);
}

TEST(Flexure, TeeWithTheNeutralAxisInTheFlangeAndInTheWeb) {
    // Flange 1.5 m wide and 0.15 m thick over a 0.3 m web, 1.0 m high.
    CBeamDesignEngine e;
    MakeGirder(e, 16.0f, {{0.0f, 0.3f}, {0.85f, 0.3f}, {0.85f, 1.5f}, {1.0f, 1.5f}}, 1.5f, 0.3f);

    // In the flange: 13.8 · 1.5 · x · (0.95 − x/2) = 1.0 (M = 1000 kN·m), x = 0.0523 m.
    const double xf = SmallRoot(fcd * 1.5 / 2, fcd * 1.5 * 0.95, 1.0);
    ASSERT_LT(xf, 0.15);
    CFlexureResult r = DesignMidSpan(e, 1000.0f);
    EXPECT_EQ(r.m_nDesignKind, kSingleReinforcement);
    EXPECT_NEAR(r.m_dLowerArea, fcd * 1e4 * 1.5 * xf / fsd, 0.01);  // 38.66 cm²

    // In the web (the flange carries 13.8 · 1.5 · 0.15 · 0.875 = 2717 kN·m at most):
    // M = 3500: 13.8 · [1.2 · 0.15 · 0.875 + 0.3 · x · (0.95 − x/2)] = 3.5, x = 0.4385 m;
    // As = 13.8e4 · (1.2 · 0.15 + 0.3 · x) / 280 = 153.5 cm².
    const double xw = SmallRoot(0.3 / 2, 0.3 * 0.95, 3.5 / fcd - 1.2 * 0.15 * 0.875);
    ASSERT_GT(xw, 0.15);
    ASSERT_LT(xw, 0.56 * 0.95);
    r = DesignMidSpan(e, 3500.0f);
    EXPECT_EQ(r.m_nDesignKind, kSingleReinforcement);
    EXPECT_NEAR(r.m_dLowerArea, fcd * 1e4 * (1.2 * 0.15 + 0.3 * xw) / fsd, 0.02);
}

TEST(Flexure, DoubleReinforcementTakesTheDepthOfLeastTotalSteel) {
    // Rectangle, M = 1600 kN·m: the single block needs x = 0.590 m > ξb · h0 = 0.532 m.
    // Total steel 2·As′ + fcd·0.3·x′/fsd·1e4 with As′ = 10 (M − 1000 fcd 0.3 x′ (h0 − x′/2))
    // / ((h0 − a′) fsd) is least where h0 − x′ = (h0 − a′)/2, x′ = 0.5 m:
    // As′ = 10 · (1600 − 1449) / (0.9 · 280) = 5.992 cm², As = As′ + 73.93 = 79.92 cm².
    CBeamDesignEngine e;
    MakeRectangle(e);
    ASSERT_GT(SmallRoot(fcd * 0.3 / 2, fcd * 0.3 * 0.95, 1.6), 0.56 * 0.95);
    const double xs = 0.5;
    const double upper =
        10.0 * (1600.0 - 1000.0 * fcd * 0.3 * xs * (0.95 - xs / 2)) / ((0.95 - 0.05) * fsd);
    const double lower = upper + 1e4 * fcd * 0.3 * xs / fsd;
    const CFlexureResult r = DesignMidSpan(e, 1600.0f);
    EXPECT_EQ(r.m_nDesignKind, kDoubleReinforcement);
    EXPECT_NEAR(r.m_dUpperArea, upper, 0.01);
    EXPECT_NEAR(r.m_dLowerArea, lower, 0.01);
}

TEST(Flexure, ASectionTooSmallGetsTheMarkerArea) {
    // The whole effective depth carries 13.8 · 0.3 · 0.95 · 0.475 · 1000 = 1868 kN·m.
    CBeamDesignEngine e;
    MakeRectangle(e);
    EXPECT_NE(DesignMidSpan(e, 1860.0f).m_nDesignKind, kSectionTooSmall);
    const CFlexureResult r = DesignMidSpan(e, 1875.0f);
    EXPECT_EQ(r.m_nDesignKind, kSectionTooSmall);
    EXPECT_EQ(r.m_dLowerArea, 100000.0);
    EXPECT_EQ(r.m_dUpperArea, 0.0);
}

TEST(Flexure, CompressionZoneOfATrapezoidStrip) {
    // A section narrowing from 0.6 at the bottom to 0.2 at the top, 1.0 high: the top 0.5 m
    // is taken between the widths of node lines 1 and 2 (0.6 and 0.2) as the rule says,
    // area (0.6 + 0.2)/2 · 0.5 = 0.2, centroid (0.6·0.5/3 + 2·0.2·0.5/3)/0.8 = 0.2083 m.
    Outline o;
    o.heights = {0.0, 1.0};
    o.widths = {0.6, 0.2};
    const CompressionZoneResult z = CompressionZone(o, 0.5);
    EXPECT_NEAR(z.A, 0.2, 1e-12);
    EXPECT_NEAR(z.e, (0.6 * 0.5 / 3 + 2 * 0.2 * 0.5 / 3) / 0.8, 1e-12);
}

TEST(Outline, StationsOfDifferentNodeCountsAndOneHeight) {
    // Support: a 0.3 m rectangle; mid-span (x = 4): node lines at 0, 0.5, 1.0 with widths
    // 0.2, 0.4, 0.6. At x = 2 the mid-span lines are the reference and the rectangle's width
    // is taken at their heights: w = (0.3 + w_mid)/2.
    CBeamDesignEngine e;
    MakeRectangle(e, 8.0f);
    e.m_edge.stations[1] =
        testing::Station(4.0f, {{0.0f, 0.2f}, {0.5f, 0.4f}, {1.0f, 0.6f}}, 0.6f, 0.2f);
    const Outline o = e.InterpolateOutline(2.0, 1, 1);
    ASSERT_EQ(o.n(), 3);
    EXPECT_DOUBLE_EQ(o.height(2), 0.5);
    EXPECT_NEAR(o.width(1), 0.25, 1e-7);
    EXPECT_NEAR(o.width(2), 0.35, 1e-7);
    EXPECT_NEAR(o.width(3), 0.45, 1e-7);
    // The other way round: the station with more node lines first.
    std::swap(e.m_edge.stations[0].heights, e.m_edge.stations[1].heights);
    std::swap(e.m_edge.stations[0].widths, e.m_edge.stations[1].widths);
    const Outline back = e.InterpolateOutline(1.0, 1, 1);  // a quarter of the way
    ASSERT_EQ(back.n(), 3);
    EXPECT_NEAR(back.width(2), 0.4 + (0.3 - 0.4) * 0.25, 1e-7);

    // Top heights that differ pair the node lines by number and interpolate both values:
    // a girder deepening from 1.0 m (0.3 wide) to 1.4 m (0.5 wide) over 4 m, at x = 1.
    CBeamDesignEngine deep;
    MakeRectangle(deep, 8.0f);
    deep.m_edge.stations[1] = testing::Station(4.0f, {{0.0f, 0.5f}, {1.4f, 0.5f}}, 0.5f, 0.5f);
    const Outline d = deep.InterpolateOutline(1.0, 1, 1);
    ASSERT_EQ(d.n(), 2);
    EXPECT_NEAR(d.height(2), 1.1, 1e-7);
    EXPECT_NEAR(d.width(1), 0.35, 1e-7);
    EXPECT_NEAR(d.width(2), 0.35, 1e-7);

    // SectionAt puts the chord widths of the last station on the top two and bottom two
    // node lines; a two-line outline ends with the bottom width on both.
    const Outline at = e.SectionAt(1, 1.0);
    EXPECT_DOUBLE_EQ(at.width(3), 0.6f);
    EXPECT_DOUBLE_EQ(at.width(2), 0.2f);  // the bottom width is written last
    EXPECT_DOUBLE_EQ(at.width(1), 0.2f);
    CBeamDesignEngine two;
    MakeGirder(two, 8.0f, {{0.0f, 0.5f}, {1.0f, 0.5f}}, 0.9f, 0.4f);
    const Outline t = two.SectionAt(1, 4.0);
    EXPECT_DOUBLE_EQ(t.width(1), 0.4f);
    EXPECT_DOUBLE_EQ(t.width(2), 0.4f);
}

TEST(Outline, TwoStationsAtOnePlaceAreASuddenChange) {
    // Stations at 0, 4 and 4 m (a rectangle 0.3 m wide, then a node line 0.5 m wide at half
    // height from 4 m on): at 4 m the later station holds, with nothing to interpolate
    // over no length.
    CBeamDesignEngine e;
    const testing::NodeLines narrow = {
        {0.0f, 0.3f}, {0.2f, 0.3f}, {0.5f, 0.3f}, {0.8f, 0.3f}, {1.0f, 0.3f}};
    const testing::NodeLines wide = {
        {0.0f, 0.3f}, {0.2f, 0.3f}, {0.5f, 0.5f}, {0.8f, 0.3f}, {1.0f, 0.3f}};
    MakeGirder(e, 8.0f, narrow, 0.3f, 0.3f);
    e.m_edge.stations.push_back(testing::Station(4.0f, wide, 0.3f, 0.3f));
    const Outline o = e.SectionAt(1, 4.0);
    ASSERT_EQ(o.n(), 5);
    EXPECT_DOUBLE_EQ(o.width(3), 0.5f);
    EXPECT_DOUBLE_EQ(o.height(5), 1.0f);
}

TEST(Outline, EdgeGirdersAreTheFirstAndTheLastOfTheDeck) {
    // Three girders, the edge outline 1.0 m high, the middle one 1.2 m: h0 = H − 0.05.
    CBeamDesignEngine e;
    MakeRectangle(e);
    e.m_control.value(7) = 3;  // 主梁片数
    e.m_middle.stations[1].heights.back() = 1.2f;
    EXPECT_NEAR(e.EffectiveDepth(1), 0.95, 1e-6);
    EXPECT_NEAR(e.EffectiveDepth(2), 1.15, 1e-6);
    EXPECT_NEAR(e.EffectiveDepth(3), 0.95, 1e-6);
}

}  // namespace
}  // namespace armaton
