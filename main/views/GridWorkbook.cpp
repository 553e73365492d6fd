#include "GridWorkbook.h"

#include <locale.h>
#include <xlsxwriter.h>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "main/views/ResultPage.h"
#include "main/views/ZipPart.h"

namespace vantry::views {

namespace {

// The C conventions for numbers in this thread while it lives: the writer prints its measures
// (column widths, margins) with the process's locale, which the application takes from the
// environment, and a German one writes "0,7", a workbook no spreadsheet program reads.
class CNumbersInThisThread {
  public:
    CNumbersInThisThread()
        : c_(newlocale(LC_NUMERIC_MASK, "C", duplocale(LC_GLOBAL_LOCALE))),
          former_(c_ ? uselocale(c_) : nullptr) {}
    ~CNumbersInThisThread() {
        if (!c_)
            return;
        uselocale(former_);
        freelocale(c_);
    }
    CNumbersInThisThread(const CNumbersInThisThread&) = delete;
    CNumbersInThisThread& operator=(const CNumbersInThisThread&) = delete;
    bool ok() const { return c_ != nullptr; }

  private:
    locale_t c_;
    locale_t former_;
};

bool IsNumber(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

}  // namespace

// libxlsxwriter writes a number cell's value with 16 significant digits (9734.94 as
// 9734.940000000001): the sheet's part is read back from the container and its values
// replaced by the grid's texts.
std::optional<QByteArray> WithNumberTexts(const QByteArray& sheet,
                                          const QHash<QString, QString>& texts) {
    static const QRegularExpression cell(
        QStringLiteral(R"re((<c r="([A-Z]+[0-9]+)"(?: s="[0-9]+")?><v>)[^<]*(</v></c>))re"));
    const QString xml = QString::fromUtf8(sheet);
    QString out;
    out.reserve(xml.size());
    qsizetype from = 0;
    qsizetype replaced = 0;
    for (auto it = cell.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto found = texts.constFind(m.captured(2));
        if (found == texts.constEnd())
            continue;
        out += QStringView(xml).mid(from, m.capturedStart() - from);
        out += m.captured(1) + *found + m.captured(3);
        from = m.capturedEnd();
        ++replaced;
    }
    if (replaced != texts.size())
        return std::nullopt;
    out += QStringView(xml).mid(from);
    return out.toUtf8();
}

QString WriteGridWorkbook(const GridExport& grid, const QString& path) {
    const QFileInfo target(path);
    // The content is an .xlsx workbook: a file named otherwise would claim another type.
    if (target.suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("数据只能保存为xlsx格式的Excel文件: %1").arg(path);
    const QString temp =
        target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".part");
    const QByteArray tempName = QFile::encodeName(temp);
    const QString failed = QStringLiteral("文件保存失败: %1").arg(path);

    const CNumbersInThisThread cNumbers;
    if (!cNumbers.ok())
        return failed;
    lxw_workbook* book = workbook_new(tempName.constData());
    if (!book)
        return failed;
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* body = workbook_add_format(book);
    const QByteArray font = grid.fontName.toUtf8();
    if (!font.isEmpty())
        format_set_font_name(body, font.constData());
    format_set_font_size(body, grid.fontSize);
    lxw_format* head = workbook_add_format(book);
    if (!font.isEmpty())
        format_set_font_name(head, font.constData());
    format_set_font_size(head, grid.fontSize);
    // The solid pattern in the automatic colour of a sheet, white: a solid fill that names
    // no colour is drawn black and would hide the titles.
    format_set_pattern(head, LXW_PATTERN_SOLID);
    format_set_bg_color(head, LXW_COLOR_WHITE);

    const auto columns = static_cast<lxw_col_t>(grid.fieldNames.size());
    for (lxw_col_t c = 0; c < std::max<lxw_col_t>(1, columns); ++c) {
        const int px = c < grid.columnWidths.size() ? grid.columnWidths[c] : 64;
        worksheet_set_column(sheet, c, c, px / 7, body);
    }
    worksheet_set_row(sheet, 0, 24, head);
    for (lxw_col_t c = 0; c < columns; ++c)
        worksheet_write_string(sheet, 0, c, grid.fieldNames[c].toUtf8().constData(), head);
    // A number as the result grid shows it, in at most 15 significant digits.
    QHash<QString, QString> numberTexts;
    // An empty grid still gets its one data row.
    const std::size_t dataRows = std::max<std::size_t>(1, grid.rows.size());
    for (std::size_t r = 0; r < dataRows; ++r) {
        const auto row = static_cast<lxw_row_t>(r + 1);
        worksheet_set_row(sheet, row, 20, body);
        if (r >= grid.rows.size())
            continue;
        const auto& values = grid.rows[r];
        for (lxw_col_t c = 0; c < columns && c < values.size(); ++c) {
            const QVariant& v = values[c];
            if (v.isNull())
                continue;
            if (IsNumber(v) && std::isfinite(v.toDouble())) {
                worksheet_write_number(sheet, row, c, v.toDouble(), body);
                char name[LXW_MAX_CELL_NAME_LENGTH];
                lxw_rowcol_to_cell(name, row, c);
                numberTexts.insert(QString::fromLatin1(name), StoredNumberText(v.toDouble()));
            } else
                worksheet_write_string(sheet, row, c, v.toString().toUtf8().constData(), body);
        }
    }
    if (workbook_close(book) != LXW_NO_ERROR ||
        !ReplaceZipPart(temp, QByteArrayLiteral("xl/worksheets/sheet1.xml"),
                        [&](const QByteArray& part) { return WithNumberTexts(part, numberTexts); })
             .isEmpty()) {
        QFile::remove(temp);
        return failed;
    }
    std::error_code ec;
    std::filesystem::rename(tempName.toStdString(), QFile::encodeName(path).toStdString(), ec);
    if (ec) {
        QFile::remove(temp);
        return failed;
    }
    return {};
}

}  // namespace vantry::views
