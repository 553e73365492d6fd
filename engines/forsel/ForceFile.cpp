#include "engines/forsel/ForceFile.h"

#include <cmath>

#include "engines/common/EngineError.h"
#include "engines/common/ReportText.h"

namespace forsel {

std::string DynamicFactorRecord(const DynamicFactor& factor) {
    return "  " + engine::FormatF(factor.frequency, 6, 3) + engine::FormatF(factor.impact, 6, 3);
}

std::string DrLine(const ForceArray& f, int g, int r) {
    std::string line = engine::Blanks(4);
    for (int s = 1; s <= kForceSections; ++s) {
        line += engine::FormatF(f(g, r, s), 9, 2);
    }
    return line;
}

std::vector<std::string> DrLines(const GirderForces& forces) {
    std::vector<std::string> lines;
    const int girders = forces.girderCount();
    lines.reserve(static_cast<std::size_t>(3 * kLoadCaseRows * girders));
    for (ForceKind kind : kForceKinds) {
        const ForceArray& f = forces.of(kind);
        for (int g = 1; g <= girders; ++g) {
            for (int r = 1; r <= kLoadCaseRows; ++r) {
                lines.push_back(DrLine(f, g, r));
            }
        }
    }
    return lines;
}

void WriteDr(const std::filesystem::path& path, const GirderForces& forces) {
    const std::vector<std::string> lines = DrLines(forces);
    engine::EngineTextFile file(path);
    for (const std::string& line : lines) {
        file.line(line);
    }
    file.close();
}

void RequireFiniteResults(const GirderForces& forces, const std::vector<DynamicFactor>& dynamics) {
    for (std::size_t g = 0; g < dynamics.size(); ++g) {
        if (!std::isfinite(dynamics[g].frequency) || !std::isfinite(dynamics[g].impact)) {
            throw engine::EngineError(
                std::to_string(g + 1) +
                "号梁的基频或冲击系数不是有效数值,请检查计算跨径、跨中截面面积和预制梁容重");
        }
    }
    for (ForceKind kind : kForceKinds) {
        const ForceArray& f = forces.of(kind);
        for (int s = 1; s <= kForceSections; ++s) {
            for (int r = 1; r <= kLoadCaseRows; ++r) {
                for (int g = 1; g <= f.extent(1); ++g) {
                    if (!std::isfinite(f(g, r, s))) {
                        throw engine::EngineError(
                            std::to_string(g) + "号梁第" + std::to_string(s) + "截面第" +
                            std::to_string(r) + "荷载工况的" + ForceKindName(kind) +
                            "不是有效数值,请检查计算跨径和横向分配系数变化点距离(须大于0)");
                    }
                }
            }
        }
    }
}

}  // namespace forsel
