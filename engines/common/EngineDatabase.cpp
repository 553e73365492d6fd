#include "engines/common/EngineDatabase.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <system_error>
#include <vector>

#include "engines/common/ProjectCheck.h"
#include "engines/common/odbcsqlite/OdbcSqlite.h"
#include "platform/IniFile.h"

namespace engine {

// ODBC's calls, carried out on the project's SQLite file.
using namespace odbcsqlite;

namespace {

// The diagnostic records of a handle, joined into one text.
std::string Diagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
    std::string text;
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[1024] = {};
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetDiagRec(handleType, handle, record, state, &native, message,
                                     sizeof message, &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        if (!text.empty())
            text += "; ";
        text += reinterpret_cast<const char*>(state);
        text += ": ";
        text += reinterpret_cast<const char*>(message);
    }
    return text.empty() ? std::string("数据库没有给出诊断信息") : text;
}

void Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, std::string_view what) {
    if (SQL_SUCCEEDED(rc))
        return;
    std::string message = std::string(what) + "失败";
    if (handle != SQL_NULL_HANDLE)
        message += "(" + Diagnostics(handleType, handle) + ")";
    throw DatabaseError(message);
}

}  // namespace

// ---------------------------------------------------------------- settings

IniPaths ReadIniPaths(const std::filesystem::path& settingsFile) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(settingsFile, ec))
        throw EngineError("设置文件 " + settingsFile.string() + " 不存在");
    // The main program writes five short keys; a file of another size is not its file, and
    // reading it whole would cost the run for nothing.
    const std::uintmax_t size = std::filesystem::file_size(settingsFile, ec);
    if (ec || size > kMaxSettingsFileSize)
        throw EngineError("设置文件 " + settingsFile.string() + " 有" +
                          std::to_string(ec ? 0 : size) + "字节,超过" +
                          std::to_string(kMaxSettingsFileSize) + "字节,不是主程序写的设置文件");
    const vantry::IniFile::Value keys[] = {
        {"Current Directory", "CurrentDir", kMissingSetting},
        {"Current Data File", "InputDataFile", kMissingSetting},
        {"Current Database File", "CurrentDatabaseFile", kMissingSetting},
    };
    std::vector<std::string> values = vantry::IniFile(settingsFile).readStrings(keys);
    IniPaths paths;
    paths.workingDirectory = std::move(values[0]);
    paths.inputDataFile = std::move(values[1]);
    paths.databasePath = std::move(values[2]);
    if (paths.workingDirectory != kMissingSetting) {
        std::filesystem::current_path(paths.workingDirectory, ec);
        if (ec)
            throw EngineError("不能进入设置文件 " + settingsFile.string() + " 中的工作目录 " +
                              paths.workingDirectory + ": " + ec.message());
    }
    return paths;
}

IniPaths ReadIniPaths() {
    return ReadIniPaths(vantry::EngineSettingsFile());
}

std::string ProjectBaseName(std::string_view databasePath) {
    const std::string trimmed = TrimTrailingBlanks(databasePath);
    std::string_view name = trimmed;
    std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos)
        name = name.substr(slash + 1);
    // The last four characters (code points of UTF-8), normally ".vty".
    std::size_t end = name.size();
    for (int dropped = 0; dropped < 4 && end > 0; ++dropped) {
        --end;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            --end;
    }
    return std::string(name.substr(0, end));
}

// ---------------------------------------------------------------- connection

std::string ConnectionString(std::string_view databaseName) {
    // A connection string's value ends at the next ';' (one begun with '{' at the next
    // '}'); SQLite reads it as a URI whose path ends at '?' or '#' and decodes "%HH". Those
    // bytes, '%', braces and control bytes are percent-encoded; every other byte (blanks,
    // brackets, UTF-8) is handed over as it is, so that a name does not grow threefold.
    // mode=rw opens an existing file only; a missing one is never created.
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (char c : databaseName) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '%' || c == '?' || c == '#' || c == ';' ||
            c == '{' || c == '}') {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0x0F];
        } else {
            uri += c;
        }
    }
    return "Driver=SQLite3;Database=" + uri + "?mode=rw;Timeout=5000;";
}

struct Database::Handles {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
};

Database::Database() : h_(std::make_unique<Handles>()) {}

