// Editing, persistence, find, filter, sort, bookmarks and long data of the recordset wrapper.
#include "AdoFixture.h"

#include <fstream>
#include <functional>
#include <sstream>

namespace {
using adotest::AdoTest;
namespace fs = std::filesystem;

// Every test gets rs attached to the fixture's connection, with a client-side cursor chosen before
// any Open. A failed ASSERT in SetUp stops the test before its body runs.
class RecordSetEditTest : public AdoTest {
  protected:
    void SetUp() override {
        AdoTest::SetUp();
        rs.AttachConnection(&connection);
        ASSERT_TRUE(rs.PutCursorLocation(adUseClient));
    }
    // Opens a text command with a static cursor; the lock is optimistic unless a test asks for
    // batch locking. The ASSERT sits in a void helper, so a failed open only returns from the
    // helper and the calling test carries on.
    void Open(const std::string& sql, LockTypeEnum lock = adLockOptimistic) {
        ASSERT_TRUE(rs.Open(sql, adCmdText, adOpenStatic, lock));
    }
    // The result of GetCollect is not checked, so a failed read shows only as a wrong number in
    // the caller's comparison. The -1 start need not survive, since a failed long read can write
    // 0.
    long Number() {
        long n = -1;
        rs.GetCollect("截面类型编号", n);
        return n;
    }
    // Reads the table through Query rather than rs, so it shows what reached the database. Each
    // row gives number, combined flag and flange thickness ('n' for null), and rows are joined by
    // spaces in number order: "1否0.18 3否n" means rows 1 and 3 remain and row 3 has no thickness.
    std::string Sections() const {
        return Query(
            "SELECT group_concat([截面类型编号] || [组合截面] || ifnull([翼缘平均厚度], 'n'), ' ') "
            "FROM (SELECT * FROM [截面信息] ORDER BY 1)");
    }
    // As a member of the derived fixture, rs is destroyed before the base fixture's members, so
    // the connection it is attached to outlives it.
    CAdoRecordSet rs;
};

// Each round adds a row behind the recordset's back and checks that the re-read recordset counts
// it. That shows the source was read as the table even when the call names text or no command
// type.
TEST_F(RecordSetEditTest, RequeryAndResyncRunTheSourceAsItWasOpened) {
    // A table opened by its name is read again as that table, whatever the options of the
    // requery say.
    ASSERT_TRUE(rs.Open("钢筋", adCmdTable, adOpenStatic, adLockOptimistic));
    const struct {
        const char* what;
        std::function<BOOL()> again;
    } cases[] = {
        {"requery as text", [&] { return rs.Requery(adCmdText); }},
        {"requery unspecified", [&] { return rs.Requery(adCmdUnspecified); }},
        {"resync", [&] { return rs.Resync(adAffectAll, adResyncAllValues); }},
    };
    // The table starts with two rows. The pre-increment makes the inserted numbers 3, 4 and 5 and
    // keeps rows equal to the expected count after each insert.
    long rows = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // ExecSql writes to the project file apart from rs, so only a real re-read can see the new
        // row.
        vantry::testing::ExecSql(
            project, "INSERT INTO [钢筋] VALUES (" + std::to_string(++rows) + ", 'R', 10)");
        EXPECT_EQ(c.again(), TRUE);
        EXPECT_EQ(rs.GetRecordCount(), rows);
    }
    // A query stays a query.
    Open("SELECT * FROM [钢筋] WHERE [编号] > 3");
    EXPECT_EQ(rs.Resync(adAffectAll, adResyncAllValues), TRUE);
    EXPECT_EQ(rs.GetRecordCount(), 2);
}

