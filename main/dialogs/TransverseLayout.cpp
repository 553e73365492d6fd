/*
 * Loads the transverse layout row into thirteen entry texts plus three columns the dialog keeps
 * but does not edit, converts and checks those texts back into one replacement row, proposes a
 * lane count from the carriageway width, and draws the deck schematic. The column names, the
 * captions and TransverseField share one order: each array is indexed by the field's numeric
 * value. highlightOf feeds both the status hint and the schematic's highlight, so one table
 * decides both.
 */
#include "TransverseLayout.h"

#include <QPainter>
#include <QSqlRecord>
#include <array>

#include "DialogConventions.h"
#include "main/dialogs/DialogFont.h"
#include "main/project/ProjectDb.h"
#include "main/project/SettingsRows.h"

namespace vantry {

namespace {

// Indexed by static_cast<int>(TransverseField); reordering it without the enum, kCaptions and the
// stored pointers in LoadTransverse would save each entry under another column.
const std::array<const char*, kTransverseFieldCount> kColumns = {"车行道宽度",
                                                                 "左侧人行道宽度",
                                                                 "右侧人行道宽度",
                                                                 "行车道数",
                                                                 "主梁片数",
                                                                 "左栏杆内侧坐标",
                                                                 "边梁中轴线至左边缘的距离",
                                                                 "边中梁中轴线之间的距离",
                                                                 "中梁中轴线之间的距离",
                                                                 "车行道中央处铺装层厚度",
                                                                 "路缘石处铺装层厚度",
                                                                 "边梁现浇接缝宽",
                                                                 "中梁现浇接缝宽"};

// The dialog's captions of the entries, with their units.
const std::array<const char*, kTransverseFieldCount> kCaptions = {"车行道宽度(m)",
                                                                  "左侧人行道宽(m) ",
                                                                  "右侧人行道宽(m)",
                                                                  "行车道数",
                                                                  "主梁片数",
                                                                  "左栏杆内侧坐标(m)",
                                                                  "边梁中轴线至左边缘距离(m)",
                                                                  "边中梁中轴线之间的距离(m)",
                                                                  "中梁中轴线之间的距离(m)",
                                                                  "车行道中央处铺装层厚度(m)",
                                                                  "路缘石处铺装层厚度(m)",
                                                                  "边梁现浇接缝宽(m)",
                                                                  "中梁现浇接缝宽(m)"};

// An entry as a refusal names it: its caption.
QString nameOf(int i) {
    // Trimmed because the left sidewalk caption carries a trailing space; TransverseFieldCaption
    // returns it untrimmed.
    return QString::fromUtf8(kCaptions[i]).trimmed();
}

// The two counts are stored as integers through TextToInt; every other entry goes through
// TextToFloat.
bool isCount(int i) {
    return i == static_cast<int>(TransverseField::LaneCount) ||
           i == static_cast<int>(TransverseField::BeamCount);
}

// Only the exact text "是" survives; an empty, null or any other stored text becomes "否".
QString yesOrNo(const QString& stored) {
    return stored == QStringLiteral("是") ? stored : QStringLiteral("否");
}

}  // namespace

QString TransverseFieldCaption(TransverseField field) {
    return QString::fromUtf8(kCaptions[static_cast<size_t>(field)]);
}

// Each bound reached adds a lane to the base of one: 12 m reaches 7 and 10.5, giving 3. There are
// seven bounds, so the result stays between 1 and 8, and any width under 7 gives 1.
int LaneCountFromWidth(double width) {
    // Lower bounds of the bands of 2 to 8 lanes, metres.
    static constexpr std::array<double, 7> kBounds = {7, 10.5, 14, 17.5, 21, 24.5, 28};
    int lanes = 1;
    for (double bound : kBounds)
        if (width >= bound)
            ++lanes;
    return lanes;
}

// A text that is no number makes TextToFloat throw, naming the carriageway caption without its
// trailing space.
std::optional<int> ProposedLaneCount(const QString& widthText) {
    if (widthText.isEmpty())
        return std::nullopt;
    return LaneCountFromWidth(
        TextToFloat(widthText, nameOf(static_cast<int>(TransverseField::CarriageWay))));
}

TransverseRow LoadTransverse(QSqlDatabase db) {
    const TransverseInfoRow t = ReadTransverseInfoRow(db);
    // In the order of kColumns.
    const std::array<const QVariant*, kTransverseFieldCount> stored = {
        &t.carriagewayWidth, &t.leftSidewalk,    &t.rightSidewalk,      &t.laneCount,
        &t.girderCount,      &t.leftRailing,     &t.edgeAxisToLeftEdge, &t.edgeToMiddleAxes,
        &t.middleAxes,       &t.middleSurfacing, &t.kerbSurfacing,      &t.edgeJoint,
        &t.middleJoint};
    TransverseRow row;
    for (size_t i = 0; i < stored.size(); ++i)
        row.texts[i] = FloatToText(stored[i]->toDouble());
    // These three are not in the dialog's entries; they are carried through TransverseRow so that
    // SaveTransverse can write them back unchanged.
    row.capBeamDistance = t.leftGirderToCapEnd.toDouble();
    row.symmetric = yesOrNo(t.edgeSymmetric);
    row.alike = yesOrNo(t.edgeMiddleAlike);
    return row;
}

void SaveTransverse(QSqlDatabase db, const TransverseTexts& texts, const TransverseRow& kept) {
    ColumnValues values;
    // Converted in field order, so the first entry that is no number throws before anything is
    // written, and values[i] stays the entry of field i for the zero check.
    for (int i = 0; i < kTransverseFieldCount; ++i) {
        const QString name = nameOf(i);
        const QVariant v = isCount(i) ? QVariant(TextToInt(texts[i], name))
                                      : QVariant(TextToFloat(texts[i], name));
        values.push_back({QString::fromUtf8(kColumns[i]), v});
    }
    // A pavement thickness of zero in any spelling (0, 0.0, 0,00) is refused.
    for (TransverseField f : {TransverseField::H1, TransverseField::H2})
        if (values[static_cast<size_t>(f)].second.toDouble() == 0.0)
            throw DialogError(kZeroPavement);
    // The kept columns are appended only after the zero check, behind the thirteen entries, so the
    // field indexes used by that check remain valid.
    values.push_back({QStringLiteral("左边梁至盖梁左端点距离"), kept.capBeamDistance});
    values.push_back({QStringLiteral("边梁是否对称"), yesOrNo(kept.symmetric)});
    values.push_back({QStringLiteral("边中梁是否相同"), yesOrNo(kept.alike)});
    // The whole table is replaced by this single row, not only its first row.
    ReplaceSettingsRow(db, TransverseTable(), values);
}

// ---- Schematic ------------------------------------------------------------------------------

namespace {

// Endpoints in schematic pixels.
struct Segment {
    int x1, y1, x2, y2;
};

// The parts of one field's highlight: an optional red dimension line, green extension lines, a
// caption whose top-left corner is at, and a status bar text; a null pointer means that part is
// absent.
struct Highlight {
    std::optional<Segment> red;
    std::vector<Segment> green;
    const char* caption = nullptr;
    QPoint at;
    const char* status = nullptr;
};

// The two counts have no dimension in the picture, so they fall through to an empty Highlight:
// nothing extra is drawn and the hint is empty. L2 and L3 draw only a red line, and T1 and T2
// share one caption position.
Highlight highlightOf(TransverseField field) {
    using F = TransverseField;
    switch (field) {
        case F::CarriageWay:
            return {Segment{67, 30, 333, 30},
                    {{333, 20, 333, 42}, {67, 20, 67, 42}},
                    "车行道宽度",
                    {170, 10},
                    nullptr};
        case F::LeftSidewalk:
            return {Segment{28, 30, 67, 30},
                    {{67, 20, 67, 42}},
                    "左侧人行道净宽度(不包括栏杆宽度)",
                    {22, 3},
                    "左侧人行道净宽度(不包括栏杆宽度))"};
        case F::RightSidewalk:
            return {Segment{333, 30, 372, 30},
                    {{333, 20, 333, 42}},
                    "右侧人行道净宽度",
                    {330, 3},
                    "右侧人行道净宽度(不包括栏杆宽度))"};
        case F::Handrail:
            return {Segment{28, 30, 38, 30},
                    {{38, 20, 38, 40}},
                    "栏杆在边梁翼缘端点的左侧填负值，右侧填正值",
                    {43, 10},
                    "坐标原点定在左边梁左翼缘的端点，左栏杆在原点的左边填负值，反之填正值。"};
        case F::L1:
            return {Segment{38, 80, 75, 80}, {{38, 60, 38, 95}}, nullptr, {}, nullptr};
        case F::L2:
            return {Segment{75, 80, 125, 80}, {}, nullptr, {}, nullptr};
        case F::L3:
            return {Segment{125, 80, 175, 80}, {}, nullptr, {}, nullptr};
        case F::H1:
            return {Segment{200, 45, 200, 55}, {}, "车行道中央处铺装层厚度", {140, 25}, nullptr};
        case F::H2:
            return {Segment{67, 55, 67, 49}, {}, "路缘石处铺装层厚度", {75, 25}, nullptr};
        case F::T1:
            return {Segment{430, 69, 443, 69}, {}, "边梁现浇接缝宽", {370, 100}, nullptr};
        case F::T2:
            return {Segment{417, 69, 430, 69}, {}, "单侧中梁接缝宽", {370, 100}, nullptr};
        case F::LaneCount:
        case F::BeamCount:
            break;
    }
    return {};
}

void line(QPainter& p, const Segment& s) {
    p.drawLine(s.x1, s.y1, s.x2, s.y2);
}

}  // namespace

// Only LeftSidewalk, RightSidewalk and Handrail carry a status text; every other field yields an
// empty string.
QString TransverseStatusHint(TransverseField field) {
    const char* status = highlightOf(field).status;
    return status ? QString::fromUtf8(status) : QString();
}

// Every coordinate is a fixed pixel, reaching x 462 and y 134, so an image of kSchematicWidth by
// kSchematicHeight holds the whole drawing; any other image is still filled white but shows the
// drawing clipped or offset.
void DrawTransverseSchematic(QImage& image, std::optional<TransverseField> highlight) {
    QPainter p(&image);
    p.fillRect(image.rect(), Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // Railing posts.
    for (Segment s : {Segment{22, 20, 22, 45},
                      {28, 20, 28, 45},
                      {22, 20, 28, 20},
                      {378, 45, 378, 20},
                      {372, 45, 372, 20},
                      {372, 20, 378, 20}})
        line(p, s);
    // Sidewalk blocks.
    p.drawPolygon(QPolygon({QPoint(17, 45), QPoint(67, 45), QPoint(67, 55), QPoint(17, 55)}));
    p.drawPolygon(QPolygon({QPoint(333, 45), QPoint(383, 45), QPoint(383, 55), QPoint(333, 55)}));
    // Pavement with its crown, and the deck surface under it.
    p.drawPolyline(QPolygon({QPoint(67, 49), QPoint(200, 45), QPoint(333, 49)}));
    line(p, {67, 55, 333, 55});
    // Top of the girders between the flange tips, and six webs on the girder axes.
    line(p, {38, 60, 362, 60});
    // Steps of 50 from 75 to 325 give the six web lines, which the L1..L3 red lines measure
    // between.
    for (int x = 75; x <= 325; x += 50)
        line(p, {x, 60, x, 95});
    // Cap beam and its two columns.
    p.drawPolygon(QPolygon({QPoint(40, 95), QPoint(360, 95), QPoint(360, 105), QPoint(300, 120),
                            QPoint(100, 120), QPoint(40, 105)}));
    for (int x : {110, 130, 270, 290})
        line(p, {x, 120, x, 134});
    // Joint detail.
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(QPoint(397, 32), QPoint(462, 97)));
    line(p, {397, 65, 462, 65});
    p.drawPolyline(QPolygon({QPoint(400, 80), QPoint(417, 73), QPoint(443, 73), QPoint(460, 80)}));
    p.setPen(QPen(Qt::green, 1));
    // The green ticks at 417, 430 and 443 bound the two joint widths that the T2 and T1 red lines
    // span.
    for (int x : {417, 443, 430})
        line(p, {x, 73, x, 65});
    p.setPen(QPen(Qt::red, 1));
    // A small red circle on the deck with a leader running to the detail circle's left edge.
    p.drawEllipse(QRect(QPoint(296, 56), QPoint(304, 64)));
    line(p, {300, 60, 399, 70});

    // Without a field, only the fixed drawing is made.
    if (!highlight)
        return;
    const Highlight h = highlightOf(*highlight);
    if (h.red) {
        p.setPen(QPen(Qt::red, 2));
        line(p, *h.red);
    }
    p.setPen(QPen(Qt::green, 2));
    for (const Segment& s : h.green)
        line(p, s);
    if (h.caption) {
        const QFont font = DialogFont(13);  // 10 points on a 96 dpi screen
        p.setFont(font);
        p.setPen(QPen(Qt::green, 1));
        const QFontMetrics metrics(font);
        // The baseline is moved down by the ascent, so that at is the caption's top-left corner
        // rather than its baseline.
        p.drawText(h.at + QPoint(0, metrics.ascent()), QString::fromUtf8(h.caption));
    }
}

}  // namespace vantry
