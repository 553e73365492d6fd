#include "GridWorkbook.h"

#include <locale.h>
#include <xlsxwriter.h>
#include <zlib.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <system_error>

#include "main/views/ResultPage.h"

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

// ---- The zip container of the workbook ---------------------------------------------------
// libxlsxwriter writes a number cell's value with 16 significant digits (9734.94 as
// 9734.940000000001); the sheet's part is read back from the container, its values replaced,
// and the container written anew, the other parts copied as they were.

constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEndOfCentral = 0x06054b50;
constexpr quint16 kDataDescriptorFlag = 0x0008;
constexpr quint16 kDeflated = 8;
constexpr quint32 kZip64Mark = 0xffffffff;

quint16 U16(const QByteArray& b, qsizetype at) {
    return static_cast<quint16>(static_cast<uchar>(b[at]) | static_cast<uchar>(b[at + 1]) << 8);
}
quint32 U32(const QByteArray& b, qsizetype at) {
    return U16(b, at) | static_cast<quint32>(U16(b, at + 2)) << 16;
}
void Put16(QByteArray& b, quint16 v) {
    b.append(static_cast<char>(v & 0xff)).append(static_cast<char>(v >> 8));
}
void Put32(QByteArray& b, quint32 v) {
    Put16(b, static_cast<quint16>(v & 0xffff));
    Put16(b, static_cast<quint16>(v >> 16));
}

std::optional<QByteArray> Inflate(const QByteArray& raw, quint32 size) {
    QByteArray out(static_cast<qsizetype>(size), '\0');
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    const bool whole = rc == Z_STREAM_END && z.total_out == size;
    inflateEnd(&z);
    return whole ? std::optional(out) : std::nullopt;
}

std::optional<QByteArray> Deflate(const QByteArray& data) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return std::nullopt;
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(data.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return rc == Z_STREAM_END ? std::optional(out) : std::nullopt;
}

