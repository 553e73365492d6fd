#include "engines/forsel/DistributionCoefficients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engines/common/EngineError.h"

namespace forsel {
namespace {

// Deck used by the placement cases, in grid steps of 0.1 m: left railing h = D = 0,
// sidewalks 10 + 10, carriageway 110 (kerbs kL = 10, kR = 120), right railing r = o = 130.
CoefficientInput Deck() {
    CoefficientInput in;
    in.girderCount = 5;
    in.nodesPerGirder = 1;
    in.sectionCode = 20;
    in.vehicleFamilyFlag = 0;
    in.laneCount = 3;
    in.vehicleClassCode = 1;
    in.carriagewayWidth = 11.0f;
    in.leftSidewalkWidth = 1.0f;
    in.rightSidewalkWidth = 1.0f;
    in.leftRailing = 0.0f;
    in.leftRailingAgain = 0.0f;
    in.rightRailing = 13.0f;
    in.kerbThickness = 0.08f;
    in.centreThickness = 0.12f;
    return in;
}

// Nodes every 1.3 m across the 13 m deck, P = 11.
engine::RealArray1 Nodes() {
    engine::RealArray1 x(11);
    for (int p = 1; p <= 11; ++p) {
        x(p) = 1.3f * static_cast<float>(p - 1);
    }
    return x;
}

// η(x) = a + b·x at the nodes.
engine::RealArray1 Line(const engine::RealArray1& x, float a, float b) {
    engine::RealArray1 eta(x.extent(1));
    for (int p = 1; p <= x.extent(1); ++p) {
        eta(p) = a + b * x(p);
    }
    return eta;
}

float Out(const std::array<float, kLoadKinds>& out, int kind) {
    return out[static_cast<std::size_t>(kind - 1)];
}

TEST(LoadPlacementTest, ConstantLineGivesLaneCountTimesLaneFactor) {
    // On η = 1 a vehicle (two wheel lines of 7 points) sums 14 wherever it stands, so the
    // coefficient is max over l of LF(l)·l among the l vehicles that fit. The positions run
    // from M = kL + 5 - 3 = kL + 2 to N = kR - 5 - 18 - 3 = kR - 26, i.e. over wC - 28 steps,
    // and vehicles stand c = 18 + 13 = 31 apart: l fit when (l - 1)·31 ≤ wC - 28.
    struct Case {
        float width;  // carriageway, m
        int lanes;    // 行车道数
        float expected;
    } cases[] = {
        {11.0f, 1, 1.0f},   // one vehicle: 1.0
        {7.0f, 3, 2.0f},    // 42 steps: two fit (31), three do not (62): 2·1.00
        {11.0f, 3, 2.34f},  // 82 steps: three fit: max(1, 2, 3·0.78 = 2.34)
        {11.0f, 4, 2.34f},  // a fourth (93 steps) does not fit
        {15.0f, 4, 2.68f},  // 122 steps: four fit: 4·0.67 = 2.68 beats 2.34
        {2.5f, 2, 0.0f},    // 25 steps < 28: no vehicle fits between the kerbs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " m, " << c.lanes << " lanes");
        CoefficientInput in = Deck();
        in.carriagewayWidth = c.width;
        in.rightRailing = 2.0f + c.width;
        in.laneCount = c.lanes;
        LoadPlacement placement(in);
        const engine::RealArray1 x = Nodes();
        const auto out =
            placement.PlaceLoadOnInfluenceLine(Line(x, 1, 0), x, PlacementMode::InfluenceLine);
        EXPECT_NEAR(Out(out, kVehicle), c.expected, 1e-5f);
    }
}

TEST(LoadPlacementTest, CrowdAndDeadLoadsOnConstantLineAndTheZeroKindsOf2004) {
    CoefficientInput in = Deck();
    LoadPlacement placement(in);
    const engine::RealArray1 x = Nodes();
    const auto out =
        placement.PlaceLoadOnInfluenceLine(Line(x, 1, 0), x, PlacementMode::InfluenceLine);
    // Railings: y(h) + y(o) = 2. Sidewalks: 10 strips of 0.1 m each side → 2.0 (m of
    // sidewalk). Whole deck: 2.0 + 110 strips of 0.1 = 13.0. Surfacing: Σ 0.1·τ over the
    // carriageway / (0.1·wC·(t11 + t12)/2) = 1.
    EXPECT_NEAR(Out(out, kRailingDeadLoad), 2.0f, 1e-5f);
    EXPECT_NEAR(Out(out, kSidewalkDeadLoad), 2.0f, 1e-5f);
    EXPECT_NEAR(Out(out, kSidewalkCrowd), 2.0f, 1e-5f);
    EXPECT_NEAR(Out(out, kDeckCrowd), 13.0f, 1e-4f);
    EXPECT_NEAR(Out(out, kSurfacing), 1.0f, 1e-5f);
    // Highway class of the 2004 code: check-load and crawler codes 0, no special vehicle:
    // kinds 2 to 8 have nothing to place.
    for (int k = kVehicleLeft; k <= kSpecialVehicle; ++k) {
        EXPECT_EQ(Out(out, k), 0.0f) << "kind " << k;
    }
    EXPECT_GT(Out(out, kVehicle), 0.0f);
}

TEST(LoadPlacementTest, StripsIntegrateTheLineExactly) {
    const engine::RealArray1 x = Nodes();
    CoefficientInput in = Deck();
    in.kerbThickness = 0.0f;
    in.centreThickness = 0.0f;
    LoadPlacement none(in);
    auto out = none.PlaceLoadOnInfluenceLine(Line(x, 1, 0), x, PlacementMode::InfluenceLine);
    // No surfacing: 0, not 0/0.
    EXPECT_EQ(Out(out, kSurfacing), 0.0f);

    // Odd width 3.5 m (35 steps): τ = 0.1 throughout, so the surfacing coefficient of
    // η = 1 is ∫η·τ / (3.5·0.1) = 1 and the whole-deck crowd 2.0 + 3.5 = 5.5; no middle
    // strip is counted twice.
    in = Deck();
    in.carriagewayWidth = 3.5f;
    in.rightRailing = 5.5f;
    in.kerbThickness = 0.1f;
    in.centreThickness = 0.1f;
    LoadPlacement odd(in);
    out = odd.PlaceLoadOnInfluenceLine(Line(x, 1, 0), x, PlacementMode::InfluenceLine);
    EXPECT_NEAR(Out(out, kSurfacing), 1.0f, 1e-6f);
    EXPECT_NEAR(Out(out, kDeckCrowd), 5.5f, 1e-5f);

    // η = max(0, x − 6.5) (kink at node 6, 6.5 m) on the 13 m deck, kerbs 1 and 12 m,
    // surfacing 0.08 at the kerbs and 0.12 at the centre 6.5 m. With u = x − 6.5:
    // ∫₀^5.5 u·(0.12 − 0.04·u/5.5) du = 0.12·15.125 − 0.04·5.5²/3 = 1.815 − 0.403333 =
    // 1.411667, over 11·0.1 = 1.1: 1.2833333. Right sidewalk ∫ from 12 to 13 = 6.0;
    // carriageway ∫₀^5.5 u du = 15.125; whole-deck crowd 21.125.
    in = Deck();
    LoadPlacement kinked(in);
    engine::RealArray1 eta(11);
    for (int p = 1; p <= 11; ++p) {
        eta(p) = std::max(0.0f, x(p) - 6.5f);
    }
    out = kinked.PlaceLoadOnInfluenceLine(eta, x, PlacementMode::InfluenceLine);
    EXPECT_NEAR(Out(out, kSurfacing), 1.2833333f, 1e-5f);
    EXPECT_NEAR(Out(out, kSidewalkCrowd), 6.0f, 1e-5f);
    EXPECT_NEAR(Out(out, kDeckCrowd), 21.125f, 1e-4f);

    // η = x − 6.45 crosses 0 inside a 0.1 m strip. Sidewalk dead load: ∫₀¹ = −5.95 and
    // ∫₁₂¹³ = 6.05, 0.1 together; the crowds take the positive part only: sidewalks 6.05,
    // whole deck 6.05 + 5.55²/2 = 21.45125.
    out = kinked.PlaceLoadOnInfluenceLine(Line(x, -6.45f, 1), x, PlacementMode::InfluenceLine);
    EXPECT_NEAR(Out(out, kSidewalkDeadLoad), 0.1f, 1e-5f);
    EXPECT_NEAR(Out(out, kSidewalkCrowd), 6.05f, 1e-5f);
    EXPECT_NEAR(Out(out, kDeckCrowd), 21.45125f, 1e-4f);
}

TEST(LoadPlacementTest, WheelPlacementOnRisingAndFallingLines) {
    // On η(x) = x (x in m) the mean ordinate under a wheel line is its centre in m; the
    // coefficient is the mean over the wheel lines. Positions below in steps of 0.1 m.
    struct Case {
        const char* what;
        int family, vehicleCode, checkCode, crawlerCode, lanes;
        float slopeSign;  // +1 rising to the right, -1 falling
        int kind;
        float expected;
        int laneCount;  // governing vehicles side by side after the call
    } cases[] = {
        // Vehicle, one lane: N = kR - CR - W - 3 = 120 - 5 - 18 - 3 = 94; wheel centres at
        // 97 and 115 (= kR - 5): (9.7 + 11.5)/2 = 10.6.
        {"vehicle one lane", 0, 1, 0, 0, 1, 1, kVehicle, 10.6f, 1},
        // Three lanes: vehicles at 94, 63, 32 (c = 31): sums 7·(9.7 + 11.5) = 148.4,
        // 7·(6.6 + 8.4) = 105, 7·(3.5 + 5.3) = 61.6. Two: 253.4·1.00; three: 315·0.78 =
        // 245.7 → two govern: 253.4/14 = 18.1.
        {"vehicle two of three lanes", 0, 1, 0, 0, 3, 1, kVehicle, 18.1f, 2},
        // Falling line 13 - x: leftmost M = kL + CL - 3: CL = 5 (flag 0) → centres 15, 33:
        // (11.5 + 9.7)/2 = 10.6; CL = 6 (flag 1) → centres 16, 34: (11.4 + 9.6)/2 = 10.5.
        {"kerb distance highway", 0, 1, 0, 0, 1, -1, kVehicle, 10.6f, 1},
        {"kerb distance urban", 1, 1, 0, 0, 1, -1, kVehicle, 10.5f, 1},
        // Trailer, check-load code 100: W 27, NW 4, step int(27.1/3) = 9, CR 10:
        // N = 120 - 10 - 27 - 3 = 80; centres 83, 92, 101, 110: mean 9.65.
        {"trailer 4 wheel lines", 0, 1, 100, 0, 1, 1, kTrailer, 9.65f, 1},
        // Crawler, flag 0: W 25, two tracks 25 apart, CR 13: N = 79; centres 82, 107: 9.45.
        {"crawler", 0, 1, 0, 50, 1, 1, kCrawler, 9.45f, 1},
        // Vehicle code 30 (five wheel lines, step int(24.1/4) = 6, KW 6), flag 1.
        // Kind 2 kept to the left half: CR = G2 + 3 = 58 → N = 120 - 58 - 24 - 3 = 35,
        // centres 38 .. 62: 5.0.
        {"left half", 1, 30, 0, 0, 1, 1, kVehicleLeft, 5.0f, 1},
        // Kind 3: CL = 58, CR = 3: N = 90, centres 93 .. 117: 10.5.
        {"right half", 1, 30, 0, 0, 1, 1, kVehicleRight, 10.5f, 1},
        // Kind 1: two vehicles c = 30 apart at 90 and 60: 7·(52.5 + 37.5) = 630 over
        // 5·7 = 35 → 18.0. The lane count variable ends with kind 3, the last kind placed
        // with a positive result, and its one vehicle.
        {"code 30 two vehicles", 1, 30, 0, 0, 1, 1, kVehicle, 18.0f, 1},
    };
    const engine::RealArray1 x = Nodes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoefficientInput in = Deck();
        in.vehicleFamilyFlag = c.family;
        in.vehicleClassCode = c.vehicleCode;
        in.checkLoadCode = c.checkCode;
        in.crawlerCode = c.crawlerCode;
        in.laneCount = c.lanes;
        LoadPlacement placement(in);
        const engine::RealArray1 eta = c.slopeSign > 0 ? Line(x, 0, 1) : Line(x, 13.0f, -1);
        const auto out = placement.PlaceLoadOnInfluenceLine(eta, x, PlacementMode::InfluenceLine);
        EXPECT_NEAR(Out(out, c.kind), c.expected, 2e-4f);
        if (c.kind == kVehicle) {
            EXPECT_EQ(placement.laneCountVariable(), c.laneCount);
        }
    }
}

TEST(LoadPlacementTest, WheelLimitsAtTheirTruePositions) {
    // An 11 m deck with nodes every 1.1 m: left railing 0.25 m, sidewalks 0.75 m, kerbs at
    // 1.0 m and 1.0 + wC. One highway vehicle (wheel centres 1.8 m apart, contact 0.6 m,
    // 0.5 m from the kerbs). On η = x the mean ordinate under a wheel is its centre; the
    // coefficient is the mean of the two centres.
    struct Case {
        const char* what;
        float carriageway;   // m
        bool rising;         // η = x, else η = 11 − x
        float kerbDistance;  // special vehicle: least distance of the wheel centres, m
        float expected;
    } cases[] = {
        // Leftmost: wheel centres 1.0 + 0.5 = 1.5 and 3.3 m: η = 9.5, 7.7 → 8.6.
        {"left kerb at 1.0 m", 9.0f, false, 0.0f, 8.6f},
        // Rightmost: centres 10.0 − 0.5 = 9.5 and 7.7 m → 8.6.
        {"right kerb at 10.0 m", 9.0f, true, 0.0f, 8.6f},
        // Right kerb at 10.05 m: 6.25 m between the limits is no whole number of 0.1 m
        // steps; counted from the right limit the centres reach 9.55 and 7.75 → 8.65.
        {"right kerb off the steps", 9.05f, true, 0.0f, 8.65f},
        {"left kerb with the right one off the steps", 9.05f, false, 0.0f, 8.6f},
        // A special vehicle kept 0.55 m from the kerbs: centres 1.55 and 3.35 → 8.55 on the
        // falling line, 9.45 and 7.65 → 8.55 on the rising one.
        {"special vehicle 0.55 m from the left kerb", 9.0f, false, 0.55f, 8.55f},
        {"special vehicle 0.55 m from the right kerb", 9.0f, true, 0.55f, 8.55f},
    };
    engine::RealArray1 x(11);
    for (int p = 1; p <= 11; ++p) {
        x(p) = 1.1f * static_cast<float>(p - 1);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoefficientInput in = Deck();
        in.laneCount = 1;
        in.leftRailing = in.leftRailingAgain = 0.25f;
        in.leftSidewalkWidth = in.rightSidewalkWidth = 0.75f;
        in.carriagewayWidth = c.carriageway;
        in.rightRailing = 1.75f + c.carriageway;
        const int kind = c.kerbDistance > 0.0f ? kSpecialVehicle : kVehicle;
        if (kind == kSpecialVehicle) {
            in.vehicleClassCode = 0;
            in.specialAxleCount = 2;
            in.specialVehicle = {1.8f, 2, 0.6f, 1.3f, c.kerbDistance, c.kerbDistance, 1};
        }
        LoadPlacement placement(in);
        const engine::RealArray1 eta = c.rising ? Line(x, 0, 1) : Line(x, 11.0f, -1);
        const auto out = placement.PlaceLoadOnInfluenceLine(eta, x, PlacementMode::InfluenceLine);
        EXPECT_NEAR(Out(out, kind), c.expected, 1e-5f);
        // Railing dead load at 0.25 and 10.75 + (wC − 9) m.
        const float right = 1.75f + c.carriageway;
        EXPECT_NEAR(Out(out, kRailingDeadLoad), c.rising ? 0.25f + right : 22.0f - 0.25f - right,
                    1e-5f);
    }
}

TEST(LoadPlacementTest, RailingAndSidewalkLoadsStandAtTheRailingOfValue13AndTheSumOfWidths) {
    // The deck writes the left railing twice (geometry values 8 and 13) and the right
    // railing as value 9; a hand-written deck may give them apart. The railing and sidewalk
    // loads stand at h = value 13 and o = h + wL + wC + wR, never at value 8 or 9. On η = x:
    // h = 0.3, kL = 1.3, kR = 11.8, o = 12.8 (value 8 at 0, value 9 at 13).
    // Railings: y(h) + y(o) = 0.3 + 12.8 = 13.1.
    // Sidewalks: ∫ x dx over 0.3..1.3 = 0.8 and over 11.8..12.8 = 12.3, together 13.1.
    CoefficientInput in = Deck();
    in.leftRailing = 0.0f;       // value 8
    in.leftRailingAgain = 0.3f;  // value 13
    in.carriagewayWidth = 10.5f;
    in.rightRailing = 13.0f;  // value 9
    LoadPlacement placement(in);
    const engine::RealArray1 x = Nodes();
    const auto out =
        placement.PlaceLoadOnInfluenceLine(Line(x, 0, 1), x, PlacementMode::InfluenceLine);
    EXPECT_NEAR(Out(out, kRailingDeadLoad), 13.1f, 1e-4f);
    EXPECT_NEAR(Out(out, kSidewalkDeadLoad), 13.1f, 1e-4f);
    EXPECT_NEAR(Out(out, kSidewalkCrowd), 13.1f, 1e-4f);
}

TEST(LoadPlacementTest, WheelsBeyondTheRailingsStandOnNothing) {
    // A special vehicle allowed 1.5 m onto the left sidewalk (wheel centre -1.5 m from the
    // kerb at 1.0 m) on the falling line η = 13 - x: its positions start at
    // 1.0 - 1.5 - 0.3 = -0.8 m, with the left wheel strip beyond the railing at 0. There the
    // ordinates count 0, so the best vehicle stands with its left strip at 0 .. 0.6 m and
    // its right one at 1.8 .. 2.4 m: η at the centres 0.3 and 2.1 gives (12.7 + 10.9) / 2 =
    // 11.8. Carried on past the deck edge, the line would give 12.6 at -0.8 m.
    CoefficientInput in = Deck();
    in.vehicleClassCode = 0;
    in.specialAxleCount = 2;
    in.specialVehicle = {1.8f, 2, 0.6f, 1.3f, -1.5f, 0.5f, 1};
    const engine::RealArray1 x = Nodes();
    LoadPlacement placement(in);
    auto out =
        placement.PlaceLoadOnInfluenceLine(Line(x, 13.0f, -1.0f), x, PlacementMode::InfluenceLine);
    EXPECT_NEAR(Out(out, kSpecialVehicle), 11.8f, 1e-5f);
    // The mirror image at the right railing (13 m): centres 12.7 and 10.9 on η = x.
    in.specialVehicle = {1.8f, 2, 0.6f, 1.3f, 0.5f, -1.5f, 1};
    LoadPlacement mirrored(in);
    out = mirrored.PlaceLoadOnInfluenceLine(Line(x, 0.0f, 1.0f), x, PlacementMode::InfluenceLine);
    EXPECT_NEAR(Out(out, kSpecialVehicle), 11.8f, 1e-5f);
}

// The wheel search reaches 40 m beyond the 13 m node layout. With the carriageway C and the
// right railing after it (2 + C), the vehicle's first wheel strip starts between
// M = 1 + 0.5 − 0.3 = 1.2 and N = 1 + C − 0.5 − 1.8 − 0.3 = C − 1.6: a range of C − 2.8,
// within 53 m up to C = 55.8.
TEST(LoadPlacementTest, WheelRangeReachesFortyMetresBeyondTheNodes) {
    const engine::RealArray1 x = Nodes();
    for (const float carriageway : {55.5f, 56.5f}) {
        SCOPED_TRACE(carriageway);
        CoefficientInput in = Deck();
        in.laneCount = 1;
        in.carriagewayWidth = carriageway;
        in.rightRailing = 2.0f + carriageway;
        LoadPlacement placement(in);
        const auto place = [&] {
            placement.PlaceLoadOnInfluenceLine(Line(x, 1, 0), x, PlacementMode::InfluenceLine);
        };
        if (carriageway < 55.8f) {
            EXPECT_NO_THROW(place());
            continue;
        }
        try {
            place();
            ADD_FAILURE() << "not refused";
        } catch (const engine::EngineError& e) {
            EXPECT_STREQ(e.what(),
                         "横向分配系数无法计算:车行道或栏杆位置远在桥面之外,"
                         "请检查车行道、人行道宽度及栏杆坐标");
        }
    }
}

TEST(LoadPlacementTest, DeckValuesFarBeyondTheDeck) {
    const engine::RealArray1 x = Nodes();
    // A right railing 2e9 m away bounds nothing: the right kerb limits the vehicle (10.6 on
    // η = x, as on the deck as it stands), and the strips are integrated, not stepped.
    CoefficientInput in = Deck();
    in.laneCount = 1;
    in.rightRailing = 2e9f;
    LoadPlacement far(in);
    const auto out = far.PlaceLoadOnInfluenceLine(Line(x, 0, 1), x, PlacementMode::InfluenceLine);
    EXPECT_NEAR(Out(out, kVehicle), 10.6f, 1e-5f);
    // A carriageway 2e9 m wide with its railing would have the vehicle search billions of
    // positions: refused.
    in = Deck();
    in.carriagewayWidth = 2e9f;
    in.rightRailing = 2e9f;
    LoadPlacement wide(in);
    EXPECT_THROW(wide.PlaceLoadOnInfluenceLine(Line(x, 0, 1), x, PlacementMode::InfluenceLine),
                 engine::EngineError);
    // So would a special vehicle 2e9 m wide, or one whose wheels touch the deck over 500 m
    // on this 13 m deck. One 100 m wide does not fit between the kerbs: 0.
    struct Special {
        float track, contact;
        bool refused;
    } specials[] = {{2e9f, 0.6f, true}, {1.8f, 500.0f, true}, {100.0f, 0.6f, false}};
    for (const Special& v : specials) {
        SCOPED_TRACE(testing::Message() << v.track << " m, contact " << v.contact << " m");
        in = Deck();
        in.specialAxleCount = 2;
        in.specialVehicle = {v.track, 2, v.contact, 1.3f, 0.5f, 0.5f, 1};
        LoadPlacement special(in);
        if (v.refused) {
            EXPECT_THROW(
                special.PlaceLoadOnInfluenceLine(Line(x, 0, 1), x, PlacementMode::InfluenceLine),
                engine::EngineError);
        } else {
            EXPECT_EQ(Out(special.PlaceLoadOnInfluenceLine(Line(x, 0, 1), x,
                                                           PlacementMode::InfluenceLine),
                          kSpecialVehicle),
                      0.0f);
        }
    }
}

TEST(DeckLineTest, HingePointBelongsToBothSlabsAlike) {
    // Support lines of slabs 1 and 2 of a hinged deck, nodes at 0, 0.5, 1.0, 1.5, 2.0 m:
    // slab 1 is 1 up to the hinge at 1.0 m, slab 2 from it; the sloped stretches count 0.
    engine::RealArray1 x(5);
    for (int p = 1; p <= 5; ++p) {
        x(p) = 0.5f * static_cast<float>(p - 1);
    }
    engine::RealArray1 one(5), two(5);
    one(1) = one(2) = one(3) = 1.0f;
    two(3) = two(4) = two(5) = 1.0f;
    const DeckLine left(one, x, true);
    const DeckLine right(two, x, true);
    EXPECT_DOUBLE_EQ(left.at(0.95), 1.0);
    EXPECT_DOUBLE_EQ(left.at(1.05), 0.0);
    EXPECT_DOUBLE_EQ(right.at(0.95), 0.0);
    EXPECT_DOUBLE_EQ(right.at(1.05), 1.0);
    // A point on the hinge, also one reached through a sum a little off it.
    EXPECT_DOUBLE_EQ(left.at(1.0), 0.5);
    EXPECT_DOUBLE_EQ(right.at(1.0), 0.5);
    EXPECT_DOUBLE_EQ(left.at(0.7 + 0.3), 0.5);
    EXPECT_DOUBLE_EQ(right.at(0.7 + 0.3), 0.5);
    // Strips: the line over 0.5 .. 1.5 m is 1 on one side of the hinge only.
    EXPECT_DOUBLE_EQ(left.Integral(0.5, 1.5, false), 0.5);
    EXPECT_DOUBLE_EQ(right.Integral(0.5, 1.5, false), 0.5);
    // An influence line (not flat-only) is continuous: the hinge point is its node value.
    const DeckLine slope(two, x, false);
    EXPECT_NEAR(slope.at(0.75), 0.5, 1e-12);
}

TEST(LoadPlacementTest, UrbanVehicleHalvesPlacedLikeTheVehicleAndSpecialVehicle) {
    const engine::RealArray1 x = Nodes();
    CoefficientInput in = Deck();
    in.vehicleFamilyFlag = 1;
    in.laneCount = 2;
    // Special vehicle: outer wheels 1.8 m, 2 per axle, contact 0.6 m, 1.3 m between
    // vehicles, 0.5 m from both kerbs, one lane: the highway vehicle on one lane, 10.6.
    in.specialAxleCount = 3;
    in.specialVehicle = {1.8f, 2, 0.6f, 1.3f, 0.5f, 0.5f, 1};
    LoadPlacement placement(in);
    const auto out =
        placement.PlaceLoadOnInfluenceLine(Line(x, 0, 1), x, PlacementMode::InfluenceLine);
    EXPECT_FLOAT_EQ(Out(out, kVehicleLeft), Out(out, kVehicle));
    EXPECT_FLOAT_EQ(Out(out, kVehicleRight), Out(out, kVehicle));
    EXPECT_NEAR(Out(out, kSpecialVehicle), 10.6f, 2e-4f);
    // Crawler with flag 1 on a carriageway narrower than 13.9 m: ((110 + 1)/2)/70 = 0
    // vehicles.
    in.crawlerCode = 50;
    LoadPlacement crawler(in);
    const auto none =
        crawler.PlaceLoadOnInfluenceLine(Line(x, 1, 0), x, PlacementMode::InfluenceLine);
    EXPECT_EQ(Out(none, kCrawler), 0.0f);
}

TEST(SupportLineTest, EndRulesOfBoxAndTGirdersAndOneGirder) {
    CoefficientInput in = Deck();
    in.girderCount = 3;
    in.nodesPerGirder = 1;
    // Nodes: edge 0, centre 0.8, joint 1.8, centre 2.8, joint 3.8, centre 4.8, edge 5.6.
    engine::RealArray1 x(7);
    const float xs[] = {0.0f, 0.8f, 1.8f, 2.8f, 3.8f, 4.8f, 5.6f};
    for (int p = 1; p <= 7; ++p) {
        x(p) = xs[p - 1];
    }
    in.sectionCode = 20;
    // T girder 1: the line through (0.8, 1.0) and (1.8, 0.5) at x = 0: 1 + 0.8·0.5/1.0 =
    // 1.4. Girder 3: through (3.8, 0.5) and (4.8, 1.0) at 5.6: 0.5 + 1.8·0.5 = 1.4.
    engine::RealArray1 eta = SupportLine(in, x, 1, 3);
    EXPECT_NEAR(eta(1), 1.4f, 1e-6f);
    EXPECT_FLOAT_EQ(eta(2), 1.0f);
    EXPECT_FLOAT_EQ(eta(3), 0.5f);
    EXPECT_FLOAT_EQ(eta(4), 0.0f);
    EXPECT_NEAR(SupportLine(in, x, 3, 3)(7), 1.4f, 1e-6f);
    // Girder 3 not computed (symmetric deck, two computed girders): no end rule there.
    EXPECT_FLOAT_EQ(SupportLine(in, x, 3, 2)(7), 0.5f);
    in.sectionCode = 10;
    EXPECT_FLOAT_EQ(SupportLine(in, x, 1, 3)(1), 1.0f);
    in.sectionCode = 50;
    eta = SupportLine(in, x, 2, 3);
    EXPECT_FLOAT_EQ(eta(3), 1.0f);
    EXPECT_FLOAT_EQ(eta(5), 1.0f);

    // One T girder, nodes 0, 0.8, 1.6: left end first, 1 + 0.8·0.5/0.8 = 1.5; then the
    // right end on the line through (0, 1.5) and (0.8, 1.0) at 1.6: 0.5.
    in.sectionCode = 20;
    in.girderCount = 1;
    engine::RealArray1 one(3);
    one(1) = 0.0f;
    one(2) = 0.8f;
    one(3) = 1.6f;
    eta = SupportLine(in, one, 1, 1);
    EXPECT_NEAR(eta(1), 1.5f, 1e-6f);
    EXPECT_NEAR(eta(3), 0.5f, 1e-6f);
}

TEST(SupportLineTest, TEdgeCoefficientAboveOneAndHingedSlabKeepsFlatParts) {
    CoefficientInput in = Deck();
    in.girderCount = 3;
    in.sectionCode = 20;
    in.carriagewayWidth = 3.6f;
    in.rightRailing = 5.6f;
    engine::RealArray1 x(7);
    const float xs[] = {0.0f, 0.8f, 1.8f, 2.8f, 3.8f, 4.8f, 5.6f};
    for (int p = 1; p <= 7; ++p) {
        x(p) = xs[p - 1];
    }
    LoadPlacement placement(in);
    auto out =
        placement.PlaceLoadOnInfluenceLine(SupportLine(in, x, 1, 3), x, PlacementMode::SupportLine);
    // Railing: y(0) = 1.4 at the left railing, 0 at the right one → 1.4 (above 1).
    // Sidewalk 0 .. 1.0 m under 1.4 - 0.5·x: 1.4 - 0.25 = 1.15.
    EXPECT_NEAR(Out(out, kRailingDeadLoad), 1.4f, 1e-5f);
    EXPECT_NEAR(Out(out, kSidewalkDeadLoad), 1.15f, 1e-5f);

    // Hinged slab: 1.0 over the girder's own width (nodes 3 .. 5, 1.8 .. 3.8 m) and 0 on
    // the slopes beside it. The whole-deck crowd over the carriageway 1.0 .. 4.6 m is the
    // integral of 1 over 1.8 .. 3.8 m: 2.0.
    in.sectionCode = 50;
    LoadPlacement slab(in);
    out = slab.PlaceLoadOnInfluenceLine(SupportLine(in, x, 2, 3), x, PlacementMode::SupportLine);
    EXPECT_EQ(Out(out, kSidewalkDeadLoad), 0.0f);
    EXPECT_NEAR(Out(out, kDeckCrowd), 2.0f, 1e-4f);
}

TEST(SupportLineTest, ThreeTGirdersUnderTheLoadsOfThe85CodeByHand) {
    // Girder 1 of three T girders 3 m apart (nodes every 1.5 m, 0 .. 9 m): its lever-rule
    // line runs 1.5 - x/3 from the deck edge to 4.5 m and is 0 beyond. Railing at 0.25 m,
    // sidewalks 0.75 m, kerbs at 1.0 and 8.0 m, right railing 8.75 m; 汽车-20级 in two lanes,
    // 挂车-100, crawler, and a special vehicle 0.55 m from the left kerb.
    CoefficientInput in = Deck();
    in.girderCount = 3;
    in.vehicleFamilyFlag = 1;
    in.laneCount = 2;
    in.vehicleClassCode = 20;
    in.checkLoadCode = 100;
    in.crawlerCode = 50;
    in.carriagewayWidth = 7.0f;
    in.leftSidewalkWidth = in.rightSidewalkWidth = 0.75f;
    in.leftRailing = in.leftRailingAgain = 0.25f;
    in.rightRailing = 8.75f;
    in.specialAxleCount = 2;
    in.specialVehicle = {1.8f, 2, 0.6f, 1.3f, 0.55f, 0.45f, 1};
    engine::RealArray1 x(7);
    for (int p = 1; p <= 7; ++p) {
        x(p) = 1.5f * static_cast<float>(p - 1);
    }
    const auto y = [](double t) { return 1.5 - t / 3.0; };
    // Vehicle: wheel centres 1.0 + 0.6 and 1.6 + 1.8 m; a second vehicle 3.1 m on adds the
    // ordinate 1/30 of its point at 4.4 m: (7·(y(1.6) + y(3.4)) + 1/30) / 14, lane factor 1.
    const double vehicle = (7.0 * (y(1.6) + y(3.4)) + 1.0 / 30.0) / 14.0;
    // The halves are placed like the vehicle. Trailer: four wheel lines 0.9 m apart, the
    // first centre 1.0 + 2.1 m from the edge; the third and fourth stand beyond 4.5 m. The
    // halves must keep 2.1 m from the carriageway's centre and do not fit; nor does a
    // crawler on a carriageway narrower than 13.9 m.
    const double trailer = (y(3.1) + y(4.0)) / 4.0;
    const double special = (y(1.55) + y(3.35)) / 2.0;
    // Sidewalk 0.25 .. 1.0 m, carriageway up to 4.5 m; the surfacing 0.08 m thick at the
    // kerb and 0.12 m at 4.5 m: ∫ (a - b·u)(c + d·u) du over u = 0 .. 3.5 m from the kerb,
    // divided by the carriageway (7 m) times the mean thickness (0.1 m).
    const double sidewalk = 1.5 * 0.75 - (1.0 - 0.0625) / 6.0;
    const double carriageway = 1.5 * 3.5 - (4.5 * 4.5 - 1.0) / 6.0;
    const double a = 7.0 / 6.0, b = 1.0 / 3.0, c = 0.08, d = 0.04 / 3.5, L = 3.5;
    const double surfacing =
        (a * c * L + (a * d - b * c) * L * L / 2.0 - b * d * L * L * L / 3.0) / (7.0 * 0.1);
    const std::pair<int, double> expected[] = {
        {kVehicle, vehicle},
        {kVehicleLeft, vehicle},
        {kVehicleRight, vehicle},
        {kTrailer, trailer},
        {kTrailerLeft, 0.0},
        {kTrailerRight, 0.0},
        {kCrawler, 0.0},
        {kSpecialVehicle, special},
        {kSidewalkCrowd, sidewalk},
        {kDeckCrowd, sidewalk + carriageway},
        {kSidewalkDeadLoad, sidewalk},
        {kRailingDeadLoad, y(0.25)},
        {kSurfacing, surfacing},
    };
    LoadPlacement placement(in);
    const auto out =
        placement.PlaceLoadOnInfluenceLine(SupportLine(in, x, 1, 3), x, PlacementMode::SupportLine);
    for (const auto& [kind, value] : expected) {
        EXPECT_NEAR(Out(out, kind), value, 2e-6) << "kind " << kind;
    }
}

TEST(ComputeCoefficientsTest, MidSpanSupportDiaphragmAndGoverningLanes) {
    CoefficientInput in = Deck();
    in.girderCount = 2;
    in.nodesPerGirder = 1;
    in.sectionCode = 10;
    in.laneCount = 3;
    engine::RealArray1 x(5);
    const float xs[] = {0.0f, 3.0f, 6.5f, 10.0f, 13.0f};
    for (int p = 1; p <= 5; ++p) {
        x(p) = xs[p - 1];
    }
    // Influence lines: girder 1 constant 1 (a stand-in line), girder 2 constant 0.
    engine::RealArray3 il(2, 1, 5);
    for (int p = 1; p <= 5; ++p) {
        il(1, 1, p) = 1.0f;
    }
    // One joint, three diaphragm rows: row 1 constant 1, rows 2 and 3 constant -1.
    engine::RealArray3 dl(1, 3, 5);
    for (int p = 1; p <= 5; ++p) {
        dl(1, 1, p) = 1.0f;
        dl(1, 2, p) = -1.0f;
        dl(1, 3, p) = -1.0f;
    }
    engine::RealArray3 CF(2, 2, kLoadKinds);
    engine::RealArray4 DC(1, 3, 2, kLoadKinds);
    engine::IntArray1 lanes(2);
    ComputeCoefficients(in, x, il, dl, CF, DC, lanes);
    // Constant 1: three vehicles fit on 11 m: 2.34 with three lanes (see above); a zero
    // line gives nothing and leaves the lane count of the call before.
    EXPECT_NEAR(CF(1, 1, kVehicle), 2.34f, 1e-5f);
    EXPECT_EQ(lanes(1), 3);
    EXPECT_EQ(CF(2, 1, kVehicle), 0.0f);
    EXPECT_EQ(lanes(2), 3);
    EXPECT_NEAR(CF(1, 1, kSurfacing), 1.0f, 1e-5f);
    // Support, box girder 1: 1 from the deck edge over nodes 1 and 2, 0.5 at the joint
    // (6.5 m), 0 beyond. Railing: 1.0 + 0 = 1.0.
    EXPECT_NEAR(CF(1, 2, kRailingDeadLoad), 1.0f, 1e-6f);
    // Diaphragm row 1 (constant 1): the positive effect is that of the constant line, the
    // negative one of a wheel load 0 (nothing placed on -1). Row 2 (constant -1): positive
    // 0, negative -2.34. Dead loads take the whole line: railing +2 on row 1 both ways.
    EXPECT_NEAR(DC(1, 1, 1, kVehicle), 2.34f, 1e-5f);
    EXPECT_EQ(DC(1, 1, 2, kVehicle), 0.0f);
    EXPECT_EQ(DC(1, 2, 1, kVehicle), 0.0f);
    EXPECT_NEAR(DC(1, 2, 2, kVehicle), -2.34f, 1e-5f);
    EXPECT_NEAR(DC(1, 1, 1, kRailingDeadLoad), 2.0f, 1e-6f);
    EXPECT_NEAR(DC(1, 1, 2, kRailingDeadLoad), 2.0f, 1e-6f);
}

}  // namespace
}  // namespace forsel
