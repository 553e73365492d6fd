#include "engines/forsel/DiaphragmMoments.h"

#include <gtest/gtest.h>

#include <cmath>

namespace forsel {
namespace {

constexpr double kPi = 3.1415925;

// Two diaphragm girders (one joint, sections 1..3), L = 20 m.
DiaphragmLoadInput OneJoint(int diaphragms) {
    DiaphragmLoadInput in;
    in.span = 20.0F;
    in.diaphragmCount = diaphragms;
    in.governingPosition =
        static_cast<float>(diaphragms / 2 + 1) * in.span / static_cast<float>(diaphragms + 1);
    in.diaphragmGirders = 2;
    in.traffic.vehicleFamilyFlag = 0;
    in.traffic.vehicleClassCode = 1.0F;
    in.traffic.specialAxleCount = 1;
    in.traffic.span = in.span;
    return in;
}

TEST(DiaphragmMomentsTest, ShareFactors) {
    // nd = 1: XD = L/2, d = L/4, W1 = cos(π/4) − cos(3π/4) = √2.
    EXPECT_NEAR(DiaphragmShareFactor(OneJoint(1), 1), std::sqrt(2.0), 1e-5);
    // nd = 3: XD = 2·L/4 = L/2, d = L/8, W1 = cos(3π/8) − cos(5π/8) = 2·0.3826834.
    EXPECT_NEAR(DiaphragmShareFactor(OneJoint(3), 1), 0.7653669, 1e-5);
}

TEST(DiaphragmMomentsTest, UniformLoadsTakeTheirOwnCoefficientPerEffect) {
    DiaphragmLoadInput in = OneJoint(1);
    in.sidewalkCrowd = 3.0F;
    in.surfacingLoad = 16.1F;
    engine::RealArray4 dc(1, 3, 2, 13);
    dc(1, 2, 1, 9) = 0.4F;    // joint node, positive effect
    dc(1, 2, 2, 9) = -0.25F;  // joint node, negative effect
    dc(1, 1, 1, 13) = 0.1F;
    const engine::RealArray3 d = ComputeDiaphragmMoments(in, dc);
    // Sidewalk crowd: D = 4·(0.1·q0)·L/π²·√2·DC = 4·0.3·20/9.8696·1.4142136·DC = 3.439124·DC.
    const double unit = 4.0 * 0.3 * 20.0 / (kPi * kPi) * std::sqrt(2.0);
    EXPECT_NEAR(d(2, 1, 9), unit * 0.4, 1e-4);
    EXPECT_NEAR(d(2, 2, 9), unit * -0.25, 1e-4);
    // Surfacing is not scaled by 0.1: 4·16.1·20/π²·√2·0.1.
    EXPECT_NEAR(d(1, 1, 13), 4.0 * 16.1 * 20.0 / (kPi * kPi) * std::sqrt(2.0) * 0.1, 1e-3);
    // No special vehicle: its rows stay 0.
    for (int j = 1; j <= 3; ++j) {
        EXPECT_FLOAT_EQ(d(j, 1, 8), 0.0F);
        EXPECT_FLOAT_EQ(d(j, 2, 8), 0.0F);
    }
}

TEST(DiaphragmMomentsTest, AxlesInsideTheSpanOnly) {
    DiaphragmLoadInput in = OneJoint(1);
    in.traffic.specialAxleCount = 2;
    in.traffic.specialAxleLoads = {100.0F, 100.0F};
    in.traffic.specialAxlePositions = {0.0F, 12.0F};
    engine::RealArray4 dc(1, 3, 2, 13);
    dc(1, 1, 1, 8) = 0.5F;
    dc(1, 1, 2, 8) = -0.5F;
    const engine::RealArray3 d = ComputeDiaphragmMoments(in, dc);
    // Axle 1 over XD = 10: axle 2 at 22 m lies beyond the span, S = 2·100/π·sin(π/2)·√2·DC.
    // Axle 2 over XD: axle 1 at −2 m is left out; the same S. Positive effect 0.5:
    const double one = 2.0 * 100.0 / kPi * std::sqrt(2.0);
    EXPECT_NEAR(d(1, 1, 8), one * 0.5, 1e-3);
    // Negative effect: the smallest placement, −0.5·one.
    EXPECT_NEAR(d(1, 2, 8), -one * 0.5, 1e-3);
    // A positive coefficient never gives a negative extreme: e = 2 starts at 0.
    dc(1, 1, 2, 8) = 0.5F;
    EXPECT_FLOAT_EQ(ComputeDiaphragmMoments(in, dc)(1, 2, 8), 0.0F);
}

TEST(DiaphragmMomentsTest, HighwayClassesOf2004LoadTheTruckWithTheRunsImpact) {
    // The 550 kN truck: 30, 120, 120, 140, 140 kN at 0, 3, 4.4, 11.4, 12.8 m, times 1 + μ.
    const VehicleTrain truck = HighwayTruck(1.25F);
    ASSERT_EQ(truck.axleCount, 5);
    float weight = 0.0F;
    for (int a = 1; a <= 5; ++a) {
        weight += truck.load(a);
    }
    EXPECT_FLOAT_EQ(weight, 550.0F * 1.25F);
    EXPECT_NEAR(truck.position(5) - truck.position(4), 1.4, 1e-5);

    // L = 20 m, nd = 1: XD = 10, W1 = √2; DC = +0.5 and −0.5 at section 1. Axle 4 over XD
    // governs: axle 1 at −1.4 m is off the span, axles 2, 3, 4, 5 at 1.6, 3, 10, 11.4 m:
    //   ΣP·sin(πξ/L) = 120·0.2486899 + 120·0.4539905 + 140·1 + 140·0.9759168 = 360.9500
    //   (axle 3 over XD gives 358.60, axle 2 303.05, axle 5 310.24, axle 1 229.38);
    //   D = 2·1.25/π·√2·0.5·360.9500 = 0.5626977·360.9500 = 203.106 kN·m.
    for (float code : {1.0F, 2.0F}) {
        SCOPED_TRACE(code);
        DiaphragmLoadInput in = OneJoint(1);
        in.traffic.vehicleClassCode = code;
        in.vehicleImpact = 1.25F;
        engine::RealArray4 dc(1, 3, 2, 13);
        dc(1, 1, 1, 1) = 0.5F;
        dc(1, 1, 2, 1) = -0.5F;
        const engine::RealArray3 d = ComputeDiaphragmMoments(in, dc);
        EXPECT_NEAR(d(1, 1, 1), 203.106, 0.01);
        EXPECT_NEAR(d(1, 2, 1), -203.106, 0.01);
    }

    // The older code's classes and the urban classes keep their trains.
    TrainSource older;
    older.vehicleClassCode = 20.0F;
    EXPECT_FALSE(DiaphragmTakesHighwayTruck(older));
    TrainSource urban;
    urban.vehicleFamilyFlag = 1;
    urban.vehicleClassCode = 2.0F;
    EXPECT_FALSE(DiaphragmTakesHighwayTruck(urban));
}

TEST(DiaphragmMomentsTest, TheTruckRunsEitherWayOverADiaphragmOffMidSpan) {
    // L = 45 m, nd = 2: XD = 2·45/3 = 30 m, d = 7.5 m, W1 = cos(π/2) − cos(5π/6) = √3/2;
    // DC = +0.5 and −0.5 at section 1, 1 + μ = 1.25: D = 2·1.25/π·(√3/2)·0.5·ΣP·sin(πξ/L)
    // = 0.3445806·ΣP·sin(πξ/L).
    //   Heavy axles behind (30 kN first), the last 140 kN axle over XD: 30, 120, 120, 140, 140
    //   at 17.2, 20.2, 21.6, 28.6, 30 m give ΣP·sin = 514.9285, D = 177.434 kN·m, the best of
    //   that direction.
    //   Heavy axles ahead (140 kN first), the 30 kN axle over XD: 140, 140, 120, 120, 30 at
    //   17.2, 18.6, 25.6, 27, 30 m give 140·0.9323238 + 140·0.9631626 + 120·0.9766723
    //   + 120·0.9510565 + 30·0.8660254 = 522.6763, D = 180.104 kN·m.
    // A truck crosses the span either way: the larger governs.
    DiaphragmLoadInput in = OneJoint(2);
    in.span = 45.0F;
    in.governingPosition = 30.0F;
    in.traffic.span = in.span;
    in.vehicleImpact = 1.25F;
    EXPECT_NEAR(DiaphragmShareFactor(in, 1), std::sqrt(3.0) / 2.0, 1e-5);
    engine::RealArray4 dc(1, 3, 2, 13);
    dc(1, 1, 1, 1) = 0.5F;
    dc(1, 1, 2, 1) = -0.5F;
    const engine::RealArray3 d = ComputeDiaphragmMoments(in, dc);
    EXPECT_NEAR(d(1, 1, 1), 180.104, 0.01);
    EXPECT_NEAR(d(1, 2, 1), -180.104, 0.01);
}

TEST(DiaphragmMomentsTest, SingleGirderHasNoJoint) {
    DiaphragmLoadInput in = OneJoint(1);
    in.diaphragmGirders = 1;
    EXPECT_TRUE(ComputeDiaphragmMoments(in, engine::RealArray4(1, 0, 2, 13)).empty());
}

}  // namespace
}  // namespace forsel
