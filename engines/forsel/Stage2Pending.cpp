// Placeholder for stage 2 (transverse distribution coefficients) until its sources arrive:
// nothing is computed; the result table is re-created empty so that a run leaves it present.
#include "engines/forsel/ForselTables.h"
#include "engines/forsel/Stages.h"

namespace forsel {

void ComputeDistributionCoefficients(ForselRun& run) {
    DefineResultTable(*run.db, kDistributionTable);
    InsertDistributionCoefficients(*run.db, {});
}

}  // namespace forsel
