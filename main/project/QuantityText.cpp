#include "QuantityText.h"

#include <cmath>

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
    // Fixed decimals first (the rounding of %.*f), then the trailing zeros dropped.
    QString text = QString::fromStdString(FixedText(value, decimalsOf(kind)));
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

QString StrengthText(double megapascals) {
    return QuantityText(megapascals, Quantity::Strength) + QStringLiteral(" MPa");
}

QString DurationText(long long seconds) {
    return QStringLiteral("%1 秒").arg(seconds);
}

}  // namespace vantry
