// Placeholder for stage 1 (node layout and transverse distribution influence lines) until
// its sources arrive: no nodes are laid out and no lines computed; the result table is
// re-created empty so that a run leaves it present.
#include "engines/forsel/ForselTables.h"
#include "engines/forsel/Stages.h"

namespace forsel {

void LayoutBeamNodes(ForselRun&, int, const TorsionRecord&) {}

void ComputeInfluenceLines(ForselRun& run) {
    DefineResultTable(*run.db, kInfluenceLineTable);
    InsertInfluenceLines(*run.db, {});
}

}  // namespace forsel
