#include "engines/tendra/StressCheckHeading.h"

namespace tendra {

using engine::Blanks;

void WriteStressCheckHeading(engine::EngineTextFile& report, engine::EngineTextFile& fort18,
                             const std::vector<float>& nodeValues, HeldIn held, int n) {
    report.line(Blanks(10) + "横截面变化点" + Blanks(10) + "标准值组合");
    for (int m = 1; m <= n + 2; ++m) {
        const std::size_t i = static_cast<std::size_t>(m - 1);
        float value = i < nodeValues.size() ? nodeValues[i] : 0.0f;
        if (held == HeldIn::TonnesPerSquareMetre)
            value *= 0.01f;
        const std::string numbers = engine::FormatI(m, 3) + engine::FormatF(value, 28, 3);
        report.line(Blanks(10) + numbers);
        fort18.line(numbers);
    }
}

}  // namespace tendra
