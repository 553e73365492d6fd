#pragma once
// The engines' result tables in one place: each table's name and its columns with their
// declared types, in the order the table is created. The engines create and fill their
// tables from it, the main program drops them before a computation and shows them from it.
// Plain C++ without a database: the main program includes it as well.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ColumnDefinition {
    std::string name;  // Chinese column name, UTF-8
    std::string type;  // "varchar(10)", "double", "int", ...
};

struct TableDefinition {
    std::string name;
    std::vector<ColumnDefinition> columns;  // in the table's column order
};

using ResultCatalogue = std::vector<TableDefinition>;

// Create Table [name] ([c1] t1,[c2] t2,...): no blank after a comma, one between name and
// type; trailing blanks of names and types dropped.
// A name as the decks and tables keep it: trailing blanks dropped; bracketed for SQL.
std::string TrimTrailingBlanks(std::string_view text);
std::string QuoteName(std::string_view name);

std::string CreateTableSql(const TableDefinition& table);

namespace results {

// Forsel: load distribution and internal forces.
inline constexpr std::string_view kInfluenceLineTable = "横向分配影响线";
inline constexpr std::string_view kDistributionTable = "横向分配系数";
inline constexpr std::string_view kInternalForceTable = "内力表";

// Tendra: prestressed design and checks.
inline constexpr std::string_view kNodeLineTable = "节线特性表";
inline constexpr std::string_view kSectionPropertyTable = "截面特性表";
inline constexpr std::string_view kTendonCentroidTable = "钢束重心表";
inline constexpr std::string_view kBendingCheckTable = "承载能力极限状态抗弯验算表";
inline constexpr std::string_view kNormalCrackTable = "正常使用极限状态正截面抗裂验算表";
inline constexpr std::string_view kInclinedCrackTable = "正常使用极限状态斜截面抗裂验算表";
inline constexpr std::string_view kServiceStressTable = "持久状况应力验算表";
inline constexpr std::string_view kStirrupSpacingTable = "箍筋间距表";
inline constexpr std::string_view kTendonStressTable = "钢束应力表";
inline constexpr std::string_view kTransientStressTable = "短暂状况应力验算表";
inline constexpr std::string_view kGuidePointTable = "钢束导线点坐标表";
inline constexpr std::string_view kShearCheckTable = "承载能力极限状态斜截面抗剪表";
inline constexpr std::string_view kDeflectionTable = "主梁挠度表";
inline constexpr std::string_view kMaterialTable = "材料数量表";

// Armaton: reinforced-concrete design.
inline constexpr std::string_view kFlexureDesignTable = "正截面抗弯设计";
inline constexpr std::string_view kCrackDesignTable = "抗裂设计";
inline constexpr std::string_view kShearDesignTable = "抗剪设计";

// Forsel's three tables, in lookup order.
const ResultCatalogue& ForselTables();
// Tendra's fourteen tables, 节线特性表 first and then in the order in which the engine
// writes the other thirteen.
const ResultCatalogue& TendraTables();
// Armaton's three tables, in the order it writes them.
const ResultCatalogue& ArmatonTables();

// Tables of older project files that no engine writes any more.
const std::vector<std::string_view>& RetiredTables();

// Every table a computation replaces, the retired ones included, in the order the main
// program drops them before the engines run.
const std::vector<std::string_view>& TablesToDrop();

// The definition of a table of any engine (trailing blanks of the name ignored); nullptr
// for another name.
const TableDefinition* FindTable(std::string_view name);

// The columns of a table of any engine, in its order; empty for another name.
std::vector<std::string> ColumnNames(std::string_view table);

}  // namespace results

}  // namespace engine
