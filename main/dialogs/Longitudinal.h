#pragma once
// The longitudinal layout of the main span as its dialog edits it: the one-row table
// 上构主跨纵向信息, the section change points of the edge and middle girders, the checks
// that each girder has at least two points and ends at mid-span, and the refill of the
// torsion dimension array from the section designer's tables when the mid-span section
// changed or the array is still empty. Also the schematic half girder of the dialog.

#include <QImage>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "DialogConventions.h"
#include "main/project/InputTableNames.h"
#include "main/project/SettingsRows.h"

namespace vantry {

inline const QString kChangePointKey = QStringLiteral("截面变化点序号");

// The entries bound to 上构主跨纵向信息, in the order of the dialog.
enum class LongitudinalField {
    ZSpan,     // DBEdt_ZSpan       主梁计算跨径 L
    ZBearing,  // DBEdt_ZBearing    相邻跨支座之间的距离 s
    ZChange,  // DBEdt_ZChange     主梁支点与跨中横向分配系数变化点到左支点距离 m
    ZSlabHeight,  // DBEdt_ZSlabHeight 横隔板的高度
    ZSlabThick,   // DBEdt_ZSlabThick  横隔板的厚度
    ZSlabCount,   // DBEdt_ZSlabCount  每片梁的中横隔板数 (integer)
};
inline constexpr int kLongitudinalFieldCount = 6;
using LongitudinalTexts = std::array<QString, kLongitudinalFieldCount>;

// The entry's caption in the dialog, with its unit ("主梁计算跨径L(m)"); the messages of a text
// that is no number name it so.
QString LongitudinalFieldCaption(LongitudinalField field);

// The stored row as text; empty for no value. Throws DatabaseError.
LongitudinalTexts LoadLongitudinal(QSqlDatabase db);

// Number of section types (rows of 截面信息) and the pick list of the section-type column:
// "1" to that number. It counts rows; it does not list their numbers.
int SectionTypeCount(QSqlDatabase db);
QStringList SectionTypeItems(int count);

// The mid-span section types of both girders when the dialog was shown: those of their last
// change points (LastChangePointType).
struct MidSpanTypes {
    int edge = 0;
    int middle = 0;
};
MidSpanTypes LoadMidSpanTypes(QSqlDatabase db);

// The message of the first failing check of the change points, none when they pass. With
// 边中梁截面是否相同 = "相同" only the edge table is checked (as the main girder's); otherwise
// the edge table, then the middle table. A table needs at least two points, and twice the
// distance of its last point must equal the span exactly (an empty value counts as 0), and
// each distance must lie in the engines' range (the first point may overhang the support).
std::optional<QString> CheckChangePoints(QSqlDatabase db, double span);

// The values the torsion dimension array receives from the section designer's tables, or
// none when it is to be left alone. shown are the mid-span types when the dialog opened.
// The array is refilled when its HBT1, HBT5 and HBT7 are all 0, or the edge girder's
// mid-span type changed, or (控制信息.边中梁截面是否相同 is "不同") the middle girder's
// ZHBT1, ZHBT5, ZHBT7 are all 0 or its mid-span type changed. The edge values come
// from 第e类截面参数HBT and the middle values from 第n类截面参数HBT, e and n the mid-span
// types; a missing table leaves its values alone and a table of fewer than eight rows
// gives 0 for the rest. The shape follows 截面类型.截面类型1 of the section type (n when the
// girders differ, else e) while the edge table exists. Throws DatabaseError (for instance
// when 截面类型 is missing).
std::optional<ColumnValues> TorsionRefill(QSqlDatabase db, const MidSpanTypes& shown);

// The whole confirm step after the grids are posted: converts the entries, checks the
// change points against the span typed, the span and the distribution change point against
// the engines' ranges, stores the row (inserting it into an empty table)
// and refills the torsion array in one transaction of its own. Throws ConversionError or
// DialogError (a check message) with nothing written; DatabaseError.
void SaveLongitudinal(QSqlDatabase db, const LongitudinalTexts& texts, const MidSpanTypes& shown);

// The girder shape of a section designer's category: 1 "箱梁", 2 "T梁", 3 "空心板",
// 4 "实心板"; empty for any other.
QString ShapeOfCategory(int category);

// ---- Sketch -------------------------------------------------------------------------------

inline constexpr int kBeamSketchWidth = 541;
inline constexpr int kBeamSketchHeight = 158;
enum class LengthMark { Span, Bearing, Change };  // L/2, s, m
// Draws the schematic half girder with its bearing and the distribution coefficient along
// the span, and in red the dimension of the length being entered.
void DrawBeamSketch(QImage& image, std::optional<LengthMark> mark = {});

}  // namespace vantry
