#pragma once
// The girder forces of the computed girders, which Forsel computes and writes to DR and
// Tendra reads back: per force kind an array F(g, r, s) over the computed girders g, the
// load-case rows r and the five sections s, girder fastest in storage. Moments in kN·m,
// shears in kN.

#include <array>

#include "engines/common/OneBased.h"

namespace engine {

enum class ForceKind { Moment, Shear, ShearMoment };
// The force kind as the tables and messages name it.
inline const char* ForceKindName(ForceKind kind) {
    switch (kind) {
        case ForceKind::Moment:
            return "弯矩";
        case ForceKind::Shear:
            return "剪力";
        default:
            return "剪力相应弯矩";
    }
}
inline constexpr std::array<ForceKind, 3> kForceKinds{ForceKind::Moment, ForceKind::Shear,
                                                      ForceKind::ShearMoment};

// Load-case rows, numbered as in the force file.
namespace row {
inline constexpr int Vehicle = 1;                 // 汽车, lane load without impact
inline constexpr int SidewalkCrowd = 2;           // 步道人群
inline constexpr int FullDeckCrowd = 3;           // 满桥人群
inline constexpr int Trailer = 4;                 // 挂车
inline constexpr int VehicleTrailer = 5;          // 汽挂
inline constexpr int DeckDead = 6;                // 桥面: sidewalk, railing, surfacing
inline constexpr int Crawler = 7;                 // 履带
inline constexpr int SpecialLoad = 8;             // 特载
inline constexpr int PrecastGirder = 9;           // 预制砼梁
inline constexpr int CastInPlace = 10;            // 现浇砼
inline constexpr int ServiceCharacteristic = 11;  // 正常使用状态标准值组合
inline constexpr int UltimateBasic = 12;          // 基本组合
inline constexpr int SpecialCombination = 13;     // 特载组合
inline constexpr int ShortTermCombination = 14;   // 作用短期效应组合
inline constexpr int FullCrowdCombination = 15;   // 满人组合
inline constexpr int AllDeadLoad = 16;            // 全部恒载组合
inline constexpr int LongTermCombination = 17;    // 作用长期效应组合
}  // namespace row

inline constexpr int kLoadCaseRows = 17;

// Sections along the span: 1 support (x = 0), 2 L/8, 3 L/4, 4 3L/8, 5 mid-span (L/2).
inline constexpr int kForceSections = 5;

using ForceArray = engine::RealArray3;  // F(g, r, s)

struct GirderForces {
    explicit GirderForces(int computedGirders = 0)
        : moment(computedGirders, kLoadCaseRows, kForceSections),
          shear(computedGirders, kLoadCaseRows, kForceSections),
          shearMoment(computedGirders, kLoadCaseRows, kForceSections) {}

    int girderCount() const { return moment.extent(1); }

    ForceArray& of(ForceKind kind) {
        return kind == ForceKind::Moment ? moment : kind == ForceKind::Shear ? shear : shearMoment;
    }
    const ForceArray& of(ForceKind kind) const {
        return kind == ForceKind::Moment ? moment : kind == ForceKind::Shear ? shear : shearMoment;
    }

    ForceArray moment;       // M
    ForceArray shear;        // V
    ForceArray shearMoment;  // VM, the moment that goes with the extreme shear
};

// Adds row `from` to row `to` at girder g and section s in all three arrays.
inline void CopyLoadCase(GirderForces& forces, int g, int s, int from, int to) {
    for (ForceKind kind : kForceKinds) {
        ForceArray& f = forces.of(kind);
        f(g, to, s) += f(g, from, s);
    }
}

}  // namespace engine
