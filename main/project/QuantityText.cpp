#include "QuantityText.h"

#include <cmath>
#include <limits>

#include "platform/NumberText.h"

namespace vantry {

namespace {
int decimalsOf(Quantity kind) {
    switch (kind) {
        case Quantity::Strength:
            return 2;
        case Quantity::Dimension:
            return 3;
    }
    return 3;
}
}  // namespace

QString QuantityText(double value, Quantity kind) {
    if (!std::isfinite(value))
        return QString::fromStdString(NumberToText(value));
    // A half rounds away from zero as the decimal it stands for: a computed or typed value
    // lies a few units of the last place off it (0.7 × 2.65 = 1.8549999…), which %.*f would
    // round down. Then the fixed decimals, and the trailing zeros dropped.
    const double nudged =
        value + std::copysign(std::abs(value) * 8 * std::numeric_limits<double>::epsilon(), value);
    QString text = QString::fromStdString(FixedText(nudged, decimalsOf(kind)));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return text;
}

}  // namespace vantry
