#include <cmath>
#include <map>

#include "rcengine/BeamDesignEngine.h"

namespace armaton {

namespace {

// Design compressive strength fcd (MPa) of C20 to C70.
const std::map<std::string, double>& FcdTable() {
    static const std::map<std::string, double> table = {
        {"C20", 9.2},  {"C25", 11.5}, {"C30", 13.8}, {"C35", 16.1}, {"C40", 18.4}, {"C45", 20.5},
        {"C50", 22.4}, {"C55", 24.4}, {"C60", 26.5}, {"C65", 28.5}, {"C70", 30.5}};
    return table;
}

// Design tensile strength ftd (MPa).
const std::map<std::string, double>& FtdTable() {
    static const std::map<std::string, double> table = {
        {"C15", 0.88}, {"C20", 1.06}, {"C25", 1.23}, {"C30", 1.39}, {"C35", 1.52},
        {"C40", 1.65}, {"C45", 1.74}, {"C50", 1.83}, {"C55", 1.89}, {"C60", 1.96},
        {"C65", 2.02}, {"C70", 2.07}, {"C75", 2.10}};
    return table;
}

}  // namespace

std::optional<double> ConcreteFcd(const std::string& grade) {
    const auto it = FcdTable().find(grade);
    if (it == FcdTable().end())
        return std::nullopt;
    return it->second;
}

double ConcreteFtd(const std::string& grade) {
    const auto it = FtdTable().find(grade);
    // Grades above C75 take 2.14.
    return it == FtdTable().end() ? 2.14 : it->second;
}

std::optional<double> SteelFsd(const std::string& steel) {
    if (steel == "R235")
        return 195.0;
    if (steel == "HRB335")
        return 280.0;
    if (steel == "HRB400" || steel == "KL400")
        return 330.0;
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
