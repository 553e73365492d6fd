#pragma once
// The input tables' names as the program queries them (QString), every one found here: from
// the one spelling of each in main/tables/TableNames.h (included: the plain names and those
// made from a number, SectionNodeTableName, EdgeLayerTableName, ...), the one-row settings
// tables, the station tables and which one a girder reads, the section types' node-line
// tables, the tendon tables by mode, method and girder, and the layer tables.

#include <QString>
#include <QStringList>
#include <optional>

#include "main/project/StoredChoices.h"
#include "main/tables/TableNames.h"

namespace vantry {

// ---- The one-row settings tables (read by SettingsRows.h) ----------------------------------

inline const QString& ControlTable() {  // "控制信息"
    static const QString name = stored::ToQString(tables::kControl);
    return name;
}
inline const QString& LoadTable() {  // "荷载信息"
    static const QString name = stored::ToQString(tables::kLoad);
    return name;
}
inline const QString& TransverseTable() {  // "上构主跨横向信息"
    static const QString name = stored::ToQString(tables::kTransverse);
    return name;
}
inline const QString& MaterialTable() {  // "上构材料信息"
    static const QString name = stored::ToQString(tables::kMaterial);
    return name;
}
inline const QString& LongitudinalTable() {  // "上构主跨纵向信息"
    static const QString name = stored::ToQString(tables::kLongitudinal);
    return name;
}
inline const QString& TorsionTable() {  // "上构主跨抗扭刚度数组"
    static const QString name = stored::ToQString(tables::kTorsion);
    return name;
}
inline const QString& PrestressDesignTable() {  // "预应力筋设计"
    static const QString name = stored::ToQString(tables::kPrestressDesign);
    return name;
}
inline const QString& RebarTable() {  // "普通钢筋信息"
    static const QString name = stored::ToQString(tables::kRebar);
    return name;
}
inline const QString& NotesTable() {  // "注释信息"
    static const QString name = stored::ToQString(tables::kNotes);
    return name;
}
inline const QString& SpecialVehicleTable() {  // "特载信息"
    static const QString name = stored::ToQString(tables::kSpecialVehicle);
    return name;
}

// ---- Tables of many rows -------------------------------------------------------------------

// The edge girder's change points.
inline const QString& EdgeStationsTable() {
    static const QString name = stored::ToQString(tables::kEdgeStations);
    return name;
}
// The middle girder's change points, read when its sections differ from the edge girder's
// (StationTable, ListedStationTable).
inline const QString& MiddleStationsTable() {
    static const QString name = stored::ToQString(tables::kMiddleStations);
    return name;
}
// The section types.
inline const QString& SectionsTable() {
    static const QString name = stored::ToQString(tables::kSections);
    return name;
}
// The special vehicle's axles, one row each.
inline const QString& AxleTable() {
    static const QString name = stored::ToQString(tables::kAxles);
    return name;
}

// Whether a girder kind (1 edge, 2 middle) has change points of its own: the edge girder
// always, the middle girder when 边中梁截面是否相同 is "不同"; with the sections alike the
// middle girder takes the edge girder's.
inline bool HasOwnStations(int girderKind, const QString& sectionsAlike) {
    return girderKind == 1 || sectionsAlike == kDifferent;
}
// The station table a girder kind (1 edge, 2 middle) reads: its own, or the edge girder's.
inline const QString& StationTable(int girderKind, const QString& sectionsAlike) {
    return girderKind != 1 && HasOwnStations(girderKind, sectionsAlike) ? MiddleStationsTable()
                                                                        : EdgeStationsTable();
}
// The station table a girder kind's section block in the deck and its result page list: the
// edge girder's for kind 1 and when 边中梁截面是否相同 is "相同", the middle girder's for any
// other value. Not HasOwnStations' rule: the two differ for a text neither "相同" nor "不同".
inline const QString& ListedStationTable(int girderKind, const QString& sectionsAlike) {
    return girderKind == 1 || sectionsAlike == kAlike ? EdgeStationsTable() : MiddleStationsTable();
}

// ---- Section types -------------------------------------------------------------------------

// The node-line table of section type i, "第%d类截面参数".
QString SectionNodeTable(int sectionType);

// ---- Tendons -------------------------------------------------------------------------------

// The tendon table of girder kind 1 (edge) or 2 (middle): in design mode the estimate
// table (先张法/后张法 边梁/中梁 钢束信息), in any other mode the check table
// (… 钢束验算信息); "先张法" picks the pretensioned tables, any other method the
// post-tensioned ones.
QString TendonTable(const QString& calculation, const QString& method, int girderKind);
// The eight tendon tables, in the order the template creates them.
const QStringList& AllTendonTables();

enum class Girder { Edge = 1, Middle = 2 };

// The estimate table of the method and girder; none for a method that is neither.
std::optional<QString> EstimateTable(const QString& method, Girder girder);
// "边梁第%d层钢束信息" / "中梁第%d层钢束信息".
QString LayerTable(Girder girder, int layer);

}  // namespace vantry
