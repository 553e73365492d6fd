#pragma once
// Inclined-section shear: for a shear position XV (the start of an inclined section) the
// projection of the inclined crack is found by iteration, the design shear and its moment are
// taken at the crack's upper end, and the stirrup spacing is chosen from 50 cm down in steps
// of 5 cm until concrete, stirrups and bent tendons carry the design shear.
//
// Units: m, t, t·m, t/m² except where a field says otherwise; the resistance is in kN.

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engines/tendra/TendraState.h"

namespace tendra {

// One tendon at the shear position (heights not adjusted).
struct ShearTendon {
    bool present = true;
    bool strand = false;  // a pre-tensioned strand of the check mode
    float y = 0;          // height above the bottom, m
    float phi = 0;        // slope, rad
    float area = 0;       // the tendon's own area, m²
};

// The section at an abscissa: its height and its narrowest web (the smallest calculation
// width of node lines 1..NN − 1).
struct ShearSection {
    float height = 0;
    float web = 0;
};

struct ShearInputs {
    float span = 0;                  // L, m
    std::array<float, 5> shear{};    // design shear EV(12, c) at x = (c − 1)·L/8, t
    std::array<float, 5> moment{};   // the moment with it EVM(12, c), t·m
    std::vector<float> sectionX;     // check-section abscissae in list order, m
    std::vector<float> compression;  // their compression-zone depths, m
    std::function<ShearSection(float)> sectionAt;
    float strandArea = 0;  // a_st, m² (check mode, pre-tensioned), else 0
    float As = 0, as = 0;  // bars: area m², centroid height m
    float fsd = 0;         // bar strength, MPa
    float fpd = 0;         // tendon design strength, t/m²
    float grade = 0;       // concrete grade number (50 for C50)
    float Asv = 0;         // stirrup area, m²
    float fsv = 0;         // stirrup strength, MPa
};

// The stirrup loop adds one stirrup area at a time at the 10 cm spacing, at most this many
// times in all; the crack iteration takes at most kShearIterations steps.
inline constexpr int kMaxStirrupAreas = 10;
inline constexpr int kShearIterations = 200;

// The state the positions of one girder kind share: the design shear and moment keep their
// values where no interval holds x, the compression depth where no check-section pair does.
struct ShearCarry {
    float Vd = 0, M = 0, xc = 0;
};

// The check at shear position xv with the tendons there. nullopt when xv + 1 > L/4 (the
// position and all after it are not computed). Throws engine::EngineError (run error) when
// the crack iteration does not settle or the stirrups at 10 cm with kMaxStirrupAreas areas
// still do not carry the shear.
std::optional<ShearPosition> ShearAtPosition(const ShearInputs& in, float xv,
                                             const std::vector<ShearTendon>& tendons,
                                             ShearCarry& carry);

// The shear resistance of concrete and stirrups plus bent tendons, kN:
// 0.061875·b·h0·10⁴·√((2 + 0.6P)·√grade·ρsv·fsv) + 0.75·(fpd/100)·1000·ΣAp·sin φ, with
// ρsv = Asv·10⁶/(sv·10·b·1000).
float ShearResistance(float b, float h0, float P, float grade, float stirrupArea, float spacing,
                      float fsv, float fpd, float sumAsin);

}  // namespace tendra
