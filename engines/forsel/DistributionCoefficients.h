#pragma once
// Transverse distribution coefficients: each load kind is placed across the deck on a
// girder's influence line (mid-span coefficient), on its lever-rule line (support
// coefficient) and on the diaphragm moment influence lines. Vehicles go wheel by wheel, in
// as many vehicles side by side as pay off after the lane reduction; crowds and dead loads
// go as strips.
//
// Every deck position (railings, sidewalks, kerbs, wheel limits) is used at its true value
// in metres from the left deck edge. Crowd, dead-load and surfacing strips integrate the
// line exactly. A wheel's contact strip is taken by its ordinates at 0.1 m spacing and a
// vehicle moves in steps of 0.1 m, counted from its exact left limit and, where the range
// is not a whole number of steps, from its exact right limit as well, so that a mirrored
// deck gives mirrored results. Results in single precision.

#include <array>
#include <vector>

#include "engines/common/OneBased.h"

namespace forsel {

inline constexpr int kLoadKinds = 13;

// Load kinds 1..13.
enum LoadKind {
    kVehicle = 1,       // 汽车
    kVehicleLeft,       // 左汽: vehicle kept to the left half of the carriageway
    kVehicleRight,      // 右汽
    kTrailer,           // 挂车 (check load)
    kTrailerLeft,       // 左挂
    kTrailerRight,      // 右挂
    kCrawler,           // 履带
    kSpecialVehicle,    // 特载
    kSidewalkCrowd,     // 步道人群
    kDeckCrowd,         // 全桥人群
    kSidewalkDeadLoad,  // 步道恒重
    kRailingDeadLoad,   // 栏杆恒重
    kSurfacing,         // 桥面铺装重
};

// Lane reduction factors for 1..8 vehicles side by side.
inline constexpr std::array<float, 8> kLaneFactor = {1.00f, 1.00f, 0.78f, 0.67f,
                                                     0.60f, 0.55f, 0.52f, 0.50f};

// What the coefficient stage reads of the deck, as plain numbers.
struct CoefficientInput {
    int girderCount = 1;     // n
    int nodesPerGirder = 1;  // m
    int sectionCode = 10;
    int vehicleFamilyFlag = 0;              // 0 highway classes of the 2004 code, 1 otherwise
    int laneCount = 1;                      // 行车道数
    int specialAxleCount = 1;               // 1: no special vehicle
    int vehicleClassCode = 0;               // LoadRecord value 1
    int checkLoadCode = 0;                  // value 2
    int crawlerCode = 0;                    // value 3
    float carriagewayWidth = 0;             // m (GeometryRecord value 2)
    float leftSidewalkWidth = 0;            // m (value 3)
    float rightSidewalkWidth = 0;           // m (value 4)
    float leftRailing = 0;                  // inner coordinate of the left railing, m (value 8)
    float rightRailing = 0;                 // coordinate of the right railing, m (value 9)
    float leftRailingAgain = 0;             // value 13, the same coordinate written again
    float kerbThickness = 0;                // surfacing thickness at the kerb, m (value 11)
    float centreThickness = 0;              // at the centre of the carriageway, m (value 12)
    std::array<float, 7> specialVehicle{};  // GT1..GT7
};

// Deck positions, m from the left deck edge (the symbols of the placement rules in
// brackets). A sidewalk width of 0.001 m is the deck's mark for no sidewalk and counts as 0.
struct DeckPositions {
    double carriageway;        // carriageway width (wC)
    double leftSidewalk;       // left sidewalk width (wL)
    double rightSidewalk;      // right sidewalk width (wR)
    double leftRailingAgain;   // left railing, geometry value 13 (h)
    double leftRailing;        // left railing, geometry value 8 (D)
    double rightRailing;       // right railing, geometry value 9 (r)
    double rightRailingBySum;  // right railing reached by adding the widths to h (o)
    double leftKerb;           // h + wL (kL)
    double rightKerb;          // kL + wC (kR)
    double halfCarriageway;    // wC / 2 (G2)
};
DeckPositions MakeDeckPositions(const CoefficientInput& in);

// One wheel load kind. In steps of 0.1 m: outer wheel distance W, contact width KW (a wheel
// line is taken by its KW + 1 ordinates 0.1 m apart), distance A between the outer wheels of
// vehicles side by side. In m: least distances CL, CR of a wheel centre from the kerbs.
// Wheel lines NW and most vehicles side by side NV.
struct WheelParameters {
    int W = 0, NW = 0, KW = 0, A = 0;
    double CL = 0, CR = 0;
    int NV = 0;
};

// A line across the deck: straight between the nodes x(1..P) through η(1..P) and continued
// beyond the outer nodes with the slope of the outer intervals. On the support line of a
// hinged slab (flatOnly) the sloped stretches count 0; a point on a node between a kept and
// a cleared stretch (a hinge) belongs to both neighbours alike and takes the mean of the
// two sides.
class DeckLine {
  public:
    DeckLine(const engine::RealArray1& eta, const engine::RealArray1& x, bool flatOnly);
    double at(double t) const;
    // ∫ from a to b of the line, or of its positive part.
    double Integral(double a, double b, bool positivePartOnly) const;
    // ∫ from a to b of the line times a weight running straight from wa at a to wb at b.
    double WeightedIntegral(double a, double b, double wa, double wb) const;

