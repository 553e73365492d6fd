#include "engines/tendra/PrestressedBeamMain.h"

#include <memory>
#include <string_view>

#include "engines/common/DeckRecords.h"
#include "engines/common/EngineDatabase.h"
#include "engines/common/ForceFileReader.h"
#include "engines/common/ReportText.h"
#include "engines/common/SectionGeometry.h"
#include "engines/common/SettingsAndWorkingDirectory.h"
#include "engines/common/TendraDeckReader.h"
#include "engines/tendra/RowGathering.h"
#include "platform/ExitCode.h"

namespace tendra {

using engine::Blanks;
using engine::FormatI;

namespace {

// The engine's name on stderr and the caption of its stop line in the report.
constexpr std::string_view kEngineName = "Tendra";
constexpr std::string_view kStopCaption = "配筋计算中止";

// MPa to the engine's t/m².
float Tm2(float mpa) {
    return mpa * 100.0f;
}

EngineStrengths StrengthsOf(const TendraDeck& deck) {
    const StrengthRecord& f = deck.strength;
    EngineStrengths e;
    e.concreteFcd = Tm2(f.concreteFcd());
    e.concreteFtk = Tm2(f.concreteFtk());
    e.tendonDesignStrength = Tm2(f.tendonDesignStrength());
    e.controlStress = Tm2(f.controlStress());
    e.compressionTendonStrength = Tm2(f.compressionTendonStrength());
    e.tendonFpk = Tm2(f.tendonFpk());
    e.halfTemperatureLoss = Tm2(f.bedTemperatureDifference());
    e.tendonModulus = Tm2(deck.prestressMaterial.tendonModulus());
    e.precastModulus = Tm2(deck.material.precastModulus());
    e.castModulus = Tm2(deck.material.castModulus());
    return e;
}

// The forces of DR from kN and kN·m to the engine's t and t·m.
engine::GirderForces InTonnes(const engine::GirderForces& forcesKn) {
    engine::GirderForces t = forcesKn;
    for (engine::ForceKind kind : engine::kForceKinds)
        for (float& value : t.of(kind).values())
            value *= 0.1f;
    return t;
}

}  // namespace

TendraRun PrepareRun(TendraDeck deck, const engine::GirderForces& forcesKn) {
    TendraRun run;
    run.computedGirderCount = deck.computedGirderCount();
    run.girderKindCount = deck.control.reinforcementGroups();

    // Tendon areas: the area line and its mean, or value 2 for every tendon and as the mean.
    const TendonBlock& tendons = deck.edgeTendons;
    run.tendonCount = tendons.tendonCount;
    run.tendonArea = engine::RealArray1(run.tendonCount);
    run.meanTendonArea = deck.prestressMaterial.meanTendonArea();
    if (!tendons.area.empty()) {
        float sum = 0.0f;
        for (int t = 1; t <= run.tendonCount; ++t) {
            run.tendonArea(t) = tendons.area(t);
            sum += tendons.area(t);
        }
        if (run.tendonCount > 0)
            run.meanTendonArea = sum / static_cast<float>(run.tendonCount);
    } else {
        run.tendonArea.fill(run.meanTendonArea);
    }

    // The end overhang is the edge block's first station before the support.
    if (!deck.edgeSections.stations.empty())
        run.overhang = -deck.edgeSections.stations.front().abscissa;
    for (DeckSectionBlock* block : {&deck.edgeSections, &deck.middleSections})
        if (!block->stations.empty())
            block->stations.front().abscissa = engine::kFirstStationAbscissa;
    run.overhangFlag = run.overhang > 0.00001f;

    run.strengths = StrengthsOf(deck);
    run.forces = InTonnes(forcesKn);

    // Rows 5 and 6 of the layer table: hundredths of a degree to radians.
    run.layerAngle = engine::RealArray2(2, tendons.layerCount);
    for (int i = 1; i <= tendons.layerCount; ++i) {
        run.layerAngle(1, i) = tendons.bendAngle(i) * kPi / 18000.0f;
        run.layerAngle(2, i) = tendons.secondBendAngle(i) * kPi / 18000.0f;
    }

    run.deck = std::move(deck);
    return run;
}

void RunGirderLoop(TendraRun& run, RowStore& rows, const TendraStages& stages) {
    TendraFiles& files = *run.files;
    for (int kind = 1; kind <= run.girderKindCount; ++kind) {
        const std::string name = GirderKey(kind);
        files.progress.line("开始" + name + "配筋计算......");
        GirderKindResult result;
        stages.designTendons(run, kind, result, rows);
        WriteNodeLineTable(*run.db, rows);
        files.progress.line(name + "配筋计算结束......");
        stages.shearAndDeflection(run, kind, result);

        engine::EngineTextFile& report = files.report;
        report.line();
        report.line(Blanks(20) + "*****预应力砼主梁计算*****");
        report.line();
        report.line(Blanks(28) + "****主梁梁号****" + FormatI(kind, 5));
        report.line();

        files.progress.line("正在保存" + name + "计算结果......");
        for (int section : DesignOrder(static_cast<int>(result.sections.size()))) {
            const SectionResult& s = result.sections[static_cast<std::size_t>(section - 1)];
            if (s.section != section)
                throw engine::EngineError("验算截面" + std::to_string(section) +
                                          "的结果不在其位置上");
            files.progress.line("正在保存" + SectionLabel(section) + "计算结果......");
            stages.sectionReport(run, kind, result, s);
            GatherSectionRows(rows, kind, s, result.controlStress);
        }
        stages.tendonReport(run, kind, result);
        stages.shearDeflectionReport(run, kind, result);
        GatherGirderRows(rows, kind, result, run);
    }
}

namespace {

// Reads everything and converts it: steps 4 to 18 of a run.
TendraRun ReadAndPrepare(engine::EngineTextFile& report) {
    engine::DeckReader deck("input.dat");
    engine::GirderForces forcesKn;
    TendraDeck read = ReadTendraDeck(deck, [&](const TendraDeck& head) {
        report.line(Blanks(20) + "****预应力砼配筋计算结果****");
        report.line();
        report.line();
        // ControlRecord value 1 of 4 or more: the forces are given in the deck, right here;
        // otherwise (always with the main program's decks) Forsel's DR holds them.
        if (head.control.firstStage() >= 4)
            forcesKn = engine::ReadForceArrays(deck, head.computedGirderCount());
        else
            forcesKn = engine::ReadDr("DR", head.computedGirderCount());
    });
    return PrepareRun(std::move(read), forcesKn);
}

}  // namespace

int PrestressedBeamMain(const std::filesystem::path& settingsFile, const TendraStages& stages) {
    std::unique_ptr<engine::EngineTextFile> report;
    engine::Database db;
    try {
        const engine::IniPaths paths =
            engine::StartRun(settingsFile, engine::kDesignReportSuffix, report);
        engine::ConnectDatabase(db, paths.databasePath);
        engine::ProgressFile progress("process2.txt");
        engine::EngineTextFile fort18("fort.18", /*lazy=*/true);
        engine::EngineTextFile fort36("fort.36", /*lazy=*/true);
        TendraFiles files{*report, progress, fort18, fort36};

        TendraRun run = ReadAndPrepare(*report);
        run.db = &db;
        run.files = &files;
        RowStore rows;
        RunGirderLoop(run, rows, stages);
        WriteResultTables(db, rows);
        // Buffered files: a failed write shows here, before the results are committed. The
        // report stays open for the stop line of a commit that fails.
        report->flush();
        fort18.close();
        fort36.close();
        progress.close();
        engine::DisconnectDatabase(db);
        return vantry::kEngineSuccess;
    } catch (const TendonStop& e) {
        // The report and the progress file hold what was written before the stop, and the
        // project the node-line tables of the girder kinds designed before it.
        try {
            if (report)
                report->flush();
            engine::DisconnectDatabase(db);
        } catch (const engine::EngineError&) {
            return engine::StopRun(kEngineName, kStopCaption, report.get());
        }
        return e.exitCode();
    } catch (const std::exception&) {
        return engine::StopRun(kEngineName, kStopCaption, report.get());
    }
}

}  // namespace tendra
