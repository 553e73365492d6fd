/*
 * Evaluates concentrated and uniform loads on the moment and shear influence lines of a simply
 * supported span, weighting each load by the transverse coefficient η at that load. MomentOrdinate
 * and ShearOrdinate give unit-load ordinates, CoefficientAt gives η at the load, and
 * PointLoadEffect multiplies them together. The two uniform-load functions integrate the linear
 * influence line to the right or to the left of the section. They add the support zone's η excess
 * taken at the centroid of the loaded part. A mirror evaluation reverses the shear sign convention
 * and uses the right support zone instead of the left.
 */
#include "engines/forsel/LongitudinalLoading.h"

#include <algorithm>
#include <cmath>

namespace forsel {
namespace {
// Loads this close beyond a support still count for the shear, m.
constexpr float kShearTolerance = 0.001F;
}  // namespace

// A load on or beyond either support gives 0. For example, with L = 20 and x = 5, ξ = 4 gives
// 15·4/20 = 3 and ξ = 10 gives 10·5/20 = 2.5.
float MomentOrdinate(const InfluenceSection& s, float xi) {
    const float L = s.span;
    if (xi <= 0.0F || xi >= L) {
        return 0.0F;
    }
    if (xi < s.x) {
        return (L - s.x) * xi / L;
    }
    return (L - xi) * s.x / L;
}

// Loads up to 1 mm past a support still count. In both evaluations a load exactly at the section
// falls on the positive branch.
float ShearOrdinate(const InfluenceSection& s, float xi) {
    const float L = s.span;
    if (xi < -kShearTolerance || xi > L + kShearTolerance) {
        return 0.0F;
    }
    if (!s.mirror()) {
        return xi >= s.x - kShearTolerance ? (L - xi) / L : -xi / L;
    }
    return xi <= s.x + kShearTolerance ? xi / L : xi / L - 1.0F;
}

// For example, with η_mid = 0.5, η_sup = 0.8, a = 4 and a left-hand ξ = 1, the result is 0.5 +
// 0.3·3/4 = 0.725.
float CoefficientAt(const InfluenceSection& s, float xi) {
    const float a = s.transition;
    const float L = s.span;
    if (!s.mirror() && xi <= a) {
        return s.etaMid + (s.etaSup - s.etaMid) * (a - xi) / a;
    }
    if (s.mirror() && xi > L - a) {
        return s.etaMid + (s.etaSup - s.etaMid) * (xi - (L - a)) / a;
    }
    return s.etaMid;
}

PointEffect PointLoadEffect(const InfluenceSection& s, float xi, float load) {
    PointEffect effect;
    effect.moment = load * s.etaMid * MomentOrdinate(s, xi);
    effect.shear = load * CoefficientAt(s, xi) * ShearOrdinate(s, xi);
    return effect;
}

float UniformLoadEffect(const InfluenceSection& s, float length, float ordinate, float q) {
    const float L = s.span;
    const float x = s.x;
    const float a = s.transition;
    // A section at the right support has no loaded length and returns 0 before the division by L −
    // x.
    if (std::fabs(L - x) <= kShearTolerance) {
        return 0.0F;
    }
    const float loaded = std::min(length, L - x);  // ℓ′
    // Area of the influence line under the load.
    const float base = (2.0F - loaded / (L - x)) * ordinate * loaded * 0.5F;
    if (a <= x) {
        return base * q * s.etaMid;
    }
    // The load reaches into the left support zone up to e; the coefficient excess is taken at
    // the centroid ξc of the influence area between x and e.
    const float e = std::min(a, x + loaded);
    const float r = (L - e) / (L - x);
    const float xc = x + (e - x) * (2.0F * r + 1.0F) / (3.0F * (r + 1.0F));
    return base * q * s.etaMid +
           (s.etaSup - s.etaMid) * (a - xc) / a * (e - x) * (1.0F + r) * ordinate * 0.5F * q;
}

float UniformLoadEffectEnd(const InfluenceSection& s, float length, float ordinate, float q) {
    const float x = s.x;
    const float a = s.transition;
    // A section at the left support returns 0 before the division by x.
    if (x <= 0.0F) {
        return 0.0F;
    }
    const float loaded = std::min(length, x);  // ℓ″
    const float start = x - loaded;
    const float base = (start / x + 1.0F) * ordinate * loaded * 0.5F;
    if (a <= start) {
        return base * q * s.etaMid;
    }
    const float e = std::min(a, x);
    const float xc = e - (e - start) * (2.0F * start + e) / (3.0F * (e + start));
    return base * q * s.etaMid + (s.etaSup - s.etaMid) * (a - xc) / a * (e + start) * (e - start) *
                                     ordinate * 0.5F * q / x;
}

}  // namespace forsel
