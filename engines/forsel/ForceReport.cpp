#include "engines/forsel/ForceReport.h"

#include <algorithm>
#include <charconv>

#include "engines/common/ReportText.h"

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

// Short names of the sections, as the column heads print them.
constexpr std::array<const char*, kForceSections> kSectionHeads{"支点", "1/8跨", "1/4跨", "3/8跨",
                                                                "跨中"};

// A load or a count as an engineer writes it: the shortest decimal of the value (60, 1000,
// 12.5).
std::string Number(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// A number field without its leading blanks.
std::string Trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

// A label without its padding.
std::string LabelText(int r) {
    return kLabels.at(static_cast<std::size_t>(r - 1));
}

// The design rows of girder g's array `kind` that hold the special vehicle's combination,
// one text per row with its sections: "基本组合（跨中、3/8跨）".
std::vector<std::string> GovernedCells(const SpecialGovernance& governance, ForceKind kind, int g) {
    std::vector<std::string> cells;
    for (int r : kPrintedRows) {
        if (std::find(kDesignRows.begin(), kDesignRows.end(), r) == kDesignRows.end()) {
            continue;
        }
        std::string sections;
        for (int s = 1; s <= kForceSections; ++s) {
            if (governance.governs(kind, g, r, s)) {
                sections += (sections.empty() ? "" : "、");
                sections += kSectionHeads.at(static_cast<std::size_t>(s - 1));
            }
        }
        if (!sections.empty()) {
            cells.push_back(LabelText(r) + "（" + sections + "）");
        }
    }
    return cells;
}

void AppendTable(ReportLines& out, const ForceArray& f, int g) {
    out.report.push_back(Blanks(5) + "荷载类别" + Blanks(18) + "支点" + Blanks(4) + "1/8跨" +
                         Blanks(4) + "1/4跨" + Blanks(4) + "3/8跨" + Blanks(4) + "跨中");
    out.report.emplace_back();
    for (int r : kPrintedRows) {
        std::string values = FormatF(f(g, r, 1), 8, 2);
        for (int s = 2; s <= kForceSections; ++s) {
            values += FormatF(f(g, r, s), 9, 2);
        }
        out.report.push_back(Blanks(5) + LoadCaseLabel(r) + values);
        out.fort26.push_back(Blanks(5) + values);
    }
}

// Under a table: which of its combinations the special vehicle governs, a design row a line.
void AppendGovernedNote(ReportLines& out, const SpecialGovernance* governance, ForceKind kind,
                        int g) {
    if (governance == nullptr) {
        return;
    }
    const std::string lead =
        Blanks(5) +
        (kind == ForceKind::ShearMoment ? "特载控制剪力（相应弯矩随之）：" : "特载控制：");
    std::string indent = Blanks(engine::GbkWidth(lead));
    bool first = true;
    for (const std::string& cell : GovernedCells(*governance, kind, g)) {
        out.report.push_back((first ? lead : indent) + cell);
        first = false;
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

void AppendSpecialVehicleHeading(ReportLines& out, const TrainSource& traffic) {
    if (traffic.specialAxleCount < 2) {
        return;
    }
    const std::string indent = Blanks(11);
    out.report.push_back(Blanks(5) + "特载：正常使用状态标准值组合、基本组合、作用短期效应组合、" +
                         "作用长期效应组合");
    out.report.push_back(indent + "各取汽车与特载两者组合的较大值，特载的组合为特载+全部恒载、");
    out.report.push_back(indent + "γ0×(1.4×特载+1.2×全部恒载)、0.7×特载+全部恒载、" +
                         "0.4×特载+全部恒载；");
    out.report.push_back(indent + "特载控制的组合在各表下注明。");
    if (traffic.vehicleFamilyFlag != 0) {
        float defined = 0.0F;
        for (float load : traffic.specialAxleLoads) {
            defined += load;
        }
        const std::string vehicle = "特载信息中定义的车辆（" +
                                    std::to_string(traffic.specialAxleCount) + "轴，共" +
                                    Number(defined) + "kN）";
        const VehicleTrain urban = DefineVehicleTrains(kSpecialVehicleKind, traffic);
        if (urban.axleCount > 0) {
            std::string loads;
            float total = 0.0F;
            for (int i = 1; i <= urban.axleCount; ++i) {
                loads += (i > 1 ? "、" : "") + Number(urban.load(i));
                total += urban.load(i);
            }
            const char* grade = traffic.vehicleClassCode == 1.0F ? "城市-A级" : "城市-B级";
            out.report.push_back(indent + "城市桥梁的特载按" + grade + "标准车辆计算（" +
                                 std::to_string(urban.axleCount) + "轴，轴重" + loads + "kN，");
            out.report.push_back(indent + "共" + Number(total) + "kN），不按" + vehicle + "；");
        } else {
            out.report.push_back(indent + "此汽车荷载等级没有城市桥梁标准车辆，特载为0，");
            out.report.push_back(indent + vehicle + "不计；");
        }
        out.report.push_back(indent + "定义车辆的轮距、车轮着地宽度和车道数只用于横向分配系数。");
    }
    out.report.emplace_back();
}

void AppendGirderForceTables(ReportLines& out, const GirderForces& forces, int g,
                             const DynamicFactor& dynamic, const SpecialGovernance* governance) {
    out.report.emplace_back();
    out.report.push_back(Blanks(35) + "主梁梁号" + Blanks(4) + FormatI(g, 3));
    out.report.emplace_back();
    out.fort26.emplace_back();
    out.fort26.push_back(Blanks(35) + FormatI(g, 3));
    out.fort26.emplace_back();

    // The girder's own 1 + μ, which its 正常使用状态标准值组合 and 基本组合 take.
    std::string impact = "冲击系数1+μ=" + Trimmed(FormatF(dynamic.impact, 9, 3));
    if (dynamic.frequency > 0.0F) {
        impact = "基频f=" + Trimmed(FormatF(dynamic.frequency, 9, 3)) + "Hz，" + impact;
    }
    out.report.push_back(Blanks(5) + impact);
    out.report.emplace_back();

    out.report.push_back(Blanks(36) + "***弯矩***(KNm)");
    out.report.emplace_back();
    AppendTable(out, forces.moment, g);
    AppendGovernedNote(out, governance, ForceKind::Moment, g);

    out.report.emplace_back();
    out.report.push_back(Blanks(36) + "***剪力***(KN)");
    out.report.emplace_back();
    AppendTable(out, forces.shear, g);
    AppendGovernedNote(out, governance, ForceKind::Shear, g);

    out.report.emplace_back();
    out.report.push_back(Blanks(36) + "***相应弯矩***(KNm)");
    out.report.emplace_back();
    AppendTable(out, forces.shearMoment, g);
    AppendGovernedNote(out, governance, ForceKind::ShearMoment, g);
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
