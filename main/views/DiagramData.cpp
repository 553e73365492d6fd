// Reading the input pictures' data: short-lived queries on the project connection.
#include "main/views/DiagramData.h"
#include "main/project/StoredChoices.h"

#include <QSqlRecord>

#include "main/project/InputTableNames.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectTrees.h"
#include "main/project/SettingsRows.h"

namespace vantry::views {
namespace {

// Column names here are UTF-8 literals, converted to a QString before DoubleField looks the column
// up.
double real(const QSqlRecord& r, const char* column) {
    return DoubleField(r, QString::fromUtf8(column));
}

}  // namespace

// The carriageway, sidewalks and railing always come from the main transverse row. Only the girder
// spacing and count depend on spanKind: 1 takes them from the adjacent-span table, and any other
// value takes them from the main row.
TransverseData LoadTransverse(QSqlDatabase db, int spanKind) {
    const TransverseInfoRow main = ReadTransverseInfoRow(db);
    TransverseData d;
    d.f = main.carriagewayWidth.toDouble();
    d.hl = main.leftSidewalk.toDouble();
    d.hr = main.rightSidewalk.toDouble();
    d.t = main.leftRailing.toDouble();
    if (spanKind == 1) {
        // Only the first row of the adjacent-span table is read.
        const QSqlRecord side = FirstRow(db, QStringLiteral("上构邻跨横向信息"));
        d.v = real(side, "边梁中轴线至左边缘的距离");
        d.u = real(side, "边中梁中轴线之间的距离");
        d.p = real(side, "中梁中轴线之间的距离");
        d.n = IntField(side, QStringLiteral("主梁片数"));
    } else {
        d.v = main.edgeAxisToLeftEdge.toDouble();
        d.u = main.edgeToMiddleAxes.toDouble();
        d.p = main.middleAxes.toDouble();
        d.n = main.girderCount.toInt();
    }
    return d;
}

// The order by 变宽点序号 matters to callers. LoadChangePoints and DrawSectionShape take the last
// line's 至下缘高度 as the section's full height. The table name comes from the caller, so it is
// quoted.
std::vector<NodeLine> LoadNodeLines(QSqlDatabase db, const QString& table) {
    std::vector<NodeLine> lines;
    for (const QSqlRecord& r : SelectAll(
             db,
             QStringLiteral("Select * From %1 order by [变宽点序号]").arg(QuoteIdentifier(table))))
        lines.push_back({real(r, "至下缘高度"), real(r, "初始宽度")});
    return lines;
}

// Each edge station names a section type number, which picks its table. For example, type 3 reads
// 第3类截面参数. A missing table, or one with no rows, leaves that point's height at 0.
std::vector<ChangePoint> LoadChangePoints(QSqlDatabase db) {
    std::vector<ChangePoint> points;
    for (const QSqlRecord& r :
         SelectAll(db, QStringLiteral("Select * From %1").arg(EdgeStationsTable()))) {
        const QString table =
            QStringLiteral("第%1类截面参数").arg(IntField(r, QStringLiteral("截面类型号")));
        double height = 0;
        if (TableExists(db, table)) {
            const std::vector<NodeLine> lines = LoadNodeLines(db, table);
            if (!lines.empty())
                height = lines.back().height;
        }
        points.push_back({real(r, "距左支点的距离"), height});
    }
    return points;
}

// The count is taken by loading every row of the sections table.
int SectionCount(QSqlDatabase db) {
    return static_cast<int>(
        SelectAll(db, QStringLiteral("Select * From %1").arg(SectionsTable())).size());
}

// A method matching neither stored value becomes Other. design and check are both false when the
// calculation is neither choice.
TendonControl LoadTendonControl(QSqlDatabase db) {
    const ControlRow r = ReadControlRow(db);
    TendonControl c;
    c.prestressed = r.structureType == kPrestressed;
    c.design = r.calculation == kTendonDesign;
    c.check = r.calculation == kTendonCheck;
    c.method = r.method == kPostTensioned  ? TendonMethod::PostTensioned
               : r.method == kPretensioned ? TendonMethod::Pretensioned
                                           : TendonMethod::Other;
    c.sameReinforcement = r.reinforcementAlike == kAlike;
    return c;
}

// kind 1 reads the edge table and any other kind reads table 2. Every method except PostTensioned,
// Other included, reads the pretensioned table. Ascending centroid puts the lowest layer first,
// which DrawTendonLayoutDesign uses for its anchor-fit test. angleDeg keeps its default unless the
// method is post-tensioned.
std::vector<DesignLayer> LoadDesignLayers(QSqlDatabase db, int kind, TendonMethod method) {
    const bool post = method == TendonMethod::PostTensioned;
    const QString table =
        TendonTable(kTendonDesign, post ? kPostTensioned : kPretensioned, kind == 1 ? 1 : 2);
    std::vector<DesignLayer> layers;
    for (const QSqlRecord& r :
         SelectAll(db, QStringLiteral("Select * From %1 order by [重心至梁底的距离]")
                           .arg(QuoteIdentifier(table)))) {
        DesignLayer l;
        l.tendons = IntField(r, QStringLiteral("本层钢束总数"));
        l.centroid = real(r, "重心至梁底的距离");
        if (post)
            l.angleDeg = real(r, "起弯角°");
        layers.push_back(l);
    }
    return layers;
}

// For a method other than PostTensioned the defaults are returned without reading the database.
// Otherwise the edge anchor spacing is used for kind 1 and the middle one for any other kind.
DesignParams LoadDesignParams(QSqlDatabase db, int kind, TendonMethod method) {
    DesignParams p;
    p.postTensioned = method == TendonMethod::PostTensioned;
    if (!p.postTensioned)
        return p;
    // Drawn at the load too, where an older file may lack the estimate choice.
    const PrestressDesignRow r = ReadPrestressDesignRowForLoad(db);
    p.anchorTop = r.anchorToTop.toDouble();
    p.anchorSpacing = (kind == 1 ? r.edgeAnchorSpacing : r.middleAnchorSpacing).toDouble();
    p.perBend = r.perBend.toInt();
    return p;
}

// Every method except Pretensioned, Other included, reads the post-tensioned table. The Y2 order
// fixes the tendon numbers that DrawTendonLayoutCheck writes in its shape warnings, since they
// count position in this list from 1.
std::vector<CheckTendon> LoadCheckTendons(QSqlDatabase db, int mode, TendonMethod method) {
    const bool pre = method == TendonMethod::Pretensioned;
    const bool edge = mode == 1 || mode == 3;
    const QString table =
        TendonTable(kTendonCheck, pre ? kPretensioned : kPostTensioned, edge ? 1 : 2);
    std::vector<CheckTendon> tendons;
    for (const QSqlRecord& r : SelectAll(
             db, QStringLiteral("select * from %1 order by [Y2]").arg(QuoteIdentifier(table)))) {
        CheckTendon t;
        t.x1 = real(r, "X1");
        t.y1 = real(r, "Y1");
        t.x2 = real(r, "X2");
        t.y2 = real(r, "Y2");
        // Pretensioned rows have no radius column, so it keeps its default.
        if (!pre)
            t.radius = real(r, "半径");
        tendons.push_back(t);
    }
    return tendons;
}

}  // namespace vantry::views
