#include "PreStressCheck.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSqlRecord>
#include <cmath>

#include "main/dialogs/DialogFont.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectTrees.h"
#include "main/project/SettingsRows.h"

namespace vantry {

namespace {

QString q(const QString& identifier) {
    return QuoteIdentifier(identifier);
}

QString checkTable(bool post, Girder girder) {
    return TendonTable(kTendonCheck, post ? kPostTensioned : kPretensioned,
                       static_cast<int>(girder));
}

}  // namespace

QString CheckTableToLoad(const QString& method, Girder girder) {
    return checkTable(method != kPretensioned, girder);
}

QString CheckTableToEdit(const QString& method, Girder girder) {
    return checkTable(method == kPostTensioned, girder);
}

void PrepareTensioningBatches(QSqlDatabase db, Girder girder) {
    const QString table = checkTable(true, girder);
    const QString order =
        girder == Girder::Edge ? QStringLiteral("Y2, rowid") : QStringLiteral("rowid");
    const QString t = q(CheckedTableName(table));
    InTransaction(db, [&] {
        const bool added = EnsureColumn(db, table, kBatchColumn, QStringLiteral("int"));
        const auto rows = SelectAll(
            db,
            QStringLiteral("Select rowid, %1 From %2 Order By %3").arg(q(kBatchColumn), t, order));
        if (rows.empty())
            return;
        if (!added && !rows.front().value(1).isNull())
            return;
        int k = 0;
        for (const QSqlRecord& r : rows)
            Exec(db, QStringLiteral("Update %1 Set %2 = ? Where rowid = ?").arg(t, q(kBatchColumn)),
                 {++k, r.value(0)});
    });
}

std::vector<CheckGridColumn> CheckGridColumns(const QString& method) {
    if (method == kPretensioned)
        return {{1, QStringLiteral("X1(m)"), 60},         {2, QStringLiteral("Y1(m)"), 60},
                {3, QStringLiteral("X2(m)"), 60},         {4, QStringLiteral("Y2(m)"), 60},
                {5, QStringLiteral("钢束面积(m^2)"), 90}, {6, QString(), 40}};
    return {{1, QStringLiteral("X1(m)"), 52},
            {2, QStringLiteral("Y1(m)"), 52},
            {3, QStringLiteral("X2(m)"), 52},
            {4, QStringLiteral("Y2(m)"), 52},
            {5, QStringLiteral("半径(m)"), 52},
            {6, QStringLiteral("钢束面积(m^2)"), 80},
            {7, QStringLiteral("孔道面积(m^2)"), 80},
            {8, QString(), 0, true},
            {9, QString(), 55}};
}

std::optional<QString> SupportCheck(const std::vector<TendonRow>& rows, bool postTensioned) {
    if (postTensioned) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (!rows[i].x1.isNull() && rows[i].x1.toDouble() > 0)
                return QStringLiteral("第%1号钢束没有通过支点!").arg(i + 1);  // its grid row
        return std::nullopt;
    }
    for (const TendonRow& r : rows)
        if (r.x1.isNull() || r.x1.toDouble() <= 0)
            return std::nullopt;
    return kPretensionedNeedsSupport;
}

void SetTendonCountsToOne(QSqlDatabase db) {
    InTransaction(db, [&] {
        for (Girder g : {Girder::Edge, Girder::Middle})
            Exec(db, QStringLiteral("Update %1 Set %2 = 1")
                         .arg(q(CheckedTableName(checkTable(true, g))), q(QStringLiteral("根数"))));
    });
}

// ---- Sketch -------------------------------------------------------------------------------

namespace {

// Text whose top-left corner is at (x, y), as the canvas writes it.
void textAt(QPainter& p, int x, int y, const QString& s) {
    p.drawText(x, y + QFontMetrics(p.font()).ascent(), s);
}

}  // namespace

void DrawTendonSketch(QImage& image, double a, double b, double R) {
    const int W = image.width(), H = image.height();
    const int mx = 50, my = 40;
    QPainter p(&image);
    p.fillRect(image.rect(), Qt::white);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    // Girder: top, bottom and the end 10 pixels beyond the support.
    p.drawLine(50, 40, W - 50, 40);
    p.drawLine(W - 50, H - 40, 50, H - 40);
    p.drawLine(40, 40, 50, 40);
    p.drawLine(40, 40, 40, H - 40);
    p.drawLine(40, H - 40, 50, H - 40);
    // Mid-span and support lines.
    p.setPen(QPen(Qt::blue, 1, Qt::DashDotLine));
    p.drawLine(W - 50, 30, W - 50, H - 30);
    p.drawLine(50, H - 40, 50, 40);
    // Support.
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    const QPoint support[] = {{50, H - 40}, {45, H - 26}, {55, H - 26}};
    p.drawPolygon(support, 3);
    // Axes.
    const QColor green(0, 128, 0);  // the canvas's green
    p.setPen(QPen(green, 1));
    p.drawLine(W - 50, H - 40, W - 30, H - 40);
    p.drawLine(W - 30, H - 40, W - 40, H - 37);
    p.drawLine(W - 30, H - 40, W - 40, H - 43);
    p.drawLine(50, 20, 50, 40);
    p.drawLine(50, 20, 47, 30);
    p.drawLine(50, 20, 53, 30);
    // Tendon: point 1 at (50, 53), point 2 where its inclined and horizontal straights meet.
    const double y1 = my + 13;
    const double theta = std::atan((b - y1) / a);
    const double T = R * std::tan(theta / 2);
    const double tx = mx + a - T * std::cos(theta), ty = b - T * std::sin(theta);
    const double ex = mx + a + T;
    auto px = [](double v) { return static_cast<int>(v); };  // truncated toward zero
    p.setPen(QPen(Qt::red, 1));
    const QRect circle(px(ex - R), px(b - R - R), px(2 * R), px(2 * R));
    // Counterclockwise from the tangent point of the inclined straight to the bottom.
    const double startDeg = 270.0 - theta * 180.0 / M_PI;
    p.drawArc(circle, static_cast<int>(startDeg * 16), static_cast<int>(theta * 180.0 / M_PI * 16));
    p.drawLine(50, 110, W - 50, 110);
    p.drawLine(px(ex), px(b), W - 50, px(b));
    p.drawLine(50, 53, px(tx), px(ty));
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.drawLine(px(tx), px(ty), px(mx + a), px(b));
    p.drawLine(px(ex), px(b), px(mx + a), px(b));
    // Texts.
    p.setPen(QPen(green, 1));
    p.setFont(vantry::DialogFont(11));
    textAt(p, 320, H - 20, QStringLiteral("注：各导线点坐标在左支点左侧为负，右侧为正。"));
    textAt(p, W - 61, 25, QStringLiteral("跨中"));
    textAt(p, 39, H - 23, QStringLiteral("支点"));
    textAt(p, W - 35, H - 37, QStringLiteral("X"));
    textAt(p, 35, 20, QStringLiteral("Y"));
    textAt(p, 42, 62, QStringLiteral("1(x1,y1)"));
    textAt(p, px(mx + a - 2), px(b + 2), QStringLiteral("2(x2,y2)"));
    textAt(p, 52, px(b + 2), QStringLiteral("1(x1,y1)"));
    textAt(p, W - 92, px(b + 2), QStringLiteral("2(x2,y2)"));
    p.setFont(vantry::DialogFont(16));
    textAt(p, W / 2 - 60, 5, QStringLiteral("钢束数据填写示意图"));
}

}  // namespace vantry
