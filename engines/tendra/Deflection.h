#pragma once
// Mid-span deflections of a girder kind, m, positive downwards: from the loads by the closed
// formula of a simply supported beam under a uniform load, from the prestress by integrating
// the curvature over the half span; the stiffness is 0.85·Ec·I throughout.

#include <array>

namespace tendra {

// 5·M·L²/(48·0.85·E·I) = 5·M·L²/(40.8·E·I): M t·m, L m, I m⁴, E t/m² → m.
float MidspanDeflection(float M, float L, float I, float E);

struct DeflectionInputs {
    float span = 0;   // L, m
    float Ec = 0;     // concrete modulus, t/m²
    float creep = 0;  // final creep coefficient φ∞
    // The support, L/8, L/4, 3L/8 and mid-span check sections: abscissae (m), the prestress
    // moments after anchoring (MPT) and effective (MPL), t·m, and the moments of inertia of
    // the precast net (I2) and composite transformed (I5) sections, m⁴.
    std::array<float, 5> x{}, initialMoment{}, effectiveMoment{}, I2{}, I5{};
    // Mid-span: I2, I3 (precast transformed) and I5, and the moments of load-case rows
    // 1..17 (index row − 1), t·m.
    float midI2 = 0, midI3 = 0, midI5 = 0;
    std::array<float, 17> midMoment{};
};

// The eleven deflections in report order: 1 precast girder weight, 2 initial prestress,
// 3 effective prestress, 4 cast-in-place concrete, 5 deck system, 6 creep, 7 short-term
// combination, 8 long-term combination, 9 special load, 10 precast girder with initial
// prestress, 11 all permanent actions with effective prestress.
std::array<float, 11> Deflections(const DeflectionInputs& in);

}  // namespace tendra