Database::~Database() {
    if (h_->connected) {
        SQLEndTran(SQL_HANDLE_DBC, h_->dbc, SQL_ROLLBACK);
        SQLDisconnect(h_->dbc);
    }
    if (h_->dbc != SQL_NULL_HDBC)
        SQLFreeHandle(SQL_HANDLE_DBC, h_->dbc);
    if (h_->env != SQL_NULL_HENV)
        SQLFreeHandle(SQL_HANDLE_ENV, h_->env);
}

void Database::connect(const std::string& connectionString) {
    if (h_->connected)
        throw DatabaseError("数据库已经连接");
    if (h_->env == SQL_NULL_HENV) {
        Check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h_->env), SQL_HANDLE_ENV,
              SQL_NULL_HANDLE, "分配ODBC环境");
        Check(SQLSetEnvAttr(h_->env, SQL_ATTR_ODBC_VERSION,
                            reinterpret_cast<SQLPOINTER>(static_cast<std::intptr_t>(SQL_OV_ODBC3)),
                            0),
              SQL_HANDLE_ENV, h_->env, "设置ODBC 3版本");
        Check(SQLAllocHandle(SQL_HANDLE_DBC, h_->env, &h_->dbc), SQL_HANDLE_ENV, h_->env,
              "分配ODBC连接");
    }
    std::string in = connectionString;
    SQLCHAR out[2048] = {};
    SQLSMALLINT outLength = 0;
    // No window: nothing prompts for what the string lacks.
    Check(SQLDriverConnect(h_->dbc, nullptr, reinterpret_cast<SQLCHAR*>(in.data()),
                           static_cast<SQLSMALLINT>(in.size()), out, sizeof out, &outLength,
                           SQL_DRIVER_NOPROMPT),
          SQL_HANDLE_DBC, h_->dbc, "连接项目数据库");
    h_->connected = true;
    Check(SQLSetConnectAttr(
              h_->dbc, SQL_ATTR_AUTOCOMMIT,
              reinterpret_cast<SQLPOINTER>(static_cast<std::intptr_t>(SQL_AUTOCOMMIT_OFF)), 0),
          SQL_HANDLE_DBC, h_->dbc, "关闭自动提交");
}

bool Database::connected() const {
    return h_->connected;
}

void* Database::connectionHandle() const {
    if (!h_->connected)
        throw DatabaseError("项目数据库没有连接");
    return h_->dbc;
}

void Database::execute(std::string_view sql) {
    SQLHDBC dbc = connectionHandle();
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), SQL_HANDLE_DBC, dbc, "分配SQL语句");
    std::string text(sql);
    SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()),
                                 static_cast<SQLINTEGER>(text.size()));
    std::string diagnostic;
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        diagnostic = Diagnostics(SQL_HANDLE_STMT, stmt);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    if (!diagnostic.empty())
        throw DatabaseError("SQL语句\"" + text + "\"执行失败(" + diagnostic + ")");
}

std::string Database::queryText(std::string_view sql, int column) {
    SQLHDBC dbc = connectionHandle();
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), SQL_HANDLE_DBC, dbc, "分配SQL语句");
    std::string text(sql);
    std::string value;
    std::string diagnostic;
    SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()),
                                 static_cast<SQLINTEGER>(text.size()));
    if (SQL_SUCCEEDED(rc))
        rc = SQLFetch(stmt);
    if (SQL_SUCCEEDED(rc)) {
        // Read in pieces: a path may be longer than any fixed buffer.
        std::vector<char> piece(4096);
        for (;;) {
            SQLLEN length = 0;
            rc = SQLGetData(stmt, static_cast<SQLUSMALLINT>(column), SQL_C_CHAR, piece.data(),
                            static_cast<SQLLEN>(piece.size()), &length);
            if (rc == SQL_NO_DATA || length == SQL_NULL_DATA)
                break;
            if (!SQL_SUCCEEDED(rc))
                break;
            const bool more =
                rc == SQL_SUCCESS_WITH_INFO &&
                (length == SQL_NO_TOTAL || length >= static_cast<SQLLEN>(piece.size()));
            value += more ? std::string(piece.data(), piece.size() - 1)
                          : std::string(piece.data(), static_cast<std::size_t>(length));
            if (!more) {
                rc = SQL_SUCCESS;
                break;
            }
        }
    }
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        diagnostic = Diagnostics(SQL_HANDLE_STMT, stmt);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    if (!diagnostic.empty())
        throw DatabaseError("SQL语句\"" + text + "\"执行失败(" + diagnostic + ")");
    return value;
}

