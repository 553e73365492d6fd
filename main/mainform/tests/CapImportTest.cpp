// The import of a cap-beam project's superstructure tables: what replaces what, the column
// types of the copies, and sources that leave the project untouched.
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>

#include "main/dialogs/CapImport.h"
#include "main/forms/FileDialogs.h"
#include "main/forms/tests/DialogTestSupport.h"
#include "main/project/Commands.h"
#include "main/testsupport/MainFormCommandTest.h"
#include "main/testsupport/TestFiles.h"

using namespace vantry;
using namespace vantry::testing;

namespace {

std::string NodeTable(int k, const char* rows, bool hbt = true) {
    const std::string n = std::to_string(k);
    std::string sql =
        "create table 第" + n +
        "类截面参数 (变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 double);"
        "insert into 第" +
        n + "类截面参数 values " + rows + ";";
    if (hbt)
        sql += "create table 第" + n + "类截面参数HBT (HBT double); insert into 第" + n +
               "类截面参数HBT values (" + n + ".5);";
    return sql;
}

constexpr const char* kDesignerTypes =
    "create table 截面类型 ([ID] LONG, 截面编号 long, 截面类型1 long, 截面类型2 long,"
    " 字段名称 NCHAR VARYING(50), 字段值 float);";

// A beam project with three section types.
std::string ProjectSql() {
    return std::string(kDesignerTypes) +
           "insert into 截面类型 values (1,1,2,1,'H',1.6);"
           "insert into 截面信息 (截面类型编号) values (1),(2),(3);" +
           NodeTable(1, "(1,1,0,1.6)") + NodeTable(2, "(1,1,0,1.7)") + NodeTable(3, "(1,1,0,1.8)") +
           "insert into 上构主跨边梁纵向信息 values (1,0,1),(2,10,3);"
           "update 上构主跨横向信息 set 主梁片数=5, 车行道宽度=11;"
           "update 控制信息 set 结构重要性系数=1.1;";
}

// A cap-beam project with two section types, the second without its HBT table.
std::string CapSql() {
    return std::string(kDesignerTypes) +
           "insert into 截面类型 values (1,1,3,1,'H',0.9),(2,2,3,1,'H',0.8);"
           "insert into 截面信息 (截面类型编号, 组合后节线数) values (1,2),(2,3);" +
           NodeTable(1, "(1,1.2,0,0.9),(2,1.0,0,0)") + NodeTable(2, "(1,1,0,0.8)", false) +
           "insert into 上构主跨边梁纵向信息 values (1,0,1),(2,6.5,2);"
           "update 上构主跨横向信息 set 主梁片数=9, 车行道宽度=12.5;"
           "update 控制信息 set 结构重要性系数=0.9;";  // not a superstructure table
}

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CapImport : public ProjectTest {
  protected:
    void Import(const std::string& capSql) {
        capFile_ = MakeProject(dir_.path(), capSql, "桥墩.cap");
        QSqlDatabase cap = OpenCapDatabase(QString::fromStdString(capFile_.string()));
        try {
            ImportCapTables(db_, cap);
        } catch (...) {
            cap = QSqlDatabase();
            CloseCapDatabase();
            throw;
        }
        cap = QSqlDatabase();
        CloseCapDatabase();
    }
    std::filesystem::path capFile_;
};

TEST_F(CapImport, ThreeSectionTypesOverTwo) {
    Open(ProjectSql());
    Import(CapSql());
    EXPECT_EQ(
        Query("select group_concat(name) from (select name from sqlite_master where name like "
              "'第%类截面参数%' order by name)"),
        "第1类截面参数,第1类截面参数HBT,第2类截面参数");
    EXPECT_EQ(Query("select group_concat(至下缘高度) from 第1类截面参数"), "0.9,0.0");
    EXPECT_EQ(Query("select count(*) from 截面信息"), "2");
    EXPECT_EQ(Query("select group_concat(截面类型号) from 上构主跨边梁纵向信息"), "1,2");
    EXPECT_EQ(Query("select 主梁片数||','||车行道宽度 from 上构主跨横向信息"), "9,12.5");
    EXPECT_EQ(Query("select group_concat(截面类型1) from 截面类型"), "3,3");
    // Nothing else of the project changes.
    EXPECT_EQ(Query("select 结构重要性系数 from 控制信息"), "1.1");
}

TEST_F(CapImport, ColumnTypesOfTheCopies) {
    const struct {
        const char *declType, *definition;
    } cases[] = {
        {"NCHAR VARYING(50)", "[a] NCHAR VARYING(50)"},
        {"varchar(6)", "[a] NCHAR VARYING(6)"},
        {"text", "[a] NCHAR VARYING(255)"},
        {"LONG", "[a] int"},
        {"int", "[a] int"},
        {"integer", "[a] int"},
        {"double", "[a] double"},
        {"float", "[a] double"},
        {"smallint", "[a] NCHAR VARYING(255)"},
        {"bit", "[a] NCHAR VARYING(255)"},
        {"", "[a] NCHAR VARYING(255)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CapColumnDefinition(QStringLiteral("a"), Q(c.declType)), Q(c.definition))
            << c.declType;

    // A 16-bit integer and a yes/no column arrive as their text; an empty source table is
    // created empty.
    Open();
    Import(std::string(kDesignerTypes) +
           "drop table 上构主跨纵向信息; create table 上构主跨纵向信息 (主梁计算跨径 double,"
           " 每片梁的中横隔板数 smallint, 有横隔板 bit, 说明 varchar(8));"
           "insert into 上构主跨纵向信息 values (29.16, 4, 1, '标准跨');"
           "delete from 上构主跨中梁纵向信息;");
    EXPECT_EQ(
        Query(
            "select group_concat(name||':'||type, ';') from pragma_table_info('上构主跨纵向信息')"),
        "主梁计算跨径:double;每片梁的中横隔板数:NCHAR VARYING(255);有横隔板:NCHAR VARYING(255);"
        "说明:NCHAR VARYING(8)");
    EXPECT_EQ(Query("select typeof(每片梁的中横隔板数)||','||每片梁的中横隔板数||','||说明 from "
                    "上构主跨纵向信息"),
              "text,4,标准跨");
    EXPECT_EQ(Query("select count(*) from 上构主跨中梁纵向信息"), "0");
}

// Every refusal of the source names the cap-beam file and says in Chinese what is wrong with
// it; the project file keeps its bytes.
TEST_F(CapImport, BadSourcesLeaveTheProjectFileUnchanged) {
    struct Case {
        const char* name;
        std::string capSql;
        QString message;  // part of the error
    };
    const Case cases[] = {
        {"missing fixed table", CapSql() + "drop table 上构主跨抗扭刚度数组;",
         QStringLiteral("中没有数据表上构主跨抗扭刚度数组，没有导入任何数据。")},
        {"missing section types table", CapSql() + "drop table 截面信息;",
         QStringLiteral("截面信息")},
        // A section type listed in 截面信息 without its node lines: the project would list the
        // type and lack its table.
        {"missing node-line table", CapSql() + "drop table 第2类截面参数;",
         QStringLiteral("中没有数据表第2类截面参数，没有导入任何数据。")},
        {"node-line table missing, its HBT table there", CapSql() + "drop table 第1类截面参数;",
         QStringLiteral("中没有数据表第1类截面参数，没有导入任何数据。")},
        {"unusable column name",
         CapSql() + "drop table 上构主跨纵向信息; create table 上构主跨纵向信息 (\"a]b\" double);",
         QStringLiteral("a]b")},
        {"text in a number column", CapSql() + "insert into 第2类截面参数 values (2, 'abc', 0, 0);",
         QStringLiteral("abc")},
        // The longitudinal-layout dialog would put it into the torsion array.
        {"negative torsion dimension", CapSql() + "insert into 第1类截面参数HBT values (-1.0);",
         QStringLiteral("截面 1 的抗扭尺寸 HBT2 为负值 -1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        Open(ProjectSql());
        const std::string before = Bytes(file_);
        try {
            Import(c.capSql);
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.message().contains(c.message)) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("盖梁计算程序数据库 %1 中")
                                                   .arg(QString::fromStdString(capFile_.string()))))
                << e.message().toStdString();
        }
        db_ = QSqlDatabase();
        CloseProjectDatabase(connectionName());
        EXPECT_TRUE(Bytes(file_) == before);
        std::filesystem::remove(capFile_);
    }
}

// A file that is no cap-beam database is named as what it is: an empty file (which SQLite
// reads as a database without tables) is not one that lacks a table.
TEST_F(CapImport, AFileThatIsNoDatabaseIsNamedAsSuch) {
    const auto write = [&](const char* name, const std::string& bytes) {
        const auto path = dir_.path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return QString::fromStdString(path.string());
    };
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {write("空.cap", ""),
         QStringLiteral("盖梁计算程序数据库文件 %1 是空的，或不是数据库，没有导入任何数据。")},
        {write("文本.cap", std::string(2000, 'x')),
         QStringLiteral("无法打开盖梁计算程序数据库文件 %1：文件不是数据库，或已损坏，"
                        "没有导入任何数据。")},
        {QString::fromStdString((dir_.path() / "没有.cap").string()),
         QStringLiteral("盖梁计算程序数据库文件 %1 不存在，没有导入任何数据。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            OpenCapDatabase(c.path);
            ADD_FAILURE() << "opened";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.message(), c.message.arg(c.path));
        }
        EXPECT_FALSE(QSqlDatabase::contains(kCapConnection));
    }
}

class CapImportCommand : public MainFormCommandTest {};

TEST_F(CapImportCommand, ImportRebuildsTheTrees) {
    Open(ProjectSql());
    TempDir dir;
    const auto cap = MakeProject(dir.path(), CapSql(), "桥墩.cap");
    ui::FileDialogRecorder files;
    files.queueAnswer(QString::fromStdString(cap.string()));
    form_->N8Click();
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].title, QStringLiteral("打开盖梁计算程序数据库文件"));
    EXPECT_EQ(files.requests()[0].defaultSuffix, QStringLiteral("cap"));
    EXPECT_TRUE(messages_.texts().isEmpty()) << messages_.texts().join('|').toStdString();
    EXPECT_EQ(Driver().inputNodeCount(QStringLiteral("第3类截面参数")), 0);
    EXPECT_EQ(Driver().inputNodeCount(QStringLiteral("第2类截面参数")), 1);
    EXPECT_EQ(Query("select 主梁片数 from 上构主跨横向信息"), "9");
    // ADOConnection2 stays open on the cap-beam file.
    const auto capConnection = [] { return QSqlDatabase::database(kCapConnection, false); };
    EXPECT_TRUE(capConnection().isOpen());
    EXPECT_TRUE(capConnection().databaseName().contains(QStringLiteral("桥墩.cap")));
    // It holds no lock and no unfinished read: the cap-beam program can still write its file.
    EXPECT_NO_THROW(vantry::testing::ExecSql(cap, "create table 盖梁程序的表 (a int);"));

    files.queueAnswer(QString());  // cancelled: nothing happens
    form_->N8Click();
    EXPECT_EQ(Query("select 主梁片数 from 上构主跨横向信息"), "9");
    EXPECT_TRUE(capConnection().isOpen());
}