  private:
    struct Piece {
        double x0, x1;  // may be infinite at the outer ends
        double y0;      // value at x0 (at x1 for the left continuation)
        double slope;
        bool kept;
        double y(double t) const;
    };
    template <typename F>
    void ForEachPiece(double a, double b, F f) const;
    std::vector<Piece> pieces_;  // left continuation, the intervals, right continuation
    bool flatOnly_;
};

enum class PlacementMode { InfluenceLine = 0, SupportLine = 2 };

// Places the thirteen load kinds on one line. Holds the stage-wide state: the wheel
// parameters of the last kind placed and the lane count variable.
class LoadPlacement {
  public:
    explicit LoadPlacement(const CoefficientInput& in);

    // η(1..P) at the nodes x(1..P); returns out(1..13) (index k − 1).
    std::array<float, kLoadKinds> PlaceLoadOnInfluenceLine(const engine::RealArray1& eta,
                                                           const engine::RealArray1& x,
                                                           PlacementMode mode);
    // Vehicles side by side of the last positive placement (0 before any).
    int laneCountVariable() const { return laneCount_; }
    const DeckPositions& positions() const { return pos_; }

  private:
    struct Placement {
        double total = 0.0;  // reduced sum of the wheel ordinates
        int lanes = 0;       // vehicles side by side
    };
    bool SetParameters(int kind);
    float PlaceWheels(int kind, const DeckLine& line, double deckWidth);
    Placement BestPlacement(const DeckLine& line, double first, int positions, int step);

    const CoefficientInput& in_;
    DeckPositions pos_;
    WheelParameters params_;
    int laneCount_ = 0;
    // Ordinates at the wheel points and the placement stores, kept between calls.
    std::vector<double> y_, S_, B_, before_;
};

// The lever-rule line of girder g: 1 over its own nodes, its boundaries 0.5 (box and T
// girders) or 1.0 (slabs), the deck edges of the outer girders extended as the rules of a
// box girder or a T girder require.
engine::RealArray1 SupportLine(const CoefficientInput& in, const engine::RealArray1& x, int g,
                               int computedGirders);

// Stage 2 arithmetic. CF(g, q, k) [NB, 2, 13]: q = 1 mid-span, 2 support. DC(t, s, e, k)
// [harmonics, NM, 2, 13]: e = 1 largest positive, 2 largest negative effect. lanes(g) [NB]:
// vehicles side by side that govern the mid-span coefficient. The arrays must have those
// extents. Throws engine::EngineError when a result is not a finite number.
void ComputeCoefficients(const CoefficientInput& in, const engine::RealArray1& x,
                         const engine::RealArray3& influence, const engine::RealArray3& diaphragm,
                         engine::RealArray3& CF, engine::RealArray4& DC, engine::IntArray1& lanes);

}  // namespace forsel