void Database::commit() {
    SQLHDBC dbc = connectionHandle();
    Check(SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT), SQL_HANDLE_DBC, dbc, "提交事务");
}

void Database::rollback() {
    SQLHDBC dbc = connectionHandle();
    Check(SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK), SQL_HANDLE_DBC, dbc, "回滚事务");
}

void Database::disconnect() {
    if (!h_->connected)
        return;
    commit();
    Check(SQLDisconnect(h_->dbc), SQL_HANDLE_DBC, h_->dbc, "断开数据库连接");
    h_->connected = false;
    SQLFreeHandle(SQL_HANDLE_DBC, h_->dbc);
    h_->dbc = SQL_NULL_HDBC;
    SQLFreeHandle(SQL_HANDLE_ENV, h_->env);
    h_->env = SQL_NULL_HENV;
}

namespace {

// After connecting: the file the connection has open must be the project itself, and hold
// the project's tables.
void CheckOpenedProject(Database& db, const std::filesystem::path& project) {
    const std::string opened = db.queryText("PRAGMA database_list", 3);
    std::error_code ec;
    if (opened.empty() || !std::filesystem::equivalent(opened, project, ec) || ec)
        throw DatabaseError("数据库连接打开的" +
                            (opened.empty() ? std::string("不是任何文件") : "是 " + opened) +
                            ",而不是项目数据库 " + project.string());
    if (db.queryText(kProjectTablesSql, 1) != kProjectTableCount)
        throw DatabaseError(NotAProjectMessage(project.string()));
}

}  // namespace

void ConnectDatabase(Database& db, const std::string& databasePath) {
    std::string path = TrimTrailingBlanks(databasePath);
    if (path == kMissingSetting)
        throw DatabaseError("设置文件中没有指定项目数据库");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw DatabaseError("项目数据库 " + path + " 不存在");
    const std::filesystem::path project = std::filesystem::absolute(path, ec);
    if (ec)
        throw DatabaseError("项目数据库 " + path + " 不能打开: " + ec.message());
    try {
        db.connect(ConnectionString(project.string()));
    } catch (const DatabaseError& e) {
        std::string message = std::string(e.what()) + " [" + path + "]";
        if (project.string().size() > kSqlitePathLimit)
            message += PathLengthNote(project.string().size(), kSqlitePathLimit);
        throw DatabaseError(message);
    }
    try {
        CheckOpenedProject(db, project);
    } catch (const DatabaseError&) {
        try {
            db.disconnect();
        } catch (const DatabaseError&) {
            // The failed check is the one to report.
        }
        throw;
    }
}

void DisconnectDatabase(Database& db) {
    db.disconnect();
}

// ---------------------------------------------------------------- result tables

std::string DropTableSql(std::string_view tableName) {
    return "Drop Table If Exists " + QuoteName(TrimTrailingBlanks(tableName));
}

void RecreateTable(Database& db, const TableDefinition& table) {
    // Inside the run's transaction: a failure further on rolls the drop back with it.
    try {
        db.execute(DropTableSql(table.name));
        db.execute(CreateTableSql(table));
    } catch (const DatabaseError& e) {
        throw DatabaseError("不能重建结果表 " + table.name + ": " + e.what());
    }
}

const TableDefinition& DefineResultTable(Database& db, const ResultCatalogue& catalogue,
                                         std::string_view tableName) {
    std::string wanted = TrimTrailingBlanks(tableName);
    for (const TableDefinition& table : catalogue) {
        if (TrimTrailingBlanks(table.name) == wanted) {
            RecreateTable(db, table);
            return table;
        }
    }
    throw EngineError("没有名为 " + wanted + " 的结果表");
}

// ---------------------------------------------------------------- prepared inserts