TEST_F(RecordSetEditTest, AddNewAndUpdateWriteThrough) {
    Open("SELECT * FROM [钢筋] ORDER BY [编号]");
    // AddNew starts an add; PutCollect fills fields by name from a long, a text and a double
    // before Update writes them.
    ASSERT_TRUE(rs.AddNew());
    EXPECT_EQ(rs.GetEditMode(), adEditAdd);
    EXPECT_TRUE(rs.PutCollect("编号", 3));
    EXPECT_TRUE(rs.PutCollect("名称", "HRB400"));
    EXPECT_TRUE(rs.PutCollect("直径", 25.0));
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(rs.GetEditMode(), adEditNone);
    EXPECT_EQ(rs.GetRecordCount(), 3);
    // After Update the cursor stays on the added row, the third of three.
    EXPECT_EQ(rs.GetAbsolutePosition(), 3);  // on the new row
    // The database renders the double 25 as "25.0" in a concatenation, so "HRB40025.0" shows both
    // values landed.
    EXPECT_EQ(Query("SELECT [名称] || [直径] FROM [钢筋] WHERE [编号] = 3"), "HRB40025.0");

    rs.MoveFirst();
    EXPECT_TRUE(rs.PutCollect("名称", CString("R235 光圆")));
    EXPECT_TRUE(rs.Update());
    EXPECT_EQ(Query("SELECT [名称] FROM [钢筋] WHERE [编号] = 1"), "R235 光圆");
    // Moving off an edited row writes it, as leaving a row does.
    EXPECT_TRUE(rs.PutCollect("直径", 10));
    EXPECT_TRUE(rs.MoveNext());
    EXPECT_EQ(Query("SELECT [直径] FROM [钢筋] WHERE [编号] = 1"), "10.0");
    // The empty text writes a null.
    EXPECT_TRUE(rs.PutCollect("名称", CString()));
    EXPECT_TRUE(rs.Update());
    // typeof tells a stored null from a stored empty text, which a plain read of the value could
    // not.
    EXPECT_EQ(Query("SELECT typeof([名称]) FROM [钢筋] WHERE [编号] = 2"), "null");
    EXPECT_TRUE(rs.IsFieldNull("名称"));
}

