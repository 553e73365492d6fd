// The strength of the girder concrete, looked up from its grade for the input deck.
#include "main/engineio/DeckRecords.h"
#include "main/mainform/TFrm_Main.h"
#include "main/project/SettingsRows.h"

void TFrm_Main::LoadConcreteStrength() {
    const auto strength = vantry::engineio::ConcreteStrengthOfGrade(
        vantry::ReadMaterialRow(ADOConnection1()).concreteGrade);
    // A grade outside C15 .. C80 leaves the values of the last grade found in this project
    // (none: zero, as the project is loaded).
    if (!strength)
        return;
    FConcreteFck = strength->fck;
    FConcreteGrade = strength->grade;
    FConcreteFcd = strength->fcd;
    FConcreteFtk = strength->ftk;
}
