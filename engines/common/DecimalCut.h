#pragma once
// The cut of a result value to a fixed number of decimals, toward zero, before it is stored.

namespace engine {

// A real cut to `decimals` decimals toward zero. The cut is of the value the single-precision
// number stands for, not of its binary expansion: the shortest decimal that reads back as the
// float (7.7 for the float nearest 7.7, 7.69999980926...), and for a computed value with
// more than the 7 significant digits a float carries, that decimal rounded to 7 digits where
// the rounding lies at least two places below the last decimal kept (7.6999998 gives 7.7).
// Then the decimals beyond `decimals` are dropped toward zero: 7.7f gives 7.7, 0.22f 0.22,
// 7.6994 gives 7.699, -7.7 gives -7.7. The result is kept in single precision. A value that
// is not a number, or whose cut value times 10^d lies outside the 32-bit range (the tables'
// field width), throws EngineError.
float TruncateTowardZero(float value, int decimals);

// The double stored for a single-precision value: the shortest decimal text of the float
// read back as a double, so 0.699f is stored as 0.699 and not as 0.699000012874603.
double StoredReal(float value);

// StoredReal(TruncateTowardZero(value, decimals)), the double a result table receives for a
// value; a cut of at most six significant digits is reached without a second decimal text.
double StoredCut(float value, int decimals);

}  // namespace engine
