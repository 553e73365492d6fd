#pragma once
// Loads on the longitudinal influence lines of a simply supported span, each load times the
// girder's transverse distribution coefficient η. η has its support value η_sup at a support,
// its mid-span value η_mid over the middle, and changes linearly over the transition length a
// next to a support. Units kN and m, single precision.

namespace forsel {

// The section being evaluated and the girder's coefficients of the load kind.
struct InfluenceSection {
    int point = 1;            // evaluation point c: 1 .. 5 left-hand, 6 .. 10 mirror
    float span = 0.0F;        // L, m
    float transition = 0.0F;  // a, m
    float x = 0.0F;           // abscissa of the section from the left support, m
    float etaMid = 0.0F;      // η_mid
    float etaSup = 0.0F;      // η_sup

    bool mirror() const { return point >= 6; }
};

struct PointEffect {
    float moment = 0.0F;  // kN·m
    float shear = 0.0F;   // kN
};

// Moment ordinate at the section for a unit load at ξ.
float MomentOrdinate(const InfluenceSection& section, float xi);
// Shear ordinate at the section for a unit load at ξ (left-hand or mirror evaluation).
float ShearOrdinate(const InfluenceSection& section, float xi);
// η at a load position: a left-hand evaluation applies only the left support zone, a mirror
// evaluation only the right one.
float CoefficientAt(const InfluenceSection& section, float xi);

// A concentrated load P at ξ: the moment takes η_mid, the shear the varying η(ξ).
PointEffect PointLoadEffect(const InfluenceSection& section, float xi, float load);

// A uniform load q over [x, x + ℓ′], ℓ′ = min(ℓ, L − x), on an influence line that is y at the
// section and falls linearly to 0 at the right-hand support. With y = x(L − x)/L the result
// is a moment, with y = (L − x)/L a shear.
float UniformLoadEffect(const InfluenceSection& section, float length, float ordinate, float q);

// A uniform load q over [x − ℓ″, x], ℓ″ = min(ℓ, x), on an influence line that is 0 at the
// left support and rises linearly to y at the section.
float UniformLoadEffectEnd(const InfluenceSection& section, float length, float ordinate, float q);

}  // namespace forsel
