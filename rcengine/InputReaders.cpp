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
void ReadBlock(engine::DeckReader& deck, engine::SectionBlock& block, int stationCount,
               std::string_view title) {
    const auto s = static_cast<std::size_t>(stationCount);
    block.stations.assign(s, engine::SectionStation{});
    const std::string name(title);
    const std::string abscissaRecord = name + "的截面变化点位置";
    const auto abscissae = deck.readReals(s, abscissaRecord);
    rules::CheckValues<float>(deck, abscissaRecord, abscissae, rules::kStationAbscissaRule);
    const std::string countRecord = name + "的节线数";
    const auto counts = deck.readIntegers(2 * s, countRecord, 2);
    for (std::size_t i = 0; i < counts.size(); ++i)
        deck.checkValue(countRecord, i, counts[i], rules::kNodeCountRules[i % 2]);
    const std::string chordRecord = name + "的计算宽度";
    const auto chords = deck.readReals(2 * s, chordRecord, 2);
    for (std::size_t i = 0; i < chords.size(); ++i)
        deck.checkValue(chordRecord, i, chords[i], rules::kChordWidthRules[i % 2]);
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
    }
    for (std::size_t k = 0; k < s; ++k) {
        engine::SectionStation& station = block.stations[k];
        const std::string record = name + "的第" + std::to_string(k + 1) + "截面初始宽度";
        station.widths =
            deck.readReals(static_cast<std::size_t>(station.compositeNodeCount), record);
        rules::CheckValues<float>(deck, record, station.widths, rules::kNodeWidthRule);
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
    ReadBlock(deck, m_edge, m_control.edgeStationCount(), rules::kEdgeSectionBlock);
    ReadBlock(deck, m_middle, m_control.middleStationCount(), rules::kMiddleSectionBlock);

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
    struct Line {
        engine::DeckValueRule rule;
        float* to;
    };
    float diameter = 0.0f;
    float overlapMm = 0.0f;
    const Line lines[] = {
        {{"纵向受拉钢筋直径(mm)", 1, 100}, &diameter},
        {{"重心至梁底的距离(m)", 0, 10}, &m_fTensCover},
        {{"混凝土箍筋承担剪力比", 0.01, 10}, &m_fShearShare},
        {{"最大裂缝宽度(mm)", 0.001, 100}, &m_fMaxCrackWidth},
        {{"剪力筋重叠宽(mm)", 0, 100000}, &overlapMm},
        {{"箍筋面积(cm2)", 0.0001, 10000}, &m_fStirrupArea},
        {{"箍筋抗拉强度设计值(MPa)", 1, 10000}, &m_fStirrupFsv},
    };
    for (const Line& line : lines) {
        const std::string record(line.rule.name);
        const float value = file.readReals(1, record).at(0);
        file.checkValue(record, 0, value, line.rule);
        *line.to = value;
    }
    m_nBarDiameter = static_cast<int>(diameter);  // 22.7 mm is taken as 22
    // input1.dat gives the overlap in mm, as it is entered and stored.
    m_fBentOverlap = overlapMm / 1000.0f;
}

int CBeamDesignEngine::ComputedGirderCount() const {
    return rules::ComputedGirderCount(m_control, m_geometry);
}

void CBeamDesignEngine::ReadDR(const std::filesystem::path& directory) {
    engine::GirderForces forces = engine::ReadDr(directory / "DR", m_nGirders);
    m_moment = std::move(forces.moment);
    m_shear = std::move(forces.shear);
    m_shearMoment = std::move(forces.shearMoment);
}

}  // namespace armaton
