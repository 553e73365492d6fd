#include "engines/common/ForselDeckReader.h"

#include "engines/common/DeckRecords.h"

namespace forsel {

namespace rules = engine::deck;

namespace {

constexpr std::size_t kTitleWidth = 60;  // bytes of a title line

}  // namespace

void ReadForselDeck(engine::DeckReader& deck, ForselDeck& out, const ForselReadSteps& steps) {
    out.titles = rules::ReadTitleLines(deck, kTitleWidth);
    if (steps.afterTitles)
        steps.afterTitles(out);

    out.control = rules::ReadControlRecord(deck);
    out.geometry = rules::ReadGeometryRecord(deck, out.control.girderCount());
    out.material = rules::ReadMaterialRecord(deck);
    out.edgeSections = rules::ReadSectionBlock(deck, out.control.edgeStationCount(),
                                               rules::kEdgeSectionBlock, out.geometry.span());
    out.middleSections = rules::ReadSectionBlock(deck, out.control.middleStationCount(),
                                                 rules::kMiddleSectionBlock, out.geometry.span());
    const int firstStage = out.control.firstStage();
    // The edge girder's torsion record only for the first stage (the influence lines).
    if (firstStage == 1)
        out.edgeTorsion = rules::ReadTorsionRecord(deck, rules::kEdgeTorsionRecord);
    out.middleTorsion = rules::ReadTorsionRecord(deck, rules::kMiddleTorsionRecord);
    // The load record is for the stages that load the girders.
    if (out.control.lastStage() > 1 && firstStage < 4)
        out.load = rules::ReadLoadRecord(deck);
    if (steps.beforeSpecialVehicle)
        steps.beforeSpecialVehicle(out);

    // An axle count below 2 means no special vehicle.
    const int axles = out.control.specialAxleCount();
    if (axles > 1)
        out.specialVehicle = rules::ReadSpecialVehicle(deck, axles);
    if ((firstStage == 2 || firstStage == 3) && steps.givenResults)
        steps.givenResults(out);
}

}  // namespace forsel
