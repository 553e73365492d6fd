#pragma once
// Transverse moments in the diaphragm at the governing diaphragm position: the loads are
// expanded in the sine harmonics of the simply supported span, the part of each harmonic over
// the diaphragm's share of the span is taken and multiplied by the diaphragm moment
// coefficient of the load kind. kN·m, single precision.

#include "engines/common/OneBased.h"
#include "engines/forsel/VehicleLoads.h"

namespace forsel {

struct DiaphragmLoadInput {
    float span = 0.0F;               // L, m
    int diaphragmCount = 1;          // nd, at least 1
    float governingPosition = 0.0F;  // XD, m: (nd/2 + 1)·L/(nd + 1) with an integer nd/2
    int diaphragmGirders = 1;        // NG: joints 1 .. NG − 1 are computed
    float sidewalkCrowd = 0.0F;      // LoadRecord value 4
    float fullDeckCrowd = 0.0F;      // value 5
    float sidewalkDead = 0.0F;       // value 6
    float railingDead = 0.0F;        // value 7
    float surfacingLoad = 0.0F;      // mean thickness × carriageway width × unit weight, kN/m
    TrainSource traffic;             // trains of kinds 1 and 8; 1 special axle means none
    float vehicleImpact = 1.0F;      // 1 + μ of the run, on the 车辆荷载 of the 2004 classes
};

// Half the diaphragm spacing d = L/(2(nd + 1)) and the share factor of harmonic t,
// Wt = cos(tπ(XD − d)/L) − cos(tπ(XD + d)/L).
float DiaphragmShareFactor(const DiaphragmLoadInput& input, int harmonic);

// D(j, e, k) for the diaphragm sections j = 1 .. 3(NG − 1), effect e = 1 (largest positive)
// and 2 (largest negative), load kinds k = 1 .. 13, from the diaphragm moment coefficients
// DC(t, j, e, k) of the harmonics t = 1 .. extent 1 of the coefficients. Only kinds 1, 8
// (with a special vehicle) and 9 to 13 are loaded; the others stay 0. Kind 1 of the 2004
// highway classes is the 车辆荷载 times vehicleImpact (DiaphragmTakesHighwayTruck), driven
// either way across the span, every other the train of its kind.
engine::RealArray3 ComputeDiaphragmMoments(const DiaphragmLoadInput& input,
                                           const engine::RealArray4& coefficients);

}  // namespace forsel
