/*
 * Tests the shared helpers behind the data-entry dialogs. These cover locale-aware reading and
 * writing of typed numbers, the table-name whitelist, and the grid's sort, choice and count-cell
 * rules. They also cover settings-row writes, row counts with the question before filled rows are
 * deleted, copying the edge-girder table, adding a missing column, and TableModel's in-memory
 * editing with key checks at post. Database tests derive from ProjectTest, whose Open seeds a
 * project file with extra SQL and provides db_ and Query. Loops over cases call TearDown between
 * Opens, so each case starts from a fresh file. LocaleScope sets QLocale's process-wide default
 * for one case and restores C afterwards.
 */
#include <gtest/gtest.h>
#include <QLocale>
#include <random>

#include "DialogTestSupport.h"
#include "main/dialogs/DialogConventions.h"
#include "main/dialogs/TableModel.h"

using namespace vantry;
using namespace vantry::testing;

namespace {

// The locale of the test while it runs.
class LocaleScope {
  public:
    // Sets the process-wide default locale, which the number helpers read.
    explicit LocaleScope(QLocale::Language language, QLocale::Territory territory) {
        QLocale::setDefault(QLocale(language, territory));
    }
    // Restoring C keeps a German decimal comma from leaking into later tests.
    ~LocaleScope() { QLocale::setDefault(QLocale::c()); }
};

TEST(TypedNumbers, ReadUnderTheUsersLocale) {
    struct Case {
        QLocale::Language language;
        QLocale::Territory territory;
        const char* text;
        bool ok;
        double value;
    };
    // Spaces around a number are accepted. A comma is refused under C but is the decimal point
    // under German, and exponent notation is read.
    const Case cases[] = {
        {QLocale::C, QLocale::AnyTerritory, "1.5", true, 1.5},
        {QLocale::C, QLocale::AnyTerritory, " 0.08 ", true, 0.08},
        {QLocale::C, QLocale::AnyTerritory, "-2e3", true, -2000},
        {QLocale::C, QLocale::AnyTerritory, "", false, 0},
        {QLocale::C, QLocale::AnyTerritory, "1,5", false, 0},
        {QLocale::C, QLocale::AnyTerritory, "1.2.3", false, 0},
        // Read as numbers by QLocale, but none a computation can take.
        {QLocale::C, QLocale::AnyTerritory, "nan", false, 0},
        {QLocale::C, QLocale::AnyTerritory, "-inf", false, 0},
        {QLocale::C, QLocale::AnyTerritory, "1e999", false, 0},
        {QLocale::German, QLocale::Germany, "inf", false, 0},
        {QLocale::Chinese, QLocale::China, "10.5", true, 10.5},
        {QLocale::German, QLocale::Germany, "1,5", true, 1.5},
        // The German group separator is no decimal point.
        {QLocale::German, QLocale::Germany, "1.5", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The scope lives for one iteration, so each case reads under its own locale and C returns
        // before the next.
        LocaleScope scope(c.language, c.territory);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(TextToFloat(QString::fromUtf8(c.text)), c.value);
        } else {
            // Every refused text, whatever the locale, raises ConversionError rather than
            // returning a value.
            EXPECT_THROW(TextToFloat(QString::fromUtf8(c.text)), ConversionError);
        }
    }
}

TEST(TypedNumbers, StandardConversionErrorsNameTheText) {
    try {
        TextToFloat(QStringLiteral("abc"));
        FAIL();
    } catch (const ConversionError& e) {
        // The message quotes the offending text in full-width quotes.
        EXPECT_EQ(e.message(), QStringLiteral("“abc”不是有效的数值"));
    }
    try {
        // A fraction is not an integer, so TextToInt refuses "2.5".
        TextToInt(QStringLiteral("2.5"));
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("“2.5”不是有效的整数"));
    }
    // TextToInt trims surrounding spaces as TextToFloat does.
    EXPECT_EQ(TextToInt(QStringLiteral(" 12 ")), 12);
    // Named after the entry the text was typed into.
    try {
        // With an entry name, the message is prefixed by that name and a full-width colon.
        TextToFloat(QStringLiteral("nan"), QStringLiteral("车行道宽度"));
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("车行道宽度：“nan”不是有效的数值"));
    }
    EXPECT_EQ(TextToFloat(QStringLiteral("9"), QStringLiteral("车行道宽度")), 9.0);
}

