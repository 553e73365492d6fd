#pragma once
// The material tables of the 2004 highway bridge concrete code, each written here once: the
// concrete grades with their strengths and elastic modulus, and the reinforcing-bar grades
// with their design strength. The main program (the deck's strength record and bar
// strengths, the check diagrams, the materials dialog's moduli, the bar pickers) and the
// reinforced-concrete engine (its design strengths) look them up here. Which grades a caller
// accepts stays with the caller (RcConcreteGrades.h for the reinforced-concrete design).
// Grades are compared as exact, case-sensitive texts. Plain C++, header only.

#include <array>
#include <string>
#include <string_view>

namespace engine::rules {

// One concrete grade (strengths in MPa).
struct ConcreteGradeRow {
    std::string_view grade;  // "C15" .. "C80"
    int number;              // the grade's number: 15 for C15
    double fck;              // characteristic compressive strength
    double fcd;              // design compressive strength
    double ftk;              // characteristic tensile strength
    double ftd;              // design tensile strength
    int ec;                  // elastic modulus Ec
};

// C15 to C80 in ascending order.
inline constexpr std::array<ConcreteGradeRow, 14> kConcreteGrades = {{
    // grade  number  fck   fcd   ftk   ftd   Ec
    {"C15", 15, 10.0, 6.9, 1.27, 0.88, 22000},
    {"C20", 20, 13.4, 9.2, 1.54, 1.06, 25500},
    {"C25", 25, 16.7, 11.5, 1.78, 1.23, 28000},
    {"C30", 30, 20.1, 13.8, 2.01, 1.39, 30000},
    {"C35", 35, 23.4, 16.1, 2.20, 1.52, 31500},
    {"C40", 40, 26.8, 18.4, 2.40, 1.65, 32500},
    {"C45", 45, 29.6, 20.5, 2.51, 1.74, 33500},
    {"C50", 50, 32.4, 22.4, 2.65, 1.83, 34500},
    {"C55", 55, 35.5, 24.4, 2.74, 1.89, 35500},
    {"C60", 60, 38.5, 26.5, 2.85, 1.96, 36000},
    {"C65", 65, 41.5, 28.5, 2.93, 2.02, 36500},
    {"C70", 70, 44.5, 30.5, 3.00, 2.07, 37000},
    {"C75", 75, 47.4, 32.4, 3.05, 2.10, 37500},
    {"C80", 80, 50.2, 34.6, 3.10, 2.14, 38000},
}};

// One reinforcing-bar grade.
struct BarGradeRow {
    std::string_view grade;  // "R235", "HRB335", "HRB400", "KL400"
    int fsd;                 // design tensile strength (MPa)
};

// In the order the grade pickers offer them.
inline constexpr std::array<BarGradeRow, 4> kBarGrades = {{
    {"R235", 195},
    {"HRB335", 280},
    {"HRB400", 330},
    {"KL400", 330},
}};

// The row of a grade text; nullptr for a text that is none of the table's.
constexpr const ConcreteGradeRow* FindConcreteGrade(std::string_view grade) {
    for (const ConcreteGradeRow& row : kConcreteGrades)
        if (row.grade == grade)
            return &row;
    return nullptr;
}
constexpr const BarGradeRow* FindBarGrade(std::string_view grade) {
    for (const BarGradeRow& row : kBarGrades)
        if (row.grade == grade)
            return &row;
    return nullptr;
}

// The bar grades as a message names them (UTF-8): "R235、HRB335、HRB400或KL400".
inline std::string BarGradeList() {
    std::string list;
    for (size_t i = 0; i < kBarGrades.size(); ++i) {
        if (i > 0)
            list += i + 1 == kBarGrades.size() ? "或" : "、";
        list += kBarGrades[i].grade;
    }
    return list;
}

}  // namespace engine::rules
