#pragma once
// Records 1 to 10 of the input deck input.dat as Forsel reads them (the shared records of
// engines/common/GeneralRecords.h). Lengths in m, forces in kN, unit weights in kN/m³,
// moduli in MPa.

#include "engines/common/GeneralRecords.h"

namespace forsel {

using engine::ControlRecord;
using engine::DeckValues;
using engine::GeometryRecord;
using engine::LoadRecord;
using engine::MaterialRecord;
using SectionBlock = engine::DeckSectionBlock;
using SectionStation = engine::DeckStation;
using engine::SpecialVehicleRecords;
using engine::TitleLines;
using engine::TorsionRecord;

// Everything Forsel reads from the deck (ForselDeckReader.h), as read, before any stage runs.
// The engine's main program changes a few values afterwards (girder node count, axle count,
// diaphragm count, torsion dimension 6, the first station abscissa of each block set to
// 0.0); ForselRun holds the changed deck.
struct ForselDeck {
    TitleLines titles;
    ControlRecord control;
    GeometryRecord geometry;
    MaterialRecord material;
    SectionBlock edgeSections;    // EdgeSectionBlock
    SectionBlock middleSections;  // MiddleSectionBlock
    TorsionRecord edgeTorsion;    // EdgeTorsionRecord (read when ControlRecord value 1 is 1)
    TorsionRecord middleTorsion;  // MiddleTorsionRecord
    LoadRecord load;
    SpecialVehicleRecords specialVehicle;
};

}  // namespace forsel
