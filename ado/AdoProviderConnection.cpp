// The connection: the test seams and the creation of provider objects, the Errors
// collection, the connection string, opening the project file, transactions, statements run
// on the connection and the schema.
#include "ado/AdoProviderInternal.h"

#include <sqlite3.h>

#include <cctype>

namespace adodb {
namespace {

int g_creationFailures = 0;
int g_faults = 0;

std::string PercentEncode(const std::string& path) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~' ||
            c >= 0x80)
            out += static_cast<char>(c);
        else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The key of a connection-string pair when the text starts one; a ';' inside a value (in a
// path, say) is kept when what follows it does not begin a known key.
bool StartsPair(const std::string& segment) {
    const auto eq = segment.find('=');
    if (eq == std::string::npos)
        return false;
    const std::string key = Lower(Trim(segment.substr(0, eq)));
    static const char* kKeys[] = {"provider",
                                  "data source",
                                  "persist security info",
                                  "user id",
                                  "password",
                                  "pwd",
                                  "mode",
                                  "file name",
                                  "initial catalog",
                                  "extended properties"};
    if (key.rfind("jet oledb:", 0) == 0)
        return true;
    for (const char* k : kKeys)
        if (key == k)
            return true;
    return false;
}

std::vector<std::pair<std::string, std::string>> ParseConnect(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t b = 0;
    while (b <= text.size()) {
        size_t e = text.find(';', b);
        std::string segment = text.substr(b, e == std::string::npos ? std::string::npos : e - b);
        if (!pairs.empty() && !Trim(segment).empty() && !StartsPair(segment))
            pairs.back().second += ";" + segment;
        else if (!Trim(segment).empty()) {
            const auto eq = segment.find('=');
            pairs.emplace_back(Lower(Trim(segment.substr(0, eq))),
                               eq == std::string::npos ? "" : segment.substr(eq + 1));
        }
        if (e == std::string::npos)
            break;
        b = e + 1;
    }
    return pairs;
}

}  // namespace

ScopedCreationFailure::ScopedCreationFailure() {
    ++g_creationFailures;
}
ScopedCreationFailure::~ScopedCreationFailure() {
    --g_creationFailures;
}
ScopedProviderFault::ScopedProviderFault() {
    ++g_faults;
}
ScopedProviderFault::~ScopedProviderFault() {
    --g_faults;
}

void CheckFault() {
    if (g_faults > 0)
        Raise(E_FAIL, "数据提供程序故障");
}

template <class T>
static std::shared_ptr<T> Create() {
    if (g_creationFailures > 0)
        return nullptr;
    return std::make_shared<T>();
}
ConnectionPtr CreateConnection() {
    return Create<Connection>();
}
RecordsetPtr CreateRecordset() {
    return Create<Recordset>();
}
CommandPtr CreateCommand() {
    return Create<Command>();
}
ParameterPtr CreateParameter() {
    return Create<Parameter>();
}

long Errors::Count() const {
    CheckFault();
    return static_cast<long>(m_items.size());
}
ErrorPtr Errors::Item(long index) const {
    CheckFault();
    if (index < 0 || index >= Count())
        Raise(adErrItemNotFound, "没有此序号的错误");
    return m_items[static_cast<size_t>(index)];
}
void Errors::Clear() {
    m_items.clear();
}
void Errors::Append(const Error& error) {
    m_items.push_back(std::make_shared<Error>(error));
}

Connection::~Connection() {
    if (m_db)
        sqlite3_close_v2(m_db);
}

sqlite3* Connection::Db() const {
    CheckFault();
    if (!m_db)
        Raise(adErrObjectClosed, "连接已关闭");
    return m_db;
}

void Connection::RaiseDb(const std::string& what) {
    Error e;
    e.Description = what + ": " + (m_db ? sqlite3_errmsg(m_db) : "没有数据库");
    const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_MISUSE;
    e.NativeError = code;
    e.SQLState = (code & 0xff) == SQLITE_CONSTRAINT ? "23000"
                 : (code & 0xff) == SQLITE_ERROR    ? "42000"
                                                    : "HY000";
    e.Source = "SQLite";
    m_errors->Clear();
    m_errors->Append(e);
    Raise(adErrProvider, e.Description);
}

void Connection::Open(const std::string& connect, long /*options*/) {
    CheckFault();
    if (m_db)
        Raise(adErrObjectOpen, "连接已经打开");
    std::string path;
    bool havePath = false;
    for (const auto& [key, value] : ParseConnect(connect)) {
        if (key == "data source") {
            path = value;
            havePath = true;
        } else if (key == "file name" ||
                   (key == "provider" && Lower(value).find("jet.oledb") == std::string::npos)) {
            // Only the project database files are served: no data-link files, no servers.
            Raise(adErrFeatureNotAvailable, "不支持这种连接,只能打开项目数据库文件");
        }
    }
    m_errors->Clear();
    if (!havePath || path.empty()) {
        m_errors->Append({"连接字符串中没有数据库文件", "HY000", 0, "SQLite"});
        Raise(adErrInvalidConnection, "连接字符串中没有数据库文件");
    }
    // Read-write and never created: a missing file must fail here, not become a new database.
    const bool readOnly = (m_mode & 3) == adModeRead;
    // An absolute path gets an empty authority, so that a path beginning with "//" stays a path.
    const std::string uri = std::string(path[0] == '/' ? "file://" : "file:") +
                            PercentEncode(path) + (readOnly ? "?mode=ro" : "?mode=rw");
    const int flags = SQLITE_OPEN_URI | (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    // No first block of twenty pages for every page cache, a query's passing one for an IN
    // list or a sort too: a cache takes its pages one by one as they are read. Only before
    // SQLite starts; later the call fails and changes nothing.
    static const int firstPageBlock = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    static_cast<void>(firstPageBlock);
    if (sqlite3_open_v2(uri.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        try {
            RaiseDb("不能打开 " + path);
        } catch (...) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            throw;
        }
    }
    sqlite3_busy_timeout(m_db, 5000);
    // A file that is not a database fails only at its first query: probe it now.
    if (sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        try {
            RaiseDb("不能读取 " + path);
        } catch (...) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            throw;
        }
    }
    m_path = path;
    m_level = 0;
}

void Connection::Close() {
    Db();
    sqlite3_close_v2(m_db);  // rolls back a transaction left open
    m_db = nullptr;
    m_level = 0;
}

long Connection::State() const {
    CheckFault();
    return m_db ? adStateOpen : adStateClosed;
}

long Connection::BeginTrans() {
    Db();
    // A transaction takes the write lock at once (waiting on the busy timeout): a deferred
    // one that reads first cannot wait for another program's write lock, SQLite refuses it
    // at once to avoid a deadlock.
    const std::string sql =
        m_level == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT ado_trans_" + std::to_string(m_level);
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        RaiseDb("不能开始事务");
    return ++m_level;
}

void Connection::CommitTrans() {
    Db();
    if (m_level == 0)
        Raise(adErrProvider, "没有进行中的事务");
    const std::string sql =
        m_level == 1 ? "COMMIT" : "RELEASE ado_trans_" + std::to_string(m_level - 1);
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        RaiseDb("不能提交事务");
    --m_level;
}

void Connection::RollbackTrans() {
    Db();
    if (m_level == 0)
        Raise(adErrProvider, "没有进行中的事务");
    const std::string name = "ado_trans_" + std::to_string(m_level - 1);
    const std::string sql = m_level == 1 ? "ROLLBACK" : "ROLLBACK TO " + name + "; RELEASE " + name;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        RaiseDb("不能回滚事务");
    --m_level;
}

RecordsetPtr Connection::Execute(const std::string& sql, long /*options*/) {
    Db();
    Statement st = PrepareOne(*this, sql);
    auto rs = std::make_shared<Recordset>();
    rs->OpenResult(st.get(), shared_from_this(), sql, adCmdText);
    return rs;
}

RecordsetPtr Connection::OpenSchema(SchemaEnum schema) {
    Db();
    std::string sql;
    if (schema == adSchemaTables)
        sql =
            "SELECT NULL AS TABLE_CATALOG, NULL AS TABLE_SCHEMA, name AS TABLE_NAME, "
            "CASE WHEN type = 'view' THEN 'VIEW' WHEN name LIKE 'sqlite\\_%' ESCAPE '\\' "
            "THEN 'SYSTEM TABLE' ELSE 'TABLE' END AS TABLE_TYPE FROM sqlite_master "
            "WHERE type IN ('table', 'view') ORDER BY name";
    else if (schema == adSchemaColumns)
        sql =
            "SELECT m.name AS TABLE_NAME, p.name AS COLUMN_NAME, p.cid + 1 AS "
            "ORDINAL_POSITION, p.type AS TYPE_NAME, p.\"notnull\" = 0 AS IS_NULLABLE "
            "FROM sqlite_master AS m JOIN pragma_table_info(m.name) AS p "
            "WHERE m.type = 'table' ORDER BY m.name, p.cid";
    else
        Raise(adErrFeatureNotAvailable, "不提供这种架构信息");
    return Execute(sql, adCmdText);
}

HRESULT Connection::Cancel() {
    CheckFault();
    return S_OK;  // statements run to their end before a call returns: nothing is pending
}

ErrorsPtr Connection::GetErrors() const {
    CheckFault();
    return m_errors;
}
long Connection::GetConnectionTimeout() const {
    CheckFault();
    return m_timeout;
}
void Connection::SetConnectionTimeout(long seconds) {
    CheckFault();
    if (seconds < 0)
        Raise(adErrInvalidArgument, "超时时间不能为负数");
    m_timeout = seconds;
}
std::string Connection::GetDefaultDatabase() const {
    CheckFault();
    return m_db ? m_path : std::string();
}
std::string Connection::GetProvider() const {
    CheckFault();
    return "SQLite";
}
std::string Connection::GetVersion() const {
    CheckFault();
    return sqlite3_libversion();
}
ConnectModeEnum Connection::GetMode() const {
    CheckFault();
    return m_mode;
}
void Connection::SetMode(ConnectModeEnum mode) {
    CheckFault();
    if (m_db)
        Raise(adErrObjectOpen, "连接打开时不能改变连接模式");
    m_mode = mode;
}

}  // namespace adodb
