#include "AdoFixture.h"

namespace {
using adotest::AdoTest;

class CommandTest : public AdoTest {};

TEST_F(CommandTest, BindsValuesSoQuotesAndChineseTextArriveIntact) {
    CAdoCommand command;
    ASSERT_TRUE(command.SetConnection(&connection));
    ASSERT_TRUE(command.PutCommandText("INSERT INTO [钢筋] VALUES (?, ?, ?)"));
    const CString name = "O'Brien'); DROP TABLE [钢筋]; --钢筋";
    command.Append(command.CreateParameter("编号", adInteger, adParamInput, 4, CVariant(3)));
    command.Append(command.CreateParameter("名称", adVarWChar, adParamInput, 50, CVariant(name)));
    command.Append(command.CreateParameter("直径", adDouble, adParamInput, 8, CVariant("25")));
    EXPECT_TRUE(command.Execute(adCmdText));
    EXPECT_EQ(Query("SELECT [名称] FROM [钢筋] WHERE [编号] = 3"), name);
    // The text "25" became a number for the double parameter.
    EXPECT_EQ(Query("SELECT typeof([直径]) || [直径] FROM [钢筋] WHERE [编号] = 3"), "real25.0");
    // Executing again runs the statement again.
    EXPECT_TRUE(command.Execute(adCmdText));
    EXPECT_EQ(Query("SELECT count(*) FROM [钢筋] WHERE [编号] = 3"), "2");
    EXPECT_EQ(command.GetValue("名称").strVal, name);
    EXPECT_EQ(command.GetValue(0L).intVal, 3);
    EXPECT_EQ(command[1].GetName(), "名称");
}

TEST_F(CommandTest, RefusesWhatCannotBeRunSafely) {
    CAdoCommand command(&connection, "", adCmdText);
    EXPECT_EQ(command.GetCommand()->GetCommandText(), "");  // an empty text is not set
    EXPECT_EQ(command.GetCommand()->GetCommandType(), adCmdText);
    const struct {
        const char* what;
        const char* sql;
    } cases[] = {
        {"two statements", "DELETE FROM [钢筋]; DELETE FROM [截面信息]"},
        {"missing table", "DROP TABLE [没有这个表]"},
        {"placeholder without a parameter", "DELETE FROM [钢筋] WHERE [编号] = ?"},
        {"no text", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        command.PutCommandText(c.sql);
        EXPECT_EQ(command.Execute(adCmdText), nullptr);
    }
    EXPECT_EQ(Query("SELECT count(*) FROM [钢筋]"), "2");
    EXPECT_EQ(Query("SELECT count(*) FROM [截面信息]"), "3");
    // The next statement runs as usual.
    command.PutCommandText("DELETE FROM [钢筋] WHERE [编号] = 1");
    EXPECT_TRUE(command.Execute(adCmdText));
    EXPECT_EQ(Query("SELECT count(*) FROM [钢筋]"), "1");
}

TEST_F(CommandTest, TableCommandsAcceptOnlyExistingTables) {
    CAdoCommand command(&connection, "钢筋", adCmdTable);
    RecordsetPtr rows = command.Execute(adCmdTable);
    ASSERT_TRUE(rows);
    EXPECT_EQ(VariantToString(rows->GetCollect(CVariant("名称"))), "R235");
    EXPECT_NO_THROW(rows->Requery(adCmdUnspecified));  // run again as the table
    EXPECT_EQ(VariantToString(rows->GetCollect(CVariant("名称"))), "R235");
    // Options left unspecified leave the command's own type in force.
    rows = command.Execute(adCmdUnspecified);
    ASSERT_TRUE(rows);
    EXPECT_EQ(VariantToString(rows->GetCollect(CVariant("名称"))), "R235");
    CAdoCommand text(&connection, "DELETE FROM [钢筋] WHERE [编号] = 2", adCmdText);
    EXPECT_TRUE(text.Execute(adCmdUnspecified));
    EXPECT_EQ(Query("SELECT count(*) FROM [钢筋]"), "1");
    command.PutCommandText("钢筋\"; DROP TABLE [截面信息]; --");
    EXPECT_EQ(command.Execute(adCmdTable), nullptr);
    EXPECT_EQ(Query("SELECT count(*) FROM [截面信息]"), "3");
}

TEST_F(CommandTest, SelectGivesOpenRecordsetOtherStatementsAClosedOne) {
    CAdoCommand command(&connection, "SELECT [截面类型编号] FROM [截面信息] ORDER BY 1", adCmdText);
    RecordsetPtr rows = command.Execute(adCmdText);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->State(), adStateOpen);
    EXPECT_EQ(rows->GetRecordCount(), -1);  // forward-only
    command.PutCommandText("UPDATE [截面信息] SET [组合截面] = '否'");
    rows = command.Execute(adCmdText);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->State(), adStateClosed);
}