TEST_F(RecordSetEditTest, FailedUpdateLeavesTableAndRowAsTheyWere) {
    Open("SELECT * FROM [钢筋] ORDER BY [编号]");
    // Each case makes one edit that the database refuses only at Update, so PutCollect succeeds
    // and the failure shows at Update.
    const struct {
        const char* what;
        std::function<BOOL(CAdoRecordSet&)> edit;
    } cases[] = {
        {"check constraint", [](CAdoRecordSet& r) { return r.PutCollect("直径", -1.0); }},
        {"not null",
         [](CAdoRecordSet& r) {
             CVariant null = CVariant::Null();
             return r.PutCollect("编号", null);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.edit(rs));
        // A refused Update drops the pending edit: the edit mode returns to none and the row reads
        // its old diameter 8.0, not the rejected value.
        EXPECT_EQ(rs.Update(), FALSE);
        EXPECT_EQ(rs.GetEditMode(), adEditNone);
        // "18.0,212.0" is number 1 with 8.0 and number 2 with 12.0 run together, the table as it
        // was before any case.
        EXPECT_EQ(Query("SELECT group_concat([编号] || [直径]) FROM [钢筋]"), "18.0,212.0");
        double d = 0;
        EXPECT_TRUE(rs.GetCollect("直径", d));
        EXPECT_EQ(d, 8.0);
    }
    // A text that is no number never reaches a number column.
    EXPECT_EQ(rs.PutCollect("直径", "abc"), FALSE);
    EXPECT_EQ(rs.GetEditMode(), adEditNone);
    // A new row that violates a constraint is not added.
    rs.AddNew();
    rs.PutCollect("直径", 5.0);
    EXPECT_EQ(rs.Update(), FALSE);
    // The refused row changes neither the recordset count nor the table.
    EXPECT_EQ(rs.GetRecordCount(), 2);
    EXPECT_EQ(Query("SELECT count(*) FROM [钢筋]"), "2");
    EXPECT_FALSE(rs.GetLastError().empty());
}

TEST_F(RecordSetEditTest, RowChangedByAnotherProgramIsNotOverwritten) {
    // rs reads row 1 before another writer changes it, so the row rs holds no longer matches the
    // table.
    Open("SELECT * FROM [钢筋] ORDER BY [编号]");
    vantry::testing::ExecSql(project, "UPDATE [钢筋] SET [名称] = '别人改的' WHERE [编号] = 1");
    rs.PutCollect("名称", "我的");
    // The update is refused instead of overwriting the other writer's value, and the error text
    // carries the provider's description.
    EXPECT_EQ(rs.Update(), FALSE);
    EXPECT_EQ(Query("SELECT [名称] FROM [钢筋] WHERE [编号] = 1"), "别人改的");
    EXPECT_NE(rs.GetLastError().find("Description: 该行读出后已被修改或删除"), std::string::npos);
    // Only after Requery does rs read the other writer's value.
    EXPECT_TRUE(rs.Requery(adCmdText));
    CString name;
    rs.GetCollect("名称", name);
    EXPECT_EQ(name, "别人改的");
}

TEST_F(RecordSetEditTest, BookmarksSurviveADelete) {
    Open("SELECT * FROM [截面信息] ORDER BY [截面类型编号]");
    // Bookmarks for rows 2 and 3 are taken before the delete, so one points at a deleted row and
    // one at a surviving row.
    rs.SetAbsolutePosition(2);
    const CVariant second = rs.GetBookmark();
    rs.MoveNext();
    const CVariant third = rs.GetBookmark();
    ASSERT_TRUE(rs.SetBookmark(second));
    ASSERT_TRUE(rs.Delete(adAffectCurrent));
    EXPECT_EQ(Sections(), "1否0.18 3否n");
    long n = 7;
    EXPECT_EQ(rs.GetCollect("截面类型编号", n), FALSE);  // the current row is gone
    // The deleted row stays current with status adRecDeleted until the cursor moves, and field
    // reads on it fail.
    EXPECT_EQ(rs.GetStatus(), adRecDeleted);
    // MoveNext from the deleted row lands on number 3, which is now position 2 of 2.
    EXPECT_TRUE(rs.MoveNext());
    EXPECT_EQ(Number(), 3);
    EXPECT_EQ(rs.GetRecordCount(), 2);
    EXPECT_EQ(rs.GetAbsolutePosition(), 2);
    // The bookmark of the deleted row is refused, while the surviving row's bookmark still
    // positions the cursor.
    EXPECT_EQ(rs.SetBookmark(second), FALSE);
    rs.MoveFirst();
    EXPECT_TRUE(rs.SetBookmark(third));
    EXPECT_EQ(Number(), 3);
    // Empty and null variants are not bookmarks and are refused.
    EXPECT_EQ(rs.SetBookmark(CVariant()), FALSE);
    EXPECT_EQ(rs.SetBookmark(CVariant::Null()), FALSE);
    rs.Close();
    // On a closed recordset GetBookmark gives a VT_I4 of 1 rather than failing.
    EXPECT_EQ(rs.GetBookmark(), CVariant(1));
    EXPECT_EQ(rs.GetBookmark().vt, VT_I4);
}

TEST_F(RecordSetEditTest, DeletingSeveralRowsIsAllOrNothing) {
    // The trigger aborts any delete of number 2, so the database refuses one row of a multi-row
    // delete.
    vantry::testing::ExecSql(project,
                             "CREATE TRIGGER [保留2] BEFORE DELETE ON [截面信息] "
                             "WHEN old.[截面类型编号] = 2 BEGIN SELECT RAISE(ABORT, 'kept'); END;");
    Open("SELECT * FROM [截面信息] ORDER BY [截面类型编号]");
    // Deleting all rows fails as a whole: rows 1 and 3 stay in the table and in the recordset.
    EXPECT_EQ(rs.Delete(adAffectAll), FALSE);
    EXPECT_EQ(Sections(), "1否0.18 2是0.2 3否n");
    EXPECT_EQ(rs.GetRecordCount(), 3);
    // With number 2 filtered out, adAffectGroup deletes only the rows the filter shows, so the
    // trigger never fires.
    ASSERT_TRUE(rs.SetFilter("[截面类型编号] <> 2"));
    EXPECT_TRUE(rs.Delete(adAffectGroup));
    EXPECT_EQ(Sections(), "2是0.2");
    rs.SetFilter("");
    EXPECT_EQ(rs.GetRecordCount(), 1);
}

TEST_F(RecordSetEditTest, BatchUpdatesWriteAllOrNothing) {
    // Batch locking keeps edits in the recordset until UpdateBatch.
    Open("SELECT * FROM [钢筋] ORDER BY [编号]", adLockBatchOptimistic);
    rs.PutCollect("直径", 10.0);
    // Moving off row 1 under batch locking keeps its edit pending rather than writing it.
    rs.MoveNext();
    rs.PutCollect("直径", -3.0);  // violates the check
    EXPECT_TRUE(rs.Update());     // kept in memory
    // The check on row 2 fails the whole batch, and row 1's valid 10.0 is not written either: the
    // table still reads "8.0,12.0".
    EXPECT_EQ(rs.UpdateBatch(adAffectAll), FALSE);
    EXPECT_EQ(Query("SELECT group_concat([直径]) FROM [钢筋]"), "8.0,12.0");
    // CancelBatch discards both pending edits, so row 1 reads 8.0 again.
    EXPECT_TRUE(rs.CancelBatch(adAffectAll));
    double d = 0;
    rs.MoveFirst();
    rs.GetCollect("直径", d);
    EXPECT_EQ(d, 8.0);
    rs.PutCollect("直径", 10.0);
    rs.MoveNext();
    rs.Delete(adAffectCurrent);
    // A batch of an edit and a delete that both pass writes both: only number 1 remains, with
    // 10.0.
    EXPECT_TRUE(rs.UpdateBatch(adAffectAll));
    EXPECT_EQ(Query("SELECT group_concat([编号] || ':' || [直径]) FROM [钢筋]"), "1:10.0");
}

TEST_F(RecordSetEditTest, FindFilterAndSort) {
    Open("SELECT * FROM [截面信息] ORDER BY [截面类型编号]");
    // With no earlier criteria, FindNext has nothing to repeat.
    EXPECT_EQ(rs.FindNext(), FALSE);  // before any Find
    // The rows are 1 否, 2 是 and 3 否, so a forward search from row 1 finds 1, then 3, then nothing.
    ASSERT_TRUE(rs.Find("[组合截面] = '否'", adSearchForward));
    EXPECT_EQ(Number(), 1);
    ASSERT_TRUE(rs.FindNext());
    EXPECT_EQ(Number(), 3);
    EXPECT_EQ(rs.FindNext(), FALSE);
    rs.MoveFirst();
    rs.MoveNext();
    // From row 2, which does not match, the repeated criteria move on to row 3.
    EXPECT_TRUE(rs.Find("", adSearchForward));  // the last criteria again, from row 2
    EXPECT_EQ(Number(), 3);
    rs.MoveLast();
    // Searching backward from row 3 skips it and finds 2; FindNext keeps the backward direction
    // and finds 1.
    EXPECT_TRUE(rs.Find("组合前节线数 > 3", adSearchBackward));
    EXPECT_EQ(Number(), 2);
    EXPECT_TRUE(rs.FindNext());  // on backward
    EXPECT_EQ(Number(), 1);
    // The asterisk acts as the wildcard in LIKE; searching forward from row 1 reaches 2.
    EXPECT_TRUE(rs.Find("[组合截面] LIKE '是*'", adSearchForward));
    EXPECT_EQ(Number(), 2);
    // An unknown column makes Find fail instead of matching nothing.
    EXPECT_EQ(rs.Find("[没有这列] = 1", adSearchForward), FALSE);

    // Each case sets filter and sort together and walks from MoveFirst to EOF, and the record
    // count must follow the filter. The doubled quote in 'O''Brien' is one escaped quote and
    // matches no row. "= NULL" selects row 3, whose thickness is null. Sorting by flag, then
    // width, puts the 否 rows first, 3 (width 0.99) before 1 (width at least 1), and then the 是 row
    // 2: 3, 1, 2.
    const struct {
        const char* filter;
        const char* sort;
        std::vector<long> numbers;
    } cases[] = {
        {"[上缘计算宽度] >= 1 AND [组合截面] = '否'", "", {1}},
        {"[截面类型编号] = 1 OR [截面类型编号] = 3", "[截面类型编号] DESC", {3, 1}},
        {"[组合截面] = 'O''Brien'", "", {}},
        {"[翼缘平均厚度] = NULL", "", {3}},
        {"", "[上缘计算宽度] DESC", {2, 1, 3}},
        {"", "组合截面, 上缘计算宽度", {3, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter + std::string(" / ") + c.sort);
        ASSERT_TRUE(rs.SetFilter(c.filter));
        ASSERT_TRUE(rs.SetSort(c.sort));
        std::vector<long> numbers;
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
            numbers.push_back(Number());
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(rs.GetRecordCount(), static_cast<long>(c.numbers.size()));
    }
    // An unterminated text is refused, and so is a sort on an unknown column. The last case left
    // no filter, so all 3 rows still count.
    EXPECT_EQ(rs.SetFilter("[组合截面] = '否"), FALSE);  // unterminated text
    EXPECT_EQ(rs.SetSort("[没有这列]"), FALSE);
    EXPECT_EQ(rs.GetRecordCount(), 3);
}

TEST_F(RecordSetEditTest, SaveThenLoadGivesTheSameRows) {
    // The added row holds a null, a blob with a zero byte, a text with tab, newline, backslash and
    // quote, a small negative number and 0: values a save and load must bring back unchanged.
    vantry::testing::ExecSql(project,
                             "INSERT INTO [附件] VALUES (2, NULL, x'00ff10', "
                             "'制表\t换行\n反斜杠\\ 引号''', -0.0001, 0)");
    Open("SELECT * FROM [附件] ORDER BY [编号]");
    const fs::path file = dir / "附件.rs";
    // Save records the path in m_strFileName.
    ASSERT_TRUE(rs.Save(file.string(), adPersistXML));
    EXPECT_EQ(rs.m_strFileName, file.string());

    CAdoRecordSet loaded(&connection);
    // m_strSQL is set beforehand to show that Load leaves it as it was.
    loaded.m_strSQL = "SELECT 1";
    ASSERT_TRUE(loaded.Load(file.string()));
    EXPECT_EQ(loaded.m_strSQL, "SELECT 1");
    // A loaded recordset reports a forward-only cursor and an unknown provider count of -1.
    EXPECT_EQ(loaded.GetCursorType(), adOpenForwardOnly);
    EXPECT_EQ(loaded.GetRecordset()->GetRecordCount(), -1);
    EXPECT_EQ(loaded.GetFieldsCount(), 6);
    rs.MoveFirst();
    // Both recordsets are stepped together; each field's name, type and value must match for both
    // rows, and loaded must then be at EOF.
    for (int row = 0; row < 2; ++row, rs.MoveNext(), loaded.MoveNext()) {
        for (long i = 0; i < 6; ++i) {
            SCOPED_TRACE(rs.GetFieldName(i));
            EXPECT_EQ(loaded.GetFieldName(i), rs.GetFieldName(i));
            EXPECT_EQ(loaded.GetFieldType(i), rs.GetFieldType(i));
            EXPECT_EQ(loaded.GetField(i)->Value(), rs.GetField(i)->Value());
        }
    }
    EXPECT_TRUE(loaded.IsEOF());
    // A loaded recordset belongs to no connection: edits stay in memory.
    loaded.MoveFirst();
    EXPECT_TRUE(loaded.PutCollect("说明", "改"));
    EXPECT_TRUE(loaded.Update());
    // Row 1 in the table keeps its text because the edit stayed in the loaded recordset.
    EXPECT_EQ(Query("SELECT [说明] FROM [附件] WHERE [编号] = 1"), "长文本");
}

TEST_F(RecordSetEditTest, SavingAgainToTheSamePathKeepsTheFileAndAnExistingFileIsReplaced) {
    Open("SELECT * FROM [钢筋] ORDER BY [编号]");
    const fs::path file = dir / "钢筋.rs";
    // A file with other content already sits at the path, so the first Save has to replace it.
    std::ofstream(file) << "something else";
    ASSERT_TRUE(rs.Save(file.string(), adPersistADTG));
    rs.MoveLast();
    rs.Delete(adAffectCurrent);
    // The second Save targets the recordset's own file. The load after it sees one row, and no
    // ".tmp" file is left beside it.
    ASSERT_TRUE(rs.Save(file.string(), adPersistADTG));  // the recordset's own file again
    CAdoRecordSet loaded;
    ASSERT_TRUE(loaded.Load(file.string()));
    EXPECT_EQ(loaded.GetRecordCount(), 1);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    // The column line uses type 999, which Load refuses.
    std::ofstream(dir / "type.rs") << "LARKSPAN RECORDSET 1\nformat 0\ncolumns 1\n"
                                      "名称\t999\t50\t0\nrows 0\nend\n";
    EXPECT_EQ(loaded.Load((dir / "type.rs").string()), FALSE);
    // This file stops after the column count, so Load refuses it.
    std::ofstream(dir / "bad.rs") << "LARKSPAN RECORDSET 1\nformat 0\ncolumns 1\n";
    EXPECT_EQ(loaded.Load((dir / "bad.rs").string()), FALSE);
    // A save that cannot take place leaves the file there as it was.
    rs.Close();
    // Saving a closed recordset fails; m_strFileName still takes the path, but the file keeps its
    // earlier bytes.
    EXPECT_EQ(rs.Save((dir / "bad.rs").string(), adPersistADTG), FALSE);
    EXPECT_EQ(rs.m_strFileName, (dir / "bad.rs").string());
    std::ifstream in(dir / "bad.rs");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "LARKSPAN RECORDSET 1\nformat 0\ncolumns 1\n");
    // loaded was open from the load above; the failed loads since then have left it closed.
    EXPECT_EQ(loaded.IsOpen(), FALSE);
    EXPECT_EQ(loaded.Load((dir / "none.rs").string()), FALSE);
}

TEST_F(RecordSetEditTest, ARecordsetFileWithDamagedCountsIsRefused) {
    // A column line holds a name and three numbers separated by tabs.
    const std::string column = "名称\t202\t50\t0\n";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"huge row count", "LARKSPAN RECORDSET 1\nformat 0\ncolumns 1\n" + column +
                               "rows 99999999999999\n8:a\nend\n"},
        {"huge column count",
         "LARKSPAN RECORDSET 1\nformat 0\ncolumns 99999999999999\n" + column + "rows 0\nend\n"},
        {"fewer rows than counted",
         "LARKSPAN RECORDSET 1\nformat 0\ncolumns 1\n" + column + "rows 3\n8:a\n8:b\nend\n"},
    };
    // Each case damages one count: a row count far beyond the rows present, a column count far
    // beyond the columns described, or three rows counted with two present. Each load must fail
    // and leave the recordset closed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Binary mode with truncation writes each case's text exactly over the previous one.
        std::ofstream(dir / "damaged.rs", std::ios::binary | std::ios::trunc) << c.text;
        CAdoRecordSet loaded;
        EXPECT_EQ(loaded.Load((dir / "damaged.rs").string()), FALSE);
        EXPECT_EQ(loaded.IsOpen(), FALSE);
    }
}

