#pragma once
// Reads from a project the data the input pictures draw: the transverse information, a
// section's node lines, the girder's change points and the tendon tables.

#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "main/views/Diagrams.h"

namespace vantry::views {

// spanKind 1 takes the girder values of the adjacent span, 2 those of the main span.
TransverseData LoadTransverse(QSqlDatabase db, int spanKind);

// The node lines of a section table in 变宽点序号 order.
std::vector<NodeLine> LoadNodeLines(QSqlDatabase db, const QString& table);

// The change points of the edge girder (EdgeStationsTable()) in stored order, each with the height
// of its section type (the last node line's 至下缘高度).
std::vector<ChangePoint> LoadChangePoints(QSqlDatabase db);

// The rows of 截面信息.
int SectionCount(QSqlDatabase db);

struct TendonControl {
    bool prestressed = false;  // 结构类型 预应力混凝土结构
    bool design = false;       // 计算信息 预应力筋设计
    bool check = false;        // 计算信息 预应力筋验算
    TendonMethod method = TendonMethod::Other;
    bool sameReinforcement = false;  // 边中梁配筋是否相同 相同
};
TendonControl LoadTendonControl(QSqlDatabase db);

// The design estimate of girder kind 1 or 2, lowest layer first.
std::vector<DesignLayer> LoadDesignLayers(QSqlDatabase db, int kind, TendonMethod method);
DesignParams LoadDesignParams(QSqlDatabase db, int kind, TendonMethod method);

// The check table of a mode (1, 3 edge; 2, 4 middle) in ascending Y2.
std::vector<CheckTendon> LoadCheckTendons(QSqlDatabase db, int mode, TendonMethod method);

}  // namespace vantry::views