TEST_F(CommandTest, WithoutConnectionOrObjectGivesFailureValues) {
    CAdoCommand unattached;
    unattached.PutCommandText("DELETE FROM [钢筋]");
    EXPECT_EQ(unattached.Execute(adCmdText), nullptr);
    EXPECT_EQ(Query("SELECT count(*) FROM [钢筋]"), "2");

    CAdoConnection closed;
    EXPECT_EQ(unattached.SetConnection(&closed), FALSE);

    unattached.Release();
    unattached.Release();  // again, and the destructor after it: nothing is raised
    EXPECT_EQ(unattached.PutCommandText("SELECT 1"), FALSE);
    {
        adodb::ScopedCreationFailure fail;
        CAdoCommand c;
        EXPECT_EQ(c.PutCommandText("SELECT 1"), FALSE);
        EXPECT_EQ(c.PutCommandType(adCmdText), FALSE);
        EXPECT_EQ(c.SetConnection(&connection), FALSE);
        EXPECT_EQ(c.Execute(adCmdText), nullptr);
        EXPECT_EQ(c.GetState(), -1);
        EXPECT_EQ(c.Cancel(), FALSE);
        EXPECT_EQ(c.SetCommandTimeOut(3), FALSE);
        EXPECT_EQ(c.GetParameters(), nullptr);
        EXPECT_EQ(c.Append(nullptr), S_OK);
        EXPECT_EQ(c.GetParamter(0L), nullptr);
        EXPECT_EQ(c.CreateParameter("x", adInteger, adParamInput, 4, CVariant(1)), nullptr);
        EXPECT_EQ(c.GetValue(0L).vt, VT_NULL);
    }
}

TEST_F(CommandTest, UnknownParameterNamesGiveNullAndAnUnattachedWrapper) {
    CAdoCommand command(&connection, "SELECT ?", adCmdText);
    command.Append(command.CreateParameter("a", adInteger, adParamInput, 4, CVariant(1)));
    EXPECT_EQ(command.GetValue("b").vt, VT_NULL);
    EXPECT_EQ(command.GetParamter("b"), nullptr);
    EXPECT_EQ(command.GetParamter(-1L), nullptr);
    EXPECT_EQ(command.GetParamter(1L), nullptr);
    CAdoParameter fresh = command["b"];
    ASSERT_NE(fresh.m_pParameter, nullptr);
    EXPECT_NE(fresh.m_pParameter, command.GetParamter("a"));
    EXPECT_EQ(fresh.GetName(), "");
    // A found parameter is shared, not copied.
    CAdoParameter found = command["A"];
    EXPECT_EQ(found.m_pParameter, command.GetParamter("a"));
    found.SetValue(7);
    EXPECT_EQ(VariantToLong(command.Execute(adCmdText)->GetCollect(CVariant(0))), 7);
    EXPECT_EQ(command.GetState(), adStateClosed);
    EXPECT_EQ(command.Cancel(), TRUE);
    EXPECT_EQ(command.GetParameters()->Count(), 1);
}

