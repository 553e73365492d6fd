#pragma once
// Girder section geometry shared by the engines: a girder is described by stations along
// the span, each with a stack of node lines (height above the bottom edge and width). From
// that description come the area and moment of inertia of the precast girder and of the
// composite section at any position along the span.
//
// Everything is single precision; lengths in m, areas in m², moments of inertia in m⁴.

#include <array>
#include <string>
#include <vector>

#include "engines/common/EngineError.h"
#include "engines/common/OneBased.h"

namespace engine {

// Raised for a section description that the geometry cannot be computed from: a fault of the
// project's section data, which the engine reports like any other input fault.
class SectionGeometryError : public EngineError {
  public:
    explicit SectionGeometryError(const std::string& message) : EngineError(message) {}
};

// y on the straight line through (x1, y1) and (x2, y2) at x. x1 = x2 divides by zero.
float Interpolate(float x1, float x2, float y1, float y2, float x);

// One trapezoidal strip between the heights y1 (width b1) and y2 (width b2).
struct TrapezoidStripResult {
    float yc = 0;  // centroid height, m
    float A = 0;   // area, m²
    float S = 0;   // static moment about the reference height y0, m³
    float I = 0;   // moment of inertia about y0, m⁴
};
TrapezoidStripResult TrapezoidStrip(float y0, float y1, float y2, float b1, float b2);

// The engines take a girder's first section from the support on, wherever its change point
// lies: its distance from the left support, m.
inline constexpr float kFirstStationAbscissa = 0.0f;

// One station (section change point) of a girder.
struct SectionStation {
    float x = 0;                 // distance from the left support, m
    int compositeNodeCount = 0;  // node lines of the whole section (组合后节线数)
    int precastNodeCount = 0;    // node lines of the precast girder alone (组合前节线数)
    float topChordWidth = 0;     // 上缘计算宽度, m (kept, not used here)
    float bottomChordWidth = 0;  // 下缘计算宽度, m (kept, not used here)
    std::vector<float> heights;  // node-line heights above the bottom edge, bottom first, m
    std::vector<float> widths;   // node-line widths, m
};

// The stations of one girder kind (edge or middle).
struct SectionBlock {
    std::vector<SectionStation> stations;
    float jointWidth = 0;  // width bj of the cast-in-place joint taken out of the precast girder, m
};

// Section properties at one position, about the section's own centroidal axis.
struct SectionPropertyBlock {
    float Ap = 0;  // precast area without the joint, m²
    float yp = 0;  // precast centroid height above the bottom edge, m
    float Ip = 0;  // precast moment of inertia, m⁴
    float At = 0;  // composite (transformed) area, cast-in-place strips at the modular ratio, m²
    float yt = 0;  // composite centroid height, m
    float It = 0;  // composite moment of inertia, m⁴
};

// One node line: height above the bottom edge and width, m.
struct NodeLine {
    float h = 0;
    float w = 0;
};

// Two stations whose node lines cannot be made to correspond: their heights span different
// ranges (the girder's depth changes between them) and their node-line counts differ too.
// Carries the two stations' lists as far as they were merged, for a diagnostic.
class StationsDoNotCorrespond : public SectionGeometryError {
  public:
    StationsDoNotCorrespond(const std::string& message, std::vector<NodeLine> first,
                            std::vector<NodeLine> second)
        : SectionGeometryError(message), first_(std::move(first)), second_(std::move(second)) {}
    const std::vector<NodeLine>& first() const { return first_; }
    const std::vector<NodeLine>& second() const { return second_; }

