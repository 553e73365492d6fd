// Section properties, tendon arrangement and the tendon design with its flexural check,
// checked against hand calculations from the formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engines/forsel/tests/TestFiles.h"
#include "engines/tendra/SectionProperties.h"
#include "engines/tendra/Stages.h"
#include "engines/tendra/StressCheckHeading.h"
#include "engines/tendra/TendonArrangement.h"
#include "engines/tendra/TendonDesign.h"
#include "engines/tendra/TendraState.h"
#include "main/testsupport/ProjectFixture.h"
#include "platform/ExitCode.h"

namespace {

using tendra::kAreaRow;
using tendra::kCentroidRow;
using tendra::kInertiaRow;

struct Line {
    float h, w;
};

engine::DeckStation Station(float x, const std::vector<Line>& lines, int precast) {
    engine::DeckStation s;
    s.abscissa = x;
    s.nodeLineCount = static_cast<int>(lines.size());
    s.nodeLineCountBefore = precast;
    s.topChordWidth = lines.back().w;
    s.bottomChordWidth = lines.front().w;
    s.nodeHeight = engine::RealArray1(s.nodeLineCount);
    s.nodeWidth = engine::RealArray1(s.nodeLineCount);
    for (int j = 1; j <= s.nodeLineCount; ++j) {
        s.nodeHeight(j) = lines[static_cast<std::size_t>(j - 1)].h;
        s.nodeWidth(j) = lines[static_cast<std::size_t>(j - 1)].w;
    }
    return s;
}

// A one-girder run in engine units: span 20 m, a prismatic section, post-tensioned straight
// tendons (no bending), strengths fcd 22.4, fpd 1260, f'pd 390, fpk 1860 MPa, ξb 0.4, γ0 1.0.
// layers: (height mm, tendons) per layer; moments: UltimateBasic at 0, L/8 .. L/2 (t·m).
tendra::TendraRun MakeRun(const std::vector<Line>& section, int precast,
                          const std::vector<std::pair<int, int>>& layers,
                          const std::array<float, 5>& moments, float tendonArea = 0.003f) {
    tendra::TendraRun run;
    tendra::TendraDeck& d = run.deck;
    d.control.value(7) = 1;
    d.control.value(8) = 1;
    d.geometry.value(1) = 20.0f;
    d.material.value(4) = 34500.0f;  // MPa
    d.material.value(5) = 0.8f * 34500.0f;
    for (engine::DeckSectionBlock* b : {&d.edgeSections, &d.middleSections}) {
        b->stations.push_back(Station(0.0f, section, precast));
        b->stations.push_back(Station(10.0f, section, precast));
    }
    d.prestressControl.value(7) = static_cast<int>(layers.size());
    d.prestressControl.value(10) = 400;
    d.prestressControl.value(11) = 1;
    d.prestressMaterial.value(1) = 0.005f;  // duct area
    d.prestressMaterial.value(2) = tendonArea;
    d.prestressMaterial.value(3) = 195000.0f;  // MPa
    d.prestressMaterial.value(14) = 0.4f;
    d.strength.value(4) = 22.4f;
    d.strength.value(10) = 1260.0f;
    d.strength.value(11) = 1395.0f;
    d.strength.value(13) = 390.0f;
    d.strength.value(15) = 1860.0f;
    // What the stages read: the same in t/m², and the mean area.
    run.strengths.concreteFcd = 2240.0f;
    run.strengths.tendonDesignStrength = 126000.0f;
    run.strengths.controlStress = 139500.0f;
    run.strengths.compressionTendonStrength = 39000.0f;
    run.strengths.tendonFpk = 186000.0f;
    run.strengths.tendonModulus = 1.95e7f;
    run.strengths.precastModulus = 3.45e6f;
    run.strengths.castModulus = 0.8f * 3.45e6f;
    run.meanTendonArea = tendonArea;
    d.girderKind = {1};
    const int n = static_cast<int>(layers.size());
    d.edgeTendons.layerCount = n;
    d.edgeTendons.layers = engine::RealArray2(6, n);
    int nt = 0;
    for (int i = 1; i <= n; ++i) {
        d.edgeTendons.layers(1, i) =
            static_cast<float>(layers[static_cast<std::size_t>(i - 1)].first);
        d.edgeTendons.layers(2, i) =
            static_cast<float>(layers[static_cast<std::size_t>(i - 1)].second);
        nt += layers[static_cast<std::size_t>(i - 1)].second;
    }
    d.edgeTendons.tendonCount = nt;
    d.edgeTendons.anchor = engine::RealArray1(nt);
    run.tendonCount = nt;
    run.tendonArea = engine::RealArray1(nt);
    run.tendonArea.fill(tendonArea);
    run.layerAngle = engine::RealArray2(2, n);
    run.computedGirderCount = 1;
    run.girderKindCount = 1;
    run.forces = engine::GirderForces(1);
    for (int c = 1; c <= 5; ++c)
        run.forces.moment(1, engine::row::UltimateBasic, c) =
            moments[static_cast<std::size_t>(c - 1)];
    return run;
}

const std::vector<Line> kRectangle{{0.0f, 1.0f}, {1.2f, 1.0f}};
// T: web 0.2 × 1.0, flange 1.6 × 0.2 (a step at 1.0 m).
const std::vector<Line> kTee{{0.0f, 0.2f}, {1.0f, 0.2f}, {1.0f, 1.6f}, {1.2f, 1.6f}};

TEST(TendraSectionProperties, RectangleTeeAndCompositeAgainstClosedForm) {
    struct Case {
        const char* name;
        std::vector<Line> lines;
        int precast;
        float joint;
        float a1, y1, i1, a4, y4, i4;
    };
    const Case cases[] = {
        {"rectangle", kRectangle, 2, 0.0f, 1.2f, 0.6f, 0.144f, 1.2f, 0.6f, 0.144f},
        // web 0.2 at 0.5 m, flange 0.32 at 1.1 m: y = 0.452 / 0.52
        {"tee", kTee, 4, 0.0f, 0.52f, 0.869231f, 0.0620410f, 0.52f, 0.869231f, 0.0620410f},
        // precast 1.0 × 1.2 less a 0.1 m joint; slab 1.0 × 0.2 at modular ratio 0.8
        {"composite",
         {{0.0f, 1.0f}, {1.2f, 1.0f}, {1.4f, 1.0f}},
         2,
         0.1f,
         1.08f,
         0.6f,
         0.1296f,
         1.36f,
         0.928f / 1.36f,
         0.576f + 0.8f * (2.744f - 1.728f) / 3.0f - 0.928f * 0.928f / 1.36f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tendra::TendraRun run = MakeRun(c.lines, c.precast, {{100, 2}}, {0, 0, 0, 0, 0});
        run.deck.geometry.value(16) = c.joint;
        tendra::TendraSections sections(run);
        tendra::SectionOutline o;
        ASSERT_TRUE(sections.At(5.0f, 1, o));
        EXPECT_NEAR(o.properties[kAreaRow][0], c.a1, 1e-5);
        EXPECT_NEAR(o.properties[kCentroidRow][0], c.y1, 1e-5);
        EXPECT_NEAR(o.properties[kInertiaRow][0], c.i1, 1e-5);
        EXPECT_NEAR(o.properties[kAreaRow][3], c.a4, 1e-5);
        EXPECT_NEAR(o.properties[kCentroidRow][3], c.y4, 1e-5);
        EXPECT_NEAR(o.properties[kInertiaRow][3], c.i4, 1e-5);
        EXPECT_NEAR(o.runningArea(o.count), c.a4, 1e-5);
        for (int k = 1; k <= 2; ++k)  // categories 2, 3 and 5 are left to the design
            EXPECT_EQ(o.properties[kAreaRow][static_cast<std::size_t>(k)], 0.0f);
    }
    // Outside the stations nothing changes.
    tendra::TendraRun run = MakeRun(kRectangle, 2, {{100, 2}}, {0, 0, 0, 0, 0});
    tendra::TendraSections sections(run);
    tendra::SectionOutline o;
    o.x = -7.0f;
    EXPECT_FALSE(sections.At(10.5f, 1, o));
    EXPECT_EQ(o.x, -7.0f);
}

TEST(TendraSectionProperties, LookupInterpolateExtrapolatesAndSkipsEqualNeighbours) {
    engine::RealArray1 t(3), u(3);
    t(1) = 0.0f;
    t(2) = 1.0f;
    t(3) = 1.0f;
    u(1) = 10.0f;
    u(2) = 20.0f;
    u(3) = 99.0f;
    EXPECT_FLOAT_EQ(tendra::LookupInterpolate(1, 3, 0.5f, t, u), 15.0f);
    EXPECT_FLOAT_EQ(tendra::LookupInterpolate(1, 3, -1.0f, t, u), 0.0f);  // first interval
    EXPECT_FLOAT_EQ(tendra::LookupInterpolate(1, 3, 1.0f, t, u), 20.0f);
    EXPECT_FLOAT_EQ(tendra::LookupInterpolate(1, 3, 2.0f, t, u), 20.0f);  // equal T: U(i)
}

// An outline of node lines with weight 1 throughout (calculation widths = widths).
tendra::SectionOutline Outline(const std::vector<Line>& lines) {
    tendra::TendraRun run =
        MakeRun(lines, static_cast<int>(lines.size()), {{100, 1}}, {0, 0, 0, 0, 0});
    tendra::TendraSections sections(run);
    tendra::SectionOutline o;
    sections.At(5.0f, 1, o);
    return o;
}

TEST(TendraFlexure, RectangleAndTeeWithTheNeutralAxisInFlangeAndWeb) {
    struct Case {
        const char* name;
        std::vector<Line> lines;
        float ap;
        float depth;  // x, m
        float mu;     // t·m
    };
    const Case cases[] = {
        // T = 1260 × 0.003 = 3.78 MN; x = 3.78 / (22.4 × 1.0); Mu = 3.78 × (1.1 − x/2) MN·m
        {"rectangle", kRectangle, 0.003f, 0.16875f, 383.906f},
        // flange: x = 0.16875 / 1.6; Mu = 378 × (1.1 − x/2)
        {"tee, axis in the flange", kTee, 0.003f, 0.16875f / 1.6f,
         378.0f * (1.1f - 0.16875f / 3.2f)},
        // web: 0.3375 m² = 0.32 flange + 0.0175 web (0.0875 deep);
        // Mu = 2240 × (0.32 × 1.0 + 0.0175 × (0.95625 − 0.1))
        {"tee, axis in the web", kTee, 0.006f, 0.2875f, 2240.0f * (0.32f + 0.0175f * 0.85625f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tendra::SectionOutline o = Outline(c.lines);
        const tendra::FlexureResult r =
            tendra::FlexuralResistance(o, 2240.0f, {{0.1f, 126000.0f * c.ap}}, {});
        EXPECT_NEAR(r.compressionDepth, c.depth, 1e-4);
        EXPECT_NEAR(r.resistance, c.mu, 0.05);
    }
    // The hand check of the rectangle in kN·m.
    const tendra::FlexureResult r =
        tendra::FlexuralResistance(Outline(kRectangle), 2240.0f, {{0.1f, 378.0f}}, {});
    EXPECT_NEAR(r.resistance * 10.0f, 3839.06f, 0.5f);
}

// A section whose calculation widths differ from its node-line widths: the compression zone
// is found from the running area over the node-line widths, and its moment is taken over the
// same area, so the concrete force fcd·(zone area) equals the tension it balances.
TEST(TendraFlexure, CompressionZoneOfATeeWithWiderCalculationWidthsBalancesTheTension) {
    struct Case {
        const char* name;
        std::vector<Line> lines;
        int precast;
        float ap;
        float depth;  // x, m
        float mu;     // t·m
    };
    // fcd 2240 t/m², fpd 126000 t/m², one tendon at 0.1 m; calculation widths top 2.2 and
    // bottom 0.5 against the node-line widths 1.6 and 0.2 (or 1.0 for the composite section).
    const Case cases[] = {
        // T = 126000 × 0.003 = 378 t; zone 378 / 2240 = 0.16875 m² < flange 1.6 × 0.2 = 0.32:
        // x = 0.16875 / 1.6 = 0.10546875 m; Mu = 378 × (1.2 − x/2 − 0.1) = 395.866 t·m
        // (3958.7 kN·m). Over the calculation widths (1.6 widening to 2.2 at the top) the same
        // depth would hold 0.2154 m², 482 t of concrete against 378 t of steel.
        {"tee, axis in the flange", kTee, 4, 0.003f, 0.10546875f,
         378.0f * (1.1f - 0.10546875f / 2.0f)},
        // T = 756 t; zone 0.3375 m² = flange 0.32 + web 0.0175 (0.0875 m deep): x = 0.2875 m;
        // Mu = 2240 × (0.32 × (1.1 − 0.1) + 0.0175 × (1.0 − 0.04375 − 0.1)) = 750.365 t·m.
        {"tee, axis in the web", kTee, 4, 0.006f, 0.2875f, 2240.0f * (0.32f + 0.0175f * 0.85625f)},
        // A haunch under the flange: width 0.2 at 0.9 m to 1.6 at 1.0 m. T = 756 t; the zone
        // holds the flange 0.32 and 0.0175 m² of the haunch, whose width d below 1.0 m is
        // 1.6 − 14d: 1.6d − 7d² = 0.0175, d = (1.6 − √(2.56 − 0.49)) / 14 = 0.0115179 m,
        // x = 0.2115179 m (reading the running area linearly over the haunch would give
        // 0.0175 / 0.09 × 0.1 = 0.0194 m and a zone 0.0104 m² too large). The haunch part,
        // widths 1.438749 and 1.6, has its centroid d·(1.438749 + 3.2) / (3·3.038749) =
        // 0.0058608 m above its foot, at 0.9943429 m: Mu = 2240 × (0.32 × 1.0 + 0.0175 ×
        // 0.8943429) = 751.858 t·m.
        {"tee with a haunch, axis in the haunch",
         {{0.0f, 0.2f}, {0.9f, 0.2f}, {1.0f, 1.6f}, {1.2f, 1.6f}},
         4,
         0.006f,
         0.2115179f,
         751.858f},
        // Precast 1.0 × 1.2 under a cast-in-place slab 1.0 × 0.2 of modular ratio 0.8. T = 378 t:
        // the slab holds 0.8 × 0.2 = 0.16 m² of precast-equivalent concrete, the remaining
        // 0.00875 m² go 0.00875 m into the precast girder: x = 0.20875 m;
        // Mu = 2240 × (0.16 × (1.3 − 0.1) + 0.00875 × (1.2 − 0.004375 − 0.1)) = 451.554 t·m.
        {"composite, axis below the slab",
         {{0.0f, 1.0f}, {1.2f, 1.0f}, {1.4f, 1.0f}},
         2,
         0.003f,
         0.20875f,
         2240.0f * (0.16f * 1.2f + 0.00875f * 1.095625f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tendra::TendraRun run = MakeRun(c.lines, c.precast, {{100, 1}}, {0, 0, 0, 0, 0});
        for (engine::DeckSectionBlock* b : {&run.deck.edgeSections, &run.deck.middleSections})
            for (engine::DeckStation& st : b->stations) {
                st.topChordWidth = 2.2f;
                st.bottomChordWidth = 0.5f;
            }
        tendra::TendraSections sections(run);
        tendra::SectionOutline o;
        ASSERT_TRUE(sections.At(5.0f, 1, o));
        ASSERT_FLOAT_EQ(o.calcWidth(o.count), 2.2f);
        const float T = 126000.0f * c.ap;
        const tendra::FlexureResult r = tendra::FlexuralResistance(o, 2240.0f, {{0.1f, T}}, {});
        EXPECT_NEAR(r.compressionDepth, c.depth, 1e-4);
        EXPECT_NEAR(r.resistance, c.mu, 0.05);
        // The zone's area is the difference of its static moments about the heights 0 and 1;
        // times fcd it is the tension.
        const float yb = o.top() - r.compressionDepth;
        const float area = tendra::OutlineStaticMoment(o, yb, o.top(), 0.0f) -
                           tendra::OutlineStaticMoment(o, yb, o.top(), 1.0f);
        EXPECT_NEAR(2240.0f * area, T, 0.05);
    }
}

TEST(TendraFlexure, ShallowCompressionZoneTakesTheLargerOfTheTwoResistances) {
    // Compression steel force 50 t at 1.15 m (a' = 0.05 m); T = 378 t at 0.1 m.
    // x = (378 − 50) / 2240 = 0.146429 > 2a' = 0.1, so Mu = fcd·S + C'·(1.15 − 0.1).
    const tendra::SectionOutline o = Outline(kRectangle);
    tendra::FlexureResult r =
        tendra::FlexuralResistance(o, 2240.0f, {{0.1f, 378.0f}}, {{1.15f, 50.0f}});
    const float x = 328.0f / 2240.0f;
    EXPECT_NEAR(r.compressionDepth, x, 1e-4);
    EXPECT_NEAR(r.resistance, 328.0f * (1.1f - x / 2.0f) + 50.0f * 1.05f, 0.05);
    // a' = 0.15 m: 2a' = 0.3 > x; M1 = 378 × (1.2 − 0.1 − 0.15) = 359.1 and
    // M2 = 378 × (1.1 − 0.16875/2) = 383.906 without compression steel: M2 stands.
    r = tendra::FlexuralResistance(o, 2240.0f, {{0.1f, 378.0f}}, {{1.05f, 50.0f}});
    EXPECT_NEAR(r.resistance, 383.906f, 0.05);
    EXPECT_NEAR(r.compressionDepth, 0.16875f, 1e-4);
}

TEST(TendraDesign, AddTendonAreaAndTheFirstEstimate) {
    tendra::SectionProperties p{};
    p[kAreaRow][0] = 1.2f;
    p[kCentroidRow][0] = 0.6f;
    p[kInertiaRow][0] = 0.144f;
    tendra::AddTendonArea(p, 1, 2, -0.01f, 0.1f);
    // A = 1.19; y = (1.2 × 0.6 − 0.001) / 1.19; I = (y − 0.6)²·1.2 + 0.144 − (0.1 − y)²·0.01
    const float y = 0.719f / 1.19f;
    EXPECT_NEAR(p[kAreaRow][1], 1.19f, 1e-6);
    EXPECT_NEAR(p[kCentroidRow][1], y, 1e-6);
    EXPECT_NEAR(p[kInertiaRow][1],
                (y - 0.6f) * (y - 0.6f) * 1.2f + 0.144f - (0.1f - y) * (0.1f - y) * 0.01f, 1e-6);
    // 938.95 / (0.9 × 1.2 × 126000 × 0.001) = 6.9: six tendons.
    EXPECT_EQ(tendra::FirstTendonEstimate(938.952f, 1.2f, 126000.0f, 0.001f), 6);
    EXPECT_EQ(tendra::FirstTendonEstimate(0.0f, 1.2f, 126000.0f, 0.001f), 0);
    // A quotient beyond any integer (fpd 1e-30 MPa, or a moment of 1e15) is more tendons
    // than a layer table holds; a negative moment asks for none.
    EXPECT_EQ(tendra::FirstTendonEstimate(938.952f, 1.2f, 1e-28f, 0.001f), 41);
    EXPECT_EQ(tendra::FirstTendonEstimate(1e14f, 1.2f, 126000.0f, 0.001f), 41);
    EXPECT_EQ(tendra::FirstTendonEstimate(-1e14f, 1.2f, 126000.0f, 0.001f), 0);
}

tendra::ArrangeInput Input() {
    tendra::ArrangeInput in;
    in.halfSpan = 10.0f;
    for (int c = 1; c <= 5; ++c)
        in.xq[static_cast<std::size_t>(c)] = 2.5f * static_cast<float>(c - 1);
    in.precastTopAtMidspan = 1.2f;
    in.firstStationTop = 1.2f;
    return in;
}

TEST(TendraArrangement, LayersFillInOrderWithParityAndStopWhenTooFew) {
    tendra::TendraRun run = MakeRun(kRectangle, 2, {{100, 4}, {200, 4}, {300, 6}}, {0, 0, 0, 0, 0});
    tendra::LayerTable layers = tendra::EdgeLayerTable(run);
    tendra::Arrangement a;
    a.tendonCount = 6;
    tendra::ArrangeTendons(run, layers, Input(), a);
    EXPECT_EQ(a.layersUsed, 2);
    EXPECT_EQ(a.layers[1].tendons, 4);
    EXPECT_EQ(a.layers[2].tendons, 2);
    EXPECT_FALSE(a.lastLayerFull);
    ASSERT_EQ(a.tendons.size(), 6u);
    EXPECT_FLOAT_EQ(a.tendons[5].y[1], 0.2f);
    EXPECT_EQ(a.checkSections, (std::vector<float>{0.0f, 2.5f, 5.0f, 7.5f, 10.0f}));
    EXPECT_EQ(a.shearPositions, (std::vector<float>{0.6f}));

    a.tendonCount = 14;
    tendra::ArrangeTendons(run, layers, Input(), a);
    EXPECT_TRUE(a.lastLayerFull);

    // Even count wanted in layer 2 and three left for it: four, and NT grows by one.
    layers.rows(4, 2) = 2.0f;
    a.tendonCount = 7;
    tendra::ArrangeTendons(run, layers, Input(), a);
    EXPECT_EQ(a.tendonCount, 8);
    EXPECT_EQ(a.layers[2].tendons, 4);

    a.tendonCount = 15;
    try {
        tendra::ArrangeTendons(run, layers, Input(), a);
        FAIL() << "15 tendons in 14 places";
    } catch (const tendra::TendonStop& e) {
        EXPECT_EQ(e.exitCode(), vantry::kTooFewTendons);
    }
}

TEST(TendraArrangement, TheSixthTrialWithAnUnchangedCountEndsWith1002) {
    tendra::TendraRun run = MakeRun(kRectangle, 2, {{100, 4}}, {0, 0, 0, 0, 0});
    const tendra::LayerTable layers = tendra::EdgeLayerTable(run);
    tendra::Arrangement a;
    // The first trial compares with nothing; a change of count does not reset the counter.
    for (int count : {3, 3, 4, 4, 4, 4}) {
        a.tendonCount = count;
        tendra::ArrangeTendons(run, layers, Input(), a);
    }
    EXPECT_EQ(a.repeats, 4);
    a.tendonCount = 4;
    try {
        tendra::ArrangeTendons(run, layers, Input(), a);
        FAIL() << "fifth repeat";
    } catch (const tendra::TendonStop& e) {
        EXPECT_EQ(e.exitCode(), vantry::kTendonAreaShort);
    }
}

TEST(TendraArrangement, BentTendonGetsItsArcAndAnUnreachableRadiusEndsTheRun) {
    tendra::TendraRun run = MakeRun(kRectangle, 2, {{100, 1}}, {0, 0, 0, 0, 0});
    run.deck.prestressControl.value(6) = 1;
    run.deck.prestressMaterial.value(8) = 0.2f;
    tendra::LayerTable layers = tendra::EdgeLayerTable(run);
    layers.rows(3, 1) = 1.0f;
    layers.angle(1, 1) = 0.1f;
    tendra::Arrangement a;
    a.tendonCount = 1;
    tendra::ArrangeTendons(run, layers, Input(), a);
    ASSERT_EQ(a.bentCount, 1);
    const tendra::Tendon& t = a.tendons[0];
    // Anchor 1.0 m high, vertex w = 0.9 / tan 0.1 = 8.9700 m; C = √(0.81 + w²) = 9.0150,
    // H = 10 − w = 1.0300: R = ⌊(1.03 − 1) / tan 0.05⌋ = 0 < 4, so the vertex moves left
    // until (H − 1)/tan(θ/2) reaches 4 m.
    EXPECT_FLOAT_EQ(t.y[1], 1.0f);
    EXPECT_GE(t.radius, 4.0f);
    EXPECT_LT(t.x[5], 8.97f);
    // The arc ends level at the layer height.
    const tendra::TendonPoint end = tendra::TendonOrdinateAt(t, t.x[3]);
    EXPECT_NEAR(end.y, 0.1f, 1e-3);
    EXPECT_NEAR(end.slope, 0.0f, 1e-3);
    EXPECT_FALSE(tendra::TendonOrdinateAt(t, 10.5f).present);

    run.deck.prestressControl.value(10) = 100000;  // a least radius of 1000 m cannot be had
    try {
        tendra::ArrangeTendons(run, layers, Input(), a);
        FAIL() << "unreachable radius";
    } catch (const engine::EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("边梁第1号钢束"), std::string::npos) << e.what();
    }
}

TEST(TendraArrangement, TooFlatABendForTheSpanNamesTheLayersAngle) {
    tendra::TendraRun run = MakeRun(kRectangle, 2, {{100, 2}}, {0, 0, 0, 0, 0});
    run.deck.prestressControl.value(6) = 1;
    run.deck.prestressMaterial.value(8) = 0.2f;
    tendra::LayerTable layers = tendra::EdgeLayerTable(run);
    layers.rows(3, 1) = 2.0f;
    tendra::Arrangement a;
    a.tendonCount = 2;
    // Anchor 1.2 − 0.2 = 1.0 m high, layer 0.1 m: a rise of 0.9 m. At β = 0.05 rad = 2.86°
    // the inclined part runs 0.9 / tan 0.05 = 17.985 m, beyond the half span of 10 m; it fits
    // only above atan(0.9 / 10) = 5.1428°. The angle named is one the user can enter and that
    // fits: 5.14° runs 0.9 / tan 5.14° = 10.008 m, still past the half span, 5.15° runs
    // 9.988 m. At 0.1 rad it runs 8.970 m and is placed (above).
    layers.angle(1, 1) = 0.05f;
    try {
        tendra::ArrangeTendons(run, layers, Input(), a);
        FAIL() << "a bend of 2.86° over 10 m";
    } catch (const engine::EngineError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "边梁第1层钢束的起弯角2.86°对此跨径过小: 从锚点按此角弯下0.900m, 弯起段长"
                  "17.985m, 不短于半跨10.000m, 无法布置; 请将该层的起弯角加大到5.15°以上");
    }
    // The deck gives the angle in hundredths of a degree.
    auto degrees = [](float hundredths) { return hundredths * tendra::kPi / 18000.0f; };
    layers.angle(1, 1) = degrees(514.0f);
    try {
        tendra::ArrangeTendons(run, layers, Input(), a);
        FAIL() << "a bend of 5.14° over 10 m";
    } catch (const engine::EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("起弯角5.14°对此跨径过小"), std::string::npos)
            << e.what();
    }
    layers.angle(1, 1) = degrees(515.0f);
    EXPECT_NO_THROW(tendra::ArrangeTendons(run, layers, Input(), a));
    layers.angle(1, 1) = 0.1f;
    EXPECT_NO_THROW(tendra::ArrangeTendons(run, layers, Input(), a));
}

TEST(TendraArrangement, TendonOrdinateOnTheArcAndUnplaceableGeometryNamesTheTendon) {
    tendra::Tendon t;
    t.theta = 0.1f;
    t.radius = 10.0f;
    t.x = {0, 0, 0, 0, 10.0f, 5.0f};
    t.y = {0, 0.6f, 0, 0.1f, 0.1f, 0.1f};
    std::vector<tendra::Tendon> ts{t};
    tendra::PlaceArcs(ts);
    // T = 10·tan 0.05 = 0.500417: X2 = 5 − T cos 0.1, X3 = 5 + T, Y2 = 0.1 + T sin 0.1.
    EXPECT_NEAR(ts[0].x[2], 4.502085f, 1e-5);
    EXPECT_NEAR(ts[0].x[3], 5.500417f, 1e-5);
    EXPECT_NEAR(ts[0].y[2], 0.149958f, 1e-5);
    ts[0].y[3] = 0.1f;
    // At X2 the straight incline is found first.
    EXPECT_NEAR(tendra::TendonOrdinateAt(ts[0], ts[0].x[2]).y, ts[0].y[2], 1e-5);
    EXPECT_NO_THROW(tendra::CheckTendonGeometry(ts, "边梁"));

    struct Bad {
        const char* name;
        float radius;
        float x3;
    };
    for (const Bad& b : {Bad{"zero radius", 0.0f, 5.5f}, Bad{"negative radius", -3.0f, 5.5f},
                         Bad{"points out of order", 10.0f, 4.0f}}) {
        SCOPED_TRACE(b.name);
        std::vector<tendra::Tendon> bad{ts[0], ts[0]};
        bad[1].radius = b.radius;
        bad[1].x[3] = b.x3;
        try {
            tendra::CheckTendonGeometry(bad, "中梁");
            FAIL();
        } catch (const engine::EngineError& e) {
            EXPECT_NE(std::string(e.what()).find("中梁第2号钢束"), std::string::npos) << e.what();
        }
    }
}

int DesignCode(tendra::TendraRun& run, tendra::GirderKindResult& result, tendra::RowStore& rows) {
    try {
        tendra::DesignTendons(run, 1, result, rows);
    } catch (const tendra::TendonStop& e) {
        return e.exitCode();
    }
    return vantry::kEngineSuccess;
}

TEST(TendraDesign, TrialsRaiseTheCountUntilFlexurePassesAndKeepOnlyTheLastTrialsRows) {
    // 500 / (0.9 × 1.2 × 126000 × 0.003) = 1.22: one tendon first (Mu 383.9 < 500), then two:
    // T = 756 t, x = 0.3375 m, Mu = 756 × (1.1 − 0.16875) = 704.025 t·m.
    tendra::TendraRun run = MakeRun(kRectangle, 2, {{100, 4}}, {0, 200, 350, 450, 500});
    tendra::GirderKindResult result;
    tendra::RowStore rows;
    ASSERT_EQ(DesignCode(run, result, rows), vantry::kEngineSuccess);
    EXPECT_EQ(result.tendons.size(), 2u);
    ASSERT_EQ(result.sections.size(), 5u);
    const tendra::SectionResult& mid = result.sections[4];
    EXPECT_EQ(mid.section, 5);
    EXPECT_NEAR(mid.resistance, 704.025f, 0.05);
    EXPECT_NEAR(mid.compressionDepth, 0.3375f, 1e-4);
    EXPECT_FLOAT_EQ(mid.designMoment, 500.0f);
    EXPECT_NEAR(mid.tendonCentroid, 0.1f, 1e-6);
    // Net precast section: two ducts of 0.005 m² at 0.1 m out of 1.2 m².
    EXPECT_NEAR(mid.properties[kAreaRow][1], 1.19f, 1e-5);
    EXPECT_NEAR(mid.properties[kCentroidRow][1], 0.719f / 1.19f, 1e-5);
    // Interpolated action effect at L/8 (x = 2.5 m).
    EXPECT_FLOAT_EQ(result.sections[1].designMoment, 200.0f);
    // 节线特性表: five sections of 2 + 2 node lines, of the trial that passed only.
    EXPECT_EQ(rows.nodeLines.size(), 20u);
    EXPECT_EQ(rows.nodeLines.front().section, "跨中截面");
    EXPECT_EQ(result.shearPositionCount, 1);
    EXPECT_EQ(result.controlStress, (std::vector<float>{139500.0f, 139500.0f}));
}

TEST(TendraDesign, ImpossibleLayoutsEndWithTheirOwnCodes) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> layers;
        float moment;
        int code;
    };
    const Case cases[] = {
        // 3.5 × 408.24 t·m: three tendons, the third at 1.1 m above yb = 1.2 − 756/2240.
        {"tendon in the compression zone at mid-span",
         {{100, 2}, {1100, 2}},
         1428.84f,
         vantry::kTendonsTooHigh},
        // Two tendons give 704 t·m < 1020.6; the only layer is full, so the count repeats.
        {"the count cannot grow", {{100, 2}}, 1020.6f, vantry::kTendonAreaShort},
        // Ten tendons estimated, two places.
        {"layers too full", {{100, 2}}, 4082.4f, vantry::kTooFewTendons},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tendra::TendraRun run = MakeRun(kRectangle, 2, c.layers, {0, 0, 0, 0, c.moment});
        tendra::GirderKindResult result;
        tendra::RowStore rows;
        EXPECT_EQ(DesignCode(run, result, rows), c.code);
    }
}

TEST(TendraDesign, SectionStepsGiveTheElasticShorteningRelaxationAndPrestressMoments) {
    // The run above with relaxation ζ = 1 (no friction, anchor set, creep or shrinkage): two
    // straight tendons at 0.1 m, tensioned 2 then 1. Worked from the formulas:
    // net section A2 = 1.19, y2 = 0.719/1.19, I2 by the parallel-axis rule; tendon 2 keeps
    // σcon, tendon 1 loses αEp(N/A2 + e²N/I2) with N = σcon·Ap, e = y2 − 0.1; each loses
    // σl5 = 0.9ζ(0.52σ/fpk − 0.26)σ in the long term; MPT = Σ e·TSA·Ap, MPL = Σ (y5 − 0.1)·TSX·Ap.
    tendra::TendraRun run = MakeRun(kRectangle, 2, {{100, 4}}, {0, 200, 350, 450, 500});
    run.deck.prestressMaterial.value(4) = 1.0f;
    tendra::GirderKindResult result;
    tendra::RowStore rows;
    ASSERT_EQ(DesignCode(run, result, rows), vantry::kEngineSuccess);
    ASSERT_EQ(result.sections.size(), 5u);
    const tendra::SectionResult& mid = result.sections[4];
    ASSERT_EQ(mid.tendons.size(), 2u);

    const double con = 139500, ap = 0.003, fpk = 186000, alpha = 1.95e7 / 3.45e6;
    const double a2 = 1.19, y2 = 0.719 / 1.19;
    const double i2 = (y2 - 0.6) * (y2 - 0.6) * 1.2 + 0.144 + (0.1 - y2) * (0.1 - y2) * -0.01;
    const double e = y2 - 0.1;
    const double n = con * ap;
    const double tsa1 = con - alpha * (n / a2 + e * e * n / i2);
    const auto relaxation = [&](double s) { return -0.9 * (0.52 * s / fpk - 0.26) * s; };
    const double an = alpha * 2 * ap;
    const double y5 = (an * 0.1 + a2 * y2) / (a2 + an);

    EXPECT_NEAR(mid.tendons[1].anchored, con, 0.5);
    EXPECT_NEAR(mid.tendons[0].anchored, tsa1, 0.5);
    EXPECT_NEAR(mid.tendons[1].effective, con + relaxation(con), 0.5);
    EXPECT_NEAR(mid.tendons[0].effective, tsa1 + relaxation(tsa1), 0.5);
    EXPECT_NEAR(mid.initialPrestressMoment, e * ap * (con + tsa1), 0.01);
    EXPECT_NEAR(mid.effectivePrestressMoment,
                (y5 - 0.1) * ap * (relaxation(con) + relaxation(tsa1)), 0.01);
    // What the later stages read: where the section lies and its node lines.
    EXPECT_FLOAT_EQ(mid.x, 10.0f);
    EXPECT_EQ(mid.nodeCount, 2);
    EXPECT_EQ(mid.jointNode, 2);
    EXPECT_EQ(mid.serviceStress.size(), 4u);
    EXPECT_FLOAT_EQ(result.sections[0].x, 0.0f);
    ASSERT_TRUE(result.tendonAt && result.sectionAt);
    EXPECT_NEAR(result.tendonAt(1, 5.0f).y, 0.1f, 1e-6);
    EXPECT_FALSE(result.tendonAt(3, 5.0f).present);
    const tendra::SectionAtX support = result.sectionAt(0.0f);
    EXPECT_NEAR(support.height, 1.2f, 1e-6);
    EXPECT_NEAR(support.narrowestWeb, 1.0f, 1e-6);
    ASSERT_EQ(result.midspanLayers.size(), 1u);
    EXPECT_EQ(result.midspanLayers[0].tendons, 2);
    EXPECT_FLOAT_EQ(result.midspanLayers[0].height, 100.0f);
}

TEST(TendraDesign, PretensionedStrandsLoseTheAnchorSlipAndTheElasticShorteningOfTheirMeanForce) {
    // The two-tendon run as a pre-tensioned girder with Δl = 6 mm and no relaxation or
    // temperature difference: no friction; every strand keeps σcon − σl2 − σl4, with
    // σl2 = Δl·Ep/(8·X5) (X5 = L/2 + 1 = 11 m for a straight strand) and
    // σl4 = αEp·N'·(1/A2 + (y2 − ȳ)²/I2), N' = Σ(σcon − σl2)·Ap, ȳ = 0.1 m.
    tendra::TendraRun run = MakeRun(kRectangle, 2, {{100, 4}}, {0, 200, 350, 450, 500});
    run.deck.prestressControl.value(1) = 1;
    run.deck.prestressMaterial.value(7) = 0.006f;
    tendra::GirderKindResult result;
    tendra::RowStore rows;
    ASSERT_EQ(DesignCode(run, result, rows), vantry::kEngineSuccess);
    ASSERT_EQ(result.sections.size(), 5u);
    const tendra::SectionResult& mid = result.sections[4];
    ASSERT_EQ(mid.tendons.size(), 2u);
    const double con = 139500, ap = 0.003, ep = 1.95e7, alpha = ep / 3.45e6;
    const double a2 = 1.19, y2 = 0.719 / 1.19;
    const double i2 = (y2 - 0.6) * (y2 - 0.6) * 1.2 + 0.144 + (0.1 - y2) * (0.1 - y2) * -0.01;
    const double l2 = 0.006 * ep / (8 * 11.0);
    const double l4 = alpha * 2 * (con - l2) * ap * (1 / a2 + (y2 - 0.1) * (y2 - 0.1) / i2);
    for (const tendra::TendonStress& t : mid.tendons)
        EXPECT_NEAR(t.anchored, con - l2 - l4, 0.5);
}

TEST(TendraDesign, AFailedCrackCheckAbandonsTheTrialAndTakesOneTendonMore) {
    // Flexure alone needs two tendons (above). A fully prestressed member with a short-term
    // moment of 700 t·m at mid-span: σst = −y5·M/I5 ≈ −2750 t/m² against 0.85σpc of about
    // 2100 t/m² with two tendons and 3100 with three, so the crack check adds one tendon.
    tendra::TendraRun run = MakeRun(kRectangle, 2, {{100, 4}}, {0, 200, 350, 450, 500});
    run.deck.control.value(13) = 1;
    const float shortTerm[] = {0, 300, 500, 650, 700};
    for (int c = 1; c <= 5; ++c)
        run.forces.moment(1, engine::row::ShortTermCombination, c) = shortTerm[c - 1];
    tendra::GirderKindResult result;
    tendra::RowStore rows;
    ASSERT_EQ(DesignCode(run, result, rows), vantry::kEngineSuccess);
    EXPECT_EQ(result.tendons.size(), 3u);
    ASSERT_EQ(result.sections.size(), 5u);
    for (const tendra::SectionResult& s : result.sections) {
        SCOPED_TRACE(s.section);
        // The bottom-edge stress of the short-term moment on the composite transformed section.
        const double y5 = s.properties[kCentroidRow][4];
        const double i5 = s.properties[kInertiaRow][4];
        EXPECT_NEAR(s.shortTermStress, -y5 * shortTerm[s.section - 1] / i5, 0.05);
        EXPECT_GE(s.shortTermStress + 0.85f * s.prestressStress, 0.0f);
    }
    // Only the rows of the trial that passed stay: five sections of 2 + 2 node lines.
    EXPECT_EQ(rows.nodeLines.size(), 20u);
}

TEST(TendraDesign, CheckModeTakesTheGivenTendonsAndNeverAbandonsTheTrial) {
    // Two straight tendons at 0.1 m carry 704.025 t·m (see above); the 1000 t·m at
    // mid-span is more, and the check reports it as computed.
    tendra::TendraRun run = MakeRun(kRectangle, 2, {{100, 2}}, {0, 400, 700, 900, 1000});
    run.deck.control.value(5) = 1;
    tendra::TendonGeometryBlock g;
    g.tendonCount = 2;
    g.levelHeight = engine::RealArray1(1);
    g.levelHeight(1) = 0.1f;
    g.levelCount = engine::IntArray1(1);
    g.levelCount(1) = 2;
    g.levelBent = engine::IntArray1(1);
    g.angle = engine::RealArray1(2);
    g.radius = engine::RealArray1(2);
    g.x = engine::RealArray2(5, 2);
    g.y = engine::RealArray2(5, 2);
    for (int t = 1; t <= 2; ++t) {
        const float xs[] = {0.0f, 4.0f, 6.0f, 10.0f, 10.0f};
        for (int k = 1; k <= 5; ++k) {
            g.x(k, t) = xs[k - 1];
            g.y(k, t) = 0.1f;
        }
    }
    g.checkSection = engine::RealArray1(5);
    for (int s = 1; s <= 5; ++s)
        g.checkSection(s) = 2.5f * static_cast<float>(s - 1);
    run.deck.edgeGeometry = g;
    tendra::GirderKindResult result;
    tendra::RowStore rows;
    // The post-tensioned tendons of the check mode are tensioned by the batches of ZL.out.
    vantry::testing::TempDir dir;
    std::ofstream(dir.path() / "ZL.out") << "1\n1 1\n";
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const int code = DesignCode(run, result, rows);
    std::filesystem::current_path(before);
    ASSERT_EQ(code, vantry::kEngineSuccess);
    EXPECT_EQ(run.deck.control.value(1), 6);
    ASSERT_EQ(result.sections.size(), 5u);
    EXPECT_NEAR(result.sections[4].resistance, 704.025f, 0.05);
    EXPECT_FLOAT_EQ(result.sections[4].designMoment, 1000.0f);
    // Between X2 and X3 (no radius) the tendon runs straight.
    EXPECT_NEAR(result.sections[2].tendonCentroid, 0.1f, 1e-6);
    EXPECT_EQ(rows.nodeLines.size(), 20u);
}

TEST(TendraReport, StressCheckHeadingListsTheNodeValuesInMegapascal) {
    vantry::testing::TempDir dir;
    {
        engine::EngineTextFile report(dir.path() / "r.txt");
        engine::EngineTextFile fort18(dir.path() / "fort.18", true);
        // Two node lines and the two centroid lines; the last value is missing.
        tendra::WriteStressCheckHeading(report, fort18, {123.0f, -45.6f, 1.0e7f},
                                        tendra::HeldIn::TonnesPerSquareMetre, 2);
        tendra::WriteStressCheckHeading(report, fort18, {-0.25f}, tendra::HeldIn::Megapascal, 0);
    }
    const std::vector<std::string> lines = forsel::testfiles::GbkLines(dir.path() / "r.txt");
    const std::string b10(10, ' ');
    const std::vector<std::string> expected{
        b10 + "横截面变化点" + b10 + "标准值组合",
        b10 + "  1" + std::string(23, ' ') + "1.230",
        b10 + "  2" + std::string(22, ' ') + "-0.456",
        b10 + "  3" + std::string(18, ' ') + "100000.000",
        b10 + "  4" + std::string(23, ' ') + "0.000",
        b10 + "横截面变化点" + b10 + "标准值组合",
        b10 + "  1" + std::string(22, ' ') + "-0.250",
        b10 + "  2" + std::string(23, ' ') + "0.000",
    };
    EXPECT_EQ(lines, expected);
    const std::vector<std::string> echo = forsel::testfiles::GbkLines(dir.path() / "fort.18");
    ASSERT_EQ(echo.size(), 6u);
    EXPECT_EQ(echo[0], "  1" + std::string(23, ' ') + "1.230");
}

}  // namespace
