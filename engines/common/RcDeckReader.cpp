#include "engines/common/RcDeckReader.h"

#include <cstddef>
#include <vector>

namespace engine::deck {
namespace {

// One section block: abscissae, node counts, chord widths, node heights, node widths.
// A block that no girder is designed with (the middle girder's of a deck of one or two
// girders) is held only to the ranges every engine declares.
void ReadBlock(DeckReader& deck, SectionBlock& block, int stationCount, std::string_view title,
               bool designed, float span) {
    const auto s = static_cast<std::size_t>(stationCount);
    block.stations.assign(s, SectionStation{});
    const std::string name(title);
    const std::string abscissaRecord = name + "的截面变化点位置";
    const auto abscissae = deck.readReals(s, abscissaRecord);
    CheckValues<float>(deck, abscissaRecord, abscissae, kStationAbscissaRule);
    // The outline is interpolated between stations in their order along the girder, each
    // beyond the one before it (two at one place leave no length to interpolate over) and
    // none beyond the span.
    if (designed)
        CheckPhysicalBounds(deck, abscissaRecord, title, "截面变化点位置", abscissae,
                            kStationAbscissaRule, span);
    const std::string countRecord = name + "的节线数";
    const auto counts = deck.readIntegers(2 * s, countRecord, 2);
    for (std::size_t i = 0; i < counts.size(); ++i)
        deck.checkValue(countRecord, i, counts[i], kNodeCountRules[i % 2]);
    const std::string chordRecord = name + "的计算宽度";
    const auto chords = deck.readReals(2 * s, chordRecord, 2);
    for (std::size_t i = 0; i < chords.size(); ++i) {
        deck.checkValue(chordRecord, i, chords[i], kChordWidthRules[i % 2]);
        if (designed)
            deck.checkValue(chordRecord, i, chords[i], kRcChordWidthRules[i % 2]);
    }
    for (std::size_t k = 0; k < s; ++k) {
        SectionStation& station = block.stations[k];
        station.x = abscissae[k];
        station.compositeNodeCount = counts[2 * k];
        station.precastNodeCount = counts[2 * k + 1];
        station.topChordWidth = chords[2 * k];
        station.bottomChordWidth = chords[2 * k + 1];
    }
    for (std::size_t k = 0; k < s; ++k) {
        SectionStation& station = block.stations[k];
        const std::string record = name + "的第" + std::to_string(k + 1) + "截面至下缘高度";
        station.heights =
            deck.readReals(static_cast<std::size_t>(station.compositeNodeCount), record);
        CheckValues<float>(deck, record, station.heights, kNodeHeightRule);
        // Node lines from the bottom up (two at one height make a step), the top one above
        // the bottom one: the bounds every engine's deck reader holds the heights to.
        if (designed)
            CheckPhysicalBounds(deck, record, title, "至下缘高度", station.heights, kNodeHeightRule,
                                span);
    }
    for (std::size_t k = 0; k < s; ++k) {
        SectionStation& station = block.stations[k];
        const std::string record = name + "的第" + std::to_string(k + 1) + "截面初始宽度";
        station.widths =
            deck.readReals(static_cast<std::size_t>(station.compositeNodeCount), record);
        CheckValues<float>(deck, record, station.widths, kNodeWidthRule);
        if (designed)
            CheckValues<float>(deck, record, station.widths, kRcNodeWidthRule);
    }
}

template <class Record>
void Copy(Record& to, const std::vector<float>& from) {
    for (int i = 1; i <= Record::count(); ++i)
        to.value(i) = from[static_cast<std::size_t>(i - 1)];
}

}  // namespace

RcDeck ReadRcDeck(DeckReader& deck) {
    RcDeck out;
    ReadTitleLines(deck, 200);

    const std::vector<float> control =
        ReadCheckedRecord<float>(deck, kControlRecord, kControlRules);
    for (int i = 1; i <= ControlRecord::count(); ++i) {
        const auto at = static_cast<std::size_t>(i - 1);
        deck.checkWholeNumber(kControlRecord, at, control[at], kControlRules[at]);
        out.control.value(i) = static_cast<int>(control[at]);
    }
    out.control.importanceTimes100 = control[16];
    Copy(out.geometry, ReadCheckedRecord<float>(deck, kGeometryRecord, kGeometryRules));
    out.material = ReadMaterialRecord(deck);
    // Girders 1 and 主梁片数 are designed with the edge block, the others with the middle one.
    ReadBlock(deck, out.edge, out.control.edgeStationCount(), kEdgeSectionBlock, true,
              out.geometry.span());
    ReadBlock(deck, out.middle, out.control.middleStationCount(), kMiddleSectionBlock,
              out.control.girderCount() >= 3, out.geometry.span());

    out.edgeTorsion = ReadTorsionRecord(deck, kEdgeTorsionRecord);
    out.middleTorsion = ReadTorsionRecord(deck, kMiddleTorsionRecord);
    out.load = ReadLoadRecord(deck);
    return out;
}

std::array<float, kRebarRules.size()> ReadRebarValues(DeckReader& file) {
    // One value per line, each within the range a girder's reinforcement can have; zeros
    // that a formula divides by are refused.
    std::array<float, kRebarRules.size()> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const DeckValueRule& rule = kRebarRules[i];
        const std::string record(rule.name);
        values[i] = file.readReals(1, record).at(0);
        file.checkValue(record, 0, values[i], rule);
    }
    return values;
}

}  // namespace engine::deck
