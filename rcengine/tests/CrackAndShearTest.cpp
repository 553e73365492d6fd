// Crack-control and shear design against their formulas, worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engines/common/DeckReader.h"
#include "rcengine/tests/EngineFixture.h"

namespace armaton {
namespace {

using testing::MakeGirder;
using testing::MakeRectangle;

// Characteristic crack width Wfk = C1 C2 C3 (σs/Es) (30 + d)/(0.28 + 10ρ) (mm) with
// σs = Ms / (0.87 As h0) (MPa; As in cm² → 10 · Ms / (0.87 · As · h0)).
double CrackWidth(double As, double D, double Ms, double Ml, double h0, double d) {
    const double C2 = 1.0 + 0.5 * Ml / Ms;
    const double sigma = 10.0 * Ms / (0.87 * As * h0);
    const double rho = As / (D * 10000.0);
    return C2 * sigma / 200000.0 * (30.0 + d) / (0.28 + 10.0 * rho);
}

struct CrackCase {
    float Ms;  // kN·m, short-term combination at mid-span
    float Ml;  // kN·m, long-term combination
    int flag;
};

TEST(Crack, AreaGivesTheAllowedWidthAndTheRatioIsJudged) {
    // A T whose web narrows to 0.2 m under a flange stepping out at 0.8 m: node lines
    // 0 (0.5), 0.2 (0.5), 0.8 (0.2), 0.8 (1.6), 1.0 (1.6); chords 1.6 top, 0.5 bottom.
    // b = 0.2 (smallest width), hf = 1.0 − 0.8 = 0.2 (step below the top), bf = 0.5 (bottom
    // chord), h0 = 0.95: D = 0.95 · 0.2 + (0.5 − 0.2) · 0.2 = 0.25 m².
    // Ms = 600, Ml = 300, d = 25, Wmax = 0.2: k = 0.004, t = −10·1.25·600·55/(0.87·0.95·0.2·2e5)
    // = −12.477, As = (√(0.0784 + 0.016·12.477) − 0.28)/0.008 = 30.91 cm².
    CBeamDesignEngine e;
    MakeGirder(e, 16.0f, {{0.0f, 0.5f}, {0.2f, 0.5f}, {0.8f, 0.2f}, {0.8f, 1.6f}, {1.0f, 1.6f}},
               1.6f, 0.5f);
    e.m_fMaxCrackWidth = 0.2f;
    const double D = 0.25;
    const CrackCase cases[] = {{600, 300, kRatioWithinLimits},
                               {600, 0, kRatioWithinLimits},
                               {40, 20, kRatioBelowMinimum},
                               {3000, 1500, kRatioAboveMaximum}};
    for (const CrackCase& c : cases) {
        SCOPED_TRACE(c.Ms);
        e.m_moment(1, kShortTermRow, 5) = c.Ms;
        e.m_moment(1, kLongTermRow, 5) = c.Ml;
        const CrackResult r = e.DesignCrack(1);
        EXPECT_NEAR(CrackWidth(r.area, D, c.Ms, c.Ml, 0.95, 25), 0.2, 1e-6);
        EXPECT_NEAR(r.ratio, r.area / (D * 10000.0), 1e-6 * r.ratio);
        EXPECT_EQ(r.flag, c.flag);
    }
    e.m_moment(1, kShortTermRow, 5) = 600;
    e.m_moment(1, kLongTermRow, 5) = 300;
    EXPECT_NEAR(e.DesignCrack(1).area, 30.91, 0.01);
}

TEST(Crack, AHaunchGivesHalfTheDepthFromTheThirdNodeLineDown) {
    // Node lines 0 (0.4), 0.1 (0.4), 0.7 (0.2), 0.85 (1.6), 1.0 (1.6): hf = (1.0 − 0.7)/2 =
    // 0.15, b = 0.2, bf = 0.4, D = 0.95 · 0.2 + 0.2 · 0.15 = 0.22 m².
    CBeamDesignEngine e;
    MakeGirder(e, 16.0f, {{0.0f, 0.4f}, {0.1f, 0.4f}, {0.7f, 0.2f}, {0.85f, 1.6f}, {1.0f, 1.6f}},
               1.6f, 0.4f);
    e.m_fMaxCrackWidth = 0.2f;
    e.m_moment(1, kShortTermRow, 5) = 500;
    e.m_moment(1, kLongTermRow, 5) = 250;
    const CrackResult r = e.DesignCrack(1);
    EXPECT_NEAR(r.ratio, r.area / (0.22 * 10000.0), 1e-6 * r.ratio);
    EXPECT_NEAR(CrackWidth(r.area, 0.22, 500, 250, 0.95, 25), 0.2, 1e-6);
}

// Rectangle 0.3 × 1.0, h0 = 0.95, C30 (ftd 1.39, fcu,k 30), span 16: shears 600, 500, 400,
// 300, 200 kN at 0, 2, 4, 6, 8 m. Vu = 510 √30 · 0.3 · 0.95 = 796.1 kN,
// Vl = 500 · 1.39 · 0.3 · 0.95 = 198.1 kN.
void MakeShearGirder(CBeamDesignEngine& e) {
    MakeRectangle(e, 16.0f);
    const float V[5] = {600, 500, 400, 300, 200};
    for (int s = 1; s <= 5; ++s)
        e.m_shear(1, kUltimateBasicRow, s) = V[s - 1];
    e.m_fShearShare = 0.6f;
    e.m_fStirrupArea = 1.005f;
    e.m_fStirrupFsv = 195.0f;
    e.m_fBentOverlap = 0.05f;
}

TEST(Shear, StirrupSpacingAndBentBarsAtAGivenShear) {
    CBeamDesignEngine e;
    MakeShearGirder(e);
    // At h0/2 = 0.475 m: Vd = 600 − 50 · 0.475 = 576.25, Vcs = 0.6 · Vd = 345.75 kN.
    // As = 30 cm²: P = 100 · 30 / (1e4 · 0.3 · 0.95) = 1.0526.
    // Sv = 1.1² · 0.002 · (2 + 0.6 P) · √30 · 1.005 · 195 · 0.3 · 0.95² · 1e6 / Vcs² (cm).
    const double Vcs = 0.6 * 576.25;
    const double P = 100.0 * 30.0 / (1e4 * 0.3 * 0.95);
    const double Sv = 1.21 * 0.002 * (2 + 0.6 * P) * std::sqrt(30.0) * 1.005 * 195 * 0.3 * 0.95 *
                      0.95 * 1e6 / (Vcs * Vcs);
    const ShearResult r = e.DesignShear(1, 30.0);
    EXPECT_EQ(r.outcome, kStirrupsDesigned);
    EXPECT_NEAR(r.spacing, Sv, 1e-4);
    EXPECT_NEAR(r.spacing, 15.48, 0.01);  // centimetres

    // Bent bars every h0 − s = 0.9 m from 0.475 m while V ≥ Vcs: 576.25, 531.25, 486.25,
    // 441.25, 396.25, 351.25 kN; at 5.875 m, 306.25 < 345.75 ends the list.
    const double V[] = {576.25, 531.25, 486.25, 441.25, 396.25, 351.25};
    ASSERT_EQ(r.bentPositions.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(r.bentPositions[i], 0.475 + 0.9 * static_cast<double>(i), 1e-6);
        EXPECT_NEAR(r.bentAreas[i], 10 * 0.4 * V[i] / (0.75 * 280 * std::sqrt(0.5)), 1e-4);
    }
}

TEST(Shear, OutcomesAtTheLimitsAndWithoutBentBars) {
    // The limits as the engine computes them from the single-precision inputs.
    const double b = 0.3f;
    const double h0 = 1.0 - static_cast<double>(0.05f);
    const double Vu = 510 * std::sqrt(30.0) * b * h0;
    const double Vl = 500 * 1.39 * b * h0;
    // The support shear is stored in single precision: the nearest float on the named side.
    auto atOrAbove = [](double v) {
        float f = static_cast<float>(v);
        return f < v ? std::nextafter(f, 1e9f) : f;
    };
    auto atOrBelow = [](double v) {
        float f = static_cast<float>(v);
        return f > v ? std::nextafter(f, -1e9f) : f;
    };
    struct Case {
        float V0;
        float xi;
        int outcome;
        bool bentBars;
    } cases[] = {
        {atOrAbove(Vu), 0.6f, kSectionInsufficient, false},
        {atOrBelow(Vl), 0.6f, kNoShearDesignNeeded, false},
        {600, 1.0f, kStirrupsDesigned, false},  // concrete and stirrups carry it all
        {600, 0.6f, kStirrupsDesigned, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.V0);
        CBeamDesignEngine e;
        MakeShearGirder(e);
        e.m_shear(1, kUltimateBasicRow, 1) = c.V0;
        e.m_fShearShare = c.xi;
        const ShearResult r = e.DesignShear(1, 30.0);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(!r.bentPositions.empty(), c.bentBars);
        if (c.outcome != kStirrupsDesigned)
            EXPECT_EQ(r.spacing, 0.0);
        else
            EXPECT_GT(r.spacing, 0.0);
    }
}

TEST(Shear, AFirstBentBarBelowTheLowerLimitGivesNone) {
    // Support shear 210 kN just above Vl = 198.1, 100 kN at L/8: at h0/2 the shear is
    // 210 − 55 · 0.475 = 183.9 kN, below Vl, so no bent bar while the stirrups are designed.
    CBeamDesignEngine e;
    MakeShearGirder(e);
    e.m_fShearShare = 0.9f;
    e.m_shear(1, kUltimateBasicRow, 1) = 210.0f;
    e.m_shear(1, kUltimateBasicRow, 2) = 100.0f;
    const ShearResult r = e.DesignShear(1, 30.0);
    EXPECT_EQ(r.outcome, kStirrupsDesigned);
    EXPECT_GT(r.spacing, 0.0);
    EXPECT_TRUE(r.bentPositions.empty());
}

TEST(Shear, ShearAlongTheGirderAndAnOverlapThatWouldNotAdvance) {
    CBeamDesignEngine e;
    MakeShearGirder(e);
    EXPECT_DOUBLE_EQ(e.ShearAt(2.0, 1), 500.0);  // exactly L/8
    EXPECT_DOUBLE_EQ(e.ShearAt(3.0, 1), 450.0);
    EXPECT_DOUBLE_EQ(e.ShearAt(8.0, 1), 200.0);
    EXPECT_DOUBLE_EQ(e.ShearAt(8.01, 1), 0.0);  // beyond mid-span
    // An overlap as large as h0 would place every bent bar at h0/2, and one that leaves
    // bent bars less than 100 mm apart is no layout anyone builds: refused naming the overlap,
    // its line of input1.dat and the spacing it leaves.
    for (float overlap : {0.95f, 1.2f, 0.945f, 0.9f}) {
        e.m_fBentOverlap = overlap;
        try {
            e.DesignShear(1, 30.0);
            ADD_FAILURE() << overlap;
        } catch (const engine::DeckError& error) {
            EXPECT_NE(std::string(error.what()).find("input1.dat 第7行: 剪力筋重叠宽(mm)为"),
                      std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find("应不小于100mm"), std::string::npos)
                << error.what();
        }
    }
    // Bent bars 10 cm apart from 0.475 m to where V = Vcs: 400 − 50 (x − 4) = 345.75 at
    // x = 5.085 m, positions 0.475 + 0.1 i for i = 0 … 46.
    e.m_fBentOverlap = 0.85f;
    EXPECT_EQ(e.DesignShear(1, 30.0).bentPositions.size(), 47u);
}

TEST(Shear, PercentageOfSteelIsCappedAt2Point5) {
    // b = 0.2, h0 = 1.0: As = 30 gives ρ = 0.015, P = 1.5; As = 60 gives P = 2.5 (capped), so
    // 90 cm² spaces the stirrups as 60 does.
    CBeamDesignEngine e;
    MakeGirder(e, 16.0f, {{0.0f, 0.2f}, {1.05f, 0.2f}}, 0.2f, 0.2f);
    const float V[5] = {400, 300, 200, 100, 0};
    for (int s = 1; s <= 5; ++s)
        e.m_shear(1, kUltimateBasicRow, s) = V[s - 1];
    e.m_fShearShare = 1.0f;
    e.m_fStirrupArea = 1.0f;
    e.m_fStirrupFsv = 195.0f;
    const double s30 = e.DesignShear(1, 30.0).spacing;
    const double s60 = e.DesignShear(1, 60.0).spacing;
    EXPECT_NEAR(s60 / s30, (2 + 0.6 * 2.5) / (2 + 0.6 * 1.5), 1e-6);
    EXPECT_DOUBLE_EQ(e.DesignShear(1, 90.0).spacing, s60);
}

}  // namespace
}  // namespace armaton
