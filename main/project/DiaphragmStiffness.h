#pragma once
// The diaphragms' stiffness term of the deck's geometry record, from the values it is made of:
// one rule for the deck writer and for the data check, which refuses a term the engines would
// refuse before anything is written.

namespace vantry {

// The second moment of one diaphragm (thickness b × height h) under its share of the deck
// flange (spacing a × flange thickness t), over a (m³): a = L / (n + 1) for a span L (m) and n
// intermediate diaphragms. Not finite where the values give no spacing or no area.
inline double DiaphragmStiffnessTerm(double span, int diaphragms, double height, double thickness,
                                     double flange) {
    const double L = span, h = height, b = thickness, t = flange;
    const double a = L / (diaphragms + 1);                       // spacing, m
    const double A = a * t + b * h;                              // area, m²
    const double y = (a * t * (h + t / 2) + b * h * h / 2) / A;  // centroid height, m
    const double I = a * t * t * t / 12 + a * t * (h + t / 2 - y) * (h + t / 2 - y) +
                     b * h * h * h / 12 + b * h * (h / 2 - y) * (h / 2 - y);  // m⁴
    return I / a;                                                             // m³
}

}  // namespace vantry
