#include <gtest/gtest.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <iterator>

#include "main/views/GridWorkbook.h"

using namespace vantry::views;

namespace {

// The XML of one workbook part, read with Python's zip reader.
QString WorkbookPart(const QString& xlsx, const QString& part) {
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys,zipfile;"
                            "sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2])"
                            ".decode('utf-8'))"),
             xlsx, part});
    p.waitForFinished();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

GridExport SampleGrid() {
    GridExport g;
    g.fieldNames = {QStringLiteral("梁号"), QStringLiteral("截面"), QStringLiteral("结构抗力"),
                    QStringLiteral("节线号")};
    g.columnWidths = {70, 70, 140, 35};
    g.fontName = QStringLiteral("Sans");
    g.fontSize = 9;
    g.rows = {{QStringLiteral("边梁"), QStringLiteral("跨中截面"), 12345.678, qlonglong(1)},
              {QStringLiteral("边梁"), QStringLiteral("3/8截面"), 0.5, qlonglong(2)},
              {QStringLiteral("边梁"), QStringLiteral("支点截面"), -2.25, QVariant()}};
    return g;
}

TEST(GridWorkbook, TitlesTextsAndNumbersInTheirCellTypes) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/grid.xlsx");
    ASSERT_EQ(WriteGridWorkbook(SampleGrid(), path), QString());
    const QString sheet = WorkbookPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString strings = WorkbookPart(path, QStringLiteral("xl/sharedStrings.xml"));
    // Header and texts are (shared) strings, numbers are numeric cells.
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="A1"[^>]*t="s")")));
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="B3"[^>]*t="s")")));
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="C2"[^>]*><v>12345.678</v>)")));
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="D3"[^>]*><v>2</v>)")));
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="C4"[^>]*><v>-2.25</v>)")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("r=\"D4\"")));  // a null stays empty
    EXPECT_FALSE(sheet.contains(QStringLiteral("r=\"A5\"")));
    for (const char* text : {"梁号", "结构抗力", "边梁", "跨中截面", "支点截面"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(text))) << text;
    // Row heights of header and data rows.
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<row r="1"[^>]*ht="24")")));
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<row r="2"[^>]*ht="20")")));
}

// A number cell holds the value in at most 15 significant digits, the shortest text of the
// double where that is as short (9734.94, not the 9734.940000000001 of 16 digits); the
// workbook stays a sound zip whose parts all read back.
TEST(GridWorkbook, NumbersInAtMostFifteenDigits) {
    GridExport g;
    g.fieldNames = {QStringLiteral("值")};
    const struct {
        QVariant value;
        const char* text;
    } cases[] = {
        {9734.94, "9734.94"},
        {11217.861, "11217.861"},
        {0.1 + 0.2, "0.3"},  // 0.30000000000000004, 17 digits to read back
        {-0.031, "-0.031"},
        {1e-07, "1e-07"},
        {1.0 / 3.0, "0.333333333333333"},
        {1000000.0, "1000000"},
        {qlonglong(123456789012345678), "1.23456789012346e+17"},
        {qlonglong(-42), "-42"},
    };
    for (const auto& c : cases)
        g.rows.push_back({c.value});
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/numbers.xlsx");
    ASSERT_EQ(WriteGridWorkbook(g, path), QString());
    const QString sheet = WorkbookPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const QRegularExpression cell(
            QStringLiteral(R"re(<c r="A%1"[^>]*><v>%2</v></c>)re")
                .arg(i + 2)
                .arg(QRegularExpression::escape(QString::fromLatin1(cases[i].text))));
        EXPECT_TRUE(sheet.contains(cell)) << cases[i].text << "\n" << sheet.toStdString();
    }
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys,zipfile;z=zipfile.ZipFile(sys.argv[1]);"
                            "print(z.testzip(),len(z.namelist()))"),
             path});
    p.waitForFinished();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).startsWith(QStringLiteral("None ")));
}

