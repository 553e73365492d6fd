#pragma once
// Where the tendons of a girder kind lie: the layers filled in order, every tendon's guide
// points (a straight incline from the anchor, a circular arc and a level part to mid-span,
// the half span from the support at x = 0 to x = L/2), the early ending of pre-tensioned
// strands, and the abscissae at which the girder is examined. In check mode the tendons are
// taken as entered in the deck.

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engines/common/OneBased.h"
#include "engines/tendra/TendraState.h"

namespace tendra {

inline constexpr int kMaxTendons = 40;
inline constexpr int kMaxLayers = 15;

// A tendon's guide points: (X1, Y1) anchor, (X2, Y2) start of the arc, (X3, Y3) end of the
// arc, (X4, Y4) end of the level part, (X5, Y5) the vertex of incline and level; angle θ of
// the incline (rad) and arc radius R (for an early-ending strand: the abscissa where it ends).
struct Tendon {
    float theta = 0;
    float radius = 0;
    std::array<float, 6> x{};  // x[1..5]
    std::array<float, 6> y{};  // y[1..5]
};

// Height and slope of a tendon at an abscissa; present is false outside the tendon.
TendonPoint TendonOrdinateAt(const Tendon& t, float x);

// The layer table a girder kind is designed with: rows 1..6 per layer as in the deck
// (height mm, tendons, bent tendons, parity rule, bend angles in 0.01°), the bend angles
// in radians, and the per-tendon anchors and areas.
struct LayerTable {
    engine::RealArray2 rows;   // (row 1..6, layer 1..L)
    engine::RealArray2 angle;  // (1..2, layer 1..L), rad
    int layerCount() const { return rows.empty() ? 0 : rows.extent(2); }
    // The whole-number rows of layer i, rounded to the nearest integer.
    int heightMm(int i) const { return WholeRow(1, i); }    // layer height (mm)
    int tendons(int i) const { return WholeRow(2, i); }     // tendons of the layer
    int bent(int i) const { return WholeRow(3, i); }        // tendons bent up
    int parityRule(int i) const { return WholeRow(4, i); }  // 0 none, 1 odd, 2 even
    std::vector<float> anchor;                              // tendon 1.. (m)
    std::vector<float> area;                                // tendon 1.. (m²)
    float meanArea = 0;                                     // PrestressMaterialRecord value 2
    // Anchor and area of tendon t; a tendon beyond the deck's list has anchor 0 and the
    // mean area.
    float anchorOf(int t) const;
    float areaOf(int t) const;

  private:
    int WholeRow(int r, int i) const { return static_cast<int>(std::lround(rows(r, i))); }
};

// What ArrangeTendons is given for one trial.
struct ArrangeInput {
    int kind = 1;
    float halfSpan = 0;             // L/2
    std::array<float, 6> xq{};      // design abscissae 0, L/8, .. L/2 at [1..5]
    std::array<float, 6> mu{};      // design moments there (t·m) at [1..5]
    float precastTopAtMidspan = 0;  // hm
    int blockSelector = 2;          // KSEL
    bool overhangFlag = false;
    std::vector<float> innerStations;  // the girder kind's own inner station abscissae
    float firstStationTop = 0;         // top height of the first station of the KSEL block
};

// A layer as the arrangement uses it: its height, the tendons placed in it and how many
// of them are bent up.
struct UsedLayer {
    int heightMm = 0;  // mm above the bottom
    int tendons = 0;
    int bent = 0;
};

// The arrangement of one trial and the trial counters of the girder kind.
struct Arrangement {
    int tendonCount = 0;                             // NT
    int layersUsed = 0;                              // NLAYUSED
    int bentCount = 0;                               // NBENT: tendons 1..NBENT are bent
    bool lastLayerFull = false;                      // FULLFLAG = 100
    std::array<UsedLayer, kMaxLayers + 1> layers{};  // layer i at [i]
    std::vector<Tendon> tendons;                     // tendon t at [t − 1]
    std::vector<float> checkSections;                // XSEC
    std::vector<float> shearPositions;               // XV
    int trials = 0;                                  // NTRIAL
    int repeats = 0;                                 // NREPEAT
    std::vector<int> history;                        // NTHIST, one per trial
    int strandCount = 0;                             // check mode
    float strandArea = 0;                            // check mode
};

// Steps a vertex of a bent tendon may be moved by to reach the least radius.
inline constexpr int kMaxVertexSteps = 2000;

// One trial's arrangement in design mode (arrangement.tendonCount is the count asked for,
// raised by a parity rule). Ends the run with TendonStop 1001 when the layers cannot hold
// the tendons and 1002 at the fifth trial in a row with an unchanged count; an engine error
// when a bent tendon's vertex cannot be placed.
void ArrangeTendons(const TendraRun& run, const LayerTable& layers, const ArrangeInput& in,
                    Arrangement& a);

// Check mode: the tendons of the girder kind as entered (deck record 17 or 20).
void ArrangeGivenTendons(const TendraRun& run, const ArrangeInput& in, Arrangement& a);

// The tendons' arcs from vertex, angle and radius: T := R·tan(θ/2); X2 := X5 − T·cos θ;
// X3 := X5 + T; Y2 := Y5 + T·sin θ, for every tendon with R > 0.
void PlaceArcs(std::vector<Tendon>& tendons);

// Throws engine::EngineError naming the first tendon whose guide points cannot be placed:
// a negative angle, a bent tendon without a positive radius, or guide points X1..X4 out of
// order.
void CheckTendonGeometry(const std::vector<Tendon>& tendons, const std::string& girderKey);

// A value with a fixed number of decimals for a message.
std::string FixedText(float value, int decimals);

// The middle girder's layer table from its own records (the anchors written to fort.36).
LayerTable MiddleLayerTable(TendraRun& run);
// The edge girder's layer table.
LayerTable EdgeLayerTable(const TendraRun& run);

}  // namespace tendra
