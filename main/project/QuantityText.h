#pragma once
// Numbers in the main window's texts and diagrams as an engineer writes them: the digits the
// quantity has, not every digit the computation left ("16.2", not "16.200000"; "0.3", not
// "0.299995"). The report files keep the engines' own formats.

#include <QString>

namespace vantry {

enum class Quantity {
    Strength,   // a concrete or steel strength, or a limit taken from one, MPa: 0.01 MPa
    Dimension,  // a section dimension, m: 0.001 m (millimetres)
};

// The value rounded to the quantity's precision, trailing zeros dropped ("16.2", "3.05",
// "0.3", "12"); −0 shows as "0".
QString QuantityText(double value, Quantity kind);

}  // namespace vantry