TEST(TypedNumbers, ShortestTextUpToFifteenDigits) {
    EXPECT_EQ(FloatToText(3.0), QStringLiteral("3"));
    EXPECT_EQ(FloatToText(0.08), QStringLiteral("0.08"));
    EXPECT_EQ(FloatToText(1000000), QStringLiteral("1000000"));
    EXPECT_EQ(FloatToText(0.1 + 0.2), QStringLiteral("0.3"));  // 15 digits hide the last bit
    LocaleScope german(QLocale::German, QLocale::Germany);
    // Under German the decimal point becomes a comma and no group separator is written: 12345.25
    // gives "12345,25".
    EXPECT_EQ(FloatToText(12345.25), QStringLiteral("12345,25"));
}

// Known names and the numbered patterns 第N类截面参数 (optionally with an upper-case HBT suffix) and
// 边梁/中梁第N层钢束信息 pass unchanged. Multi-digit N such as 12 and 10 is accepted.
TEST(TableNames, OnlyKnownTablesAndNumberedChildTablesPass) {
    for (const char* ok :
         {"截面信息", "控制信息", "第1类截面参数", "第12类截面参数", "边梁第3层钢束信息",
          "中梁第10层钢束信息", "特载轴位个数", "特载信息", "截面类型", "第2类截面参数HBT"})
        EXPECT_EQ(CheckedTableName(QString::fromUtf8(ok)), QString::fromUtf8(ok)) << ok;
    // N must be a positive number without a leading zero, and the suffix is case sensitive. A
    // trailing space, appended SQL, sqlite_master and an empty name all raise DatabaseError.
    for (const char* bad :
         {"第0类截面参数", "第03类截面参数", "第-1类截面参数", "第0类截面参数HBT",
          "第1类截面参数hbt", "截面信息; drop table 控制信息", "sqlite_master", "截面信息 ", ""})
        EXPECT_THROW(CheckedTableName(QString::fromUtf8(bad)), DatabaseError) << bad;
}

TEST(GridRules, SortToggleChoiceCycleAndCountCell) {
    // An empty sort text starts the clicked column ascending.
    EXPECT_EQ(NextSortText(QString(), QStringLiteral("组合截面")), QStringLiteral("组合截面 ASC"));
    EXPECT_EQ(NextSortText(QStringLiteral("组合截面 ASC"), QStringLiteral("组合截面")),
              QStringLiteral("组合截面 DESC"));
    // After any ascending sort the next column sorts descending.
    EXPECT_EQ(NextSortText(QStringLiteral("组合截面 ASC"), QStringLiteral("上缘计算宽度")),
              QStringLiteral("上缘计算宽度 DESC"));
    // A descending sort on the same column toggles back to ascending.
    EXPECT_EQ(NextSortText(QStringLiteral("组合截面 DESC"), QStringLiteral("组合截面")),
              QStringLiteral("组合截面 ASC"));

    const QStringList items = {QStringLiteral("否"), QStringLiteral("是")};
    // NextChoice steps to the following item and wraps from the last to the first.
    EXPECT_EQ(NextChoice(items, QStringLiteral("否")), QStringLiteral("是"));
    EXPECT_EQ(NextChoice(items, QStringLiteral("是")), QStringLiteral("否"));
    // Text not among the items, including an empty one, comes back unchanged.
    EXPECT_EQ(NextChoice(items, QStringLiteral("也许")), QStringLiteral("也许"));
    EXPECT_EQ(NextChoice(items, QString()), QString());

    // An empty key gives KeyMissing even where the other arguments would open the editor.
    EXPECT_EQ(CountCellActionFor(QString(), 3, true, 4), CountCellAction::KeyMissing);
    EXPECT_EQ(CountCellActionFor(QStringLiteral("2"), 3, true, 0), CountCellAction::Nothing);
    EXPECT_EQ(CountCellActionFor(QStringLiteral("2"), 3, false, 4), CountCellAction::Nothing);
    EXPECT_EQ(CountCellActionFor(QStringLiteral("2"), 0, true, 4), CountCellAction::Nothing);
    // Only with a key, a nonzero second argument, a true flag and a nonzero last argument does the
    // editor open; each failing one alone gives Nothing.
    EXPECT_EQ(CountCellActionFor(QStringLiteral("2"), 3, true, 4), CountCellAction::OpenEditor);
}

