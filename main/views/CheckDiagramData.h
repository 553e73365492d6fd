#pragma once
// Reads from a project the result-table rows the check diagrams, the section profiles and
// the influence line draw. A missing table, column or row throws DatabaseError.

#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "main/views/CheckDiagrams.h"
#include "main/views/ProfileDiagrams.h"

namespace vantry::views {

// The girder key of a kind: 1 '边梁', 2 '中梁'.
QString GirderKindKey(int kind);

// 主梁计算跨径 of 上构主跨纵向信息.
double LoadSpan(QSqlDatabase db);

// The force diagram of a force node ("最大弯矩", "最大剪力", "最大剪力相应弯矩") of girder
// "%d号梁": the column of the five rows of 内力表 of that force kind, in stored order
// (支点截面 .. 跨中截面). nullopt for any other node text.
std::optional<ForceDiagramData> LoadForceDiagram(QSqlDatabase db, const QString& node,
                                                 const QString& girder, const QString& column);

// The first five rows of 承载能力极限状态抗弯验算表 for the kind.
FlexureDiagramData LoadFlexureDiagram(QSqlDatabase db, int kind);
// The first row per section of 正常使用极限状态正截面抗裂验算表 and 控制信息.预应力构件.
CrackDiagramData LoadCrackDiagram(QSqlDatabase db, int kind, double ftk);
// Bottom (first row) and top (third row from the end) 砼正应力 per section; table is
// "持久状况应力验算表" or "短暂状况应力验算表", anything else throws.
StressDiagramData LoadStressDiagram(QSqlDatabase db, const QString& table, int kind);

// The stress rows of a section of the node's table ("持久状况应力验算" or "短暂状况应力验算"
// plus "表") paired with the node lines of 节线特性表; the column is one of 砼正应力,
// 砼剪应力, 砼主拉应力, 砼主压应力. A table shorter than the other repeats its last row.
std::vector<ProfilePoint> LoadStressProfile(QSqlDatabase db, const QString& node,
                                            const QString& section, const QString& column,
                                            int kind);
// The node lines paired with 主拉应力 of 正常使用极限状态斜截面抗裂验算表.
std::vector<ProfilePoint> LoadPrincipalTensionProfile(QSqlDatabase db, const QString& section,
                                                      int kind);

// The rows of 横向分配影响线 of one girder key ordered by 横坐标, the section shape and
// the girder count.
InfluenceLineData LoadInfluenceLine(QSqlDatabase db, const QString& girderKey);

}  // namespace vantry::views
