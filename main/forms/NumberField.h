#pragma once
// A number entry checked when the user leaves it for another entry, not at every key: the
// user types freely ("-", "1e", "3." on the way to a number), and a text that is no number
// when the entry is left is reported in Chinese naming the entry, which keeps its text and
// gets the focus back. An empty entry, and leaving it for a button (确定 reports the same
// text on saving, 取消 throws it away) or for another window, are not checked.

#include <QObject>
#include <QString>

class QLineEdit;

namespace vantry {

enum class NumberKind { Float, Integer };

// The message of a text that is no number of that kind, naming the entry: empty when the
// text is a number or empty.
QString NumberFieldMessage(const QString& fieldName, const QString& text, NumberKind kind);

// Checks the edit whenever it is left; the checker belongs to the edit.
void CheckNumberWhenLeft(QLineEdit* edit, const QString& fieldName,
                         NumberKind kind = NumberKind::Float);

}  // namespace vantry
