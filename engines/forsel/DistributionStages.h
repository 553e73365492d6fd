#pragma once
// Stages 1 and 2 of a run seen from the run's state: the deck values the transverse model
// and the coefficient placement read, and the diaphragm table that stage 2 prints for the
// coefficients and stage 3 for the moments.

#include "engines/common/OneBased.h"
#include "engines/common/SectionGeometry.h"
#include "engines/forsel/DistributionCoefficients.h"
#include "engines/forsel/ForselState.h"
#include "engines/forsel/TransverseModel.h"

namespace forsel {

TransverseInput TransverseInputOf(const ForselRun& run);
CoefficientInput CoefficientInputOf(const ForselRun& run);
// The section blocks of the deck for the section geometry: the edge block for girders 1 and
// n, ν = cast-in-place modulus / girder modulus, joint widths GeometryRecord values 16, 17.
engine::GirderSections GirderSectionsOf(const ForselDeck& deck);

// Composite moment of inertia at mid-span and torsion constant of the edge (1) and middle
// (2) girder, as stage 1 takes them.
SectionValues SectionValuesOf(const ForselRun& run);

// The joints' table of the diaphragm sections: T(j, e, k) with section j = 1 .. 3·(NG − 1),
// effect e = 1 (positive) or 2 (negative), load kind k = 1 .. 13; to the report and fort.26.
// The caller writes its own heading first.
void WriteDiaphragmMoments(ForselRun& run, int diaphragmGirders, const engine::RealArray3& T);

}  // namespace forsel
