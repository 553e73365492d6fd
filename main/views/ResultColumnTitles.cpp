/*
 * Gives the titles a result grid shows over stored column names. A fixed table maps each column
 * name that has a unit of its own to that unit, and ResultColumnTitle looks the name up and passes
 * it to TitleWithUnit. A name the table lacks keeps its plain text. Force columns get their unit
 * separately from ForceUnit, keyed on the force kind rather than the column.
 */
#include "ResultColumnTitles.h"

#include <map>

namespace vantry::views {

namespace {
// Built once, on the first call, and shared by every later lookup. A name absent here means the
// column shows without a unit, so adding a column's unit means adding its row.
const std::map<QString, QString>& units() {
    static const std::map<QString, QString> table = {
        // Node lines, tendon centroid, m.
        {QStringLiteral("节线高"), QStringLiteral("m")},
        {QStringLiteral("节线宽"), QStringLiteral("m")},
        {QStringLiteral("钢束重心"), QStringLiteral("m")},
        // Bending check.
        {QStringLiteral("结构抗力"), QStringLiteral("kN·m")},
        {QStringLiteral("作用效应"), QStringLiteral("kN·m")},
        {QStringLiteral("受压区高度"), QStringLiteral("m")},
        // Crack checks and stresses, MPa.
        {QStringLiteral("作用短期效应组合应力"), QStringLiteral("MPa")},
        {QStringLiteral("作用长期效应组合应力"), QStringLiteral("MPa")},
        {QStringLiteral("预加力产生应力"), QStringLiteral("MPa")},
        {QStringLiteral("主拉应力"), QStringLiteral("MPa")},
        {QStringLiteral("砼正应力"), QStringLiteral("MPa")},
        {QStringLiteral("砼剪应力"), QStringLiteral("MPa")},
        {QStringLiteral("砼主拉应力"), QStringLiteral("MPa")},
        {QStringLiteral("砼主压应力"), QStringLiteral("MPa")},
        {QStringLiteral("控制应力"), QStringLiteral("MPa")},
        {QStringLiteral("锚固应力"), QStringLiteral("MPa")},
        {QStringLiteral("永存应力"), QStringLiteral("MPa")},
        {QStringLiteral("最大应力"), QStringLiteral("MPa")},
        // Shear check and stirrups (both engines).
        {QStringLiteral("抗剪承载力"), QStringLiteral("kN")},
        {QStringLiteral("剪力设计值"), QStringLiteral("kN")},
        {QStringLiteral("箍筋间距"), QStringLiteral("cm")},
        {QStringLiteral("箍筋面积"), QStringLiteral("cm²")},
        // Deflections, m.
        {QStringLiteral("预制梁自重"), QStringLiteral("m")},
        {QStringLiteral("初始预应力"), QStringLiteral("m")},
        {QStringLiteral("有效预应力"), QStringLiteral("m")},
        {QStringLiteral("现浇砼部分"), QStringLiteral("m")},
        {QStringLiteral("桥面系"), QStringLiteral("m")},
        {QStringLiteral("徐变"), QStringLiteral("m")},
        {QStringLiteral("作用短期组合"), QStringLiteral("m")},
        {QStringLiteral("作用长期组合"), QStringLiteral("m")},
        {QStringLiteral("预制梁及初始应力"), QStringLiteral("m")},
        {QStringLiteral("全部恒载及有效应力"), QStringLiteral("m")},
        // Quantities (现浇砼 is also a force column of the force tables: plain).
        {QStringLiteral("预制梁砼"), QStringLiteral("m³")},
        {QStringLiteral("预应力钢束重"), QStringLiteral("t")},
        // Reinforced-concrete design.
        {QStringLiteral("上缘钢筋面积"), QStringLiteral("cm²")},
        {QStringLiteral("下缘钢筋面积"), QStringLiteral("cm²")},
        {QStringLiteral("抗剪钢筋面积"), QStringLiteral("cm²")},
    };
    return table;
}
}  // namespace

// An empty unit gives the title unchanged. Otherwise the unit is appended in parentheses after a
// space: "箍筋间距" with "cm" gives "箍筋间距 (cm)".
QString TitleWithUnit(const QString& title, const QString& unit) {
    return unit.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title, unit);
}

// An unlisted column, such as 现浇砼, which is also a force column, gets an empty unit and so keeps
// its plain name.
QString ResultColumnTitle(const QString& column) {
    const auto found = units().find(column);
    return TitleWithUnit(column, found == units().end() ? QString() : found->second);
}

// Both moment kinds share kN·m. Every other text, including an empty one, gives an empty unit,
// which TitleWithUnit turns into the plain title.
QString ForceUnit(const QString& forceKind) {
    if (forceKind == QStringLiteral("弯矩") || forceKind == QStringLiteral("剪力相应弯矩"))
        return QStringLiteral("kN·m");
    if (forceKind == QStringLiteral("剪力"))
        return QStringLiteral("kN");
    return {};
}

}  // namespace vantry::views
