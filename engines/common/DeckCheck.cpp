#include "engines/common/DeckCheck.h"

#include "engines/common/DeckReader.h"
#include "engines/common/DeckRecords.h"
#include "engines/common/ForceFileReader.h"
#include "engines/common/GeneralRecords.h"
#include "engines/common/RcDeckReader.h"
#include "engines/common/TendraDeckReader.h"

namespace engine::deck {
namespace {

// The internal-force engine's reads, in its order: its title width, records 2 to 4, both
// section blocks, the edge torsion record when it computes from the first stage, the middle
// one, the load record when a stage uses it and the special vehicle of two axles or more.
void ReadAsForceEngine(const std::filesystem::path& deckFile) {
    constexpr std::size_t kForceTitleWidth = 60;
    DeckReader deck(deckFile);
    ReadTitleLines(deck, kForceTitleWidth);
    const ControlRecord control = ReadControlRecord(deck);
    const GeometryRecord geometry = ReadGeometryRecord(deck, control.girderCount());
    ReadMaterialRecord(deck);
    ReadSectionBlock(deck, control.edgeStationCount(), kEdgeSectionBlock, geometry.span());
    ReadSectionBlock(deck, control.middleStationCount(), kMiddleSectionBlock, geometry.span());
    if (control.firstStage() == 1)
        ReadTorsionRecord(deck, kEdgeTorsionRecord);
    ReadTorsionRecord(deck, kMiddleTorsionRecord);
    if (control.lastStage() > 1 && control.firstStage() < 4)
        ReadLoadRecord(deck);
    if (control.specialAxleCount() > 1)
        ReadSpecialVehicle(deck, control.specialAxleCount());
}

}  // namespace

void CheckDeckAsEnginesRead(const std::filesystem::path& dir, SecondEngine second) {
    const std::filesystem::path deckFile = dir / "input.dat";
    ReadAsForceEngine(deckFile);
    if (second == SecondEngine::Prestressed) {
        DeckReader deck(deckFile);
        tendra::ReadTendraDeck(deck, [&](const tendra::TendraDeck& head) {
            // The forces stand in the deck only from the fourth stage on; else they come
            // from DR, which the first engine writes.
            if (head.control.firstStage() >= 4)
                ReadForceArrays(deck, head.computedGirderCount());
        });
        return;
    }
    DeckReader deck(deckFile);
    const RcDeck rc = ReadRcDeck(deck);
    DeckReader rebar(dir / std::string(kRebarFile));
    const RebarFile bars = ReadRebarFile(rebar);
    CheckTensionSteelWithinOutlines(rc.control, rc.edge, rc.middle, bars.values[1]);
}

}  // namespace engine::deck
