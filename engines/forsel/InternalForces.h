#pragma once
// Internal forces along the span: every load case of every computed girder at the five
// sections, then the impact factor and the combinations. Units kN, m, kN·m; single precision.

#include <functional>
#include <vector>

#include "engines/common/OneBased.h"
#include "engines/forsel/ForceArrays.h"
#include "engines/forsel/ImpactAndCombinations.h"
#include "engines/forsel/VehicleLoads.h"

namespace forsel {

// Areas of a girder at a position, as the section geometry gives them.
struct SectionAreas {
    float precast = 0.0F;           // precast area without the joint, m²
    float whole = 0.0F;             // plain area of all strips, m²
    float compositeArea = 0.0F;     // At, cast-in-place strips at the modular ratio, m²
    float compositeInertia = 0.0F;  // It, m⁴
};

// The section of girder g (1-based girder number across the deck) at x (m).
using SectionLookup = std::function<SectionAreas(float x, int girder)>;

struct InternalForceInput {
    float span = 0.0F;                   // L, m
    float transition = 0.0F;             // a, m: length over which η changes next to a support
    float carriagewayWidth = 0.0F;       // m
    float kerbSurfacing = 0.0F;          // surfacing thickness at the kerb, m
    float centreSurfacing = 0.0F;        // at the centre of the carriageway, m
    float precastUnitWeight = 0.0F;      // kN/m³
    float castUnitWeight = 0.0F;         // kN/m³
    float surfacingUnitWeight = 0.0F;    // kN/m³
    float precastModulus = 0.0F;         // MPa
    float sidewalkCrowd = 0.0F;          // kN/m² (a load per metre of girder after distribution)
    float fullDeckCrowd = 0.0F;          // kN/m²
    float sidewalkDead = 0.0F;           // kN/m²
    float railingDead = 0.0F;            // kN/m, one side
    float edgeDiaphragmWeight = 0.0F;    // one diaphragm of an edge girder, kN
    float middleDiaphragmWeight = 0.0F;  // one diaphragm of a middle girder, kN
    // 0 (diaphragms with the precast girder), 100 (cast in place) or the cast-in-place weight
    // of one diaphragm, kN.
    float installation = 0.0F;
    float checkLoadCode = 0.0F;               // 0 under the 2004 code
    int girderCount = 1;                      // n, girders across the deck
    int diaphragmCount = 1;                   // intermediate diaphragms per girder, at least 1
    float importanceFactorTimes100 = 100.0F;  // γ0 × 100
    TrainSource traffic;                      // vehicle class, family, special vehicle, span
    // CF(g, q, k) of the computed girders: q = 1 mid-span, 2 support; load kinds k = 1..13.
    engine::RealArray3 coefficients;
    std::vector<int> governingLanes;    // per computed girder
    std::vector<float> edgeStations;    // station abscissae of the edge girder, m
    std::vector<float> middleStations;  // station abscissae of the middle girder, m

    int computedGirders() const { return coefficients.extent(1); }
    float gamma0() const { return importanceFactorTimes100 / 100.0F; }  // importance factor
    float etaMid(int g, int k) const { return coefficients(g, 1, k); }
    float etaSup(int g, int k) const { return coefficients(g, 2, k); }
    int lanesOf(int g) const { return governingLanes.at(static_cast<std::size_t>(g - 1)); }
    // Deck surfacing per metre of span: mean thickness × carriageway width × unit weight.
    float surfacingLoad() const {
        return (kerbSurfacing + centreSurfacing) / 2.0F * carriagewayWidth * surfacingUnitWeight;
    }
};

struct LoadEffects {
    GirderForces forces;                  // rows 1..17 after the combinations
    std::vector<DynamicFactor> dynamics;  // per computed girder
};

// Fills every load case and forms the combinations.
LoadEffects ComputeLoadEffects(const InternalForceInput& input, const SectionLookup& sections);

// Abscissa of evaluation point c (1..10) and the section it fills.
float EvaluationAbscissa(int point, float span);
int EvaluationSection(int point);

}  // namespace forsel
