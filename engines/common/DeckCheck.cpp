#include "engines/common/DeckCheck.h"

#include "engines/common/DeckReader.h"
#include "engines/common/DeckRecords.h"
#include "engines/common/ForceFileReader.h"
#include "engines/common/ForselDeckReader.h"
#include "engines/common/RcDeckReader.h"
#include "engines/common/TendraDeckReader.h"

namespace engine::deck {

void CheckDeckAsEnginesRead(const std::filesystem::path& dir, SecondEngine second) {
    const std::filesystem::path deckFile = dir / "input.dat";
    {
        // The results a deck may give in place of the first stages are not read: the main
        // program's decks start from the first stage.
        DeckReader deck(deckFile);
        forsel::ForselDeck read;
        forsel::ReadForselDeck(deck, read);
    }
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
    CheckTensionSteelWithinOutlines(rc.control, rc.edge, rc.middle, bars.tensionCover);
}

}  // namespace engine::deck
