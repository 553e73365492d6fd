#pragma once
// Writers of the deck's section blocks and of its torsion, load and special-vehicle
// records; the deck writer calls them in the deck's record order.

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

namespace vantry::engineio {

class DeckText;

// One section block from the station table of a girder (上构主跨边梁纵向信息 or
// 上构主跨中梁纵向信息): stations, node counts, chord widths, node heights and widths.
void WriteSectionBlock(QSqlDatabase db, const QString& stationTable, DeckText& deck);

// The edge and middle torsion records, by 控制信息.边中梁截面是否相同.
void WriteTorsionRecords(const QSqlRecord& control, const QSqlRecord& torsion, DeckText& deck);

// The traffic, crowd and dead-load record.
void WriteLoadRecord(const QSqlRecord& control, const QSqlRecord& load, DeckText& deck);

// The axle count of the special vehicle: 特载信息.特载轴位个数, or 0 without that table.
int SpecialVehicleAxleCount(QSqlDatabase db);
// The three special-vehicle lines, when a vehicle with axles is defined.
void WriteSpecialVehicleRecords(QSqlDatabase db, DeckText& deck);

}  // namespace vantry::engineio
