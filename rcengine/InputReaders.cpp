// Readers of the three input files: the input deck input.dat and input1.dat (their shared
// readers, engines/common/RcDeckReader.h; the grades this design knows are checked here) and
// the force file DR (fixed fields written by the force engine).
#include "engines/common/DeckRecords.h"
#include "engines/common/ForceFileReader.h"
#include "engines/common/MaterialTables.h"
#include "engines/common/RcConcreteGrades.h"
#include "engines/common/RcDeckReader.h"
#include "rcengine/BeamDesignEngine.h"

namespace armaton {

namespace rules = engine::deck;
using engine::DeckError;

void CBeamDesignEngine::ReadInputDat(const std::filesystem::path& directory) {
    engine::DeckReader deck(directory / "input.dat");
    rules::RcDeck read = rules::ReadRcDeck(deck);
    m_control = read.control;
    m_geometry = read.geometry;
    m_material = read.material;
    m_edge = std::move(read.edge);
    m_middle = std::move(read.middle);
    m_edgeTorsion = read.edgeTorsion;
    m_middleTorsion = read.middleTorsion;
    for (int i = 1; i <= engine::LoadRecord::count(); ++i)
        m_load(i) = static_cast<int>(read.load.value(i));
    // The special vehicle records follow; no design step uses them, and nothing after them
    // is read.
}

void CBeamDesignEngine::ReadInput1Dat(const std::filesystem::path& directory) {
    engine::DeckReader file(directory / "input1.dat");
    // Each grade is judged as soon as its line is read, before the values after it.
    rules::RebarFile read = rules::ReadRebarFile(
        file, [](std::string rules::RebarFile::*grade, const std::string& text) -> std::string {
            if (grade == &rules::RebarFile::concreteGrade) {
                const auto& designed = engine::rules::kRcConcreteGrades;
                return ConcreteFcd(text) ? ""
                                         : "不在" + std::string(designed.front().grade) + "至" +
                                               std::string(designed.back().grade) +
                                               "之间，普通钢筋混凝土梁无法设计";
            }
            return SteelFsd(text) ? "" : "不是" + engine::rules::BarGradeList();
        });
    m_strConcreteGrade = std::move(read.concreteGrade);
    m_strSteelGrade = std::move(read.steelGrade);
    m_nBarDiameter = static_cast<int>(read.barDiameter);  // 22.7 mm is taken as 22
    m_fTensCover = read.tensionCover;
    m_fShearShare = read.shearShare;
    m_fMaxCrackWidth = read.maxCrackWidth;
    // input1.dat gives the overlap in mm, as it is entered and stored.
    m_fBentOverlap = read.bentOverlap / 1000.0f;
    m_fStirrupArea = read.stirrupArea;
    m_fStirrupFsv = read.stirrupFsv;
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
    // The tension steel lies within every outline designed (the main program makes the same
    // check before a computation drops any result).
    rules::CheckTensionSteelWithinOutlines(m_control, m_edge, m_middle, m_fTensCover);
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
