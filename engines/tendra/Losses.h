#pragma once
// Tendon losses and the concrete stresses of one check section.
//
// The tendon design calls these for every check section of a trial, in this order:
//   once per trial, for each post-tensioned tendon:   FrictionAndAnchorSet
//   per section, stresses after anchoring (one of):   AnchorPostTensionedDesign,
//                                                     AnchorPretensioned,
//                                                     AnchorPostTensionedCheck (+ batches)
//   per section, long-term losses:                    LongTermLosses
//   per section, node-line stresses, crack checks
//   and the stirrup spacing:                          SectionStresses
//   and StoreSectionStresses copies the results into the section's SectionResult.
//
// PrepareTrialLosses and SectionStressSteps run these steps for the tendon design's trial
// state (DesignState, TendonDesign.h).
//
// Everything is in the engine's units (m, t, t·m, t/m²; angles in radians) except the
// principal tensile stresses of NodeLineStresses, which are in MPa as the code checks them.
// Stresses are positive in compression; a bending stress at height y is (y − yc)·M/I.
// Tendon and node-line indices are 0-based in the vectors (tendon t of the deck is
// tendons[t − 1]).

#include <array>
#include <filesystem>
#include <functional>
#include <vector>

#include "engines/tendra/TendraState.h"

namespace tendra {

// The material values the losses use, engine units (taken from the deck and the run's
// strengths by LossMaterialFrom).
struct LossMaterial {
    float Ep = 0;            // tendon modulus, t/m²
    float alphaEp = 0;       // Ep / Ec
    float zeta = 0;          // relaxation coefficient
    float mu = 0;            // duct friction coefficient
    float kappa = 0;         // wobble coefficient, 1/m
    float anchorSlip = 0;    // anchorage deformation Δl, m
    float creep = 0;         // final creep coefficient φ∞
    float shrinkage = 0;     // final shrinkage strain εcs
    float As = 0, as = 0;    // tension bars: area (m²) and centroid height (m)
    float Asc = 0, asc = 0;  // compression bars: area (m²) and centroid height (m)
    float alphaEs = 0;       // factor on the bar areas
    float Asv = 0;           // stirrup area, m²
    float fsv = 0;           // stirrup strength, MPa
    float fpk = 0;           // tendon strength, t/m²
    float ftk = 0;           // concrete tensile strength, t/m²
    float deltaT = 0;        // 100·Δt, half the pedestal temperature loss σl3, t/m²
};
// From run.deck (its units) and run.strengths (t/m²); Ec = the precast girder's modulus.
LossMaterial LossMaterialFrom(const TendraRun& run);

// ------------------------------------------------------------------ friction, anchor set

// A post-tensioned tendon's guide abscissae and bend angle.
struct TendonPath {
    std::array<float, 4> x{};  // x1 anchor, x2 start of the bend, x3 end of the bend, x4 (L/2)
    float theta = 0;           // bend angle, rad: the slope at the anchor
    float control = 0;         // jacking (control) stress CON, t/m²
};

// The anchor-set zone of one tendon.
struct AnchorSet {
    float lf = 0;       // abscissa where SIGLF is taken, m
    float sigLf = 0;    // tendon stress at lf, t/m²
    float zoneEnd = 0;  // sections at x ≤ zoneEnd lie in the zone: lf, or L/2 when the anchor
                        // set reaches past mid-span, m
};

// slopeAt(x): the tendon's slope (rad, from the tendon geometry) at abscissa x.
// Friction loss at the guide points, FL(m) = (1 − e^−(μθm + κ(xm − x1)))·CON, the running
// integral D(m) = D(m−1) + (FL(m) − FL(m−1))·(xm + x(m−1) − 2x1)/Ep and the abscissa where D
// reaches Δl. When that lies beyond halfSpan, SIGLF is taken at halfSpan − 0.1 and lowered by
// (Δl − D(4))·0.5·Ep/(x4 − x1), and the zone takes in every section up to mid-span: the
// anchor set shortens the tendon there too, so mid-span keeps the mirrored stress and not
// the friction stress alone.
AnchorSet FrictionAndAnchorSet(const TendonPath& tendon, float halfSpan, const LossMaterial& m,
                               const std::function<float(float)>& slopeAt);

// The tendon's stress after friction and anchor set at abscissa x where its slope is phi:
// σf = CON·e^−(μ(θ − φ) + κ(x − x1)), mirrored to 2·SIGLF − σf inside the anchor-set zone
// (x ≤ zoneEnd).
float FrictionStress(const TendonPath& tendon, const AnchorSet& set, float x, float phi,
                     const LossMaterial& m);

// ------------------------------------------------------------------ the section's state

// Area, centroid height and moment of inertia of one section category.
struct SectionCategory {
    float A = 0, y = 0, I = 0;
};
// Categories: 1 precast gross, 2 precast net, 3 precast transformed, 4 composite net,
// 5 composite transformed (index category − 1).
using SectionCategories = std::array<SectionCategory, 5>;

// One tendon at the section.
struct SectionTendon {
    bool present = true;  // the tendon reaches the section
    float y = 0;          // height above the bottom, YT, m
    float phi = 0;        // slope at the section, rad
    float area = 0;       // Ap, m² (in check mode the strand area for the strands)
    float ownArea = 0;    // the tendon's own area of the tendon block, m²
    float ductArea = 0;   // duct area, m² (the strand area for strands)
    float friction = 0;   // stress after friction and anchor set here, t/m² (post-tensioned)
    float control = 0;    // CON, t/m²
    float x5 = 0;         // pre-tensioned: the guide abscissa X5, m
};

// Internal forces at the section by load-case row 1..17 (index row − 1): moments M (t·m),
// shears V (t) and the moments that go with the shears VM (t·m).
struct SectionForces {
    std::array<float, 17> M{}, V{}, VM{};
    float m(int row) const { return M.at(static_cast<std::size_t>(row - 1)); }
    float v(int row) const { return V.at(static_cast<std::size_t>(row - 1)); }
    float vm(int row) const { return VM.at(static_cast<std::size_t>(row - 1)); }
};

// The section a loss step works on, and the tendon stresses it produces (t/m², one per
// tendon; 0 for an absent tendon).
struct SectionLossState {
    SectionCategories category{};
    float y4 = 0;  // centroid of the composite section, m
    std::vector<SectionTendon> tendons;
    SectionForces forces;
    // Tendon stresses, t/m², tendon t at index t − 1:
    // TSA  after anchoring: σcon less the losses at transfer (friction and anchor set, elastic
    //      shortening; pre-tensioned σl2 + σl3 + σl4 + ½σl5m);
    // TSX  the long-term losses σl6 + σl5 (creep and shrinkage, relaxation), negative;
    // TSE  effective stress after all losses, TSA + σl6 + σl5 (pre-tensioned TSA + σl6 − ½σl5m);
    // TSM  TSE less αEp times the concrete's stress at the tendon from the moments of load-case
    //      rows 1 and 6 (pre-tensioned row 11) on the composite section.
    std::vector<float> TSA, TSX, TSE, TSM;
    float sigma5m = 0;  // pre-tensioned: the mean relaxation σl5m, half of it after anchoring

