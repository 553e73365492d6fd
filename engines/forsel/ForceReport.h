#pragma once
// The girder force tables of the internal-force report and of fort.26, and the rows of the
// result table 内力表 taken from the same arrays.

#include <string>
#include <vector>

#include "engines/forsel/ForceArrays.h"
#include "engines/forsel/ForselTables.h"
#include "engines/forsel/ImpactAndCombinations.h"
#include "engines/forsel/VehicleLoads.h"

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

// Under the heading, with a special vehicle (two axles or more), what its rows stand for
// (report only): the design rows take the larger of the vehicle's and the special vehicle's
// combination; on an urban deck the special vehicle's longitudinal forces are those of the
// class's standard vehicle, not of the vehicle defined, whose wheels only place the load
// across the deck.
void AppendSpecialVehicleHeading(ReportLines& out, const TrainSource& traffic);

// Girder g's three tables, the values as the arrays hold them, after the girder's own impact
// factor (and frequency, where one is computed). With a special vehicle (`governance` not
// null) a line under a table names the design rows and sections that hold the special
// vehicle's combination.
void AppendGirderForceTables(ReportLines& out, const GirderForces& forces, int g,
                             const DynamicFactor& dynamic, const SpecialGovernance* governance);

// The fifteen 内力表 rows of girder g: sections 1..5, within each Moment, Shear, ShearMoment.
std::vector<InternalForceRow> InternalForceRows(const GirderForces& forces, int g);

}  // namespace forsel
