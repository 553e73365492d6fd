// The strength of the girder concrete, looked up from its grade for the input deck.
#include "main/engineio/DeckRecords.h"
#include "main/mainform/TFrm_Main.h"
#include "main/project/ProjectDb.h"

void TFrm_Main::LoadConcreteStrength() {
    const QSqlRecord material = vantry::FirstRow(ADOConnection1(), QStringLiteral("上构材料信息"));
    const auto strength = vantry::engineio::ConcreteStrengthOfGrade(
        vantry::TextField(material, QStringLiteral("预制梁混凝土强度等级")));
    // A grade outside C15 .. C80 leaves the values of the last grade found in this project
    // (none: zero, as the project is loaded).
    if (!strength)
        return;
    FConcreteFck = strength->fck;
    FConcreteGrade = strength->grade;
    FConcreteFcd = strength->fcd;
    FConcreteFtk = strength->ftk;
}
