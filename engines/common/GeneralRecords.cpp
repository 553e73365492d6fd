#include "engines/common/GeneralRecords.h"

#include <cstdio>
#include <string>
#include <type_traits>

#include "engines/common/DeckRecords.h"
#include "engines/common/GirderCount.h"

namespace engine::deck {

namespace {

template <class Record>
void Fill(Record& record,
          const std::vector<typename std::decay_t<decltype(record.value(1))>>& values) {
    for (int i = 1; i <= Record::count(); ++i)
        record.value(i) = values[static_cast<std::size_t>(i - 1)];
}

// Reads a record of fixed length on one line and checks each value against its rule.
template <class Record, std::size_t N>
Record ReadRecord(DeckReader& deck, std::string_view title,
                  const std::array<DeckValueRule, N>& valueRules) {
    static_assert(Record::count() == static_cast<int>(N));
    using Value = std::decay_t<decltype(std::declval<Record&>().value(1))>;
    Record record;
    Fill(record, ReadCheckedRecord<Value>(deck, title, valueRules));
    return record;
}

}  // namespace

TitleLines ReadTitleLines(DeckReader& deck, std::size_t width) {
    TitleLines titles;
    for (std::size_t i = 0; i < titles.lines.size(); ++i)
        titles.lines[i] = deck.readTextLine(
            std::string(kTitleLines) + "第" + std::to_string(i + 1) + "行", width);
    return titles;
}

ControlRecord ReadControlRecord(DeckReader& deck) {
    // Values 1 to 16 are integers, value 17 (importance factor × 100) a real: one read of
    // reals takes all 17 and checks their ranges, then the counts must be whole numbers.
    const std::vector<float> values = ReadCheckedRecord<float>(deck, kControlRecord, kControlRules);
    ControlRecord control;
    for (int i = 1; i <= ControlRecord::count(); ++i) {
        const auto at = static_cast<std::size_t>(i - 1);
        deck.checkWholeNumber(kControlRecord, at, values[at], kControlRules[at]);
        control.value(i) = static_cast<int>(values[at]);
    }
    control.importanceTimes100 = values[16];
    // A last stage before the first would run no stage at all.
    deck.checkValue(
        kControlRecord, 1, control.lastStage(),
        {kControlRules[1].name, static_cast<double>(control.firstStage()), kControlRules[1].high});
    return control;
}

GeometryRecord ReadGeometryRecord(DeckReader& deck, int girderCount) {
    auto geometry = ReadRecord<GeometryRecord>(deck, kGeometryRecord, kGeometryRules);
    if (girderCount >= 2)
        deck.checkValue(kGeometryRecord, 6, geometry.edgeToMiddleSpacing(), kEdgeSpacingRule);
    if (girderCount >= 3)
        deck.checkValue(kGeometryRecord, 4, geometry.middleGirderSpacing(), kMiddleSpacingRule);
    // The right railing lies right of the left one by the sidewalks and the carriageway; at or
    // left of it there is no deck between them to load. Value 13 repeats value 8.
    const float left = geometry.leftRailingCoordinate();
    const auto refuse = [&](std::size_t i, float value, const std::string& why) {
        char text[64];
        std::snprintf(text, sizeof text, "为%g,", static_cast<double>(value));
        throw DeckError(deck.name() + " 第" + std::to_string(deck.lineOf(i)) +
                        "行: " + std::string(kGeometryRecord) + "第" + std::to_string(i + 1) +
                        "个值(" + std::string(kGeometryRules[i].name) + ")" + text + why);
    };
    char leftText[32];
    std::snprintf(leftText, sizeof leftText, "%g", static_cast<double>(left));
    if (!(geometry.rightRailingCoordinate() > left))
        refuse(8, geometry.rightRailingCoordinate(),
               "不在第8个值(左栏杆内侧坐标)" + std::string(leftText) + "之右,两栏杆之间应有桥面");
    if (geometry.leftRailingCoordinateAgain() != left)
        refuse(12, geometry.leftRailingCoordinateAgain(),
               "应与第8个值(左栏杆内侧坐标)" + std::string(leftText) + "相同");
    return geometry;
}

MaterialRecord ReadMaterialRecord(DeckReader& deck) {
    return ReadRecord<MaterialRecord>(deck, kMaterialRecord, kMaterialRules);
}

// The station count comes from ControlRecord, whose rules have bounded it.
DeckSectionBlock ReadSectionBlock(DeckReader& deck, int stationCount, std::string_view title,
                                  float span, const SectionBlockRules& rules) {
    const auto s = static_cast<std::size_t>(stationCount);
    DeckSectionBlock block;
    block.stations.assign(s, DeckStation{});
    const std::string name(title);
    const std::string abscissaRecord = name + "的截面变化点位置";
    const auto abscissae = deck.readReals(s, abscissaRecord);
    for (std::size_t k = 0; k < abscissae.size(); ++k)
        deck.checkValue(abscissaRecord, k, abscissae[k],
                        k == 0 && rules.firstStationOverhang ? kFirstStationAbscissaRule
                                                             : kStationAbscissaRule);
    if (rules.physicalBounds)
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
        if (!rules.chordWidthRules.empty())
            deck.checkValue(chordRecord, i, chords[i],
                            rules.chordWidthRules[i % rules.chordWidthRules.size()]);
    }
    if (rules.chordWidthsAboveZero)
        CheckPhysicalBounds(deck, chordRecord, title, kChordWidthList, chords, kChordWidthRules,
                            span);
    for (std::size_t k = 0; k < s; ++k) {
        DeckStation& station = block.stations[k];
        station.abscissa = abscissae[k];
        station.nodeLineCount = counts[2 * k];
        station.nodeLineCountBefore = counts[2 * k + 1];
        station.topChordWidth = chords[2 * k];
        station.bottomChordWidth = chords[2 * k + 1];
    }
    for (std::size_t k = 0; k < s; ++k) {
        DeckStation& station = block.stations[k];
        const std::string record = name + "的第" + std::to_string(k + 1) + "截面至下缘高度";
        const auto heights =
            deck.readReals(static_cast<std::size_t>(station.nodeLineCount), record);
        CheckValues<float>(deck, record, heights, kNodeHeightRule);
        if (rules.physicalBounds)
            CheckPhysicalBounds(deck, record, title, "至下缘高度", heights, kNodeHeightRule, span);
        station.nodeHeight = RealArray1(station.nodeLineCount);
        station.nodeHeight.values().assign(heights.begin(), heights.end());
    }
    for (std::size_t k = 0; k < s; ++k) {
        DeckStation& station = block.stations[k];
        const std::string record = name + "的第" + std::to_string(k + 1) + "截面初始宽度";
        const auto widths = deck.readReals(static_cast<std::size_t>(station.nodeLineCount), record);
        CheckValues<float>(deck, record, widths, kNodeWidthRule);
        if (rules.nodeWidthRule != nullptr)
            CheckValues<float>(deck, record, widths, *rules.nodeWidthRule);
        if (rules.physicalBounds)
            CheckPhysicalBounds(deck, record, title, "初始宽度", widths, kNodeWidthRule, span);
        station.nodeWidth = RealArray1(station.nodeLineCount);
        station.nodeWidth.values().assign(widths.begin(), widths.end());
    }
    return block;
}

