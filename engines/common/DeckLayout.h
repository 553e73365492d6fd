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

// Torsion constant of a girder's section (m⁴), as the transverse model takes it: d holds
// D(1) .. D(10) at [i − 1], the girder's eight torsion dimensions and the deck widths left and
// right of its axis, and topHeight is the height H of the section's top node line (m).
// Rectangles for T girders and slabs (section codes 20 to 49), one closed cell otherwise. A
// constant of 0 or none (not finite) leaves the girders without torsional stiffness, and the
// distribution's influence lines cannot be computed.
float GirderTorsionConstant(int sectionCode, const std::array<float, 10>& d, float topHeight);

// The data check's side of it: whether the distribution engine can compute with that
// constant (finite and not 0).
inline bool TorsionConstantUsable(float constant) {
    return constant != 0.0f && std::isfinite(constant);
}

}  // namespace engine::rules