// The zip `zip` with the part `name` replaced by what `edit` makes of its content, the other
// parts as they were. Empty for a container this does not read (zip64, a part neither stored
// nor deflated, a damaged directory).
std::optional<QByteArray> ReplaceZipPart(const QByteArray& zip, const QByteArray& name,
                                         const std::function<QByteArray(const QByteArray&)>& edit) {
    const qsizetype size = zip.size();
    if (size < 22 || size > std::numeric_limits<qint32>::max())
        return std::nullopt;
    qsizetype end = size - 22;
    while (end >= 0 && U32(zip, end) != kEndOfCentral)
        --end;
    if (end < 0)
        return std::nullopt;
    const quint16 entries = U16(zip, end + 10);
    qsizetype p = U32(zip, end + 16);
    QByteArray parts, directory;
    for (quint16 e = 0; e < entries; ++e) {
        if (p + 46 > size || U32(zip, p) != kCentralHeader)
            return std::nullopt;
        const quint16 flags = U16(zip, p + 8) & ~kDataDescriptorFlag;
        quint16 method = U16(zip, p + 10);
        quint32 crc = U32(zip, p + 16), packed = U32(zip, p + 20), unpacked = U32(zip, p + 24);
        const quint16 nameLength = U16(zip, p + 28), extraLength = U16(zip, p + 30),
                      commentLength = U16(zip, p + 32);
        const qsizetype local = U32(zip, p + 42);
        const qsizetype entryEnd = p + 46 + nameLength + extraLength + commentLength;
        if (packed == kZip64Mark || unpacked == kZip64Mark || local + 30 > size ||
            entryEnd > size || U32(zip, local) != kLocalHeader)
            return std::nullopt;
        const QByteArray partName = zip.mid(p + 46, nameLength);
        const QByteArray localExtra =
            zip.mid(local + 30 + U16(zip, local + 26), U16(zip, local + 28));
        const qsizetype dataAt = local + 30 + U16(zip, local + 26) + U16(zip, local + 28);
        if (dataAt + packed > size)
            return std::nullopt;
        QByteArray data = zip.mid(dataAt, packed);
        if (partName == name) {
            std::optional<QByteArray> content;
            if (method == kDeflated)
                content = Inflate(data, unpacked);
            else if (method == 0 && packed == unpacked)
                content = data;
            if (!content)
                return std::nullopt;
            const QByteArray edited = edit(*content);
            const std::optional<QByteArray> packedEdit = Deflate(edited);
            if (!packedEdit)
                return std::nullopt;
            data = *packedEdit;
            method = kDeflated;
            crc = static_cast<quint32>(
                crc32(0, reinterpret_cast<const Bytef*>(edited.data()), edited.size()));
            packed = static_cast<quint32>(data.size());
            unpacked = static_cast<quint32>(edited.size());
        }
        const auto offset = static_cast<quint32>(parts.size());
        // The local header: version needed, flags, method, time and date as they were.
        Put32(parts, kLocalHeader);
        Put16(parts, U16(zip, p + 6));
        Put16(parts, flags);
        Put16(parts, method);
        Put16(parts, U16(zip, p + 12));
        Put16(parts, U16(zip, p + 14));
        Put32(parts, crc);
        Put32(parts, packed);
        Put32(parts, unpacked);
        Put16(parts, nameLength);
        Put16(parts, static_cast<quint16>(localExtra.size()));
        parts.append(partName).append(localExtra).append(data);
        // Its directory entry: as it was, with the new sizes and place.
        Put32(directory, kCentralHeader);
        Put16(directory, U16(zip, p + 4));
        Put16(directory, U16(zip, p + 6));
        Put16(directory, flags);
        Put16(directory, method);
        Put16(directory, U16(zip, p + 12));
        Put16(directory, U16(zip, p + 14));
        Put32(directory, crc);
        Put32(directory, packed);
        Put32(directory, unpacked);
        directory.append(zip.mid(p + 28, 14));  // lengths, disk, attributes
        Put32(directory, offset);
        directory.append(zip.mid(p + 46, nameLength + extraLength + commentLength));
        p = entryEnd;
    }
    QByteArray out = parts + directory;
    Put32(out, kEndOfCentral);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, entries);
    Put16(out, entries);
    Put32(out, static_cast<quint32>(directory.size()));
    Put32(out, static_cast<quint32>(parts.size()));
    Put16(out, 0);
    return out;
}

// The sheet's number cells with the values of `texts` (by cell name, "C2").
QByteArray WithNumberTexts(const QByteArray& sheet, const QHash<QString, QString>& texts) {
    static const QRegularExpression cell(
        QStringLiteral(R"re((<c r="([A-Z]+[0-9]+)"(?: s="[0-9]+")?><v>)[^<]*(</v></c>))re"));
    const QString xml = QString::fromUtf8(sheet);
    QString out;
    out.reserve(xml.size());
    qsizetype from = 0;
    for (auto it = cell.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto found = texts.constFind(m.captured(2));
        if (found == texts.constEnd())
            continue;
        out += QStringView(xml).mid(from, m.capturedStart() - from);
        out += m.captured(1) + *found + m.captured(3);
        from = m.capturedEnd();
    }
    out += QStringView(xml).mid(from);
    return out.toUtf8();
}

// Replaces the number values of the workbook file `path` by `texts`; false when the file
// cannot be read, rewritten or written.
bool WriteNumberTexts(const QString& path, const QHash<QString, QString>& texts) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray zip = file.readAll();
    file.close();
    const std::optional<QByteArray> rewritten =
        ReplaceZipPart(zip, QByteArrayLiteral("xl/worksheets/sheet1.xml"),
                       [&](const QByteArray& sheet) { return WithNumberTexts(sheet, texts); });
    if (!rewritten || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(*rewritten) == rewritten->size() && file.flush();
}

}  // namespace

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
    if (workbook_close(book) != LXW_NO_ERROR || !WriteNumberTexts(temp, numberTexts)) {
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