class SettingsRows : public ProjectTest {};

// The seed adds a second row, and after the replace only the one new row is left.
TEST_F(SettingsRows, ReplaceLeavesOneRowAndAFailureKeepsTheOldRows) {
    Open("insert into 注释信息 (桥梁名称) values ('第二行');");
    ReplaceSettingsRow(db_, QStringLiteral("注释信息"),
                       {{QStringLiteral("桥梁名称"), QStringLiteral("新桥")}});
    EXPECT_EQ(Query("select count(*) from 注释信息"), "1");
    EXPECT_EQ(Query("select 桥梁名称 from 注释信息"), "新桥");

    // A column the table lacks fails the insert after the delete: both are undone.
    EXPECT_THROW(
        ReplaceSettingsRow(db_, QStringLiteral("注释信息"), {{QStringLiteral("没有这列"), 1}}),
        DatabaseError);
    // The delete and the failed insert are undone together, so the row count and value from before
    // the call remain.
    EXPECT_EQ(Query("select count(*) from 注释信息"), "1");
    EXPECT_EQ(Query("select 桥梁名称 from 注释信息"), "新桥");
}

// On an empty table the first call inserts a row.
TEST_F(SettingsRows, UpdateSetsTheFirstRowOrInsertsIt) {
    Open("delete from 控制信息;");
    UpdateSettingsRow(db_, QStringLiteral("控制信息"),
                      {{QStringLiteral("结构类型"), QStringLiteral("钢筋混凝土结构")}});
    EXPECT_EQ(Query("select count(*) from 控制信息"), "1");
    // The second call updates that same row and keeps the column set before, giving "钢筋混凝土结构/1.1".
    UpdateSettingsRow(db_, QStringLiteral("控制信息"), {{QStringLiteral("结构重要性系数"), 1.1}});
    EXPECT_EQ(Query("select count(*) from 控制信息"), "1");
    EXPECT_EQ(Query("select 结构类型 || '/' || 结构重要性系数 from 控制信息"),
              "钢筋混凝土结构/1.1");
}

class RowCounts : public ProjectTest {
  protected:
    std::string Keys() {
        return Query(
            "select group_concat(截面类型编号, ',') from "
            "(select 截面类型编号 from 截面信息 order by 截面类型编号)");
    }
    const QString table_ = QStringLiteral("截面信息");
    const QString key_ = QStringLiteral("截面类型编号");
};

// Growing appends keys after the current largest, and the new rows hold only their key. Shrinking
// deletes the largest keys, zero empties the table, and a negative count raises DialogError.
TEST_F(RowCounts, GrowFromEmptyShrinkAndEmpty) {
    Open();
    ApplyRowCount(db_, table_, key_, 3);
    EXPECT_EQ(Keys(), "1,2,3");
    EXPECT_EQ(
        Query("select count(*) from 截面信息 where 组合截面 is null and 上缘计算宽度 is null"),
        "3");  // new rows hold only their key
    ApplyRowCount(db_, table_, key_, 2);
    EXPECT_EQ(Keys(), "1,2");
    ApplyRowCount(db_, table_, key_, 0);
    EXPECT_EQ(Query("select count(*) from 截面信息"), "0");
    EXPECT_THROW(ApplyRowCount(db_, table_, key_, -1), DialogError);
}

TEST_F(RowCounts, LargestKeysGoWhateverTheirOrderOnFile) {
    // Rows written out of key order: the surplus is the rows keyed 4 and 3.
    Open(
        "insert into 截面信息 (截面类型编号, 组合截面) values "
        "(4,'是'),(1,'否'),(3,'是'),(2,'否');");
    // Rows are chosen by key value, not by file order, so keys 3 and 4 go although they were
    // written first and third.
    ApplyRowCount(db_, table_, key_, 2);
    EXPECT_EQ(Keys(), "1,2");
    ApplyRowCount(db_, table_, key_, 5);
    EXPECT_EQ(Keys(), "1,2,3,4,5");
}

