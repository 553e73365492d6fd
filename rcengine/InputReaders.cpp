// Readers of the three input files: the input deck input.dat (records 1 to 10, through the
// engines' deck reader and its range rules), input1.dat (nine lines, one value each) and the
// force file DR (fixed fields written by the force engine).
#include "engines/common/DeckRecords.h"
#include "engines/common/ForceFileReader.h"
#include "rcengine/BeamDesignEngine.h"

namespace armaton {

namespace rules = engine::deck;
using engine::DeckError;

namespace {

// One section block: abscissae, node counts, chord widths, node heights, node widths.
// A block that no girder is designed with (the middle girder's of a deck of one or two
// girders) is held only to the ranges every engine declares.
void ReadBlock(engine::DeckReader& deck, engine::SectionBlock& block, int stationCount,
               std::string_view title, bool designed, float span) {
    const auto s = static_cast<std::size_t>(stationCount);
    block.stations.assign(s, engine::SectionStation{});
    const std::string name(title);
    const std::string abscissaRecord = name + "的截面变化点位置";
    const auto abscissae = deck.readReals(s, abscissaRecord);
    rules::CheckValues<float>(deck, abscissaRecord, abscissae, rules::kStationAbscissaRule);
    // The outline is interpolated between stations in their order along the girder, each
    // beyond the one before it (two at one place leave no length to interpolate over) and
    // none beyond the span.
    if (designed)
        rules::CheckPhysicalBounds(deck, abscissaRecord, title, "截面变化点位置", abscissae,
                                   rules::kStationAbscissaRule, span);
    const std::string countRecord = name + "的节线数";
    const auto counts = deck.readIntegers(2 * s, countRecord, 2);
    for (std::size_t i = 0; i < counts.size(); ++i)
        deck.checkValue(countRecord, i, counts[i], rules::kNodeCountRules[i % 2]);
    const std::string chordRecord = name + "的计算宽度";
    const auto chords = deck.readReals(2 * s, chordRecord, 2);
    for (std::size_t i = 0; i < chords.size(); ++i) {
        deck.checkValue(chordRecord, i, chords[i], rules::kChordWidthRules[i % 2]);
        if (designed)
            deck.checkValue(chordRecord, i, chords[i], rules::kRcChordWidthRules[i % 2]);
    }
    for (std::size_t k = 0; k < s; ++k) {
        engine::SectionStation& station = block.stations[k];
        station.x = abscissae[k];
        station.compositeNodeCount = counts[2 * k];
        station.precastNodeCount = counts[2 * k + 1];
        station.topChordWidth = chords[2 * k];
        station.bottomChordWidth = chords[2 * k + 1];
    }
    for (std::size_t k = 0; k < s; ++k) {
        engine::SectionStation& station = block.stations[k];
        const std::string record = name + "的第" + std::to_string(k + 1) + "截面至下缘高度";
        station.heights =
            deck.readReals(static_cast<std::size_t>(station.compositeNodeCount), record);
        rules::CheckValues<float>(deck, record, station.heights, rules::kNodeHeightRule);
        // Node lines from the bottom up (two at one height make a step), the top one above
        // the bottom one: the bounds every engine's deck reader holds the heights to.
        if (designed)
            rules::CheckPhysicalBounds(deck, record, title, "至下缘高度", station.heights,
                                       rules::kNodeHeightRule, span);
    }
    for (std::size_t k = 0; k < s; ++k) {
        engine::SectionStation& station = block.stations[k];
        const std::string record = name + "的第" + std::to_string(k + 1) + "截面初始宽度";
        station.widths =
            deck.readReals(static_cast<std::size_t>(station.compositeNodeCount), record);
        rules::CheckValues<float>(deck, record, station.widths, rules::kNodeWidthRule);
        if (designed)
            rules::CheckValues<float>(deck, record, station.widths, rules::kRcNodeWidthRule);
    }
}

template <class Record>
void Copy(Record& to, const std::vector<float>& from) {
    for (int i = 1; i <= Record::count(); ++i)
        to.value(i) = from[static_cast<std::size_t>(i - 1)];
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

void CBeamDesignEngine::ReadInputDat(const std::filesystem::path& directory) {
    engine::DeckReader deck(directory / "input.dat");
    rules::ReadTitleLines(deck, 200);

    // Values 1 to 16 are integers, value 17 (importance factor × 100) a real. The stages
    // to run and the girder spacings, which the shared readers of records 2 and 3 check
    // further, are not this engine's: a deck is not refused for them here.
    const std::vector<float> control =
        rules::ReadCheckedRecord<float>(deck, rules::kControlRecord, rules::kControlRules);
    for (int i = 1; i <= engine::ControlRecord::count(); ++i) {
        const auto at = static_cast<std::size_t>(i - 1);
        deck.checkWholeNumber(rules::kControlRecord, at, control[at], rules::kControlRules[at]);
        m_control.value(i) = static_cast<int>(control[at]);
    }
    m_control.importanceTimes100 = control[16];
    Copy(m_geometry,
         rules::ReadCheckedRecord<float>(deck, rules::kGeometryRecord, rules::kGeometryRules));
    m_material = rules::ReadMaterialRecord(deck);
    // Girders 1 and 主梁片数 are designed with the edge block, the others with the middle one.
    ReadBlock(deck, m_edge, m_control.edgeStationCount(), rules::kEdgeSectionBlock, true,
              m_geometry.span());
    ReadBlock(deck, m_middle, m_control.middleStationCount(), rules::kMiddleSectionBlock,
              m_control.girderCount() >= 3, m_geometry.span());

    m_edgeTorsion = rules::ReadTorsionRecord(deck, rules::kEdgeTorsionRecord);
    m_middleTorsion = rules::ReadTorsionRecord(deck, rules::kMiddleTorsionRecord);
    const engine::LoadRecord load = rules::ReadLoadRecord(deck);
    for (int i = 1; i <= engine::LoadRecord::count(); ++i)
        m_load(i) = static_cast<int>(load.value(i));
    // The special vehicle records follow; no design step uses them, and nothing after them
    // is read.
}

void CBeamDesignEngine::ReadInput1Dat(const std::filesystem::path& directory) {
    engine::DeckReader file(directory / "input1.dat");
    m_strConcreteGrade = Trimmed(file.readTextLine("预制梁混凝土强度等级", 200));
    if (!ConcreteFcd(m_strConcreteGrade))
        throw DeckError(file.name() + " 第1行: 预制梁混凝土强度等级\"" + m_strConcreteGrade +
                        "\"不在C20至C70之间，普通钢筋混凝土梁无法设计");
    m_strSteelGrade = Trimmed(file.readTextLine("纵向受拉钢筋等级", 200));
    if (!SteelFsd(m_strSteelGrade))
        throw DeckError(file.name() + " 第2行: 纵向受拉钢筋等级\"" + m_strSteelGrade +
                        "\"不是R235、HRB335、HRB400或KL400");

    // One value per line, each within the range a girder's reinforcement can have; zeros
    // that a formula divides by are refused.
    float diameter = 0.0f;
    float overlapMm = 0.0f;
    float* const to[] = {&diameter,  &m_fTensCover,   &m_fShearShare, &m_fMaxCrackWidth,
                         &overlapMm, &m_fStirrupArea, &m_fStirrupFsv};
    static_assert(std::size(to) == rules::kRebarRules.size());
    for (std::size_t i = 0; i < std::size(to); ++i) {
        const engine::DeckValueRule& rule = rules::kRebarRules[i];
        const std::string record(rule.name);
        const float value = file.readReals(1, record).at(0);
        file.checkValue(record, 0, value, rule);
        *to[i] = value;
    }
    m_nBarDiameter = static_cast<int>(diameter);  // 22.7 mm is taken as 22
    // input1.dat gives the overlap in mm, as it is entered and stored.
    m_fBentOverlap = overlapMm / 1000.0f;
}

int CBeamDesignEngine::ComputedGirderCount() const {
    return rules::ComputedGirderCount(m_control, m_geometry);
}

int CBeamDesignEngine::DrLine(int kind, int g, int row) const {
    return ((kind - 1) * m_nGirders + (g - 1)) * kLoadCaseRows + row;
}

void CBeamDesignEngine::ReadDR(const std::filesystem::path& directory) {
    engine::GirderForces forces = engine::ReadDr(directory / "DR", m_nGirders);
    m_moment = std::move(forces.moment);
    m_shear = std::move(forces.shear);
    m_shearMoment = std::move(forces.shearMoment);
    // The shared reader refuses a force beyond its F9.2 field (kRcForceRule).
}

void CBeamDesignEngine::CheckInputsTogether() const {
    // The tension steel lies within every outline designed: the edge girder's, and the
    // middle girder's when a middle girder is designed.
    const bool middleDesigned = m_control.girderCount() >= 3;
    for (const engine::SectionBlock* block : {&m_edge, &m_middle}) {
        if (block == &m_middle && !middleDesigned)
            continue;
        const char* kind = block == &m_edge ? "边梁" : "中梁";
        for (std::size_t k = 0; k < block->stations.size(); ++k) {
            const float top = block->stations[k].heights.back();
            if (m_fTensCover < top)
                continue;
            throw DeckError(std::string(rules::kRebarFile) + " 第" +
                            std::to_string(rules::kRebarTensionCoverLine) +
                            "行: " + std::string(rules::kRebarRules[1].name) + "为" +
                            GeneralNumber(m_fTensCover) + ",不小于" + kind + "第" +
                            std::to_string(k + 1) + "截面的高度" + GeneralNumber(top) +
                            " m,钢筋不在截面之内");
        }
    }
    // The crack width grows with the mid-span moments of the short- and the long-term
    // combination: a girder without the first has no tension to crack it.
    for (int g = 1; g <= m_nGirders; ++g) {
        const float Ms = m_moment(g, kShortTermRow, kMidSpanSection);
        const float Ml = m_moment(g, kLongTermRow, kMidSpanSection);
        if (!(Ms > 0.0f))
            throw DeckError("DR 第" + std::to_string(DrLine(1, g, kShortTermRow)) + "行: 第" +
                            std::to_string(g) + "号梁跨中的作用短期效应组合弯矩为" +
                            GeneralNumber(Ms) + " kN·m,应大于0,抗裂设计无法进行");
        if (Ml < 0.0f)
            throw DeckError("DR 第" + std::to_string(DrLine(1, g, kLongTermRow)) + "行: 第" +
                            std::to_string(g) + "号梁跨中的作用长期效应组合弯矩为" +
                            GeneralNumber(Ml) + " kN·m,不应小于0");
    }
}

}  // namespace armaton
