#pragma once
// The node listing of a stress kind at one check section, written to the report and echoed
// to fort.18.

#include <vector>

#include "engines/common/ReportText.h"

namespace tendra {

// How a stress kind is held: in t/m² (shear and principal compressive stresses, reported
// × 0.01 as MPa) or already in MPa (principal tensile stresses).
enum class HeldIn { TonnesPerSquareMetre, Megapascal };

// 10 blanks, "横截面变化点", 10 blanks, "标准值组合"; then for node lines m = 1..n + 2 one
// line of 10 blanks, m as I3 and the value in MPa as F28.3 to the report, and its two number
// fields to fort.18 (the echo of a report line holds its numbers only).
// nodeValues holds node lines 1..n + 2 at [m − 1]; a missing entry is written as 0.
void WriteStressCheckHeading(engine::EngineTextFile& report, engine::EngineTextFile& fort18,
                             const std::vector<float>& nodeValues, HeldIn held, int n);

}  // namespace tendra
