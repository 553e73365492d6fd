#pragma once
// Reading Forsel's deck, record by record, in the engine's order. Forsel reads its input
// through this and the main program reads a written deck back through it before a
// computation drops anything, so that the two cannot read the deck differently. Each record
// is read and checked by the shared readers (GeneralRecords.h): a deck that ends early, holds
// text where a number belongs or a value outside its rule throws engine::DeckError naming the
// record and the line. The values are kept as read; what the engine makes of them is its own.

#include <functional>

#include "engines/common/DeckReader.h"
#include "engines/common/ForselDeck.h"

namespace forsel {

// Where the engine does its own work between the reads. Each is optional.
struct ForselReadSteps {
    // After the title lines, before the records after them: the report's banner.
    std::function<void(const ForselDeck&)> afterTitles;
    // After the load record, before the special vehicle: the engine's own changes of the
    // values read, its counts and its work arrays.
    std::function<void(ForselDeck&)> beforeSpecialVehicle;
    // Last, when the deck gives results in place of the first stages (ControlRecord value 1
    // is 2 or 3): their reads, sized by the engine's counts.
    std::function<void(const ForselDeck&)> givenResults;
};

// The deck in Forsel's order: the title lines (60 bytes), the control, geometry and material
// records, both section blocks, the edge girder's torsion record when the engine computes
// from the first stage, the middle girder's, the load record when a stage uses it, the
// special vehicle when it has two axles or more, and the given results.
void ReadForselDeck(engine::DeckReader& deck, ForselDeck& out, const ForselReadSteps& steps = {});

}  // namespace forsel
