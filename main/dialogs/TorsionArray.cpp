#include "TorsionArray.h"

#include <QPainter>
#include <QPainterPath>
#include <QSqlRecord>

#include "DialogConventions.h"
#include "main/dialogs/DialogFont.h"
#include "main/project/ProjectDb.h"
#include "main/project/SettingsRows.h"
#include "main/project/StoredChoices.h"

namespace vantry {

namespace {

const QString kShape = QStringLiteral("主梁截面形式");

// A stored number as the grid shows it: empty for no value.
QString shownNumber(const QVariant& stored) {
    return stored.isNull() ? QString() : FloatToText(stored.toDouble());
}

bool sectionsDiffer(QSqlDatabase db) {
    return ReadControlRow(db).sectionsAlike == kDifferent;
}

}  // namespace

QStringList TorsionShapeItems() {
    return {QStringLiteral("箱梁"), QStringLiteral("空心板"), QStringLiteral("T梁"),
            QStringLiteral("实心板")};
}

TorsionEntries LoadTorsion(QSqlDatabase db) {
    TorsionEntries e;
    e.differ = sectionsDiffer(db);
    const TorsionRow r = ReadTorsionRow(db);
    e.shape = static_cast<int>(TorsionShapeItems().indexOf(r.shape));
    for (size_t i = 0; i < 8; ++i) {
        e.edge[i] = shownNumber(r.edge[i]);
        if (e.differ)
            e.middle[i] = shownNumber(r.middle[i]);
    }
    return e;
}

void SaveTorsion(QSqlDatabase db, const QString& shape, const HbtTexts& edge,
                 const HbtTexts& middle) {
    const bool differ = sectionsDiffer(db);
    ColumnValues values;
    // A cell named as the grid titles it: "HBT[3]", with the girder when the sections differ.
    const auto name = [&](const QString& girder, int i) {
        return QStringLiteral("%1HBT[%2]").arg(differ ? girder : QString()).arg(i + 1);
    };
    for (int i = 0; i < 8; ++i)
        values.push_back({QStringLiteral("HBT%1").arg(i + 1),
                          TextToFloat(edge[i], name(QStringLiteral("边梁"), i))});
    if (differ)
        for (int i = 0; i < 8; ++i)
            values.push_back({QStringLiteral("ZHBT%1").arg(i + 1),
                              TextToFloat(middle[i], name(QStringLiteral("中梁"), i))});
    values.push_back({kShape, StoredText(shape)});
    ReplaceFirstSettingsRow(db, TorsionTable(), values);
}

// ---- Pictures -------------------------------------------------------------------------------

namespace {

const QColor kSection(255, 165, 0);  // orange

// The labels of the picture being drawn: whether they are drawn, and where their boxes go.
struct LabelSink {
    bool draw = true;
    std::vector<QRectF>* boxes = nullptr;
};
LabelSink labelSink;

// A label with its baseline starting at origin.
void label(QPainter& p, QPointF origin, const QString& text) {
    const QFontMetricsF m(p.font());
    if (labelSink.boxes)
        labelSink.boxes->push_back(QRectF(origin.x(), origin.y() - m.ascent(),
                                          m.horizontalAdvance(text), m.ascent() + m.descent()));
    if (labelSink.draw)
        p.drawText(origin, text);
}

void arrowHead(QPainter& p, QPointF tip, QPointF from) {
    const QLineF back(tip, from);
    QLineF a = back;
    a.setLength(5);
    QLineF b = a;
    a.setAngle(back.angle() + 25);
    b.setAngle(back.angle() - 25);
    p.drawLine(a);
    p.drawLine(b);
}

// A dimension line with arrows at both ends and its label: horizontal lines carry the
// label above the middle, vertical lines to the right of (or left of) the middle.
void dim(QPainter& p, QPointF a, QPointF b, const QString& text, bool labelLeft = false) {
    p.drawLine(a, b);
    arrowHead(p, a, b);
    arrowHead(p, b, a);
    const QFontMetrics m(p.font());
    const int w = m.horizontalAdvance(text);
    const QPointF mid = (a + b) / 2;
    if (text.isEmpty())
        return;
    if (a.y() == b.y())
        label(p, QPointF(mid.x() - w / 2.0, mid.y() - 3), text);
    else if (labelLeft)
        label(p, QPointF(mid.x() - w - 3, mid.y() + m.ascent() / 2.0), text);
    else
        label(p, QPointF(mid.x() + 3, mid.y() + m.ascent() / 2.0), text);
}

QString hbt(int i) {
    return QStringLiteral("HBT[%1]").arg(i);
}

void section(QPainter& p, const QPainterPath& path) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(kSection);
    p.drawPath(path);
    p.setBrush(Qt::NoBrush);
}

// A two-cell box girder with slanted outer webs, thickened at their feet.
void drawBox(QPainter& p) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(QPolygonF({{80, 28}, {300, 28}, {262, 135}, {118, 135}, {80, 28}}));
    // Cells under a top slab 12 deep, over a bottom slab 10 deep; middle web 184..196.
    path.addPolygon(QPolygonF({{98, 40}, {184, 40}, {184, 125}, {133, 125}, {124, 110}, {98, 40}}));
    path.addPolygon(
        QPolygonF({{282, 40}, {196, 40}, {196, 125}, {247, 125}, {256, 110}, {282, 40}}));
    section(p, path);
    p.setPen(QPen(Qt::black, 1));
    dim(p, {55, 28}, {55, 135}, hbt(1), true);
    dim(p, {290, 110}, {290, 135}, hbt(2));
    dim(p, {80, 16}, {300, 16}, hbt(3));
    dim(p, {118, 150}, {262, 150}, hbt(4));
    // The slab and web labels sit in the cells, clear of the outline.
    dim(p, {230, 28}, {230, 40}, QString());
    label(p, QPointF(202, 53), hbt(5));
    dim(p, {91, 60}, {105, 60}, QString());
    label(p, QPointF(110, 64), hbt(6));
    dim(p, {112, 118}, {129, 118}, QString());
    label(p, QPointF(131, 114), hbt(7));
    dim(p, {220, 125}, {220, 135}, QString());
    label(p, QPointF(200, 121), hbt(8));
}

