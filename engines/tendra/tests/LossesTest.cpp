// Tendon losses and section stresses on hand-made sections, against hand calculations.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engines/common/DeckReader.h"
#include "engines/common/EngineError.h"
#include "engines/tendra/Losses.h"
#include "main/testsupport/ProjectFixture.h"

namespace {

using namespace tendra;

LossMaterial Material() {
    LossMaterial m;
    m.Ep = 2e7f;  // 2×10⁵ MPa
    m.alphaEp = 6;
    m.zeta = 0.3f;
    m.mu = 0.25f;
    m.kappa = 0.0015f;
    m.anchorSlip = 0.006f;
    m.fpk = 186000;
    m.ftk = 265;
    m.Asv = 0.0001f;
    m.fsv = 280;
    return m;
}

// ------------------------------------------------------------------ friction, anchor set

TEST(Friction, LossIsControlStressTimesOneMinusTheExponential) {
    // A bent tendon beyond its anchor-set zone: loss = σcon[1 − e^−(μθ + kx)], θ the angle
    // turned from the anchor (slope 0.1 at the anchor, 0 at the section), x = 7 m.
    const LossMaterial m = Material();
    TendonPath t{{0, 5, 8, 10}, 0.1f, 139500};
    const AnchorSet none{-1, 0, -1};
    EXPECT_NEAR(139500 - FrictionStress(t, none, 7, 0, m), 4865.38, 0.05);
    // Half-way round the bend (slope 0.05) only half the angle counts.
    EXPECT_NEAR(139500 - FrictionStress(t, none, 7, 0.05f, m),
                139500 * (1 - std::exp(-(0.25 * 0.05 + 0.0015 * 7))), 0.05);
}

TEST(Friction, AnchorSetZoneEndsWhereTheIntegralReachesTheSlip) {
    // Straight tendon, σcon 100000, κ 0.0015, Ep 2e7: FL = 747.19, 1192.83, 1488.81 at
    // x = 5, 8, 10 and D = 1.868e-4, 4.765e-4, 7.428e-4. A slip of 0.3 mm lies between x = 5
    // and 8: lf = 5 + 3·(3e-4 − 1.868e-4)/(4.765e-4 − 1.868e-4) = 6.1724.
    LossMaterial m = Material();
    m.anchorSlip = 0.0003f;
    TendonPath t{{0, 5, 8, 10}, 0, 100000};
    const AnchorSet a = FrictionAndAnchorSet(t, 10, m, [](float) { return 0.0f; });
    EXPECT_NEAR(a.lf, 6.17241, 1e-4);
    EXPECT_EQ(a.zoneEnd, a.lf);
    EXPECT_NEAR(a.sigLf, 99078.41, 0.1);  // 100000·e^(−0.0015·6.1724)
    // Inside the zone the friction stress is mirrored about SIGLF: 2·99078.41 − 100000·e^−0.003.
    EXPECT_NEAR(FrictionStress(t, a, 2, 0, m), 98456.37, 0.1);
    // Beyond it, plain friction.
    EXPECT_NEAR(FrictionStress(t, a, 9, 0, m), 100000 * std::exp(-0.0015 * 9), 0.1);
}

TEST(Friction, AnchorSetReachingPastMidSpanLowersTheStressThere) {
    // A slip of 6 mm is far beyond D(4) = 7.428e-4: LF = L/2 − 0.1 = 9.9 and the stress there
    // is lowered by (0.006 − 7.428e-4)·0.5·2e7/10 = 5257.16.
    const LossMaterial m = Material();
    TendonPath t{{0, 5, 8, 10}, 0, 100000};
    float askedAt = -1;
    const AnchorSet a = FrictionAndAnchorSet(t, 10, m, [&](float x) {
        askedAt = x;
        return 0.0f;
    });
    EXPECT_FLOAT_EQ(a.lf, 9.9f);
    EXPECT_FLOAT_EQ(askedAt, 9.9f);       // the slope is taken where SIGLF is
    EXPECT_NEAR(a.sigLf, 93268.81, 0.2);  // 100000·e^(−0.0015·9.9) − 5257.16
    // The zone takes in every section up to mid-span, mid-span included: there too the stress
    // is 2·SIGLF − σf, not the friction stress alone (σf(10) = 100000·e^−0.015 = 98511.19).
    EXPECT_FLOAT_EQ(a.zoneEnd, 10.0f);
    struct At {
        float x, stress;  // m; t/m², 2·93268.81 − 100000·e^(−0.0015·x)
    };
    const At along[] = {{7.5f, 87656.32f}, {9.85f, 88004.26f}, {9.95f, 88019.04f}, {10, 88026.43f}};
    for (const At& p : along)
        EXPECT_NEAR(FrictionStress(t, a, p.x, 0, m), p.stress, 0.2) << p.x;
    // Between 3/8 of the span and mid-span the stress moves by the friction's own fall there,
    // σf(7.5) − σf(10) = 370.11, not by the 10855 of a mid-span left outside the zone.
    EXPECT_NEAR(FrictionStress(t, a, 10, 0, m) - FrictionStress(t, a, 7.5f, 0, m), 370.11, 0.2);
    // Past mid-span the friction stress stands.
    EXPECT_NEAR(FrictionStress(t, a, 10.5f, 0, m), 100000 * std::exp(-0.0015 * 10.5), 0.1);
}

TEST(Friction, ASteepTendonsZoneEndsShortOfMidSpan) {
    // Bent by 0.15 rad between x = 2 and 5 (slope 0.15 down to 0, linear), x4 = L/2 = 10,
    // σcon 100000, μ 0.25, κ 0.0015, Δl 1 mm. FL = 299.55, 4400.25, 5114.57 at x = 2, 5, 10
    // (e^−0.003, e^−(0.0375 + 0.0075), e^−(0.0375 + 0.015)); D = 2.9955e-5, 1.46520e-3,
    // 2.00094e-3. Δl lies between x2 and x3: lf = 2 + 3·(1e-3 − 2.9955e-5)/(1.46520e-3 −
    // 2.9955e-5) = 4.02762, the slope there 0.15·(5 − 4.02762)/3 = 0.048619, SIGLF =
    // 100000·e^−(0.25·(0.15 − 0.048619) + 0.0015·4.02762) = 96910.07.
    LossMaterial m = Material();
    m.anchorSlip = 0.001f;
    const TendonPath t{{0, 2, 5, 10}, 0.15f, 100000};
    const auto slope = [](float x) { return x <= 2 ? 0.15f : x >= 5 ? 0.0f : 0.05f * (5 - x); };
    const AnchorSet a = FrictionAndAnchorSet(t, 10, m, slope);
    EXPECT_NEAR(a.lf, 4.02762, 1e-4);
    EXPECT_EQ(a.zoneEnd, a.lf);
    EXPECT_NEAR(a.sigLf, 96910.07, 0.1);
    // Mirrored inside the zone (2·96910.07 − σf), friction alone beyond it, mid-span included.
    struct At {
        float x, stress;
    };
    const At along[] = {
        {1, 93970.04f},     // σf = 100000·e^−0.0015 = 99850.11
        {3, 95505.78f},     // σf = 100000·e^−(0.25·0.05 + 0.0045) = 98314.37
        {4, 96872.59f},     // σf = 100000·e^−(0.25·0.1 + 0.006) = 96947.56
        {7.5f, 95241.92f},  // σf = 100000·e^−(0.0375 + 0.01125)
        {10, 94885.43f},    // σf = 100000·e^−(0.0375 + 0.015)
    };
    for (const At& p : along)
        EXPECT_NEAR(FrictionStress(t, a, p.x, slope(p.x), m), p.stress, 0.1) << p.x;
}

// ------------------------------------------------------------------ elastic shortening

// Net section A 1 m², centroid 1 m, I 0.5 m⁴; tendons at the given heights (m) of 0.001 m²,
// flat, all at 100000 t/m² after friction; with αEp 6 in the tests.
SectionLossState Tendons(std::initializer_list<float> heights) {
    SectionLossState s;
    s.category[1] = {1, 1, 0.5f};
    for (float yt : heights) {
        SectionTendon t;
        t.y = yt;
        t.area = t.ownArea = 0.001f;
        t.friction = 100000;
        s.tendons.push_back(t);
    }
    s.reset();
    return s;
}
SectionLossState ThreeTendons() {
    return Tendons({0.2f, 0.3f, 0.4f});
}

TEST(ElasticShortening, DesignModeTensionsBentTendonsDownwardsThenStraightOnesDownwards) {
    // NBENT = 2, NT = 3: order 2, 1, 3. Tendon 2: no loss. Tendon 1 (e 0.8) from tendon 2's
    // N 100, M 70: 6·(100 + 0.8·70/0.5) = 1272. Tendon 3 (e 0.6) from N 198.728,
    // M 148.9824: 6·(198.728 + 0.6·148.9824/0.5) = 2265.041.
    SectionLossState s = ThreeTendons();
    AnchorPostTensionedDesign(s, 2, Material());
    EXPECT_NEAR(s.TSA[1], 100000, 1e-3);
    EXPECT_NEAR(s.TSA[0], 98728, 0.01);
    EXPECT_NEAR(s.TSA[2], 97734.959, 0.01);
}

// Net section A 1 m², centroid 1 m, I 0.5 m⁴; tendons at 0.2, 0.3, 0.4, 0.5 m (e 0.8, 0.7,
// 0.6, 0.5 m) of 0.001 m², flat, at 100000 t/m² after friction; αEp 6. Tendon u of an earlier
// batch loses 6·(Nb + eu·Mb/0.5) from each later batch b, Nb and Mb of b's tendons only.
TEST(ElasticShortening, CheckModeTakesEachLaterBatchOffOnceAtTheEarlierTendonsHeight) {
    struct Case {
        const char* what;
        TensionBatches batches;
        int absent;  // a tendon that does not reach the section, 0 for none
        std::vector<float> TSA;
    };
    const Case cases[] = {
        {"one batch: nothing lost", {1, {1, 1, 1, 1}}, 0, {100000, 100000, 100000, 100000}},
        // Tendon 4 does not reach the section, so batch 2 is tendon 3 alone (N 100, M 60):
        // tendon 1 loses 6·(100 + 0.8·120) = 1176, tendon 2 6·(100 + 0.7·120) = 1104; tendons
        // 1 and 2, tensioned together, lose nothing to each other. The absent tendon neither
        // loses nor adds force.
        {"two batches, 1 1 2 2", {2, {1, 1, 2, 2}}, 4, {98824, 98896, 100000, 0}},
        // Batch 2 (tendons 1 and 3, N 200, M 0.8·100 + 0.6·100 = 140): tendon 2 loses
        // 6·(200 + 0.7·280) = 2376, tendon 4 6·(200 + 0.5·280) = 2040.
        {"two batches, 2 1 2 1", {2, {2, 1, 2, 1}}, 0, {100000, 97624, 100000, 97960}},
        // Batch 4 (tendon 4, N 100, M 50): tendon 1 loses 6·(100 + 0.8·100) = 1080, tendon 2
        // 6·(100 + 0.7·100) = 1020, tendon 3 6·(100 + 0.6·100) = 960 → 98920, 98980, 99040.
        // Batch 3 (tendon 3 at 99040: N 99.04, M 59.424): tendon 1 loses 6·(99.04 +
        // 0.8·118.848) = 1164.7104, tendon 2 6·(99.04 + 0.7·118.848) = 1093.4016 → 97755.2896,
        // 97886.5984. Batch 2 (tendon 2: N 97.8865984, M 68.5206189): tendon 1 loses
        // 6·(97.8865984 + 0.8·137.0412378) = 1245.1175 → 96510.172. Tendon 1 has lost
        // 1080 + 1164.71 + 1245.12 = 3489.83 in all, each later batch once.
        {"four batches", {4, {1, 2, 3, 4}}, 0, {96510.172f, 97886.598f, 99040, 100000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SectionLossState s = Tendons({0.2f, 0.3f, 0.4f, 0.5f});
        if (c.absent > 0)
            s.tendons[static_cast<std::size_t>(c.absent - 1)].present = false;
        AnchorPostTensionedCheck(s, 0, &c.batches, Material());
        for (std::size_t t = 0; t < 4; ++t)
            EXPECT_NEAR(s.TSA[t], c.TSA[t], 0.02) << "tendon " << t + 1;
    }
}

TEST(ElasticShortening, ABatchsForceActsAtEachEarlierTendonsHeight) {
    // Tendons 1 and 3 of batch 2: N = 0.001·(100000 + 90000) = 190 t, M = 0.8·100 + 0.6·90 =
    // 134 t·m; at tendon 2 (e 0.7) 6·(190 + 0.7·134/0.5) = 2265.6, at tendon 4 (e 0.5)
    // 6·(190 + 0.5·268) = 1944.
    SectionLossState s = Tendons({0.2f, 0.3f, 0.4f, 0.5f});
    s.TSA = {100000, 100000, 90000, 100000};
    const TensionBatches b{2, {2, 1, 2, 1}};
    const TendonForce f = BatchForce(s, 0, b, 2);
    EXPECT_NEAR(f.N, 190, 1e-4);  // the area 0.001 in single precision
    EXPECT_NEAR(f.M, 134, 1e-4);
    EXPECT_NEAR(ElasticShortening(s, f, 2, Material()), 2265.6, 0.01);
    EXPECT_NEAR(ElasticShortening(s, f, 4, Material()), 1944, 0.01);
    // The strands (tendons 1..strandCount) are no batch's force.
    EXPECT_NEAR(BatchForce(s, 1, b, 2).N, 90, 1e-4);
}

TEST(TensionBatchFile, OneBatchPerTendonAndAShortFileIsAnError) {
    vantry::testing::TempDir dir;
    const auto file = dir / "ZL.out";
    std::ofstream(file, std::ios::binary) << "2\r\n1,1,2,\r\n";
    const TensionBatches b = ReadTensionBatches(file, 3);
    EXPECT_EQ(b.count, 2);
    EXPECT_EQ(b.batch, (std::vector<float>{1, 1, 2}));
    EXPECT_THROW(ReadTensionBatches(file, 4), engine::EngineError);
    EXPECT_THROW(ReadTensionBatches(dir / "ZL1.out", 1), engine::EngineError);
}

TEST(TensionBatchFile, CountsAndBatchesAreWholeNumbersFromOneToTheTendonCount) {
    // Three tendons. The count bounds the batch loop of every section: 2147483647 would run
    // it that many times.
    struct Case {
        const char* text;
        const char* message;  // empty: read
    };
    const Case cases[] = {
        {"3\n1,2,3,\n", ""},
        {"1\n1,1,1,\n\n  \n", ""},
        {"2147483647\n1,2,3,\n",
         "ZL.out 第1行: 张拉批次数第1个值为2.14748e+09,应在1与3之间,不能多于钢束数"},
        {"1e9\n1,2,3,\n", "ZL.out 第1行: 张拉批次数第1个值\"1e9\"不是整数"},
        {"1e30\n1,2,3,\n", "ZL.out 第1行: 张拉批次数第1个值\"1e30\"不是整数"},
        {"0\n1,1,1,\n", "ZL.out 第1行: 张拉批次数第1个值为0,应在1与3之间"},
        {"-5\n1,1,1,\n", "ZL.out 第1行: 张拉批次数第1个值为-5,应在1与3之间"},
        {"0.5\n1,1,1,\n", "ZL.out 第1行: 张拉批次数第1个值\"0.5\"不是整数"},
        {"2 abc\n1,1,1,\n", "ZL.out 第1行: 张拉批次数一行应有1个值,此行有2个"},
        {"2\n1,0,2,\n", "ZL.out 第2行: 张拉批次第2个值为0,应在1与2之间,不能大于批次数"},
        {"2\n1,-5,2,\n", "ZL.out 第2行: 张拉批次第2个值为-5,应在1与2之间"},
        {"2\n1,3,2,\n", "ZL.out 第2行: 张拉批次第2个值为3,应在1与2之间,不能大于批次数"},
        {"2\n1,0.5,2,\n", "ZL.out 第2行: 张拉批次第2个值\"0.5\"不是整数"},
        {"2\n1,1e30,2,\n", "ZL.out 第2行: 张拉批次第2个值\"1e30\"不是整数"},
        {"2\n1,2,2147483647,\n", "ZL.out 第2行: 张拉批次第3个值为2.14748e+09"},
        {"2\n1,1,2,2,\n", "ZL.out 第2行: 张拉批次一行应有3个值,此行有4个"},
        {"2\n1,1,\n", "ZL.out 第2行: 张拉批次一行应有3个值,此行有2个"},
        {"2\n1,1,2,x\n", "ZL.out 第2行: 张拉批次一行应有3个值,此行有4个"},
        {"2\n1,1,2,\n1,1,2,\n", "ZL.out 第3行: 张拉批次之后还有多余的内容\"1,1,2,\""},
        {"2\n", "ZL.out 在读张拉批次时结束"},
        {"", "ZL.out 在读张拉批次数时结束"},
    };
    vantry::testing::TempDir dir;
    const auto file = dir / "ZL.out";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(file, std::ios::binary) << c.text;
        try {
            ReadTensionBatches(file, 3);
            EXPECT_STREQ(c.message, "");
        } catch (const engine::DeckError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_STRNE(c.message, "") << e.what();
        }
    }
}

TEST(PretensionLosses, DesignModeFromTheMeanStrand) {
    // Two strands at 0.1 and 0.2 m, 0.001 m², σcon 139500, X5 10 m, Ep 1.95e7, Δl 6 mm,
    // Δt scaled 2000; net section 0.5 m², 0.6 m, 0.1 m⁴; αEp 5.65.
    // σl2 = 0.006·1.95e7/80 = 1462.5; σl3 = 4000; N' = 2·(139500 − 4000 − 1462.5)·0.001 =
    // 268.075; σl4 = 5.65·268.075·(2 + 0.45²/0.1) = 6096.36; σ̄ = 138037.5;
    // σl5m = 0.9·0.3·(0.52·138037.5/186000 − 0.26)·138037.5 = 4692.73;
    // TSA = 139500 − 1462.5 − 4000 − 6096.36 − 2346.36 = 125594.77.
    LossMaterial m = Material();
    m.Ep = 1.95e7f;
    m.alphaEp = 5.65f;
    m.deltaT = 2000;
    SectionLossState s;
    s.category[1] = {0.5f, 0.6f, 0.1f};
    for (float y : {0.1f, 0.2f}) {
        SectionTendon t;
        t.y = y;
        t.area = t.ownArea = 0.001f;
        t.control = 139500;
        t.x5 = 10;
        s.tendons.push_back(t);
    }
    s.reset();
    AnchorPretensioned(s, false, 0, 0, m);
    EXPECT_NEAR(s.sigma5m, 4692.73, 0.05);
    EXPECT_NEAR(s.TSA[0], 125594.77, 0.1);
    EXPECT_NEAR(s.TSA[1], 125594.77, 0.1);

    // Check mode: the same two strands (0.001 m² each) and a third, post-tensioned tendon at
    // 0.3 m. The mean height takes all three: ȳ = 0.2; σ̄1 = 134037.5;
    // σl4 = 2·5.65·134037.5·0.001·(2 + 0.4²/0.1) = 5452.65; σl5m as above;
    // TSA = 139500 − 1462.5 − 4000 − 5452.65 − 2346.36 = 126238.49. The third is left alone.
    SectionTendon third = s.tendons[0];
    third.y = 0.3f;
    s.tendons.push_back(third);
    s.reset();
    AnchorPretensioned(s, true, 2, 0.001f, m);
    EXPECT_NEAR(s.sigma5m, 4692.73, 0.05);
    EXPECT_NEAR(s.TSA[0], 126238.49, 0.1);
    EXPECT_NEAR(s.TSA[1], 126238.49, 0.1);
    EXPECT_EQ(s.TSA[2], 0.0f);
}

// ------------------------------------------------------------------ long-term losses

TEST(LongTermLosses, CreepShrinkageAndRelaxationOfOneTendon) {
    // One tendon at 0.2 m, 0.002 m², after anchoring 120000 t/m²; net section 0.5, 0.6, 0.1;
    // composite transformed 0.8, 0.9, 0.25; MX(9) 50, MX(1) + MX(6) 50 t·m.
    // σpc = 0.002·120000·(2 + 1.6) − 0.4·50/0.1 = 664.
    // eps = (5.65·0.002·0.7 + 6.08·0.001·0.85)/(5.65·0.002 + 6.08·0.001) = 0.75247;
    // ρps = 1 + eps²/0.3125 = 2.81190; ρ = 0.003/0.8.
    // σl6 = −0.9·(1.95e7·0.0002 + 5.65·664·2)/(1 + 15ρρps) = −8861.30.
    // σl5 = −0.9·0.3·(0.52·120000/186000 − 0.26)·120000 = −2445.68.
    // TSM = TSE − 5.65·(0.2 − 0.9)·50/0.25 = TSE + 791.
    LossMaterial m = Material();
    m.Ep = 1.95e7f;
    m.alphaEp = 5.65f;
    m.creep = 2;
    m.shrinkage = 0.0002f;
    m.As = 0.001f;
    m.as = 0.05f;
    m.alphaEs = 6.08f;
    SectionLossState s;
    s.category[1] = {0.5f, 0.6f, 0.1f};
    s.category[4] = {0.8f, 0.9f, 0.25f};
    SectionTendon t;
    t.y = 0.2f;
    t.area = t.ownArea = 0.002f;
    s.tendons.push_back(t);
    s.reset();
    s.TSA[0] = 120000;
    s.forces.M[8] = 50;  // MX(9), precast girder
    s.forces.M[0] = 30;  // MX(1), vehicle
    s.forces.M[5] = 20;  // MX(6), deck
    LongTermLosses(s, false, false, 0, 0, m);
    EXPECT_NEAR(s.TSX[0], -8861.30 - 2445.68, 0.2);
    EXPECT_NEAR(s.TSE[0], 108693.03, 0.2);
    EXPECT_NEAR(s.TSM[0], 109484.03, 0.2);
}

// ------------------------------------------------------------------ section stresses

// A rectangle 0.5 m wide and h high, every category the gross section, no tendons.
struct Rectangle {
    SectionLossState s;
    NodeLines n;
    explicit Rectangle(float h) {
        const float A = 0.5f * h, I = 0.5f * h * h * h / 12;
        for (auto& c : s.category)
            c = {A, h / 2, I};
        s.y4 = h / 2;
        n.count = 2;
        n.height = {0, h, h / 2, h / 2};
        n.width = {0.5f, 0.5f, 0.5f, 0.5f};
    }
};

TEST(SectionStresses, ShearAtTheCentroidOfARectangleIsOneAndAHalfTimesTheMean) {
    // V 10 t on 0.5 × 1 m: τ = 1.5·10/0.5 = 30 t/m²; with no normal stress the principal
    // stresses are ∓30 (tension −0.30 MPa).
    Rectangle r(1);
    r.s.forces.V[10] = 10;  // VX(11)
    const auto res = SectionStresses(r.s, r.n, Material(), {});
    const auto& c = res.node[2];  // node line NN + 1
    EXPECT_NEAR(c.TAUP, 30, 1e-3);
    EXPECT_NEAR(c.PTP, -0.30, 1e-5);
    EXPECT_NEAR(c.PCP, 30, 1e-3);
    EXPECT_NEAR(res.node[1].TAUP, 0, 1e-4);  // top edge: no area above
}

TEST(SectionStresses, StaticMomentAcrossAFlangeStep) {
    // A T: web 0.2 m wide up to 0.8 m, flange 1.0 m wide from 0.8 to 1.0 m (two node lines
    // at 0.8). About the bottom, the part above 0.5 m: 0.2·0.3·0.65 + 1.0·0.2·0.9 = 0.219;
    // starting exactly at the step, only the flange: 0.18.
    SectionLossState s;
    for (auto& c : s.category)
        c = {0.36f, 0.6f, 0.03f};
    NodeLines n{4, {0, 0.8f, 0.8f, 1.0f, 0.6f, 0.6f}, {0.2f, 0.2f, 1.0f, 1.0f, 0.2f, 0.2f}};
    EXPECT_NEAR(StaticMomentBetween(s, n, 0.5f, 1.0f, 0, 6), 0.219, 1e-6);
    EXPECT_NEAR(StaticMomentBetween(s, n, 0.8f, 1.0f, 0, 6), 0.18, 1e-6);
    EXPECT_NEAR(StaticMomentBetween(s, n, 0, 0.8f, 0, 6), 0.2 * 0.8 * 0.4, 1e-6);
    EXPECT_EQ(StaticMomentBetween(s, n, 1.0f, 0.5f, 0, 6), 0.0f);
}

TEST(SectionStresses, AtTheBottomOnlyTheBentTendonsShareRemains) {
    // A tendon at 0.3 m, slope 0.1, 0.001 m², TSE 100000; αEp 6. About y4 = y5 = 0.5 the
    // concrete strips of the whole height cancel and the transformed steel gives
    // Sp = −5·0.2·0.001 = −0.001 m³: τp = 100·sin 0.1·(−0.001)/(0.5·I) = −0.479200.
    Rectangle r(1);
    r.s.category[1].y = 0.49f;  // the net centroid elsewhere: about y2 the duct would count
    SectionTendon t;
    t.y = 0.3f;
    t.phi = 0.1f;
    t.area = t.ownArea = 0.001f;
    r.s.tendons.push_back(t);
    r.s.reset();
    r.s.TSE[0] = 100000;
    r.s.forces.V[10] = 10;
    const auto res = SectionStresses(r.s, r.n, Material(), {});
    EXPECT_NEAR(res.node[0].TAUP, 0.479200, 1e-4);
}

TEST(SectionStresses, StirrupSpacing) {
    struct Case {
        float h, vm14, spacing;
    } cases[] = {
        {1.0f, 0, 50},         // no principal tension: 50 cm
        {0.6f, 0, 45},         // or three quarters of the girder height when smaller
        {1.0f, 10, 50},        // σS −120: tension 120 ≤ 0.55·265: 50 cm
        {1.0f, 40, 1.16667f},  // σS −480: 0.0001·280·10000/(0.5·480)
    };
    for (const auto& c : cases) {
        Rectangle r(c.h);
        r.s.forces.VM[13] = c.vm14;  // VMX(14)
        const auto res = SectionStresses(r.s, r.n, Material(), {});
        EXPECT_NEAR(res.stirrupSpacing, c.spacing, 1e-4) << c.h << " " << c.vm14;
    }
}

TEST(SectionStresses, CrackChecksOfTheDesignMode) {
    // One tendon at the net centroid: σpc = 0.001·TSE/A. y5 = 1, I5 = 1: σ = −M at the
    // bottom edge.
    struct Case {
        bool full, midspan;
        float tse, m14, m17;
        bool fails;
    } cases[] = {
        {true, false, 220000, 200, 0, true},      // −200 + 0.85·220 = −13
        {true, false, 240000, 200, 0, false},     // −200 + 204 = +4
        {false, true, 230000, 400, 0, false},     // −(−400 + 230) = 170 ≤ 185.5
        {false, true, 230000, 400, 250, true},    // σlt + σpc = −20
        {false, false, 230000, 400, 250, false},  // A-class: only at mid-span
        {false, true, 100000, 400, 0, true},      // −(−400 + 100) = 300 > 185.5
    };
    for (const auto& c : cases) {
        SectionLossState s;
        for (auto& k : s.category)
            k = {1, 1, 1};
        s.y4 = 1;
        SectionTendon t;
        t.y = 1;
        t.area = t.ownArea = 0.001f;
        s.tendons.push_back(t);
        s.reset();
        s.TSE[0] = c.tse;
        s.forces.M[13] = c.m14;
        s.forces.M[16] = c.m17;
        NodeLines n{2, {0, 2, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f}};
        const auto res = SectionStresses(s, n, Material(), {true, c.full, c.midspan});
        EXPECT_NEAR(res.sigmaPc, c.tse / 1000, 1e-3);
        EXPECT_NEAR(res.sigmaSt, -c.m14, 1e-3);
        EXPECT_EQ(res.crackCheckFails, c.fails) << c.tse << " " << c.m14 << " " << c.m17;
        // The check mode only reports.
        EXPECT_FALSE(SectionStresses(s, n, Material(), {false, c.full, c.midspan}).crackCheckFails);
    }
}

}  // namespace
