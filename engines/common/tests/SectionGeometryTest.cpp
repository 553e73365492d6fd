#include "SectionGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

constexpr float kTol = 1e-5f;

TEST(TrapezoidStripTest, RectangleTriangleAndCentroidalReference) {
    struct Case {
        const char* what;
        float y0, y1, y2, b1, b2;
        float yc, A, S, I;
    } cases[] = {
        // Rectangle b = 0.5, h = 1.2 about the bottom edge: A = b·h = 0.6, yc = h/2 = 0.6,
        // S = b·h²/2 = 0.36, I = b·h³/3 = 0.5·1.728/3 = 0.288.
        {"rectangle", 0.0f, 0.0f, 1.2f, 0.5f, 0.5f, 0.6f, 0.6f, 0.36f, 0.288f},
        // Triangle b1 = 0, b2 = 0.9, h = 1.0: A = 0.45, yc = 2h/3, S = 0.45·2/3 = 0.3,
        // I = b·h³/4 = 0.225.
        {"triangle", 0.0f, 0.0f, 1.0f, 0.0f, 0.9f, 2.0f / 3.0f, 0.45f, 0.3f, 0.225f},
        // Same rectangle about its own centroid (y0 = 0.6): S = 0, I = b·h³/12 = 0.072.
        {"about centroid", 0.6f, 0.0f, 1.2f, 0.5f, 0.5f, 0.6f, 0.6f, 0.0f, 0.072f},
        // Rectangle 2.0 wide from 1.0 to 1.5 about the bottom edge: A = 1.0, yc = 1.25,
        // S = 1.25, I = 2·0.5³/12 + 1.0·1.25² = 0.0208333 + 1.5625 = 1.5833333.
        {"raised", 0.0f, 1.0f, 1.5f, 2.0f, 2.0f, 1.25f, 1.0f, 1.25f, 1.5833333f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TrapezoidStripResult r = TrapezoidStrip(c.y0, c.y1, c.y2, c.b1, c.b2);
        EXPECT_NEAR(r.yc, c.yc, kTol);
        EXPECT_NEAR(r.A, c.A, kTol);
        EXPECT_NEAR(r.S, c.S, kTol);
        EXPECT_NEAR(r.I, c.I, kTol);
    }
}

TEST(InterpolateTest, StraightLineInsideAndOutside) {
    EXPECT_FLOAT_EQ(Interpolate(0.0f, 10.0f, 1.0f, 2.0f, 2.5f), 1.25f);
    // Extrapolated beyond the second point: 1 + 15·(1/10) = 2.5.
    EXPECT_FLOAT_EQ(Interpolate(0.0f, 10.0f, 1.0f, 2.0f, 15.0f), 2.5f);
}

SectionStation Station(float x, int composite, int precast, std::vector<float> heights,
                       std::vector<float> widths) {
    SectionStation s;
    s.x = x;
    s.compositeNodeCount = composite;
    s.precastNodeCount = precast;
    s.heights = std::move(heights);
    s.widths = std::move(widths);
    return s;
}

// Precast T (web 0.2 × 1.0, flange 1.6 × 0.2) with a cast-in-place deck 1.8 × 0.15 on top.
SectionStation CompositeT(float x) {
    return Station(x, 6, 4, {0.0f, 1.0f, 1.0f, 1.2f, 1.2f, 1.35f},
                   {0.2f, 0.2f, 1.6f, 1.6f, 1.8f, 1.8f});
}

TEST(SectionPropertiesAtTest, CompositeTWithJoint) {
    SectionBlock edge;
    edge.stations = {CompositeT(0.0f), CompositeT(10.0f), CompositeT(20.0f)};
    edge.jointWidth = 0.2f;
    GirderSections sections(edge, edge, 5, 0.8f);
    float ap = -1, a = -1;
    ASSERT_TRUE(sections.SectionPropertiesAt(7.5f, ap, a, 1));
    // Strips about the bottom edge: web A 0.2, S 0.1, I 0.2/3; flange A 0.32, S 0.352,
    // I 1.6·0.2³/12 + 0.32·1.1² = 0.3882667; deck A 0.27, S 0.34425, I = 0.439425.
    // Joint 0.2 wide over the flange height 0.2: Aj = 0.04 at ym = 1.1.
    // Ap_out = 0.2 + 0.32 - 0.04 = 0.48; A_out = 0.2 + 0.32 + 0.27 = 0.79.
    EXPECT_NEAR(ap, 0.48f, kTol);
    EXPECT_NEAR(a, 0.79f, kTol);
    const SectionPropertyBlock& p = sections.Properties();
    // yp = (0.452 - 0.04·1.1)/0.48 = 0.85; Ip = 0.4549333 - 0.48·0.85² - 0.2·0.2³/12
    //   - 0.04·1.1² = 0.0596 (web 0.2/12 + 0.2·0.35² + flange 1.4·0.2³/12 + 0.28·0.25²).
    EXPECT_NEAR(p.Ap, 0.48f, kTol);
    EXPECT_NEAR(p.yp, 0.85f, kTol);
    EXPECT_NEAR(p.Ip, 0.0596f, kTol);
    // Composite, deck at ν = 0.8: At = 0.52 + 0.8·0.27 = 0.736; ΣS = 0.452 + 0.8·0.34425
    // = 0.7274; yt = 0.7274/0.736 = 0.9883152; It = 0.4549333 + 0.8·0.439425
    // - 0.9883152·0.7274 = 0.0875728 (joint kept in the composite section).
    EXPECT_NEAR(p.At, 0.736f, kTol);
    EXPECT_NEAR(p.yt, 0.9883152f, kTol);
    EXPECT_NEAR(p.It, 0.0875728f, kTol);
    EXPECT_EQ(sections.OutlineCount(), 6);
    EXPECT_FLOAT_EQ(sections.OutlineHeight(6), 1.35f);
}

TEST(SectionPropertiesAtTest, PrismaticRectangleSameEverywhereAndCompositeEqualsPrecast) {
    // Rectangle 0.5 × 1.0, no cast-in-place strip, joint width 0: A = 0.5, y = 0.5,
    // I = 0.5·1³/12 = 0.0416667 at every position, precast and composite alike.
    SectionBlock block;
    block.stations = {Station(0.0f, 2, 2, {0.0f, 1.0f}, {0.5f, 0.5f}),
                      Station(6.0f, 2, 2, {0.0f, 1.0f}, {0.5f, 0.5f}),
                      Station(12.0f, 2, 2, {0.0f, 1.0f}, {0.5f, 0.5f})};
    GirderSections sections(block, block, 3, 0.9f);
    for (float x : {0.0f, 3.0f, 6.0f, 12.0f}) {
        SCOPED_TRACE(x);
        float ap = 0, a = 0;
        ASSERT_TRUE(sections.SectionPropertiesAt(x, ap, a, 2));
        const SectionPropertyBlock& p = sections.Properties();
        EXPECT_NEAR(ap, 0.5f, kTol);
        EXPECT_NEAR(a, 0.5f, kTol);
        EXPECT_NEAR(p.Ap, 0.5f, kTol);
        EXPECT_NEAR(p.yp, 0.5f, kTol);
        EXPECT_NEAR(p.Ip, 0.0416667f, kTol);
        EXPECT_NEAR(p.At, p.Ap, kTol);
        EXPECT_NEAR(p.yt, p.yp, kTol);
        EXPECT_NEAR(p.It, p.Ip, kTol);
    }
}

TEST(SectionPropertiesAtTest, PrismaticSteppedTSameAtEveryPosition) {
    // The composite T above at every position of a girder whose stations are all alike: the
    // node lines at the flange underside (two at 1.0 m) and the deck underside (two at 1.2 m)
    // must keep their own widths between the stations, or the web would widen towards the
    // flange width. Expected: Ap_out 0.48, A_out 0.79, It 0.0875728 (worked out above).
    SectionBlock edge;
    edge.stations = {CompositeT(0.0f), CompositeT(10.0f), CompositeT(20.0f)};
    edge.jointWidth = 0.2f;
    GirderSections sections(edge, edge, 5, 0.8f);
    for (float x : {0.0f, 2.5f, 7.5f, 10.0f, 15.0f, 20.0f}) {
        SCOPED_TRACE(x);
        float ap = 0, a = 0;
        ASSERT_TRUE(sections.SectionPropertiesAt(x, ap, a, 3));
        EXPECT_NEAR(ap, 0.48f, kTol);
        EXPECT_NEAR(a, 0.79f, kTol);
        EXPECT_NEAR(sections.Properties().It, 0.0875728f, kTol);
    }
}

TEST(SectionPropertiesAtTest, TaperedWidthAndVaryingDepth) {
    // Equal depth 1.0, width 1.0 at x = 0 and 2.0 at x = 10: at 2.5 the width is 1.25 and
    // A = 1.25. Varying depth 1.0 → 2.0 at width 0.4: at x = 5 the depth is 1.5,
    // A = 0.6 and I = 0.4·1.5³/12 = 0.1125.
    struct Case {
        const char* what;
        SectionStation first, second;
        float x, A, I;
    } cases[] = {
        {"tapered width", Station(0.0f, 2, 2, {0.0f, 1.0f}, {1.0f, 1.0f}),
         Station(10.0f, 2, 2, {0.0f, 1.0f}, {2.0f, 2.0f}), 2.5f, 1.25f, 1.25f / 12.0f},
        {"varying depth", Station(0.0f, 2, 2, {0.0f, 1.0f}, {0.4f, 0.4f}),
         Station(10.0f, 2, 2, {0.0f, 2.0f}, {0.4f, 0.4f}), 5.0f, 0.6f, 0.1125f},
        // Equal depth, the second station with fewer node lines: the first station's three
        // lines at 0, 0.5, 1.0 take widths between 0.4 and 0.8 → 0.6 at mid-interval.
        // A = 0.6, I = 0.6/12 = 0.05 (ν = 1, the upper strip counted whole).
        {"fewer lines at the far station",
         Station(0.0f, 3, 3, {0.0f, 0.5f, 1.0f}, {0.4f, 0.4f, 0.4f}),
         Station(10.0f, 2, 2, {0.0f, 1.0f}, {0.8f, 0.8f}), 5.0f, 0.6f, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SectionBlock block;
        block.stations = {c.first, c.second};
        GirderSections sections(block, block, 1, 1.0f);
        float ap = 0, a = 0;
        ASSERT_TRUE(sections.SectionPropertiesAt(c.x, ap, a, 1));
        EXPECT_NEAR(a, c.A, kTol);
        EXPECT_NEAR(sections.Properties().At, c.A, kTol);
        EXPECT_NEAR(sections.Properties().It, c.I, kTol);
    }
}

// A box girder 1.0 m deep as its node lines give it (the widths of the two webs summed), with
// a cast-in-place deck 2.0 × 0.1 on top. Support station: bottom slab 1.0 wide up to 0.25,
// webs 0.5 up to 0.8, top flange 2.0 up to 1.0. Mid-span station: bottom slab up to 0.15,
// webs 0.3. The steps (two node lines at one height) of the two stations lie at other
// heights.
SectionStation Box(float x, float slab, float webs) {
    return Station(x, 8, 6, {0.0f, slab, slab, 0.8f, 0.8f, 1.0f, 1.0f, 1.1f},
                   {1.0f, 1.0f, webs, webs, 2.0f, 2.0f, 2.0f, 2.0f});
}

TEST(SectionPropertiesAtTest, StationsWithStepsAtOtherHeightsGiveTheirOwnSections) {
    // Plain areas of the precast box: support 0.25 + 0.55·0.5 + 0.4 = 0.925 m², mid-span
    // 0.15 + 0.65·0.3 + 0.4 = 0.745 m²; the deck 0.2 m², weighted ν = 0.8: 0.16 m²; the joint
    // 0.1 wide over the flange's 0.2 m: 0.02 m². Between the stations every width changes
    // linearly in x, so does the area: at x = 2 (halfway) 0.835 and at x = 1 0.88 precast.
    //   Ap_out = precast − 0.02; A_out = precast + 0.2; At = precast + 0.16.
    // Centroid of the precast support box: 0.25·0.125 + 0.275·0.525 + 0.4·0.9 = 0.535625 m³
    // about the bottom edge, less the joint's 0.02·0.9: yp = 0.517625/0.905 = 0.5719613 m.
    SectionBlock edge;
    edge.stations = {Box(0.0f, 0.25f, 0.5f), Box(4.0f, 0.15f, 0.3f), Box(10.0f, 0.15f, 0.3f)};
    edge.jointWidth = 0.1f;
    GirderSections sections(edge, edge, 3, 0.8f);
    struct Case {
        float x;
        float precast;  // plain area of the precast box, m²
    } cases[] = {{0.0f, 0.925f}, {1.0f, 0.88f},  {2.0f, 0.835f},
                 {4.0f, 0.745f}, {7.0f, 0.745f}, {10.0f, 0.745f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        float ap = 0, a = 0;
        ASSERT_TRUE(sections.SectionPropertiesAt(c.x, ap, a, 1));
        EXPECT_NEAR(ap, c.precast - 0.02f, kTol);
        EXPECT_NEAR(a, c.precast + 0.2f, kTol);
        EXPECT_NEAR(sections.Properties().Ap, c.precast - 0.02f, kTol);
        EXPECT_NEAR(sections.Properties().At, c.precast + 0.16f, kTol);
    }
    float ap = 0, a = 0;
    ASSERT_TRUE(sections.SectionPropertiesAt(0.0f, ap, a, 1));
    EXPECT_NEAR(sections.Properties().yp, 0.5719613f, kTol);
}

TEST(SectionPropertiesAtTest, EdgeBlockForOuterGirdersAndNothingOutsideTheStations) {
    SectionBlock edge, middle;
    edge.stations = {Station(0.0f, 2, 2, {0.0f, 1.0f}, {1.0f, 1.0f}),
                     Station(10.0f, 2, 2, {0.0f, 1.0f}, {1.0f, 1.0f})};
    middle.stations = {Station(0.0f, 2, 2, {0.0f, 1.0f}, {0.5f, 0.5f}),
                       Station(10.0f, 2, 2, {0.0f, 1.0f}, {0.5f, 0.5f})};
    GirderSections four(edge, middle, 4, 1.0f);
    for (int g : {1, 2, 3, 4}) {
        float ap = 0, a = 0;
        ASSERT_TRUE(four.SectionPropertiesAt(5.0f, ap, a, g));
        EXPECT_FLOAT_EQ(a, (g == 1 || g == 4) ? 1.0f : 0.5f) << "girder " << g;
    }
    GirderSections single(edge, middle, 1, 1.0f);
    EXPECT_EQ(&single.BlockOf(1), &single.BlockOf(1));
    float ap = 0, a = 0;
    ASSERT_TRUE(single.SectionPropertiesAt(5.0f, ap, a, 1));
    EXPECT_FLOAT_EQ(a, 1.0f);
    // Beyond the last station nothing changes: caller's values and the property block stay.
    float apKept = 7.0f, aKept = 8.0f;
    EXPECT_FALSE(single.SectionPropertiesAt(10.5f, apKept, aKept, 1));
    EXPECT_FLOAT_EQ(apKept, 7.0f);
    EXPECT_FLOAT_EQ(aKept, 8.0f);
    EXPECT_FLOAT_EQ(single.Properties().At, 1.0f);
}

// The sections the distribution takes at mid-span, girder 1 and girder 2 in turn: the edge
// girder 2.0 m deep at the support and 1.0 m at 20 m is 2.0 − 15/20 × 1.0 = 1.25 m deep at
// mid-span of a 30 m span, its rectangle 0.4 m wide of It = 0.4 × 1.25³ / 12 = 0.065104 m⁴;
// the middle girder's stations end at 10 m, short of mid-span, and it keeps the edge girder's
// values.
TEST(SectionPropertiesAtTest, MidSpanSectionsOfGirdersOneAndTwo) {
    SectionBlock edge, middle;
    edge.stations = {Station(0.0f, 2, 2, {0.0f, 2.0f}, {0.4f, 0.4f}),
                     Station(20.0f, 2, 2, {0.0f, 1.0f}, {0.4f, 0.4f})};
    middle.stations = {Station(0.0f, 2, 2, {0.0f, 3.0f}, {0.5f, 0.5f}),
                       Station(10.0f, 2, 2, {0.0f, 3.0f}, {0.5f, 0.5f})};
    GirderSections sections(edge, middle, 5, 1.0f);
    const auto midSpan = MidSpanSections(sections, 30.0f);
    EXPECT_NEAR(midSpan[0].topHeight, 1.25f, kTol);
    EXPECT_NEAR(midSpan[0].inertia, 0.4f * 1.25f * 1.25f * 1.25f / 12.0f, kTol);
    EXPECT_NEAR(midSpan[1].topHeight, 1.25f, kTol);
    EXPECT_NEAR(midSpan[1].inertia, midSpan[0].inertia, kTol);
    // A span whose middle lies within both: the middle girder's own 3.0 m, 0.5 × 3³ / 12.
    const auto shorter = MidSpanSections(sections, 16.0f);
    EXPECT_NEAR(shorter[1].topHeight, 3.0f, kTol);
    EXPECT_NEAR(shorter[1].inertia, 1.125f, kTol);
}

TEST(SectionPropertiesAtTest, InconsistentBlocksFailClearly) {
    SectionBlock shortHeights;
    shortHeights.stations = {Station(0.0f, 3, 3, {0.0f, 1.0f}, {1.0f, 1.0f})};
    EXPECT_THROW(GirderSections(shortHeights, shortHeights, 2, 1.0f), SectionGeometryError);

    // A precast girder of one node line has no top strip to take the joint from.
    SectionBlock onePrecastLine;
    onePrecastLine.stations = {Station(0.0f, 2, 1, {0.0f, 1.0f}, {1.0f, 1.0f}),
                               Station(10.0f, 2, 1, {0.0f, 1.0f}, {1.0f, 1.0f})};
    GirderSections sections(onePrecastLine, onePrecastLine, 2, 1.0f);
    float ap = 0, a = 0;
    EXPECT_THROW(sections.SectionPropertiesAt(5.0f, ap, a, 1), SectionGeometryError);

    // Stations of other depths and other node-line counts cannot be made to correspond: the
    // section between them is refused by the stations' names, not computed from node lines
    // of an earlier position.
    SectionBlock deepening;
    deepening.stations = {Station(0.0f, 3, 3, {0.0f, 0.2f, 1.5f}, {1.0f, 0.4f, 0.4f}),
                          Station(10.0f, 4, 4, {0.0f, 0.8f, 1.4f, 1.6f}, {1.0f, 0.4f, 0.4f, 1.2f})};
    GirderSections deep(deepening, deepening, 2, 1.0f);
    try {
        deep.SectionPropertiesAt(5.0f, ap, a, 2);
        FAIL() << "no refusal";
    } catch (const StationsDoNotCorrespond& e) {
        EXPECT_NE(std::string(e.what()).find("边梁第1与第2个截面变化点的节线高度范围不同(0.000至"
                                             "1.500m与0.000至1.600m), 节线数(3与4)也不同"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace engine
