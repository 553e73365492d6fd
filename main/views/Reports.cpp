#include "Reports.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "main/project/ProjectFiles.h"
#include "platform/Gbk.h"

namespace vantry::views {

QString ReportFileName(const QString& baseName, int reportKind) {
    return baseName + (reportKind == 1 ? kForceReportSuffix : kDesignReportSuffix);
}

QString ReadReport(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(QStringLiteral("计算书文件不存在: %1")
                                     .arg(QString::fromStdString(path.string()))
                                     .toStdString());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        throw std::runtime_error(QStringLiteral("读计算书文件出错: %1")
                                     .arg(QString::fromStdString(path.string()))
                                     .toStdString());
    return QString::fromStdString(GbkToUtf8Lossy(bytes.str()));
}

int LinesPerPage(int pageHeight) {
    // Only whole lines: a line whose foot would cross into the bottom margin goes to the next
    // page.
    const int limit = pageHeight - kReportMargin;
    return std::max(1, limit / kReportLinePitch);
}

bool IsDoubleWidth(QChar c) {
    return c.unicode() >= 0x80 && !c.isSurrogate();
}

QFont ReportPrintFont() {
    QFont font;
    // The mono cut of WenQuanYi draws Chinese exactly two columns wide; the others are the
    // report page's own families, for a machine without it.
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei Mono"),
                      QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Mono"),
                      QStringLiteral("Liberation Mono")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(kReportLinePitch * 3 / 4);
    return font;
}

namespace {

// Draws one report line column by column: a run of one-column characters as one text, each
// two-column character (every one GBK stores in two bytes) in a cell of two columns, so the
// columns of the report line up whatever font supplies the Chinese glyphs.
void DrawReportLine(QPainter& painter, const QString& line, int left, int baseline, qreal column) {
    int at = 0;
    int columns = 0;
    while (at < line.size()) {
        int end = at;
        if (IsDoubleWidth(line[at])) {
            painter.drawText(QPointF(left + columns * column, baseline), QString(line[at]));
            columns += 2;
            ++at;
            continue;
        }
        while (end < line.size() && !IsDoubleWidth(line[end]))
            ++end;
        painter.drawText(QPointF(left + columns * column, baseline), line.mid(at, end - at));
        columns += static_cast<int>(end - at);
        at = end;
    }
}

}  // namespace

int PrintReportLines(const QStringList& lines, QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("打印机不能开始打印");
    painter.setFont(ReportPrintFont());
    const QFontMetricsF metrics(painter.font(), &device);
    const qreal column = metrics.horizontalAdvance(QLatin1Char('0'));
    const int width = device.width();
    const int height = device.height();
    const int perPage = LinesPerPage(height);
    // Blank lines after the last text (the break that ends the report's last line) print
    // nothing and must not start a page of their own.
    qsizetype count = lines.size();
    while (count > 0 && lines[count - 1].trimmed().isEmpty())
        --count;
    int pages = 1;
    for (int i = 0; i < count; ++i) {
        const int row = i % perPage;
        if (i > 0 && row == 0) {
            device.newPage();
            ++pages;
        }
        const int top = row * kReportLinePitch;
        painter.setClipRect(QRect(QPoint(kReportMargin, top),
                                  QPoint(width - kReportMargin, top + kReportLinePitch)));
        QString line = lines[i];
        line.remove(QLatin1Char('\r'));
        DrawReportLine(painter, line, kReportMargin,
                       top + qRound((kReportLinePitch - metrics.height()) / 2 + metrics.ascent()),
                       column);
    }
    painter.end();
    return pages;
}

}  // namespace vantry::views
