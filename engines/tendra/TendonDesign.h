#pragma once
// The tendon design of one girder kind: force envelopes, the trials (arrangement, flexural
// check and the section steps of the losses and stresses at every check section), and in
// check mode the one pass over the given tendons. DesignState is what a trial works on;
// the losses and stresses (Losses.h) read and fill it too.

#include <array>
#include <vector>

#include "engines/tendra/Losses.h"
#include "engines/tendra/SectionProperties.h"
#include "engines/tendra/TendonArrangement.h"
#include "engines/tendra/TendraState.h"
#include "engines/tendra/TendraTables.h"

namespace tendra {

// Envelope E(r, c) over the girders of one kind, r = 1..17, c = 1..5.
using Envelope = engine::RealArray2;

struct DesignState {
    TendraRun* run = nullptr;
    int kind = 1;
    bool checkMode = false;
    float span = 0;     // L
    float alphaEp = 0;  // Ep / Ec
    float gamma0 = 0;   // importance factor
    int blockSelector = 2;
    float precastTopAtMidspan = 0;  // hm
    Envelope em{engine::kLoadCaseRows, engine::kForceSections};
    Envelope ev{engine::kLoadCaseRows, engine::kForceSections};
    Envelope evm{engine::kLoadCaseRows, engine::kForceSections};
    int supportShearGirder = 0;  // GIR
    std::array<float, 6> xq{};   // design abscissae at [1..5]
    std::array<float, 6> mu{};   // design moments at [1..5]
    LayerTable layers;
    Arrangement arrangement;
    std::vector<float> controlStress;  // CON(t), t/m²
    // Set once per trial by PrepareTrialLosses.
    LossMaterial loss;
    std::vector<AnchorSet> anchorSets;  // tendon t at [t − 1]; post-tensioned tendons only
    bool useBatches = false;            // check mode, post-tensioned girder
    TensionBatches batches;

    // The current section.
    int section = 0;  // check-section number
    SectionOutline outline;
    float precastDrop = 0;  // dd: the precast top below its mid-span height
    struct TendonAtSection {
        bool present = false;
        float y = 100.0f;
        float slope = 0, sinSlope = 0, cosSlope = 1;
        float area = 0;  // Ap(t): the tendon's area, the strand area for strands in check mode
    };
    std::vector<TendonAtSection> tendonAt;    // tendon t at [t − 1]
    std::array<float, 18> mx{}, vx{}, vmx{};  // internal forces at the section, rows 1..17
};

// Steel of the flexural check at a section.
struct SteelForce {
    float y = 0;      // height above the bottom, m
    float force = 0;  // t
};

// Flexural resistance of a section from its outline (running areas of categories 4),
// the tension steel and the compression steel, each as forces at heights.
struct FlexureResult {
    float resistance = 0;        // Mu, t·m
    float compressionDepth = 0;  // XC, m
    float boundary = 0;          // yb without compression steel, m
};
FlexureResult FlexuralResistance(const SectionOutline& o, float fcd,
                                 const std::vector<SteelForce>& tension,
                                 const std::vector<SteelForce>& compression);

// Category c2 := category c1 with the area dA (negative for ducts) at the height yg.
void AddTendonArea(SectionProperties& p, int c1, int c2, float dA, float yg);

// The first tendon-count estimate: the design moment at mid-span over the force of one
// tendon on a lever arm of 0.9·h, cut toward zero; no fewer than 0 and no more than one
// beyond the most tendons a layer table holds.
int FirstTendonEstimate(float midspanMoment, float height, float fpd, float meanArea);

// Trials a girder kind may take before the design gives up.
inline constexpr int kMaxTrials = 500;

}  // namespace tendra
