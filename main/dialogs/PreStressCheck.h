#pragma once
// The tendon geometry of check mode as its dialog edits it, without widgets: which table a page
// shows, the tensioning batches of post-tensioned tendons, the grid titles, the checks that
// close the dialog (every tendon of a post-tensioned girder, at least one strand of a
// pretensioned girder passes the support), 根数 set to 1, and the explanatory sketch.

#include <QImage>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "PrestressDesign.h"

namespace vantry {

inline const QString kTendonNumberKey = QStringLiteral("钢束编号");
inline const QString kBatchColumn = QStringLiteral("张拉批次");
inline const QString kPretensionedNeedsSupport =
    QStringLiteral("先张法桥必须至少有一根钢束通过支点!");

// The check table of a girder. Loading and titling take the pretensioned tables only for
// "先张法"; the row count, the copy and the close take the post-tensioned tables only for
// "后张法". For the two stored methods both agree.
QString CheckTableToLoad(const QString& method, Girder girder);
QString CheckTableToEdit(const QString& method, Girder girder);

// The tensioning batches of the post-tensioned table of the girder: adds 张拉批次 when the
// table lacks it and numbers the rows 1, 2, 3 ... (edge girder in Y2 order, middle girder in
// stored order); an existing column is numbered again only when the first row in that order
// has no batch. One transaction.
void PrepareTensioningBatches(QSqlDatabase db, Girder girder);

// Titles and widths of the check grids by column position.
struct CheckGridColumn {
    int position;
    QString title;  // empty: the field name stays
    int width;      // pixels; 0 keeps the default
    bool hidden = false;
};
std::vector<CheckGridColumn> CheckGridColumns(const QString& method);

// One row of the grid as the close check reads it.
struct TendonRow {
    QVariant x1;  // X1; empty counts as 0
};
// The message that stops the close, none when the rows pass; the rows in the grid's order.
// Post-tensioned: the first tendon whose X1 is greater than 0, named by its row in the grid
// (from 1). Pretensioned: no row with X1 of at most 0.
std::optional<QString> SupportCheck(const std::vector<TendonRow>& rows, bool postTensioned);

// 根数 := 1 on every row of both post-tensioned check tables, in one transaction.
void SetTendonCountsToOne(QSqlDatabase db);

// The sketch of how a tendon's points are entered: girder, support, mid-span, axes, a
// post-tensioned tendon with its arc (a, b and R in pixels) and a straight strand.
inline constexpr int kCheckSketchWidth = 592;
inline constexpr int kCheckSketchHeight = 159;
void DrawTendonSketch(QImage& image, double a = 175, double b = 95, double R = 1050);

}  // namespace vantry
