#include "engines/forsel/ImpactAndCombinations.h"

#include <gtest/gtest.h>

namespace forsel {
namespace {

TEST(ImpactFactorTest, HighwayRuleEitherSideOfItsBounds) {
    struct Case {
        float f;
        float impact;
    } cases[] = {
        {1.2F, 1.05F},
        {1.4999F, 1.05F},
        // 1 + 0.1767·ln 1.5 − 0.0157 = 1 + 0.1767·0.4054651 − 0.0157 = 1.0559457
        {1.5F, 1.0559457F},
        // 1 + 0.1767·ln 5 − 0.0157 = 1 + 0.1767·1.6094379 − 0.0157 = 1.2686877
        {5.0F, 1.2686877F},
        // 1 + 0.1767·ln 14 − 0.0157 = 1 + 0.1767·2.6390573 − 0.0157 = 1.4506214
        {14.0F, 1.4506214F},
        {14.1F, 1.45F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        EXPECT_NEAR(ImpactFromFrequency(c.f), c.impact, 2e-6);
    }
}

TEST(ImpactFactorTest, FrequencyFromTheMidSpanSection) {
    // L = 20, A = 0.5, I = 0.2, E = 34500 MPa, γ = 25:
    // f = 3.14159/(2·400)·√(34500·1000·0.2·9.81/(0.5·25)) = 0.0039270·√5414976 = 9.138261;
    // 1 + μ = 1 + 0.1767·ln 9.138261 − 0.0157 = 1.3752435.
    const DynamicFactor d = ImpactFactor(0, 20.0F, {0.5F, 0.2F}, 34500.0F, 25.0F);
    EXPECT_NEAR(d.frequency, 9.138261F, 2e-5);
    EXPECT_NEAR(d.impact, 1.3752435F, 2e-6);
}

TEST(ImpactFactorTest, UrbanAndUnknownFamilies) {
    // 1 + 20/(20 + 80) = 1.2; frequency not computed.
    const DynamicFactor urban = ImpactFactor(1, 20.0F, {0.5F, 0.2F}, 34500.0F, 25.0F);
    EXPECT_FLOAT_EQ(urban.impact, 1.2F);
    EXPECT_FLOAT_EQ(urban.frequency, 0.0F);
    // 1 + 20/110 = 1.1818182.
    EXPECT_FLOAT_EQ(UrbanImpact(30.0F), 1.1818182F);
    const DynamicFactor none = ImpactFactor(2, 20.0F, {0.5F, 0.2F}, 34500.0F, 25.0F);
    EXPECT_FLOAT_EQ(none.impact, 0.0F);
    EXPECT_FLOAT_EQ(none.frequency, 0.0F);
}

TEST(FormCombinationsTest, CodeCombinationsOnOneSetOfEffects) {
    GirderForces f(2);
    // Girder 2, section 3. Moment: r1 = 100, r2 = 10, r3 = 20, r8 = 50, r16 = 300.
    // Shear: each value halved, to show the arrays are combined each from its own rows.
    const int g = 2;
    const int s = 3;
    for (auto [array, scale] : {std::pair{&f.moment, 1.0F}, std::pair{&f.shear, 0.5F}}) {
        (*array)(g, row::Vehicle, s) = 100.0F * scale;
        (*array)(g, row::SidewalkCrowd, s) = 10.0F * scale;
        (*array)(g, row::FullDeckCrowd, s) = 20.0F * scale;
        (*array)(g, row::SpecialLoad, s) = 50.0F * scale;
        (*array)(g, row::AllDeadLoad, s) = 300.0F * scale;
    }
    FormCombinations(f, g, s, 1.3F, 1.1F);
    // 基本组合 γ0(1.4(1+μ)r1 + 1.2 r16 + 1.12 r2) = 1.1·(182 + 360 + 11.2) = 608.52
    EXPECT_NEAR(f.moment(g, row::UltimateBasic, s), 608.52F, 1e-3);
    // 正常使用 (1+μ)r1 + r16 + r2 = 130 + 300 + 10 = 440 (no γ0)
    EXPECT_NEAR(f.moment(g, row::ServiceCharacteristic, s), 440.0F, 1e-3);
    // 短期 0.7 r1 + r16 + r2 = 70 + 300 + 10 = 380
    EXPECT_NEAR(f.moment(g, row::ShortTermCombination, s), 380.0F, 1e-3);
    // 长期 0.4 r1 + r16 + 0.4 r2 = 40 + 300 + 4 = 344
    EXPECT_NEAR(f.moment(g, row::LongTermCombination, s), 344.0F, 1e-3);
    // 满人 r3 + r16 = 320; 特载 r8 + r16 = 350
    EXPECT_NEAR(f.moment(g, row::FullCrowdCombination, s), 320.0F, 1e-3);
    EXPECT_NEAR(f.moment(g, row::SpecialCombination, s), 350.0F, 1e-3);
    // The shear combinations are half of the moment ones.
    EXPECT_NEAR(f.shear(g, row::UltimateBasic, s), 304.26F, 1e-3);
    EXPECT_NEAR(f.shear(g, row::LongTermCombination, s), 172.0F, 1e-3);
    // Nothing else is touched: girder 1 and section 2 stay 0.
    EXPECT_FLOAT_EQ(f.moment(1, row::UltimateBasic, s), 0.0F);
    EXPECT_FLOAT_EQ(f.moment(g, row::UltimateBasic, 2), 0.0F);
}

TEST(FormCombinationsTest, SpecialVehicleCombinations) {
    // r8 = 50, r16 = 300: 1.4·50 + 1.2·300 = 430; 350; 0.7·50 + 300 = 335; 0.4·50 + 300 = 320.
    const SpecialCombinations c = SpecialVehicleCombinations(50.0F, 300.0F);
    EXPECT_FLOAT_EQ(c.ultimate, 430.0F);
    EXPECT_FLOAT_EQ(c.service, 350.0F);
    EXPECT_FLOAT_EQ(c.shortTerm, 335.0F);
    EXPECT_FLOAT_EQ(c.longTerm, 320.0F);
}

}  // namespace
}  // namespace forsel
