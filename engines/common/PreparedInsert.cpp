/*
 * Writes rows to one result table through a single prepared INSERT whose parameters are bound
 * once, by address, to per-parameter slots held in Impl. The constructor prepares the statement
 * and binds every slot. For each row, the set calls fill the slots after checking each parameter's
 * number and kind, and execute writes the row and counts it. A text slot's buffer may grow, and is
 * then bound again at its new address. finish frees the statement; the destructor frees it only
 * when finish has not.
 */
#include "engines/common/PreparedInsert.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engines/common/DecimalCut.h"
#include "engines/common/OdbcFailure.h"
#include "engines/common/ResultCatalogue.h"
#include "engines/common/odbcsqlite/OdbcSqlite.h"

namespace engine {

using namespace odbcsqlite;

// Holds the statement and the buffers it is bound to. The outer vectors are sized once in the
// constructor, before any binding, and never resized after, so the element addresses handed to the
// driver stay valid for every execute.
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

    // Maps a 1-based parameter number to its slot index and refuses a number outside
    // 1..kinds.size() or a slot of another kind. With kinds {Text, Real}, setReal(2, …) uses index
    // 1, while setReal(1, …) throws.
    std::size_t slot(int param, ParamKind kind) const {
        if (param < 1 || param > static_cast<int>(kinds.size()) ||
            kinds[static_cast<std::size_t>(param - 1)] != kind)
            throw EngineError("插入结果表 " + table + " 的第" + std::to_string(param) +
                              "个参数类型不符");
        return static_cast<std::size_t>(param - 1);
    }

    // Binds slot i's text buffer with its current size as both column size and buffer length, and
    // the slot's indicator as the length the driver reads. It is called again whenever setText
    // reallocates the buffer.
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
    // The statement handle does not exist yet, so a failed allocation reports the connection's
    // diagnostics.
    Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &p_->stmt), SQL_HANDLE_DBC, dbc, "分配SQL语句");
    // One placeholder per kind: three kinds give INSERT INTO <quoted table> VALUES (?,?,?);.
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
                // Each text slot starts at 64 bytes, and setText enlarges it when a value needs
                // more.
                p_->text[i].assign(64, '\0');
                p_->bindText(i);
                break;
            case ParamKind::Real:
                // Real and integer slots are bound with no indicator, so their values are never
                // sent as null.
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
    // The terminator needs one more byte, so a 64-byte text in a 64-byte buffer grows it to 65 and
    // triggers a rebind.
    if (trimmed.size() + 1 > buffer.size()) {
        buffer.assign(trimmed.size() + 1, '\0');
        p_->bindText(i);  // the buffer moved: bind its new address
    }
    std::copy(trimmed.begin(), trimmed.end(), buffer.begin());
    buffer[trimmed.size()] = '\0';
    // The driver takes the text's length from the indicator, which excludes the terminator.
    p_->indicator[i] = static_cast<SQLLEN>(trimmed.size());
}

void PreparedInsert::setReal(int param, float value) {
    const std::size_t i = p_->slot(param, ParamKind::Real);
    if (!std::isfinite(value))
        // Computed from input that no range of the deck refused: say where it landed.
        throw EngineError("结果表 " + p_->table + " 第" + std::to_string(rows_ + 1) + "行第" +
                          std::to_string(param) + "列的结果值 " + std::to_string(value) +
                          " 不是有限数, 请检查原始数据");
    // The float is widened to double and passed through StoredCut with the table's decimals before
    // it lands in the bound slot.
    p_->real[i] = StoredCut(value, p_->decimals);
}

// Only the slot's number and kind are checked; any int is stored as it stands.
void PreparedInsert::setInteger(int param, int value) {
    p_->integer[p_->slot(param, ParamKind::Integer)] = value;
}

void PreparedInsert::execute() {
    // The message names the row being written, one past the rows already counted, because rows_
    // grows only after the insert succeeds.
    p_->check(SQLExecute(p_->stmt), "插入第" + std::to_string(rows_ + 1) + "行");
    ++rows_;
}

void PreparedInsert::finish() {
    // Resetting the handle keeps the destructor from freeing it a second time.
    SQLFreeHandle(SQL_HANDLE_STMT, p_->stmt);
    p_->stmt = SQL_NULL_HSTMT;
}

}  // namespace engine
