/*
 * Computes the vehicle impact factor 1 + μ and fills the combination rows of the force arrays.
 * ImpactFactor takes the urban formula or the frequency route by vehicle family. FormCombinations
 * builds the code rows of one girder and section from the load-case rows.
 * ApplySpecialVehicleToDesignRows then lets the special vehicle's combinations replace design rows
 * where they are larger, marking each replaced cell in a SpecialGovernance. Because it compares
 * against the rows already there, it comes after FormCombinations.
 */
#include "engines/forsel/ImpactAndCombinations.h"

#include <cmath>

namespace forsel {
namespace {
constexpr float kPi = 3.14159F;    // π of the frequency formula
constexpr float kGravity = 9.81F;  // m/s²
}  // namespace

float FundamentalFrequency(float span, float area, float inertia, float modulusMPa,
                           float unitWeight) {
    // E·1000 is the modulus in kN/m², A·γ/9.81 the mass per metre in t/m.
    return kPi / (2.0F * span * span) *
           std::sqrt(modulusMPa * 1000.0F * inertia * kGravity / (area * unitWeight));
}

// Example: f = 5 Hz lies in the middle band, giving 1 + 0.1767·1.609 − 0.0157 ≈ 1.269. A NaN
// frequency fails both tests and takes 1.45.
float ImpactFromFrequency(float frequency) {
    if (frequency < 1.5F) {
        return 1.05F;
    }
    if (frequency <= 14.0F) {
        return 1.0F + 0.1767F * std::log(frequency) - 0.0157F;
    }
    return 1.45F;
}

// Example: a 20 m span gives 1 + 20/100 = 1.2. The factor falls toward 1 as the span grows.
float UrbanImpact(float span) {
    return 1.0F + 20.0F / (span + 80.0F);
}

DynamicFactor ImpactFactor(int vehicleFamilyFlag, float span, const MidSpanSection& section,
                           float modulusMPa, float unitWeight) {
    DynamicFactor factor;
    // Only the highway family computes a frequency. For the urban family the frequency stays 0,
    // and any other flag leaves both fields 0.
    if (vehicleFamilyFlag == 1) {
        factor.impact = UrbanImpact(span);
    } else if (vehicleFamilyFlag == 0) {
        factor.frequency = FundamentalFrequency(span, section.compositeArea,
                                                section.compositeInertia, modulusMPa, unitWeight);
        factor.impact = ImpactFromFrequency(factor.frequency);
    }
    return factor;
}

// The combinations read only rows Vehicle, SidewalkCrowd and AllDeadLoad, which no write here
// touches. Example with vehicle 100, dead 200, crowd 10, impact 1.2 and γ0 1.1: 基本组合 = 1.1·(168 +
// 240 + 11.2) = 461.12, short term 280, service 330, long term 244. Only 基本组合 carries γ0.
void FormCombinations(GirderForces& forces, int g, int s, float impact, float gamma0) {
    for (ForceKind kind : kForceKinds) {
        ForceArray& f = forces.of(kind);
        const float vehicle = f(g, row::Vehicle, s);
        const float crowd = f(g, row::SidewalkCrowd, s);
        const float dead = f(g, row::AllDeadLoad, s);
        f(g, row::UltimateBasic, s) =
            gamma0 * (1.4F * impact * vehicle + 1.2F * dead + 1.12F * crowd);
    }
    CopyLoadCase(forces, g, s, row::FullDeckCrowd, row::FullCrowdCombination);
    CopyLoadCase(forces, g, s, row::AllDeadLoad, row::FullCrowdCombination);
    CopyLoadCase(forces, g, s, row::SpecialLoad, row::SpecialCombination);
    CopyLoadCase(forces, g, s, row::AllDeadLoad, row::SpecialCombination);
    for (ForceKind kind : kForceKinds) {
        ForceArray& f = forces.of(kind);
        const float vehicle = f(g, row::Vehicle, s);
        const float crowd = f(g, row::SidewalkCrowd, s);
        const float dead = f(g, row::AllDeadLoad, s);
        f(g, row::ShortTermCombination, s) = 0.7F * vehicle + dead + crowd;
        f(g, row::ServiceCharacteristic, s) = impact * vehicle + dead + crowd;
        f(g, row::LongTermCombination, s) = 0.4F * vehicle + dead + 0.4F * crowd;
    }
}

SpecialCombinations SpecialVehicleCombinations(float special, float allDead) {
    SpecialCombinations c;
    c.ultimate = 1.4F * special + 1.2F * allDead;
    c.service = special + allDead;
    c.shortTerm = 0.7F * special + allDead;
    c.longTerm = 0.4F * special + allDead;
    return c;
}

float SpecialVehicleValue(const ForceArray& f, int g, int r, int s) {
    const SpecialCombinations c =
        SpecialVehicleCombinations(f(g, row::SpecialLoad, s), f(g, row::AllDeadLoad, s));
    switch (r) {
        case row::UltimateBasic:
            return c.ultimate;
        case row::ServiceCharacteristic:
            return c.service;
        case row::ShortTermCombination:
            return c.shortTerm;
        case row::LongTermCombination:
            return c.longTerm;
        default:
            return f(g, r, s);
    }
}

bool SpecialGovernance::anyOf(ForceKind kind, int g) const {
    for (int r : kDesignRows) {
        for (int s = 1; s <= kForceSections; ++s) {
            if (governs(kind, g, r, s)) {
                return true;
            }
        }
    }
    return false;
}

// Because γ0 enters only the 基本组合 row, special 100 against code 105 at γ0 1.1 becomes 110 and wins
// there. In the other design rows the unscaled 100 loses. Moment and shear are decided separately,
// so one cell can hold the code's moment and the special vehicle's shear.
void GovernBySpecialVehicle(GirderForces& forces, int g, int s, float gamma0,
                            SpecialGovernance& governance) {
    for (int r : kDesignRows) {
        // γ0 scales the whole of 基本组合, as in the code's.
        const float factor = r == row::UltimateBasic ? gamma0 : 1.0F;
        const auto special = [&](const ForceArray& f) {
            return factor * SpecialVehicleValue(f, g, r, s);
        };
        const float moment = special(forces.moment);
        if (moment > forces.moment(g, r, s)) {
            forces.moment(g, r, s) = moment;
            governance.set(ForceKind::Moment, g, r, s);
        }
        const float shear = special(forces.shear);
        if (shear > forces.shear(g, r, s)) {
            forces.shear(g, r, s) = shear;
            forces.shearMoment(g, r, s) = special(forces.shearMoment);
            governance.set(ForceKind::Shear, g, r, s);
        }
    }
}

// A fresh record sized to forces.girderCount(). A second pass over the same forces finds nothing
// strictly larger and returns no marks.
SpecialGovernance ApplySpecialVehicleToDesignRows(GirderForces& forces, float gamma0) {
    SpecialGovernance governance(forces.girderCount());
    for (int g = 1; g <= forces.girderCount(); ++g) {
        for (int s = 1; s <= kForceSections; ++s) {
            GovernBySpecialVehicle(forces, g, s, gamma0, governance);
        }
    }
    return governance;
}

}  // namespace forsel
