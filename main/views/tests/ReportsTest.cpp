#include <gtest/gtest.h>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <fstream>

#include "main/views/Reports.h"
#include "platform/Gbk.h"

using namespace vantry::views;

namespace {

TEST(Reports, NamesFromTheProjectFile) {
    EXPECT_EQ(ProjectBaseName(QStringLiteral("/home/qiao/A1.vty")), QStringLiteral("A1"));
    EXPECT_EQ(ProjectBaseName(QStringLiteral("D:\\qiao\\A1.vty")), QStringLiteral("A1"));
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
    // 6600 high: line 31 starts at 6200, above 6400; line 32 would start at 6400.
    EXPECT_EQ(LinesPerPage(6600), 32);
    EXPECT_EQ(LinesPerPage(6401), 32);
    EXPECT_EQ(LinesPerPage(6400), 31);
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
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    EXPECT_TRUE(pageText(1).contains(QStringLiteral("第%1行").arg(perPage)));
    EXPECT_TRUE(pageText(2).contains(QStringLiteral("第%1行").arg(perPage + 1)));
    EXPECT_TRUE(pageText(3).contains(QStringLiteral("第%1行").arg(2 * perPage + 1)));
    EXPECT_FALSE(pageText(2).contains(QStringLiteral("第%1行").arg(2 * perPage + 1)));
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
