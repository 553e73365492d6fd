#pragma once
// Forsel's main program: settings and connection, the deck's records 1 to 10, the derived
// counts, the banner and design-data echo of the report, the stage control with its
// progress lines, and the end with the success code. The steps are separate functions so
// that each can be tried on its own.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engines/common/DeckReader.h"
#include "engines/forsel/ForselState.h"

namespace forsel {

// The banner page: 42 lines of exactly 80 bytes of GBK (returned as UTF-8).
std::vector<std::string> BannerLines(const TitleLines& titles);

// The deck into run.deck as Forsel reads it (in the order of ReadForselDeck, whose reads
// check every record against its rules and throw engine::DeckError naming the record, the
// value and the line), with the engine's own work between the reads: `banner`, when given,
// sees the title lines before the records after them are read; after the load record the
// changes of ApplyReadChanges, the counts and the work arrays; last the given results.
void ReadDeck(engine::DeckReader& deck, ForselRun& run,
              const std::function<void(const TitleLines&)>& banner = {});
// The changes the engine makes to the values read: a girder node count of 0 becomes 1, a
// special-vehicle axle count below 2 becomes 1, the first station abscissa of each section
// block becomes 0.0.
void ApplyReadChanges(ForselDeck& deck);

// Counts from ControlRecord and GeometryRecord (after the changes above). A diaphragm
// count of 0 is taken as 1 for the governing diaphragm position. Girder, node or diaphragm
// counts beyond the deck limits throw engine::DeckError.
DerivedCounts ComputeDerivedCounts(const ForselDeck& deck);
// The work arrays, sized from the counts and set to zero.
WorkPool LayOutWorkPool(const ForselDeck& deck, const DerivedCounts& counts);

// Results given in the deck instead of computed: influence lines and diaphragm lines when
// ControlRecord value 1 is 2, distribution and diaphragm moment coefficients when it is 3.
void ReadGivenResults(engine::DeckReader& deck, ForselRun& run);

// Node abscissae across the deck: the shared layout, every girder in turn, then the mirror
// of the right edge on a symmetric deck.
void LayOutNodes(ForselRun& run);

// "箱    梁       " ... by section code; 15 blanks for a code without a type.
std::string SectionTypeText(int sectionCode);
// The design-data echo after the banner, one entry per line.
std::vector<std::string> DesignDataEcho(const ForselRun& run);
// Torsion dimension 6 lowered by 0.005 where the girders' widths meet exactly.
void AdjustTorsionDimensions(ForselDeck& deck);
// The 15-byte labels of load kinds 1 to 13.
void FillLoadKindLabels(ForselRun& run);

// The whole run in the current process. Returns the exit code: 1000 after a complete run,
// a small failure code after an error, which is written to the report (when it is open)
// and to stderr.
int InternalForceMain(const std::filesystem::path& settingsFile);

}  // namespace forsel
