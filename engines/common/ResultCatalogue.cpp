/*
 * Holds the column lists of the three engines' result tables, turns a table definition into its
 * Create Table statement, and finds a table by name across all three engines. Each catalogue is a
 * function-local static, built on the first call and never changed afterwards, so the references
 * and pointers handed out stay valid for the rest of the program. TablesToDrop draws two of its
 * names from RetiredTables, and FindTable and ColumnNames search the three catalogues in turn:
 * Forsel, then Tendra, then Armaton.
 */
#include "engines/common/ResultCatalogue.h"

namespace engine {

// Only the character ' ' counts as a blank, so a tab or other whitespace is kept. An empty text or
// one made only of blanks gives an empty string; "梁号  " gives "梁号".
std::string TrimTrailingBlanks(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    return std::string(text.substr(0, end));
}

// The name goes between the brackets exactly as given, with nothing inside it changed.
std::string QuoteName(std::string_view name) {
    std::string quoted = "[";
    quoted.append(name).append("]");
    return quoted;
}

// A table named 内力表 with the columns 梁号 varchar(8) and 汽车 double gives "Create Table [内力表] ([梁号]
// varchar(8),[汽车] double)". A table with no columns gives "Create Table [内力表] ()".
std::string CreateTableSql(const TableDefinition& table) {
    std::string sql = "Create Table " + QuoteName(TrimTrailingBlanks(table.name)) + " (";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        // The comma goes before every column except the first, so no comma follows the last
        // column.
        if (i > 0)
            sql += ",";
        sql += QuoteName(TrimTrailingBlanks(table.columns[i].name)) + " " +
               TrimTrailingBlanks(table.columns[i].type);
    }
    return sql + ")";
}

