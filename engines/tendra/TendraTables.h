#pragma once
// Tendra's fourteen result tables (their names and columns in engines/common/ResultCatalogue):
// the row of each table as the engine gathers it, and one writer per table. Rows hold the stored
// units (kN, kN·m, MPa, m, cm, cm², t); keys are plain texts ("边梁", "跨中截面", "面积"), stored
// without trailing blanks. Each writer re-creates nothing: it runs right after DefineResultTable
// has dropped and created its table, prepares its insert once and executes it for every row; all
// tables of a run are committed together when it ends (after a tendon stop: the node-line tables of
// the girder kinds designed before it).
// Reals are cut toward zero to three decimals (材料数量表: four).

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engines/common/EngineDatabase.h"

namespace tendra {

// The table names of the catalogue.
using engine::results::kBendingCheckTable;
using engine::results::kDeflectionTable;
using engine::results::kGuidePointTable;
using engine::results::kInclinedCrackTable;
using engine::results::kMaterialTable;
using engine::results::kNodeLineTable;
using engine::results::kNormalCrackTable;
using engine::results::kSectionPropertyTable;
using engine::results::kServiceStressTable;
using engine::results::kShearCheckTable;
using engine::results::kStirrupSpacingTable;
using engine::results::kTendonCentroidTable;
using engine::results::kTendonStressTable;
using engine::results::kTransientStressTable;

// The fourteen tables with their columns (engine::results::TendraTables()).
const engine::ResultCatalogue& TendraCatalogue();

// Drops and creates one of the fourteen tables. Another name throws engine::EngineError.
void DefineResultTable(engine::Database& db, std::string_view tableName);

// 节线特性表
struct NodeLineRow {
    std::string girderKey;  // 梁号
    std::string section;    // 截面位置
    int nodeLine = 0;       // 节线号 1..NL+2 (stored as a real)
    float height = 0;       // 节线高, m
    float width = 0;        // 节线宽, m
};

// 截面特性表
struct SectionPropertyRow {
    std::string girderKey;
    std::string section;
    std::string kind;  // 截面特性类别: "面积", "重心" or "惯矩"
    // 毛截面, 净截面, 换算截面, 全净截面, 全换算截面
    std::array<float, 5> value{};
};

// 钢束重心表
struct TendonCentroidRow {
    std::string girderKey;
    std::string section;
    float centroid = 0;  // 钢束重心, m
};

// 承载能力极限状态抗弯验算表
struct BendingCheckRow {
    std::string girderKey;
    std::string section;
    float resistance = 0;        // 结构抗力, kN·m
    float effect = 0;            // 作用效应, kN·m
    float compressionDepth = 0;  // 受压区高度, m
};

// 正常使用极限状态正截面抗裂验算表
struct NormalCrackRow {
    std::string girderKey;
    std::string section;
    float shortTerm = 0;  // σst, MPa
    float longTerm = 0;   // σlt, MPa
    float prestress = 0;  // σpc, MPa
};

// 正常使用极限状态斜截面抗裂验算表
struct InclinedCrackRow {
    std::string girderKey;
    std::string section;
    int nodeLine = 0;
    float principalTension = 0;  // 主拉应力, MPa
};

// 持久状况应力验算表 and 短暂状况应力验算表
struct StressCheckRow {
    std::string girderKey;
    std::string section;
    int nodeLine = 0;                // 节线, stored as its decimal text
    float normal = 0;                // 砼正应力, MPa
    float shear = 0;                 // 砼剪应力, MPa
    float principalTension = 0;      // 砼主拉应力, MPa
    float principalCompression = 0;  // 砼主压应力, MPa
};

// 箍筋间距表
struct StirrupSpacingRow {
    std::string girderKey;
    std::string section;
    float spacing = 0;  // 箍筋间距, cm
};

// 钢束应力表
struct TendonStressRow {
    std::string girderKey;
    std::string section;
    int tendon = 0;       // 束号, stored as its decimal text
    float control = 0;    // 控制应力, MPa
    float anchored = 0;   // 锚固应力, MPa
    float effective = 0;  // 永存应力, MPa
    float maximum = 0;    // 最大应力, MPa
};

// 钢束导线点坐标表
struct GuidePointRow {
    std::string girderKey;
    int tendon = 0;  // 束号
    // X1, Y1, X2, Y2, X3, Y3, X4, Y4, X5 (radius), Y5 (angle, degrees)
    std::array<float, 10> value{};
};

// 承载能力极限状态斜截面抗剪表
struct ShearCheckRow {
    std::string girderKey;
    float position = 0;        // 截面位置, m from the support
    float resistance = 0;      // 抗剪承载力, kN
    float designShear = 0;     // 剪力设计值, kN
    float stirrupSpacing = 0;  // 箍筋间距, cm
    float stirrupArea = 0;     // 箍筋面积, cm²
};

// 主梁挠度表
struct DeflectionRow {
    std::string girderKey;
    // 预制梁自重 .. 全部恒载及有效应力, m
    std::array<float, 11> value{};
};

// 材料数量表
struct MaterialRow {
    std::string girderKey;
    float precastConcrete = 0;  // 预制梁砼, m³
    float castConcrete = 0;     // 现浇砼, m³
    float tendonWeight = 0;     // 预应力钢束重, t
};

void InsertNodeLines(engine::Database& db, const std::vector<NodeLineRow>& rows);
void InsertSectionProperties(engine::Database& db, const std::vector<SectionPropertyRow>& rows);
void InsertTendonCentroids(engine::Database& db, const std::vector<TendonCentroidRow>& rows);
void InsertBendingCheck(engine::Database& db, const std::vector<BendingCheckRow>& rows);
void InsertNormalCrackCheck(engine::Database& db, const std::vector<NormalCrackRow>& rows);
void InsertInclinedCrackCheck(engine::Database& db, const std::vector<InclinedCrackRow>& rows);
void InsertServiceStressCheck(engine::Database& db, const std::vector<StressCheckRow>& rows);
void InsertStirrupSpacing(engine::Database& db, const std::vector<StirrupSpacingRow>& rows);
void InsertTendonStresses(engine::Database& db, const std::vector<TendonStressRow>& rows);
void InsertTransientStressCheck(engine::Database& db, const std::vector<StressCheckRow>& rows);
void InsertTendonGuidePoints(engine::Database& db, const std::vector<GuidePointRow>& rows);
void InsertShearCheck(engine::Database& db, const std::vector<ShearCheckRow>& rows);
void InsertDeflections(engine::Database& db, const std::vector<DeflectionRow>& rows);
void InsertMaterialQuantities(engine::Database& db, const std::vector<MaterialRow>& rows);

// The rows of the thirteen tables that the main program gathers in its girder loop, in
// gathering order (edge girder first). 节线特性表's rows are gathered by the tendon design.
struct RowStore {
    std::vector<NodeLineRow> nodeLines;
    std::vector<SectionPropertyRow> sectionProperties;
    std::vector<TendonCentroidRow> tendonCentroids;
    std::vector<BendingCheckRow> bendingChecks;
    std::vector<NormalCrackRow> normalCrackChecks;
    std::vector<InclinedCrackRow> inclinedCrackChecks;
    std::vector<StressCheckRow> serviceStresses;
    std::vector<StirrupSpacingRow> stirrupSpacings;
    std::vector<TendonStressRow> tendonStresses;
    std::vector<StressCheckRow> transientStresses;
    std::vector<GuidePointRow> guidePoints;
    std::vector<ShearCheckRow> shearChecks;
    std::vector<DeflectionRow> deflections;
    std::vector<MaterialRow> materials;
};

// 节线特性表 re-created and filled with every node-line row gathered so far.
void WriteNodeLineTable(engine::Database& db, const RowStore& rows);
// The other thirteen tables, each re-created and filled, in the main program's order.
void WriteResultTables(engine::Database& db, const RowStore& rows);

}  // namespace tendra
