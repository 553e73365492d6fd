#include "TorsionArray.h"

#include <QPainter>
#include <QPainterPath>
#include <QSqlRecord>

#include "DialogConventions.h"
#include "main/project/ProjectDb.h"

namespace vantry {

namespace {

const QString kTable = QStringLiteral("上构主跨抗扭刚度数组");
const QString kShape = QStringLiteral("主梁截面形式");

QString shownNumber(const QSqlRecord& r, const QString& column) {
    if (r.isEmpty() || r.value(column).isNull())
        return {};
    return FloatToText(DoubleField(r, column));
}

bool sectionsDiffer(QSqlDatabase db) {
    return TextField(FirstRow(db, QStringLiteral("控制信息")),
                     QStringLiteral("边中梁截面是否相同")) == QStringLiteral("不同");
}

}  // namespace

QStringList TorsionShapeItems() {
    return {QStringLiteral("箱梁"), QStringLiteral("空心板"), QStringLiteral("T梁"),
            QStringLiteral("实心板")};
}

TorsionEntries LoadTorsion(QSqlDatabase db) {
    TorsionEntries e;
    e.differ = sectionsDiffer(db);
    const QSqlRecord r = FirstRow(db, kTable);
    e.shape = static_cast<int>(TorsionShapeItems().indexOf(TextField(r, kShape)));
    for (int i = 0; i < 8; ++i) {
        e.edge[i] = shownNumber(r, QStringLiteral("HBT%1").arg(i + 1));
        if (e.differ)
            e.middle[i] = shownNumber(r, QStringLiteral("ZHBT%1").arg(i + 1));
    }
    return e;
}

void SaveTorsion(QSqlDatabase db, const QString& shape, const HbtTexts& edge,
                 const HbtTexts& middle) {
    const bool differ = sectionsDiffer(db);
    ColumnValues values;
    for (int i = 0; i < 8; ++i)
        values.push_back({QStringLiteral("HBT%1").arg(i + 1), TextToFloat(edge[i])});
    if (differ)
        for (int i = 0; i < 8; ++i)
            values.push_back({QStringLiteral("ZHBT%1").arg(i + 1), TextToFloat(middle[i])});
    values.push_back({kShape, StoredText(shape)});
    ReplaceSettingsRow(db, kTable, values);
}

// ---- Pictures -------------------------------------------------------------------------------

namespace {

const QColor kSection(255, 165, 0);  // orange

QFont pictureFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(pixelSize);
    return font;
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
void dim(QPainter& p, QPointF a, QPointF b, const QString& label, bool labelLeft = false) {
    p.drawLine(a, b);
    arrowHead(p, a, b);
    arrowHead(p, b, a);
    const QFontMetrics m(p.font());
    const int w = m.horizontalAdvance(label);
    const QPointF mid = (a + b) / 2;
    if (a.y() == b.y())
        p.drawText(QPointF(mid.x() - w / 2.0, mid.y() - 3), label);
    else if (labelLeft)
        p.drawText(QPointF(mid.x() - w - 3, mid.y() + m.ascent() / 2.0), label);
    else
        p.drawText(QPointF(mid.x() + 3, mid.y() + m.ascent() / 2.0), label);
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

// A two-cell box girder with slanted outer webs.
void drawBox(QPainter& p) {
    // Outer outline: top 50..290 at y 20, bottom 90..250 at y 130.
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(QPolygonF({{50, 20}, {290, 20}, {250, 130}, {90, 130}, {50, 20}}));
    // Two cells: top slab 12 thick, bottom slab 10, lower webs thickened from y 105.
    path.addPolygon(QPolygonF({{68, 32}, {164, 32}, {164, 120}, {103, 120}, {96, 105}, {68, 32}}));
    path.addPolygon(
        QPolygonF({{176, 32}, {272, 32}, {244, 105}, {237, 120}, {176, 120}, {176, 32}}));
    section(p, path);
    p.setPen(QPen(Qt::black, 1));
    dim(p, {25, 20}, {25, 130}, hbt(1), true);
    dim(p, {300, 105}, {300, 130}, hbt(2));
    dim(p, {50, 10}, {290, 10}, hbt(3));
    dim(p, {90, 148}, {250, 148}, hbt(4));
    dim(p, {200, 20}, {200, 32}, hbt(5));
    dim(p, {57, 60}, {76, 60}, hbt(6));
    dim(p, {96, 112}, {110, 112}, QString());
    p.drawText(QPointF(112, 100), hbt(7));
    dim(p, {140, 120}, {140, 130}, QString());
    p.drawText(QPointF(143, 128), hbt(8));
}

// A T girder with a bottom bulb.
void drawTBeam(QPainter& p) {
    QPainterPath path;
    path.addPolygon(QPolygonF({{40, 30},
                               {270, 30},
                               {270, 44},
                               {164, 52},
                               {164, 130},
                               {190, 145},
                               {190, 170},
                               {120, 170},
                               {120, 145},
                               {146, 130},
                               {146, 52},
                               {40, 44},
                               {40, 30}}));
    section(p, path);
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawLine(30, 38, 280, 38);     // level of the flange's mean thickness
    p.drawLine(100, 160, 205, 160);  // centroid of the bulb's chamfer
    p.setPen(QPen(Qt::black, 1));
    dim(p, {25, 38}, {25, 170}, hbt(1), true);
    dim(p, {215, 160}, {215, 170}, hbt(2));
    dim(p, {285, 30}, {285, 46}, hbt(5));
    dim(p, {146, 90}, {164, 90}, QString());
    p.drawText(QPointF(168, 94), hbt(6));
    dim(p, {120, 182}, {190, 182}, QString());
    p.drawText(QPointF(196, 186), hbt(7));
    p.setFont(pictureFont(11));
    p.drawText(QPointF(8, 12), QStringLiteral("注：HBT[2]量至马蹄斜坡三角形的形心处；"));
    p.drawText(QPointF(8, 24), QStringLiteral("HBT[5]为翼缘板平均厚度。"));
}

// A hollow slab whose void has chamfered bottom corners.
void drawSlab(QPainter& p) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(QPolygonF({{50, 25}, {250, 25}, {244, 125}, {56, 125}, {50, 25}}));
    path.addPolygon(
        QPolygonF({{70, 40}, {230, 40}, {228, 95}, {213, 110}, {87, 110}, {72, 95}, {70, 40}}));
    section(p, path);
    p.setPen(QPen(Qt::black, 1));
    dim(p, {25, 25}, {25, 125}, hbt(1), true);
    dim(p, {240, 95}, {240, 110}, QString());
    p.drawText(QPointF(255, 106), hbt(2));
    dim(p, {50, 14}, {250, 14}, hbt(3));
    dim(p, {56, 142}, {244, 142}, hbt(4));
    dim(p, {150, 25}, {150, 40}, hbt(5));
    dim(p, {50, 55}, {70, 55}, QString());
    p.drawText(QPointF(74, 59), hbt(6));
    dim(p, {56, 100}, {73, 100}, QString());
    p.drawText(QPointF(92, 104), hbt(7));
    dim(p, {150, 110}, {150, 125}, hbt(8));
}

void drawRectangle(QPainter& p) {
    QPainterPath path;
    path.addRect(40, 30, 150, 40);
    section(p, path);
    p.setPen(QPen(Qt::black, 1));
    dim(p, {200, 30}, {200, 70}, hbt(5));
    p.setFont(pictureFont(11));
    p.drawText(QPointF(8, 90), QStringLiteral("注：HBT[1]、HBT[2]、HBT[3]、HBT[4]、"));
    p.drawText(QPointF(8, 103), QStringLiteral("HBT[6]、HBT[7]、HBT[8]均为0"));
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

QImage DrawTorsionPicture(const QString& shape) {
    const QSize size = TorsionPictureSize(shape);
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setFont(pictureFont(11));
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

}  // namespace vantry
