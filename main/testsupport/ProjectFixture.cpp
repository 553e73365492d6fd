/*
 * Builds and reads test databases with the SQLite C API. TempDir gives each fixture a fresh
 * directory. MakeProject copies the template into it and applies SQL through ExecSql, and
 * QueryText, DumpDatabase and QueryValues read it back. Each call opens its own read-write
 * connection through Db and closes it before returning, so nothing stays open between calls. Every
 * failure surfaces as std::runtime_error.
 */
#include "ProjectFixture.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace vantry::testing {
namespace fs = std::filesystem;

TempDir::TempDir() {
    // The process id and this counter together give names like larkspan-1234-0, then
    // larkspan-1234-1, so instances in one process and concurrent test processes never share a
    // directory.
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("larkspan-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears any leftover directory of the same name from an earlier process that had the same id.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload keeps a destructor from throwing when removal fails.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

fs::path TemplateDatabase() {
    return fs::path(LARKSPAN_BIN_DIR) / "Girdova.mob";
}

namespace {
struct Db {
    explicit Db(const fs::path& file) {
        // Without SQLITE_OPEN_CREATE a missing file fails here instead of becoming an empty
        // database. A null handle after a failed open means allocation failed, and a non-null one
        // must still be closed.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            std::string why = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            throw std::runtime_error("cannot open " + file.string() + ": " + why);
        }
    }
    ~Db() { sqlite3_close(db); }
    sqlite3* db = nullptr;
};
}  // namespace

void ExecSql(const fs::path& database, std::string_view sql) {
    // Returning before opening lets MakeProject with its default empty sql just copy the template.
    if (sql.empty())
        return;
    Db db(database);
    char* err = nullptr;
    const std::string text(sql);
    // sqlite3_exec runs the statements in order and stops at the first failure; the statements
    // before it stay applied.
    if (sqlite3_exec(db.db, text.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string why = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error("fixture SQL failed: " + why + "\n" + text);
    }
}

std::string QueryText(const fs::path& database, std::string_view sql) {
    Db db(database);
    sqlite3_stmt* st = nullptr;
    // Only the first statement of sql is prepared; its length is passed, so the view needs no
    // terminator.
    if (sqlite3_prepare_v2(db.db, sql.data(), static_cast<int>(sql.size()), &st, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error("fixture query failed: " + std::string(sqlite3_errmsg(db.db)));
    std::string out;
    // Only the first row is read; no row or a NULL value leaves the result empty.
    if (sqlite3_step(st) == SQLITE_ROW) {
        const auto* t = sqlite3_column_text(st, 0);
        if (t)
            out = reinterpret_cast<const char*>(t);
    }
    sqlite3_finalize(st);
    return out;
}

namespace {
struct Statement {
    Statement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error("fixture query failed: " + std::string(sqlite3_errmsg(db)) +
                                     "\n" + sql);
    }
    ~Statement() { sqlite3_finalize(st); }
    sqlite3_stmt* st = nullptr;
};

std::string ColumnText(sqlite3_stmt* st, int column) {
    const auto* t = sqlite3_column_text(st, column);
    return t ? reinterpret_cast<const char*>(t) : "";
}
std::string BlobHex(sqlite3_stmt* st, int column) {
    // Each byte becomes two lowercase digits, high half first: byte 165 gives "a5".
    static const char kHex[] = "0123456789abcdef";
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(st, column));
    std::string hex;
    for (int i = 0; i < sqlite3_column_bytes(st, column); ++i) {
        hex += kHex[bytes[i] >> 4];
        hex += kHex[bytes[i] & 15];
    }
    return hex;
}
}  // namespace

std::string DumpDatabase(const fs::path& database) {
    Db db(database);
    std::string out;
    std::vector<std::string> tables;
    {
        // Sorting by type, name and sql keeps the dump independent of the order objects were
        // created in.
        Statement schema(db.db,
                         "SELECT type, name, sql FROM sqlite_master ORDER BY type, name, sql");
        while (sqlite3_step(schema.st) == SQLITE_ROW) {
            out += ColumnText(schema.st, 0) + " " + ColumnText(schema.st, 1) + ": " +
                   ColumnText(schema.st, 2) + "\n";
            if (ColumnText(schema.st, 0) == "table")
                tables.push_back(ColumnText(schema.st, 1));
        }
    }
    for (const std::string& table : tables) {
        // Embedded quotes are doubled, so a table named a"b is selected as "a""b".
        std::string quoted = "\"";
        for (char c : table)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        quoted += "\"";
        Statement all(db.db, "SELECT * FROM " + quoted);
        while (sqlite3_step(all.st) == SQLITE_ROW) {
            out += table + ":";
            for (int c = 0; c < sqlite3_column_count(all.st); ++c) {
                const int type = sqlite3_column_type(all.st, c);
                char real[40] = "";
                if (type == SQLITE_FLOAT)
                    std::snprintf(real, sizeof real, "%.17g", sqlite3_column_double(all.st, c));
                // The type tag keeps integer 1, real 1 and text "1" distinct, as " i:1", " r:1"
                // and " t:1".
                out += type == SQLITE_NULL      ? std::string(" NULL")
                       : type == SQLITE_FLOAT   ? std::string(" r:") + real
                       : type == SQLITE_BLOB    ? " b:" + BlobHex(all.st, c)
                       : type == SQLITE_INTEGER ? " i:" + ColumnText(all.st, c)
                                                : " t:" + ColumnText(all.st, c);
            }
            out += "\n";
        }
    }
    return out;
}

std::vector<std::vector<StoredValue>> QueryValues(const fs::path& database, std::string_view sql) {
    Db db(database);
    Statement query(db.db, std::string(sql));
    std::vector<std::vector<StoredValue>> rows;
    while (sqlite3_step(query.st) == SQLITE_ROW) {
        std::vector<StoredValue> row;
        for (int c = 0; c < sqlite3_column_count(query.st); ++c) {
            StoredValue v;
            // The type is read before any value accessor, because a conversion in those accessors
            // can change what a later type query reports. Blobs and NULLs keep only the type.
            v.type = sqlite3_column_type(query.st, c);
            if (v.type == SQLITE_INTEGER)
                v.integer = sqlite3_column_int64(query.st, c);
            else if (v.type == SQLITE_FLOAT)
                v.real = sqlite3_column_double(query.st, c);
            else if (v.type == SQLITE_TEXT)
                v.text = ColumnText(query.st, c);
            row.push_back(v);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

fs::path MakeProject(const fs::path& dir, std::string_view sql, std::string_view fileName) {
    const fs::path file = dir / fileName;
    // The target directory may not exist yet; overwrite_existing lets a second call with the same
    // name replace the earlier project.
    fs::create_directories(dir);
    fs::copy_file(TemplateDatabase(), file, fs::copy_options::overwrite_existing);
    ExecSql(file, sql);
    return file;
}

}  // namespace vantry::testing
