/*
 * Carries the loads row between the database and the loads dialog. LoadLoads turns the stored
 * values into texts and choices, reading the design code from the control row and the
 * special-vehicle state from the axle counts. SaveLoads first converts every entry into a list of
 * column values, then writes the loads table and, if needed, 特载信息 in a single UpdateSettingsRows
 * call. Because all conversion happens before that call, a ConversionError leaves nothing written.
 */
#include "LoadInfo.h"

#include <QSqlRecord>
#include <cmath>

#include "DialogConventions.h"
#include "main/project/ProjectDb.h"
#include "main/project/SettingsRows.h"

namespace vantry {

namespace {

// The column is named the same in 荷载信息 and 特载信息, so SaveLoads uses this one name for both tables.
const QString kAxleCount = QStringLiteral("特载轴位个数");
const QString kCast = QStringLiteral("现浇重量");

// The order matches the LoadField enumerators, so LoadField(i) indexes both kColumns and
// kCaptions; the stored array in LoadLoads must keep this order too.
const std::array<const char*, kLoadFieldCount> kColumns = {
    "人行道恒载",         "栏杆恒载",       "边主梁一块横隔板重",
    "中主梁一块横隔板重", "人行道人群集度", "全桥满布人群集度"};

// The dialog's captions of the entries, with their units, in the order of kColumns.
const std::array<const char*, kLoadFieldCount> kCaptions = {
    "单侧人行道恒载(kN/m^2)", "单侧栏杆恒载(kN/m)",         "边梁一片中横隔板重(kN)",
    "中梁一片中横隔板重(kN)", "人行道人群荷载集度(kN/m^2)", "全桥满布人群荷载集度(kN/m^2)"};

// A stored number as a bound edit shows it: empty for no value.
QString shown(const QVariant& stored) {
    return stored.isNull() ? QString() : FloatToText(stored.toDouble());
}

// An entry of a bound edit: an empty text clears the value.
QVariant entered(const QString& text, const QString& name) {
    // An entry of only whitespace becomes a null Double, which clears the column instead of
    // storing 0; any other text goes through TextToFloat under the caption, so a failure names the
    // entry.
    if (text.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::Double));
    return TextToFloat(text, name);
}

}  // namespace

QString LoadFieldCaption(LoadField field) {
    return QString::fromUtf8(kCaptions[static_cast<size_t>(field)]);
}

// The 2004 code offers no check classes and disables the check list; any code other than the two
// known ones gets empty lists with the check list left enabled.
VehicleClasses VehicleClassesFor(const QString& code) {
    if (code == kCode2004)
        return {kVehicleGrades2004, {}, false};
    if (code == kCode85)
        return {kVehicleGrades85, kCheckLoads85, true};
    return {{}, {}, true};
}

int ErectionValue(Erection e) {
    switch (e) {
        case Erection::Precast:
            return 0;
        case Erection::CastInPlace:
            return 100;
        case Erection::PartlyCast:
            return 50;
    }
    // This is reached only for a value outside the enumerators, which then stores as precast's 0.
    return 0;
}

// A stored 30 or -1 reads as Precast, and so does 0.
Erection ErectionOf(int stored) {
    if (stored == 100)
        return Erection::CastInPlace;
    if (stored == 50)
        return Erection::PartlyCast;
    return Erection::Precast;
}

bool SpecialVehicleDefined(QSqlDatabase db) {
    // Counts are read as whole numbers, as the computation reads them.
    const SpecialVehicleRow vehicle = ReadSpecialVehicleRow(db);
    // When 特载信息 exists, its count decides, even where 荷载信息.特载轴位个数 holds another value.
    const QVariant& count = vehicle.tableExists ? vehicle.axleCount : ReadLoadRow(db).axleCount;
    // A null count reads as 0. A count of 0.4 rounds to 0 and means no vehicle, while 0.6 rounds
    // to 1 and means one is defined.
    return std::lround(count.toDouble()) != 0;
}

LoadEntries LoadLoads(QSqlDatabase db) {
    LoadEntries e;
    e.code = ReadControlRow(db).code;
    const LoadRow r = ReadLoadRow(db);
    // In the order of kColumns.
    const std::array<const QVariant*, kLoadFieldCount> stored = {
        &r.sidewalkDeadLoad, &r.railingDeadLoad, &r.edgeDiaphragm,
        &r.middleDiaphragm,  &r.sidewalkCrowd,   &r.deckCrowd};
    for (size_t i = 0; i < stored.size(); ++i)
        e.texts[i] = shown(*stored[i]);
    // A null erection reads as 0, so a table without a row shows precast.
    e.erection = ErectionOf(r.erection.toInt());
    e.castText = shown(r.castWeight);
    // 现浇重量 is edited only when the stored erection is partly cast.
    e.castBound = e.erection == Erection::PartlyCast;
    e.car = r.vehicle;
    e.check = r.checkLoad;
    e.crawler = r.crawler.toInt() != 0;
    e.specialVehicle = SpecialVehicleDefined(db);
    return e;
}

void SaveLoads(QSqlDatabase db, const LoadEntries& e) {
    ColumnValues values;
    for (int i = 0; i < kLoadFieldCount; ++i)
        values.push_back(
            {QString::fromUtf8(kColumns[i]), entered(e.texts[i], LoadFieldCaption(LoadField(i)))});
    // When castBound is false, 现浇重量 is not in the list, so its stored value stays as it was.
    if (e.castBound)
        values.push_back({kCast, entered(e.castText, kCastName)});
    values.push_back({QStringLiteral("安装方式"), ErectionValue(e.erection)});
    values.push_back({QStringLiteral("汽车荷载等级"), StoredText(e.car)});
    // Under any other code the check class is not written and keeps its stored value.
    if (e.code == kCode85)
        values.push_back({QStringLiteral("验算荷载等级"), StoredText(e.check)});
    values.push_back({QStringLiteral("是否考虑履带车"), e.crawler ? 1 : 0});
    std::vector<std::pair<QString, ColumnValues>> tables;
    // Unchecking writes 0 axles in both tables but leaves the axle rows in place. A checked box
    // writes no count at all.
    if (!e.specialVehicle) {
        values.push_back({kAxleCount, 0});
        if (TableExists(db, SpecialVehicleTable()))
            tables.push_back({SpecialVehicleTable(), {{kAxleCount, 0.0}}});
    }
    // The loads table goes first, and both tables are passed to one call.
    tables.insert(tables.begin(), {LoadTable(), values});
    UpdateSettingsRows(db, tables);
}

}  // namespace vantry