TEST_F(RecordSetEditTest, DatesAreWrittenAsTextAndOnlyWithinTheRangeOfDates) {
    Open("SELECT * FROM [附件]");
    // 2024-12-31 is day 45292 + 365 = 45657; 18:00 is 0.75 of a day.
    EXPECT_TRUE(rs.PutCollect("日期", COleDateTime(45657.75)));
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(Query("SELECT [日期] FROM [附件]"), "2024-12-31 18:00:00");
    COleDateTime back;
    EXPECT_TRUE(rs.GetCollect("日期", back));
    EXPECT_EQ(back.m_dt, 45657.75);
    // A date value beyond 9999-12-31 is no date: refused, nothing written.
    EXPECT_EQ(rs.PutCollect("日期", COleDateTime(1e300)), FALSE);
    // A plain double variant holding a day number is checked against the date range just as a date
    // is.
    CVariant beyond = CVariant::OfDouble(VT_R8, 3e6);
    EXPECT_EQ(rs.PutCollect("日期", beyond), FALSE);
    // Neither refusal begins an edit, so the table keeps the stored date.
    EXPECT_EQ(rs.GetEditMode(), adEditNone);
    EXPECT_EQ(Query("SELECT [日期] FROM [附件]"), "2024-12-31 18:00:00");
}

