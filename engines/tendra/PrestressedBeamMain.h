#pragma once
// Tendra's main program: settings and connection, the whole deck and DR, the conversion to
// the engine's units, the girder loop with its progress lines and table rows, the result
// tables and the end with the success code. The steps are separate functions so that each
// can be tried on its own, and the stages come in as a TendraStages so that the loop can
// be driven with stages of a test's own.

#include <filesystem>
#include <functional>
#include <string>

#include "engines/common/DeckReader.h"
#include "engines/common/TendraDeckReader.h"
#include "engines/tendra/Stages.h"
#include "engines/tendra/TendraState.h"

namespace tendra {

// The run from the deck as read and the forces of DR (kN, kN·m), which both keep their units:
// tendon areas and their mean (the area line, or PrestressMaterialRecord value 2 for every
// tendon), the end overhang and its flag (the first station abscissa of both section blocks
// becomes 0.0), the strengths and moduli in t/m² (EngineStrengths, with 0.65 × fpk), the
// forces in t and t·m, the layer angles in radians.
TendraRun PrepareRun(TendraDeck deck, const engine::GirderForces& forcesKn);

// The stages the girder loop calls (the built ones, or a test's own).
struct TendraStages {
    std::function<void(TendraRun&, int, GirderKindResult&, RowStore&)> designTendons =
        DesignTendons;
    std::function<void(TendraRun&, int, GirderKindResult&)> shearAndDeflection = ShearAndDeflection;
    std::function<void(TendraRun&, int, const GirderKindResult&, const SectionResult&)>
        sectionReport = WriteSectionReport;
    std::function<void(TendraRun&, int, GirderKindResult&)> tendonReport = WriteTendonReport;
    std::function<void(TendraRun&, int, GirderKindResult&)> shearDeflectionReport =
        WriteShearDeflectionReport;
};

// The girder loop for girder kinds 1 to ControlRecord value 8: progress lines, the stages,
// 节线特性表 after each tendon design, the girder heading of the report and the rows of the
// thirteen other tables in `rows`.
void RunGirderLoop(TendraRun& run, RowStore& rows, const TendraStages& stages);

// The whole run in the current process. Returns the exit code: 1000 after a complete run;
// 1001 to 1003 when the tendons fail; a small failure code after an error, which is written to
// the report (when it is open) and to stderr.
int PrestressedBeamMain(const std::filesystem::path& settingsFile, const TendraStages& stages = {});

}  // namespace tendra
