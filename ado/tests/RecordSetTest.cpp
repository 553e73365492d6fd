// Opening, navigation and typed reads of the recordset wrapper.
#include "AdoFixture.h"

#include <climits>
#include <ctime>

namespace {
using adotest::AdoTest;
using adotest::MessageLog;

// Every test gets rs attached to the fixture's connection with a client-side cursor set in SetUp.
class RecordSetTest : public AdoTest {
  protected:
    void SetUp() override {
        AdoTest::SetUp();
        rs.AttachConnection(&connection);
        ASSERT_TRUE(rs.PutCursorLocation(adUseClient));
    }
    // The where text goes between the table and ORDER BY; an empty one selects all rows.
    BOOL OpenSections(const char* where) {
        return rs.Open(
            std::string("SELECT * FROM [截面信息] ") + where + " ORDER BY [截面类型编号]",
            adCmdText, adOpenStatic, adLockOptimistic);
    }
    // The section numbers as the section designer reads them: until IsEOF.
    std::vector<long> ReadNumbers() {
        std::vector<long> numbers;
        // The guard of 100 ends the loop even if IsEOF never turns true, and each read must
        // succeed.
        for (int guard = 0; !rs.IsEOF() && guard < 100; ++guard) {
            long n = 0;
            EXPECT_TRUE(rs.GetCollect("截面类型编号", n));
            numbers.push_back(n);
            rs.MoveNext();
        }
        return numbers;
    }
    CAdoRecordSet rs;
};

// An empty, a one-row and a three-row result go through the same navigation steps.
TEST_F(RecordSetTest, NavigatesZeroOneAndManyRows) {
    const struct {
        const char* where;
        std::vector<long> numbers;
    } cases[] = {
        {"WHERE 0", {}},
        {"WHERE [截面类型编号] = 2", {2}},
        {"", {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_TRUE(OpenSections(c.where));
        const long n = static_cast<long>(c.numbers.size());
        EXPECT_EQ(rs.GetRecordCount(), n);
        // An empty recordset is at both EOF and BOF, and its position is adPosEOF rather than 1.
        EXPECT_EQ(rs.IsEOF() != 0, n == 0);
        EXPECT_EQ(rs.IsBOF() != 0, n == 0);
        EXPECT_EQ(rs.GetAbsolutePosition(), n == 0 ? adPosEOF : 1);
        EXPECT_EQ(ReadNumbers(), c.numbers);
        EXPECT_EQ(rs.IsEOF(), -1);  // the provider's truth value, all bits set
        EXPECT_EQ(rs.GetAbsolutePosition(), adPosEOF);
        EXPECT_EQ(rs.MoveNext(), FALSE);  // no row after the end
        // MoveLast succeeds even with no rows; the read after it succeeds only when a row exists.
        EXPECT_EQ(rs.MoveLast(), TRUE);
        long last = 0;
        EXPECT_EQ(rs.GetCollect("截面类型编号", last), n > 0);
        EXPECT_EQ(last, n ? c.numbers.back() : 0);
        EXPECT_EQ(rs.MoveFirst(), TRUE);
        if (n > 0) {
            // From the first row MovePrevious succeeds and lands on BOF; the second call below
            // fails.
            EXPECT_EQ(rs.MovePrevious(), TRUE);
        }
        EXPECT_TRUE(rs.IsBOF());
        EXPECT_EQ(rs.MovePrevious(), FALSE);  // no row before the beginning
        // Positions run from 1 to n: n is accepted only when there are rows, and n + 1 and 0 never
        // are.
        EXPECT_EQ(rs.SetAbsolutePosition(n), n > 0);
        EXPECT_EQ(rs.SetAbsolutePosition(n + 1), FALSE);
        EXPECT_EQ(rs.SetAbsolutePosition(0), FALSE);
        // Move counts from the current row and stops at either end.
        rs.MoveFirst();
        // From row 1, Move(1) goes to row 2 when there are at least two rows. With one row it
        // passes to EOF and still succeeds; with no rows it fails.
        EXPECT_EQ(rs.Move(1, CVariant()), n > 0);
        EXPECT_EQ(rs.GetAbsolutePosition(), n >= 2 ? 2 : adPosEOF);
    }
}

// Walking a recordset row by row costs a step a row: 100,000 rows of a node-line table are
// read in a second or two of CPU time (each MoveNext looked at every row of the view, and a
// project with an outline of 50,000 points took 20 s to open). A row deleted on the way is
// still passed over.
TEST_F(RecordSetTest, WalkingRowsCostsAStepARow) {
    // The rows come from a recursive query in one statement, numbered 1 to n.
    const int n = 100000;
    std::string sql =
        "CREATE TABLE [第9类截面参数]([变宽点序号] LONG,初始宽度 double,加浇宽度 double,"
        "至下缘高度 double);WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
        "FROM k WHERE i < " +
        std::to_string(n) + ") INSERT INTO [第9类截面参数] SELECT i, 1.0, 0.0, i * 0.001 FROM k;";
    vantry::testing::ExecSql(project, sql);
    ASSERT_TRUE(
        rs.Open("select * from [第9类截面参数]", adCmdText, adOpenStatic, adLockOptimistic));
    timespec start{}, end{};
    // CLOCK_PROCESS_CPUTIME_ID counts this process's CPU time, so waiting on a busy machine does
    // not count toward the limit.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    long count = 0, last = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        rs.GetCollect("变宽点序号", last);
        ++count;
    }
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    EXPECT_EQ(count, n);
    EXPECT_EQ(last, n);
    // The nanosecond difference can be negative when the seconds roll over; adding it to the
    // seconds difference still gives the right total.
    EXPECT_LT(static_cast<double>(end.tv_sec - start.tv_sec) + 1e-9 * (end.tv_nsec - start.tv_nsec),
              10.0)
        << "CPU seconds";

    // Row 2 deleted while on row 1: the walk goes on at row 3.
    rs.MoveFirst();
    // MoveNext puts the cursor on number 2, which the delete removes, and the count drops by one.
    rs.MoveNext();
    ASSERT_TRUE(rs.Delete(adAffectCurrent));
    rs.MoveFirst();
    rs.GetCollect("变宽点序号", last);
    EXPECT_EQ(last, 1);
    rs.MoveNext();
    rs.GetCollect("变宽点序号", last);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(rs.GetRecordCount(), n - 1);
}

TEST_F(RecordSetTest, MoveCountsFromAStartBookmark) {
    ASSERT_TRUE(OpenSections(""));
    const CVariant first = rs.GetBookmark();
    // The cases run in order on one cursor, so a case with an empty start moves from wherever the
    // case before left it: "past the end" starts at BOF, and 5 rows on from there is EOF.
    const struct {
        const char* what;
        long count;
        CVariant start;
        BOOL result;
        long position;  // afterwards
    } cases[] = {
        {"one after the first row's bookmark", 1, first, TRUE, 2},
        {"the last row", 0, CVariant(static_cast<int>(adBookmarkLast)), TRUE, 3},
        {"one before the first row", -1, CVariant(static_cast<int>(adBookmarkFirst)), TRUE,
         adPosBOF},
        {"past the end from the current row", 5, CVariant(), TRUE, adPosEOF},
        {"on from the end", 1, CVariant(), FALSE, adPosEOF},
        {"a text is no bookmark", 1, CVariant("x"), FALSE, adPosEOF},
        // The largest counts either way stop at the ends like any other.
        {"the most rows back from the last", LONG_MIN, CVariant(static_cast<int>(adBookmarkLast)),
         TRUE, adPosBOF},
        {"the most rows on from the first", LONG_MAX, CVariant(static_cast<int>(adBookmarkFirst)),
         TRUE, adPosEOF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Any count beyond the rows stops at BOF or EOF and still succeeds. Only a move on from
        // EOF or a text start fails, and both leave the position at EOF.
        EXPECT_EQ(rs.Move(c.count, c.start), c.result);
        EXPECT_EQ(rs.GetAbsolutePosition(), c.position);
    }
}

TEST_F(RecordSetTest, ValueTypesComeFromTheDeclaredColumnTypes) {
    // The image column's value is null in this row, so its variant type is VT_NULL even though the
    // declared type is long binary.
    ASSERT_TRUE(rs.Open("SELECT * FROM [附件]", adCmdText, adOpenStatic, adLockOptimistic));
    const struct {
        const char* column;
        DataTypeEnum type;
        VARTYPE vt;
        long attributesLong;
    } cases[] = {
        {"编号", adInteger, VT_I4, 0},
        {"日期", adDate, VT_DATE, 0},
        {"图片", adLongVarBinary, VT_NULL, adFldLong},
        {"说明", adLongVarWChar, VT_BSTR, adFldLong},
        {"金额", adCurrency, VT_CY, 0},
        {"是否", adBoolean, VT_BOOL, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(rs.GetFieldType(c.column), c.type);
        EXPECT_EQ(rs.GetField(c.column)->Value().vt, c.vt);
        // Only the long columns carry adFldLong.
        EXPECT_EQ(rs.GetFieldAttributes(c.column) & adFldLong, c.attributesLong);
    }
    COleDateTime date;
    EXPECT_TRUE(rs.GetCollect("日期", date));
    EXPECT_EQ(date.Format("%Y-%m-%d %H:%M:%S"), "2024-03-05 14:30:15");
    COleCurrency money;
    EXPECT_TRUE(rs.GetCollect("金额", money));
    // A currency holds the amount times 10,000, so 125000 is 12.5.
    EXPECT_EQ(money.m_cur, 125000);
    bool yes = false;
    EXPECT_TRUE(rs.GetCollect("是否", yes));
    EXPECT_TRUE(yes);
    CString text;
    // Column 1, the date, read as text gives the same date and time as the formatted read above.
    EXPECT_TRUE(rs.GetCollect(1L, text));
    EXPECT_EQ(text, "2024-03-05 14:30:15");

    ASSERT_TRUE(rs.Open("SELECT * FROM [截面信息]", adCmdText, adOpenStatic, adLockOptimistic));
    EXPECT_EQ(rs.GetFieldType("组合截面"), adVarWChar);
    EXPECT_EQ(rs.GetDefineSize("组合截面"), 5);  // NCHAR VARYING(5)
    EXPECT_EQ(rs.GetFieldType(0L), adInteger);
    EXPECT_EQ(rs.GetFieldType("上缘计算宽度"), adDouble);
    EXPECT_EQ(rs.GetFieldsCount(), 7);
    EXPECT_EQ(rs.GetFieldName(4), "上缘计算宽度");
    // Index 7 equals the field count, so no name comes back.
    EXPECT_EQ(rs.GetFieldName(7), "");
}

TEST_F(RecordSetTest, TypedReadsFollowTheirRules) {
    // log collects the messages the wrapper shows, so the test can tell which reads report one.
    MessageLog log;
    ASSERT_TRUE(OpenSections("WHERE [截面类型编号] = 3"));
    float f = 7.0f;
    EXPECT_EQ(rs.GetCollect("上缘计算宽度", f), FALSE);  // a double column is no float
    EXPECT_EQ(f, 7.0f);
    double d = 0;
    EXPECT_TRUE(rs.GetCollect("上缘计算宽度", d));
    EXPECT_DOUBLE_EQ(d, 0.99);
    DWORD dw = 5;
    // A null read into a DWORD gives 0 and counts as success.
    EXPECT_TRUE(rs.GetCollect("翼缘平均厚度", dw));  // null
    EXPECT_EQ(dw, 0u);
    dw = 5;
    EXPECT_TRUE(rs.GetCollect("组合前节线数", dw));
    EXPECT_EQ(dw, 3u);
    long l = 5;
    // A missing column fails and zeroes the long, unlike the float above, which kept 7.
    EXPECT_EQ(rs.GetCollect("没有这列", l), FALSE);
    EXPECT_EQ(l, 0);
    int i = 0;
    EXPECT_TRUE(rs.GetCollect("上缘计算宽度", i));  // 0.99 + 0.5 = 1.49 -> 1
    EXPECT_EQ(i, 1);
    CString text = "old";
    EXPECT_TRUE(rs.GetCollect("翼缘平均厚度", text));  // null
    // A null read into text gives the empty text.
    EXPECT_EQ(text, "");
    EXPECT_TRUE(rs.GetCollect(1L, text));
    EXPECT_EQ(text, "否");
    text = "old";
    // Indexes outside 0 to 6 fail and leave text as "old".
    EXPECT_EQ(rs.GetCollect(7L, text), FALSE);  // index equal to the column count
    EXPECT_EQ(rs.GetCollect(-1L, text), FALSE);
    EXPECT_EQ(text, "old");
    rs.MoveNext();
    EXPECT_EQ(rs.GetCollect("组合截面", text), FALSE);  // at EOF
    EXPECT_EQ(text, "old");
    // None of the failures on an open recordset show a message.
    EXPECT_TRUE(log.messages.empty());
    rs.Close();
    EXPECT_EQ(rs.GetCollect("组合截面", text), FALSE);
    EXPECT_EQ(rs.GetCollect("组合截面", text), FALSE);
    // On a closed recordset each read shows the message again, so two calls give two messages,
    // while text still keeps "old".
    ASSERT_EQ(log.messages.size(), 2u);  // once per call on a closed recordset
    EXPECT_EQ(log.messages[0], "提示|数据库可能已经断开,\r\n请重新连接、然后重试.");
    EXPECT_EQ(text, "old");
    d = 3;
    // On a closed recordset a failed read sets the double to 0, unlike the text.
    EXPECT_EQ(rs.GetCollect("上缘计算宽度", d), FALSE);
    EXPECT_EQ(d, 0.0);
    // A failed date or currency read leaves 0 with the null status, not the old value.
    COleDateTime date(2024, 3, 5, 0, 0, 0);
    // Column 0 is an integer, so the date read fails.
    EXPECT_EQ(rs.GetCollect(0L, date), FALSE);
    EXPECT_EQ(date.GetStatus(), COleDateTime::null);
    EXPECT_EQ(date.m_dt, 0.0);
    COleCurrency money(125000);
    EXPECT_EQ(rs.GetCollect("上缘计算宽度", money), FALSE);
    EXPECT_EQ(money.GetStatus(), COleCurrency::null);
    EXPECT_EQ(money.m_cur, 0);
}

TEST_F(RecordSetTest, OpenNeedsAConnectionAndASource) {
    CAdoRecordSet fresh;
    // Without a connection Open fails, yet m_strSQL already holds the text.
    EXPECT_EQ(fresh.Open("SELECT 1", adCmdText, adOpenStatic, adLockOptimistic), FALSE);
    EXPECT_EQ(fresh.m_strSQL, "SELECT 1");
    fresh.AttachConnection(&connection);
    CAdoRecordSet empty(&connection);
    // An empty source on a recordset that never had one fails.
    EXPECT_EQ(empty.Open("", adCmdText, adOpenStatic, adLockOptimistic), FALSE);
    ASSERT_TRUE(OpenSections(""));
    rs.MoveLast();
    // An empty source runs the last one again, from its first row.
    EXPECT_TRUE(rs.Open("", adCmdText, adOpenStatic, adLockOptimistic));
    EXPECT_EQ(rs.GetAbsolutePosition(), 1);
    // Options left unspecified read the source as a query.
    EXPECT_TRUE(rs.Open("", adCmdUnspecified, adOpenStatic, adLockOptimistic));
    EXPECT_EQ(rs.GetRecordCount(), 3);
    // A failing source leaves the recordset closed with the new text.
    EXPECT_EQ(rs.Open("SELECT * FROM [没有这个表]", adCmdText, adOpenStatic, adLockOptimistic),
              FALSE);
    EXPECT_EQ(rs.IsOpen(), FALSE);
    EXPECT_EQ(rs.m_strSQL, "SELECT * FROM [没有这个表]");
    EXPECT_FALSE(rs.GetLastError().empty());
    // A closed connection cannot serve an open.
    connection.Close();
    // Once the connection is closed, the same Open fails.
    EXPECT_EQ(rs.Open("SELECT 1", adCmdText, adOpenStatic, adLockOptimistic), FALSE);
}

TEST_F(RecordSetTest, ForwardOnlyCountsByWalking) {
    CAdoRecordSet server(&connection);
    ASSERT_TRUE(
        server.Open("SELECT * FROM [截面信息]", adCmdText, adOpenForwardOnly, adLockReadOnly));
    // A forward-only, read-only cursor leaves the provider's count unknown, at -1.
    EXPECT_EQ(server.GetRecordset()->GetRecordCount(), -1);
    // The wrapper counts 3 by walking the rows, which leaves the cursor at EOF with no way back.
    EXPECT_EQ(server.GetRecordCount(), 3);
    EXPECT_TRUE(server.IsEOF());  // it cannot be positioned back
    EXPECT_EQ(server.MovePrevious(), FALSE);
    EXPECT_EQ(server.GetBookmark().vt, VT_I4);
}

TEST_F(RecordSetTest, CloseCancelsAnEditInProgress) {
    ASSERT_TRUE(OpenSections(""));
    // PutCollect begins an edit that no Update writes.
    EXPECT_TRUE(rs.PutCollect("组合截面", CString("是")));
    EXPECT_EQ(rs.GetEditMode(), adEditInProgress);
    rs.Close();
    EXPECT_EQ(rs.IsOpen(), FALSE);
    // Close dropped the edit, so the table keeps its old value.
    EXPECT_EQ(Query("SELECT [组合截面] FROM [截面信息] WHERE [截面类型编号] = 1"), "否");
    EXPECT_TRUE(rs.IsEOF());  // reading loops end on a closed recordset
    EXPECT_TRUE(rs.IsBOF());
    // A closed recordset counts -1 rows but 0 fields, while a recordset with no object gives -1
    // for both.
    EXPECT_EQ(rs.GetRecordCount(), -1);
    EXPECT_EQ(rs.GetFieldsCount(), 0);
}

TEST_F(RecordSetTest, OutlivesItsConnectionWithoutTouchingFreedMemory) {
    // The owner ends the connection first (against the declaration order the programs keep):
    // rows read stay readable, writes fail and nothing dangles (the sanitizer build checks).
    auto owner = std::make_unique<CAdoConnection>();
    ASSERT_TRUE(owner->OpenAccess(project.string(), "marigold", adConnectUnspecified));
    CAdoRecordSet rows(owner.get());
    ASSERT_TRUE(rows.Open("SELECT * FROM [钢筋] ORDER BY [编号]", adCmdText, adOpenStatic,
                          adLockOptimistic));
    CAdoCommand command;
    ASSERT_TRUE(command.SetConnection(owner.get()));
    command.PutCommandText("SELECT [名称] FROM [钢筋] ORDER BY [编号]");
    RecordsetPtr executed = command.Execute(adCmdText);
    ASSERT_TRUE(executed);
    // field is taken before the connection ends, so its use afterwards can be tested.
    const FieldPtr field = rows.GetField("名称");
    owner.reset();
    // After reset destroys the connection, AttachConnection(nullptr) drops the recordset's link to
    // it.
    rows.AttachConnection(nullptr);

    CString name;
    // Rows already read stay readable, both through the recordset and through the command's
    // result.
    EXPECT_TRUE(rows.GetCollect("名称", name));
    EXPECT_EQ(name, "R235");
    EXPECT_EQ(VariantToString(executed->GetCollect(CVariant(0))), "R235");
    // PutCollect succeeds in memory, but Update, Delete, Requery and the command all fail, and the
    // table is unchanged.
    EXPECT_TRUE(rows.PutCollect("名称", "改"));
    EXPECT_EQ(rows.Update(), FALSE);
    EXPECT_EQ(rows.Delete(adAffectCurrent), FALSE);
    EXPECT_EQ(rows.Requery(adCmdText), FALSE);
    EXPECT_EQ(command.Execute(adCmdText), nullptr);
    EXPECT_EQ(Query("SELECT group_concat([名称]) FROM [钢筋]"), "R235,HRB335");
    rows.Release();
    EXPECT_EQ(rows.GetRecordCount(), -1);
    // Release closes the recordset behind field, so its Name throws CComError.
    EXPECT_THROW(field->Name(), CComError);  // the field's recordset is closed, not freed
}

TEST(RecordSetWithoutObject, GivesFailureValues) {
    // With fail in scope, rs has no object behind it, and each call below returns its failure
    // value.
    adodb::ScopedCreationFailure fail;
    CAdoRecordSet rs;
    EXPECT_EQ(rs.IsOpen(), FALSE);
    EXPECT_EQ(rs.GetState(), -1);
    EXPECT_EQ(rs.GetRecordCount(), -1);
    EXPECT_EQ(rs.GetFieldsCount(), -1);
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(rs.MoveNext(), FALSE);
    EXPECT_EQ(rs.CancelUpdate(), FALSE);
    EXPECT_EQ(rs.GetEditMode(), adEditNone);
    EXPECT_EQ(rs.GetCursorLocation(), adUseNone);
    EXPECT_EQ(rs.GetCursorType(), adOpenUnspecified);
    EXPECT_EQ(rs.PutCursorLocation(adUseClient), FALSE);
    EXPECT_EQ(rs.AddNew(), FALSE);
    EXPECT_EQ(rs.Update(), FALSE);
    EXPECT_EQ(rs.Delete(adAffectCurrent), FALSE);
    // Cancel and SetCacheSize report success because there is nothing to do.
    EXPECT_EQ(rs.Cancel(), S_OK);
    EXPECT_EQ(rs.Load("/tmp/none"), FALSE);
    EXPECT_EQ(rs.SetCacheSize(5), TRUE);  // nothing to do is no failure
    EXPECT_EQ(rs.GetFields(), nullptr);
    EXPECT_EQ(rs.GetFieldName(0), "");
    EXPECT_EQ(rs.GetStatus(), -1);
    CADORecordBinding binding;
    EXPECT_EQ(rs.RecordBinding(binding), FALSE);
    // Release and then the destructor must both cope with no object.
    rs.Release();  // and the destructor after it
}

TEST_F(RecordSetTest, ProviderFaultsGiveFailureValues) {
    ASSERT_TRUE(OpenSections(""));
    // The fault comes after a successful open, so each call meets a recordset that exists but
    // fails.
    adodb::ScopedProviderFault fault;
    EXPECT_EQ(rs.IsOpen(), FALSE);
    EXPECT_EQ(rs.GetState(), -1);
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(rs.GetAbsolutePosition(), -1);
    EXPECT_EQ(rs.GetRecordCount(), -1);
    EXPECT_EQ(rs.GetFieldsCount(), -1);
    EXPECT_EQ(rs.GetPageCount(), -1);
    EXPECT_EQ(rs.GetPageSize(), -1);
    EXPECT_EQ(rs.GetMaxRecordCount(), -1);
    EXPECT_EQ(rs.GetFieldActualSize(0L), -1);
    EXPECT_EQ(rs.GetDefineSize(0L), -1);
    EXPECT_EQ(rs.GetFieldAttributes("组合截面"), -1);
    EXPECT_EQ(rs.GetFieldType(0L), adEmpty);
    EXPECT_EQ(rs.IsFieldNull(0L), FALSE);
    EXPECT_EQ(rs.GetField(0L), nullptr);
    EXPECT_EQ(rs.Supports(adBookmark), FALSE);
    EXPECT_EQ(rs.SetFilter("[截面类型编号] = 1"), FALSE);
    EXPECT_EQ(rs.Requery(adCmdText), FALSE);
    // GetBookmark falls back to a VT_I4 of 1, as on a closed recordset.
    EXPECT_EQ(rs.GetBookmark(), CVariant(1));
    long n = 9;
    EXPECT_EQ(rs.GetCollect(0L, n), FALSE);
    // The failed read zeroes the long.
    EXPECT_EQ(n, 0);
}

}  // namespace
