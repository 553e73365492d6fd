/*
 * Builds the axle trains and lane loads of the distribution stage. DefineVehicleTrains picks the
 * source for a load kind: the shared urban standard vehicle, the deck's special-vehicle lists or a
 * highway train. BuildHighwayTrain lays out a heavy group at axles firstCritical to lastCritical,
 * with four trucks before it and four after, all scaled by μ0. HighwayTruck and LaneLoadValues
 * give the single truck and the lane intensities, independent of the trains.
 */
#include "engines/forsel/VehicleLoads.h"

#include <algorithm>

#include "engines/common/SpecialVehicleRules.h"

namespace forsel {
namespace {

using engine::rules::UrbanVehicle;

void TakeUrbanVehicle(const UrbanVehicle& vehicle, VehicleTrain& train) {
    train.axleCount = vehicle.axleCount;
    train.firstCritical = vehicle.firstCritical;
    train.lastCritical = vehicle.lastCritical;
    // Reads axleCount entries from each of the vehicle's position and load arrays.
    for (int i = 1; i <= vehicle.axleCount; ++i) {
        train.position(i) = vehicle.positions[static_cast<std::size_t>(i - 1)];
        train.load(i) = vehicle.loads[static_cast<std::size_t>(i - 1)];
    }
}

bool IsHighwayClassCode(float c1) {
    return c1 == 1.0F || c1 == 2.0F || c1 == 10.0F || c1 == 15.0F || c1 == 20.0F || c1 == 55.0F;
}

// Trucks before and after a heavy group, every load of the group and the trucks scaled by the
// train's own impact factor μ0.
void BuildHighwayTrain(float c1, float span, VehicleTrain& train) {
    // Codes 1, 2, 10, 15 and 20 share a 19-axle layout with the heavy group at axles 9 to 11; code
    // 55 is rebuilt below.
    if (c1 <= 20.0F) {
        train.axleCount = 19;
        train.firstCritical = 9;
        train.lastCritical = 11;
        train.position(9) = 76.0F;
        train.position(10) = 80.0F;
        if (c1 == 20.0F) {
            train.position(11) = 81.4F;
            train.position(12) = 91.4F;
            train.load(9) = 60.0F;
            train.load(10) = 120.0F;
            train.load(12) = 70.0F;
        }
        if (c1 <= 15.0F) {
            train.position(11) = 80.0F;
            train.position(12) = 85.0F;
        }
        if (c1 == 15.0F) {
            train.load(9) = 70.0F;
            train.load(10) = 65.0F;
            train.load(12) = 50.0F;
        }
        if (c1 == 10.0F) {
            train.load(9) = 50.0F;
            train.load(10) = 50.0F;
            train.load(12) = 30.0F;
        }
        // The 2004 codes 1 and 2 set no load here: the heavy group stays empty and every truck
        // gets a front axle of 0 and a rear axle of 10·C1.
    }
    // Axle 11 repeats axle 10. Axle 13 makes each truck (axles 12 and 13) weigh 10·C1; for code 20
    // that is 200 − 70 = 130 kN. Code 55 overwrites both.
    train.load(11) = train.load(10);
    train.load(13) = 10.0F * c1 - train.load(12);
    // Code 55 is a 21-axle train whose heavy group (axles 9 to 13) matches HighwayTruck's loads
    // and spacings; axles 14 and 15 form the template truck.
    if (c1 == 55.0F) {
        train.axleCount = 21;
        train.firstCritical = 9;
        train.lastCritical = 13;
        const std::array<float, 6> positions{71.0F, 74.0F, 75.4F, 82.4F, 83.8F, 93.8F};
        const std::array<float, 7> loads{30.0F, 120.0F, 120.0F, 140.0F, 140.0F, 70.0F, 130.0F};
        for (int i = 0; i < 6; ++i) {
            train.position(9 + i) = positions[static_cast<std::size_t>(i)];
        }
        for (int i = 0; i < 7; ++i) {
            train.load(9 + i) = loads[static_cast<std::size_t>(i)];
        }
    }

    // μ0: 1.3 up to 5 m, 1.0 from 45 m, linear between.
    float mu0 = 1.3F;
    if (span >= 45.0F) {
        mu0 = 1.0F;
    } else if (span > 5.0F) {
        // At 25 m: 1.3 − 20·0.3/40 = 1.15.
        mu0 = 1.3F - (span - 5.0F) * 0.3F / 40.0F;
    }
    const int b = train.lastCritical;
    // The heavy group and the template truck (b + 1, b + 2) are scaled before being copied, so
    // each truck below carries μ0 exactly once.
    for (int i = 9; i <= b + 2; ++i) {
        train.load(i) *= mu0;
    }

    // Front trucks start 19 m before axle 9 (14 m for code 55) and repeat every 19 m. For code 20,
    // axle 7 lands at 76 − 19 = 57 m and axle 1 at 0 m; code 55 also ends at 0 m (71 − 14 − 57).
    const float gap = (c1 == 55.0F) ? 14.0F : 19.0F;
    for (int t = 0; t <= 3; ++t) {
        const float offset = 19.0F * static_cast<float>(t);
        train.position(7 - 2 * t) = train.position(9) - gap - offset;
        train.position(8 - 2 * t) = train.position(7 - 2 * t) + 4.0F;
        train.load(7 - 2 * t) = train.load(b + 1);
        train.load(8 - 2 * t) = train.load(b + 2);
        // Rear trucks repeat the template every 19 m from axle b + 1, each rear axle 4 m past its
        // front axle. For code 20 the last axle, 19, sits at 91.4 + 57 + 4 = 152.4 m.
        train.position(b + 1 + 2 * t) = train.position(b + 1) + offset;
        train.position(b + 2 + 2 * t) = train.position(b + 1 + 2 * t) + 4.0F;
        train.load(b + 1 + 2 * t) = train.load(b + 1);
        train.load(b + 2 + 2 * t) = train.load(b + 2);
    }
}

}  // namespace

VehicleTrain DefineVehicleTrains(int kind, const TrainSource& source) {
    VehicleTrain train;
    if (source.vehicleFamilyFlag == 0) {
        if (kind >= 7) {
            // The count is clamped to the capacity of 50. Axles beyond the given lists get load
            // and position 0, and firstCritical stays 1, so every axle is critical.
            const int n = std::clamp(source.specialAxleCount, 0, VehicleTrain::kCapacity);
            train.axleCount = n;
            train.lastCritical = n;
            for (int i = 1; i <= n; ++i) {
                const auto at = static_cast<std::size_t>(i - 1);
                train.load(i) =
                    at < source.specialAxleLoads.size() ? source.specialAxleLoads[at] : 0.0F;
                train.position(i) = at < source.specialAxlePositions.size()
                                        ? source.specialAxlePositions[at]
                                        : 0.0F;
            }
        } else if (kind <= 3 && IsHighwayClassCode(source.vehicleClassCode)) {
            // Kinds up to 3 get a train only for the six listed class codes; any other code leaves
            // the train empty.
            BuildHighwayTrain(source.vehicleClassCode, source.span, train);
        }
        // Kinds 4 to 6 feed only load cases that no output shows: no train.
    } else if (const UrbanVehicle* urban = engine::rules::UrbanStandardVehicle(
                   source.vehicleFamilyFlag, source.vehicleClassCode)) {
        // The urban vehicle stands for every kind, the special vehicle included.
        TakeUrbanVehicle(*urban, train);
    }
    // An urban class the lookup does not know also returns an empty train.
    return train;
}

VehicleTrain HighwayTruck(float impactFactor) {
    // Positions are running sums of the spacings 3, 1.4, 7 and 1.4 m.
    constexpr std::array<float, 5> positions{0.0F, 3.0F, 4.4F, 11.4F, 12.8F};     // m
    constexpr std::array<float, 5> loads{30.0F, 120.0F, 120.0F, 140.0F, 140.0F};  // kN
    VehicleTrain train;
    train.axleCount = 5;
    train.firstCritical = 1;
    train.lastCritical = 5;
    for (int i = 1; i <= 5; ++i) {
        train.position(i) = positions[static_cast<std::size_t>(i - 1)];
        train.load(i) = loads[static_cast<std::size_t>(i - 1)] * impactFactor;
    }
    return train;
}

bool DiaphragmTakesHighwayTruck(const TrainSource& source) {
    return source.vehicleFamilyFlag == 0 &&
           (source.vehicleClassCode == 1.0F || source.vehicleClassCode == 2.0F);
}

LaneLoad LaneLoadValues(float vehicleClassCode, int vehicleFamilyFlag, float span,
                        int governingLanes) {
    LaneLoad lane;
    if (vehicleFamilyFlag == 0) {
        // 公路I级: Pk = 180 kN up to 5 m, 360 kN from 50 m, linear between.
        float pk = 180.0F;
        if (span >= 50.0F) {
            pk = 360.0F;
        } else if (span > 5.0F) {
            pk = 180.0F + 4.0F * (span - 5.0F);
        }
        // Any code other than 1 takes the class II values.
        if (vehicleClassCode == 1.0F) {
            lane.qM = 10.5F;
            lane.PM = pk;
        } else {
            // 公路II级: three quarters of 公路I级.
            lane.qM = 7.875F;
            lane.PM = 0.75F * pk;
        }
        lane.qV = lane.qM;
        lane.PV = 1.2F * lane.PM;
        return lane;
    }
    // Urban spans from 2 to 20 m inclusive count as short; shorter and longer spans take the
    // long-span values, where the lane count changes only PV.
    const bool shortSpan = span >= 2.0F && span <= 20.0F;
    const bool manyLanes = governingLanes >= 4;
    if (vehicleClassCode == 1.0F) {  // 城市A级
        // Braced values follow LaneLoad's member order: qM, qV, PM, PV.
        lane = shortSpan ? LaneLoad{22.5F, 37.5F, 140.0F, 140.0F}
                         : LaneLoad{10.0F, 15.0F, 300.0F, manyLanes ? 375.0F : 300.0F};
    } else {  // 城市B级
        lane = shortSpan ? LaneLoad{19.0F, 25.0F, 130.0F, 130.0F}
                         : LaneLoad{9.5F, 11.0F, 160.0F, manyLanes ? 390.0F : 300.0F};
    }
    return lane;
}

}  // namespace forsel
