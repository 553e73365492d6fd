#include <cmath>

#include "engines/common/MaterialTables.h"
#include "engines/common/RcConcreteGrades.h"
#include "rcengine/BeamDesignEngine.h"

namespace armaton {

namespace rules = engine::rules;

std::optional<double> ConcreteFcd(const std::string& grade) {
    // Only the grades the design takes (C20 to C70).
    if (const rules::ConcreteGradeRow* row = rules::FindRcConcreteGrade(grade))
        return row->fcd;
    return std::nullopt;
}

double ConcreteFtd(const std::string& grade) {
    // A grade the table lacks takes the highest grade's.
    if (const rules::ConcreteGradeRow* row = rules::FindConcreteGrade(grade))
        return row->ftd;
    return rules::kConcreteGrades.back().ftd;
}

std::optional<double> SteelFsd(const std::string& steel) {
    if (const rules::BarGradeRow* row = rules::FindBarGrade(steel))
        return row->fsd;
    return std::nullopt;
}

double LimitXiB(const std::string& grade, const std::string& steel) {
    // Rows: C20..C50, C55..C60, C65..C70; columns: R235, HRB335, others.
    static const double table[3][3] = {{0.62, 0.56, 0.53}, {0.60, 0.54, 0.51}, {0.58, 0.52, 0.49}};
    int row = 0;
    if (grade == "C55" || grade == "C60")
        row = 1;
    else if (grade == "C65" || grade == "C70")
        row = 2;
    const int column = steel == "R235" ? 0 : steel == "HRB335" ? 1 : 2;
    return table[row][column];
}

int BarCount(double area, int diameterMm) {
    constexpr double kPi = 3.1415926;
    // One bar more than the whole bars the area holds: a whole number of bars' area takes
    // one more, and no area still one.
    const double count = std::trunc(area * 400.0 / (kPi * diameterMm * diameterMm)) + 1.0;
    if (!(count <= kMaxBarCount))
        throw engine::EngineError("钢筋面积" + GeneralNumber(area) + " cm2需要" +
                                  GeneralNumber(count) + "根直径" + std::to_string(diameterMm) +
                                  "mm的钢筋,不是可以配置的钢筋");
    return static_cast<int>(count);
}

}  // namespace armaton
