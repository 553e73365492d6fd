#include "GridWorkbook.h"

#include <locale.h>
#include <xlsxwriter.h>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "main/project/ProjectFiles.h"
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
// replaced by the grid's texts. The sheet is read and written as XML, so that neither the
// order nor the number of a cell's attributes matters; everything else is written as read.
std::optional<QByteArray> WithNumberTexts(const QByteArray& sheet,
                                          const QHash<QString, QString>& texts) {
    QXmlStreamReader in(sheet);
    QByteArray out;
    QXmlStreamWriter xml(&out);
    QSet<QString> replaced;
    QString cell;                   // the number cell being read ("C2"), or none
    const QString* text = nullptr;  // its text
    int depth = 0;                  // of the element read within that cell
    while (!in.atEnd()) {
        switch (in.readNext()) {
            case QXmlStreamReader::StartElement:
                // Written with its names as read (a prefix kept), namespaces declared where
                // they were.
                xml.writeStartElement(in.qualifiedName().toString());
                for (const QXmlStreamNamespaceDeclaration& ns : in.namespaceDeclarations())
                    xml.writeAttribute(ns.prefix().isEmpty()
                                           ? QStringLiteral("xmlns")
                                           : QStringLiteral("xmlns:") + ns.prefix().toString(),
                                       ns.namespaceUri().toString());
                for (const QXmlStreamAttribute& a : in.attributes())
                    xml.writeAttribute(a.qualifiedName().toString(), a.value().toString());
                if (in.name() == u"c") {
                    cell = in.attributes().value(QStringLiteral("r")).toString();
                    const auto found = texts.constFind(cell);
                    text = found == texts.constEnd() ? nullptr : &*found;
                    depth = 0;
                } else if (text && ++depth == 1 && in.name() == u"v") {
                    // The value as the grid shows it, in place of the writer's.
                    xml.writeCharacters(*text);
                    in.skipCurrentElement();
                    xml.writeEndElement();
                    replaced.insert(cell);
                    --depth;
                }
                break;
            case QXmlStreamReader::EndElement:
                if (text) {
                    if (depth == 0)
                        text = nullptr;  // the cell ends
                    else
                        --depth;
                }
                xml.writeEndElement();
                break;
            case QXmlStreamReader::Invalid:
                break;  // an error: the sheet is refused below
            case QXmlStreamReader::EndDocument:
                break;  // every element is closed by now
            case QXmlStreamReader::StartDocument:
                if (!in.documentVersion().isEmpty())
                    xml.writeStartDocument(in.documentVersion().toString(),
                                           in.isStandaloneDocument());
                break;
            default:
                xml.writeCurrentToken(in);
                break;
        }
    }
    if (in.hasError() || replaced.size() != texts.size())
        return std::nullopt;
    return out;
}

QString WriteGridWorkbook(const GridExport& grid, const QString& path,
                          const SheetMarkup& writersMarkup) {
    const QFileInfo target(path);
    // The content is an .xlsx workbook: a file named otherwise would claim another type.
    if (target.suffix().compare(QStringLiteral("xlsx"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("数据只能保存为xlsx格式的Excel文件: %1").arg(path);
    const QString temp =
        target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".part");
    const QByteArray tempName = QFile::encodeName(temp);
    const auto failed = [&](const QString& cause) {
        return QStringLiteral("文件保存失败: %1\n原因: %2").arg(path, cause);
    };

    const CNumbersInThisThread cNumbers;
    if (!cNumbers.ok())
        return failed(QStringLiteral("内存不足"));
    lxw_workbook* book = workbook_new(tempName.constData());
    if (!book)
        return failed(QStringLiteral("内存不足"));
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
    errno = 0;
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        // The library names the step; the system's reason is the user's.
        const int why = errno;
        QFile::remove(temp);
        return failed(why != 0 ? FileErrorText(std::error_code(why, std::generic_category()))
                               : QStringLiteral("工作簿未能写完（错误号 %1）").arg(closed));
    }
    bool sheetRefused = false;
    const QString rewrite = ReplaceZipPart(
        temp, QByteArrayLiteral("xl/worksheets/sheet1.xml"), [&](const QByteArray& part) {
            auto rewritten =
                WithNumberTexts(writersMarkup ? writersMarkup(part) : part, numberTexts);
            sheetRefused = !rewritten;
            return rewritten;
        });
    if (!rewrite.isEmpty()) {
        QFile::remove(temp);
        return failed(sheetRefused ? QStringLiteral("工作表中的数值未能写成表格所示的位数")
                                   : rewrite);
    }
    std::error_code ec;
    std::filesystem::rename(tempName.toStdString(), QFile::encodeName(path).toStdString(), ec);
    if (ec) {
        QFile::remove(temp);
        return failed(FileErrorText(ec));
    }
    return {};
}

}  // namespace vantry::views
