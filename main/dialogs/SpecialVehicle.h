#pragma once
// The special vehicle (特载信息) as its dialog edits it: the transverse arrangement GT(1) to
// GT(7) and the axle count, whose axles are the rows of the table 特载轴位个数; and the
// cross-section picture of two special vehicles between the curbs.

#include <QImage>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <array>
#include <vector>

namespace vantry {

// GT1..GT7, then the axle count, in the order of the dialog's edits Edt_GT1..Edt_GT7,
// Edt_Count.
inline constexpr int kSpecialVehicleFieldCount = 8;
using SpecialVehicleTexts = std::array<QString, kSpecialVehicleFieldCount>;
// The entry's caption in the dialog ("一根轴上的轮数GT(2)"), in that order: the dialog takes its
// captions from here, and a text that is no number is refused by the same words.
QString SpecialVehicleFieldName(int field);

inline const QString kAxleCountBelowOne = QStringLiteral("特载轴位个数不能小于1");
inline const QString kAxleCountNegative = QStringLiteral("特载轴位个数不能小于0");

// The stored values as text; every entry "0" when the table does not exist, an empty text
// for a column without a value. Throws DatabaseError.
SpecialVehicleTexts LoadSpecialVehicle(QSqlDatabase db);

// Whether the axle button is enabled for the count typed: above 0. Throws ConversionError
// for a text that is no integer.
bool AxleButtonEnabled(const QString& countText);

// Converts GT1..GT7 as numbers and the axle count as a whole number of at least 0, then
// replaces 特载信息 by a table of exactly one row and brings the axle table to that many
// rows (keys 1..n, the first rows kept). Throws ConversionError, or
// DialogError(kAxleCountNegative), with nothing written.
void SaveSpecialVehicle(QSqlDatabase db, const SpecialVehicleTexts& texts);

// The special vehicle as stored: 特载信息 and its axle table, each with its definition and
// rows (or as missing). The vehicle saves on its own, whatever the loads dialog it was
// opened from does afterwards: when that dialog gives up its changes, the vehicle saved
// from it is written back.
struct StoredSpecialVehicle {
    struct Table {
        QString name;
        bool exists = false;
        QString definition;  // the table's Create statement
        std::vector<QSqlRecord> rows;
    };
    std::vector<Table> tables;
};
StoredSpecialVehicle TakeStoredSpecialVehicle(QSqlDatabase db);
// Puts both tables back as they were taken, in one transaction.
void RestoreStoredSpecialVehicle(QSqlDatabase db, const StoredSpecialVehicle& stored);

// The picture of the dialog.
inline constexpr int kSpecialCarWidth = 533;
inline constexpr int kSpecialCarHeight = 117;
void DrawSpecialCar(QImage& image);

}  // namespace vantry