TEST_F(RecordSetEditTest, ARowThatCannotBeToldApartFromAnotherIsNotWritten) {
    // Two rows alike in the columns read but not in the table: writing "the first" of them
    // could change the row the user did not mean.
    vantry::testing::ExecSql(project,
                             "CREATE TABLE [荷载] ([类别] int, [数值] double);"
                             "INSERT INTO [荷载] VALUES (1, 10), (1, 20), (2, 30);");
    const auto table = [this] {
        return Query("SELECT group_concat([类别] || ':' || [数值], ' ') FROM [荷载]");
    };
    // Only the category is read, so rows (1, 20) and (1, 10) look the same to the recordset.
    Open("SELECT [类别] FROM [荷载] ORDER BY [数值] DESC");  // the first row shown holds 30
    rs.MoveNext();                                           // (1, 20)
    // An earlier failure's text is not left standing for this one.
    EXPECT_FALSE(connection.Execute("SELECT * FROM [没有这个表]", adCmdText));
    // Delete and Update both refuse the row, because the read columns cannot tell which table row
    // it is.
    EXPECT_EQ(rs.Delete(adAffectCurrent), FALSE);
    EXPECT_EQ(rs.GetLastError().rfind("Description: 表中另有一行与该行的值完全相同", 0), 0u);
    EXPECT_TRUE(rs.PutCollect("类别", 5));
    EXPECT_EQ(rs.Update(), FALSE);
    EXPECT_EQ(table(), "1:10.0 1:20.0 2:30.0");
    // A row that is alone with its values is written as before.
    rs.MoveFirst();
    EXPECT_TRUE(rs.PutCollect("类别", 3));
    EXPECT_TRUE(rs.Update());
    EXPECT_EQ(table(), "1:10.0 1:20.0 3:30.0");
    // Read with the column that tells them apart, the meant row is the one deleted.
    Open("SELECT * FROM [荷载] ORDER BY [数值] DESC");
    rs.MoveNext();
    EXPECT_TRUE(rs.Delete(adAffectCurrent));
    EXPECT_EQ(table(), "1:10.0 3:30.0");
}