  private:
    std::vector<NodeLine> first_;
    std::vector<NodeLine> second_;
};

// Makes stations i1 and i2 (1-based) of the block carry the same node-line heights, so that
// node line j of one corresponds to node line j of the other: each station's heights that
// the other lacks are inserted into the other, with the width interpolated between its own
// neighbouring node lines (a height outside its range is not inserted), and a step (two node
// lines at one height) that one station has more often than the other is repeated there as
// a strip of no height. Stations whose heights span different ranges (a girder whose depth
// changes between them) and carry as many node lines keep their lines, which then correspond
// by number. The precast node-line counts grow by the lines inserted below the precast top.
// The stations keep the corresponding lines: a second call changes nothing. blockName
// ("边梁", "中梁") names the block in the refusal of stations that differ in range and in
// count (StationsDoNotCorrespond).
void InterpolateOutline(SectionBlock& block, int i1, int i2, const std::string& blockName);

// The section of a girder at one position.
struct SectionAtPosition {
    float x = 0;                // abscissa, m
    int count = 0;              // node lines
    int precastCount = 0;       // precast node lines of the upper station around x
    int lowerPrecastCount = 0;  // the same count at the lower station
    // Node line j's height and width (j = 1 .. count), m; the running area and static moment
    // about the bottom edge from the bottom up to node line j (entry 1 = 0), the strips above
    // the precast girder weighted by the modular ratio, m² and m³.
    RealArray1 height;
    RealArray1 width;
    RealArray1 runningArea;
    RealArray1 runningMoment;
    float precastArea = 0;  // precast strips without the joint, m²
    float plainArea = 0;    // all strips at full width, unweighted, m²
    // Precast girder (Ap, yp, Ip) and composite section (At, yt, It).
    SectionPropertyBlock properties;
    float topChordWidth = 0;     // 上缘计算宽度 of the upper station, m
    float bottomChordWidth = 0;  // 下缘计算宽度 of the upper station, m
};

// The section of the block at x, interpolated between the two stations around it once their
// node lines correspond (InterpolateOutline): on a station, that station's own section. An x
// on an inner station lies in two intervals; both are made to correspond and the upper one
// stands. False, leaving `out` as it was, when no interval holds x. The joint of width
// block.jointWidth is taken out of the top precast strip.
bool SectionAt(SectionBlock& block, float x, float modularRatio, const std::string& blockName,
               SectionAtPosition& out);

// The section blocks of a deck together with the section of the last computed position. A
// position outside every station interval leaves the section, the property block and the
// caller's areas as they were, so a caller reads them right after the call. The blocks'
// station pairs are made to correspond as they are visited (InterpolateOutline).
class GirderSections {
  public:
    // girderCount: girders across the deck (girder 1 and girder girderCount use the edge
    // block). modularRatio: ν = modulus of the cast-in-place part / modulus of the girder.
    GirderSections(SectionBlock edge, SectionBlock middle, int girderCount, float modularRatio);

    // The block of girder g (1-based): the edge block for the two outer girders.
    const SectionBlock& BlockOf(int g) const;

    // Area of the precast girder without the joint (apOut) and plain area of all strips
    // (aOut) of girder g at x (SectionAt); fills the property block. Returns false, changing
    // nothing, when no station interval contains x.
    bool SectionPropertiesAt(float x, float& apOut, float& aOut, int g);

    // The section of girder g at x (SectionAt) into `out`; false, leaving it as it was, when
    // no station interval contains x.
    bool SectionAt(float x, int g, SectionAtPosition& out);

    float ModularRatio() const { return modularRatio_; }
    // The blocks as they stand, the station pairs visited so far made to correspond.
    const SectionBlock& EdgeBlock() const { return edge_; }
    const SectionBlock& MiddleBlock() const { return middle_; }

    const SectionPropertyBlock& Properties() const { return section_.properties; }
    // Node-line count of the section and its heights and widths (1-based).
    int OutlineCount() const { return section_.count; }
    float OutlineHeight(int j) const { return section_.height(j); }
    float OutlineWidth(int j) const { return section_.width(j); }

  private:
    SectionBlock& BlockFor(int g);

    SectionBlock edge_;
    SectionBlock middle_;
    int girderCount_;
    float modularRatio_;
    SectionAtPosition section_;  // of the last position found
};

// The sections at mid-span the distribution takes for its girders: those of girders 1 and 2
// (edge, then middle) at x = L/2, in that order, as SectionPropertiesAt finds them. A mid-span
// outside a girder's stations keeps what the girder before it gave (zeros for the first).
struct MidSpanSection {
    float inertia = 0;    // It of the composite (transformed) section, m⁴
    float topHeight = 0;  // height of the top node line above the bottom edge, m
};
std::array<MidSpanSection, 2> MidSpanSections(GirderSections& sections, float span);

}  // namespace engine
