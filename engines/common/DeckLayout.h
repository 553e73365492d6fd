#pragma once
// The deck's transverse layout as Forsel lays out its nodes, and the limit the wheel search
// keeps to: one rule for Forsel, which places the wheels on the nodes, and for the main
// program's data check, which refuses a carriageway the search would refuse before anything
// is written.
//
// Units: m. Single precision sums, as the transverse model works.

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace engine::rules {

// What the node layout reads of the deck.
struct DeckNodeLayout {
    int girderCount = 1;          // n = 主梁片数
    int nodesPerGirder = 1;       // m = girder node count (at least 1)
    bool equalSidewalks = false;  // both sidewalks alike: the right edge mirrors the left
    float middleSpacing = 0;      // sm: spacing of the middle girders
    float edgeOverhang = 0;       // ee: edge girder axis to the left deck edge
    float edgeSpacing = 0;        // se: spacing of the edge and the next girder
    float edgeCellWidth = 0;      // T(3) of the edge girder's torsion dimensions
    float middleCellWidth = 0;    // T(3) of a middle girder's
};

// All node abscissae x(1) .. x(P), P = 2nm + 1, at [p − 1]: x(1) = 0; each girder k from
// its left boundary node b = 2m·(k − 1) + 1 to its right one b + 2m, the 2m − 1 nodes
// between covering its cell width evenly about its axis; then, with equal sidewalks, the
// mirror of the left edge about the middle node onto the right one.
std::vector<float> LayoutDeckNodes(const DeckNodeLayout& deck);

// Width of the node layout x(P) − x(1).
double LayoutWidth(const DeckNodeLayout& deck);

// The wheel search may reach this far beyond the node layout on either side, m: a search
// range wider than the layout by more is a deck value far beyond the deck.
inline constexpr double kWheelReachBeyondLayout = 40.0;

// Whether a wheel search over a range of start positions (m) stays within reach of a layout
// this wide.
inline bool WheelRangeWithinReach(double range, double layoutWidth) {
    return range <= layoutWidth + kWheelReachBeyondLayout;
}

// The data check's side of the rule: a vehicle whose outer wheels keep their distances from
// the kerbs (those of the codes' vehicles all do) searches a range no wider than the
// carriageway, so a carriageway within reach of the girders' layout is not refused for
// them. Empty when it is; otherwise the refusal, naming both widths.
std::string CarriagewayBeyondLayout(double carriagewayWidth, const DeckNodeLayout& deck);

// The web thickness T(6) of a girder's torsion dimensions as the distribution takes it: 5 mm
// thinner where the girder's flanges would meet the next girder's exactly (T(3) + T(6) equal
// to the middle girders' spacing), which would leave no joint between them. cellWidth is
// T(3), m.
float WebAsTaken(float middleSpacing, float cellWidth, float web);

// Member data of girder k (1-based) across the deck: D(1..8), the torsion dimensions of its
// kind, at [i − 1]; D(9) and D(10), the distances from its axis to its left and right boundary
// (m). Girder 1 is an edge girder (kind 1) with the edge overhang on its left; so is girder n
// of a deck whose sidewalks are alike, mirrored; every other girder is a middle girder (kind
// 2) with half the middle spacing on either side. Girder 2 of two on such a deck is thus the
// mirrored edge girder.
struct GirderMember {
    std::array<float, 10> dimensions{};
    int kind = 2;
};
GirderMember MemberOf(const DeckNodeLayout& deck, const std::array<float, 8>& edgeTorsion,
                      const std::array<float, 8>& middleTorsion, int girder);

// Torsion constant of a girder's section (m⁴), as the transverse model takes it: d holds
// D(1) .. D(10) at [i − 1], the girder's eight torsion dimensions and the deck widths left and
// right of its axis, and topHeight is the height H of the section's top node line (m).
// Rectangles for T girders and slabs (section codes 20 to 49), one closed cell otherwise. A
// constant of 0 or none (not finite) leaves the girders without torsional stiffness, and the
// distribution's influence lines cannot be computed.
float GirderTorsionConstant(int sectionCode, const std::array<float, 10>& d, float topHeight);

// π of the transverse model's harmonics a = t·π/L.
inline constexpr float kHarmonicPi = 3.1415925f;

// The shear modulus the transverse model takes for a girder of modulus E (MPa): G = 0.425·E.
inline float GirderShearModulus(float modulus) {
    return 0.425f * modulus;
}

// Twist of a girder under a unit torque for the harmonic a (1/m): hT = 1/(G·JT·a²).
inline float GirderTwist(float shearModulus, float torsionConstant, float a) {
    return 1.0f / (shearModulus * torsionConstant * a * a);
}

// Whether a girder of torsion constant JT (m⁴) has the torsional stiffness the distribution's
// influence lines are computed with: JT above 0 and finite, and the girder's twist under the
// first harmonic (a = π/L) small enough to be squared in single precision, as the elimination
// of the joint forces does. Otherwise the influence lines cannot be computed. E is the precast
// girder's modulus (MPa), L the span (m).
bool HasTorsionalStiffness(float torsionConstant, float modulus, float span);

}  // namespace engine::rules