TEST_F(RowCounts, AnySequenceOfCountsKeepsKeysOneToN) {
    Open();
    // Seed 7 fixes the sequence of 40 counts drawn from 0 to 12.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> count(0, 12);
    for (int step = 0; step < 40; ++step) {
        const int n = count(random);
        ApplyRowCount(db_, table_, key_, n);
        // Row count, largest key and distinct key count all equal n only when the keys are exactly
        // 1 to n. For n=0, ifnull turns the missing maximum into 0, giving "0/0/0".
        ASSERT_EQ(Query("select count(*) || '/' || ifnull(max(截面类型编号), 0) || '/' || "
                        "count(distinct 截面类型编号) from 截面信息"),
                  std::to_string(n) + "/" + std::to_string(n) + "/" + std::to_string(n))
            << "step " << step;
    }
}

// What a lowered count would delete, asked about only when a row that goes holds a value
// (a 0 and a text are values, NULL and an empty text are not); the rows are named by key.
TEST_F(RowCounts, TheRowsALoweredCountDeletesAreNamedWhenOneHoldsAValue) {
    struct Case {
        const char* rows;  // values of 截面信息 (截面类型编号, 组合截面, 上缘计算宽度)
        int n;
        QStringList filled;  // FilledRowsDeletedByCount
    };
    // Once any row that goes holds a value, every row that goes is named, even those with only a
    // key (rows 2 and 4 in the fifth case). A count at or above the row count, or a negative one,
    // names none.
    const Case cases[] = {
        {"(1,'否',1.6),(2,'否',2.5)", 1, {QStringLiteral("2")}},
        {"(1,'否',1.6),(2,null,null)", 1, {}},  // only its key: nothing lost
        {"(1,'否',1.6),(2,'',null)", 1, {}},
        {"(1,'否',1.6),(2,null,0)", 1, {QStringLiteral("2")}},
        {"(1,'否',1.6),(2,null,null),(3,null,0),(4,null,null)",
         1,
         {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}},
        {"(1,'否',1.6),(2,'否',2.5)", 2, {}},  // nothing deleted
        {"(1,'否',1.6),(2,'否',2.5)", 3, {}},
        {"(1,'否',1.6),(2,'否',2.5)", -1, {}},
        // A row without a key goes last, named as an empty key.
        {"(1,'否',1.6),(null,'是',2.5),(2,null,null)",
         1,
         {QStringLiteral("1"), QStringLiteral("2")}},
        {"(1,'否',1.6),(null,'是',2.5),(2,null,null)",
         0,
         {QString(), QStringLiteral("1"), QStringLiteral("2")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " to " + std::to_string(c.n));
        Open(std::string("insert into 截面信息 (截面类型编号, 组合截面, 上缘计算宽度) values ") +
             c.rows + ";");
        // An empty list means the count can be applied without asking.
        EXPECT_EQ(FilledRowsDeletedByCount(db_, table_, key_, c.n), c.filled);
        TearDown();
    }
    EXPECT_EQ(RowsDeletedQuestion(QStringLiteral("截面类型总数"), 1, key_, {QStringLiteral("2")}),
              QStringLiteral("截面类型总数改为1将删除截面类型编号为2的行，行中的数据随之删除，"
                             "不能恢复。是否删除？"));
    // The empty key is written 空. A run of three or more keys collapses to "2至4", while the pair
    // 6, 7 is listed singly, all separated by 、.
    EXPECT_EQ(RowsDeletedQuestion(QStringLiteral("钢束类型总数"), 1, QStringLiteral("钢束编号"),
                                  {QString(), QStringLiteral("2"), QStringLiteral("3"),
                                   QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("7")}),
              QStringLiteral("钢束类型总数改为1将删除钢束编号为空、2至4、6、7的行，行中的数据随之"
                             "删除，不能恢复。是否删除？"));
}

class EdgeCopy : public ProjectTest {};

TEST_F(EdgeCopy, MiddleTableBecomesACopyWithTheEdgeTypes) {
    Open(
        "insert into 上构主跨边梁纵向信息 values (1, 0, 1), (2, 9.75, 2);"
        "insert into 上构主跨中梁纵向信息 values (1, 5, 3);");
    // The middle table's own row (1,5,3) is replaced by the edge rows, and its column types become
    // the edge table's.
    CopyEdgeTable(db_, QStringLiteral("上构主跨边梁纵向信息"),
                  QStringLiteral("上构主跨中梁纵向信息"));
    // The edge distance 0 reads back as "0.0", as stored in the copied column.
    EXPECT_EQ(Query("select group_concat(截面变化点序号 || ':' || 距左支点的距离 || ':' || "
                    "截面类型号, ' ') "
                    "from 上构主跨中梁纵向信息"),
              "1:0.0:1 2:9.75:2");
    EXPECT_EQ(
        Query("select group_concat(type, ',') from pragma_table_info('上构主跨中梁纵向信息')"),
        Query("select group_concat(type, ',') from pragma_table_info('上构主跨边梁纵向信息')"));
}

TEST_F(EdgeCopy, MissingMiddleTableCopiesNothing) {
    Open("drop table 上构主跨中梁纵向信息;");
    // Without the target table the copy raises DatabaseError and does not create the table.
    EXPECT_THROW(CopyEdgeTable(db_, QStringLiteral("上构主跨边梁纵向信息"),
                               QStringLiteral("上构主跨中梁纵向信息")),
                 DatabaseError);
    EXPECT_EQ(Query("select count(*) from sqlite_master where name='上构主跨中梁纵向信息'"), "0");
}

TEST_F(EdgeCopy, MissingColumnIsAddedOnce) {
    // The seed rebuilds 普通钢筋信息 with a single column, so the area column is missing.
    Open(
        "create table t_old as select 纵向受拉钢筋等级 from 普通钢筋信息;"
        "drop table 普通钢筋信息; alter table t_old rename to 普通钢筋信息;");
    // EnsureColumn returns true when it adds the column and false when the column is already
    // there, recording the type as given.
    EXPECT_TRUE(EnsureColumn(db_, QStringLiteral("普通钢筋信息"),
                             QStringLiteral("纵向受拉钢筋面积"), QStringLiteral("double")));
    EXPECT_FALSE(EnsureColumn(db_, QStringLiteral("普通钢筋信息"),
                              QStringLiteral("纵向受拉钢筋面积"), QStringLiteral("double")));
    EXPECT_EQ(
        Query("select type from pragma_table_info('普通钢筋信息') where name='纵向受拉钢筋面积'"),
        "double");
}

class GridModel : public ProjectTest {
  protected:
    void SetUp() override {
        // The three rows are keyed 1 to 3. Column 1 is 组合截面, column 3 the integer 组合后节线数 and
        // column 4 上缘计算宽度, as the assertions below index them.
        Open(
            "insert into 截面信息 (截面类型编号, 组合截面, 组合后节线数, 上缘计算宽度) values "
            "(1,'否',4,2.5),(2,'是',6,1.25),(3,'否',0,3.0);");
        model_.open(db_, QStringLiteral("截面信息"), QStringLiteral("截面类型编号"));
    }
    TableModel model_;
};

TEST_F(GridModel, HoldsTheWholeTableAndWritesAnEditAtItsPost) {
    EXPECT_EQ(model_.recordCount(), 3);
    // The third row's width 3.0 is shown as "3".
    EXPECT_EQ(model_.text(2, 4), QStringLiteral("3"));
    EXPECT_TRUE(model_.isIntegerField(3));
    EXPECT_FALSE(model_.isIntegerField(1));
    // The engines may write while the dialog is open: nothing holds the file.
    EXPECT_NO_THROW(ExecSql(file_, "insert into 控制信息 default values;"));

    // Editing a cell enters Edit, and the file keeps 2.5 until post.
    model_.setCellText(0, 4, QStringLiteral("2.75"));
    EXPECT_EQ(model_.state(), TableModel::State::Edit);
    EXPECT_EQ(Query("select 上缘计算宽度 from 截面信息 where 截面类型编号=1"), "2.5");
    model_.post();
    EXPECT_EQ(Query("select 上缘计算宽度 from 截面信息 where 截面类型编号=1"), "2.75");

    // A bad number leaves the cell and the row as they were.
    EXPECT_THROW(model_.setCellText(1, 3, QStringLiteral("x")), ConversionError);
    EXPECT_EQ(model_.text(1, 3), QStringLiteral("6"));
    EXPECT_EQ(model_.state(), TableModel::State::Browse);
}

TEST_F(GridModel, ANewRowIsWrittenWhenTypedIntoAndDroppedWhenLeftUntouched) {
    // An appended row left untouched is dropped at post, so both the model and the file keep three
    // rows.
    model_.appendRow();
    EXPECT_EQ(model_.state(), TableModel::State::Insert);
    model_.post();
    EXPECT_EQ(model_.recordCount(), 3);
    EXPECT_EQ(Query("select count(*) from 截面信息"), "3");

    // The new row goes directly after row 0, at index 1.
    const int row = model_.insertRowAfter(0);
    EXPECT_EQ(row, 1);
    model_.setCellText(row, 0, QStringLiteral("4"));
    // Editing another row posts the new one.
    model_.setCellText(0, 1, QStringLiteral("是"));
    EXPECT_EQ(Query("select count(*) from 截面信息 where 截面类型编号=4"), "1");
    // Cancel gives up only the pending 是 edit on row 0.
    model_.cancel();
    EXPECT_EQ(model_.text(0, 1), QStringLiteral("否"));
    // Deleting the posted row removes key 4 from the file, returning the count to 3.
    model_.deleteRow(row);
    EXPECT_EQ(Query("select count(*) from 截面信息"), "3");
}

TEST_F(GridModel, SortsInMemoryAndReopensInKeyOrder) {
    // Widths 2.5, 1.25 and 3.0 sorted descending put key 3 first and key 2 last.
    model_.setSortText(QStringLiteral("上缘计算宽度 DESC"));
    EXPECT_EQ(model_.text(0, 0), QStringLiteral("3"));
    EXPECT_EQ(model_.text(2, 0), QStringLiteral("2"));
    // 组合截面 ascending orders 否, 否, 是, so key 2 stays last.
    model_.setSortText(QStringLiteral("组合截面 ASC"));
    EXPECT_EQ(model_.text(2, 0), QStringLiteral("2"));
    // Reopen clears the sort and reloads in key order.
    model_.reopen();
    EXPECT_TRUE(model_.sortText().isEmpty());
    EXPECT_EQ(model_.text(0, 0), QStringLiteral("1"));
    // Sorting on a column the table lacks raises DialogError.
    EXPECT_THROW(model_.setSortText(QStringLiteral("没有 ASC")), DialogError);
}

// Every key column the grids edit, its rows keyed 1 to 3: the key of row 2 typed over with
// 1 (a duplicate) or of row 3 with 9 (a gap) is refused when the row is posted, naming it,
// and nothing is stored; the row keeps its edit until it is given up. A key typed that keeps
// the rows 1 to n (row 3 of rows 1, 2, 4 numbered 3) is stored, as are the other cells of a
// row whose key nobody typed over.
class KeyColumns : public ProjectTest {
  protected:
    // A project of its own for each case.
    void OpenNew(const std::string& sql) {
        // Each case gets its own file (k1.vty, k2.vty, …), so cases never share rows.
        file_ = MakeProject(dir_.path(), sql, "k" + std::to_string(++serial_) + ".vty");
        db_ = OpenProjectDatabase(Q(file_.string()), connectionName());
    }
    int serial_ = 0;
};

TEST_F(KeyColumns, ADuplicateOrAGapIsRefusedWhenTheRowIsPosted) {
    // Builds a table the project does not seed, from scratch, with rows keyed 1 to 3.
    const auto child = [](const char* table, const char* columns, const char* key) {
        return std::string("drop table if exists ") + table + "; create table " + table + " " +
               columns + "; insert into " + table + " (" + key + ") values (1),(2),(3);";
    };
    const struct {
        const char* table;
        const char* key;
        std::string sql;  // makes the table with rows keyed 1 to 3
    } tables[] = {
        {"截面信息", "截面类型编号", "insert into 截面信息 (截面类型编号) values (1),(2),(3);"},
        {"上构主跨边梁纵向信息", "截面变化点序号",
         "delete from 上构主跨边梁纵向信息; insert into 上构主跨边梁纵向信息 values "
         "(1,0,1),(2,5,1),(3,15,1);"},
        {"上构主跨中梁纵向信息", "截面变化点序号",
         "delete from 上构主跨中梁纵向信息; insert into 上构主跨中梁纵向信息 values "
         "(1,0,1),(2,5,1),(3,15,1);"},
        {"后张法边梁钢束信息", "层数", "insert into 后张法边梁钢束信息 (层数) values (1),(2),(3);"},
        {"先张法中梁钢束信息", "层数", "insert into 先张法中梁钢束信息 (层数) values (1),(2),(3);"},
        {"后张法边梁钢束验算信息", "钢束编号",
         "insert into 后张法边梁钢束验算信息 (钢束编号) values (1),(2),(3);"},
        {"先张法中梁钢束验算信息", "钢束编号",
         "insert into 先张法中梁钢束验算信息 (钢束编号) values (1),(2),(3);"},
        {"第1类截面参数", "变宽点序号",
         child("第1类截面参数",
               "(变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 double)", "变宽点序号")},
        {"特载轴位个数", "编号",
         child("特载轴位个数", "(编号 int,坐标 double,轴重 double)", "编号")},
        {"中梁第2层钢束信息", "本层钢束编号",
         child("中梁第2层钢束信息",
               "(本层钢束编号 int,左锚点至支点距离 double,钢束面积 double,孔道面积 double)",
               "本层钢束编号")},
    };
    for (const auto& t : tables) {
        const QString table = QString::fromUtf8(t.table), key = QString::fromUtf8(t.key);
        // Keys are read in rowid order, so a stored key change shows in place, for example
        // "1,1,3".
        const std::string keys = std::string("select group_concat(") + t.key + ", ',') from " +
                                 t.table + " order by rowid";
        const struct {
            int row;
            const char* typed;
            QString refusal;
        } cases[] = {
            {1, "1", QStringLiteral("%1第2行的%2%3与第1行重复。").arg(table, key, "1")},
            {2, "9", QStringLiteral("%1第3行的%2应在1到3之间，而不是9。").arg(table, key)},
            {2, "0", QStringLiteral("%1第3行的%2应在1到3之间，而不是0。").arg(table, key)},
            {2, "", QStringLiteral("%1第3行的%2不可为空值。").arg(table, key)},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(t.table) + " row " + std::to_string(c.row + 1) + " typed '" +
                         c.typed + "'");
            OpenNew(t.sql);
            {
                TableModel model;
                model.open(db_, table, key);
                const int column = model.fieldIndex(key);
                ASSERT_GE(column, 0);
                model.setCellText(c.row, column, QString::fromUtf8(c.typed));
                try {
                    // Post must refuse. The row stays in Edit and the file keeps "1,2,3", until
                    // cancel restores the original key, row+1.
                    model.post();
                    ADD_FAILURE() << "posted";
                } catch (const DialogError& e) {
                    EXPECT_EQ(e.message(), c.refusal);
                }
                EXPECT_EQ(model.state(), TableModel::State::Edit);
                EXPECT_EQ(Query(keys), "1,2,3");
                model.cancel();
                EXPECT_EQ(model.text(c.row, column), QString::number(c.row + 1));
            }
            TearDown();
        }
        // Rows 1, 2 and 4: the gap mended by typing 3 over 4.
        SCOPED_TRACE(t.table);
        // Renumbering 3 to 4 leaves the keys 1, 2, 4.
        OpenNew(t.sql + "update " + t.table + " set " + t.key + " = 4 where " + t.key + " = 3;");
        {
            TableModel model;
            model.open(db_, table, key);
            // Typing 3 into the third row restores 1 to n, so post accepts it and stores it.
            model.setCellText(2, model.fieldIndex(key), QStringLiteral("3"));
            EXPECT_NO_THROW(model.post());
        }
        EXPECT_EQ(Query(keys), "1,2,3");
        TearDown();
    }
}

}  // namespace
