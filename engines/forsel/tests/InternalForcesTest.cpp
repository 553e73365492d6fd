#include "engines/forsel/InternalForces.h"

#include <gtest/gtest.h>

namespace forsel {
namespace {

// One girder (n = 1) of span L = 20 m, a = 5 m, every coefficient 1, 公路I级 on a highway
// deck: qk = 10.5 kN/m, Pk = 180 + 4·(20 − 5) = 240 kN, 1.2·Pk = 288 kN. No dead loads,
// no diaphragm weight, no stations (no self weight) unless a test adds them.
InternalForceInput SingleGirder() {
    InternalForceInput in;
    in.span = 20.0F;
    in.transition = 5.0F;
    in.precastUnitWeight = 25.0F;
    in.castUnitWeight = 25.0F;
    in.precastModulus = 34500.0F;
    in.girderCount = 1;
    in.diaphragmCount = 1;
    in.importanceFactorTimes100 = 100;
    in.traffic.vehicleClassCode = 1.0F;
    in.traffic.vehicleFamilyFlag = 0;
    in.traffic.specialAxleCount = 1;
    in.traffic.span = in.span;
    in.coefficients = engine::RealArray3(1, 2, 13);
    in.coefficients.fill(1.0F);
    in.governingLanes = {2};
    return in;
}

// A prismatic girder: 0.5 m² everywhere, composite area 0.5 m², inertia 0.2 m⁴.
SectionAreas Prismatic(float, int) {
    return {0.5F, 0.5F, 0.5F, 0.2F};
}

constexpr float kTol = 2e-3F;

TEST(InternalForcesTest, LaneLoadOfASingleGirder) {
    const LoadEffects e = ComputeLoadEffects(SingleGirder(), Prismatic);
    const ForceArray& M = e.forces.moment;
    const ForceArray& V = e.forces.shear;
    const ForceArray& VM = e.forces.shearMoment;
    struct Expected {
        float moment;
        float shear;
    } expected[5] = {
        // Support: M = 0; V = qL/2 + 1.2Pk = 105 + 288 = 393.
        {0.0F, 393.0F},
        // x = 2.5: M = q·x(L − x)/2 + Pk·x(L − x)/L = 10.5·2.5·17.5/2 + 240·43.75/20
        //   = 229.6875 + 525; V = q(L − x)²/(2L) + 1.2Pk(L − x)/L = 80.390625 + 252.
        {754.6875F, 332.390625F},
        // x = 5: 393.75 + 900; V = 10.5·225/40 + 288·0.75 = 59.0625 + 216.
        {1293.75F, 275.0625F},
        // x = 7.5: 492.1875 + 1125; V = 10.5·156.25/40 + 288·0.625 = 41.015625 + 180.
        {1617.1875F, 221.015625F},
        // Mid-span: qL²/8 + Pk·L/4 = 525 + 1200; V = qL/8 + 1.2Pk/2 = 26.25 + 144.
        {1725.0F, 170.25F},
    };
    for (int s = 1; s <= 5; ++s) {
        SCOPED_TRACE(s);
        EXPECT_NEAR(M(1, row::Vehicle, s), expected[s - 1].moment, kTol);
        EXPECT_NEAR(V(1, row::Vehicle, s), expected[s - 1].shear, kTol);
    }
    // Moment with the extreme shear: the lane over the longer part plus Pk at the section.
    // Mid-span: half-span load qL²/16 = 262.5, Pk·L/4 = 1200.
    EXPECT_NEAR(VM(1, row::Vehicle, 5), 1462.5F, kTol);
    // x = 5: load over [5, 20], R = q·15²/40 = 59.0625, R·5 = 295.3125, Pk·3.75 = 900.
    EXPECT_NEAR(VM(1, row::Vehicle, 3), 1195.3125F, kTol);

    // 公路II级 is three quarters of everything: 0.75·1725 = 1293.75 at mid-span.
    InternalForceInput second = SingleGirder();
    second.traffic.vehicleClassCode = 2.0F;
    EXPECT_NEAR(ComputeLoadEffects(second, Prismatic).forces.moment(1, row::Vehicle, 5), 1293.75F,
                kTol);
}

TEST(InternalForcesTest, SelfWeightAndDiaphragmsByInstallation) {
    InternalForceInput in = SingleGirder();
    in.edgeStations = {0.0F, 10.0F};
    in.edgeDiaphragmWeight = 20.0F;  // one diaphragm at mid-span plus the two end ones
    in.installation = 12.5F;         // 安装方式 50: 12.5 kN cast in place per diaphragm
    const LoadEffects e = ComputeLoadEffects(in, Prismatic);
    const ForceArray& M = e.forces.moment;
    const ForceArray& V = e.forces.shear;
    // Girder weight γA = 25·0.5 = 12.5 kN/m. Diaphragms at 0, 10, 20 m; on an outer girder
    // half of 12.5, 6.25, is cast in place (row 10), the rest 13.75 is precast (row 9).
    // Support: V = 12.5·10 + 13.75·(1 + 0.5 + 0) = 125 + 20.625.
    EXPECT_NEAR(V(1, row::PrecastGirder, 1), 145.625F, kTol);
    EXPECT_NEAR(M(1, row::PrecastGirder, 1), 0.0F, kTol);
    EXPECT_NEAR(V(1, row::CastInPlace, 1), 6.25F * 1.5F, kTol);
    // x = 5: M = 12.5·5·15/2 + 13.75·2.5 (the diaphragm at 10 m has ordinate 10·5/20 = 2.5)
    //   = 468.75 + 34.375; V = 12.5·5 + 13.75·0.5 = 62.5 + 6.875.
    EXPECT_NEAR(M(1, row::PrecastGirder, 3), 503.125F, kTol);
    EXPECT_NEAR(V(1, row::PrecastGirder, 3), 69.375F, kTol);
    // Mid-span: M = 12.5·400/8 + 13.75·5 = 625 + 68.75; row 10: 6.25·5 = 31.25.
    EXPECT_NEAR(M(1, row::PrecastGirder, 5), 693.75F, kTol);
    EXPECT_NEAR(M(1, row::CastInPlace, 5), 31.25F, kTol);
    EXPECT_NEAR(e.forces.shearMoment(1, row::PrecastGirder, 5), 693.75F, kTol);
    // Row 16 = rows 6 + 9 + 10 = 625 + 20·5.
    EXPECT_NEAR(M(1, row::AllDeadLoad, 5), 725.0F, kTol);

    // Installation 100: every diaphragm in row 10; 0: every diaphragm in row 9.
    in.installation = 100.0F;
    const LoadEffects cast = ComputeLoadEffects(in, Prismatic);
    EXPECT_NEAR(cast.forces.moment(1, row::PrecastGirder, 5), 625.0F, kTol);
    EXPECT_NEAR(cast.forces.moment(1, row::CastInPlace, 5), 100.0F, kTol);
    in.installation = 0.0F;
    const LoadEffects precast = ComputeLoadEffects(in, Prismatic);
    EXPECT_NEAR(precast.forces.moment(1, row::PrecastGirder, 5), 725.0F, kTol);
    EXPECT_NEAR(precast.forces.moment(1, row::CastInPlace, 5), 0.0F, kTol);
}

TEST(InternalForcesTest, CastInPlaceRowIsTheWholeSectionLessThePrecastGirder) {
    InternalForceInput in = SingleGirder();
    in.edgeStations = {0.0F, 10.0F};
    in.castUnitWeight = 24.0F;
    // Precast 0.5 m², whole section 0.7 m²: row 10 = 24·(0.7 − 0.5) = 4.8 kN/m.
    const auto sections = [](float, int) { return SectionAreas{0.5F, 0.7F, 0.6F, 0.2F}; };
    const LoadEffects e = ComputeLoadEffects(in, sections);
    // Mid-span: 4.8·400/8 = 240; support shear 4.8·10 = 48.
    EXPECT_NEAR(e.forces.moment(1, row::CastInPlace, 5), 240.0F, kTol);
    EXPECT_NEAR(e.forces.shear(1, row::CastInPlace, 1), 48.0F, kTol);
}

TEST(InternalForcesTest, CrowdAndDeckLoads) {
    InternalForceInput in = SingleGirder();
    in.sidewalkCrowd = 3.0F;
    in.sidewalkDead = 2.0F;
    in.railingDead = 1.5F;
    // Surfacing (0.08 + 0.12)/2·7·23 = 16.1 kN/m.
    in.kerbSurfacing = 0.08F;
    in.centreSurfacing = 0.12F;
    in.carriagewayWidth = 7.0F;
    in.surfacingUnitWeight = 23.0F;
    in.coefficients(1, 1, 9) = 0.5F;  // sidewalk crowd: η_mid 0.5, η_sup 1.0
    const LoadEffects e = ComputeLoadEffects(in, Prismatic);
    const GirderForces& f = e.forces;
    // Sidewalk crowd at mid-span: M = η·q·L²/8 = 0.5·3·50 = 75; V from the load over
    // [L/2, L] = η·q·L/8 = 3.75; VM = η·q·x(L − x)²/(2L) = 0.5·3·10·100/40 = 37.5.
    EXPECT_NEAR(f.moment(1, row::SidewalkCrowd, 5), 75.0F, kTol);
    EXPECT_NEAR(f.shear(1, row::SidewalkCrowd, 5), 3.75F, kTol);
    EXPECT_NEAR(f.shearMoment(1, row::SidewalkCrowd, 5), 37.5F, kTol);
    // Support shear with the support zone: 3/10 of the 61.458333 worked out for q = 10,
    // η 0.5 → 1.0 over 5 m: 18.4375.
    EXPECT_NEAR(f.shear(1, row::SidewalkCrowd, 1), 18.4375F, kTol);
    // Deck row: q = 2 + 1.5 + 16.1 = 19.6; M = 19.6·50 = 980 at mid-span, V = 19.6·10 = 196
    // at the support; its accompanying moment equals its moment.
    EXPECT_NEAR(f.moment(1, row::DeckDead, 5), 980.0F, kTol);
    EXPECT_NEAR(f.shearMoment(1, row::DeckDead, 5), 980.0F, kTol);
    EXPECT_NEAR(f.shear(1, row::DeckDead, 1), 196.0F, kTol);
    // Full-deck crowd 0: row 3 stays 0; row 15 = row 3 + row 16 = 980.
    EXPECT_NEAR(f.moment(1, row::FullDeckCrowd, 5), 0.0F, kTol);
    EXPECT_NEAR(f.moment(1, row::FullCrowdCombination, 5), 980.0F, kTol);
}

TEST(InternalForcesTest, SpecialVehicleMaxima) {
    InternalForceInput in = SingleGirder();
    in.traffic.specialAxleCount = 2;
    in.traffic.specialAxleLoads = {100.0F, 100.0F};
    in.traffic.specialAxlePositions = {0.0F, 4.0F};
    const LoadEffects e = ComputeLoadEffects(in, Prismatic);
    const GirderForces& f = e.forces;
    // Mid-span: one axle at 10 (ordinate 5), the other 4 m away (ordinate 3): 800.
    EXPECT_NEAR(f.moment(1, row::SpecialLoad, 5), 800.0F, kTol);
    // x = 5: axles at 5 and 9: 100·3.75 + 100·2.75 = 650.
    EXPECT_NEAR(f.moment(1, row::SpecialLoad, 3), 650.0F, kTol);
    // Support: an axle over the support (η_sup = 1) and the other 4 m in: 100 + 80; the
    // moment with it is 0 there.
    EXPECT_NEAR(f.shear(1, row::SpecialLoad, 1), 180.0F, kTol);
    EXPECT_NEAR(f.shearMoment(1, row::SpecialLoad, 1), 0.0F, kTol);
    // Row 13 = row 8 + row 16 (no dead load here).
    EXPECT_NEAR(f.moment(1, row::SpecialCombination, 5), 800.0F, kTol);
}

TEST(InternalForcesTest, ImpactAndCombinationsOfTheStage) {
    InternalForceInput in = SingleGirder();
    in.edgeStations = {0.0F, 10.0F};
    in.importanceFactorTimes100 = 110;
    const LoadEffects e = ComputeLoadEffects(in, Prismatic);
    ASSERT_EQ(e.dynamics.size(), 1U);
    // f from A = 0.5, I = 0.2, E = 34500, γ = 25 at L = 20: 9.138261 Hz, 1 + μ = 1.3752435.
    EXPECT_NEAR(e.dynamics[0].frequency, 9.138261F, 2e-5);
    EXPECT_NEAR(e.dynamics[0].impact, 1.3752435F, 2e-6);
    const ForceArray& M = e.forces.moment;
    // Mid-span: r1 = 1725, r16 = 625 (self weight, no diaphragm weight), r2 = 0.
    // 基本组合 1.1·(1.4·1.3752435·1725 + 1.2·625) = 1.1·(3321.2131 + 750) = 4478.3344
    EXPECT_NEAR(M(1, row::UltimateBasic, 5), 4478.3344F, 0.01F);
    // 正常使用 1.3752435·1725 + 625 = 2997.2950
    EXPECT_NEAR(M(1, row::ServiceCharacteristic, 5), 2997.2950F, 0.01F);
    // 短期 0.7·1725 + 625 = 1832.5; 长期 0.4·1725 + 625 = 1315
    EXPECT_NEAR(M(1, row::ShortTermCombination, 5), 1832.5F, 0.01F);
    EXPECT_NEAR(M(1, row::LongTermCombination, 5), 1315.0F, 0.01F);
    // No special vehicle: row 8 is 0 and row 13 equals row 16; rows 4 and 5 stay 0.
    for (int s = 1; s <= 5; ++s) {
        for (ForceKind kind : kForceKinds) {
            const ForceArray& f = e.forces.of(kind);
            EXPECT_FLOAT_EQ(f(1, row::SpecialLoad, s), 0.0F);
            EXPECT_FLOAT_EQ(f(1, row::SpecialCombination, s), f(1, row::AllDeadLoad, s));
            EXPECT_FLOAT_EQ(f(1, row::Trailer, s), 0.0F);
            EXPECT_FLOAT_EQ(f(1, row::VehicleTrailer, s), 0.0F);
        }
    }
}

TEST(InternalForcesTest, EvaluationPoints) {
    // Left-hand points 1..5 at (c − 1)L/8; mirror points 6..10 at (c − 2)L/8 for 11 − c.
    EXPECT_FLOAT_EQ(EvaluationAbscissa(1, 16.0F), 0.0F);
    EXPECT_FLOAT_EQ(EvaluationAbscissa(5, 16.0F), 8.0F);
    EXPECT_FLOAT_EQ(EvaluationAbscissa(6, 16.0F), 8.0F);
    EXPECT_FLOAT_EQ(EvaluationAbscissa(10, 16.0F), 16.0F);
    EXPECT_EQ(EvaluationSection(7), 4);
    EXPECT_EQ(EvaluationSection(10), 1);
}

}  // namespace
}  // namespace forsel
