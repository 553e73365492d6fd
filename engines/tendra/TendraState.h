#pragma once
// The state a Tendra run shares between its main program and its stages: the deck in the
// engine's units, the forces of DR, the open files and connection (TendraRun), and what the
// stages produce for one girder kind (GirderKindResult), which the main program reports and
// turns into table rows.
//
// Engine units: lengths in m, forces in t (10 kN), moments in t·m, stresses in t/m²
// (1 MPa = 100 t/m²), angles in radians unless a field says otherwise.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engines/common/EngineDatabase.h"
#include "engines/common/EngineError.h"
#include "engines/common/ForceArrays.h"
#include "engines/common/OneBased.h"
#include "engines/common/ReportText.h"
#include "engines/common/TendraDeck.h"

namespace tendra {

// Girder kinds: 1 the edge girder, 2 the middle girder (when reinforced on its own).
inline constexpr int kEdgeGirder = 1;
inline constexpr int kMiddleGirder = 2;
// The girder key of the tables and the report: "边梁" or "中梁".
std::string GirderKey(int kind);

// Check sections 1 to 20: 1 "支点截面", 2 "1/8截面", 3 "1/4截面", 4 "3/8截面",
// 5 "跨中截面", 6 to 20 "变截面1" to "变截面15". Another number throws engine::EngineError.
std::string SectionLabel(int section);
// The section numbers in design order for a girder with `count` check sections: mid-span to
// the support (5, 4, 3, 2, 1), then the variable sections 6, 7, ... count. A count beyond 20
// throws engine::EngineError.
std::vector<int> DesignOrder(int count);

inline constexpr float kPi = 3.1415926f;

// The files of a run, in the working directory.
struct TendraFiles {
    engine::EngineTextFile& report;  // <project base name>配筋计算结果.txt
    engine::ProgressFile& progress;  // process2.txt
    engine::EngineTextFile& fort18;  // numeric echo of report values, created when written
    engine::EngineTextFile& fort36;  // tendon rows of the middle girder, created when written
};

// The strengths and moduli of the deck in the engine's units, t/m² (the deck's MPa × 100),
// which PrepareRun takes from the deck once; the deck itself keeps them in MPa.
struct EngineStrengths {
    float concreteFcd = 0;                // fcd, t/m²
    float concreteFtk = 0;                // ftk, t/m²
    float tendonDesignStrength = 0;       // fpd, t/m²
    float controlStress = 0;              // σcon, t/m²
    float compressionTendonStrength = 0;  // f'pd, t/m²
    float tendonFpk = 0;                  // fpk, t/m²
    // The bed temperature difference Δt (°C) × 100: half the loss σl3 = 2·Δt, t/m²
    float halfTemperatureLoss = 0;
    float tendonModulus = 0;   // Ep, t/m²
    float precastModulus = 0;  // Ec of the precast girder, t/m²
    float castModulus = 0;     // Ec of the cast-in-place part, t/m²
};

// Everything read and converted before the girder loop.
struct TendraRun {
    // The deck as read, in the deck's units (TendraDeck.h) but for the first station abscissa
    // of both section blocks, which PrepareRun sets to 0.0 (the overhang is kept below).
    TendraDeck deck;
    EngineStrengths strengths;      // t/m²
    engine::GirderForces forces;    // M, V, VM of the NB computed girders, in t·m and t
    int computedGirderCount = 0;    // NB
    int girderKindCount = 1;        // ControlRecord value 8
    int tendonCount = 0;            // NT of the edge girder's tendon block
    engine::RealArray1 tendonArea;  // area of tendon 1..NT, m² (the area line, or value 2)
    // The tendons' mean area, m²: the mean of the area line, or PrestressMaterialRecord value
    // 2 without it; the middle girder's arrangement sets it to the mean of its own area line.
    float meanTendonArea = 0.0f;
    engine::RealArray2 layerAngle;  // rows 5 and 6 of the edge layer table in radians (2, L)
    float overhang = 0.0f;          // end overhang beyond the support, m
    bool overhangFlag = false;      // overhang > 0.00001 m
    engine::Database* db = nullptr;
    TendraFiles* files = nullptr;
};

// ------------------------------------------------------------ results of one girder kind

// Stresses at one node line, t/m², compression positive.
struct NodeLineStress {
    float normal = 0;
    float shear = 0;
    float principalTension = 0;
    float principalCompression = 0;
};

// Stresses of one tendon at a section, t/m².
struct TendonStress {
    float anchored = 0;   // after anchoring
    float effective = 0;  // permanent
    float maximum = 0;    // largest in service
};

// What the tendon design keeps for one check section (engine units).
struct SectionResult {
    int section = 0;  // check-section number 1..20
    // Area (m²), centroid height (m) and moment of inertia (m⁴) of the five section-property
    // categories: precast gross, precast net, precast transformed, composite net,
    // composite transformed.
    std::array<std::array<float, 5>, 3> properties{};
    float tendonCentroid = 0;                     // Yg, m above the bottom
    float resistance = 0;                         // flexural resistance, t·m
    float designMoment = 0;                       // t·m
    float compressionDepth = 0;                   // m
    float shortTermStress = 0;                    // σst, t/m²
    float longTermStress = 0;                     // σlt, t/m²
    float prestressStress = 0;                    // σpc, t/m²
    std::vector<float> inclinedPrincipalTension;  // node lines 1..NL+2, t/m²
    std::vector<NodeLineStress> serviceStress;    // persistent situation, node lines 1..NL+2
    std::vector<NodeLineStress> transientStress;  // transient situation, node lines 1..NL+2
    float stirrupSpacing = 0;                     // cm
    std::vector<TendonStress> tendons;            // tendons 1..NT
    // Where the section lies and the node lines its listings cover.
    float x = 0;        // distance from the support, m
    int nodeCount = 0;  // n: node lines of the section's outline (0: size of serviceStress − 2)
    int jointNode = 0;  // the node line where the cast-in-place part meets the precast girder
    // The prestress moments about the precast net centroid after anchoring (MPT) and
    // effective (MPL), t·m, for the prestress deflections.
    float initialPrestressMoment = 0;
    float effectivePrestressMoment = 0;
};

// A tendon's guide points as the arrangement leaves them (m; angle in radians).
struct TendonGuide {
    float radius = 0;
    float angle = 0;
    // All five guide points: anchor, start of the bend arc, end of the arc on the level part,
    // mid-span point, vertex of the guide lines (m).
    std::array<float, 5> px{}, py{};
    float area = 0;       // the tendon's own area (a strand's mean area in check mode), m²
    float anchor = 0;     // anchor distance (TendonAnchorRecord), m
    bool strand = false;  // a pre-tensioned strand of the check mode
};

// A tendon at an abscissa: its ordinate (m; kOutsideTendon where it does not reach), its
// slope, and whether it reaches the abscissa.
inline constexpr float kOutsideTendon = 100.0f;
struct TendonPoint {
    float y = kOutsideTendon;
    float slope = 0;  // rad, positive where the tendon falls towards mid-span
    bool present = false;
};

// The section of a girder kind at an abscissa.
struct SectionAtX {
    float precastArea = 0;   // precast gross area, m²
    float fullArea = 0;      // precast and cast-in-place, m²
    float height = 0;        // girder height HX(NN), m
    float narrowestWeb = 0;  // the smallest calculation width of node lines 1..NN − 1, m
};

// One tendon layer at mid-span.
struct MidspanLayer {
    int tendons = 0;
    float height = 0;  // mm
};

// One position of the inclined-section shear check.
struct ShearPosition {
    float x = 0;               // m from the support
    float resistance = 0;      // kN
    float designShear = 0;     // t
    float stirrupSpacing = 0;  // cm
    float stirrupArea = 0;     // cm²
};

struct GirderKindResult {
    // Per check section, indexed by section number − 1 (sections 1..N, N = sections.size()).
    std::vector<SectionResult> sections;
    int shearPositionCount = 0;           // NSHEAR
    int midspanLayerCount = 0;            // tendon layers at mid-span
    std::vector<float> controlStress;     // jacking stress of tendon 1..NT, t/m²
    std::vector<TendonGuide> tendons;     // tendons 1..NT in the order of the tendon table
    std::vector<ShearPosition> shear;     // the shear check positions in their order
    std::array<float, 11> deflections{};  // m, in the order of 主梁挠度表
    // Support shears of the precast girder and the cast-in-place part (LoadCaseRow 9 and 10)
    // from the shear envelope of the tendon design, t.
    float precastSupportShear = 0;
    float castSupportShear = 0;
    float precastAreaAtSupport = 0;  // Ap at x = 0, m²
    float fullAreaAtSupport = 0;     // At at x = 0, m²
    float tendonWeight = 0;          // t, summed by the tendon-length listing

