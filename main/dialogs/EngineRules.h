#pragma once
// A typed value against the rule an engine applies to it in the deck: the dialogs and the
// data check refuse what the engines would refuse, named as the rule names it.

#include <QString>
#include <optional>

#include "engines/common/DeckRecords.h"

namespace vantry {

// "主梁计算跨径(m)应在0.5到300之间，而不是-19.5", or none for a value inside the rule. what
// names the value when the rule's own name is not enough ("边梁第2号截面变化点的").
inline std::optional<QString> OutsideRule(const engine::DeckValueRule& rule, double value,
                                          const QString& what = {}) {
    if (engine::deck::InRange(rule, value))
        return std::nullopt;
    return QStringLiteral("%1%2应在%3到%4之间，而不是%5")
        .arg(what, QString::fromUtf8(rule.name.data(), static_cast<qsizetype>(rule.name.size())))
        .arg(rule.low)
        .arg(rule.high)
        .arg(value);
}

}  // namespace vantry
