// Statements and value binding: one statement prepared at a time, values bound to its
// placeholders (never pasted into the SQL), a known table's quoted name; the parameters and
// the command that binds them in order and runs its text.
#include "ado/AdoProviderInternal.h"

#include <sqlite3.h>

namespace adodb {

// Picks the SQLite bind call from the variant's type for the 1-based placeholder index. Texts and
// blobs are bound with SQLITE_TRANSIENT, so SQLite copies them before the local string or the
// variant goes away. Null and empty both become SQL NULL, and any type not listed raises a type
// mismatch.
void Bind(sqlite3_stmt* st, int index, const CVariant& v) {
    int rc = SQLITE_OK;
    if (v.IsNullOrEmpty()) {
        rc = sqlite3_bind_null(st, index);
    } else if (v.vt == VT_BOOL) {
        // VT_BOOL holds true as any nonzero intVal, -1 included, so it is stored as 1 or 0.
        rc = sqlite3_bind_int(st, index, v.intVal != 0 ? 1 : 0);
    } else if (IsIntegerKind(v.vt)) {
        rc = sqlite3_bind_int64(st, index, IntegerValue(v));
    } else if (v.vt == VT_R4 || v.vt == VT_R8 || v.vt == VT_DECIMAL) {
        rc = sqlite3_bind_double(st, index, v.dblVal);
    } else if (v.vt == VT_CY) {
        // Currency holds an integer scaled by 10000: an intVal of 12345 binds as 1.2345.
        rc = sqlite3_bind_double(st, index, static_cast<double>(v.intVal) / 10000.0);
    } else if (v.vt == VT_DATE) {
        const std::string t = COleDateTime(v.dblVal).Format("%Y-%m-%d %H:%M:%S");
        // An empty result marks a date outside the formatter's range, so nothing is bound for it.
        if (t.empty())
            Raise(DISP_E_OVERFLOW, "该值超出日期范围");
        rc = sqlite3_bind_text(st, index, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    } else if (v.vt == VT_BSTR || v.vt == VT_LPSTR || v.vt == VT_LPWSTR) {
        rc = sqlite3_bind_text(st, index, v.strVal.data(), static_cast<int>(v.strVal.size()),
                               SQLITE_TRANSIENT);
    } else if (v.vt == (VT_ARRAY | VT_UI1) || v.vt == VT_BLOB) {
        rc = sqlite3_bind_blob(st, index, v.bytes.data(), static_cast<int>(v.bytes.size()),
                               SQLITE_TRANSIENT);
    } else {
        Raise(DISP_E_TYPEMISMATCH, "这种类型的值不能保存");
    }
    // A failing bind is raised as a provider error, for example SQLITE_RANGE for an index past the
    // statement's placeholders.
    if (rc != SQLITE_OK)
        Raise(adErrProvider, "不能绑定值");
}

// Compiles exactly one statement, and the returned Statement owns the handle. The length passed
// counts the terminating NUL, and tail then points just past the first statement.
Statement PrepareOne(Connection& connection, const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(connection.Db(), sql.c_str(), static_cast<int>(sql.size()) + 1, &raw,
                           &tail) != SQLITE_OK)
        connection.RaiseDb("不能准备SQL语句");
    Statement st(raw);
    // Text made only of whitespace or comments compiles with SQLITE_OK to a null handle, so this
    // check is what catches an empty command.
    if (!st)
        Raise(adErrProvider, "命令文本中没有SQL语句");
    // Anything after the first statement other than spaces, tabs, line breaks and semicolons
    // counts as a second statement. "SELECT 1; ;" passes, while "SELECT 1; SELECT 2" raises.
    for (; tail && *tail; ++tail)
        if (*tail != ' ' && *tail != ';' && *tail != '\n' && *tail != '\r' && *tail != '\t')
            Raise(adErrProvider, "命令文本中有不止一条SQL语句");
    return st;
}

// Runs a statement to completion and discards any rows it yields. Only SQLITE_DONE counts as
// success, and any other code is raised through the connection.
void StepToEnd(Connection& connection, sqlite3_stmt* st) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        connection.RaiseDb("SQL语句执行失败");
}

// Replaces the connection's error list with this one entry, under SQLSTATE HY000 and native code
// 0, before throwing. A caller reading the errors then sees only this failure.
[[noreturn]] void RaiseWrite(Connection& connection, const std::string& what) {
    const ErrorsPtr errors = connection.GetErrors();
    errors->Clear();
    errors->Append({what, "HY000", 0, "SQLite"});
    Raise(adErrProvider, what);
}

