#include "AdoFixture.h"

#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <future>
#include <thread>

namespace {
using adotest::AdoTest;
namespace fs = std::filesystem;

class ConnectionTest : public AdoTest {};

TEST(ConnectionString, IsBuiltFromPathAndPassword) {
    vantry::testing::TempDir dir;
    CAdoConnection c;
    c.OpenAccess("/no/such.vty", "marigold", -1);
    EXPECT_EQ(c.m_strConnect,
              "Provider=Microsoft.Jet.OLEDB.4.0; Data Source=/no/such.vty;"
              "Jet OLEDB:Database Password=marigold;");
    c.OpenAccess("/no/such.vty", "", -1);
    EXPECT_EQ(
        c.m_strConnect,
        "Provider=Microsoft.Jet.OLEDB.4.0; Data Source=/no/such.vty;Persist Security Info=False;");
}

TEST(ConnectionOpen, MissingOrDamagedFileFailsAndNothingIsCreated) {
    vantry::testing::TempDir dir;
    CAdoConnection c;
    const fs::path missing = dir / "missing.vty";
    EXPECT_EQ(c.OpenAccess(missing.string(), "marigold", -1), FALSE);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(c.IsOpen(), FALSE);
    // The text names the file (it ends in the engine's report).
    EXPECT_NE(c.GetLastError().find("Description: 不能打开 " + missing.string() + ": "),
              std::string::npos)
        << c.GetLastError();

    const fs::path junk = dir / "junk.vty";
    std::ofstream(junk) << "this is no database, only text that is long enough to be read";
    EXPECT_EQ(c.OpenAccess(junk.string(), "marigold", -1), FALSE);
    EXPECT_EQ(c.IsOpen(), FALSE);
    EXPECT_NE(c.GetLastError().find("Description: 不能读取 " + junk.string() + ": "),
              std::string::npos)
        << c.GetLastError();
}

TEST(ConnectionOpen, EmptyStringOnAFreshWrapperFailsWithoutTryingAndLaterReopens) {
    vantry::testing::TempDir dir;
    const fs::path project = vantry::testing::MakeProject(dir.path(), {}, "项目 a;b?c#d%20.vty");
    CAdoConnection c;
    EXPECT_EQ(c.Open("", -1), FALSE);
    EXPECT_EQ(c.GetLastError(), "");  // nothing was asked of the database
    // A path holding Chinese, a blank, ';', '?', '#' and '%' opens as it stands.
    ASSERT_EQ(c.OpenAccess(project.string(), "marigold", -1), TRUE);
    EXPECT_EQ(c.GetDefaultDatabase(), project.string());
    EXPECT_EQ(c.Open("", -1), TRUE);  // closes and reopens with the same string
    EXPECT_EQ(c.IsOpen(), TRUE);
    EXPECT_EQ(c.GetState(), adStateOpen);
    EXPECT_EQ(c.GetMode(), adModeShareDenyNone);
    c.Close();
    EXPECT_EQ(c.IsOpen(), FALSE);
    EXPECT_EQ(c.GetState(), adStateClosed);
}

TEST_F(ConnectionTest, DestructorClosesAndRollsBackWhatWasNotCommitted) {
    {
        CAdoConnection other;
        ASSERT_TRUE(other.OpenAccess(project.string(), "", -1));
        EXPECT_EQ(other.BeginTrans(), 1);
        ASSERT_TRUE(other.Execute("DELETE FROM [截面信息]", adCmdText));
        EXPECT_EQ(other.BeginTrans(), 2);  // nested
        EXPECT_EQ(other.CommitTrans(), TRUE);
    }
    // The outer transaction was never committed: the rows are there, and the file is not
    // locked (our own connection can write).
    EXPECT_EQ(Query("SELECT count(*) FROM [截面信息]"), "3");
    EXPECT_TRUE(connection.Execute("DELETE FROM [截面信息] WHERE [截面类型编号] = 3", adCmdText));
    EXPECT_EQ(Query("SELECT count(*) FROM [截面信息]"), "2");
}

TEST_F(ConnectionTest, WaitsForAnotherProgramsWriteLock) {
    std::promise<void> locked;
    std::thread other([&] {
        sqlite3* db = nullptr;
        sqlite3_open(project.c_str(), &db);
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    locked.get_future().wait();
    // Without a busy time-out this would fail at once with "database is locked".
    EXPECT_TRUE(connection.Execute("DELETE FROM [钢筋]", adCmdText));
    other.join();
    EXPECT_EQ(Query("SELECT count(*) FROM [钢筋]"), "0");
}

TEST_F(ConnectionTest, OtherKindsOfConnectionAreRefused) {
    // Even where a file of the server's or data link's name exists.
    std::ofstream(dir / "link.udl") << "x";
    CAdoConnection c;
    EXPECT_EQ(c.OpenSqlServer(project.string(), "db", "sa", "pw", -1), FALSE);
    EXPECT_EQ(c.m_strConnect, "Provider=SQLOLEDB.1; Data Source=" + project.string() +
                                  "; Initial Catalog=db; User ID=sa; PWD=pw");
    EXPECT_EQ(c.OpenUdl((dir / "link.udl").c_str(), -1), FALSE);
    EXPECT_EQ(c.Open("Data Source=" + project.string(), -1), TRUE);
}

TEST_F(ConnectionTest, TransactionsCommitAndRollBack) {
    EXPECT_EQ(connection.CommitTrans(), FALSE);  // nothing to end
    EXPECT_EQ(connection.RollbackTrans(), FALSE);
    EXPECT_EQ(connection.BeginTrans(), 1);
    connection.Execute("DELETE FROM [截面信息] WHERE [截面类型编号] = 1", adCmdText);
    EXPECT_EQ(connection.RollbackTrans(), TRUE);
    EXPECT_EQ(Query("SELECT count(*) FROM [截面信息]"), "3");
    EXPECT_EQ(connection.BeginTrans(), 1);
    connection.Execute("DELETE FROM [截面信息] WHERE [截面类型编号] = 1", adCmdText);
    EXPECT_EQ(connection.CommitTrans(), TRUE);
    EXPECT_EQ(Query("SELECT count(*) FROM [截面信息]"), "2");
}

TEST_F(ConnectionTest, ErrorsAreCollectedAsBlocks) {
    EXPECT_EQ(connection.GetLastError(), "");
    EXPECT_FALSE(connection.Execute("SELECT * FROM [没有这个表]", adCmdText));
    const CString one = connection.GetLastError();
    EXPECT_EQ(one.rfind("Description: ", 0), 0u);
    EXPECT_NE(one.find("\r\nState: 42000, Native: 1, Source: SQLite\r\n"), std::string::npos);
    connection.GetErrors()->Append({"second", "HY000", 7, "test"});
    const CString two = connection.GetLastError();
    EXPECT_EQ(two, one + "Description: second\r\nState: HY000, Native: 7, Source: test\r\n");
    EXPECT_EQ(connection.GetError(-1), nullptr);
    EXPECT_EQ(connection.GetError(2), nullptr);
    ASSERT_NE(connection.GetError(1), nullptr);
    EXPECT_EQ(connection.GetError(1)->Description, "second");
}

TEST_F(ConnectionTest, SchemaListsTheProjectTables) {
    RecordsetPtr tables = connection.OpenSchema(adSchemaTables);
    ASSERT_TRUE(tables);
    bool found = false;
    for (; !tables->IsEOF(); tables->MoveNext())
        found = found || VariantToString(tables->GetCollect(CVariant("TABLE_NAME"))) == "钢筋";
    EXPECT_TRUE(found);
    EXPECT_FALSE(connection.OpenSchema(static_cast<SchemaEnum>(5)));
}

TEST(ConnectionWithoutObject, GivesFailureValuesAndDestructsQuietly) {
    adodb::ScopedCreationFailure fail;
    CAdoConnection c;
    EXPECT_EQ(c.GetConnection(), nullptr);
    EXPECT_EQ(c.IsOpen(), FALSE);
    EXPECT_EQ(c.OpenAccess("/tmp/x.vty", "marigold", -1), FALSE);
    EXPECT_EQ(c.BeginTrans(), -1);
    EXPECT_EQ(c.CommitTrans(), FALSE);
    EXPECT_EQ(c.RollbackTrans(), FALSE);
    EXPECT_EQ(c.GetState(), -1);
    EXPECT_EQ(c.GetProviderName(), "");
    EXPECT_EQ(c.GetVersion(), "");
    EXPECT_EQ(c.GetDefaultDatabase(), "");
    EXPECT_EQ(c.GetConnectTimeOut(), -1);
    EXPECT_EQ(c.SetConnectTimeOut(5), FALSE);
    EXPECT_EQ(c.GetMode(), adModeUnknown);
    EXPECT_EQ(c.SetMode(adModeRead), FALSE);
    EXPECT_EQ(c.GetLastError(), "");
    EXPECT_EQ(c.GetErrors(), nullptr);
    EXPECT_EQ(c.GetError(0), nullptr);
    EXPECT_EQ(c.Execute("SELECT 1", adCmdText), nullptr);
    EXPECT_EQ(c.OpenSchema(adSchemaTables), nullptr);
    EXPECT_EQ(c.Cancel(), S_OK);
    c.Close();
    EXPECT_THROW(c.Release(), CComError);  // the one unguarded operation
}

TEST_F(ConnectionTest, ProviderFaultsGiveFailureValues) {
    adodb::ScopedProviderFault fault;
    EXPECT_EQ(connection.IsOpen(), FALSE);
    EXPECT_EQ(connection.GetState(), -1);
    EXPECT_EQ(connection.BeginTrans(), -1);
    EXPECT_EQ(connection.GetConnectTimeOut(), -1);
    EXPECT_EQ(connection.GetMode(), adModeUnknown);
    EXPECT_EQ(connection.GetProviderName(), "");
    EXPECT_EQ(connection.GetErrors(), nullptr);
    EXPECT_EQ(connection.Cancel(), S_OK);
}

}  // namespace
