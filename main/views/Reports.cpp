#include "Reports.h"

#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/Gbk.h"

namespace vantry::views {

QString ProjectBaseName(const QString& databaseFile) {
    QString name = databaseFile;
    const int slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf('\\'));
    name = name.mid(slash + 1);
    return name.left(std::max<qsizetype>(0, name.size() - 4));
}

QString ReportFileName(const QString& baseName, int reportKind) {
    return baseName + (reportKind == 1 ? QStringLiteral("内力计算结果.txt")
                                       : QStringLiteral("配筋计算结果.txt"));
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
    const int limit = pageHeight - kReportMargin;
    if (limit <= 0)
        return 1;
    return (limit + kReportLinePitch - 1) / kReportLinePitch;
}

int PrintReportLines(const QStringList& lines, QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device))
        throw std::runtime_error("打印机不能开始打印");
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
        const QRect clip(QPoint(kReportMargin, top),
                         QPoint(width - kReportMargin,
                                std::min(top + kReportLinePitch, height - kReportMargin)));
        painter.setClipRect(clip);
        painter.drawText(clip, Qt::AlignLeft | Qt::AlignTop, lines[i]);
    }
    painter.end();
    return pages;
}

}  // namespace vantry::views
