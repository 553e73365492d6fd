#pragma once
// The export of the result grid into an .xlsx workbook: the header holds the field names,
// the rows hold numbers as numbers, in the grid's text of at most 15 significant digits
// (StoredNumberText), and texts as texts.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace vantry::views {

struct GridExport {
    QStringList fieldNames;
    std::vector<int> columnWidths;  // pixels
    std::vector<std::vector<QVariant>> rows;
    QString fontName;
    double fontSize = 9;
};

// Writes the workbook to a temporary file beside `path` and moves it into place, so that a
// failed write leaves neither a half-written workbook nor a damaged former file. Returns an
// empty text on success, else the message for the user, with the cause ("文件保存失败: …
// 原因: …"). A path that does not end in .xlsx
// is refused with a message and nothing is written.
// `writersMarkup`, when given, stands for another version of the workbook's writer: it gets
// the sheet as written and returns the markup that version might have made of it (a test
// orders the attributes otherwise), before the numbers are rewritten.
using SheetMarkup = std::function<QByteArray(const QByteArray&)>;
QString WriteGridWorkbook(const GridExport& grid, const QString& path,
                          const SheetMarkup& writersMarkup = {});

// The worksheet part `sheet` with the values of its number cells replaced by `texts` (by cell
// name, "C2"), read and written as XML whatever the order of a cell's attributes; empty
// unless every one of them was found and replaced, so that a change of the writer's markup
// cannot bring back its 16 digits unseen.
std::optional<QByteArray> WithNumberTexts(const QByteArray& sheet,
                                          const QHash<QString, QString>& texts);

}  // namespace vantry::views
