#pragma once
// Stage 3 of Forsel from the run's deck and the coefficients of stage 2: the plain inputs of
// the load-effect and diaphragm computations, and the section geometry they read.

#include "engines/common/SectionGeometry.h"
#include "engines/forsel/DiaphragmMoments.h"
#include "engines/forsel/ForselState.h"
#include "engines/forsel/InternalForces.h"

namespace forsel {

// Areas at a position; a position outside every station interval keeps the values of the
// call before.
SectionLookup MakeSectionLookup(engine::GirderSections& sections);

InternalForceInput MakeInternalForceInput(const ForselRun& run);
// vehicleImpact: the run's 1 + μ (girder 1's, as cjxs.out gives it).
DiaphragmLoadInput MakeDiaphragmLoadInput(const ForselRun& run, float vehicleImpact);

}  // namespace forsel
