#pragma once
// The routines of the three stages that the main program calls, in calling order.
// Each stage reads the run's deck and counts and fills the work arrays of the stages after
// it; it writes its own report block, fort.26 lines and result table. The main program
// writes the stage's completion lines after it returns.

#include "engines/forsel/ForselState.h"

namespace forsel {

// Stage 1: transverse distribution influence lines into pool.influenceLine and
// pool.diaphragmLine; re-creates and fills 横向分配影响线.
void ComputeInfluenceLines(ForselRun& run);

// Stage 2: distribution coefficients, diaphragm moment coefficients and governing lane
// counts; re-creates and fills 横向分配系数.
void ComputeDistributionCoefficients(ForselRun& run);

// Stage 3: internal forces, impact factor, combinations, 内力表, DR and cjxs.out.
void ComputeInternalForces(ForselRun& run);

}  // namespace forsel