float TruncateTowardZero(float value, int decimals) {
    static constexpr std::int64_t kPowersOfTen[] = {1,
                                                    10,
                                                    100,
                                                    1000,
                                                    10000,
                                                    100000,
                                                    1000000,
                                                    10000000,
                                                    100000000,
                                                    1000000000,
                                                    10000000000,
                                                    100000000000,
                                                    1000000000000,
                                                    10000000000000,
                                                    100000000000000,
                                                    1000000000000000,
                                                    10000000000000000,
                                                    100000000000000000,
                                                    1000000000000000000};
    constexpr int kLastPower = static_cast<int>(std::size(kPowersOfTen)) - 1;
    constexpr int kCarriedDigits = 7;  // significant decimal digits a float carries
    if (decimals < 0 || decimals > 9)
        throw EngineError("结果值的小数位数 " + std::to_string(decimals) + " 超出范围");
    const auto outOfRange = [value] {
        return EngineError("结果值 " + std::to_string(value) + " 超出范围");
    };
    if (!std::isfinite(value))
        throw outOfRange();

    // The shortest decimal that reads back as this float (at most 9 digits), as
    // d.ddde±x: the number the float stands for, digits · 10^(x - count + 1).
    char text[32];
    const auto [end, ec] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    if (ec != std::errc())
        throw outOfRange();
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    std::int64_t digits = 0;
    int count = 0;
    for (; p != end && *p != 'e'; ++p) {
        if (*p != '.') {
            digits = digits * 10 + (*p - '0');
            ++count;
        }
    }
    int exponent = 0;
    if (p != end) {
        ++p;  // 'e'
        const bool negativeExponent = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        std::from_chars(p, end, exponent);
        if (negativeExponent)
            exponent = -exponent;
    }
    // A computed value carries noise beyond its 7th digit (7.6999998 for 7.7): rounded off
    // there, when that digit lies at least two places below the last one kept, so that
    // rounding never decides a kept decimal (1234.5677 stays 1234.567 at three decimals).
    int power = exponent - count + 1;                        // of the last digit
    const int seventhPlace = kCarriedDigits - 1 - exponent;  // decimal place of the 7th digit
    if (count > kCarriedDigits && seventhPlace > decimals + 1) {
        const std::int64_t unit = kPowersOfTen[count - kCarriedDigits];
        digits = (digits + unit / 2) / unit;
        power = exponent - kCarriedDigits + 1;
    }

    // The value times 10^decimals, its further decimals dropped toward zero.
    const int shift = power + decimals;
    std::int64_t whole = 0;
    if (digits == 0 || shift < -kLastPower)
        whole = 0;
    else if (shift < 0)
        whole = digits / kPowersOfTen[-shift];
    else if (shift <= 9)  // digits < 10^9: the product stays below 10^18
        whole = digits * kPowersOfTen[shift];
    else
        throw outOfRange();
    const std::int64_t limit =
        negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                 : std::numeric_limits<std::int32_t>::max();
    if (whole > limit)
        throw outOfRange();
    if (whole == 0)
        return 0.0f;
    const double cut = static_cast<double>(whole) / static_cast<double>(kPowersOfTen[decimals]);
    return static_cast<float>(negative ? -cut : cut);
}

double StoredReal(float value) {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    double stored = static_cast<double>(value);
    if (ec == std::errc())
        std::from_chars(text, end, stored);
    return stored;
}

struct PreparedInsert::Impl {
    Database& db;
    std::string table;
    std::vector<ParamKind> kinds;
    int decimals;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    // Row buffer, bound by address: one slot of each kind per parameter.
    std::vector<std::vector<char>> text;
    std::vector<SQLLEN> indicator;
    std::vector<double> real;
    std::vector<SQLINTEGER> integer;

    Impl(Database& d, std::string_view t, std::vector<ParamKind> k, int dec)
        : db(d), table(t), kinds(std::move(k)), decimals(dec) {}

    void check(SQLRETURN rc, std::string_view what) const {
        if (!SQL_SUCCEEDED(rc))
            throw DatabaseError("结果表 " + table + " " + std::string(what) + "失败(" +
                                Diagnostics(SQL_HANDLE_STMT, stmt) + ")");
    }

    std::size_t slot(int param, ParamKind kind) const {
        if (param < 1 || param > static_cast<int>(kinds.size()) ||
            kinds[static_cast<std::size_t>(param - 1)] != kind)
            throw EngineError("插入结果表 " + table + " 的第" + std::to_string(param) +
                              "个参数类型不符");
        return static_cast<std::size_t>(param - 1);
    }

