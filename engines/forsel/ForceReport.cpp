#include "engines/forsel/ForceReport.h"

#include "engines/common/ReportText.h"
#include "engines/forsel/ImpactAndCombinations.h"

namespace forsel {
namespace {

using engine::Blanks;
using engine::FormatF;
using engine::FormatI;

constexpr std::array<const char*, kLoadCaseRows> kLabels{"汽    车",
                                                         "步道人群",
                                                         "满桥人群",
                                                         "挂    车",
                                                         "汽    挂",
                                                         "桥    面",
                                                         "履    带",
                                                         "特    载",
                                                         "预制砼梁",
                                                         "现浇砼",
                                                         "正常使用状态标准值组合",
                                                         "基本组合",
                                                         "特载组合",
                                                         "作用短期效应组合",
                                                         "满人组合",
                                                         "全部恒载组合",
                                                         "作用长期效应组合"};

constexpr std::array<const char*, kForceSections> kSectionNames{"支点截面", "1/8截面", "1/4截面",
                                                                "3/8截面", "跨中截面"};

// The value a printed row shows; with a special vehicle the combination rows show the
// special-vehicle combinations.
float PrintedValue(const ForceArray& f, int g, int r, int s, bool special) {
    return special ? SpecialVehicleValue(f, g, r, s) : f(g, r, s);
}

void AppendTable(ReportLines& out, const ForceArray& f, int g, bool special) {
    out.report.push_back(Blanks(5) + "荷载类别" + Blanks(18) + "支点" + Blanks(4) + "1/8跨" +
                         Blanks(4) + "1/4跨" + Blanks(4) + "3/8跨" + Blanks(4) + "跨中");
    out.report.emplace_back();
    for (int r : kPrintedRows) {
        std::string values = FormatF(PrintedValue(f, g, r, 1, special), 8, 2);
        for (int s = 2; s <= kForceSections; ++s) {
            values += FormatF(PrintedValue(f, g, r, s, special), 9, 2);
        }
        out.report.push_back(Blanks(5) + LoadCaseLabel(r) + values);
        out.fort26.push_back(Blanks(5) + values);
    }
}

}  // namespace

std::string LoadCaseLabel(int r) {
    return engine::FitGbk(kLabels.at(static_cast<std::size_t>(r - 1)), 22);
}

void AppendForceHeading(ReportLines& out) {
    out.report.emplace_back();
    out.report.push_back(Blanks(25) + "******主梁内力******* (KN.M)");
    out.report.emplace_back();
}

void AppendGirderForceTables(ReportLines& out, const GirderForces& forces, int g,
                             int specialAxleCount) {
    const bool special = specialAxleCount >= 2;
    out.report.emplace_back();
    out.report.push_back(Blanks(35) + "主梁梁号" + Blanks(4) + FormatI(g, 3));
    out.report.emplace_back();
    out.fort26.emplace_back();
    out.fort26.push_back(Blanks(35) + FormatI(g, 3));
    out.fort26.emplace_back();

    out.report.push_back(Blanks(36) + "***弯矩***(KNm)");
    out.report.emplace_back();
    AppendTable(out, forces.moment, g, special);

    out.report.emplace_back();
    out.report.push_back(Blanks(36) + "***剪力***(KN)");
    out.report.emplace_back();
    AppendTable(out, forces.shear, g, special);

    out.report.emplace_back();
    out.report.push_back(Blanks(36) + "***相应弯矩***(KNm)");
    out.report.emplace_back();
    AppendTable(out, forces.shearMoment, g, special);
}

std::vector<InternalForceRow> InternalForceRows(const GirderForces& forces, int g) {
    std::vector<InternalForceRow> rows;
    rows.reserve(15);
    for (int s = 1; s <= kForceSections; ++s) {
        for (ForceKind kind : kForceKinds) {
            const ForceArray& f = forces.of(kind);
            InternalForceRow tableRow{GirderKey(g),
                                      kSectionNames.at(static_cast<std::size_t>(s - 1)),
                                      ForceKindName(kind),
                                      {}};
            for (std::size_t i = 0; i < kPrintedRows.size(); ++i) {
                tableRow.value[i] = f(g, kPrintedRows[i], s);
            }
            rows.push_back(std::move(tableRow));
        }
    }
    return rows;
}

}  // namespace forsel
