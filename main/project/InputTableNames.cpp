/*
 * Maps modes, methods, girders and numbers to the input tables' names as QString, from the
 * std::string_view spellings in the tables namespace. TendonTable is the one lookup of the tendon
 * tables, and EstimateTable builds on it for design mode.
 */
#include "InputTableNames.h"

#include <string_view>

namespace vantry {

QString SectionNodeTable(int sectionType) {
    return QString::fromStdString(SectionNodeTableName(sectionType));
}

// The indices come from three booleans. Design mode, method "先张法" and girder kind 2 give
// names[0][1][1], kPreMiddleLayers. Any girder kind other than 2 counts as the edge girder.
QString TendonTable(const QString& calculation, const QString& method, int girderKind) {
    using namespace tables;
    // [check][pretensioned][middle]
    static constexpr std::string_view names[2][2][2] = {
        {{kPostEdgeLayers, kPostMiddleLayers}, {kPreEdgeLayers, kPreMiddleLayers}},
        {{kPostEdgeTendons, kPostMiddleTendons}, {kPreEdgeTendons, kPreMiddleTendons}}};
    const bool check = calculation != kTendonDesign;
    const bool pretensioned = method == kPretensioned;
    const bool middle = girderKind == 2;
    return stored::ToQString(names[check][pretensioned][middle]);
}

const QStringList& AllTendonTables() {
    // The list is built once, on the first call, in the order kTendonTables holds the names.
    static const QStringList names = [] {
        QStringList list;
        for (const std::string_view name : tables::kTendonTables)
            list << stored::ToQString(name);
        return list;
    }();
    return names;
}

std::optional<QString> EstimateTable(const QString& method, Girder girder) {
    // Any method text other than the two known ones yields no table, instead of the post-tensioned
    // default that TendonTable would give it.
    if (method != kPostTensioned && method != kPretensioned)
        return std::nullopt;
    return TendonTable(kTendonDesign, method, static_cast<int>(girder));
}

QString LayerTable(Girder girder, int layer) {
    return QString::fromStdString(girder == Girder::Edge ? EdgeLayerTableName(layer)
                                                         : MiddleLayerTableName(layer));
}

}  // namespace vantry
