#pragma once
// The transverse layout row (上构主跨横向信息) as the transverse dialog edits it: thirteen
// entries, the lane proposal from the carriageway width, the save that replaces the row,
// and the fixed schematic with the highlight of one entry's dimension.

#include <QImage>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <optional>

namespace vantry {

// The entries in the order of the dialog, carriageway first.
enum class TransverseField {
    CarriageWay,    // Edt_ZCarriageWay  车行道宽度
    LeftSidewalk,   // Edt_ZLeftSidewalk 左侧人行道宽度
    RightSidewalk,  // Edt_ZRightSideWalk 右侧人行道宽度
    LaneCount,      // Edt_ZLaneCount 行车道数 (integer)
    BeamCount,      // Edt_ZBeamCount 主梁片数 (integer)
    Handrail,       // Edt_ZHandrail 左栏杆内侧坐标
    L1,             // Edt_ZL1 边梁中轴线至左边缘的距离
    L2,             // Edt_ZL2 边中梁中轴线之间的距离
    L3,             // Edt_ZL3 中梁中轴线之间的距离
    H1,             // Edt_ZH1 车行道中央处铺装层厚度
    H2,             // Edt_ZH2 路缘石处铺装层厚度
    T1,             // Edt_Zt1 边梁现浇接缝宽
    T2,             // Edt_Zt2 中梁现浇接缝宽
};
inline constexpr int kTransverseFieldCount = 13;
using TransverseTexts = std::array<QString, kTransverseFieldCount>;

// The entry's caption in the dialog, with its unit ("车行道宽度(m)"); a text that is no number
// is refused by the same words.
QString TransverseFieldCaption(TransverseField field);

// Lanes proposed for a carriageway of w metres: one lane per 3.5 m band from 7 m, each
// bound belonging to the upper band, at most 8 (6.9 -> 1, 7 -> 2, 10.5 -> 3, 28 -> 8).
int LaneCountFromWidth(double width);
// The proposal for the text typed as carriageway width: none for an empty text. Throws
// ConversionError for a text that is no number.
std::optional<int> ProposedLaneCount(const QString& widthText);

// The stored row as the dialog shows and keeps it.
struct TransverseRow {
    TransverseTexts texts;       // every column as its shortest number text; 0 for none
    double capBeamDistance = 0;  // 左边梁至盖梁左端点距离, kept as stored
    QString symmetric;           // 边梁是否对称: "是" stays "是", anything else "否"
    QString alike;               // 边中梁是否相同: likewise
};
// Throws DatabaseError.
TransverseRow LoadTransverse(QSqlDatabase db);

inline const QString kZeroPavement = QStringLiteral("桥面铺装层厚度不能为0!");

// Converts every entry (counts as integers, the rest as floating-point numbers), checks the
// two pavement thicknesses, then replaces the whole table by one row in one transaction.
// Throws ConversionError naming the first entry that is no number by its caption, or
// DialogError(kZeroPavement) with nothing written; DatabaseError leaves the stored rows as they
// were.
void SaveTransverse(QSqlDatabase db, const TransverseTexts& texts, const TransverseRow& kept);

// ---- Schematic ------------------------------------------------------------------------------

// Size of the schematic image in pixels.
inline constexpr int kSchematicWidth = 469;
inline constexpr int kSchematicHeight = 138;

// Draws the fixed deck cross-section into image (white background) and, for a field,
// the dimension it stands for: a red line, green extension lines and a green caption.
void DrawTransverseSchematic(QImage& image, std::optional<TransverseField> highlight = {});
// The hint for the main window's status bar when the field is clicked; empty for none.
QString TransverseStatusHint(TransverseField field);

}  // namespace vantry
