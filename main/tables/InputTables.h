#pragma once
// The project's input tables, defined once: every table of the template database with its
// columns in their stored order, declared types, row model and the template's row. The
// template Girdova.mob is built from this, and the upgrade at open adds the columns that
// older project files lack. Plain C++: the engines' tests use it too.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "main/tables/TableNames.h"

namespace vantry {

enum class TableKind {
    Settings,  // exactly one row
    Items,     // one row per item, key 1..n in the first column
};

struct ColumnDef {
    std::string name;
    std::string declType;       // as declared: "int", "double", "NCHAR VARYING(50)" ...
    std::string templateValue;  // the template row's value as SQL literal ("" = NULL/0)
    bool addedLater = false;    // older project files may lack it; it stands last
};

struct TableDef {
    std::string name;
    TableKind kind;
    std::vector<ColumnDef> columns;  // in stored order
};

// Every template table, in a fixed order.
const std::vector<TableDef>& InputTables();
// The template table of that exact name, or nullptr.
const TableDef* FindInputTable(std::string_view name);

// "Create Table [name] ([col] type, ...)".
std::string CreateTableSql(const TableDef& table);
// The insert of the template row of a settings table ("" for an item table).
std::string TemplateRowSql(const TableDef& table);

// The names of the tables made from a number (SectionNodeTableName, SectionHbtTableName,
// EdgeLayerTableName, MiddleLayerTableName) are TableNames.h's, included here.
// Declared column lists of the tables that dialogs create.
inline constexpr std::string_view kSectionNodeColumns =
    "(变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 double)";
inline constexpr std::string_view kLayerTableColumns =
    "(本层钢束编号 int,左锚点至支点距离 double,钢束面积 double,孔道面积 double)";
inline constexpr std::string_view kSpecialVehicleColumns =
    "(GT1 double,GT2 double,GT3 double,GT4 double,GT5 double,GT6 double,GT7 double,"
    "特载轴位个数 double)";
inline constexpr std::string_view kAxleTableColumns = "(编号 int,坐标 double,轴重 double)";

// Writes a new template database at path (which must not exist). Throws std::runtime_error.
void BuildTemplateDatabase(const std::filesystem::path& path);

}  // namespace vantry
