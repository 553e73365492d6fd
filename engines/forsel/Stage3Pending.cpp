// Placeholder for stage 3 (internal forces, impact factor, combinations, DR and cjxs.out)
// until its sources arrive: nothing is computed and neither DR nor cjxs.out is written; the
// result table is re-created empty so that a run leaves it present.
#include "engines/forsel/ForselTables.h"
#include "engines/forsel/Stages.h"

namespace forsel {

void ComputeInternalForces(ForselRun& run) {
    DefineResultTable(*run.db, kInternalForceTable);
    InsertInternalForces(*run.db, {});
}

}  // namespace forsel
