#pragma once
// Turning the results of one girder kind into table rows, in the gathering order of the
// result tables, with the conversions to the stored units: forces and moments computed in
// t and t·m × 10 (kN, kN·m), stresses computed in t/m² × 0.01 (MPa).

#include <vector>

#include "engines/tendra/TendraState.h"
#include "engines/tendra/TendraTables.h"

namespace tendra {

// The rows of one check section, appended in this order: three 截面特性表 rows ("面积",
// "重心", "惯矩"), the 钢束重心表, 承载能力极限状态抗弯验算表 and 正常使用极限状态正截面抗裂
// 验算表 rows, the NL+2 rows of 正常使用极限状态斜截面抗裂验算表 and of 持久状况应力验算表,
// the 箍筋间距表 row, the NT rows of 钢束应力表 (control stress from controlStress, t/m², in MPa)
// and the NL+2 rows of 短暂状况应力验算表.
void GatherSectionRows(RowStore& rows, int kind, const SectionResult& section,
                       const std::vector<float>& controlStress);

// The rows of the girder kind after its section loop: 钢束导线点坐标表 (one per tendon),
// 承载能力极限状态斜截面抗剪表 (the positions before the first with x + 1 > L/4), 主梁挠度表
// and 材料数量表, with L, the overhang and the unit weights from the run.
void GatherGirderRows(RowStore& rows, int kind, const GirderKindResult& result,
                      const TendraRun& run);

// One 钢束导线点坐标表 row: X1, Y1, X2 = x5, Y2 = y5, X3 = L − x5, Y3 = y5, X4 = L − x1,
// Y4 = y1, X5 = radius, Y5 = the angle in degrees truncated toward zero to two decimals.
GuidePointRow GuidePoints(int kind, int tendon, const TendonGuide& guide, float span);

// 材料数量表 for a girder kind: 预制梁砼 = 2·Ap·e + 20·Vp/γp; 现浇砼 = 2·(At − Ap)·e +
// 20·Vc/γc; Vp and Vc the support shears of the precast girder and the cast-in-place part
// (t), γp and γc their unit weights (kN/m³); 预应力钢束重 as summed by the report.
MaterialRow MaterialQuantities(int kind, float precastArea, float fullArea, float overhang,
                               float precastShear, float castShear, float precastWeight,
                               float castWeight, float tendonWeight);

}  // namespace tendra
