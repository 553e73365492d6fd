#pragma once
// Transverse distribution coefficients: each load kind is placed across the deck on a grid
// of 0.1 m, on a girder's influence line (mid-span coefficient), on its lever-rule line
// (support coefficient) and on the diaphragm moment influence lines. Vehicles go wheel by
// wheel, in as many vehicles side by side as pay off after the lane reduction; crowds and
// dead loads go as strips.
//
// Grid positions are whole numbers of 0.1 m from the left deck edge. Single precision.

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

// Deck positions in grid steps.
struct DeckPositions {
    int wC, wL, wR;  // carriageway and sidewalk widths
    int h;           // left railing (value 13)
    int D;           // left railing (value 8)
    int r;           // right railing
    int o;           // right railing reached by adding the widths
    int kL, kR;      // left and right kerb
    int G2;          // half the carriageway
};
DeckPositions MakeDeckPositions(const CoefficientInput& in);

// One wheel load kind in grid steps: outer wheel distance W, wheel lines NW, contact width
// KW, distance A between the outer wheels of vehicles side by side, least distances CL, CR
// of a wheel centre from the kerbs, most vehicles side by side NV.
struct WheelParameters {
    int W = 0, NW = 0, KW = 0, A = 0, CL = 0, CR = 0, NV = 0;
};

enum class PlacementMode { InfluenceLine = 0, SupportLine = 2 };

// Places the thirteen load kinds on one line. Holds the stage-wide state: the load grid
// (points outside the railings keep the values of an earlier line when the left railing
// lies inside the deck), the wheel parameters of the last kind placed, and the lane count
// variable.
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
    // Ordinate of the load grid at point k (0.1·k m).
    float grid(int k);

  private:
    void setGrid(int k, float value);
    void Ensure(int k);
    bool SetParameters(int kind);
    float PlaceWheels(int kind);

    const CoefficientInput& in_;
    DeckPositions pos_;
    int gridLow_ = -200;
    std::vector<float> grid_;
    WheelParameters params_;
    int laneCount_ = 0;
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