// The program runs in the user's locale (the application sets it from the environment), and a
// German one writes 0.7 as "0,7": the workbook's measures (column widths, page margins) and
// numbers are written with a point all the same, which a spreadsheet program needs to read
// the file at all.
TEST(GridWorkbook, WrittenWithDecimalPointsUnderAGermanLocale) {
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (!german)
        german = std::setlocale(LC_ALL, "de_DE");
    ASSERT_NE(german, nullptr) << "the de_DE.UTF-8 locale is missing (scripts/setup.sh makes it)";
    char printed[16];
    std::snprintf(printed, sizeof printed, "%g", 0.5);
    EXPECT_STREQ(printed, "0,5");  // the locale really is in force
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/grid.xlsx");
    const QString error = WriteGridWorkbook(SampleGrid(), path);
    std::snprintf(printed, sizeof printed, "%g", 0.5);
    EXPECT_STREQ(printed, "0,5");  // and is the process's again after the export
    std::setlocale(LC_ALL, "C");
    ASSERT_EQ(error, QString());
    const QString sheet = WorkbookPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<col [^>]*width="10\.7109375")")))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<pageMargins left=\"0.7\"")));
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="C2"[^>]*><v>12345.678</v>)")));
    const QRegularExpression comma(R"(="-?[0-9]+,[0-9]+")");
    EXPECT_FALSE(sheet.contains(comma));
    EXPECT_FALSE(WorkbookPart(path, QStringLiteral("xl/styles.xml")).contains(comma));
}

TEST(GridWorkbook, TheHeaderFillIsWhiteNotTheBlackOfAColourlessSolidPattern) {
    // A solid fill without a foreground colour is drawn in the default foreground, black,
    // and would hide the black titles: the header's solid fill names its colour.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/grid.xlsx");
    ASSERT_EQ(WriteGridWorkbook(SampleGrid(), path), QString());
    const QString styles = WorkbookPart(path, QStringLiteral("xl/styles.xml"));
    const QRegularExpression solid(R"(<patternFill patternType="solid"(/>|>(.*?)</patternFill>))");
    int fills = 0;
    for (auto it = solid.globalMatch(styles); it.hasNext(); ++fills)
        EXPECT_TRUE(it.next().captured(2).contains(QStringLiteral("<fgColor rgb=\"FFFFFFFF\"")))
            << styles.toStdString();
    EXPECT_EQ(fills, 1) << styles.toStdString();
}

TEST(GridWorkbook, AnEmptyGridKeepsOneDataRow) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/empty.xlsx");
    GridExport g = SampleGrid();
    g.rows.clear();
    ASSERT_EQ(WriteGridWorkbook(g, path), QString());
    EXPECT_TRUE(WorkbookPart(path, QStringLiteral("xl/worksheets/sheet1.xml"))
                    .contains(QRegularExpression(R"(<row r="2"[^>]*ht="20")")));
}

