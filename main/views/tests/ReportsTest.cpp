#include <gtest/gtest.h>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <fstream>

#include "main/views/Reports.h"
#include "platform/Gbk.h"

using namespace vantry::views;

namespace {

TEST(Reports, NamesFromTheProjectFile) {
    EXPECT_EQ(ReportFileName(QStringLiteral("A1"), 1), QStringLiteral("A1内力计算结果.txt"));
    // Any kind but 1, the 0 of a report never loaded included, is the reinforcement report.
    EXPECT_EQ(ReportFileName(QStringLiteral("A1"), 0), QStringLiteral("A1配筋计算结果.txt"));
}

TEST(Reports, ReadAsGbkAndMissingIsAnError) {
    QTemporaryDir dir;
    const std::string path = (dir.path() + QStringLiteral("/r.txt")).toStdString();
    std::ofstream(path, std::ios::binary) << vantry::Utf8ToGbk("跨中截面 弯矩 1234.5\r\n");
    EXPECT_EQ(ReadReport(path), QStringLiteral("跨中截面 弯矩 1234.5\r\n"));
    try {
        ReadReport(path + ".none");
        FAIL() << "a missing report must raise";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(QStringLiteral("计算书文件不存在")));
    }
}

TEST(Reports, LinesPerPageKeepTheBottomMargin) {
    // 6600 high: line 32 starts at 6200 and ends at 6400, on the margin; at 6599 it would
    // cross it and goes to the next page.
    EXPECT_EQ(LinesPerPage(6600), 32);
    EXPECT_EQ(LinesPerPage(6599), 31);
    EXPECT_EQ(LinesPerPage(6401), 31);
    EXPECT_EQ(LinesPerPage(6400), 31);
    EXPECT_EQ(LinesPerPage(300), 1);
}

int PdfPages(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    int pages = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0;
         at = pdf.indexOf("/Type /Page", at + 1))
        if (pdf.mid(at + 11, 1) != "s")
            ++pages;
    return pages;
}

TEST(Reports, ALongReportPrintsOnEveryPage) {
    QTemporaryDir dir;
    const QString pdf = dir.path() + QStringLiteral("/report.pdf");
    QStringList lines;
    int perPage = 0;
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        perPage = LinesPerPage(writer.height());
        ASSERT_GT(perPage, 1);
        for (int i = 0; i < 2 * perPage + 1; ++i)
            lines << QStringLiteral("第%1行").arg(i + 1);
        EXPECT_EQ(PrintReportLines(lines, writer), 3);
    }
    EXPECT_EQ(PdfPages(pdf), 3);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed: page texts not checked";
    auto pageText = [&](int page) {
        QProcess p;
        p.start(pdftotext, {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                            QString::number(page), pdf, QStringLiteral("-")});
        p.waitForFinished();
        // Chinese and figures are drawn column by column: the text comes back with blanks
        // between them.
        return QString::fromUtf8(p.readAllStandardOutput()).remove(QLatin1Char(' '));
    };
    EXPECT_TRUE(pageText(1).contains(QStringLiteral("第%1行").arg(perPage)));
    EXPECT_TRUE(pageText(2).contains(QStringLiteral("第%1行").arg(perPage + 1)));
    EXPECT_TRUE(pageText(3).contains(QStringLiteral("第%1行").arg(2 * perPage + 1)));
    EXPECT_FALSE(pageText(2).contains(QStringLiteral("第%1行").arg(2 * perPage + 1)));
}

QString RunTool(const QString& tool, const QStringList& arguments) {
    QProcess p;
    p.start(tool, arguments);
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString WithoutBlanks(QString text) {
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// A report of two and a half pages with Chinese and figures on every line, printed as the
// print command does (high resolution): every line whole on the page, in the margins, once.
TEST(Reports, EveryLinePrintsWholeAndOnceInAFixedPitchFont) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
    if (pdftotext.isEmpty() || pdffonts.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed: the printed pages are not checked";
    QTemporaryDir dir;
    const QString pdf = dir.path() + QStringLiteral("/report.pdf");
    QStringList lines;
    int perPage = 0;
    {
        QPdfWriter writer(pdf);
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        perPage = LinesPerPage(writer.height());
        for (int i = 0; i < 2 * perPage + perPage / 2; ++i)
            lines << QStringLiteral("  第%1号梁 跨中截面  σst=%2  σpc=%3  Mu=%4 kN·m")
                         .arg(i + 1, 4)
                         .arg(-14.6479 + i, 10, 'f', 4)
                         .arg(24.509 + i, 10, 'f', 4)
                         .arg(7421.9 + i, 10, 'f', 1);
        EXPECT_EQ(PrintReportLines(lines, writer), 3);
    }
    QString text;
    for (int page = 1; page <= 3; ++page)
        text += RunTool(pdftotext,
                        {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                         QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    const QString all = WithoutBlanks(text);
    for (const QString& line : lines)
        EXPECT_EQ(all.count(WithoutBlanks(line)), 1) << line.toStdString();

    // Word boxes in points: the foot of every word stays above the bottom margin (200 units
    // at 1200 dots per inch, 12 points) of an A4 page 841.89 points high.
    const QString boxes = RunTool(pdftotext, {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression word(QStringLiteral("yMax=\"([0-9.]+)\""));
    int words = 0;
    for (auto m = word.globalMatch(boxes); m.hasNext(); ++words)
        EXPECT_LE(m.next().captured(1).toDouble(), 841.89 - 12 + 0.5);
    EXPECT_GT(words, 0);

    const QString fonts = RunTool(pdffonts, {pdf});
    EXPECT_TRUE(fonts.contains(QStringLiteral("Mono"))) << fonts.toStdString();
}

TEST(Reports, TheNewlineEndingAReportPrintsNoBlankPage) {
    // The engines end every line, the last one too, with a line break: the shown text then
    // ends in one empty line (or a few blank ones), which must not start a page of its own.
    QTemporaryDir dir;
    const QString pdf = dir.path() + QStringLiteral("/report.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        const int perPage = LinesPerPage(writer.height());
        QString text;
        for (int i = 0; i < 2 * perPage; ++i)
            text += QStringLiteral("第%1行\n").arg(i + 1);
        text += QStringLiteral("  \n");
        EXPECT_EQ(PrintReportLines(text.split(QLatin1Char('\n')), writer), 2);
    }
    EXPECT_EQ(PdfPages(pdf), 2);
}

}  // namespace