namespace results {

namespace {

// Copies the name into an owned string, so a string_view table name does not have to outlive the
// catalogue.
TableDefinition Table(std::string_view name, std::vector<ColumnDefinition> columns) {
    return {std::string(name), std::move(columns)};
}

// Tendra's key and number types.
constexpr const char* kKey = "varchar(10)";
constexpr const char* kReal = "double";
constexpr const char* kInt = "integer";

// Tendra's service-stress table and transient-stress table are both built from this function, so
// their columns are identical in name, type and order.
std::vector<ColumnDefinition> StressColumns() {
    return {{"梁号", kKey},      {"截面", kKey},        {"节线", kKey},       {"砼正应力", kReal},
            {"砼剪应力", kReal}, {"砼主拉应力", kReal}, {"砼主压应力", kReal}};
}

}  // namespace

// Forsel's types are written out literally instead of through kKey. Its key columns are
// varchar(8), except 梁号 of the influence-line table, which is varchar(10).
const ResultCatalogue& ForselTables() {
    static const ResultCatalogue catalogue = {
        Table(kInfluenceLineTable,
              {{"梁号", "varchar(10)"}, {"横坐标", "double"}, {"影响线值", "double"}}),
        Table(kDistributionTable, {{"梁号", "varchar(8)"},
                                   {"位置", "varchar(8)"},
                                   {"汽车", "double"},
                                   {"特载", "double"},
                                   {"步道人群", "double"},
                                   {"全桥人群", "double"},
                                   {"步道恒重", "double"},
                                   {"栏杆恒重", "double"},
                                   {"铺装恒重", "double"}}),
        Table(kInternalForceTable, {{"梁号", "varchar(8)"},
                                    {"截面位置", "varchar(8)"},
                                    {"内力种类", "varchar(8)"},
                                    {"汽车", "double"},
                                    {"步道人群", "double"},
                                    {"满桥人群", "double"},
                                    {"桥面", "double"},
                                    {"特载", "double"},
                                    {"预制砼梁", "double"},
                                    {"现浇砼", "double"},
                                    {"特载组合", "double"},
                                    {"满人组合", "double"},
                                    {"全部恒载组合", "double"},
                                    {"基本组合", "double"},
                                    {"正常使用状态标准值组合", "double"},
                                    {"作用短期效应组合", "double"},
                                    {"作用长期效应组合", "double"}}),
    };
    return catalogue;
}

// Every key column here is kKey (varchar(10)) and every number is kReal, with two exceptions: 节线号
// of the inclined-crack table is kInt, and 截面位置 of the shear-check table is kReal.
const ResultCatalogue& TendraTables() {
    static const ResultCatalogue catalogue = {
        Table(kNodeLineTable, {{"梁号", kKey},
                               {"截面位置", kKey},
                               {"节线号", kReal},
                               {"节线高", kReal},
                               {"节线宽", kReal}}),
        Table(kSectionPropertyTable, {{"梁号", kKey},
                                      {"截面位置", kKey},
                                      {"截面特性类别", kKey},
                                      {"毛截面", kReal},
                                      {"净截面", kReal},
                                      {"换算截面", kReal},
                                      {"全净截面", kReal},
                                      {"全换算截面", kReal}}),
        Table(kTendonCentroidTable, {{"梁号", kKey}, {"截面位置", kKey}, {"钢束重心", kReal}}),
        Table(kBendingCheckTable, {{"梁号", kKey},
                                   {"截面", kKey},
                                   {"结构抗力", kReal},
                                   {"作用效应", kReal},
                                   {"受压区高度", kReal}}),
        Table(kNormalCrackTable, {{"梁号", kKey},
                                  {"截面", kKey},
                                  {"作用短期效应组合应力", kReal},
                                  {"作用长期效应组合应力", kReal},
                                  {"预加力产生应力", kReal}}),
        Table(kInclinedCrackTable,
              {{"梁号", kKey}, {"截面", kKey}, {"节线号", kInt}, {"主拉应力", kReal}}),
        Table(kServiceStressTable, StressColumns()),
        Table(kStirrupSpacingTable, {{"梁号", kKey}, {"截面", kKey}, {"箍筋间距", kReal}}),
        Table(kTendonStressTable, {{"梁号", kKey},
                                   {"截面", kKey},
                                   {"束号", kKey},
                                   {"控制应力", kReal},
                                   {"锚固应力", kReal},
                                   {"永存应力", kReal},
                                   {"最大应力", kReal}}),
        Table(kTransientStressTable, StressColumns()),
        Table(kGuidePointTable, {{"梁号", kKey},
                                 {"束号", kKey},
                                 {"X1", kReal},
                                 {"Y1", kReal},
                                 {"X2", kReal},
                                 {"Y2", kReal},
                                 {"X3", kReal},
                                 {"Y3", kReal},
                                 {"X4", kReal},
                                 {"Y4", kReal},
                                 {"X5", kReal},
                                 {"Y5", kReal}}),
        Table(kShearCheckTable, {{"梁号", kKey},
                                 {"截面位置", kReal},
                                 {"抗剪承载力", kReal},
                                 {"剪力设计值", kReal},
                                 {"箍筋间距", kReal},
                                 {"箍筋面积", kReal}}),
        Table(kDeflectionTable, {{"梁号", kKey},
                                 {"预制梁自重", kReal},
                                 {"初始预应力", kReal},
                                 {"有效预应力", kReal},
                                 {"现浇砼部分", kReal},
                                 {"桥面系", kReal},
                                 {"徐变", kReal},
                                 {"作用短期组合", kReal},
                                 {"作用长期组合", kReal},
                                 {"特载", kReal},
                                 {"预制梁及初始应力", kReal},
                                 {"全部恒载及有效应力", kReal}}),
        Table(kMaterialTable,
              {{"梁号", kKey}, {"预制梁砼", kReal}, {"现浇砼", kReal}, {"预应力钢束重", kReal}}),
    };
    return catalogue;
}

// Armaton spells its types differently ("int", "NCHAR VARYING(10)"). CreateTableSql only trims
// their trailing blanks and writes them into the statement unchanged.
const ResultCatalogue& ArmatonTables() {
    static const ResultCatalogue catalogue = {
        Table(kFlexureDesignTable, {{"梁号", "int"},
                                    {"截面", "NCHAR VARYING(10)"},
                                    {"上缘钢筋面积", "double"},
                                    {"上缘钢筋根数", "int"},
                                    {"下缘钢筋面积", "double"},
                                    {"下缘钢筋根数", "int"}}),
        Table(kCrackDesignTable, {{"梁号", "int"},
                                  {"下缘钢筋面积", "double"},
                                  {"下缘钢筋根数", "int"},
                                  {"配筋率", "double"}}),
        Table(kShearDesignTable, {{"梁号", "int"},
                                  {"箍筋间距", "double"},
                                  {"抗剪钢筋位置", "double"},
                                  {"抗剪钢筋面积", "double"},
                                  {"抗剪钢筋根数", "int"}}),
    };
    return catalogue;
}

// The strings are literals, so the views never dangle.
const std::vector<std::string_view>& RetiredTables() {
    static const std::vector<std::string_view> tables = {"受压区高度表",
                                                         "永久作用标准值组合应力表"};
    return tables;
}

const std::vector<std::string_view>& TablesToDrop() {
    // The retired list is fetched first so that its two elements can be placed inside this list's
    // initializer. They end up in positions 16 and 17, between 抗裂设计 and 正常使用极限状态斜截面抗裂验算表.
    const std::vector<std::string_view>& retired = RetiredTables();
    // The list has 22 names: each of the 20 catalogue tables exactly once, plus the two retired
    // tables. A table added to a catalogue has to be added here as well, or it will not be dropped
    // before a computation.
    static const std::vector<std::string_view> tables = {
        kInfluenceLineTable, kDistributionTable,    kInternalForceTable,  kMaterialTable,
        kBendingCheckTable,  kShearCheckTable,      kServiceStressTable,  kTransientStressTable,
        kGuidePointTable,    kTendonStressTable,    kTendonCentroidTable, kStirrupSpacingTable,
        kNodeLineTable,      kShearDesignTable,     kCrackDesignTable,    retired[0],
        retired[1],          kInclinedCrackTable,   kNormalCrackTable,    kFlexureDesignTable,
        kDeflectionTable,    kSectionPropertyTable,
    };
    return tables;
}

const TableDefinition* FindTable(std::string_view name) {
    // Only the wanted name is trimmed. The catalogue names are stored without trailing blanks, so
    // a plain equality test is enough: "内力表 " finds 内力表.
    const std::string wanted = TrimTrailingBlanks(name);
    // Taking the address of each catalogue calls its function, which builds that catalogue on
    // first use. The first table whose name matches is returned, and the returned pointer refers
    // to an element of a static vector that never changes.
    for (const ResultCatalogue* catalogue : {&ForselTables(), &TendraTables(), &ArmatonTables()})
        for (const TableDefinition& table : *catalogue)
            if (table.name == wanted)
                return &table;
    return nullptr;
}

// The names are copied into the result. An unknown table gives an empty vector, so a caller cannot
// tell that case apart from a table defined with no columns.
std::vector<std::string> ColumnNames(std::string_view table) {
    std::vector<std::string> names;
    if (const TableDefinition* t = FindTable(table))
        for (const ColumnDefinition& c : t->columns)
            names.push_back(c.name);
    return names;
}

}  // namespace results

}  // namespace engine
