#pragma once
// Traffic loads along the span: trains of concentrated axle loads and the lane loads of the
// 2004 code. Loads in kN and kN/m, positions and spans in m, single precision.

#include <array>
#include <vector>

namespace forsel {

// Load kinds of the distribution stage that have a train of their own.
inline constexpr int kVehicleKind = 1;         // 汽车
inline constexpr int kSpecialVehicleKind = 8;  // 特载

// What the trains are built from: LoadRecord value 1 and ControlRecord values 15 and 16.
struct TrainSource {
    float vehicleClassCode = 1.0F;            // C1: 1 or 2 (2004 code), 10, 15, 20 or 55 (85 code)
    int vehicleFamilyFlag = 0;                // 0 highway, 1 urban
    int specialAxleCount = 1;                 // 1 means no special vehicle
    std::vector<float> specialAxleLoads;      // kN, one per axle
    std::vector<float> specialAxlePositions;  // m, one per axle
    float span = 0.0F;                        // L, m
};

// A train of axles; axle numbers run from 1 as the loads are placed by number.
struct VehicleTrain {
    static constexpr int kCapacity = 50;

    int axleCount = 0;                         // n
    int firstCritical = 1;                     // A: axles A .. B are put over the section in turn
    int lastCritical = 0;                      // B
    std::array<float, kCapacity> loads{};      // kN
    std::array<float, kCapacity> positions{};  // m, increasing with the axle number

    float& load(int axle) { return loads.at(static_cast<std::size_t>(axle - 1)); }
    float load(int axle) const { return loads.at(static_cast<std::size_t>(axle - 1)); }
    float& position(int axle) { return positions.at(static_cast<std::size_t>(axle - 1)); }
    float position(int axle) const { return positions.at(static_cast<std::size_t>(axle - 1)); }
};

// The train of load kind `kind` (1 .. 13): the urban standard vehicle for the urban family
// whatever the kind, the special vehicle for kinds 7 and above, the highway train of the
// vehicle class code for kinds 1 to 3. A class without a train gives an empty train
// (no axles), which loads nothing.
VehicleTrain DefineVehicleTrains(int kind, const TrainSource& source);

// The 车辆荷载 of the 2004 highway classes, the 550 kN truck that is also the heavy vehicle of
// the older code's 汽车-超20级 (code 55): axles of 30, 120, 120, 140 and 140 kN at spacings of
// 3, 1.4, 7 and 1.4 m, every axle critical, each load times the impact factor 1 + μ.
VehicleTrain HighwayTruck(float impactFactor);

// Whether the diaphragm moments of the vehicle take the 车辆荷载 (HighwayTruck) in place of
// the train of kind 1: for the 2004 highway classes (codes 1 and 2), whose train holds no
// heavy group and trucks of a rear axle alone, which would leave the diaphragm next to no
// vehicle load. Local effects of the 2004 code are loaded with the 车辆荷载.
bool DiaphragmTakesHighwayTruck(const TrainSource& source);

// Uniform intensity and concentrated load of a lane, each for moments and for shears.
struct LaneLoad {
    float qM = 0.0F;  // kN/m
    float qV = 0.0F;  // kN/m
    float PM = 0.0F;  // kN
    float PV = 0.0F;  // kN
};

// The lane load by span; `governingLanes` is the girder's governing lane count, which only the
// long-span urban classes read.
LaneLoad LaneLoadValues(float vehicleClassCode, int vehicleFamilyFlag, float span,
                        int governingLanes);

}  // namespace forsel
