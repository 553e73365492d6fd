#pragma once
// The loads row (荷载信息) as the loads dialog edits it: dead loads of sidewalks, railings
// and diaphragms, diaphragm erection, crowd loads, the vehicle classes of the project's
// design code, the crawler check load and whether a special vehicle is defined.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>

#include "main/project/StoredChoices.h"

namespace vantry {

// What the design code offers: the design vehicle classes, the check classes, and whether
// the check-load list, its label and the crawler box are enabled.
struct VehicleClasses {
    QStringList car;       // CB_Car
    QStringList checkCar;  // CB_CheckCar
    bool checkEnabled = true;
};
VehicleClasses VehicleClassesFor(const QString& code);

// Diaphragm erection: the radio buttons in order and their stored values.
enum class Erection { Precast, CastInPlace, PartlyCast };  // 预制 0, 现浇 100, 部分现浇 50
int ErectionValue(Erection e);
// The erection of a stored value; any value but 0, 100 and 50 shows as precast.
Erection ErectionOf(int stored);

// The number entries bound to 荷载信息, in the order of the dialog.
enum class LoadField {
    SideWalk,     // DBEdt_SideWalk    人行道恒载
    Handrail,     // DBEdt_Handrail    栏杆恒载
    BSlabWeight,  // DBEdt_BSlabWeight 边主梁一块横隔板重
    ZSlabWeight,  // DBEdt_ZSlabWeight 中主梁一块横隔板重
    Person,       // DBEdt_Person      人行道人群集度
    FullPerson,   // DBEdt_FullPerson  全桥满布人群集度
};
inline constexpr int kLoadFieldCount = 6;
using LoadTexts = std::array<QString, kLoadFieldCount>;

// The entry's caption in the dialog, with its unit ("人行道人群荷载集度(kN/m^2)"); the messages
// of a text that is no number name it so.
QString LoadFieldCaption(LoadField field);
// The same of 现浇重量's entry.
inline const QString kCastName = QStringLiteral("现浇部分重");

struct LoadEntries {
    QString code;            // 控制信息.采用规范, read only
    LoadTexts texts;         // numbers as text; empty for no value
    QString castText;        // 现浇重量
    bool castBound = false;  // whether 现浇重量 is edited (bound once partly cast is chosen)
    Erection erection = Erection::Precast;
    QString car;    // 汽车荷载等级: the chosen item, empty for none
    QString check;  // 验算荷载等级 (85 code only)
    bool crawler = false;
    bool specialVehicle = false;  // 定义特载信息
};

// Whether a special vehicle is defined: the axle count of 特载信息 when that table exists,
// else 荷载信息.特载轴位个数, read as whole numbers, not 0.
bool SpecialVehicleDefined(QSqlDatabase db);

// The stored row (empty texts and precast for a table without a row). Throws DatabaseError.
LoadEntries LoadLoads(QSqlDatabase db);

// Converts the entries (an empty entry stores no value), then edits the row in place
// (inserting it when the table has none). Unchecking the special vehicle stores 0 axles in
// 荷载信息 and, when it exists, in 特载信息 as well, which is where the computation takes
// the count from; the axle rows stay. Throws ConversionError naming the entry, with nothing
// written;
// DatabaseError leaves both tables as they were.
void SaveLoads(QSqlDatabase db, const LoadEntries& entries);

}  // namespace vantry
