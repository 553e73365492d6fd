#pragma once
// The torsion dimension array (上构主跨抗扭刚度数组) as the torsion dialog edits it: the
// girder shape and the eight dimensions HBT[1]..HBT[8] of the edge (or every) girder and,
// when edge and middle sections differ, of the middle girder; and the pictures that show
// what each dimension is for the four shapes.

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace vantry {

// The shape list in the order of the dialog: 箱梁, 空心板, T梁, 实心板.
QStringList TorsionShapeItems();

using HbtTexts = std::array<QString, 8>;

struct TorsionEntries {
    int shape = -1;       // index in TorsionShapeItems, -1 for a stored text outside them
    bool differ = false;  // 控制信息.边中梁截面是否相同 = "不同": a middle-girder column
    HbtTexts edge;        // HBT1..HBT8, empty for no value
    HbtTexts middle;      // ZHBT1..ZHBT8, only when differ
};
// Throws DatabaseError.
TorsionEntries LoadTorsion(QSqlDatabase db);

// Converts the edge values and, when the sections differ (read again from 控制信息), the
// middle values (an empty cell is no number), then replaces the table's first row, in its
// place, by one row: HBT1..HBT8, ZHBT1..ZHBT8 only when they differ, and the shape text
// (empty for none). Other rows stay. Throws ConversionError with nothing written.
void SaveTorsion(QSqlDatabase db, const QString& shape, const HbtTexts& edge,
                 const HbtTexts& middle);

// ---- Pictures -------------------------------------------------------------------------------

// The picture size of a shape text; an empty size for any other text.
QSize TorsionPictureSize(const QString& shape);
// Draws the shape's section with its dimensions HBT[1]..HBT[8] into a new image of
// TorsionPictureSize; a null image for any other text. Without labels: the outline, the fill
// and the dimension lines only.
QImage DrawTorsionPicture(const QString& shape, bool withLabels = true);
// The boxes the picture's labels (dimension names and notes) take, in picture pixels.
std::vector<QRectF> TorsionPictureLabels(const QString& shape);

}  // namespace vantry