TEST_F(RecordSetEditTest, AHandWrittenFileLoadsWithEmptyValues) {
    // Two columns; the second row holds an empty variant (0:) and a null (1:).
    std::ofstream(dir / "hand.rs") << "LARKSPAN RECORDSET 1\nformat 1\ncolumns 2\n"
                                      "名称\t202\t50\t0\n值\t5\t8\t16\nrows 2\n"
                                      "8:a\\tb\t5:2.5\n0:\t1:\nend\n";
    // The \\t in the source puts a backslash and a t in the file, and Load turns them into a real
    // tab.
    CAdoRecordSet loaded;
    ASSERT_TRUE(loaded.Load((dir / "hand.rs").string()));
    CString text;
    EXPECT_TRUE(loaded.GetCollect(0L, text));
    EXPECT_EQ(text, "a\tb");
    loaded.MoveNext();
    // The empty variant reads as not null, and the null as null.
    EXPECT_EQ(loaded.IsFieldNull(0L), FALSE);  // empty is not null
    EXPECT_EQ(loaded.IsFieldNull(1L), TRUE);
}

TEST_F(RecordSetEditTest, LongDataGoesInChunksAndOnlyIntoLongColumns) {
    Open("SELECT * FROM [附件] ORDER BY [编号]");
    const unsigned char first[] = {'B', 'M', 1, 2};
    // AppendChunk refuses a column that is not long and a column that does not exist, and begins
    // no edit.
    EXPECT_EQ(rs.AppendChunk("编号", first, 4), FALSE);
    EXPECT_EQ(rs.AppendChunk("没有这列", first, 4), FALSE);
    EXPECT_EQ(rs.GetEditMode(), adEditNone);

    // A 2 x 1 bitmap of 24 bits: file header 14, information header 40, one row of 8 bytes.
    std::vector<unsigned char> bmp(62, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    // Byte 2 holds the file size, 62 = 14 + 40 + 8.
    bmp[2] = 62;
    // The pixels start after both headers, at 14 + 40 = 54.
    bmp[10] = 54;
    bmp[14] = 40;
    bmp[18] = 2;   // width
    bmp[22] = 1;   // height
    bmp[26] = 1;   // planes
    bmp[28] = 24;  // bits per pixel
    // The pixel bytes take their own index values, so a shifted or truncated copy shows up.
    for (size_t i = 54; i < 62; ++i)
        bmp[i] = static_cast<unsigned char>(i);
    // The picture goes in as two chunks of 30 and 32 bytes, the second by column index 2; together
    // they make the 62 bytes.
    ASSERT_TRUE(rs.AppendChunk("图片", bmp.data(), 30));
    ASSERT_TRUE(rs.AppendChunk(2L, bmp.data() + 30, 32));
    ASSERT_TRUE(rs.Update());
    // Both sides go through hex(), so the comparison is between the bytes stored and the bytes
    // built here.
    EXPECT_EQ(Query("SELECT hex([图片]) FROM [附件] WHERE [编号] = 1"),
              Query("SELECT hex(x'" + [&] {
                  std::ostringstream hex;
                  for (unsigned char b : bmp)
                      hex << "0123456789ABCDEF"[b >> 4] << "0123456789ABCDEF"[b & 15];
                  return hex.str();
              }() + "')"));
    // The stored size is the sum of both chunks.
    EXPECT_EQ(rs.GetFieldActualSize("图片"), 62);
    std::vector<unsigned char> back(62);
    ASSERT_TRUE(rs.GetChunk("图片", back.data()));
    EXPECT_EQ(back, bmp);
    CBitmap picture;
    // GetChunk into a CBitmap reads the headers, giving width 2 and height 1.
    ASSERT_TRUE(rs.GetChunk("图片", picture));
    EXPECT_EQ(picture.GetWidth(), 2);
    EXPECT_EQ(picture.GetHeight(), 1);

    // Data that is no bitmap file leaves the bitmap as it was.
    const fs::path file = dir / "not.bmp";
    std::ofstream(file, std::ios::binary) << std::string(60, 'x');
    // Loading from a file replaces the stored picture with the file's 60 bytes rather than adding
    // to it.
    ASSERT_TRUE(rs.AppendChunk("图片", file.string()));
    ASSERT_TRUE(rs.Update());
    // These bytes are no bitmap, so GetChunk fails and picture keeps its width of 2.
    EXPECT_EQ(rs.GetChunk(2L, picture), FALSE);
    EXPECT_EQ(picture.GetWidth(), 2);
    EXPECT_EQ(rs.GetChunk("说明", back.data()), FALSE);  // a long text is no byte array
    EXPECT_EQ(rs.AppendChunk("图片", (dir / "none").string()), FALSE);
    // A folder in the place of the file is refused and the stored data stays.
    EXPECT_EQ(rs.AppendChunk("图片", dir.path().string()), FALSE);
    EXPECT_EQ(rs.GetEditMode(), adEditNone);
    EXPECT_EQ(Query("SELECT length([图片]) FROM [附件] WHERE [编号] = 1"), "60");
}

TEST_F(RecordSetEditTest, OtherOperationsKeepTheirResults) {
    Open("SELECT * FROM [钢筋] ORDER BY [编号]");
    COleCurrency bad(5);
    bad.SetStatus(COleCurrency::invalid);
    // An invalid currency is refused before an edit begins.
    EXPECT_EQ(rs.PutCollect("直径", bad), FALSE);
    EXPECT_EQ(rs.GetEditMode(), adEditNone);
    EXPECT_EQ(rs.Cancel(), S_OK);
    // Supports gives -1, all bits set, for bookmarks, and FALSE for batch updates under an
    // optimistic lock.
    EXPECT_EQ(rs.Supports(adBookmark), -1);
    EXPECT_EQ(rs.Supports(adUpdateBatch), FALSE);
    EXPECT_EQ(rs.GetCursorLocation(), adUseClient);
    // With a page size of 10, the two rows fit on page 1.
    EXPECT_EQ(rs.GetPageSize(), 10);
    EXPECT_EQ(rs.GetPageCount(), 1);
    EXPECT_EQ(rs.GetAbsolutePage(), 1);
    EXPECT_EQ(rs.GetStatus(), adRecUnmodified);

    CAdoRecordSet copy;
    rs.MoveLast();
    // The clone starts on its first row even though rs is on its last, and it does not carry the
    // SQL text.
    ASSERT_TRUE(rs.Clone(copy));
    EXPECT_EQ(copy.GetRecordCount(), 2);
    EXPECT_EQ(copy.GetAbsolutePosition(), 1);
    EXPECT_EQ(copy.m_strSQL, "");

    RecordsetPtr other = connection.Execute("SELECT 42 AS [答案]", adCmdText);
    // AssignRecordset returns what it takes, and copy then reads through it.
    EXPECT_EQ(copy.AssignRecordset(other), other);
    long answer = 0;
    EXPECT_TRUE(copy.GetCollect("答案", answer));
    EXPECT_EQ(answer, 42);
    // After null is assigned, copy reports closed, while GetRecordset still returns the earlier
    // recordset.
    EXPECT_EQ(copy.AssignRecordset(nullptr), nullptr);
    EXPECT_EQ(copy.IsOpen(), FALSE);
    EXPECT_EQ(copy.GetRecordset(), other);
}

// Binds three columns by name to variants. nameColumn is a field so that a test can bind a column
// that does not exist.
struct Rebar : CADORecordBinding {
    CVariant number, name, diameter;
    const char* nameColumn = "名称";
    void BindColumns(CRecordBindingMap& map) override {
        map.Bind("编号", number);
        map.Bind(nameColumn, name);
        map.Bind("直径", diameter);
    }
};

TEST_F(RecordSetEditTest, RecordBindingFillsTheObjectAndAddsRowsFromIt) {
    Open("SELECT * FROM [钢筋] ORDER BY [编号]");
    Rebar rebar;
    // AddNew with a binding fails until RecordBinding has bound that object.
    EXPECT_EQ(rs.AddNew(rebar), FALSE);  // before any RecordBinding
    // RecordBinding fills the bound fields from the current row, number 1.
    ASSERT_EQ(rs.RecordBinding(rebar), TRUE);
    EXPECT_EQ(VariantToString(rebar.name), "R235");
    EXPECT_EQ(VariantToDouble(rebar.diameter), 8.0);

    rebar.number = CVariant(3);
    rebar.name = CVariant("HRB400");
    rebar.diameter = CVariant(28.0);
    // AddNew writes the object's values as a new row.
    EXPECT_EQ(rs.AddNew(rebar), TRUE);
    EXPECT_EQ(Query("SELECT [名称] || [直径] FROM [钢筋] WHERE [编号] = 3"), "HRB40028.0");

    rebar.diameter = CVariant(-1.0);  // violates the check: nothing is written
    EXPECT_EQ(rs.AddNew(rebar), FALSE);
    EXPECT_EQ(rs.GetEditMode(), adEditNone);
    EXPECT_EQ(Query("SELECT count(*) FROM [钢筋]"), "3");

    Rebar wrong;
    wrong.nameColumn = "没有这列";
    // The unknown column is accepted when binding and only makes AddNew fail, writing nothing.
    EXPECT_EQ(rs.RecordBinding(wrong), TRUE);  // not reported here
    wrong.number = CVariant(4);
    EXPECT_EQ(rs.AddNew(wrong), FALSE);
    EXPECT_EQ(Query("SELECT count(*) FROM [钢筋]"), "3");
}

}  // namespace
