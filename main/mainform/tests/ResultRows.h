#pragma once
// Result rows of the T-girder example (five girders, edge and middle girders checked apart)
// as the engines store them, for the tests of the result page and its diagrams: the first
// girder's forces for every section from 支点截面; the edge girder's flexural check from
// 跨中截面 (five rows) and two rows of the middle girder's, fewer than its diagram needs;
// the crack check per section; node lines, principal tension and the persistent stresses
// at every node line (four) and the transient ones (three) per section; two tendons.
// The node lines and the principal tension are stored for 跨中截面 and 1/4截面 only.

#include <initializer_list>
#include <string>
#include <string_view>

#include "engines/common/ResultCatalogue.h"

namespace vantry::testing {

// The tables as the engines create them (names, columns and types of their catalogue).
inline std::string CreateResultTables(std::initializer_list<std::string_view> tables) {
    std::string sql;
    for (std::string_view table : tables)
        sql += engine::CreateTableSql(*engine::results::FindTable(table)) + ";\n";
    return sql;
}

inline const std::string kResultRows = CreateResultTables({
                                           engine::results::kInternalForceTable,
                                           engine::results::kInfluenceLineTable,
                                           engine::results::kBendingCheckTable,
                                           engine::results::kNormalCrackTable,
                                           engine::results::kNodeLineTable,
                                           engine::results::kInclinedCrackTable,
                                           engine::results::kServiceStressTable,
                                           engine::results::kTransientStressTable,
                                           engine::results::kTendonStressTable,
                                       }) +
                                       R"SQL(
INSERT INTO 内力表 (梁号,截面位置,内力种类,全部恒载组合,汽车,基本组合,正常使用状态标准值组合,
  作用短期效应组合,作用长期效应组合) VALUES
 ('1号梁','支点截面','弯矩',0,0,0,0,0,0), ('1号梁','1/8截面','弯矩',0,0,3000,0,0,0),
 ('1号梁','1/4截面','弯矩',0,0,5000,0,0,0), ('1号梁','3/8截面','弯矩',0,0,6000,0,0,0),
 ('1号梁','跨中截面','弯矩',0,0,6400,0,0,0),
 ('1号梁','支点截面','剪力',0,0,500,0,0,0), ('1号梁','1/8截面','剪力',0,0,400,0,0,0),
 ('1号梁','1/4截面','剪力',0,0,300,0,0,0), ('1号梁','3/8截面','剪力',0,0,200,0,0,0),
 ('1号梁','跨中截面','剪力',0,0,50,0,0,0);
INSERT INTO 横向分配影响线 VALUES
 ('1号梁',0,0.6), ('1号梁',1.1,0.52), ('1号梁',2.2,0.44), ('1号梁',3.3,0.36),
 ('1号梁',4.4,0.28), ('1号梁',5.5,0.2), ('1号梁',6.6,0.12), ('1号梁',7.7,0.04),
 ('1号梁',8.8,-0.04), ('1号梁',9.9,-0.12), ('1号梁',11.0,-0.2);
INSERT INTO 承载能力极限状态抗弯验算表 (梁号,截面,结构抗力,作用效应) VALUES
 ('边梁','跨中截面',8000,6000), ('边梁','3/8截面',7800,5600), ('边梁','1/4截面',7400,4500),
 ('边梁','1/8截面',7000,2600), ('边梁','支点截面',6500,0),
 ('中梁','跨中截面',8000,6000), ('中梁','3/8截面',7800,5600);
INSERT INTO 正常使用极限状态正截面抗裂验算表 VALUES
 ('边梁','支点截面',10,11,12), ('边梁','1/8截面',10,11,12), ('边梁','1/4截面',10,11,12),
 ('边梁','3/8截面',10,11,12), ('边梁','跨中截面',9,10.5,12);
INSERT INTO 节线特性表 VALUES
 ('边梁','跨中截面',1,0,0.5), ('边梁','跨中截面',2,0.3,0.2), ('边梁','跨中截面',3,1.8,0.2),
 ('边梁','跨中截面',4,2.0,1.6),
 ('边梁','1/4截面',1,0,0.5), ('边梁','1/4截面',2,0.3,0.2), ('边梁','1/4截面',3,1.8,0.2),
 ('边梁','1/4截面',4,2.0,1.6);
INSERT INTO 正常使用极限状态斜截面抗裂验算表 VALUES
 ('边梁','跨中截面',1,-0.1), ('边梁','跨中截面',2,-0.3), ('边梁','跨中截面',3,-0.2),
 ('边梁','跨中截面',4,-0.8),
 ('边梁','1/4截面',1,-0.3), ('边梁','1/4截面',2,-0.5), ('边梁','1/4截面',3,-0.4),
 ('边梁','1/4截面',4,-0.9);
INSERT INTO 持久状况应力验算表 VALUES
 ('边梁','支点截面','1',4,0,0,1), ('边梁','支点截面','2',8,0,0,3), ('边梁','支点截面','3',6,0,0,10), ('边梁','支点截面','4',5,0,0,12),
 ('边梁','1/8截面','1',4,0,0,1), ('边梁','1/8截面','2',8,0,0,3), ('边梁','1/8截面','3',6,0,0,10), ('边梁','1/8截面','4',5,0,0,12),
 ('边梁','1/4截面','1',4,0,-0.6,1), ('边梁','1/4截面','2',8,0,-0.5,3), ('边梁','1/4截面','3',6,0,-0.7,10), ('边梁','1/4截面','4',5,0,-0.8,12),
 ('边梁','3/8截面','1',3,0,0,1), ('边梁','3/8截面','2',10,0,0,3), ('边梁','3/8截面','3',6,0,0,10), ('边梁','3/8截面','4',5,0,0,12),
 ('边梁','跨中截面','1',1,0,-0.2,1), ('边梁','跨中截面','2',12,0,-0.4,3), ('边梁','跨中截面','3',6,0,-0.1,10), ('边梁','跨中截面','4',5,0,-0.3,12);
INSERT INTO 短暂状况应力验算表 VALUES
 ('边梁','支点截面','1',2,0,0,1), ('边梁','支点截面','2',4,0,0,2), ('边梁','支点截面','3',3,0,0,5),
 ('边梁','1/8截面','1',2,0,0,1), ('边梁','1/8截面','2',4,0,0,2), ('边梁','1/8截面','3',3,0,0,5),
 ('边梁','1/4截面','1',2,0,0,1), ('边梁','1/4截面','2',5,0,0,2), ('边梁','1/4截面','3',3,0,0,5),
 ('边梁','3/8截面','1',1,0,0,1), ('边梁','3/8截面','2',6,0,0,2), ('边梁','3/8截面','3',3,0,0,5),
 ('边梁','跨中截面','1',1,0,0,1), ('边梁','跨中截面','2',7,0,0,2), ('边梁','跨中截面','3',3,0,0,5);
INSERT INTO 钢束应力表 VALUES
 ('边梁','跨中截面','1',1395,1300,1100,1209), ('边梁','跨中截面','2',1395,1300,1100,1150);
)SQL";

}  // namespace vantry::testing
