#include "engines/common/RcDeckReader.h"

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace engine::deck {
namespace {

// Bytes kept of a text line of the design's input (a title, a grade): a longer one is cut.
constexpr std::size_t kTextWidth = 200;

// One section block, through the engines' shared reader. The design's outline starts at the
// support, so no station lies before it. A designed block is held to the physical bounds and
// to widths the design needs (kRcChordWidthRules, kRcNodeWidthRule); a block that no girder
// is designed with (the middle girder's of a deck of one or two girders) only to the ranges
// every engine declares. No step of the design reads a cast joint's width.
SectionBlock ReadBlock(DeckReader& deck, int stationCount, std::string_view title, bool designed,
                       float span) {
    SectionBlockRules rules;
    rules.firstStationOverhang = false;
    rules.physicalBounds = designed;
    if (designed) {
        rules.chordWidthRules = kRcChordWidthRules;
        rules.nodeWidthRule = &kRcNodeWidthRule;
    }
    return GeometryBlockOf(ReadSectionBlock(deck, stationCount, title, span, rules), 0.0f);
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

template <class Record>
void Copy(Record& to, const std::vector<float>& from) {
    for (int i = 1; i <= Record::count(); ++i)
        to.value(i) = from[static_cast<std::size_t>(i - 1)];
}

}  // namespace

RcDeck ReadRcDeck(DeckReader& deck) {
    RcDeck out;
    ReadTitleLines(deck, kTextWidth);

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
    out.edge = ReadBlock(deck, out.control.edgeStationCount(), kEdgeSectionBlock, true,
                         out.geometry.span());
    out.middle = ReadBlock(deck, out.control.middleStationCount(), kMiddleSectionBlock,
                           out.control.girderCount() >= 3, out.geometry.span());

    out.edgeTorsion = ReadTorsionRecord(deck, kEdgeTorsionRecord);
    out.middleTorsion = ReadTorsionRecord(deck, kMiddleTorsionRecord);
    out.load = ReadLoadRecord(deck);
    return out;
}

RebarFile ReadRebarFile(DeckReader& file, const GradeJudge& judgeGrade) {
    RebarFile out;
    for (std::size_t i = 0; i < kRebarLines.size(); ++i) {
        const RebarLine& line = kRebarLines[i];
        if (line.grade != nullptr) {
            const std::string record(line.gradeName);
            std::string& grade = out.*line.grade;
            grade = Trimmed(file.readTextLine(record, kTextWidth));
            const std::string why = judgeGrade ? judgeGrade(line.grade, grade) : std::string();
            if (!why.empty())
                throw DeckError(file.name() + " 第" + std::to_string(i + 1) + "行: " + record +
                                "\"" + grade + "\"" + why);
            continue;
        }
        // One value a line, within the range a girder's reinforcement can have; zeros that
        // a formula divides by are refused.
        const std::string record(line.rule->name);
        float& value = out.*line.value;
        value = file.readReals(1, record).at(0);
        file.checkValue(record, 0, value, *line.rule);
    }
    return out;
}

void CheckTensionSteelWithinOutlines(const ControlRecord& control, const SectionBlock& edge,
                                     const SectionBlock& middle, float cover) {
    const bool middleDesigned = control.girderCount() >= 3;
    for (const SectionBlock* block : {&edge, &middle}) {
        if (block == &middle && !middleDesigned)
            continue;
        const char* kind = block == &edge ? "边梁" : "中梁";
        for (std::size_t k = 0; k < block->stations.size(); ++k) {
            const float top = block->stations[k].heights.back();
            if (cover < top)
                continue;
            throw DeckError(std::string(kRebarFile) + " 第" +
                            std::to_string(RebarLineOf(&RebarFile::tensionCover)) +
                            "行: " + std::string(RebarNameOf(&RebarFile::tensionCover)) + "为" +
                            GeneralNumber(cover) + ",不小于" + kind + "第" + std::to_string(k + 1) +
                            "截面的高度" + GeneralNumber(top) + " m,钢筋不在截面之内");
        }
    }
}

}  // namespace engine::deck
