#pragma once
// Test projects in a few lines: a copy of the template database in a temporary directory
// with SQL applied to it. Plain C++ on SQLite, for the main program's and the engines' tests.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vantry::testing {

// A directory under the system's temporary directory, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// The template database of the build's program directory.
std::filesystem::path TemplateDatabase();

// Copies the template to dir/fileName, applies sql (any number of statements) and returns
// the project's path. Throws std::runtime_error naming the failing statement.
std::filesystem::path MakeProject(const std::filesystem::path& dir, std::string_view sql = {},
                                  std::string_view fileName = "test.vty");

// A saved special vehicle of three 140 kN axles (特载信息 GT1 1.8 m), its axle table and the
// loads row's axle count, for a project made from the template.
inline constexpr const char* kSpecialVehicleSql =
    "create table 特载信息 (GT1 double,GT2 double,GT3 double,GT4 double,GT5 double,"
    "GT6 double,GT7 double,特载轴位个数 double);"
    "insert into 特载信息 values (1.8,4,0.6,1.2,0.5,0.5,2,3);"
    "create table 特载轴位个数 (编号 int,坐标 double,轴重 double);"
    "insert into 特载轴位个数 values (1,0,140),(2,1.4,140),(3,8.4,140);"
    "update 荷载信息 set 特载轴位个数=3;";

// Runs statements on an existing database file.
void ExecSql(const std::filesystem::path& database, std::string_view sql);
// The first column of the first row of a query, as text ("" when there is no row).
std::string QueryText(const std::filesystem::path& database, std::string_view sql);
// The schema (every table, view, index and trigger with its SQL, by name) and every table's
// rows in storage order, each value with its type, one line each: two databases with equal
// dumps hold the same tables and rows.
std::string DumpDatabase(const std::filesystem::path& database);

// A value as SQLite holds it.
struct StoredValue {
    int type = 0;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    long long integer = 0;
    double real = 0;
    std::string text;  // a text's bytes
};
// Every row of a query, each value as stored.
std::vector<std::vector<StoredValue>> QueryValues(const std::filesystem::path& database,
                                                  std::string_view sql);

}  // namespace vantry::testing
