// What the result and report pages read through their host: the rows of a small in-memory
// project and the reports of a program directory of the test's own.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>

#include "main/project/ProjectDb.h"
#include "main/project/ReportOrigins.h"
#include "main/tables/InputTables.h"
#include "main/testsupport/ImmutableFolder.h"
#include "main/views/ResultHost.h"
#include "main/views/ResultPage.h"

using namespace vantry::views;

namespace {

class TestHost : public vantry::ResultHost {
  public:
    QSqlDatabase db;
    std::filesystem::path dir;
    QSqlDatabase connection() override { return db; }
    std::filesystem::path workDir() override { return dir; }
    QString projectBaseName() override { return QStringLiteral("A1"); }
};

std::string Bytes(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ResultPage : public ::testing::Test {
  protected:
    void SetUp() override {
        host_.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("page"));
        host_.db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(host_.db.open());
        host_.dir = dir_.path().toStdString();
        // The settings rows with every column their readers read, 控制信息 as an opened project
        // has it (the open's upgrade adds its last two columns).
        for (const char* table : {"上构主跨横向信息", "预应力筋设计", "注释信息"})
            vantry::Exec(host_.db, QString::fromStdString(
                                       vantry::CreateTableSql(*vantry::FindInputTable(table))));
        for (const char* sql : {
                 "create table 控制信息 (采用规范 text, 结构类型 text, 计算信息 text, "
                 "边中梁截面是否相同 text, 边中梁配筋是否相同 text, 预应力构件 text, "
                 "预应力工艺 text, 结构重要性系数 double, 简支梁结构基频 double, 汽车荷载冲击系数 "
                 "double)",
                 "insert into 控制信息 values ('2004桥梁规范','预应力混凝土','设计','不同','不同',"
                 "'部分预应力A类构件','后张法',1.1,null,null)",
                 "insert into 上构主跨横向信息 (主梁片数) values (5)",
                 "insert into 预应力筋设计 (预应力钢束抗拉强度标准值) values (1860)",
                 "insert into 注释信息 (计算日期) values ('2024/5/6 10:20:30')",
                 "create table 上构主跨边梁纵向信息 (截面位置 double)",
                 "insert into 上构主跨边梁纵向信息 values (0),(1),(2),(3),(4)",
                 "create table 上构主跨中梁纵向信息 (截面位置 double)",
                 "insert into 上构主跨中梁纵向信息 values (0),(1),(2)",
             })
            vantry::Exec(host_.db, QString::fromUtf8(sql));
    }
    void TearDown() override {
        host_.db.close();
        host_.db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("page"));
    }
    QString file(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir_;
    TestHost host_;
};

TEST_F(ResultPage, ProjectRowsThatDecideTheView) {
    EXPECT_EQ(GirderCount(host_), 5);
    EXPECT_DOUBLE_EQ(TendonFpk(host_), 1860);
    // The middle girder has a table of its own unless the sections are alike.
    EXPECT_EQ(SectionRowCount(host_, 1), 5);
    EXPECT_EQ(SectionRowCount(host_, 2), 3);
    vantry::Exec(host_.db, QStringLiteral("update 控制信息 set 边中梁截面是否相同='相同'"));
    EXPECT_EQ(SectionRowCount(host_, 2), 5);
    // Only "相同" sends the middle girder to the edge girder's table; any other text keeps
    // its own.
    vantry::Exec(host_.db, QStringLiteral("update 控制信息 set 边中梁截面是否相同='否'"));
    EXPECT_EQ(SectionRowCount(host_, 2), 3);
    EXPECT_EQ(SectionRowCount(host_, 1), 5);
    // No row: 0, so that the colouring marks every stress red and the lists hold the five.
    vantry::Exec(host_.db, QStringLiteral("delete from 预应力筋设计"));
    vantry::Exec(host_.db, QStringLiteral("delete from 上构主跨横向信息"));
    EXPECT_DOUBLE_EQ(TendonFpk(host_), 0);
    EXPECT_EQ(GirderCount(host_), 0);
}

// This project's last computation, as the computation records its reports.
const vantry::ReportOrigin kThisRun{QStringLiteral(":memory:"),
                                    QStringLiteral("2024/5/6 10:20:30")};

TEST_F(ResultPage, ReportsAreReadAndCopiedWhole) {
    const std::string report = "\xbf\xe7\xd6\xd0 1234.5\r\n";  // "跨中" in GBK
    std::ofstream(file("A1内力计算结果.txt").toStdString(), std::ios::binary) << report;
    vantry::RecordReportOrigin(host_.dir, QStringLiteral("A1内力计算结果.txt"), kThisRun);
    EXPECT_EQ(LoadProjectReport(host_, 1), QStringLiteral("跨中 1234.5\r\n"));
    EXPECT_THROW(LoadProjectReport(host_, 2), std::runtime_error);

    const QString target = file("copy.txt");
    std::ofstream(target.toStdString(), std::ios::binary) << "former";
    ASSERT_TRUE(SaveProjectReport(host_, 1, target));
    EXPECT_EQ(Bytes(target), report);

    // A missing report: refused, the former file whole.
    std::ofstream(target.toStdString(), std::ios::binary) << "former";
    EXPECT_THROW(SaveProjectReport(host_, 2, target), std::runtime_error);
    EXPECT_EQ(Bytes(target), "former");
    // An existing file of the user's in a folder where no scratch file can be made beside it
    // (no write rights, which root has anyway, or marked immutable, which holds for root too):
    // it is written over in place; no leftovers. A new file there cannot be made at all.
    QDir(dir_.path()).mkdir(QStringLiteral("ro"));
    QDir(dir_.path()).mkdir(QStringLiteral("immutable"));
    const auto overwrittenInPlace = [&](const char* folder) {
        SCOPED_TRACE(folder);
        const QString locked = file(folder) + QStringLiteral("/copy.txt");
        EXPECT_TRUE(SaveProjectReport(host_, 1, locked));
        EXPECT_EQ(Bytes(locked), report);
        EXPECT_EQ(QDir(file(folder)).entryList(QDir::Files),
                  QStringList{QStringLiteral("copy.txt")});
        EXPECT_FALSE(SaveProjectReport(host_, 1, file(folder) + QStringLiteral("/new.txt")));
        EXPECT_EQ(QDir(file(folder)).entryList(QDir::Files),
                  QStringList{QStringLiteral("copy.txt")});
    };
    for (const char* folder : {"ro", "immutable"})
        std::ofstream((file(folder) + QStringLiteral("/copy.txt")).toStdString(), std::ios::binary)
            << "former";
    QFile::setPermissions(file("ro"), QFile::ReadOwner | QFile::ExeOwner);
    if (!QFileInfo(file("ro")).isWritable())
        overwrittenInPlace("ro");
    QFile::setPermissions(file("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    vantry::testing::ImmutableFolder immutable(file("immutable").toStdString());
    if (immutable.held())
        overwrittenInPlace("immutable");
}

// The working directory holds one report file per project base name: a namesake project's
// (one file name in another folder), one of another computation of this project, one changed
// since, or one nobody recorded is no report of this project's last computation. Loading and
// saving it are refused in words that say so and name the project.
TEST_F(ResultPage, OnlyTheReportOfTheProjectsLastComputationIsItsReport) {
    const QString name = QStringLiteral("A1配筋计算结果.txt");
    const std::string report = "report\r\n";
    const struct {
        const char* what;
        vantry::ReportOrigin origin;  // recorded
        std::string changedTo;        // the file's bytes afterwards, when not empty
        bool shown;
    } cases[] = {
        {"this project's", kThisRun, {}, true},
        {"a namesake project's",
         {QStringLiteral("/方案二/A1.vty"), kThisRun.computeDate},
         {},
         false},
        {"another computation's",
         {kThisRun.project, QStringLiteral("2024/5/6 10:20:31")},
         {},
         false},
        {"changed since", kThisRun, "other\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file("A1配筋计算结果.txt").toStdString(), std::ios::binary) << report;
        vantry::RecordReportOrigin(host_.dir, name, c.origin);
        if (!c.changedTo.empty())
            std::ofstream(file("A1配筋计算结果.txt").toStdString(), std::ios::binary)
                << c.changedTo;
        const QString target = file("saved.txt");
        QFile::remove(target);
        if (c.shown) {
            EXPECT_EQ(LoadProjectReport(host_, 2), QStringLiteral("report\r\n"));
            EXPECT_TRUE(SaveProjectReport(host_, 2, target));
            continue;
        }
        try {
            LoadProjectReport(host_, 2);
            ADD_FAILURE() << "shown";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromStdString(e.what()),
                      vantry::NoReportText(QStringLiteral(":memory:"), 2));
        }
        EXPECT_THROW(SaveProjectReport(host_, 2, target), std::runtime_error);
        EXPECT_FALSE(QFile::exists(target));
    }
    // A report the computation forgot before its engine ran, and never recorded again.
    std::ofstream(file("A1配筋计算结果.txt").toStdString(), std::ios::binary) << report;
    vantry::RecordReportOrigin(host_.dir, name, kThisRun);
    vantry::ForgetReport(host_.dir, name);
    EXPECT_FALSE(QFile::exists(file("A1配筋计算结果.txt")));
    std::ofstream(file("A1配筋计算结果.txt").toStdString(), std::ios::binary) << report;
    EXPECT_THROW(LoadProjectReport(host_, 2), std::runtime_error);
}

TEST_F(ResultPage, TitleClicksSortTheShownQueryAndKeepItsTitles) {
    vantry::Exec(host_.db, QStringLiteral("create table t (截面 text, 抗力 double, 效应 double)"));
    vantry::Exec(host_.db, QStringLiteral("insert into t values ('跨中截面',9000,1),"
                                          "('3/8截面',8800,3),('1/4截面',8600,2)"));
    QSqlQueryModel q;
    auto column = [&q](int c) {
        QStringList values;
        for (int r = 0; r < q.rowCount(); ++r)
            values << q.record(r).value(c).toString();
        return values;
    };
    // Closed: nothing happens.
    ToggleGridSort(host_, q, 0);
    EXPECT_EQ(q.columnCount(), 0);

    q.setQuery(QStringLiteral("select * from t"), host_.db);
    q.setHeaderData(1, Qt::Horizontal, QStringLiteral("结构抗力(kN·m)"));
    ToggleGridSort(host_, q, 1);
    EXPECT_EQ(column(1), (QStringList{"8600", "8800", "9000"}));
    EXPECT_EQ(q.headerData(1, Qt::Horizontal).toString(), QStringLiteral("结构抗力(kN·m)"));
    ToggleGridSort(host_, q, 1);
    EXPECT_EQ(column(1), (QStringList{"9000", "8800", "8600"}));
    ToggleGridSort(host_, q, 1);
    EXPECT_EQ(column(1), (QStringList{"8600", "8800", "9000"}));
    // After an ascending sort a new column sorts descending: the whole sort text decides.
    ToggleGridSort(host_, q, 2);
    EXPECT_EQ(column(2), (QStringList{"3", "2", "1"}));
    // Another query text: the sort starts over, ascending.
    ForgetGridSort(q);
    q.setQuery(QStringLiteral("select 截面,效应 from t"), host_.db);
    ToggleGridSort(host_, q, 1);
    EXPECT_EQ(column(1), (QStringList{"1", "2", "3"}));
    ToggleGridSort(host_, q, 7);  // out of range: unchanged
    EXPECT_EQ(column(1), (QStringList{"1", "2", "3"}));
}

TEST_F(ResultPage, GridExportHoldsEveryRowInStoredOrderWithItsTypes) {
    vantry::Exec(host_.db, QStringLiteral("create table t (截面 text, 弯矩 double, 节线号 int)"));
    vantry::Exec(host_.db,
                 QStringLiteral("insert into t values ('跨中截面',7538.21,1),('支点截面',0,2)"));
    QSqlQueryModel model;
    model.setQuery(QStringLiteral("select * from t"), host_.db);
    const GridExport grid = GridExportOf(model);
    EXPECT_EQ(grid.fieldNames, (QStringList{QStringLiteral("截面"), QStringLiteral("弯矩"),
                                            QStringLiteral("节线号")}));
    ASSERT_EQ(grid.rows.size(), 2u);
    EXPECT_EQ(grid.rows[0][0].toString(), QStringLiteral("跨中截面"));
    EXPECT_DOUBLE_EQ(grid.rows[0][1].toDouble(), 7538.21);
    EXPECT_EQ(grid.rows[1][0].toString(), QStringLiteral("支点截面"));
    EXPECT_EQ(grid.rows[1][2].toInt(), 2);
}

// The text of a stored value in the result grid and its workbook: the general form of at most
// 15 significant digits (Qt's own text keeps six), so that every value written in 15 digits or
// fewer reads back as itself; integers as integers, texts as stored.
TEST(StoredValues, TheGeneralTextOfFifteenDigitsAtMost) {
    const struct {
        double value;
        const char* text;
        bool readsBack;  // whether the text gives the very double again
    } numbers[] = {
        {11217.861, "11217.861", true},
        {9734.94, "9734.94", true},  // not 9734.940000000001
        {7384.812, "7384.812", true},
        {-0.031, "-0.031", true},
        {30, "30", true},
        {1000000, "1000000", true},
        {1e-07, "1e-07", true},
        {123456789012345.0, "123456789012345", true},
        {0.1 + 0.2, "0.3", false},
        {1.0 / 3.0, "0.333333333333333", false},
        {123456.78901234567, "123456.789012346", false},
    };
    for (const auto& n : numbers) {
        EXPECT_EQ(StoredNumberText(n.value), QString::fromLatin1(n.text)) << n.text;
        EXPECT_EQ(StoredValueText(QVariant(n.value)), QString::fromLatin1(n.text)) << n.text;
        EXPECT_EQ(StoredNumberText(n.value).toDouble() == n.value, n.readsBack) << n.text;
    }
    EXPECT_EQ(StoredValueText(QVariant(qlonglong(123456789012))), QStringLiteral("123456789012"));
    EXPECT_EQ(StoredValueText(QVariant(12345)), QStringLiteral("12345"));  // no group separator
    EXPECT_EQ(StoredValueText(QVariant(QStringLiteral("跨中截面"))), QStringLiteral("跨中截面"));
    EXPECT_EQ(StoredValueText(QVariant()), QString());
    EXPECT_EQ(StoredValueText(QVariant(QMetaType(QMetaType::Double))), QString());  // null
}

}  // namespace
