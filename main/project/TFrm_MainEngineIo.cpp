// The main window's calls into the input-deck writer and the engines' settings file.
#include "TFrm_Main.h"
#include "main/engineio/EngineSettings.h"
#include "main/engineio/InputDeckWriter.h"

void TFrm_Main::WriteEngineSettings() {
    FProjectName = vantry::engineio::WriteEngineSettings(FProgramDir, FDatabaseFile);
}

bool TFrm_Main::ExportInputData() {
    vantry::engineio::InputDeckWriter writer(ADOConnection1(), FProgramDir,
                                             {FEdgeAnchorCount, FMiddleAnchorCount});
    const auto summary = writer.write();
    FComputeBeamCount = summary.computeBeamCount;
    FBridgeName = summary.bridgeName;
    FDesignUnit = summary.designUnit;
    FComputedBy = summary.computedBy;
    FCheckedBy = summary.checkedBy;
    FComputeDate = summary.computeDate;
    return true;
}
