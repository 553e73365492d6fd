#pragma once
// The input tables' names as the program queries them (QString), from the one spelling of
// each in main/tables/TableNames.h; and which station table a girder reads. The one-row
// settings tables' names are SettingsRows.h's (ControlTable(), LoadTable(), ...).

#include <QString>

#include "main/project/StoredChoices.h"
#include "main/tables/TableNames.h"

namespace vantry {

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

}  // namespace vantry