    void bindText(std::size_t i) {
        auto& buffer = text[i];
        check(SQLBindParameter(stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                               SQL_VARCHAR, static_cast<SQLULEN>(buffer.size()), 0, buffer.data(),
                               static_cast<SQLLEN>(buffer.size()), &indicator[i]),
              "绑定文本参数");
    }
};

PreparedInsert::PreparedInsert(Database& db, std::string_view tableName,
                               std::vector<ParamKind> kinds, int realDecimals)
    : p_(std::make_unique<Impl>(db, TrimTrailingBlanks(tableName), std::move(kinds),
                                realDecimals)) {
    auto dbc = static_cast<SQLHDBC>(db.connectionHandle());
    Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &p_->stmt), SQL_HANDLE_DBC, dbc, "分配SQL语句");
    std::string sql = "INSERT INTO " + QuoteName(p_->table) + " VALUES (";
    for (std::size_t i = 0; i < p_->kinds.size(); ++i)
        sql += i == 0 ? "?" : ",?";
    sql += ");";
    p_->check(SQLPrepare(p_->stmt, reinterpret_cast<SQLCHAR*>(sql.data()),
                         static_cast<SQLINTEGER>(sql.size())),
              "准备插入语句");
    const std::size_t n = p_->kinds.size();
    p_->text.resize(n);
    p_->indicator.assign(n, 0);
    p_->real.assign(n, 0.0);
    p_->integer.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const auto number = static_cast<SQLUSMALLINT>(i + 1);
        switch (p_->kinds[i]) {
            case ParamKind::Text:
                p_->text[i].assign(64, '\0');
                p_->bindText(i);
                break;
            case ParamKind::Real:
                p_->check(SQLBindParameter(p_->stmt, number, SQL_PARAM_INPUT, SQL_C_DOUBLE,
                                           SQL_DOUBLE, 0, 0, &p_->real[i], 0, nullptr),
                          "绑定实数参数");
                break;
            case ParamKind::Integer:
                p_->check(SQLBindParameter(p_->stmt, number, SQL_PARAM_INPUT, SQL_C_SLONG,
                                           SQL_INTEGER, 0, 0, &p_->integer[i], 0, nullptr),
                          "绑定整数参数");
                break;
        }
    }
}

PreparedInsert::~PreparedInsert() {
    // Rows already executed stay in the run's transaction: a failure ends the run, whose
    // connection then rolls them back with everything else of the run.
    if (p_->stmt != SQL_NULL_HSTMT)
        SQLFreeHandle(SQL_HANDLE_STMT, p_->stmt);
}

void PreparedInsert::setText(int param, std::string_view value) {
    const std::size_t i = p_->slot(param, ParamKind::Text);
    const std::string trimmed = TrimTrailingBlanks(value);
    auto& buffer = p_->text[i];
    if (trimmed.size() + 1 > buffer.size()) {
        buffer.assign(trimmed.size() + 1, '\0');
        p_->bindText(i);  // the buffer moved: bind its new address
    }
    std::copy(trimmed.begin(), trimmed.end(), buffer.begin());
    buffer[trimmed.size()] = '\0';
    p_->indicator[i] = static_cast<SQLLEN>(trimmed.size());
}

void PreparedInsert::setReal(int param, float value) {
    const std::size_t i = p_->slot(param, ParamKind::Real);
    if (!std::isfinite(value))
        // Computed from input that no range of the deck refused: say where it landed.
        throw EngineError("结果表 " + p_->table + " 第" + std::to_string(rows_ + 1) + "行第" +
                          std::to_string(param) + "列的结果值 " + std::to_string(value) +
                          " 不是有限数, 请检查原始数据");
    p_->real[i] = StoredReal(TruncateTowardZero(value, p_->decimals));
}

void PreparedInsert::setInteger(int param, int value) {
    p_->integer[p_->slot(param, ParamKind::Integer)] = value;
}

void PreparedInsert::execute() {
    p_->check(SQLExecute(p_->stmt), "插入第" + std::to_string(rows_ + 1) + "行");
    ++rows_;
}

void PreparedInsert::finish() {
    SQLFreeHandle(SQL_HANDLE_STMT, p_->stmt);
    p_->stmt = SQL_NULL_HSTMT;
}

}  // namespace engine
