#pragma once
// Reading the reinforced-concrete engine's input: input.dat (records 1 to 9, through the
// engines' deck reader and its range rules) and the values of input1.dat, as Armaton reads
// them and the main program reads them back before a computation.

#include <functional>
#include <string>
#include <string_view>

#include "engines/common/DeckReader.h"
#include "engines/common/DeckRecords.h"
#include "engines/common/GeneralRecords.h"
#include "engines/common/SectionGeometry.h"

namespace engine::deck {

// Records 2 to 9 of input.dat as the reinforced-concrete design reads them; the special
// vehicle records that follow are not read.
struct RcDeck {
    ControlRecord control;
    GeometryRecord geometry;
    MaterialRecord material;
    SectionBlock edge;    // edge girder stations
    SectionBlock middle;  // middle girder stations
    TorsionRecord edgeTorsion;
    TorsionRecord middleTorsion;
    LoadRecord load;
};

// Reads records 1 to 9. Values 1 to 16 of the control record are whole numbers read among
// reals; the stages to run and the girder spacings, which the shared readers of records 2
// and 3 check further, are not this design's and are not refused here. The edge block is
// held to the bounds of a designed outline, the middle block only when a middle girder is
// designed (three girders or more).
RcDeck ReadRcDeck(DeckReader& deck);

// input1.dat, line by line in the order of kRebarLines: each grade trimmed of blanks, each
// number within its rule. `judgeGrade`, when given, sees each grade as soon as its line is
// read, before the lines after it, and says why the design cannot take it (empty when it
// can): the grade is then refused, naming its line. Which grades the design knows is the
// engine's to say.
using GradeJudge =
    std::function<std::string(std::string RebarFile::*grade, const std::string& text)>;
RebarFile ReadRebarFile(DeckReader& file, const GradeJudge& judgeGrade = {});

// Refuses a tension cover (input1.dat's 重心至梁底的距离) that is not below the top node line of
// every station designed: the edge girder's, and the middle girder's when a middle girder is
// designed (three girders or more). The bars would lie outside the section.
void CheckTensionSteelWithinOutlines(const ControlRecord& control, const SectionBlock& edge,
                                     const SectionBlock& middle, float cover);

}  // namespace engine::deck
