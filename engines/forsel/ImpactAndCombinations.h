#pragma once
// Vehicle impact factor 1 + μ and the code combinations of the load cases.

#include <array>

#include "engines/forsel/ForceArrays.h"

namespace forsel {

// Fundamental frequency and impact factor of one girder.
struct DynamicFactor {
    float frequency = 0.0F;  // f, Hz; 0 where it is not computed
    float impact = 0.0F;     // 1 + μ; 0 where no rule applies
};

// f = π/(2L²)·√(E·I/m) with m = A·γ/g the mass per metre: span L (m), composite area A (m²)
// and inertia I (m⁴), modulus E (MPa), unit weight γ (kN/m³).
float FundamentalFrequency(float span, float area, float inertia, float modulusMPa,
                           float unitWeight);

// Highway classes: 1.05 below 1.5 Hz, 1 + 0.1767·ln f − 0.0157 from 1.5 to 14 Hz, 1.45 above.
float ImpactFromFrequency(float frequency);

// Urban classes and the classes of the older code: 1 + 20/(L + 80).
float UrbanImpact(float span);

// The girder's section at mid-span for the frequency of the highway classes.
struct MidSpanSection {
    float compositeArea = 0.0F;     // At, m²
    float compositeInertia = 0.0F;  // It, m⁴
};

// The impact factor by vehicle family (0 highway, 1 urban); any other family sets none.
DynamicFactor ImpactFactor(int vehicleFamilyFlag, float span, const MidSpanSection& section,
                           float modulusMPa, float unitWeight);

// Rows 11, 12, 14, 15, 13 and 17 of girder g at section s, on the three force kinds alike,
// from rows 1, 2, 3, 8 and 16 (row 16 already holds all dead loads). γ0 is the importance
// factor (ControlRecord value 17 / 100).
void FormCombinations(GirderForces& forces, int g, int s, float impact, float gamma0);

// The special vehicle's combinations from row 8 and row 16 of one array: the design rows
// hold them where they are the larger (GovernBySpecialVehicle).
struct SpecialCombinations {
    float ultimate = 0.0F;   // 基本组合: 1.4·r8 + 1.2·r16
    float service = 0.0F;    // 正常使用状态标准值组合: r8 + r16
    float shortTerm = 0.0F;  // 作用短期效应组合: 0.7·r8 + r16
    float longTerm = 0.0F;   // 作用长期效应组合: 0.4·r8 + r16
};
SpecialCombinations SpecialVehicleCombinations(float special, float allDead);

// The design rows the special vehicle's combinations stand for: 11, 12, 14 and 17.
inline constexpr std::array<int, 4> kDesignRows{row::ServiceCharacteristic, row::UltimateBasic,
                                                row::ShortTermCombination,
                                                row::LongTermCombination};

// Row r of one array at girder g and section s as the special vehicle gives it: its
// combination for a design row (基本组合 without γ0), the row itself for any other.
float SpecialVehicleValue(const ForceArray& f, int g, int r, int s);

// Where the special vehicle's combination stands in a design row: per girder g, design row r
// and section s, whether the moment (Moment) and the shear (Shear, and with it ShearMoment)
// were taken from it.
class SpecialGovernance {
  public:
    explicit SpecialGovernance(int girders = 0)
        : moment_(girders, kLoadCaseRows, kForceSections),
          shear_(girders, kLoadCaseRows, kForceSections) {}
    // Whether the value of array `kind` at (g, r, s) is the special vehicle's; ShearMoment
    // follows the shear it goes with.
    bool governs(ForceKind kind, int g, int r, int s) const {
        return (kind == ForceKind::Moment ? moment_ : shear_)(g, r, s) != 0;
    }
    void set(ForceKind kind, int g, int r, int s) {
        (kind == ForceKind::Moment ? moment_ : shear_)(g, r, s) = 1;
    }
    // Whether any design row of girder g's array `kind` is the special vehicle's.
    bool anyOf(ForceKind kind, int g) const;

  private:
    engine::OneBased<int, 3> moment_;
    engine::OneBased<int, 3> shear_;
};

// With a special vehicle the design rows 11, 12, 14 and 17 of girder g at section s each
// hold the larger of the code combination and the special vehicle's combination, the latter
// factored as SpecialVehicleCombinations has it and 基本组合 scaled by γ0 as the code's is.
// Larger is algebraic, as the load cases' own maxima are taken: in Moment the larger moment;
// in Shear the larger shear, and ShearMoment takes the moment of the same combination, so
// that each shear keeps the moment that goes with it. Equal values keep the code's. Where the
// special vehicle's stands, `governance` records it.
void GovernBySpecialVehicle(GirderForces& forces, int g, int s, float gamma0,
                            SpecialGovernance& governance);

// GovernBySpecialVehicle for every girder and section: the design rows that the report,
// 内力表 and DR carry alike, and the cells where the special vehicle's combination stands.
SpecialGovernance ApplySpecialVehicleToDesignRows(GirderForces& forces, float gamma0);

}  // namespace forsel
