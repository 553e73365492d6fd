#include "engines/tendra/Deflection.h"

namespace tendra {

namespace {

// ∫ y·k(y) dy over [y1, y2] for k linear from k1 to k2: the area of the curvature diagram
// times its centroid's abscissa, without dividing (a diagram of zero area has zero moment).
double FirstMoment(float y1, float y2, float k1, float k2) {
    const double h = static_cast<double>(y2) - y1;
    return h / 6 * (k1 * (2.0 * y1 + y2) + k2 * (y1 + 2.0 * y2));
}

}  // namespace

float MidspanDeflection(float M, float L, float I, float E) {
    return 5 * M * L * L / (40.8f * E * I);
}

std::array<float, 11> Deflections(const DeflectionInputs& in) {
    // The prestress: moment-area of the curvature over the half span, about the support.
    double D2 = 0, D3 = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        D2 += FirstMoment(in.x[i], in.x[i + 1], in.initialMoment[i] / in.I2[i],
                          in.initialMoment[i + 1] / in.I2[i + 1]) /
              (0.85 * in.Ec);
        D3 += FirstMoment(in.x[i], in.x[i + 1], in.effectiveMoment[i] / in.I5[i],
                          in.effectiveMoment[i + 1] / in.I5[i + 1]) /
              (0.85 * in.Ec);
    }
    const auto mid = [&](int row, float I) {
        return MidspanDeflection(in.midMoment[static_cast<std::size_t>(row - 1)], in.span, I,
                                 in.Ec);
    };
    std::array<float, 11> d{};
    d[2] = static_cast<float>(-(D2 + D3));
    d[1] = static_cast<float>(-D2);
    d[0] = mid(9, in.midI2);
    d[3] = mid(10, in.midI3);
    d[4] = mid(6, in.midI5);
    d[6] = mid(14, in.midI5);
    d[7] = mid(17, in.midI5);
    d[8] = mid(8, in.midI5);
    d[9] = d[0] + d[1];
    d[10] = d[0] + d[2] + d[3] + d[4];
    d[5] = (1 + in.creep) * (d[0] + d[1] + d[3] + d[4]);
    return d;
}

}  // namespace tendra
