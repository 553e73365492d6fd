#include "ProjectFixture.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>

namespace vantry::testing {
namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("larkspan-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

fs::path TemplateDatabase() {
    return fs::path(LARKSPAN_BIN_DIR) / "Girdova.mob";
}

namespace {
struct Db {
    explicit Db(const fs::path& file) {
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
    if (sql.empty())
        return;
    Db db(database);
    char* err = nullptr;
    const std::string text(sql);
    if (sqlite3_exec(db.db, text.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string why = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error("fixture SQL failed: " + why + "\n" + text);
    }
}

std::string QueryText(const fs::path& database, std::string_view sql) {
    Db db(database);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.db, sql.data(), static_cast<int>(sql.size()), &st, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error("fixture query failed: " + std::string(sqlite3_errmsg(db.db)));
    std::string out;
    if (sqlite3_step(st) == SQLITE_ROW) {
        const auto* t = sqlite3_column_text(st, 0);
        if (t)
            out = reinterpret_cast<const char*>(t);
    }
    sqlite3_finalize(st);
    return out;
}

fs::path MakeProject(const fs::path& dir, std::string_view sql, std::string_view fileName) {
    const fs::path file = dir / fileName;
    fs::create_directories(dir);
    fs::copy_file(TemplateDatabase(), file, fs::copy_options::overwrite_existing);
    ExecSql(file, sql);
    return file;
}

}  // namespace vantry::testing