// Through the menu: the refusal is one box in Chinese naming the cap-beam file, and the
// project, its tree included, stays as it was.
TEST_F(CapImportCommand, ACapFileWithoutANodeLineTableIsRefusedBeforeTheProjectChanges) {
    Open(ProjectSql());
    const std::string before = ReadBytes(file_);
    TempDir dir;
    const auto cap = MakeProject(dir.path(), CapSql() + "drop table 第2类截面参数;", "桥墩.cap");
    ui::FileDialogRecorder files;
    files.queueAnswer(QString::fromStdString(cap.string()));
    form_->RunHandler([&] { form_->N8Click(); });
    EXPECT_EQ(messages_.texts(),
              QStringList{QStringLiteral("盖梁计算程序数据库 %1 中没有数据表第2类截面参数，"
                                         "没有导入任何数据。")
                              .arg(QString::fromStdString(cap.string()))});
    EXPECT_TRUE(ReadBytes(file_) == before);
    EXPECT_EQ(Driver().inputNodeCount(QStringLiteral("第3类截面参数")), 1);
    EXPECT_EQ(Query("select 主梁片数 from 上构主跨横向信息"), "5");
}

TEST_F(CapImportCommand, NeedsAnOpenProject) {
    form_->N8Click();
    EXPECT_EQ(messages_.texts(), QStringList{kOpenProjectFirst});
}

}  // namespace
