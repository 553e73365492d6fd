#pragma once
// The plausibility checks of a project's input, without widgets: eleven groups run in a fixed
// order over the input tables, each opened by a progress line; every problem found is a line
// of its own, and a closing line ends the run. Nothing is written.

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace vantry {

// The colour of a line: green for ok, red for error.
enum class CheckState { Ok, Error };
using CheckSink = std::function<void(CheckState, const QString&)>;

inline const QString kDataCheckDone = QStringLiteral("数据检查完毕!");

// Runs the groups in order and appends their lines (each ending with a line feed), then the
// closing line kDataCheckDone without one, in the state of the line before it. A database
// error (a table or column the checks need is missing) ends the run with DatabaseError: the
// lines appended so far stay and no closing line follows. Returns the final state.
CheckState RunDataCheck(QSqlDatabase db, const CheckSink& append);

// The red lines of the data check that name what an engine would refuse, in the data
// check's order and words: a column missing from a table the deck reads, a settings table
// without its row, a value that is no number the deck could take, a value outside the rule an
// engine reads it by, a tendon list a prestressed computation needs, an erection code the
// deck has no value for, a girder without torsional stiffness. Where one fault gives several
// lines, its cause comes first: rows that share their number or have none before what the
// deck would make of them. Empty when the engines can take the input. A computation refuses
// the first before anything is written or dropped. Throws DatabaseError as the data check
// does.
std::vector<QString> EngineRefusals(QSqlDatabase db);

// The first of EngineRefusals, or none: what the compute command refuses before anything is
// written or dropped, in the window and in the driver run without one (tools/f5_driver).
std::optional<QString> FirstEngineRefusal(QSqlDatabase db);

}  // namespace vantry
