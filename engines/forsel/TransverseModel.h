#pragma once
// Transverse model of the deck: girders side by side, joined along longitudinal joints that
// carry a transverse moment and a shear force (rigid joints) or the shear force alone
// (hinged slabs). A unit load with a sinusoidal distribution along the span, placed at each
// node across the deck in turn, is shared among the girders by the flexibility of the
// girders (bending, torsion) and of their flange cantilevers; the share of a girder is its
// distribution influence ordinate at that load position. The joint forces give influence
// lines of the transverse moment at the joints as well.
//
// Units: m, MPa (moduli), m⁴ (inertia and torsion constants). Single precision throughout.

#include <array>

#include "engines/common/DeckLayout.h"
#include "engines/common/OneBased.h"

namespace forsel {

// π of the harmonic formulas.
using engine::rules::kHarmonicPi;

// What the transverse model reads of the deck, as plain numbers.
struct TransverseInput {
    int girderCount = 1;                 // n = 主梁片数
    int nodesPerGirder = 1;              // m = girder node count (at least 1)
    int equalSidewalkFlag = 0;           // 1 when both sidewalks are equally wide
    int sectionCode = 10;                // 10/15 box, 20/25 T, 40/45 solid slab, 50/55 hollow slab
    float span = 0;                      // L, m
    float middleSpacing = 0;             // sm: spacing of the middle girders, m
    float edgeOverhang = 0;              // ee: edge girder axis to the left deck edge, m
    float edgeSpacing = 0;               // se: spacing of the edge and the next girder, m
    float diaphragmStiffness = 1;        // ρ: flexural stiffness term of the deck flange, m³
    float E = 0;                         // modulus of the precast girder, MPa
    float Ec = 0;                        // modulus of the cast-in-place part, MPa
    float phi = 1;                       // φ: reduction factor of the flexural modulus
    std::array<float, 8> edgeTorsion{};  // torsion dimensions T(1..8) of the edge girder, m
    std::array<float, 8> middleTorsion{};  // of a middle girder, m
    float governingDiaphragmPosition = 0;  // m along the span
    int harmonicCount = 1;                 // harmonics summed into the influence lines
    int diaphragmHarmonicCount = 1;        // harmonics whose diaphragm lines are kept

    int influencePointCount() const { return 2 * girderCount * nodesPerGirder + 1; }
    int middlePoint() const { return influencePointCount() / 2 + 1; }
    int jointForceCount() const { return 2 * (girderCount - 1); }
};

// Member data of a girder: D(1..8) torsion dimensions, D(9) distance from the girder's axis
// to its left boundary, D(10) to its right boundary (m); kind 1 edge, 2 middle.
struct MemberDataValues {
    std::array<float, 10> values{};
    int kind = 2;
    float D(int i) const { return values.at(static_cast<std::size_t>(i - 1)); }
    float& D(int i) { return values.at(static_cast<std::size_t>(i - 1)); }
};

MemberDataValues MemberData(const TransverseInput& in, int girder);

// First node of girder k: its left boundary b = 2m·(k − 1) + 1.
inline int LeftBoundaryNode(int k, int m) {
    return 2 * m * (k - 1) + 1;
}

// What the shared node layout reads of the deck: T(3) of the torsion dimensions is a girder's
// cell width.
engine::rules::DeckNodeLayout NodeLayoutOf(const TransverseInput& in);
// All node abscissae: x(1) = 0, every girder in turn, then the mirror on a symmetric deck.
engine::RealArray1 LayoutNodes(const TransverseInput& in);

// Torsion constant of girder section (m⁴) from its member data and the height H of the
// section's top node line: rectangles for T girders and slabs (code 20 to 49), one closed
// cell otherwise.
float TorsionConstant(int sectionCode, const MemberDataValues& d, float topHeight);

// Composite moment of inertia IB and torsion constant JT of the two girder kinds (1 edge,
// 2 middle), m⁴.
struct SectionValues {
    std::array<float, 2> IB{};
    std::array<float, 2> JT{};
};

// The joint flexibility matrix: symmetric, banded with three entries above the diagonal,
// stored column by column from the top of the column down to the diagonal.
class SkylineMatrix {
  public:
    explicit SkylineMatrix(int order);
    int order() const { return order_; }
    // Storage place (1-based) of entry (i, j), i ≤ j: the diagonal of column j less (j − i).
    static int SkylineIndex(int column, int row);
    float& at(int row, int column);
    void add(int row, int column, float value) { at(row, column) += value; }
    // Gaussian elimination without pivoting, in place.
    void SkylineFactor();
    // Solves for one right-hand side r(1..order) in place, after SkylineFactor.
    void SkylineSolve(engine::RealArray1& r) const;

  private:
    static int Top(int column) { return column > 4 ? column - 3 : 1; }
    int order_;
    engine::RealArray1 entries_;  // the columns from their top row to the diagonal
};

// Joint flexibility terms of one girder.
struct BeamTerms {
    float b1, b2, b3, b4, b5, b6;
};
struct FlangeTerms {
    float f1, f2, f3, f4;
};

// Flexibility of the girders for one harmonic a = t·π/L.
class TransverseFlexibility {
  public:
    TransverseFlexibility(const TransverseInput& in, const SectionValues& sv, float a,
                          const engine::RealArray1& x);
    BeamTerms BeamFlexibility(const MemberDataValues& d) const;
    // Terms for a force at node j of girder k, times σ.
    FlangeTerms FlangeFlexibility(int node, float sigma, int girder,
                                  const MemberDataValues& d) const;

  private:
    float hT(const MemberDataValues& d) const;
    float eB(const MemberDataValues& d) const;
    const TransverseInput& in_;
    const SectionValues& sv_;
    float harmonic_;  // a = t·π/L
    const engine::RealArray1& x_;
    float shearModulus_;    // G = 0.425·E
    float flangeRigidity_;  // K = φ·Ec·ρ, per unit length of the deck flange
};

// Fills the influence lines IL(c, j, p) [n, m, P] and the diaphragm moment influence lines
// DL(t, s, p) [diaphragm harmonics, 3·(n − 1), P] for load positions 1 .. loadPositions.
// Both arrays must have those extents; their values are set to 0 first.
void BuildTransverseModel(const TransverseInput& in, const SectionValues& sv,
                          const engine::RealArray1& x, int loadPositions,
                          engine::RealArray3& influence, engine::RealArray3& diaphragm);

// Symmetric completion (equal sidewalks) and normalisation: at every load position the
// ordinates of all girders then sum to 1. The diaphragm lines are mirrored, not normalised.
// Throws engine::EngineError when a line holds a value that is not a finite number.
void CompleteInfluenceLines(const TransverseInput& in, engine::RealArray3& influence,
                            engine::RealArray3& diaphragm);

}  // namespace forsel
