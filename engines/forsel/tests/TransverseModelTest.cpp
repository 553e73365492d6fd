#include "engines/forsel/TransverseModel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engines/common/EngineError.h"

namespace forsel {
namespace {

struct Lines {
    engine::RealArray1 x;
    engine::RealArray3 il;
    engine::RealArray3 dl;
};

// Node layout, model, completion and normalisation as stage 1 runs them.
Lines Solve(const TransverseInput& in, const SectionValues& sv) {
    Lines l;
    l.x = LayoutNodes(in);
    const int P = in.influencePointCount();
    l.il = engine::RealArray3(in.girderCount, in.nodesPerGirder, P);
    l.dl = engine::RealArray3(in.diaphragmHarmonicCount, 3 * (in.girderCount - 1), P);
    const int U = in.equalSidewalkFlag == 1 ? in.middlePoint() : P;
    BuildTransverseModel(in, sv, l.x, U, l.il, l.dl);
    CompleteInfluenceLines(in, l.il, l.dl);
    return l;
}

std::array<float, 8> Torsion(float t1, float t2, float t3, float t4, float t5, float t6, float t7,
                             float t8) {
    return {t1, t2, t3, t4, t5, t6, t7, t8};
}

TEST(TransverseModelTest, NodeLayoutAndMirroredRightEdge) {
    // Three box girders, two nodes each; edge cell width T(3) = 0.6, middle 0.4.
    TransverseInput in;
    in.girderCount = 3;
    in.nodesPerGirder = 2;
    in.edgeOverhang = 0.9f;   // ee
    in.edgeSpacing = 2.0f;    // se
    in.middleSpacing = 2.2f;  // sm
    in.edgeTorsion = Torsion(1, 0, 0.6f, 0, 0, 0, 0, 0);
    in.middleTorsion = Torsion(1, 0, 0.4f, 0, 0, 0, 0, 0);
    in.equalSidewalkFlag = 0;
    // Girder 1: dL = ee = 0.9, dR = se/2 = 1.0: nodes 0.9 - 0.3 = 0.6, 0.9, 1.2, boundary 1.9.
    // Girder 2 (k = 2 rule): dL = se/2 = 1.0, dR = sm/2 = 1.1: 2.9 - 0.2 = 2.7, 2.9, 3.1; 4.0.
    // Girder 3 = n, unequal sidewalks: dL = dR = sm/2 = 1.1: 5.1 - 0.2 = 4.9, 5.1, 5.3; 6.2.
    const float unequal[] = {0.0f, 0.6f, 0.9f, 1.2f, 1.9f, 2.7f, 2.9f,
                             3.1f, 4.0f, 4.9f, 5.1f, 5.3f, 6.2f};
    engine::RealArray1 x = LayoutNodes(in);
    for (int p = 1; p <= 13; ++p) {
        EXPECT_NEAR(x(p), unequal[p - 1], 1e-5f) << "node " << p;
    }
    // Equal sidewalks: girder 3 gets dL = se/2 = 1.0, dR = ee = 0.9 (4.0 .. 5.9, middle
    // cell), then the mirror about x(7) = 2.9: x(13 - i) = 5.8 - x(1 + i) gives 5.8, 5.2,
    // 4.9, 4.6: the edge girder's layout. The last joint, node 9, keeps 3.9.
    in.equalSidewalkFlag = 1;
    in.middleSpacing = 2.0f;
    const float equal[] = {0.0f, 0.6f, 0.9f, 1.2f, 1.9f, 2.7f, 2.9f,
                           3.1f, 3.9f, 4.6f, 4.9f, 5.2f, 5.8f};
    x = LayoutNodes(in);
    for (int p = 1; p <= 13; ++p) {
        EXPECT_NEAR(x(p), equal[p - 1], 1e-5f) << "node " << p;
    }
}

TEST(TransverseModelTest, TorsionConstants) {
    MemberDataValues t;
    // T girder: flange t = D(5) = 0.15 over D(9) + D(10) = 1.6; web D(6) = 0.18 over
    // hw = H - D(5) - D(2) = 1.5 - 0.15 - 0.25 = 1.1; bulb D(2) = 0.25 by D(7) = 0.4.
    // Each (b·t³/3)(1 - 0.63 t/b + 0.052 (t/b)⁵):
    //   flange 1.6·0.15³/3 = 0.0018 × (1 - 0.059063 + 0.0000004) = 0.00169369
    //   web    1.1·0.18³/3 = 0.0021384 × (1 - 0.103091 + 0.0000061) = 0.00191796
    //   bulb   0.4·0.25³/3 = 0.0020833 × (1 - 0.39375 + 0.0049591) = 0.00127335
    t.values = {0, 0.25f, 0, 0, 0.15f, 0.18f, 0.4f, 0, 0.8f, 0.8f};
    EXPECT_NEAR(TorsionConstant(20, t, 1.5f), 0.00488500f, 2e-8f);
    // Solid slab (code 40): the first rectangle only.
    EXPECT_NEAR(TorsionConstant(40, t, 1.5f), 0.00169369f, 2e-8f);
    // A T girder without bulb (D(2) = D(7) = 0): that rectangle adds nothing,
    // web hw = 1.35: 1.35·0.18³/3 (1 - 0.63·0.13333 + 0.052·0.13333⁵) = 0.0026244·0.916 =
    // 0.00240396; with the flange 0.00409765.
    t.D(2) = 0.0f;
    t.D(7) = 0.0f;
    EXPECT_NEAR(TorsionConstant(25, t, 1.5f), 0.00409765f, 2e-8f);
    // Box: depth D(1) = 1.0, widths D(3) = 1.2, D(4) = 0.8, walls D(5) = 0.18, D(6) = 0.15,
    // D(8) = 0.15. A = 1.0, sw = √(1 + 0.2²) = 1.0198039;
    // JT = 4·1² / (1.2/0.18 + 0.8/0.15 + 2·1.0198039/0.15) = 4/25.597385 = 0.1562660.
    MemberDataValues box;
    box.values = {1.0f, 0, 1.2f, 0.8f, 0.18f, 0.15f, 0, 0.15f, 1.0f, 1.0f};
    EXPECT_NEAR(TorsionConstant(10, box, 1.0f), 0.1562660f, 2e-6f);
}

TEST(TransverseModelTest, SkylineStorageAndSolution) {
    // Diagonals at 1, 3, 6, then 4 further per column; entry (i, j) = diag(j) - (j - i).
    EXPECT_EQ(SkylineMatrix::SkylineIndex(1, 1), 1);
    EXPECT_EQ(SkylineMatrix::SkylineIndex(2, 1), 2);
    EXPECT_EQ(SkylineMatrix::SkylineIndex(2, 2), 3);
    EXPECT_EQ(SkylineMatrix::SkylineIndex(3, 1), 4);
    EXPECT_EQ(SkylineMatrix::SkylineIndex(3, 3), 6);
    EXPECT_EQ(SkylineMatrix::SkylineIndex(4, 1), 7);
    EXPECT_EQ(SkylineMatrix::SkylineIndex(4, 4), 10);
    EXPECT_EQ(SkylineMatrix::SkylineIndex(5, 2), 11);
    EXPECT_EQ(SkylineMatrix::SkylineIndex(6, 6), 18);  // 4·6 - 6 entries for order 6

    // A symmetric band matrix of order 6 (diagonal 10, off-diagonals -1, -2, 0.5 at
    // distances 1, 2, 3) times x = (1, 2, 3, 4, 5, 6), multiplied out by hand.
    const int N = 6;
    auto a = [](int i, int j) {
        const int d = std::abs(i - j);
        return d == 0 ? 10.0f : d == 1 ? -1.0f : d == 2 ? -2.0f : d == 3 ? 0.5f : 0.0f;
    };
    SkylineMatrix K(N);
    for (int j = 1; j <= N; ++j) {
        for (int i = std::max(1, j - 3); i <= j; ++i) {
            K.at(i, j) = a(i, j);
        }
    }
    // Row 1: 10 - 2 - 6 + 2 = 4; row 2: -1 + 20 - 3 - 8 + 2.5 = 10.5;
    // row 3: -2 - 2 + 30 - 4 - 10 + 3 = 15; row 4: 0.5 - 4 - 3 + 40 - 5 - 12 = 16.5;
    // row 5: 1 - 6 - 4 + 50 - 6 = 35; row 6: 1.5 - 8 - 5 + 60 = 48.5.
    engine::RealArray1 r(N);
    const float rhs[] = {4.0f, 10.5f, 15.0f, 16.5f, 35.0f, 48.5f};
    for (int i = 1; i <= N; ++i) {
        r(i) = rhs[i - 1];
    }
    K.SkylineFactor();
    K.SkylineSolve(r);
    for (int i = 1; i <= N; ++i) {
        EXPECT_NEAR(r(i), static_cast<float>(i), 1e-5f) << "unknown " << i;
    }
}

// Two identical hinged slabs of width b without flange cantilever, loaded at the axis of
// slab 1: the joint carries a shear force only, and the loaded slab's ordinate is
// (1 + 2γ)/(2 + 2γ), the other's 1/(2 + 2γ), with γ = (b/2)²·(φ/0.425)·(I/J)·(π/L)²
// (twist to deflection of a slab edge, G = 0.425·E, E·φ the flexural modulus).
TEST(TransverseModelTest, TwoHingedSlabsHandCases) {
    struct Case {
        float b, L, I, J, phi;
        float loaded, other;
    } cases[] = {
        // γ = 0.25·2.2352941·0.625·(3.1415925/20)² = 0.25·2.2352941·0.625·0.0246740
        //   = 0.0086178 → 1.0172355/2.0172355 = 0.5042721, 0.4957279
        {1.0f, 20.0f, 0.05f, 0.08f, 0.95f, 0.5042721f, 0.4957279f},
        // γ = 0.390625·2.0·5.0·(3.1415925/16)² = 3.90625·0.0385531 = 0.1505982
        //   → 1.3011964/2.3011964 = 0.5654434, 0.4345566
        {1.25f, 16.0f, 0.1f, 0.02f, 0.85f, 0.5654434f, 0.4345566f},
        // γ = 0.245025·2.3529412·0.6·(3.1415925/10)² = 0.3459176·0.0986960 = 0.0341407
        //   → 1.0682814/2.0682814 = 0.5165068, 0.4834932
        {0.99f, 10.0f, 0.03f, 0.05f, 1.0f, 0.5165068f, 0.4834932f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b);
        TransverseInput in;
        in.girderCount = 2;
        in.nodesPerGirder = 2;
        in.sectionCode = 50;
        in.diaphragmStiffness = 1.0f;
        in.span = c.L;
        in.governingDiaphragmPosition = c.L / 2;
        in.edgeOverhang = c.b / 2;
        in.edgeSpacing = c.b;
        in.middleSpacing = c.b;
        in.E = 34500.0f;
        in.Ec = 31500.0f;
        in.phi = c.phi;
        // D(3) + D(6) = b: the webs sit at the slab edges, no cantilever.
        in.edgeTorsion = Torsion(0.6f, 0, c.b - 0.1f, c.b - 0.1f, 0.1f, 0.1f, 0, 0.1f);
        in.middleTorsion = in.edgeTorsion;
        SectionValues sv;
        sv.IB = {c.I, c.I};
        sv.JT = {c.J, c.J};
        const Lines l = Solve(in, sv);
        // Slab 1's axis is its centre node 1 + m = 3, slab 2's is node 7.
        EXPECT_NEAR(l.x(3), c.b / 2, 1e-6f);
        for (int j = 1; j <= 2; ++j) {
            EXPECT_NEAR(l.il(1, j, 3), c.loaded, 2e-6f);
            EXPECT_NEAR(l.il(2, j, 3), c.other, 2e-6f);
            EXPECT_NEAR(l.il(2, j, 7), c.loaded, 2e-6f);
            EXPECT_NEAR(l.il(1, j, 7), c.other, 2e-6f);
        }
        // The hinge carries no moment.
        for (int p = 1; p <= 9; ++p) {
            EXPECT_NEAR(l.dl(1, 2, p), 0.0f, 1e-6f);
        }
    }
}

TransverseInput FiveBoxGirders(int flag) {
    TransverseInput in;
    in.girderCount = 5;
    in.nodesPerGirder = 2;
    in.equalSidewalkFlag = flag;
    in.sectionCode = 10;
    in.span = 30.0f;
    in.governingDiaphragmPosition = 15.0f;
    in.middleSpacing = 2.4f;
    in.edgeSpacing = 2.4f;
    in.edgeOverhang = 1.2f;
    in.diaphragmStiffness = 0.0008f;
    in.E = 34500.0f;
    in.Ec = 32500.0f;
    in.phi = 0.85f;
    in.edgeTorsion = Torsion(1.6f, 0.2f, 1.2f, 1.0f, 0.18f, 0.16f, 0.2f, 0.16f);
    in.middleTorsion = in.edgeTorsion;
    return in;
}

TEST(TransverseModelTest, SymmetricDeckMirroredAndEveryPositionSumsToOne) {
    SectionValues sv;
    sv.IB = {0.42f, 0.42f};
    sv.JT = {0.35f, 0.35f};
    // With equal edge and middle girders and ee = se/2 = sm/2, the unequal-sidewalk run
    // solves every position of a geometrically symmetric deck; the equal-sidewalk run
    // solves the left half and mirrors it. Both must agree, and both must be symmetric.
    const Lines full = Solve(FiveBoxGirders(0), sv);
    const Lines half = Solve(FiveBoxGirders(1), sv);
    const int n = 5, m = 2, P = 21;
    for (int p = 1; p <= P; ++p) {
        float sum = 0;
        for (int c = 1; c <= n; ++c) {
            for (int j = 1; j <= m; ++j) {
                EXPECT_NEAR(full.il(c, j, p), full.il(n + 1 - c, m + 1 - j, P + 1 - p), 2e-5f)
                    << "girder " << c << " position " << p;
                EXPECT_NEAR(half.il(c, j, p), full.il(c, j, p), 2e-5f)
                    << "girder " << c << " position " << p;
            }
            EXPECT_FLOAT_EQ(full.il(c, 1, p), full.il(c, 2, p));
            sum += full.il(c, 1, p);
        }
        EXPECT_NEAR(sum, 1.0f, 1e-5f) << "position " << p;
        for (int s = 1; s <= 12; ++s) {
            EXPECT_NEAR(half.dl(1, s, p), full.dl(1, s, p),
                        2e-4f * (1 + std::fabs(full.dl(1, s, p))))
                << "diaphragm row " << s << " position " << p;
        }
    }
    // A load at the left deck edge goes mostly to the girders next to it.
    for (int c = 2; c <= n; ++c) {
        EXPECT_GT(full.il(c - 1, 1, 1), full.il(c, 1, 1)) << "girder " << c;
    }
}

TEST(TransverseModelTest, OneGirderTakesEverything) {
    TransverseInput in = FiveBoxGirders(0);
    in.girderCount = 1;
    SectionValues sv;
    sv.IB = {0.42f, 0.42f};
    sv.JT = {0.35f, 0.35f};
    const Lines l = Solve(in, sv);
    EXPECT_EQ(l.dl.size(), 0u);
    for (int p = 1; p <= 5; ++p) {
        EXPECT_FLOAT_EQ(l.il(1, 1, p), 1.0f);
        EXPECT_FLOAT_EQ(l.il(1, 2, p), 1.0f);
    }
}

TEST(TransverseModelTest, ZeroTorsionConstantFailsInsteadOfWritingNaN) {
    SectionValues sv;
    sv.IB = {0.42f, 0.42f};
    sv.JT = {0.0f, 0.0f};
    EXPECT_THROW(Solve(FiveBoxGirders(0), sv), engine::EngineError);
}

}  // namespace
}  // namespace forsel
