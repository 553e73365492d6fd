#pragma once
// The names of the project's input tables, each spelled here once (UTF-8): the table
// definitions (InputTables.cpp) create the tables under these names, and
// main/project/InputTableNames.h gives them to the program as QString for its queries,
// checks, trees and deck. Plain C++ like the definitions.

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

}  // namespace vantry::tables