// Looks the name up among tables and views in sqlite_master, with the name bound as a value, and
// quotes it only when such an object exists. Any other text is refused before it can reach the SQL
// as an identifier.
std::string QuoteKnownTable(Connection& connection, const std::string& name) {
    Statement st = PrepareOne(connection,
                              "SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                              "AND name = ?1");
    Bind(st.get(), 1, CVariant(name));
    if (sqlite3_step(st.get()) != SQLITE_ROW)
        Raise(adErrProvider, "没有名为 " + name + " 的表");
    return Quote(name);
}

void Parameter::Touch() const {
    CheckFault();
}

long Parameters::Count() const {
    CheckFault();
    return static_cast<long>(m_items.size());
}

// A string index matches a name without regard to ASCII case, and the first match in append order
// wins. Any integer kind is a zero-based position. Other types, such as a double, are refused
// rather than converted.
ParameterPtr Parameters::Item(const CVariant& index) const {
    CheckFault();
    if (index.vt == VT_BSTR) {
        for (const auto& p : m_items)
            if (IEquals(p->Name, index.strVal))
                return p;
        Raise(adErrItemNotFound, "没有名为 " + index.strVal + " 的参数");
    }
    if (!IsIntegerKind(index.vt))
        Raise(adErrInvalidArgument, "参数须以序号或名称指定");
    const std::int64_t i = IntegerValue(index);
    // Position 0 is the first appended parameter; -1, and Count() or above, raise item-not-found.
    if (i < 0 || i >= static_cast<std::int64_t>(m_items.size()))
        Raise(adErrItemNotFound, "没有此序号的参数");
    return m_items[static_cast<size_t>(i)];
}

// Parameters keep their append order, which is the order Execute binds them in. A name already
// present is accepted again.
void Parameters::Append(const ParameterPtr& parameter) {
    CheckFault();
    if (!parameter)
        Raise(E_POINTER, "没有参数");
    m_items.push_back(parameter);
}

// Only an open connection is accepted, and the command keeps a shared reference to it.
void Command::SetActiveConnection(const ConnectionPtr& connection) {
    CheckFault();
    if (!connection || connection->State() != adStateOpen)
        Raise(adErrInvalidConnection, "连接已关闭");
    m_connection = connection;
}
void Command::SetCommandText(const std::string& text) {
    CheckFault();
    m_text = text;
}
std::string Command::GetCommandText() const {
    CheckFault();
    return m_text;
}
void Command::SetCommandType(CommandTypeEnum type) {
    CheckFault();
    m_type = type;
}
CommandTypeEnum Command::GetCommandType() const {
    CheckFault();
    return m_type;
}
void Command::SetCommandTimeout(long seconds) {
    CheckFault();
    if (seconds < 0)
        Raise(adErrInvalidArgument, "超时时间不能为负数");
    m_timeout = seconds;
}
long Command::State() const {
    CheckFault();
    return adStateClosed;  // a statement has run to its end when Execute returns
}
HRESULT Command::Cancel() {
    CheckFault();
    return S_OK;
}
ParametersPtr Command::GetParameters() const {
    CheckFault();
    return m_parameters;
}

// The new parameter is not added to this command's Parameters, so the caller must Append it for
// Execute to bind it.
ParameterPtr Command::CreateParameter(const std::string& name, DataTypeEnum type,
                                      ParameterDirectionEnum direction, long size,
                                      const CVariant& value) const {
    CheckFault();
    auto p = std::make_shared<Parameter>();
    p->Name = name;
    p->Type = type;
    p->Direction = direction;
    p->Size = size;
    p->Value = value;
    return p;
}

// Prepares one statement from the text, or from a table name, binds the input parameters and hands
// the live statement to a new recordset.
RecordsetPtr Command::Execute(long options) {
    CheckFault();
    if (!m_connection)
        Raise(adErrInvalidConnection, "命令没有连接");
    m_connection->Db();
    if (m_text.empty())
        Raise(adErrProvider, "命令没有文本");
    if (options == adCmdUnspecified)
        options = 0;  // the command's own type decides
    // Either the command's own type or a table flag in options makes the text a table name, which
    // is then checked and wrapped in SELECT * FROM.
    const bool table = m_type == adCmdTable || m_type == adCmdTableDirect ||
                       (options & (adCmdTable | adCmdTableDirect));
    if (m_type == adCmdStoredProc || (options & adCmdStoredProc))
        Raise(adErrFeatureNotAvailable, "不支持存储过程");
    const std::string sql =
        table ? "SELECT * FROM " + QuoteKnownTable(*m_connection, m_text) : m_text;
    Statement st = PrepareOne(*m_connection, sql);
    // Only input, input-output and unknown-direction parameters take part, in append order. Output
    // and return-value parameters are skipped and use no placeholder.
    std::vector<ParameterPtr> inputs;
    for (const auto& p : m_parameters->m_items)
        if (p->Direction == adParamInput || p->Direction == adParamInputOutput ||
            p->Direction == adParamUnknown)
            inputs.push_back(p);
    // Binding is by position, not by name: the first input fills placeholder 1, the second fills
    // placeholder 2. With 3 placeholders and 2 inputs the command raises, and with 2 placeholders
    // and 3 inputs the third input is ignored.
    const int wanted = sqlite3_bind_parameter_count(st.get());
    if (wanted > static_cast<int>(inputs.size()))
        Raise(adErrProvider, "有参数没有给定值");
    for (int i = 0; i < wanted; ++i) {
        const Parameter& p = *inputs[static_cast<size_t>(i)];
        // A parameter typed adEmpty is bound as its value stands; any other is first converted to
        // its declared type. A text "42" in an adInteger parameter therefore binds as the integer
        // 42.
        Bind(st.get(), i + 1, p.Type == adEmpty ? p.Value : CoerceTo(p.Type, p.Value));
    }
    auto rs = std::make_shared<Recordset>();
    // The recordset gets the original command text, not the generated SELECT, and is told whether
    // the command was a table or text.
    rs->OpenResult(st.get(), m_connection, m_text, table ? adCmdTable : adCmdText);
    return rs;
}

}  // namespace adodb