    const SectionCategory& cat(int c) const { return category.at(static_cast<std::size_t>(c - 1)); }
    // Clears the four stress arrays to NT zeros.
    void reset();
};

// ------------------------------------------------------------------ after anchoring

// Design mode, post-tensioned: TSA := friction stress − elastic shortening from the tendons
// tensioned before, in the order NBENT, NBENT − 1, …, 1, then NT, NT − 1, …, NBENT + 1.
void AnchorPostTensionedDesign(SectionLossState& s, int bentCount, const LossMaterial& m);

// Pre-tensioned strands (design mode: all tendons; check mode: strands 1..strandCount with the
// strand area strandArea). σl2 = Δl·Ep/(8·X5), σl3 = 2·Δt, σl4 elastic shortening of the mean
// force at the mean height, σl5m = 0.9ζ(0.52σ̄/fpk − 0.26)σ̄; TSA = CON − σl2 − σl3 − σl4 −
// 0.5σl5m. Keeps σl5m in s.sigma5m.
void AnchorPretensioned(SectionLossState& s, bool checkMode, int strandCount, float strandArea,
                        const LossMaterial& m);

// The tension batches of a check-mode post-tensioned girder: one batch per tendon in the
// deck's tendon order (tendon t is batch[t − 1]).
struct TensionBatches {
    int count = 0;
    std::vector<float> batch;
};
// The batch file of a girder kind: "ZL.out" for the edge girder, "ZL1.out" otherwise.
inline const char* TensionBatchFileName(int kind) {
    return kind == kEdgeGirder ? "ZL.out" : "ZL1.out";
}
// The records of the batch file, as its messages name them.
inline constexpr const char* kBatchCountRecord = "张拉批次数";
inline constexpr const char* kBatchRecord = "张拉批次";
// Reads NBATCH on the first line, then the NT batch numbers on the second. A missing file
// throws engine::EngineError naming it; a count or batch that is not a whole number from 1
// to NT (the batch no larger than the count), a line with fewer or more values, or text
// after the second line throws engine::DeckError naming the file and the line.
TensionBatches ReadTensionBatches(const std::filesystem::path& file, int tendonCount);

// The axial force (t) of a group of tendons at the section and its moment about the net
// centroid (t·m), Σ TSA·A·cos φ and Σ (y2 − YT)·TSA·A·cos φ, A the tendon's own area.
struct TendonForce {
    double N = 0, M = 0;
};
// The force of the present post-tensioned tendons (strandCount + 1..NT) of one batch, at
// their stresses TSA as they stand.
TendonForce BatchForce(const SectionLossState& s, int strandCount, const TensionBatches& batches,
                       int batch);
// Elastic shortening of tendon t from a force applied after it was anchored, t/m²:
// αEp times the net section's concrete stress at the tendon's height,
// αEp·(N/A2 + (y2 − YT(t))·M/I2).
double ElasticShortening(const SectionLossState& s, const TendonForce& f, int t,
                         const LossMaterial& m);

// Check mode, post-tensioned tendons strandCount + 1..NT: TSA := friction stress; then, from
// the last batch to the first, each tendon of an earlier batch loses the elastic shortening
// that the batch's own force causes at its height, once per later batch. A batch's force is
// taken at its tendons' stresses after the losses from the batches after it. Tendons of one
// batch are tensioned together and take nothing off each other. batches may be null (a
// pre-tensioned girder's bent tendons: friction only).
void AnchorPostTensionedCheck(SectionLossState& s, int strandCount, const TensionBatches* batches,
                              const LossMaterial& m);

// ------------------------------------------------------------------ long-term losses

// Creep and shrinkage σl6 = −0.9(Ep·εcs + αEp·σpc·φ∞)/(1 + 15ρρps), relaxation σl5 =
// −0.9ζ(0.52σ/fpk − 0.26)σ; TSX, TSE and TSM of every present tendon. In check mode,
// strandCount and strandArea give ΣAp.
void LongTermLosses(SectionLossState& s, bool pretensioned, bool checkMode, int strandCount,
                    float strandArea, const LossMaterial& m);

// ------------------------------------------------------------------ section stresses

// The node lines of the section: heights HX and calculation widths WXE of node lines
// 1..NN (bottom up), then the two centroid lines NN + 1 and NN + 2.
struct NodeLines {
    int count = 0;  // NN
    std::vector<float> height, width;
};

float BendingStress(float M, float y, float yc, float I);
float PrincipalTension(float sigma, float tau);      // MPa from t/m²
float PrincipalCompression(float sigma, float tau);  // t/m²
// Width at height y, interpolated over node lines 1..NN.
float WidthAt(const NodeLines& n, float y);
// Static moment about yr of the section between heights y1 and y2 (0 when y1 ≥ y2), the
// duct holes taken out when yr is the net centroid y2, the steel added transformed when yr is
// y3 or y5.
float StaticMomentBetween(const SectionLossState& s, const NodeLines& n, float y1, float y2,
                          float yr, float alphaEp);
// Normal stress at y from the tendon forces sig (TSA or TSE) on category c.
float PrestressNormalStress(const SectionLossState& s, float y, int c,
                            const std::vector<float>& sig);
// |S|·V / (Ic·b), S the static moment of the area below y about yc.
float ShearStressAt(const SectionLossState& s, const NodeLines& n, float y, int c, float V, float b,
                    float alphaEp);

// The stresses of one node line: persistent, transient and short-term situations.
struct NodeLineStresses {
    float SNP = 0, TAUP = 0, PTP = 0, PCP = 0;  // persistent (PTP in MPa)
    float SNT = 0, TAUT = 0, PTT = 0, PCT = 0;  // transient (PTT in MPa)
    float TAUS = 0, PTS = 0, PCS = 0;           // short-term (PTS in MPa)
};

struct SectionStressResult {
    std::vector<NodeLineStresses> node;           // node lines 1..NN + 2 (index k − 1)
    float sigmaSt = 0, sigmaPc = 0, sigmaLt = 0;  // bottom-edge crack-check stresses
    bool crackCheckFails = false;                 // design mode: the trial is abandoned
    float stirrupSpacing = 0;                     // STIR, cm
};

// How the crack check of the design mode is judged.
struct CrackRule {
    bool designMode = false;
    bool fullyPrestressed = false;  // ControlRecord value 13 = 1; otherwise an A-class member
    bool midspan = false;           // the section is 跨中截面 (section 5)
};

// Node-line stresses, the bottom-edge crack checks and the stirrup spacing of the section.
SectionStressResult SectionStresses(const SectionLossState& s, const NodeLines& n,
                                    const LossMaterial& m, const CrackRule& rule);

// Copies the tendon stresses and the stresses of r into section (t/m²; the principal tensile
// stresses converted from MPa).
void StoreSectionStresses(const SectionLossState& s, const SectionStressResult& r,
                          SectionResult& section);

// ------------------------------------------------------------------ inside a design trial

struct DesignState;

// Once per trial, after the control stresses are set and before the first section: the
// loss material, the anchor-set zone of every post-tensioned tendon (design mode: tendons
// 1..NT of a post-tensioned girder; check mode: tendons strandCount + 1..NT) and, in check
// mode on a post-tensioned girder, the tension batches of the girder kind's batch file.
void PrepareTrialLosses(DesignState& state);

// At one check section, after the flexural check and the section properties with ducts and
// tendons (`section.properties` holds categories 1 to 5, `section.tendonCentroid` Yg) and
// with state.outline extended by the two centroid lines: tendon stresses after anchoring
// and long-term losses, node stresses with the crack checks, principal stresses and the
// stirrup spacing, stored into `section`; for sections 1..5 also the prestress moments MPT
// and MPL. Returns false when a crack check of the design mode fails.
bool SectionStressSteps(DesignState& state, SectionResult& section);

}  // namespace tendra
