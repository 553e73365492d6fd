#include "engines/forsel/VehicleLoads.h"

#include <gtest/gtest.h>

namespace forsel {
namespace {

TEST(LaneLoadValuesTest, TableOfClassesAndSpans) {
    struct Case {
        const char* what;
        float c1;
        int family;
        float span;
        int lanes;
        LaneLoad expected;
    } cases[] = {
        // 公路I级: qk = 10.5; Pk = 180 up to 5 m, 360 from 50 m, 180 + 4(L − 5) between;
        // the shear value 1.2·Pk.
        {"I, 3 m", 1, 0, 3.0F, 2, {10.5F, 10.5F, 180.0F, 216.0F}},
        {"I, 5 m", 1, 0, 5.0F, 2, {10.5F, 10.5F, 180.0F, 216.0F}},
        // 180 + 4·22.5 = 270; 1.2·270 = 324.
        {"I, 27.5 m", 1, 0, 27.5F, 2, {10.5F, 10.5F, 270.0F, 324.0F}},
        {"I, 50 m", 1, 0, 50.0F, 2, {10.5F, 10.5F, 360.0F, 432.0F}},
        {"I, 60 m", 1, 0, 60.0F, 2, {10.5F, 10.5F, 360.0F, 432.0F}},
        // 公路II级: three quarters: 0.75·10.5 = 7.875, 0.75·270 = 202.5, 1.2·202.5 = 243.
        {"II, 27.5 m", 2, 0, 27.5F, 2, {7.875F, 7.875F, 202.5F, 243.0F}},
        // 0.75·180 = 135 and 0.75·360 = 270 at the two ends.
        {"II, 5 m", 2, 0, 5.0F, 2, {7.875F, 7.875F, 135.0F, 162.0F}},
        {"II, 50 m", 2, 0, 50.0F, 2, {7.875F, 7.875F, 270.0F, 324.0F}},
        // 城市A级: 2 m and 20 m belong to the short-span row.
        {"A, 2 m", 1, 1, 2.0F, 2, {22.5F, 37.5F, 140.0F, 140.0F}},
        {"A, 20 m", 1, 1, 20.0F, 2, {22.5F, 37.5F, 140.0F, 140.0F}},
        {"A, 1.9 m", 1, 1, 1.9F, 2, {10.0F, 15.0F, 300.0F, 300.0F}},
        {"A, 20.5 m, 3 lanes", 1, 1, 20.5F, 3, {10.0F, 15.0F, 300.0F, 300.0F}},
        {"A, 20.5 m, 4 lanes", 1, 1, 20.5F, 4, {10.0F, 15.0F, 300.0F, 375.0F}},
        // 城市B级.
        {"B, 20 m", 2, 1, 20.0F, 2, {19.0F, 25.0F, 130.0F, 130.0F}},
        {"B, 30 m, 2 lanes", 2, 1, 30.0F, 2, {9.5F, 11.0F, 160.0F, 300.0F}},
        {"B, 30 m, 4 lanes", 2, 1, 30.0F, 4, {9.5F, 11.0F, 160.0F, 390.0F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LaneLoad lane = LaneLoadValues(c.c1, c.family, c.span, c.lanes);
        EXPECT_FLOAT_EQ(lane.qM, c.expected.qM);
        EXPECT_FLOAT_EQ(lane.qV, c.expected.qV);
        EXPECT_FLOAT_EQ(lane.PM, c.expected.PM);
        EXPECT_FLOAT_EQ(lane.PV, c.expected.PV);
    }
}

TrainSource Highway(float c1, float span) {
    TrainSource source;
    source.vehicleClassCode = c1;
    source.vehicleFamilyFlag = 0;
    source.span = span;
    return source;
}

TEST(DefineVehicleTrainsTest, OldCodeTwentyClassTrain) {
    // 汽车-20级 at L = 25 m: μ0 = 1.3 − 20·0.3/40 = 1.15.
    const VehicleTrain t = DefineVehicleTrains(1, Highway(20.0F, 25.0F));
    EXPECT_EQ(t.axleCount, 19);
    EXPECT_EQ(t.firstCritical, 9);
    EXPECT_EQ(t.lastCritical, 11);
    // Trucks of 70 and 130 kN, 4 m between axles, four times at 19 m from X = 0; the heavy
    // vehicle of 60, 120, 120 kN at 76, 80, 81.4 m; four trucks from 91.4 m.
    const float positions[19] = {0,      4,      19,     23,     38,    42,    57,
                                 61,     76,     80,     81.4F,  91.4F, 95.4F, 110.4F,
                                 114.4F, 129.4F, 133.4F, 148.4F, 152.4F};
    const float loads[19] = {70,  130, 70,  130, 70,  130, 70,  130, 60, 120,
                             120, 70,  130, 70,  130, 70,  130, 70,  130};
    for (int i = 1; i <= 19; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(t.position(i), positions[i - 1], 1e-4);
        EXPECT_NEAR(t.load(i), loads[i - 1] * 1.15F, 1e-3);  // 120·1.15 = 138
    }
}

TEST(DefineVehicleTrainsTest, OldCodeSuperTwentyClassTrain) {
    // 汽车-超20级 at L = 50 m: μ0 = 1.0; trucks 14 m before the heavy group.
    const VehicleTrain t = DefineVehicleTrains(1, Highway(55.0F, 50.0F));
    EXPECT_EQ(t.axleCount, 21);
    EXPECT_EQ(t.firstCritical, 9);
    EXPECT_EQ(t.lastCritical, 13);
    EXPECT_FLOAT_EQ(t.position(1), 0.0F);  // 71 − 14 − 57
    EXPECT_FLOAT_EQ(t.position(8), 61.0F);
    const float heavy[6] = {71, 74, 75.4F, 82.4F, 83.8F, 93.8F};
    const float heavyLoads[5] = {30, 120, 120, 140, 140};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(t.position(9 + i), heavy[i]);
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(t.load(9 + i), heavyLoads[i]);
    }
    // Last truck: 93.8 + 57 = 150.8 and 154.8 m, 70 and 130 kN.
    EXPECT_FLOAT_EQ(t.position(20), 150.8F);
    EXPECT_FLOAT_EQ(t.position(21), 154.8F);
    EXPECT_FLOAT_EQ(t.load(20), 70.0F);
    EXPECT_FLOAT_EQ(t.load(21), 130.0F);
}

TEST(DefineVehicleTrainsTest, NewCodeHighwayTrainHasOnlyLightTrucks) {
    // 公路I级 (code 1) at 5 m: μ0 = 1.3; every truck 0 and 10·1·1.3 = 13 kN; the heavy group 0.
    const VehicleTrain t = DefineVehicleTrains(1, Highway(1.0F, 5.0F));
    EXPECT_EQ(t.axleCount, 19);
    for (int i = 1; i <= 19; ++i) {
        SCOPED_TRACE(i);
        // Trucks 1..8 before the group (front axle odd), 12..19 after it (front axle even).
        const bool front = i < 9 ? i % 2 == 1 : i % 2 == 0;
        EXPECT_FLOAT_EQ(t.load(i), (i >= 9 && i <= 11) || front ? 0.0F : 13.0F);
    }
    // Code 2: rear axles 20 kN (μ0 = 1.0 at 45 m).
    EXPECT_FLOAT_EQ(DefineVehicleTrains(1, Highway(2.0F, 45.0F)).load(2), 20.0F);
}

TEST(DefineVehicleTrainsTest, SpecialVehicleAndUrbanVehicles) {
    TrainSource source = Highway(1.0F, 30.0F);
    source.specialAxleCount = 3;
    source.specialAxleLoads = {100, 200, 300};
    source.specialAxlePositions = {0, 1.5F, 6};
    const VehicleTrain special = DefineVehicleTrains(8, source);
    EXPECT_EQ(special.axleCount, 3);
    EXPECT_EQ(special.firstCritical, 1);
    EXPECT_EQ(special.lastCritical, 3);
    EXPECT_FLOAT_EQ(special.load(3), 300.0F);
    EXPECT_FLOAT_EQ(special.position(2), 1.5F);

    // On an urban deck the special-vehicle kind takes the urban vehicle, not the deck's axles.
    source.vehicleFamilyFlag = 1;
    const VehicleTrain a = DefineVehicleTrains(8, source);
    EXPECT_EQ(a.axleCount, 5);
    EXPECT_EQ(a.firstCritical, 2);
    EXPECT_EQ(a.lastCritical, 5);
    EXPECT_FLOAT_EQ(a.position(5), 18.0F);
    EXPECT_FLOAT_EQ(a.load(4), 200.0F);
    source.vehicleClassCode = 2.0F;
    const VehicleTrain b = DefineVehicleTrains(1, source);
    EXPECT_EQ(b.axleCount, 3);
    EXPECT_EQ(b.lastCritical, 3);
    EXPECT_FLOAT_EQ(b.load(2), 120.0F);
    EXPECT_FLOAT_EQ(b.position(3), 4.8F);

    // An old-code class on the urban flag has no train: it loads nothing.
    source.vehicleClassCode = 20.0F;
    EXPECT_EQ(DefineVehicleTrains(1, source).axleCount, 0);
}

}  // namespace
}  // namespace forsel