TEST(Parameter, ValuesSetTheirSizeOnlyWhenItIsZero) {
    CAdoParameter p;
    EXPECT_EQ(p.SetValue(CString()), TRUE);
    EXPECT_EQ(p.GetSize(), 0);
    EXPECT_EQ(p.m_pParameter->Value.vt, VT_NULL);
    // "钢筋A" is 2 + 2 + 1 bytes in GBK.
    EXPECT_EQ(p.SetValue("钢筋A"), TRUE);
    EXPECT_EQ(p.GetSize(), 5);
    EXPECT_EQ(p.m_pParameter->Value.vt, VT_BSTR);

    CAdoParameter q;
    q.SetSize(10);
    q.SetValue(5);
    EXPECT_EQ(q.GetSize(), 10);
    EXPECT_EQ(q.m_pParameter->Value.vt, VT_I4);

    const struct {
        const char* what;
        std::function<void(CAdoParameter&)> set;
        long size;
        VARTYPE vt;
    } cases[] = {
        {"variant", [](CAdoParameter& x) { x.SetValue(CVariant(1.0)); }, 16, VT_R8},
        {"bool", [](CAdoParameter& x) { x.SetValue(true); }, 2, VT_BOOL},
        {"long", [](CAdoParameter& x) { x.SetValue(5L); }, 4, VT_I4},
        {"double", [](CAdoParameter& x) { x.SetValue(2.5); }, 8, VT_R8},
        {"date", [](CAdoParameter& x) { x.SetValue(COleDateTime(2024, 1, 1, 0, 0, 0)); }, 8,
         VT_DATE},
        {"byte", [](CAdoParameter& x) { x.SetValue(BYTE{3}); }, 1, VT_UI1},
        {"short", [](CAdoParameter& x) { x.SetValue(short{3}); }, 2, VT_I2},
        {"float", [](CAdoParameter& x) { x.SetValue(1.5f); }, 4, VT_R4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CAdoParameter x;
        c.set(x);
        EXPECT_EQ(x.GetSize(), c.size);
        EXPECT_EQ(x.m_pParameter->Value.vt, c.vt);
    }
}

TEST(Parameter, ValuesReadThroughTheConversions) {
    CAdoParameter p(adDouble, 0, adParamInput, "宽度");
    EXPECT_EQ(p.GetType(), adDouble);
    EXPECT_EQ(p.GetDirection(), adParamInput);
    EXPECT_EQ(p.GetName(), "宽度");
    p.SetValue(2.5);
    int i = 0;
    CString text;
    EXPECT_TRUE(p.GetValue(i));
    EXPECT_EQ(i, 3);
    EXPECT_TRUE(p.GetValue(text));
    EXPECT_EQ(text, "2.50000000");
    // A conversion that fails keeps the target as it was.
    p.SetValue(CVariant::OfBits(VT_CY, 30000000000000LL));
    long l = 42;
    EXPECT_EQ(p.GetValue(l), FALSE);
    EXPECT_EQ(l, 42);
}

TEST(Parameter, AssignmentFromAPointer) {
    CAdoParameter p;
    const ParameterPtr own = p.m_pParameter;
    p = ParameterPtr();
    EXPECT_EQ(p.m_pParameter, own);
    auto other = std::make_shared<adodb::Parameter>();
    other->Name = "其他";
    p = other;
    EXPECT_EQ(p.GetName(), "其他");
}

TEST(Parameter, WithoutObjectGivesFailureValues) {
    adodb::ScopedCreationFailure fail;
    {
        CAdoParameter p;
        EXPECT_EQ(p.SetSize(4), FALSE);
        EXPECT_EQ(p.GetSize(), -1);
        EXPECT_EQ(p.GetName(), "");
        EXPECT_EQ(p.GetType(), adEmpty);
        EXPECT_EQ(p.GetDirection(), adParamUnknown);
        EXPECT_EQ(p.SetValue(1), FALSE);
        int i = 9;
        EXPECT_EQ(p.GetValue(i), FALSE);
        EXPECT_EQ(i, 9);
    }
    EXPECT_THROW(CAdoParameter(adInteger, 4, adParamInput, "x"), CComError);
}

TEST(Parameter, AFaultWhileReadingTheSizeLeavesTheValueUnset) {
    CAdoParameter p;
    p.SetValue(1);
    adodb::ScopedProviderFault fault;
    EXPECT_EQ(p.SetValue(2), FALSE);
    EXPECT_EQ(p.SetPrecision(3), FALSE);
    EXPECT_EQ(p.m_pParameter->Value.intVal, 1);
}

}  // namespace
