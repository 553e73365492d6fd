#pragma once
// The titles a result grid shows over the engines' stored columns: the column's name with
// its unit ("箍筋间距 (cm)", "最大应力 (MPa)"). The stored names stay as the engines write
// them; only what the grid shows changes. A column without one unit of its own (keys, the
// force columns, whose unit follows the force kind, the section properties, whose unit
// follows their kind) keeps its plain name.

#include <QString>

namespace vantry::views {

QString ResultColumnTitle(const QString& column);

// The unit of a force kind of 内力表 ("弯矩", "剪力", "剪力相应弯矩"): kN·m or kN; empty for
// any other text.
QString ForceUnit(const QString& forceKind);

// "title (unit)", or the title alone when the unit is empty.
QString TitleWithUnit(const QString& title, const QString& unit);

}  // namespace vantry::views
