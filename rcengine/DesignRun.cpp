// The run sequence and the calculation report.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "engines/common/SettingsAndWorkingDirectory.h"
#include "platform/ExitCode.h"
#include "platform/IniFile.h"
#include "platform/WorkDir.h"
#include "rcengine/BeamDesignEngine.h"

namespace armaton {

using engine::Blanks;

namespace {

// The project: the registry's current database, the one the user opened last in any program.
// An instance of the main program with a working directory of its own names its project in
// that directory's Girdova.ini, written at this computation: a second instance of the same
// user may have opened another project since.
std::string ProjectOfThisRun() {
    if (const char* dir = std::getenv(vantry::kWorkDirVariable); dir && *dir) {
        const std::string project =
            vantry::IniFile(vantry::EngineSettingsFile())
                .readString("Current Database File", "CurrentDatabaseFile", "");
        if (!project.empty())
            return project;
    }
    return vantry::Registry().read("\\Software\\Vantry\\Current Database File", "1");
}

}  // namespace

CBeamDesignEngine::CBeamDesignEngine() = default;

void CBeamDesignEngine::report(std::string_view utf8) {
    if (!m_report)
        return;
    try {
        m_report->line(utf8);
    } catch (const engine::EngineError&) {
        // A report that cannot be written does not stop the design.
        m_report.reset();
    }
}

void CBeamDesignEngine::reportHeader() {
    report(Blanks(31) + std::string(24, '*'));
    report(Blanks(31) + "普通钢筋混凝土梁配筋设计");
    report(Blanks(31) + std::string(24, '*'));
    report();
}

void CBeamDesignEngine::Run() {
    const std::filesystem::path directory = std::filesystem::current_path();
    m_projectPath = ProjectOfThisRun();
    const std::filesystem::path reportPath =
        directory / engine::ReportFileName(m_projectPath, engine::kDesignReportSuffix);
    try {
        m_report.emplace(reportPath);
    } catch (const engine::EngineError&) {
        // Without a report the design and the tables still proceed.
        m_report.reset();
    }

    ReadInputDat(directory);
    ReadInput1Dat(directory);
    m_nGirders = ComputedGirderCount();
    ReadDR(directory);
    CheckInputsTogether();

    reportHeader();
    m_results.assign(static_cast<std::size_t>(m_nGirders), GirderResults{});
    for (int g = 1; g <= m_nGirders; ++g)
        designGirder(g);
    // The report stays open until the run ends: a failure while the tables are written adds
    // its line below the design instead of starting the file anew.
}

void CBeamDesignEngine::checkStoredResults(int g, const GirderResults& res) const {
    // Every value stored is a number, and every area one that bars can make up (the tables
    // keep their count).
    std::vector<std::pair<std::string, float>> values;
    for (int s = 2; s <= 5; ++s) {
        values.emplace_back(std::to_string(s) + "号截面的上缘钢筋面积", res.upperArea[s]);
        values.emplace_back(std::to_string(s) + "号截面的下缘钢筋面积", res.lowerArea[s]);
    }
    values.emplace_back("抗裂计算的钢筋面积", res.crackArea);
    values.emplace_back("配筋率", res.crackRatio);
    values.emplace_back("箍筋间距", res.stirrupSpacing);
    for (std::size_t i = 0; i < res.bentArea.size(); ++i)
        values.emplace_back("第" + std::to_string(i + 1) + "根斜筋的面积", res.bentArea[i]);
    for (const auto& [what, value] : values) {
        const std::string said = "第" + std::to_string(g) + "号梁的" + what;
        if (!std::isfinite(value))
            throw engine::EngineError(said + "为" + GeneralNumber(value) +
                                      ",不是有限数,请检查原始数据");
        try {
            if (what.find("面积") != std::string::npos)
                BarCount(value, m_nBarDiameter);
        } catch (const engine::EngineError& e) {
            throw engine::EngineError(said + ": " + e.what() + ",请检查原始数据");
        }
    }
}

void CBeamDesignEngine::designGirder(int g) {
    GirderResults& res = m_results.at(static_cast<std::size_t>(g - 1));
    report("\t\t\t" + Blanks(18) + "梁号" + std::to_string(g));
    report();
    report(Blanks(27) + "正截面抗弯钢筋设计");
    report();

    CFlexureResult R;
    CFlexureResult Q;  // mid-span
    for (int s = 2; s <= 5; ++s) {
        DesignSectionFlexure(g, s, R);
        res.upperArea[s] =
            R.m_nDesignKind == kSingleReinforcement ? 0.0f : static_cast<float>(R.m_dUpperArea);
        res.lowerArea[s] = static_cast<float>(R.m_dLowerArea);
        res.tooSmall[s] = R.m_nDesignKind == kSectionTooSmall;
        if (res.tooSmall[s])
            res.upperArea[s] = res.lowerArea[s] = 0.0f;  // no design, no areas
        if (s == 5)
            Q = R;
        const float distance = static_cast<float>(s - 1) * m_geometry.span() / 8.0f;
        report(std::to_string(s) + "号截面:(距支点距离" + GeneralNumber(distance) + " m)");
        report();
        switch (R.m_nDesignKind) {
            case kSingleReinforcement:
                report("下缘钢筋面积" + GeneralNumber(R.m_dLowerArea) + " cm2");
                break;
            case kDoubleReinforcement:
                report("上缘钢筋面积" + GeneralNumber(R.m_dUpperArea) + " cm2");
                report("下缘钢筋面积" + GeneralNumber(R.m_dLowerArea) + " cm2");
                break;
            default:
                report("截面高度不够，请增大截面尺寸或提高混凝土等级");
                break;
        }
    }

    const CrackResult crack = DesignCrack(g);
    res.crackArea = static_cast<float>(crack.area);
    res.crackRatio = static_cast<float>(crack.ratio);
    report();
    report(Blanks(42) + "抗裂计算");
    report();
    report("抗裂计算结果,钢筋面积:" + GeneralNumber(crack.area) + " cm2");
    if (crack.flag == kRatioAboveMaximum) {
        report("计算得出的配筋率为" + GeneralNumber(crack.ratio) + ",大于最大配筋率0.02");
        report();
    } else if (crack.flag == kRatioBelowMinimum) {
        report("计算得出的配筋率为" + GeneralNumber(crack.ratio) + ",小于最小配筋率0.006");
        report();
    }

    // The shear design works with the larger of the crack-design and the mid-span area; a
    // mid-span section too small for its moment has no area to offer.
    const double As =
        Q.m_nDesignKind == kSectionTooSmall ? crack.area : std::max(crack.area, Q.m_dLowerArea);
    const ShearResult shear = DesignShear(g, As);
    res.stirrupSpacing = static_cast<float>(shear.spacing);
    for (std::size_t i = 0; i < shear.bentPositions.size(); ++i) {
        res.bentPosition.push_back(static_cast<float>(shear.bentPositions[i]));
        res.bentArea.push_back(static_cast<float>(shear.bentAreas[i]));
    }
    checkStoredResults(g, res);

    report(Blanks(42) + "斜截面抗剪钢筋设计");
    report();
    if (shear.outcome == kSectionInsufficient) {
        report("截面尺寸不满足要求");
        report();
    } else if (shear.outcome == kNoShearDesignNeeded) {
        report("不需进行斜截面抗剪强度计算，按构造要求配置箍筋即可");
        report();
    } else {
        report("箍筋间距" + GeneralNumber(shear.spacing) + " cm");
        if (m_fShearShare < 1.0f) {
            for (std::size_t i = 0; i < shear.bentPositions.size(); ++i)
                report("距支点距离" + GeneralNumber(shear.bentPositions[i]) + " m" + "斜筋的面积" +
                       GeneralNumber(shear.bentAreas[i]) + " cm2");
            report();
        }
    }
}

int CBeamDesignEngine::RunAll() {
    int code = vantry::kEngineSuccess;
    try {
        Run();
        SaveResultTables();
    } catch (const engine::EngineError& e) {
        report(std::string("计算中止: ") + e.what());
        std::cerr << "Armaton: " << e.what() << std::endl;
        code = e.exitCode();
    } catch (const std::exception& e) {
        report(std::string("计算中止: ") + e.what());
        std::cerr << "Armaton: " << e.what() << std::endl;
        code = vantry::kEngineRunError;
    }
    try {
        if (m_report)
            m_report->close();
    } catch (const engine::EngineError& e) {
        // The report is written in blocks: its last lines may be what failed. A report that
        // cannot be written does not stop the design, but the loss is said.
        std::cerr << "Armaton: " << e.what() << std::endl;
    }
    m_report.reset();
    return code;
}

}  // namespace armaton
