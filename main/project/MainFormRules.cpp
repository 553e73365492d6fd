/*
 * Pure helpers for the main window: panel sizing, the running-time label, the menu set for a
 * project, and refusal texts that stop a prestressed computation. No function keeps state. Each
 * refusal check returns nothing for projects it does not govern. AnchorRowCount adds up
 * BendUpGroups over the rows of a tendon table.
 */
#include "MainFormRules.h"

#include <QSqlRecord>
#include <climits>
#include <cmath>

#include "engines/common/GirderCount.h"
#include "main/project/InputTableNames.h"
#include "main/project/ProjectDb.h"
#include "main/project/StoredChoices.h"

namespace vantry {

int Panel1Height(int formHeight) {
    // H=800 gives 2400/4=600; H=566 takes the second branch, 1698/5=339.
    return formHeight > 566 ? 3 * formHeight / 4 : 3 * formHeight / 5;
}

QString RunTimeText(const QTime& start, const QTime& now) {
    constexpr int kDay = 24 * 60 * 60;
    // secsTo goes negative when now has passed midnight since start; 23:59:50 to 00:00:10 gives
    // -86380, plus a day 20.
    int seconds = start.secsTo(now);
    if (seconds < 0)
        seconds += kDay;
    // After the adjustment seconds stays below a day, so h never exceeds 23.
    const int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    return QStringLiteral("程序运行时间：%1:%2:%3")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

ReinforcementMenus MenusForProject(const QString& structureType, const QString& calcInfo) {
    // Reinforced concrete decides the menus whatever calcInfo holds; any other structure type
    // falls to the prestressed cases.
    if (structureType == kReinforcedConcrete)
        return {QStringLiteral("普通钢筋信息"), false, false, true};
    if (calcInfo == kTendonDesign)
        return {QStringLiteral("预应力筋设计"), false, true, false};
    // Any calcInfo other than kTendonDesign, including an empty one, gets the check menus.
    return {QStringLiteral("预应力筋验算"), true, true, false};
}

std::optional<QString> MissingMiddleGirder(const ControlRow& control,
                                           const TransverseInfoRow& transverse) {
    if (control.structureType != kPrestressed || control.reinforcementAlike != kDifferent)
        return std::nullopt;
    // A count that is no whole number (a text, a NaN, 2.5, 1e20) is the deck's to name, by table,
    // row and column: here it would read as another count. Empty is the deck's 0.
    const QString text = transverse.girderCount.toString().trimmed();
    bool number = true;
    // "" reads as 0; "2.5", "abc" or "nan" end below without a message.
    const double value = text.isEmpty() ? 0.0 : text.toDouble(&number);
    if (!number || !std::isfinite(value) || value != std::floor(value) ||
        std::fabs(value) > INT_MAX)
        return std::nullopt;
    const int girders = static_cast<int>(value);
    if (engine::rules::HasMiddleGirder(girders))
        return std::nullopt;
    return QStringLiteral(
               "控制信息中的边中梁配筋是否相同为“不同”，但上构主跨横向信息中的主梁片数为%1，"
               "没有中梁：请将边中梁配筋是否相同改为“相同”，或输入%2片及以上主梁")
        .arg(girders)
        .arg(engine::rules::kFewestGirdersWithMiddle);
}

std::optional<QString> MemberClassRefusal(const ControlRow& control) {
    if (control.structureType != kPrestressed || MemberClassOf(control.member))
        return std::nullopt;
    // The multi-argument arg fills %1 to %4 in one pass, so a stored member text holding "%2" is
    // not substituted again.
    return QStringLiteral("%1中的预应力构件应为“%2”或“%3”，而不是%4")
        .arg(ControlTable(), kMemberA, kFullyPrestressed,
             control.member.trimmed().isEmpty() ? QStringLiteral("空值")
                                                : QStringLiteral("“%1”").arg(control.member));
}

QString BendCountBelowOneText(const QVariant& perBend) {
    const bool empty = perBend.isNull() || perBend.toString().trimmed().isEmpty();
    return QStringLiteral("预应力筋设计中的预应力钢束每次起弯数应大于0，而不是%1")
        .arg(empty ? QStringLiteral("空值") : perBend.toString().trimmed());
}

int BendUpGroups(int tendons, int perBend) {
    if (perBend <= 0 || tendons <= perBend)
        return 1;
    // 7 tendons bent 3 at a time give 7/3+1=3 groups; 6 give exactly 2.
    return tendons % perBend == 0 ? tendons / perBend : tendons / perBend + 1;
}

int AnchorRowCount(QSqlDatabase db, int kind, int perBend) {
    const QString table = TendonTable(kTendonDesign, kPostTensioned, kind);
    int anchors = 0;
    for (const QSqlRecord& layer :
         SelectAll(db, QStringLiteral("select * from %1").arg(QuoteIdentifier(table))))
        anchors += BendUpGroups(IntField(layer, QStringLiteral("本层钢束总数")), perBend);
    return anchors;
}

std::optional<QString> BendCountRefusal(const ControlRow& control, const QVariant& perBend) {
    if (control.method != kPostTensioned || control.reinforcementAlike != kDifferent)
        return std::nullopt;
    const bool empty = perBend.isNull() || perBend.toString().trimmed().isEmpty();
    bool number = true;
    // An empty count is the deck's 0.
    const double value = empty ? 0.0 : perBend.toString().trimmed().toDouble(&number);
    if (!number || value >= 1)
        return std::nullopt;
    return BendCountBelowOneText(perBend);
}

}  // namespace vantry
