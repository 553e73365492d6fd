#pragma once
// The names of the project's input tables, each spelled here once (UTF-8): the table
// definitions (InputTables.cpp) create the tables under these names, and main/project gives
// them to the program as QString for its queries, checks, trees and deck
// (main/project/InputTableNames.h). The tables named by a number (第%d类截面参数,
// 边梁第%d层钢束信息, ...) are made by the functions at the end. Plain C++ like the
// definitions.

#include <array>
#include <string>
#include <string_view>

namespace vantry::tables {

// The one-row settings tables.
inline constexpr std::string_view kControl = "控制信息";
inline constexpr std::string_view kNotes = "注释信息";
inline constexpr std::string_view kTransverse = "上构主跨横向信息";
inline constexpr std::string_view kLongitudinal = "上构主跨纵向信息";
inline constexpr std::string_view kTorsion = "上构主跨抗扭刚度数组";
inline constexpr std::string_view kLoad = "荷载信息";
inline constexpr std::string_view kMaterial = "上构材料信息";
inline constexpr std::string_view kRebar = "普通钢筋信息";
inline constexpr std::string_view kPrestressDesign = "预应力筋设计";

// The change points (stations) of the edge girder and of the middle girder, one row each.
inline constexpr std::string_view kEdgeStations = "上构主跨边梁纵向信息";
inline constexpr std::string_view kMiddleStations = "上构主跨中梁纵向信息";
// The section types, one row each.
inline constexpr std::string_view kSections = "截面信息";

// The special vehicle, created by its dialog rather than the template: its one row, and its
// axles one row each (the table bears the name of the count column of the row).
inline constexpr std::string_view kSpecialVehicle = "特载信息";
inline constexpr std::string_view kAxles = "特载轴位个数";

// The tendon tables of the edge (边梁) and middle (中梁) girder, post-tensioned (后张法) and
// pretensioned (先张法): the layers a design estimates (钢束信息), one row each, and the
// tendons a check is given (钢束验算信息), one row each. main/project's TendonTable picks one
// by mode, method and girder.
inline constexpr std::string_view kPostEdgeLayers = "后张法边梁钢束信息";
inline constexpr std::string_view kPostMiddleLayers = "后张法中梁钢束信息";
inline constexpr std::string_view kPreEdgeLayers = "先张法边梁钢束信息";
inline constexpr std::string_view kPreMiddleLayers = "先张法中梁钢束信息";
inline constexpr std::string_view kPostEdgeTendons = "后张法边梁钢束验算信息";
inline constexpr std::string_view kPostMiddleTendons = "后张法中梁钢束验算信息";
inline constexpr std::string_view kPreEdgeTendons = "先张法边梁钢束验算信息";
inline constexpr std::string_view kPreMiddleTendons = "先张法中梁钢束验算信息";
// All eight, in the order the template creates them.
inline constexpr std::array<std::string_view, 8> kTendonTables = {
    kPostEdgeLayers,  kPostMiddleLayers,  kPreEdgeLayers,  kPreMiddleLayers,
    kPostEdgeTendons, kPostMiddleTendons, kPreEdgeTendons, kPreMiddleTendons};

}  // namespace vantry::tables

namespace vantry {

namespace tables {
// A name pattern with its "%d" replaced by n in decimal.
inline std::string NumberedName(std::string_view pattern, int n) {
    std::string s(pattern);
    return s.replace(s.find("%d"), 2, std::to_string(n));
}
}  // namespace tables

// Names of the tables made from a number.
inline std::string SectionNodeTableName(int sectionType) {
    return tables::NumberedName("第%d类截面参数", sectionType);
}
inline std::string SectionHbtTableName(int sectionType) {
    return tables::NumberedName("第%d类截面参数HBT", sectionType);
}
inline std::string EdgeLayerTableName(int layer) {
    return tables::NumberedName("边梁第%d层钢束信息", layer);
}
inline std::string MiddleLayerTableName(int layer) {
    return tables::NumberedName("中梁第%d层钢束信息", layer);
}

}  // namespace vantry
