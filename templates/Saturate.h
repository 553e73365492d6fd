#pragma once
// Conversions from double to 32-bit integers for evaluated template values. A formula can
// give ±infinity (1E9999) or NaN (1E9999-1E9999) without an evaluation error; converting
// those, or any value beyond the 32-bit range, with a plain cast is undefined behaviour.

#include <cmath>
#include <cstdint>
#include <limits>

namespace templates {

inline bool FitsInt32(double v) {
    return v >= -2147483648.0 && v <= 2147483647.0;
}

// Truncates toward zero; values beyond the range give the nearest end of it, NaN gives 0.
inline std::int32_t SaturatingInt32(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// Single precision for the drawing calls: values beyond the float range become ±infinity,
// as rounding to nearest gives them (a plain cast of such a value is undefined behaviour).
inline float SaturatingFloat(double v) {
    if (v > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::infinity();
    if (v < -std::numeric_limits<float>::max())
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

// Round half up in double: 2.5 -> 3, -2.5 -> -2, -2.6 -> -3.
inline double RoundHalfUp(double x) {
    const double t = std::trunc(x);
    if (x > 0)
        return (t + 1 - x) <= (x - t) ? t + 1 : t;
    return (t - x) <= (x - (t - 1)) ? t : t - 1;
}

}  // namespace templates
