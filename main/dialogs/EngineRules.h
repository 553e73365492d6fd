#pragma once
// A stored value against the rule an engine applies to it in the deck: the data check names
// what the engines would refuse, as the rule names it, and a computation refuses it.

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

#include "engines/common/DeckRecords.h"
#include "main/project/SectionRows.h"
#include "main/project/SettingsRows.h"

namespace vantry {

// "主梁计算跨径(m)应在0.5到300之间，而不是-19.5", or none for a value inside the rule. what
// names the value when the rule's own name is not enough ("边梁第2号截面变化点的").
// A number as a message shows it: up to 12 significant digits, 10000000 rather than 1e+07.
inline QString RuleNumber(double value) {
    return QString::number(value, 'g', 12);
}

inline std::optional<QString> OutsideRule(const engine::DeckValueRule& rule, double value,
                                          const QString& what = {}) {
    if (engine::deck::InRange(rule, value))
        return std::nullopt;
    return QStringLiteral("%1%2应在%3到%4之间，而不是%5")
        .arg(what, QString::fromUtf8(rule.name.data(), static_cast<qsizetype>(rule.name.size())),
             RuleNumber(rule.low), RuleNumber(rule.high), RuleNumber(value));
}

// The number a stored value holds; none for an empty value or a text that is no number (the
// deck's own check names that).
std::optional<double> StoredNumber(const QVariant& v);

// A change point's distance against the point before it in the order of their numbers, the
// order in which the engines take the stations: none when the engines' bound of the stations
// holds. what names the point ("边梁第3号截面变化点的"), before the point before it
// ("第2号截面变化点").
std::optional<QString> ChangePointOrder(double previous, double distance, const QString& what,
                                        const QString& before);

// The carriageway against the girders' layout as the deck gives them to the distribution
// engine: its wheel search refuses a carriageway far wider than the layout of the girders'
// nodes. The refusal naming both widths, or none; none too for values whose own rule or
// check names them (a girder count outside its range, an unknown girder shape).
std::optional<QString> CarriagewayBeyondGirders(const ControlRow& control,
                                                const TransverseInfoRow& transverse,
                                                const TorsionRow& torsion);

// A girder the distribution engine would find without torsional stiffness, with which its
// influence lines cannot be computed (engine::rules::HasTorsionalStiffness): girder 1, the
// edge girder, or girder 2, a middle girder or the mirrored edge girder of two on a deck whose
// sidewalks are alike, each with the torsion constant the engine makes of the dimensions and
// widths the deck gives it and of the height of its section's top node line at mid-span (a T
// girder's web reaches up to it). The refusal names the girder, its shape, the dimensions it
// is given and the constant they give: "边梁（空心板）的抗扭尺寸HBT1至HBT8得不出抗扭刚度（算得
// 抗扭惯性矩为1.18e-30m4），横向分配影响线无法计算，请检查上构主跨抗扭刚度数组". None when
// both have it, and for values whose own rule or check names them (an unknown girder shape, a
// girder count outside its range, a text that is no number or not finite, sections the deck
// cannot write).
std::optional<QString> GirderWithoutTorsionStiffness(QSqlDatabase db, const ControlRow& control);

// An entered value outside its engine's rule: the column, the row of an item table (from 1;
// 0 for a settings table) and the message.
struct EnteredValueProblem {
    QString column;
    int row = 0;
    double value = 0;    // as entered, 0 for an empty value
    bool empty = false;  // nothing entered
    QString message;
    // The value against other values, not its own range: the rows before it in its list
    // (node lines upwards), or the other values of its row (a tendon's bend).
    bool order = false;
};

// The stored values of `table` (every row of an item table, the first of a settings table)
// against the rules of kEnteredValues that apply to the project as stored, row by row in the
// order the dialogs' grids show them (by the first column, the key: "第2行" is the second row
// the user sees); an empty value counts as the 0 the deck gets, a text that is no number is
// left to the deck's own check. Then the bounds of a list over its rows (node lines upwards),
// the bend angle of each tendon of a post-tensioned check (Y1 against Y2) and its guide points
// (the arc that X2, the radius and the angle give between the anchor X1 and mid-span), and the
// totals of the rows against kEnteredSums (the tendons of a girder, its levels), named with row 0.
// A missing table or column has nothing to check.
std::vector<EnteredValueProblem> StoredValueProblems(QSqlDatabase db, const QString& table);

// The 截面信息 rows of these section types (those the change points take; the first row of a
// type, as the deck takes it): the node-line counts against the engines' range (组合后节线数
// always, 组合前节线数 where 组合截面 is not "否" and the deck writes it), then the top and
// bottom chord widths (上缘计算宽度, 下缘计算宽度) against the rule of the engine that designs
// the girder, each named by its row in grid order ("截面信息第2行的下缘计算宽度(m)应大于0，而不是
// 空值"); an empty value counts as the deck's 0, a text that is no number is left to the deck's
// own check.
std::vector<EnteredValueProblem> SectionRowProblems(QSqlDatabase db, const std::vector<int>& types);

// A value as an engine reads it from the deck: written with six significant digits, read in
// single precision (an infinity beyond its range).
float DeckFloat(double value);

}  // namespace vantry