// A T girder with a bottom bulb.
void drawTBeam(QPainter& p) {
    QPainterPath path;
    path.addPolygon(QPolygonF({{52, 32},
                               {256, 32},
                               {256, 46},
                               {163, 54},
                               {163, 130},
                               {180, 145},
                               {180, 170},
                               {128, 170},
                               {128, 145},
                               {145, 130},
                               {145, 54},
                               {52, 46},
                               {52, 32}}));
    section(p, path);
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawLine(40, 40, 262, 40);     // level of the flange's mean thickness
    p.drawLine(110, 160, 197, 160);  // centroid of the bulb's chamfer
    p.setPen(QPen(Qt::black, 1));
    dim(p, {44, 40}, {44, 170}, hbt(1), true);
    dim(p, {200, 160}, {200, 170}, hbt(2));
    dim(p, {262, 32}, {262, 48}, hbt(5));
    dim(p, {145, 90}, {163, 90}, QString());
    label(p, QPointF(167, 94), hbt(6));
    dim(p, {128, 182}, {180, 182}, QString());
    label(p, QPointF(186, 186), hbt(7));
    p.setFont(vantry::DialogFont(11));
    label(p, QPointF(8, 12), QStringLiteral("注：HBT[2]量至马蹄斜坡三角形的形心处；"));
    label(p, QPointF(8, 26), QStringLiteral("HBT[5]为翼缘板平均厚度。"));
}

// A hollow slab whose void has chamfered bottom corners.
void drawSlab(QPainter& p) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(QPolygonF({{60, 25}, {260, 25}, {254, 125}, {66, 125}, {60, 25}}));
    path.addPolygon(
        QPolygonF({{80, 40}, {240, 40}, {238, 95}, {223, 110}, {97, 110}, {82, 95}, {80, 40}}));
    section(p, path);
    p.setPen(QPen(Qt::black, 1));
    dim(p, {44, 25}, {44, 125}, hbt(1), true);
    dim(p, {220, 95}, {220, 110}, QString());
    label(p, QPointF(176, 90), hbt(2));
    dim(p, {60, 14}, {260, 14}, hbt(3));
    dim(p, {66, 142}, {254, 142}, hbt(4));
    // The slab and web labels sit in the void, clear of the outline.
    dim(p, {150, 25}, {150, 40}, QString());
    label(p, QPointF(154, 53), hbt(5));
    dim(p, {62, 55}, {80, 55}, QString());
    label(p, QPointF(86, 59), hbt(6));
    dim(p, {65, 100}, {87, 100}, QString());
    label(p, QPointF(100, 104), hbt(7));
    dim(p, {150, 110}, {150, 125}, QString());
    label(p, QPointF(154, 106), hbt(8));
}

void drawRectangle(QPainter& p) {
    QPainterPath path;
    path.addRect(40, 30, 150, 40);
    section(p, path);
    p.setPen(QPen(Qt::black, 1));
    dim(p, {200, 30}, {200, 70}, hbt(5));
    p.setFont(vantry::DialogFont(11));
    label(p, QPointF(8, 90), QStringLiteral("注：HBT[1]、HBT[2]、HBT[3]、HBT[4]、"));
    label(p, QPointF(8, 103), QStringLiteral("HBT[6]、HBT[7]、HBT[8]均为0"));
}

}  // namespace

QSize TorsionPictureSize(const QString& shape) {
    if (shape == QStringLiteral("箱梁"))
        return {340, 160};
    if (shape == QStringLiteral("T梁"))
        return {313, 196};
    if (shape == QStringLiteral("空心板"))
        return {301, 158};
    if (shape == QStringLiteral("实心板"))
        return {236, 110};
    return {};
}

QImage DrawTorsionPicture(const QString& shape, bool withLabels) {
    const QSize size = TorsionPictureSize(shape);
    if (size.isEmpty())
        return {};
    labelSink.draw = withLabels;
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setFont(vantry::DialogFont(11));
    if (shape == QStringLiteral("箱梁"))
        drawBox(p);
    else if (shape == QStringLiteral("T梁"))
        drawTBeam(p);
    else if (shape == QStringLiteral("空心板"))
        drawSlab(p);
    else
        drawRectangle(p);
    return image;
}

std::vector<QRectF> TorsionPictureLabels(const QString& shape) {
    std::vector<QRectF> boxes;
    labelSink.boxes = &boxes;
    DrawTorsionPicture(shape, false);
    labelSink = {};
    return boxes;
}

}  // namespace vantry
