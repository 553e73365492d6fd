/*
 * Edits the longitudinal row of the superstructure and draws the sketch that explains its lengths.
 * SaveLongitudinal converts the six texts, then checks the edge and middle girders' change points
 * against the typed span. It then asks TorsionRefill whether the torsion row should be refilled
 * from the HBT tables of the mid-span section types, and writes both rows in one
 * UpdateSettingsRows call. TorsionRefill compares the stored mid-span types with the ones the
 * dialog showed, which LoadMidSpanTypes gives. DrawBeamSketch draws a fixed outline and can add
 * one red dimension for the entry in focus.
 */
#include "Longitudinal.h"

#include <QPainter>
#include <QSqlRecord>
#include <algorithm>

#include "main/dialogs/DialogFont.h"
#include "main/project/InputTableNames.h"
#include "main/project/ProjectDb.h"
#include "main/project/SectionRows.h"
#include "main/project/SettingsRows.h"
#include "main/project/StoredChoices.h"
#include "main/tables/InputTables.h"

namespace vantry {

namespace {

// This is the column of the change-point tables whose last row must lie at mid-span.
const QString kDistance = QStringLiteral("距左支点的距离");

// The order matches LongitudinalField; the ZSlabCount entry is the one converted and stored as an
// integer.
const std::array<const char*, kLongitudinalFieldCount> kColumns = {
    "主梁计算跨径", "相邻跨支座之间的距离", "主梁支点与跨中横向分配系数变化点到左支点距离",
    "横隔板的高度", "横隔板的厚度",         "每片梁的中横隔板数"};

// The dialog's captions of the entries, with their units.
const std::array<const char*, kLongitudinalFieldCount> kCaptions = {
    "主梁计算跨径L(m)", "主梁支点至梁端的距离s(m)", "横向分配系数变化点至支点之间距离m(m)",
    "横隔板的高度(m)",  "横隔板的厚度(m)",          "每片梁的中横隔板数"};

QString q(const QString& identifier) {
    return QuoteIdentifier(identifier);
}

// The first failing check of one girder's change points. girder is "主梁", "边梁" or
// "中梁".
std::optional<QString> checkGirder(QSqlDatabase db, const QString& table, double span,
                                   const QString& girder) {
    const auto points = ChangePointsInOrder(db, CheckedTableName(table));
    // The checks run in order: first, at least two change points; then the last point at half the
    // span. With a span of 30 the last distance must be exactly 15, so 14.999 fails.
    if (points.size() < 2)
        return girder + QStringLiteral("截面变化点个数不能少于2个!");
    // Exact on purpose: doubling is exact, so a span typed as twice the distance passes.
    if (2 * DoubleField(points.back(), kDistance) != span)
        return girder + QStringLiteral("截面纵向变化信息输入到主梁跨中位置!");
    return std::nullopt;
}

// The eight values of a section designer's HBT table in row order. A table of fewer rows
// repeats its last value for the rest; an empty one gives 0 for all eight.
std::array<double, 8> hbtValues(QSqlDatabase db, const QString& table) {
    // The array is zero-filled, so a table without rows gives eight zeros.
    std::array<double, 8> values{};
    const auto rows = SelectAll(
        db, QStringLiteral("Select * From %1 Order By rowid").arg(q(CheckedTableName(table))));
    // Rows a, b, c give a, b, c, c, c, c, c, c: each index past the end takes the last row.
    for (size_t i = 0; i < values.size() && !rows.empty(); ++i)
        values[i] = DoubleField(rows[std::min(i, rows.size() - 1)], QStringLiteral("HBT"));
    return values;
}

// The HBT table of a section type, when it exists.
std::optional<QString> hbtTable(QSqlDatabase db, int sectionType) {
    // A type of 0 or below has no table, so no HBT values are taken for it.
    if (sectionType < 1)
        return std::nullopt;  // no table of the designer has such a number
    const QString name = QString::fromStdString(SectionHbtTableName(sectionType));
    if (!TableExists(db, name))
        return std::nullopt;
    return name;
}

// Whether the first, fifth and seventh torsion dimensions are all 0 (or empty).
bool allZero(const std::array<QVariant, 8>& dimensions) {
    // Only indexes 0, 4 and 6 are looked at (HBT1, HBT5, HBT7); a null value reads as 0.0.
    for (size_t i : {0, 4, 6})
        if (dimensions[i].toDouble() != 0.0)
            return false;
    return true;
}

}  // namespace

// A null value shows as empty; any other value, the count included, goes through FloatToText.
LongitudinalTexts LoadLongitudinal(QSqlDatabase db) {
    const LongitudinalRow l = ReadLongitudinalRow(db);
    // In the order of kColumns.
    const std::array<const QVariant*, kLongitudinalFieldCount> stored = {&l.span,
                                                                         &l.supportGap,
                                                                         &l.distributionChange,
                                                                         &l.diaphragmHeight,
                                                                         &l.diaphragmThickness,
                                                                         &l.diaphragmCount};
    LongitudinalTexts texts;
    for (size_t i = 0; i < stored.size(); ++i)
        texts[i] = stored[i]->isNull() ? QString() : FloatToText(stored[i]->toDouble());
    return texts;
}

// Each row of the sections table is one section type; SectionTypeItems turns a count of 3 into
// "1", "2", "3", and a count of 0 into an empty list.
int SectionTypeCount(QSqlDatabase db) {
    return RecordCount(db, SectionsTable());
}

QStringList SectionTypeItems(int count) {
    QStringList items;
    for (int i = 1; i <= count; ++i)
        items << QString::number(i);
    return items;
}

// These are the edge and then the middle girder's last change-point types, which the dialog keeps
// and passes back to SaveLongitudinal.
MidSpanTypes LoadMidSpanTypes(QSqlDatabase db) {
    return {LastChangePointType(db, EdgeStationsTable()),
            LastChangePointType(db, MiddleStationsTable())};
}

// With alike sections only the edge table is checked, named 主梁. Otherwise the edge girder is
// checked first, so a middle-girder message appears only once the edge girder passes.
std::optional<QString> CheckChangePoints(QSqlDatabase db, double span) {
    const QString alike = ReadControlRow(db).sectionsAlike;
    if (alike == kAlike)
        return checkGirder(db, EdgeStationsTable(), span, QStringLiteral("主梁"));
    if (auto m = checkGirder(db, EdgeStationsTable(), span, QStringLiteral("边梁")))
        return m;
    return checkGirder(db, MiddleStationsTable(), span, QStringLiteral("中梁"));
}

// Category 0 or any unknown number gives an empty shape, which TorsionRefill takes as no shape to
// write.
QString ShapeOfCategory(int category) {
    switch (category) {
        case 1:
            return QStringLiteral("箱梁");
        case 2:
            return QStringLiteral("T梁");
        case 3:
            return QStringLiteral("空心板");
        case 4:
            return QStringLiteral("实心板");
        default:
            return {};
    }
}

// A refill is wanted when the edge HBT1, HBT5 and HBT7 are all zero or the stored edge type
// differs from the shown one. With separate middle sections the same tests on the middle girder
// also count. The result is the columns to write, or none.
std::optional<ColumnValues> TorsionRefill(QSqlDatabase db, const MidSpanTypes& shown) {
    const TorsionRow array = ReadTorsionRow(db);
    bool refill = allZero(array.edge);
    // The type of the last edge change point is the edge girder's mid-span section.
    const int e = LastChangePointType(db, EdgeStationsTable());
    refill = refill || e != shown.edge;
    // The middle girder has sections of its own when 控制信息.边中梁截面是否相同 is "不同": its
    // change points and its line of the deck's torsion record go by that choice, and so does
    // the refill (not by 上构主跨横向信息.边中梁是否相同, which no dialog shows).
    const bool differ = HasOwnStations(2, ReadControlRow(db).sectionsAlike);
    // n stays 0 unless the middle girder has its own sections, and it is read only in those
    // branches.
    int n = 0;
    if (differ) {
        n = LastChangePointType(db, MiddleStationsTable());
        refill = refill || allZero(array.middle) || n != shown.middle;
    }
    if (!refill)
        return std::nullopt;

    ColumnValues values;
    // Without an HBT table for the edge type, neither the HBT columns nor 主梁截面形式 are written.
    if (const auto edge = hbtTable(db, e)) {
        const auto hbt = hbtValues(db, *edge);
        for (int i = 0; i < 8; ++i)
            values.push_back({QStringLiteral("HBT%1").arg(i + 1), hbt[i]});
        // The shape is looked up by the middle type when the girders differ, otherwise by the edge
        // type, and the first matching row is used.
        const auto kinds = SelectAll(db,
                                     QStringLiteral("Select * From %1 Where %2 = ? Order By %2")
                                         .arg(q(CheckedTableName(QStringLiteral("截面类型"))),
                                              q(QStringLiteral("截面编号"))),
                                     {differ ? n : e});
        const QString shape = ShapeOfCategory(
            kinds.empty() ? 0 : IntField(kinds.front(), QStringLiteral("截面类型1")));
        // With an unknown category, 主梁截面形式 keeps its stored value.
        if (!shape.isEmpty())
            values.push_back({QStringLiteral("主梁截面形式"), shape});
    }
    // ZHBT columns are written only when the girders differ and the middle type has an HBT table.
    if (differ)
        if (const auto middle = hbtTable(db, n)) {
            const auto hbt = hbtValues(db, *middle);
            for (int i = 0; i < 8; ++i)
                values.push_back({QStringLiteral("ZHBT%1").arg(i + 1), hbt[i]});
        }
    // A refill that finds no table writes nothing, so the torsion row stays as stored.
    if (values.empty())
        return std::nullopt;
    return values;
}

QString LongitudinalFieldCaption(LongitudinalField field) {
    return QString::fromUtf8(kCaptions[static_cast<size_t>(field)]);
}

// The steps run in order: conversion, which throws naming the entry; then the change-point check,
// which throws DialogError; then the refill, computed from the database as it is. Nothing is
// written until the last step.
void SaveLongitudinal(QSqlDatabase db, const LongitudinalTexts& texts, const MidSpanTypes& shown) {
    ColumnValues row;
    for (int i = 0; i < kLongitudinalFieldCount; ++i) {
        QVariant v;
        // An empty count is stored as a null Int and any other empty entry as a null Double,
        // matching their column types.
        if (texts[i].trimmed().isEmpty())
            v = QVariant(QMetaType(i == static_cast<int>(LongitudinalField::ZSlabCount)
                                       ? QMetaType::Int
                                       : QMetaType::Double));
        else if (i == static_cast<int>(LongitudinalField::ZSlabCount))
            v = TextToInt(texts[i], LongitudinalFieldCaption(LongitudinalField(i)));
        else
            v = TextToFloat(texts[i], LongitudinalFieldCaption(LongitudinalField(i)));
        row.push_back({QString::fromUtf8(kColumns[i]), v});
    }
    // The span as typed, an empty entry as 0.
    const double span = row.front().second.isNull() ? 0.0 : row.front().second.toDouble();
    if (const auto message = CheckChangePoints(db, span))
        throw DialogError(*message);
    // The longitudinal row is always written; the torsion row is added only when a refill returned
    // columns.
    std::vector<std::pair<QString, ColumnValues>> tables = {{LongitudinalTable(), row}};
    if (auto refill = TorsionRefill(db, shown))
        tables.push_back({TorsionTable(), *refill});
    UpdateSettingsRows(db, tables);
}

// ---- Sketch -------------------------------------------------------------------------------

namespace {

struct Segment {
    int x1, y1, x2, y2;
};

// Each segment is one straight line from (x1, y1) to (x2, y2) in the current pen.
void draw(QPainter& p, std::initializer_list<Segment> segments) {
    for (const Segment& s : segments)
        p.drawLine(s.x1, s.y1, s.x2, s.y2);
}

// Text whose top-left corner is at (x, y).
void text(QPainter& p, int x, int y, const QString& s) {
    // drawText places its y on the baseline, so adding the font's ascent puts the top of the
    // glyphs at y.
    p.drawText(x, y + QFontMetrics(p.font()).ascent(), s);
}

}  // namespace

// The left end sits at fixed pixel positions, and the right end runs to W−50, the mid-span line.
// Only the girder's length stretches with the width, while the coefficient diagram reaches down to
// H−20.
void DrawBeamSketch(QImage& image, std::optional<LengthMark> mark) {
    const int W = image.width(), H = image.height();
    QPainter p(&image);
    p.fillRect(image.rect(), Qt::white);
    const QFont font = DialogFont(12);
    p.setFont(font);
    p.setPen(QPen(Qt::black, 1));
    // Girder top, end and bottom.
    draw(p, {{50, 20, W - 50, 20}, {50, 20, 50, 70}, {50, 70, W - 50, 70}});
    // Inner outline of the end zone.
    draw(p, {{80, 30, W - 50, 30},
             {80, 30, 120, 36},
             {120, 36, W - 50, 36},
             {80, 30, 80, 58},
             {120, 36, 120, 51},
             {80, 58, 120, 51},
             {120, 51, 145, 55},
             {145, 55, W - 50, 55},
             {80, 58, 145, 62},
             {145, 62, W - 50, 62}});
    // Bearing.
    draw(p, {{60, 70, 65, 80}, {60, 70, 55, 80}, {55, 80, 65, 80}});
    // Distribution coefficient along the span.
    draw(p, {{60, 100, 60, H - 20},
             {130, 114, 130, H - 20},
             {130, 114, 60, 100},
             {130, 114, W - 50, 114},
             {60, H - 20, W - 50, H - 20}});
    // The pen changes in this order: dash-dot green for mid-span, dotted green for the support
    // centre, solid green for the labels, then black again.
    p.setPen(QPen(Qt::green, 1, Qt::DashDotLine));
    draw(p, {{W - 50, 15, W - 50, H - 15}});  // mid-span
    p.setPen(QPen(Qt::green, 1, Qt::DotLine));
    draw(p, {{60, 15, 60, 80}});  // support centre
    p.setPen(QPen(Qt::green, 1));
    text(p, 75, 75, QStringLiteral("支点中心线"));
    text(p, 25, H - 15, QStringLiteral("支点横向分配系数"));
    text(p, 138, H - 38, QStringLiteral("跨中横向分配系数"));
    p.setPen(QPen(Qt::black, 1));
    // Without a mark the sketch shows no dimension.
    if (!mark)
        return;

    p.setPen(QPen(Qt::red, 1));
    // Each case draws two slash ticks, two extension lines, a dimension line and a label. Span
    // runs from the support centre at x=60 to mid-span (L/2). Bearing runs from the girder end at
    // 50 to 60 (s). Change runs from 60 to 130, where the coefficient line breaks (m).
    switch (*mark) {
        case LengthMark::Span:
            draw(p, {{57, 94, 63, 86},
                     {W - 53, 94, W - 47, 86},
                     {60, 80, 60, 97},
                     {W - 50, 80, W - 50, 97},
                     {60, 90, W - 50, 90}});
            text(p, W / 2 - 5, 75, QStringLiteral("L/2"));
            break;
        case LengthMark::Bearing:
            draw(p, {{47, 49, 53, 41},
                     {57, 49, 63, 41},
                     {50, 42, 50, 48},
                     {60, 42, 60, 48},
                     {50, 45, 60, 45}});
            text(p, 53, 30, QStringLiteral("s"));
            break;
        case LengthMark::Change:
            draw(p, {{57, 129, 63, 121},
                     {127, 129, 133, 121},
                     {60, 121, 60, 129},
                     {130, 121, 130, 129},
                     {60, 125, 130, 125}});
            text(p, 90, 112, QStringLiteral("m"));
            break;
    }
}

}  // namespace vantry