    // Kept by the tendon design for the stages after it.
    int blockSelector = 2;       // KSEL
    int bentTendonCount = 0;     // NBENT: tendons 1..NBENT are bent
    float importanceFactor = 0;  // γ0
    // Left by the tendon design for the shear, deflection and report stages.
    std::vector<MidspanLayer> midspanLayers;  // the tendon layers at mid-span, bottom up
    std::vector<float> shearPositionX;        // XV(1..NSHEAR), m from the support
    // Envelopes by load-case row 1..17 and ForceSection 1..5 (index − 1): moments EM,
    // shears EV (t) and the moments that go with the shears EVM (t·m).
    std::array<std::array<float, 5>, 17> momentEnvelope{}, shearEnvelope{}, shearMomentEnvelope{};
    int strandCount = 0;   // check mode, pre-tensioned: strands (tendons 1..strandCount)
    float strandArea = 0;  // their mean area, m²
    // Tendon t (1..NT) at abscissa x, and the section at x (the tendon arrangement and the
    // section properties of the girder kind).
    std::function<TendonPoint(int, float)> tendonAt;
    std::function<SectionAtX(float)> sectionAt;
};

// Ends the run early with 1001, 1002 or 1003 (the tendon arrangement or design failed).
class TendonStop : public engine::EngineError {
  public:
    TendonStop(const std::string& message, int code) : engine::EngineError(message, code) {}
};

}  // namespace tendra