TEST(GridWorkbook, ANameOfAnotherFileTypeIsRefusedAndNothingIsWritten) {
    // The workbook is .xlsx inside; a name typed as .xls, .csv or with a dot of its own would
    // give a file whose name says another type.
    QTemporaryDir dir;
    for (const char* name : {"grid.xls", "grid.csv", "1号梁.结果"}) {
        const QString path = dir.path() + QLatin1Char('/') + QString::fromUtf8(name);
        const QString error = WriteGridWorkbook(SampleGrid(), path);
        EXPECT_TRUE(error.contains(QStringLiteral("xlsx"))) << name << error.toStdString();
        EXPECT_FALSE(QFile::exists(path)) << name;
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_EQ(WriteGridWorkbook(SampleGrid(), dir.path() + QStringLiteral("/grid.XLSX")),
              QString());
}

TEST(GridWorkbook, AReadOnlyTargetFailsWithAMessageAndLeavesNoFile) {
    QTemporaryDir dir;
    const QString locked = dir.path() + QStringLiteral("/locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // Root writes into a read-only directory all the same; /proc takes no file from anyone.
    const QString folder = geteuid() == 0 ? QStringLiteral("/proc") : locked;
    const QString target = folder + QStringLiteral("/larkspan-grid.xlsx");
    const QString error = WriteGridWorkbook(SampleGrid(), target);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The cause in the user's words, not the library's.
    EXPECT_TRUE(error.startsWith(QStringLiteral("文件保存失败: %1\n原因: ").arg(target)))
        << error.toStdString();
    const QString cause = error.mid(error.indexOf(u'\n') + 1);
    EXPECT_FALSE(cause.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3}"))))
        << error.toStdString();
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/.larkspan-grid.xlsx.part")));
}

TEST(GridWorkbook, AFailedWriteKeepsTheFormerFile) {
    // A target that is a directory cannot be replaced: the write fails, the directory
    // stays and no temporary file is left beside it.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/grid.xlsx");
    ASSERT_TRUE(QDir().mkdir(path));
    ASSERT_TRUE(QFile(path + QStringLiteral("/keep")).open(QIODevice::WriteOnly));
    EXPECT_EQ(WriteGridWorkbook(SampleGrid(), path),
              QStringLiteral("文件保存失败: %1\n原因: 该名称是一个文件夹").arg(path));
    EXPECT_TRUE(QFile::exists(path + QStringLiteral("/keep")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("grid.xlsx")});
}

}  // namespace

// The sheet is read as XML: a number cell is found by its name whatever the order and number
// of its attributes, a prefixed name or a nested element; everything else stays as it was.
// A sheet in which a number meant to be rewritten is not found (the writer's markup changed
// beyond that) is no sheet to keep: the 16 digits would come back unseen.
TEST(GridWorkbook, NumberCellsAreFoundByNameWhateverTheMarkup) {
    const QHash<QString, QString> texts{{QStringLiteral("A2"), QStringLiteral("9734.94")},
                                        {QStringLiteral("B2"), QStringLiteral("0.3")}};
    const struct {
        const char* sheet;
        const char* rewritten;  // "" when refused
    } cases[] = {
        {R"(<row r="2"><c r="A2" s="1"><v>9734.940000000001</v></c><c r="B2"><v>0.30000000000000004</v></c></row>)",
         R"(<row r="2"><c r="A2" s="1"><v>9734.94</v></c><c r="B2"><v>0.3</v></c></row>)"},
        {R"(<row r="2"><c s="1" t="n" r="A2"><v>9734.940000000001</v></c><c t="n" r="B2" s="2"><f>0.1+0.2</f><v>0.30000000000000004</v></c></row>)",
         R"(<row r="2"><c s="1" t="n" r="A2"><v>9734.94</v></c><c t="n" r="B2" s="2"><f>0.1+0.2</f><v>0.3</v></c></row>)"},
        {R"(<x:row xmlns:x="urn:s" r="2"><x:c r="A2"><x:v>9734.940000000001</x:v></x:c><x:c r="B2"><x:v>1</x:v></x:c></x:row>)",
         R"(<x:row xmlns:x="urn:s" r="2"><x:c r="A2"><x:v>9734.94</x:v></x:c><x:c r="B2"><x:v>0.3</x:v></x:c></x:row>)"},
        // A value nested deeper is not the cell's own; a cell without one is missing.
        {R"(<row r="2"><c r="A2"><v>9734.940000000001</v></c><c r="B2"><is><v>0.30000000000000004</v></is></c></row>)",
         ""},
        {R"(<row r="2"><c r="A2"><v>9734.940000000001</v></c></row>)", ""},
        {R"(<row r="2"><c r="A2"><v>9734.940000000001</v></c><c r="B2"><v>1</v></row>)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        const auto out = WithNumberTexts(QByteArray(c.sheet), texts);
        if (*c.rewritten) {
            ASSERT_TRUE(out.has_value());
            EXPECT_EQ(*out, QByteArray(c.rewritten));
        } else {
            EXPECT_FALSE(out.has_value());
        }
    }
}

// The export with a writer that orders a cell's attributes otherwise and adds one: its
// numbers come out in the grid's digits all the same, each cell keeping its style.
TEST(GridWorkbook, AnExportWorksWithTheSheetsAttributesInAnotherOrder) {
    GridExport g;
    g.fieldNames = {QStringLiteral("值"), QStringLiteral("说明")};
    g.rows = {{9734.94, QStringLiteral("边梁")}, {0.1 + 0.2, QStringLiteral("中梁")}};
    int reordered = 0;
    const auto otherWriter = [&](const QByteArray& sheet) {
        // <c r="A2" s="1"> as <c s="1" t="n" r="A2">, and <c r="A2"> as <c t="n" r="A2">.
        static const QRegularExpression cell(
            QStringLiteral(R"re(<c r="([A-Z]+[0-9]+)"( s="[0-9]+")?>(?=<v>))re"));
        QString xml = QString::fromUtf8(sheet);
        for (auto it = cell.globalMatch(xml); it.hasNext(); it.next())
            ++reordered;
        xml.replace(cell, QStringLiteral(R"(<c\2 t="n" r="\1">)"));
        return xml.toUtf8();
    };
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/grid.xlsx");
    ASSERT_EQ(WriteGridWorkbook(g, path, otherWriter), QString());
    EXPECT_EQ(reordered, 2);
    const QString sheet = WorkbookPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(
        sheet.contains(QRegularExpression(R"(<c s="[0-9]+" t="n" r="A2"><v>9734.94</v></c>)")))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c s="[0-9]+" t="n" r="A3"><v>0.3</v></c>)")))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="B2" s="[0-9]+" t="s">)")))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.startsWith(QStringLiteral("<?xml version=\"1.0\"")));
}
