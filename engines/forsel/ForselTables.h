#pragma once
// Forsel's result tables: the catalogue and one writer per table. Each writer runs once per
// run with all rows of its table, right after DefineResultTable has re-created it.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engines/common/EngineDatabase.h"

namespace forsel {

// The table names of the catalogue.
using engine::results::kDistributionTable;
using engine::results::kInfluenceLineTable;
using engine::results::kInternalForceTable;

// The three tables with their columns (engine::results::ForselTables()).
const engine::ResultCatalogue& ForselCatalogue();

// Drops and creates one of the three tables. Another name throws engine::EngineError.
void DefineResultTable(engine::Database& db, std::string_view tableName);

// The girder key "1号梁", "2号梁", ...
std::string GirderKey(int girder);

struct InfluenceLineRow {
    std::string girderKey;  // 梁号
    float abscissa;         // 横坐标 (m)
    float ordinate;         // 影响线值
};

struct DistributionCoefficientRow {
    std::string girderKey;  // 梁号
    std::string position;   // 位置: "跨中" or "支点"
    // 汽车, 特载, 步道人群, 全桥人群, 步道恒重, 栏杆恒重, 铺装恒重
    std::array<float, 7> coefficient;
};

struct InternalForceRow {
    std::string girderKey;  // 梁号
    std::string section;  // 截面位置: "支点截面", "1/8截面", "1/4截面", "3/8截面", "跨中截面"
    std::string forceKind;  // 内力种类: "弯矩", "剪力", "剪力相应弯矩"
    // 汽车 .. 作用长期效应组合, the fourteen real columns in table order (kN, kN·m)
    std::array<float, 14> value;
};

// Reals cut toward zero to three decimals (内力表: two); the rows join the run's transaction.
void InsertInfluenceLines(engine::Database& db, const std::vector<InfluenceLineRow>& rows);
void InsertDistributionCoefficients(engine::Database& db,
                                    const std::vector<DistributionCoefficientRow>& rows);
void InsertInternalForces(engine::Database& db, const std::vector<InternalForceRow>& rows);

}  // namespace forsel
