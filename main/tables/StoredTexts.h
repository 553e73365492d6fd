#pragma once
// The texts the settings tables store for their choices, defined once (UTF-8): the template's
// row is written with them, and main/project/StoredChoices.h gives them to the program as
// QString for its comparisons, dialogs and checks.

#include <string_view>

namespace vantry::stored {

// 控制信息.采用规范
inline constexpr std::string_view kCode2004 = "2004桥梁规范";
inline constexpr std::string_view kCode85 = "85桥梁规范";

// 控制信息.结构类型
inline constexpr std::string_view kPrestressed = "预应力混凝土结构";
inline constexpr std::string_view kReinforcedConcrete = "钢筋混凝土结构";

// 控制信息.计算信息
inline constexpr std::string_view kTendonDesign = "预应力筋设计";
inline constexpr std::string_view kTendonCheck = "预应力筋验算";

// 控制信息.预应力工艺
inline constexpr std::string_view kPostTensioned = "后张法";
inline constexpr std::string_view kPretensioned = "先张法";

// 控制信息.预应力构件
inline constexpr std::string_view kMemberA = "A类构件";
inline constexpr std::string_view kFullyPrestressed = "全预应力构件";

// 控制信息.边中梁截面是否相同 and 边中梁配筋是否相同, 预应力筋设计.边中梁钢束预估信息, a
// tendon layer's 本层钢束类型
inline constexpr std::string_view kAlike = "相同";
inline constexpr std::string_view kDifferent = "不同";

// 荷载信息.汽车荷载等级 of the 2004 code
inline constexpr std::string_view kHighwayI = "公路I级";
inline constexpr std::string_view kHighwayII = "公路II级";
inline constexpr std::string_view kCityA = "城市A级";
inline constexpr std::string_view kCityB = "城市B级";
// 荷载信息.汽车荷载等级 of the 85 code
inline constexpr std::string_view kVehicle10 = "汽车-10级";
inline constexpr std::string_view kVehicle15 = "汽车-15级";
inline constexpr std::string_view kVehicle20 = "汽车-20级";
inline constexpr std::string_view kVehicleSuper20 = "汽车-超20级";
// 荷载信息.验算荷载等级 (the 85 code only)
inline constexpr std::string_view kTrailer80 = "挂车-80";
inline constexpr std::string_view kTrailer100 = "挂车-100";
inline constexpr std::string_view kTrailer120 = "挂车-120";

}  // namespace vantry::stored
