#pragma once
// The girder force tables of the internal-force report and of fort.26, and the rows of the
// result table 内力表 taken from the same arrays.

#include <string>
#include <vector>

#include "engines/forsel/ForceArrays.h"
#include "engines/forsel/ForselTables.h"

namespace forsel {

// Lines in UTF-8 for the report and for fort.26 (the files write them in GBK).
struct ReportLines {
    std::vector<std::string> report;
    std::vector<std::string> fort26;
};

// The load-case rows in the order the report prints them and 内力表 stores them.
inline constexpr std::array<int, 14> kPrintedRows{row::Vehicle,
                                                  row::SidewalkCrowd,
                                                  row::FullDeckCrowd,
                                                  row::DeckDead,
                                                  row::SpecialLoad,
                                                  row::PrecastGirder,
                                                  row::CastInPlace,
                                                  row::SpecialCombination,
                                                  row::FullCrowdCombination,
                                                  row::AllDeadLoad,
                                                  row::UltimateBasic,
                                                  row::ServiceCharacteristic,
                                                  row::ShortTermCombination,
                                                  row::LongTermCombination};

// The report label of a load-case row, 22 bytes of GBK padded with blanks.
std::string LoadCaseLabel(int r);

// The heading of the force block (report only).
void AppendForceHeading(ReportLines& out);

// Girder g's three tables. With a special vehicle (two axles or more) the four code
// combination rows show the special-vehicle combinations instead; the arrays keep the code
// combinations.
void AppendGirderForceTables(ReportLines& out, const GirderForces& forces, int g,
                             int specialAxleCount);

// The fifteen 内力表 rows of girder g: sections 1..5, within each Moment, Shear, ShearMoment.
std::vector<InternalForceRow> InternalForceRows(const GirderForces& forces, int g);

}  // namespace forsel
