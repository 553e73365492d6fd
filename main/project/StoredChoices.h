#pragma once
// The settings tables' stored choices as the program compares, offers and checks them, as
// whole texts. The texts themselves are those of main/tables/StoredTexts.h, from which the
// template's row is written too.

#include <QString>
#include <QStringList>
#include <string_view>

#include "main/tables/StoredTexts.h"

namespace vantry {

namespace stored {
inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace stored

// 控制信息.采用规范
inline const QString kCode2004 = stored::ToQString(stored::kCode2004);
inline const QString kCode85 = stored::ToQString(stored::kCode85);

// 控制信息.结构类型
inline const QString kPrestressed = stored::ToQString(stored::kPrestressed);
inline const QString kReinforcedConcrete = stored::ToQString(stored::kReinforcedConcrete);

// 控制信息.计算信息
inline const QString kTendonDesign = stored::ToQString(stored::kTendonDesign);
inline const QString kTendonCheck = stored::ToQString(stored::kTendonCheck);

// 控制信息.预应力工艺
inline const QString kPostTensioned = stored::ToQString(stored::kPostTensioned);
inline const QString kPretensioned = stored::ToQString(stored::kPretensioned);

// 控制信息.预应力构件
inline const QString kMemberA = stored::ToQString(stored::kMemberA);
inline const QString kFullyPrestressed = stored::ToQString(stored::kFullyPrestressed);

// 边中梁截面是否相同, 边中梁配筋是否相同, 边中梁钢束预估信息, 本层钢束类型
inline const QString kAlike = stored::ToQString(stored::kAlike);
inline const QString kDifferent = stored::ToQString(stored::kDifferent);

// 荷载信息.汽车荷载等级 and 验算荷载等级, each code's in the order the load dialog offers them.
inline const QString kHighwayI = stored::ToQString(stored::kHighwayI);
inline const QString kHighwayII = stored::ToQString(stored::kHighwayII);
inline const QString kCityA = stored::ToQString(stored::kCityA);
inline const QStringList kVehicleGrades2004 = {kHighwayI, kHighwayII, kCityA,
                                               stored::ToQString(stored::kCityB)};
inline const QStringList kVehicleGrades85 = {
    stored::ToQString(stored::kVehicle10), stored::ToQString(stored::kVehicle15),
    stored::ToQString(stored::kVehicle20), stored::ToQString(stored::kVehicleSuper20)};
inline const QStringList kCheckLoads85 = {stored::ToQString(stored::kTrailer80),
                                          stored::ToQString(stored::kTrailer100),
                                          stored::ToQString(stored::kTrailer120)};

// A vehicle class as the deck gives it: the urban-bridge flag of its control record, 0 for the
// highway classes 公路I级 and 公路II级 and 1 for any other; and the class code of its load
// record under the 2004 code, 1 for 公路I级 and 城市A级 and 2 for the others.
inline int UrbanBridgeFlag(const QString& vehicle) {
    return vehicle == kHighwayI || vehicle == kHighwayII ? 0 : 1;
}
inline int VehicleClassCode2004(const QString& vehicle) {
    return vehicle == kHighwayI || vehicle == kCityA ? 1 : 2;
}

}  // namespace vantry
