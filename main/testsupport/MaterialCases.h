#pragma once
// The 2004 highway bridge concrete code's material values, copied by hand from its tables
// (concrete strengths and moduli, design strengths of the reinforcing bars): the main
// program's and the engines' tests check what each side looks up against this one table, so
// that a wrong value in the shared material tables fails a test on both sides.

namespace vantry::testing {

struct ConcreteCase {
    const char* grade;
    int number;  // 30 for C30
    double fck;  // characteristic compressive strength (MPa)
    double fcd;  // design compressive strength (MPa)
    double ftk;  // characteristic tensile strength (MPa)
    double ftd;  // design tensile strength (MPa)
    int ec;      // elastic modulus (MPa)
};

inline constexpr ConcreteCase kConcreteCases[] = {
    {"C15", 15, 10.0, 6.9, 1.27, 0.88, 22000},  {"C20", 20, 13.4, 9.2, 1.54, 1.06, 25500},
    {"C25", 25, 16.7, 11.5, 1.78, 1.23, 28000}, {"C30", 30, 20.1, 13.8, 2.01, 1.39, 30000},
    {"C35", 35, 23.4, 16.1, 2.20, 1.52, 31500}, {"C40", 40, 26.8, 18.4, 2.40, 1.65, 32500},
    {"C45", 45, 29.6, 20.5, 2.51, 1.74, 33500}, {"C50", 50, 32.4, 22.4, 2.65, 1.83, 34500},
    {"C55", 55, 35.5, 24.4, 2.74, 1.89, 35500}, {"C60", 60, 38.5, 26.5, 2.85, 1.96, 36000},
    {"C65", 65, 41.5, 28.5, 2.93, 2.02, 36500}, {"C70", 70, 44.5, 30.5, 3.00, 2.07, 37000},
    {"C75", 75, 47.4, 32.4, 3.05, 2.10, 37500}, {"C80", 80, 50.2, 34.6, 3.10, 2.14, 38000},
};

// Grades no table has: a lower-case letter, a grade between two, one below and one above
// the range, an empty text, a blank after the grade.
inline constexpr const char* kUnknownConcreteGrades[] = {"c30", "C32", "C10", "C85", "", "C30 "};

struct BarCase {
    const char* grade;
    int fsd;  // design tensile strength (MPa)
};

inline constexpr BarCase kBarCases[] = {
    {"R235", 195}, {"HRB335", 280}, {"HRB400", 330}, {"KL400", 330}};

inline constexpr const char* kUnknownBarGrades[] = {"hrb335", "HRB500", "R 235", ""};

}  // namespace vantry::testing
