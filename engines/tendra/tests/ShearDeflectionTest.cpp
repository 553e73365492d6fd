// Inclined-section shear and deflections against hand calculations.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engines/common/DeckReader.h"
#include "engines/common/EngineError.h"
#include "engines/tendra/Deflection.h"
#include "engines/tendra/PrestressedBeamMain.h"
#include "engines/tendra/Shear.h"
#include "engines/tendra/Stages.h"

namespace {

using namespace tendra;

// Span 20 m; a rectangular web 0.2 m wide and 1.2 m high; bars 0.002 m² at 0.1 m
// (h0 = 1.1 m, P = 100·0.002/(0.2·1.1) = 0.909); compression depth 0.2 m; C50; stirrups
// 1 cm² of 280 MPa; fpd 1260 MPa. Design shear vd everywhere, its moment vd·x, so the shear
// span ratio x/h0 stays below 1.7 near the support.
ShearInputs Web(float vd) {
    ShearInputs in;
    in.span = 20;
    for (int c = 0; c < 5; ++c) {
        in.shear[static_cast<std::size_t>(c)] = vd;
        in.moment[static_cast<std::size_t>(c)] = vd * 2.5f * static_cast<float>(c);
    }
    in.sectionX = {0, 2.5f, 5, 7.5f, 10};
    in.compression = {0.2f, 0.2f, 0.2f, 0.2f, 0.2f};
    in.sectionAt = [](float) { return ShearSection{1.2f, 0.2f}; };
    in.As = 0.002f;
    in.as = 0.1f;
    in.fsd = 280;
    in.fpd = 126000;
    in.grade = 50;
    in.Asv = 0.0001f;
    in.fsv = 280;
    return in;
}

TEST(InclinedShear, ResistanceOfARectangularWeb) {
    // At 50 cm: ρsv = 100 mm²/(500 mm · 200 mm) = 0.001;
    // VR = 0.061875·0.2·1.1·10⁴·√((2 + 0.6·0.909)·√50·0.001·280) = 305.59 kN.
    EXPECT_NEAR(
        ShearResistance(0.2f, 1.1f, 100 * 0.002f / (0.2f * 1.1f), 50, 0.0001f, 50, 280, 126000, 0),
        305.592, 0.01);
}

TEST(InclinedShear, SpacingIsTheFirstThatCarriesTheShear) {
    struct Case {
        float vd;
        std::vector<ShearTendon> tendons;
        float spacing, area, resistance;
    } cases[] = {
        // 500 kN: 305.59·√(50/sv) ≥ 500 first at sv = 15 cm (557.93 kN).
        {50, {}, 15, 1, 557.932f},
        // A bent tendon above the tension zone adds 0.75·1260·1000·0.001·sin 0.1 = 94.34 kN:
        // then 25 cm suffices (526.52 kN).
        {50, {{true, false, 1.1f, 0.1f, 0.001f}}, 25, 1, 526.515f},
        // 1000 kN: 10 cm gives 683.32 kN; two stirrup areas 966.37; three 1183.55.
        {100, {}, 10, 3, 1183.55f},
        // A small shear is carried at 50 cm.
        {10, {}, 50, 1, 305.592f},
    };
    for (const auto& c : cases) {
        ShearCarry carry;
        const auto r = ShearAtPosition(Web(c.vd), 0.6f, c.tendons, carry);
        ASSERT_TRUE(r) << c.vd;
        EXPECT_FLOAT_EQ(r->x, 0.6f);
        EXPECT_FLOAT_EQ(r->designShear, c.vd);
        EXPECT_FLOAT_EQ(r->stirrupSpacing, c.spacing) << c.vd;
        EXPECT_NEAR(r->stirrupArea, c.area, 1e-4) << c.vd;
        EXPECT_NEAR(r->resistance, c.resistance, 0.02) << c.vd;
    }
}

TEST(InclinedShear, TheCrackIterationSettlesWithinOnePercent) {
    // m is limited to 1.7: c = 0.6·1.7·1.1 = 1.122 m; the design shear is taken at the
    // settled x, so a shear rising with x tells where the iteration stopped.
    ShearInputs in = Web(50);
    for (int c = 0; c < 5; ++c)
        in.shear[static_cast<std::size_t>(c)] = 50 + 2.5f * static_cast<float>(c);  // 50 + x
    ShearCarry carry;
    const auto r = ShearAtPosition(in, 0.6f, {}, carry);
    ASSERT_TRUE(r);
    const float d = r->designShear - 50 - 0.6f;  // x − XV
    EXPECT_GE(d, 1.122f / 1.01f - 1e-4f);
    EXPECT_LE(d, 1.122f / 0.99f + 1e-4f);
}

TEST(InclinedShear, PositionsBeyondAQuarterSpanAndExhaustedStirrups) {
    ShearCarry carry;
    EXPECT_TRUE(ShearAtPosition(Web(50), 4.0f, {}, carry));   // 4 + 1 ≤ 5
    EXPECT_FALSE(ShearAtPosition(Web(50), 4.2f, {}, carry));  // 5.2 > L/4
    // Ten stirrup areas at 10 cm carry 683.32·√10 = 2160.9 kN: 1000 t cannot be carried.
    EXPECT_THROW(ShearAtPosition(Web(1000), 0.6f, {}, carry), engine::EngineError);
}

TEST(Deflection, ClosedFormWithTheReducedStiffness) {
    // 5·100·20²/(48·0.85·3.45e6·0.5) = 2.842 mm.
    EXPECT_NEAR(MidspanDeflection(100, 20, 0.5f, 3.45e6f), 0.0028417, 1e-7);
}

TEST(Deflection, ElevenDeflectionsFromLoadsAndPrestress) {
    // Uniform prestress curvature 100/(0.85·Ec) over the span lifts the middle by
    // κL²/8 = 100·400/8/(0.85·3.45e6) = 1.70503 mm, from the initial and again from the
    // effective prestress.
    DeflectionInputs in;
    in.span = 20;
    in.Ec = 3.45e6f;
    in.creep = 2;
    in.x = {0, 2.5f, 5, 7.5f, 10};
    in.initialMoment.fill(100);
    in.I2.fill(1);
    in.effectiveMoment.fill(50);
    in.I5.fill(0.5f);
    in.midI2 = 0.5f;
    in.midI3 = 0.5f;
    in.midI5 = 1;
    in.midMoment[8] = 100;  // precast girder: 2.84172 mm
    in.midMoment[9] = 50;   // cast in place: 1.42086 mm
    in.midMoment[5] = 20;   // deck: 0.284172 mm
    in.midMoment[13] = 40;  // short-term: 0.568343 mm
    const auto d = Deflections(in);
    EXPECT_NEAR(d[0], 0.00284172, 1e-7);
    EXPECT_NEAR(d[1], -0.00170503, 1e-7);
    EXPECT_NEAR(d[2], -0.00341006, 1e-7);
    EXPECT_NEAR(d[3], 0.00142086, 1e-7);
    EXPECT_NEAR(d[4], 0.000284172, 1e-8);
    EXPECT_NEAR(d[6], 0.000568343, 1e-8);
    EXPECT_EQ(d[7], 0.0f);
    EXPECT_EQ(d[8], 0.0f);
    EXPECT_NEAR(d[9], 0.00113669, 1e-7);      // 1 + 2
    EXPECT_NEAR(d[10], 0.00113669, 1e-7);     // 1 + 3 + 4 + 5
    EXPECT_NEAR(d[5], 3 * 0.00284172, 3e-7);  // (1 + φ∞)(1 + 2 + 4 + 5)
    // No prestress at all: zero deflection, not a NaN.
    in.initialMoment.fill(0);
    in.effectiveMoment.fill(0);
    EXPECT_EQ(Deflections(in)[1], 0.0f);
}

TEST(ShearAndDeflectionStage, TakesTheDecksMaterialsInTheirUnitsFromThePreparedRun) {
    // tgirder30.dat as PrepareRun leaves it: C50, fpd 1260 MPa, Ec 34500 MPa, bars 0.001608 m²
    // of 280 MPa at 0.05 m, stirrups 0.0001571 m² of 195 MPa, span 29.2 m. The girder: a
    // web 0.2 m wide and 2.0 m high, compression depth 0.2 m, one straight tendon of 0.001 m²
    // at 0.1 m, a design shear of 1 t and no moment with it.
    std::ifstream file(std::filesystem::path(DECK_TEST_DATA) / "tgirder30.dat", std::ios::binary);
    engine::DeckReader deck(std::string(std::istreambuf_iterator<char>(file), {}), "input.dat");
    TendraRun run =
        PrepareRun(ReadTendraDeck(deck, [](const TendraDeck&) {}), engine::GirderForces(3));
    GirderKindResult r;
    for (int s = 0; s < 5; ++s) {
        SectionResult section;
        section.section = s + 1;
        section.x = 3.65f * static_cast<float>(s);
        section.compressionDepth = 0.2f;
        for (auto& p : section.properties)
            p.fill(1.0f);
        r.sections.push_back(section);
    }
    TendonGuide tendon;
    tendon.area = 0.001f;
    r.tendons = {tendon};
    r.tendonAt = [](int, float) { return TendonPoint{0.1f, 0.0f, true}; };
    r.sectionAt = [](float) {
        SectionAtX a;
        a.height = 2.0f;
        a.narrowestWeb = 0.2f;
        return a;
    };
    r.shearPositionX = {0.0f};
    r.shearPositionCount = 1;
    r.shearEnvelope[11].fill(1.0f);
    r.momentEnvelope[8][4] = 100.0f;  // the precast girder's weight at mid-span, t·m

    ShearAndDeflection(run, 1, r);

    // Tension steel centroid a = (0.001608·0.05·280·100 + 0.001·0.1·126000) /
    // (0.001608·280·100 + 0.001·126000) = 14.8512/171.024 = 0.0868369 m (fpd in t/m² beside
    // fsd·100), h0 = 1.913163 m; P = 100·0.002608/(0.2·h0) = 0.681594; at 50 cm
    // ρsv = 157.1 mm²/(500 mm·200 mm) = 0.001571;
    // VR = 0.061875·0.2·h0·10⁴·√((2 + 0.6·P)·√50·ρsv·195) = 540.828 kN (C50 as 50).
    ASSERT_EQ(r.shear.size(), 1u);
    EXPECT_FLOAT_EQ(r.shear[0].stirrupSpacing, 50.0f);
    EXPECT_NEAR(r.shear[0].resistance, 540.828, 0.01);
    // 5·100·29.2²/(40.8·3450000·1) = 3.0287 mm with Ec in t/m².
    EXPECT_NEAR(r.deflections[0], 0.0030287, 1e-7);
}

}  // namespace
