#include "engines/forsel/DiaphragmMoments.h"

#include <cmath>
#include <vector>

namespace forsel {
namespace {
constexpr float kPi = 3.1415925F;  // single-precision π of the harmonic formulas

// The train driven the other way: the last axle first, the critical axles the same ones.
VehicleTrain Reversed(const VehicleTrain& train) {
    VehicleTrain back;
    const int n = train.axleCount;
    back.axleCount = n;
    back.firstCritical = n + 1 - train.lastCritical;
    back.lastCritical = n + 1 - train.firstCritical;
    for (int a = 1; a <= n; ++a) {
        back.load(a) = train.load(n + 1 - a);
        back.position(a) = train.position(n) - train.position(n + 1 - a);
    }
    return back;
}

// The trains whose placements give the extremes of kind k: the 车辆荷载 of the 2004 highway
// classes in both directions of travel (over a diaphragm off mid-span the two differ), every
// other kind its own train as it is built.
std::vector<VehicleTrain> TrainsOfKind(int k, const DiaphragmLoadInput& in) {
    if (k == kVehicleKind && DiaphragmTakesHighwayTruck(in.traffic)) {
        const VehicleTrain truck = HighwayTruck(in.vehicleImpact);
        return {truck, Reversed(truck)};
    }
    return {DefineVehicleTrains(k, in.traffic)};
}
}  // namespace

float DiaphragmShareFactor(const DiaphragmLoadInput& in, int harmonic) {
    const float L = in.span;
    const float d = L / (2.0F * static_cast<float>(in.diaphragmCount + 1));
    const float t = static_cast<float>(harmonic);
    return std::cos(t * kPi * (in.governingPosition - d) / L) -
           std::cos(t * kPi * (in.governingPosition + d) / L);
}

engine::RealArray3 ComputeDiaphragmMoments(const DiaphragmLoadInput& in,
                                           const engine::RealArray4& coefficients) {
    const int sections = in.diaphragmGirders > 1 ? 3 * (in.diaphragmGirders - 1) : 0;
    engine::RealArray3 moments(sections, 2, 13);
    if (sections == 0) {
        return moments;
    }
    const int harmonics = coefficients.extent(1);
    const float L = in.span;
    const float XD = in.governingPosition;

    // Concentrated loads: each critical axle over the diaphragm in turn; axles on or beyond a
    // support are left out.
    for (int k : {1, 8}) {
        if (k == 8 && in.traffic.specialAxleCount == 1) {
            continue;
        }
        for (const VehicleTrain& train : TrainsOfKind(k, in)) {
            for (int j = 1; j <= sections; ++j) {
                for (int e = 1; e <= 2; ++e) {
                    float& extreme = moments(j, e, k);
                    for (int i = train.firstCritical; i <= train.lastCritical; ++i) {
                        float sum = 0.0F;
                        for (int a = 1; a <= train.axleCount; ++a) {
                            const float xi = train.position(a) - train.position(i) + XD;
                            if (!(xi > 0.0F && xi < L)) {
                                continue;
                            }
                            for (int t = 1; t <= harmonics; ++t) {
                                const float tf = static_cast<float>(t);
                                sum += 2.0F * train.load(a) / (tf * kPi) *
                                       std::sin(tf * kPi * xi / L) * DiaphragmShareFactor(in, t) *
                                       coefficients(t, j, e, k);
                            }
                        }
                        if (e == 1 ? sum > extreme : sum < extreme) {
                            extreme = sum;
                        }
                    }
                }
            }
        }
    }

    // Uniform loads over the whole span. The crowd and dead loads of the deck are scaled by
    // 0.1, the surfacing is not.
    for (int k = 9; k <= 13; ++k) {
        float q = 0.0F;
        switch (k) {
            case 9:
                q = 0.1F * in.sidewalkCrowd;
                break;
            case 10:
                q = 0.1F * in.fullDeckCrowd;
                break;
            case 11:
                q = 0.1F * in.sidewalkDead;
                break;
            case 12:
                q = 0.1F * in.railingDead;
                break;
            default:
                q = in.surfacingLoad;
                break;
        }
        for (int j = 1; j <= sections; ++j) {
            for (int e = 1; e <= 2; ++e) {
                for (int t = 1; t <= harmonics; ++t) {
                    const float tf = static_cast<float>(t);
                    moments(j, e, k) += 4.0F * q * L / ((tf * kPi) * (tf * kPi)) *
                                        coefficients(t, j, e, k) * DiaphragmShareFactor(in, t);
                }
            }
        }
    }
    return moments;
}

}  // namespace forsel
