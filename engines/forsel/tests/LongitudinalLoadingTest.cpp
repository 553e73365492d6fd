#include "engines/forsel/LongitudinalLoading.h"

#include <gtest/gtest.h>

namespace forsel {
namespace {

// L = 20 m, a = 5 m, η_mid = 0.5, η_sup = 1.0 unless a test says otherwise.
InfluenceSection At(int point, float x, float etaMid = 0.5F, float etaSup = 1.0F) {
    return InfluenceSection{point, 20.0F, 5.0F, x, etaMid, etaSup};
}

TEST(PointLoadEffectTest, LoadAtTheSectionInsideTheSupportZones) {
    // Left-hand, x = 2.5: η(2.5) = 0.5 + 0.5·(5 − 2.5)/5 = 0.75; V = 100·0.75·17.5/20 = 65.625;
    // the moment takes η_mid: M = 100·0.5·(17.5·2.5/20) = 109.375.
    const PointEffect left = PointLoadEffect(At(2, 2.5F), 2.5F, 100.0F);
    EXPECT_FLOAT_EQ(left.shear, 65.625F);
    EXPECT_FLOAT_EQ(left.moment, 109.375F);
    // Mirror, x = 17.5: η = 0.5 + 0.5·(17.5 − 15)/5 = 0.75; V = 100·0.75·17.5/20 = 65.625.
    const PointEffect mirror = PointLoadEffect(At(9, 17.5F), 17.5F, 100.0F);
    EXPECT_FLOAT_EQ(mirror.shear, 65.625F);
    // A left-hand evaluation never applies the right zone: at x = 17.5 the load's η is η_mid,
    // V = 100·0.5·2.5/20 = 6.25.
    EXPECT_FLOAT_EQ(PointLoadEffect(At(5, 17.5F), 17.5F, 100.0F).shear, 6.25F);
}

TEST(PointLoadEffectTest, LoadsAtAndBeyondTheSupports) {
    // At the support section a load at ξ = 0 gives M = 0, V = P·η_sup.
    const PointEffect support = PointLoadEffect(At(1, 0.0F), 0.0F, 100.0F);
    EXPECT_FLOAT_EQ(support.moment, 0.0F);
    EXPECT_FLOAT_EQ(support.shear, 100.0F);
    // The same load with the section at L/8 gives nothing.
    const PointEffect eighth = PointLoadEffect(At(2, 2.5F), 0.0F, 100.0F);
    EXPECT_FLOAT_EQ(eighth.moment, 0.0F);
    EXPECT_FLOAT_EQ(eighth.shear, 0.0F);
    // 0.5 mm beyond the left support still counts for the shear: ordinate 20.0005/20,
    // η = 0.5 + 0.5·5.0005/5; not for the moment.
    const PointEffect near = PointLoadEffect(At(1, 0.0F), -0.0005F, 100.0F);
    EXPECT_NEAR(near.shear, 100.0F * (0.5F + 0.5F * 5.0005F / 5.0F) * 20.0005F / 20.0F, 1e-3);
    EXPECT_FLOAT_EQ(near.moment, 0.0F);
    // 2 mm beyond: nothing.
    EXPECT_FLOAT_EQ(PointLoadEffect(At(1, 0.0F), -0.002F, 100.0F).shear, 0.0F);
    // Mirror at x = L: a load 0.5 mm beyond the right support counts (ordinate ξ/L).
    EXPECT_GT(PointLoadEffect(At(10, 20.0F), 20.0005F, 100.0F).shear, 100.0F);
    EXPECT_FLOAT_EQ(PointLoadEffect(At(10, 20.0F), 20.002F, 100.0F).shear, 0.0F);
}

TEST(PointLoadEffectTest, ShearSignsEitherSideOfTheSection) {
    // Left-hand at x = 10: a load left of the section gives −ξ/L, right of it (L − ξ)/L.
    EXPECT_FLOAT_EQ(ShearOrdinate(At(5, 10.0F), 6.0F), -0.3F);
    EXPECT_FLOAT_EQ(ShearOrdinate(At(5, 10.0F), 14.0F), 0.3F);
    // Mirror at x = 10: ξ/L up to the section, ξ/L − 1 beyond.
    EXPECT_FLOAT_EQ(ShearOrdinate(At(6, 10.0F), 6.0F), 0.3F);
    EXPECT_FLOAT_EQ(ShearOrdinate(At(6, 10.0F), 14.0F), -0.3F);
}

TEST(UniformLoadEffectTest, ConstantCoefficient) {
    // Section at L/2 = 10, load over [10, 20], η = 0.5, q = 10.
    // Moment (y = 5): area 5·10/2 = 25 → 10·0.5·25 = 125 = η·q·L²/16.
    EXPECT_FLOAT_EQ(UniformLoadEffect(At(5, 10.0F), 10.0F, 5.0F, 10.0F), 125.0F);
    // Shear (y = 0.5): area 0.5·10/2 = 2.5 → 12.5 = η·q·L/8.
    EXPECT_FLOAT_EQ(UniformLoadEffect(At(5, 10.0F), 10.0F, 0.5F, 10.0F), 12.5F);
    // A length beyond the right support is cut there: ℓ = 50 acts as 10.
    EXPECT_FLOAT_EQ(UniformLoadEffect(At(5, 10.0F), 50.0F, 0.5F, 10.0F), 12.5F);
    // Part of the span: ℓ = 4 from x = 10 with y = 0.5: (2 − 4/10)·0.5·4/2 = 1.6 → 8.
    EXPECT_FLOAT_EQ(UniformLoadEffect(At(5, 10.0F), 4.0F, 0.5F, 10.0F), 8.0F);
    // The section at the right-hand support carries nothing.
    EXPECT_FLOAT_EQ(UniformLoadEffect(At(10, 20.0F), 10.0F, 1.0F, 10.0F), 0.0F);
}

TEST(UniformLoadEffectTest, SupportZoneExcess) {
    // Support shear, x = 0, load over the whole span, y = 1, q = 10:
    // base 0.5·10·(20/2) = 50; excess ∫0..5 0.5·(5 − ξ)/5 · (20 − ξ)/20 · 10 dξ
    //   = 0.05·∫0..5 (100 − 25ξ + ξ²) dξ = 0.05·(500 − 312.5 + 41.6667) = 11.458333.
    EXPECT_NEAR(UniformLoadEffect(At(1, 0.0F), 20.0F, 1.0F, 10.0F), 61.458333F, 1e-4);
    // The same with η_sup = η_mid is the plain area: 0.5·10·10 = 50.
    EXPECT_NEAR(UniformLoadEffect(At(1, 0.0F, 0.5F, 0.5F), 20.0F, 1.0F, 10.0F), 50.0F, 1e-4);
}

TEST(UniformLoadEffectEndTest, PlainAndSupportZone) {
    // Load over [0, 10] to the section x = 10 on the moment line rising to y = 5, q = 10:
    // base 5·10/2 = 25 → 0.5·10·25 = 125; excess ∫0..5 0.5·(5 − ξ)/5 · ξ/2 · 10 dξ
    //   = 0.5·∫0..5 (5ξ − ξ²) dξ = 0.5·(62.5 − 41.6667) = 10.416667.
    EXPECT_NEAR(UniformLoadEffectEnd(At(5, 10.0F), 10.0F, 5.0F, 10.0F), 135.416667F, 1e-4);
    // Load over [6, 10] only (ℓ = 4), beyond the zone: (6/10 + 1)·5·4/2 = 16 → 80.
    EXPECT_NEAR(UniformLoadEffectEnd(At(5, 10.0F), 4.0F, 5.0F, 10.0F), 80.0F, 1e-4);
    // The section at the left support carries nothing.
    EXPECT_FLOAT_EQ(UniformLoadEffectEnd(At(1, 0.0F), 10.0F, 5.0F, 10.0F), 0.0F);
}

}  // namespace
}  // namespace forsel
