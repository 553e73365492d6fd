#pragma once
// The exchange files of the internal-force stage: the force file DR that the prestressed and
// the reinforced-concrete engines read, and cjxs.out with the fundamental frequency and the
// impact factor for the main program.
//
// DR: 3 × 17 × NB lines ended by CR LF, no header: all Moment lines, then Shear, then
// ShearMoment; within an array girder by girder, within a girder the load-case rows 1 to 17.
// Each line is four blanks and the five sections (support, L/8, L/4, 3L/8, mid-span) as
// F9.2. A value that does not fit nine characters with two decimals is nine asterisks.

#include <filesystem>
#include <string>
#include <vector>

#include "engines/forsel/ForceArrays.h"
#include "engines/forsel/ImpactAndCombinations.h"

namespace forsel {

// Two blanks, f as F6.3 and 1 + μ as F6.3.
std::string DynamicFactorRecord(const DynamicFactor& factor);

// One DR line: four blanks and F(g, r, 1..5) as F9.2.
std::string DrLine(const ForceArray& f, int g, int r);

// The lines of DR in file order, without line ends: the arrays as they stand (with a special
// vehicle, its combinations already in the design rows where they govern).
std::vector<std::string> DrLines(const GirderForces& forces);

// Writes DR (created or emptied) with CR LF line ends.
void WriteDr(const std::filesystem::path& path, const GirderForces& forces);

// Throws engine::EngineError when a force or a dynamic factor is not a finite number, so
// that neither the result table nor the exchange files receive one.
void RequireFiniteResults(const GirderForces& forces, const std::vector<DynamicFactor>& dynamics);

}  // namespace forsel
