#pragma once
// The girder's cross-section at any abscissa for the tendon design: the outline (node-line
// heights and widths between the two stations around the abscissa, once their node lines
// correspond one to one), the calculation widths at the top and bottom edges, the running
// area and static moment from the bottom edge up to every node line (the cast-in-place part
// weighted by the modular ratio), and the precast and composite section properties.
//
// Engine units: m, m², m³, m⁴.

#include <array>
#include <filesystem>

#include "engines/common/OneBased.h"
#include "engines/common/SectionGeometry.h"
#include "engines/tendra/TendraState.h"

namespace tendra {

// Section-property categories: 1 precast girder, 2 precast net section, 3 precast
// transformed section, 4 composite section, 5 composite transformed section.
// properties[row][category − 1], rows 0 area, 1 centroid height above the bottom, 2 moment
// of inertia about the category's own centroid (the layout of SectionResult::properties).
using SectionProperties = std::array<std::array<float, 5>, 3>;
inline constexpr int kAreaRow = 0;
inline constexpr int kCentroidRow = 1;
inline constexpr int kInertiaRow = 2;

struct SectionOutline {
    float x = 0;           // abscissa, m
    int count = 0;         // NN: node lines
    int precastCount = 0;  // node lines of the precast girder (its top is node line precastCount)
                           // at the upper station around x: the strips below it weigh 1
    int lowerPrecastCount = 0;         // NNPRE: the same count at the lower station around x
    engine::RealArray1 height;         // HX(1..NN + 2); NN + 1, NN + 2 the centroid lines
    engine::RealArray1 width;          // WX(1..NN + 2)
    engine::RealArray1 calcWidth;      // WXE: WX with the bottom and top calculation widths
    engine::RealArray1 runningArea;    // ACUM(1..NN), ACUM(1) = 0
    engine::RealArray1 runningMoment;  // SCUM(1..NN), about the bottom edge
    SectionProperties properties{};    // categories 1 and 4 filled, the others 0
    float precastArea = 0;             // APRE: precast area without the joint strip
    float plainArea = 0;               // ATOT: all strips at full width, unweighted
    float castInPlaceWeight = 1;       // modular ratio on the strips above the precast top

    float top() const { return height(count); }
};

// u: U interpolated where T equals v over the indices lo..hi (T sorted either way along its
// index); below or beyond the table the first or last interval is extended; an interval of
// two equal T values gives U at its start.
float LookupInterpolate(int lo, int hi, float v, const engine::RealArray1& t,
                        const engine::RealArray1& u);

// The section blocks of a run for the tendon design: the engines' one section at a position
// (engine::SectionAt), whose station pairs keep their corresponding node lines for the rest
// of the run.
class TendraSections {
  public:
    explicit TendraSections(const TendraRun& run);
    // girderCount: ControlRecord value 7 (the last girder uses the edge block);
    // modularRatio: modulus of the cast-in-place part / modulus of the girder; dumpFile: where
    // the node lines of two stations that cannot be made to correspond are written.
    TendraSections(engine::SectionBlock edge, engine::SectionBlock middle, int girderCount,
                   float modularRatio, std::filesystem::path dumpFile = "ceshi.dat");

    // The outline and categories 1 and 4 of girder kind `kind` at x. False, leaving `out`
    // untouched, when x lies outside the stations of the girder kind's block. Throws
    // engine::SectionGeometryError for two stations whose node lines cannot be made to
    // correspond, once their lists are in the dump file.
    bool At(float x, int kind, SectionOutline& out);

    // The block of girder kind `kind`: the edge block for kind 1 and for the last girder.
    const engine::SectionBlock& BlockOf(int kind) const;
    // The blocks as they stand, with the node lines of the station pairs visited so far made
    // to correspond.
    const engine::SectionBlock& EdgeBlock() const { return sections_.EdgeBlock(); }
    const engine::SectionBlock& MiddleBlock() const { return sections_.MiddleBlock(); }

  private:
    // The refusal of two stations that cannot be made to correspond, once their node lines
    // are written to the dump file.
    engine::SectionGeometryError Dumped(const engine::StationsDoNotCorrespond& e) const;

    engine::GirderSections sections_;
    std::filesystem::path dumpFile_;
};

// Static moment about the height yr of the outline's area between the heights y1 and y2,
// over the node-line widths (linear between node lines) and with the cast-in-place strips
// weighted by the modular ratio: the same area as the running area, so that the compression
// zone found from the running area carries, times fcd, the force it balances. 0 when
// y1 >= y2.
float OutlineStaticMoment(const SectionOutline& o, float y1, float y2, float yr);

}  // namespace tendra