TorsionRecord ReadTorsionRecord(DeckReader& deck, std::string_view title) {
    const std::array<DeckValueRule, 8> rules = {kTorsionRule, kTorsionRule, kTorsionRule,
                                                kTorsionRule, kTorsionRule, kTorsionRule,
                                                kTorsionRule, kTorsionRule};
    return ReadRecord<TorsionRecord>(deck, title, rules);
}

LoadRecord ReadLoadRecord(DeckReader& deck) {
    return ReadRecord<LoadRecord>(deck, kLoadRecord, kLoadRules);
}

SpecialVehicleRecords ReadSpecialVehicle(DeckReader& deck, int axles) {
    // Three lines as the writer writes them: the vehicle, the axle loads, the axle
    // positions, each ending where its line ends like every other record.
    const auto axleCount = static_cast<std::size_t>(axles);
    const std::string title(kSpecialVehicleRecords);
    const auto vehicle =
        ReadCheckedRecord<float>(deck, kSpecialVehicleRecords, kSpecialVehicleRules);
    const std::string loadRecord = title + "的轴重";
    const auto loads = deck.readReals(axleCount, loadRecord);
    CheckValues<float>(deck, loadRecord, loads, kAxleLoadRule);
    const std::string positionRecord = title + "的轴位坐标";
    const auto positions = deck.readReals(axleCount, positionRecord);
    CheckValues<float>(deck, positionRecord, positions, kAxlePositionRule);
    SpecialVehicleRecords sv;
    for (int i = 1; i <= 7; ++i)
        sv.vehicle.value(i) = vehicle[static_cast<std::size_t>(i - 1)];
    sv.axleLoad = RealArray1(axles);
    sv.axlePosition = RealArray1(axles);
    sv.axleLoad.values().assign(loads.begin(), loads.end());
    sv.axlePosition.values().assign(positions.begin(), positions.end());
    return sv;
}

SectionBlock GeometryBlockOf(const DeckSectionBlock& deckBlock, float jointWidth) {
    SectionBlock b;
    b.jointWidth = jointWidth;
    for (const DeckStation& s : deckBlock.stations) {
        SectionStation e;
        e.x = s.abscissa;
        e.compositeNodeCount = s.nodeLineCount;
        e.precastNodeCount = s.nodeLineCountBefore;
        e.topChordWidth = s.topChordWidth;
        e.bottomChordWidth = s.bottomChordWidth;
        e.heights = s.nodeHeight.values();
        e.widths = s.nodeWidth.values();
        b.stations.push_back(std::move(e));
    }
    return b;
}

int ComputedGirderCount(const ControlRecord& control, const GeometryRecord& geometry) {
    const int n = control.girderCount();
    const float left = geometry.leftSidewalkWidth();
    const float right = geometry.rightSidewalkWidth();
    const bool symmetric = control.equalSidewalkFlag() == 1 && left != 0.0f && left == right;
    return engine::rules::ComputedGirderCount(n, symmetric);
}

}  // namespace engine::deck
