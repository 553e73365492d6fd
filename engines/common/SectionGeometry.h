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

// The section blocks of a deck together with the outline and the property block of the last
// computed position. A position outside every station interval leaves the outline, the
// property block and the caller's areas as they were, so a caller reads them right after
// the call.
class GirderSections {
  public:
    // girderCount: girders across the deck (girder 1 and girder girderCount use the edge
    // block). modularRatio: ν = modulus of the cast-in-place part / modulus of the girder.
    GirderSections(SectionBlock edge, SectionBlock middle, int girderCount, float modularRatio);

    // The block of girder g (1-based): the edge block for the two outer girders.
    const SectionBlock& BlockOf(int g) const;

    // Fills the outline at x, which lies between stations k and k + 1 (1-based) of girder g.
    void InterpolateOutline(float x, int g, int k);

    // Area of the precast girder without the joint (apOut) and plain area of all strips
    // (aOut) at x; fills the property block. Returns false, changing nothing, when no
    // station interval contains x.
    bool SectionPropertiesAt(float x, float& apOut, float& aOut, int g);

    const SectionPropertyBlock& Properties() const { return properties_; }
    // Node-line count of the outline and its heights and widths (1-based).
    int OutlineCount() const { return outlineCount_; }
    float OutlineHeight(int j) const;
    float OutlineWidth(int j) const;

  private:
    static void Check(const SectionBlock& block, const char* kind);

    SectionBlock edge_;
    SectionBlock middle_;
    int girderCount_;
    float modularRatio_;
    // Outline of the last call, sized for the largest station; entries a call does not
    // fill keep their earlier values.
    std::vector<float> outlineHeight_;  // node line j's height above the bottom, m
    std::vector<float> outlineWidth_;   // node line j's width, m
    int outlineCount_ = 0;
    SectionPropertyBlock properties_;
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
