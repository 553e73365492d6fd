#pragma once
// The layout of input1.dat, the reinforced-concrete engine's own input: which value stands on
// which line. The main program writes the file by it, and Armaton and the main program's
// read-back of the written file read it by it (kRebarLines, DeckRecords.h), so that the two
// sides take the lines in one order. Plain C++, header only.

#include <array>
#include <cstddef>

namespace engine::deck {

// The values of input1.dat, one a line: two grades as text, then numbers.
enum class RebarValue {
    ConcreteGrade,  // 上构材料信息.预制梁混凝土强度等级 ("C30")
    SteelGrade,     // 普通钢筋信息.纵向受拉钢筋等级 ("HRB335")
    BarDiameter,    // 普通钢筋信息.纵向受拉钢筋直径 (mm)
    TensionCover,   // 普通钢筋信息.重心至梁底的距离 (m)
    ShearShare,     // 普通钢筋信息.混凝土箍筋承担剪力比
    MaxCrackWidth,  // 普通钢筋信息.最大裂缝宽度 (mm)
    BentOverlap,    // 普通钢筋信息.剪力筋重叠宽 (mm)
    StirrupArea,    // 普通钢筋信息.箍筋面积 (cm², as stored)
    StirrupFsv,     // 箍筋抗拉强度设计值 (MPa), always kStirrupFsv
};
inline constexpr std::size_t kRebarValueCount = 9;

// The lines of input1.dat in the file's order.
inline constexpr std::array<RebarValue, kRebarValueCount> kRebarLayout = {
    RebarValue::ConcreteGrade, RebarValue::SteelGrade,  RebarValue::BarDiameter,
    RebarValue::TensionCover,  RebarValue::ShearShare,  RebarValue::MaxCrackWidth,
    RebarValue::BentOverlap,   RebarValue::StirrupArea, RebarValue::StirrupFsv,
};

// The stirrups' design tensile strength the file always carries (MPa).
inline constexpr int kStirrupFsv = 195;

namespace detail {
constexpr bool EachValueOnce() {
    for (std::size_t v = 0; v < kRebarValueCount; ++v) {
        int lines = 0;
        for (const RebarValue value : kRebarLayout)
            lines += static_cast<std::size_t>(value) == v ? 1 : 0;
        if (lines != 1)
            return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::EachValueOnce(), "input1.dat holds each value on one line");

}  // namespace engine::deck
