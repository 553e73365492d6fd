/*
 * Runs one Forsel internal-force calculation end to end. InternalForceMain opens the report,
 * progress and scratch files and the database. ReadDeck then reads the deck while its hooks print
 * the banner, apply ApplyReadChanges, size the counts and work arrays and take any given results.
 * Node layout, the design-data echo and the torsion and label set-up follow. The stages then run
 * from ControlRecord's first stage. All state lives in the ForselRun, which each step reads and
 * writes in turn, and any std::exception ends the run through StopRun.
 */
#include "engines/forsel/InternalForceMain.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "engines/common/DeckLayout.h"
#include "engines/common/DeckRecords.h"
#include "engines/common/EngineDatabase.h"
#include "engines/common/ForselDeckReader.h"
#include "engines/common/ReportText.h"
#include "engines/common/SectionGeometry.h"
#include "engines/common/SettingsAndWorkingDirectory.h"
#include "engines/common/SpecialVehicleRules.h"
#include "engines/forsel/DistributionStages.h"
#include "engines/forsel/Stages.h"
#include "engines/forsel/TransverseModel.h"
#include "platform/ExitCode.h"
#include "platform/Gbk.h"

namespace forsel {

namespace rules = engine::deck;
using engine::Blanks;
using engine::DeckError;
using engine::FormatF;
using engine::FormatI;

namespace {

// The banner is a grid of 42 lines of 80 blank bytes. Rows and columns below are 1-based, hence
// the − 1 on every index.
constexpr std::size_t kBannerWidth = 80;
constexpr std::size_t kBannerLines = 42;

// Puts a UTF-8 text into a GBK line at a 1-based byte column.
void Place(std::string& gbkLine, std::size_t column, std::string_view utf8) {
    const std::string gbk = vantry::Utf8ToGbkLossy(utf8);
    // The replaced span equals the GBK length, so the line keeps its 80 bytes as long as the text
    // ends by column 80.
    gbkLine.replace(column - 1, gbk.size(), gbk);
}

}  // namespace

std::vector<std::string> BannerLines(const TitleLines& titles) {
    std::vector<std::string> gbk(kBannerLines, std::string(kBannerWidth, ' '));
    // Rows 7 and 30 get '%' from column 7 to 74, and rows 8 to 29 get '$' in those two columns,
    // closing a box.
    for (std::size_t c = 7; c <= 74; ++c) {
        gbk[7 - 1][c - 1] = '%';
        gbk[30 - 1][c - 1] = '%';
    }
    for (std::size_t line = 8; line <= 29; ++line) {
        gbk[line - 1][7 - 1] = '$';
        gbk[line - 1][74 - 1] = '$';
    }
    // Each of the four characters is two GBK bytes, so the title is 52 blanks + 8 = 60 bytes,
    // columns 11 to 70.
    const std::string title =
        Blanks(5) + "计" + Blanks(10) + "算" + Blanks(11) + "结" + Blanks(11) + "果" + Blanks(15);
    Place(gbk[11 - 1], 11, title);
    static const char* const kLabels[5] = {
        "      桥          名   :        ", "      设  计  单  位   :        ",
        "      计  算  者       :        ", "      复  核  者       :        ",
        "      计  算  日  期   :        "};
    for (std::size_t i = 0; i < 5; ++i) {
        const std::size_t line = 15 + 3 * i;
        Place(gbk[line - 1], 15, engine::FitGbk(kLabels[i], 27));
        Place(gbk[line - 1], 42, engine::FitGbk(titles.lines[i], 30));
    }
    Place(gbk[36 - 1], 26, "Morvel科技发展有限公司");
    std::vector<std::string> lines;
    lines.reserve(gbk.size());
    // Lines are built as GBK so that columns count GBK bytes. They become UTF-8 only here.
    for (const std::string& line : gbk)
        lines.push_back(vantry::GbkToUtf8Lossy(line));
    return lines;
}

void ApplyReadChanges(ForselDeck& deck) {
    ControlRecord& control = deck.control;
    if (control.girderNodeCount() == 0)
        control.girderNodeCount() = 1;
    // Fewer axles than a special vehicle needs mean none from here on.
    if (control.specialAxleCount() < engine::rules::kLeastSpecialVehicleAxles)
        control.specialAxleCount() = 1;
    // The first section always starts at the support.
    for (SectionBlock* block : {&deck.edgeSections, &deck.middleSections})
        if (!block->stations.empty())
            block->stations.front().abscissa = engine::kFirstStationAbscissa;
}

void ReadDeck(engine::DeckReader& deck, ForselRun& run,
              const std::function<void(const TitleLines&)>& banner) {
    // The hooks capture run and deck by reference and are called between ReadForselDeck's reads.
    // beforeSpecialVehicle must size run.counts and run.pool before givenResults writes into the
    // pool.
    ForselReadSteps steps;
    if (banner)
        steps.afterTitles = [&](const ForselDeck& read) { banner(read.titles); };
    steps.beforeSpecialVehicle = [&](ForselDeck& read) {
        ApplyReadChanges(read);
        // Counts come first because LayOutWorkPool sizes every array from them.
        run.counts = ComputeDerivedCounts(read);
        run.pool = LayOutWorkPool(read, run.counts);
    };
    steps.givenResults = [&](const ForselDeck&) { ReadGivenResults(deck, run); };
    ReadForselDeck(deck, run.deck, steps);
}

DerivedCounts ComputeDerivedCounts(const ForselDeck& deck) {
    const int n = deck.control.girderCount();
    const int m = deck.control.girderNodeCount();
    // The deck's rules bound both counts; a deck built otherwise is held to the same limits
    // before anything is sized from them.
    if (n < 1 || n > rules::kMaxGirders || m < 1 || m > rules::kMaxGirderNodes ||
        deck.control.diaphragmCount() < 0 || deck.control.diaphragmCount() > rules::kMaxDiaphragms)
        throw DeckError("主梁片数" + std::to_string(n) + "、每片梁节点数" + std::to_string(m) +
                        "或中横隔板数" + std::to_string(deck.control.diaphragmCount()) +
                        "超出范围");
    DerivedCounts c;
    // Example: 5 girders of 3 nodes give 2·5·3 + 1 = 31 influence points, with point 16 in the
    // middle.
    c.influencePointCount = 2 * n * m + 1;
    c.middlePoint = c.influencePointCount / 2 + 1;
    // Symmetric deck: only half the girders, rounded up, are computed.
    c.computedGirderCount = rules::ComputedGirderCount(deck.control, deck.geometry);
    // If all n girders are computed, all n are used. If n is even and exactly half are computed,
    // one more is used (6 girders, 3 computed, 4 used). Otherwise the computed count stands (5
    // girders, 3 computed, 3 used).
    if (c.computedGirderCount == n)
        c.diaphragmGirderCount = n;
    else if (static_cast<double>(c.computedGirderCount) == n * 0.5)
        c.diaphragmGirderCount = c.computedGirderCount + 1;
    else
        c.diaphragmGirderCount = c.computedGirderCount;
    // A single girder skips this and leaves the field at its default. Otherwise 4 diaphragm
    // girders give 3·4 − 3 = 9 sections, and 1 gives 3.
    if (n != 1)
        c.diaphragmSectionCount = c.diaphragmGirderCount == 1 ? 3 : 3 * c.diaphragmGirderCount - 3;
    c.harmonicCount = 1;
    c.diaphragmHarmonicCount = 1;
    // Integer division places the governing position at diaphragm d/2 + 1 of d evenly spaced ones.
    // On a 20 m span, 3 diaphragms give 2·20/4 = 10 m, 2 give 2·20/3 ≈ 13.33 m, and a count of 0
    // gives mid-span.
    const int diaphragms = deck.control.diaphragmCount() == 0 ? 1 : deck.control.diaphragmCount();
    c.governingDiaphragmPosition = static_cast<float>(diaphragms / 2 + 1) * deck.geometry.span() /
                                   static_cast<float>(diaphragms + 1);
    return c;
}

WorkPool LayOutWorkPool(const ForselDeck& deck, const DerivedCounts& c) {
    const int n = deck.control.girderCount();
    const int m = deck.control.girderNodeCount();
    const int p = c.influencePointCount;
    const int nb = c.computedGirderCount;
    const int nm = c.diaphragmSectionCount;
    WorkPool pool;
    pool.nodeAbscissa = engine::RealArray1(p);
    pool.influenceLine = engine::RealArray3(n, m, p);
    pool.diaphragmLine = engine::RealArray3(c.diaphragmHarmonicCount, 3 * (n - 1), p);
    pool.distributionCoefficient = engine::RealArray3(nb, 2, kLoadKindCount);
    pool.diaphragmCoefficient = engine::RealArray4(c.harmonicCount, nm, 2, kLoadKindCount);
    pool.coefficientScratch = engine::RealArray3(nm, 2, kLoadKindCount);
    pool.diaphragmMoment = engine::RealArray3(nm, 2, kLoadKindCount);
    pool.governingLaneCount = engine::IntArray1(nb);
    // Force arrays hold 17 load-case rows by 5 sections, sized for the computed girders only, not
    // all n.
    pool.moment = engine::RealArray3(nb, 17, 5);
    pool.shear = engine::RealArray3(nb, 17, 5);
    pool.shearMoment = engine::RealArray3(nb, 17, 5);
    return pool;
}

void ReadGivenResults(engine::DeckReader& deck, ForselRun& run) {
    const int n = run.deck.control.girderCount();
    const int m = run.deck.control.girderNodeCount();
    const int p = run.counts.influencePointCount;
    WorkPool& pool = run.pool;
    // Influence lines are read for all n girders, then the 3·(n − 1) diaphragm lines, both into
    // harmonic or girder slots as laid out by LayOutWorkPool.
    if (run.deck.control.firstStage() == 2) {
        for (int c = 1; c <= n; ++c) {
            const std::string record = "第" + std::to_string(c) + "片梁横向分配影响线";
            const auto v =
                deck.readReals(static_cast<std::size_t>(m * p), record, engine::kAnyLines);
            rules::CheckValues<float>(deck, record, v, rules::kGivenResultRule);
            std::size_t i = 0;
            // Values run point by point: with m = 3, the first three are nodes 1 to 3 at point 1
            // and the next three are at point 2.
            for (int point = 1; point <= p; ++point)
                for (int j = 1; j <= m; ++j)
                    pool.influenceLine(c, j, point) = v[i++];
        }
        const int lines = 3 * (n - 1);
        const std::string record = "横隔板弯矩影响线";
        const auto v =
            deck.readReals(static_cast<std::size_t>(lines * p), record, engine::kAnyLines);
        rules::CheckValues<float>(deck, record, v, rules::kGivenResultRule);
        std::size_t i = 0;
        for (int point = 1; point <= p; ++point)
            for (int s = 1; s <= lines; ++s)
                pool.diaphragmLine(1, s, point) = v[i++];
    } else if (run.deck.control.firstStage() == 3) {
        // Only the computed girders get coefficients: 26 values each, 13 load kinds times 2
        // positions.
        for (int g = 1; g <= run.counts.computedGirderCount; ++g) {
            const std::string record = "第" + std::to_string(g) + "片梁横向分配系数";
            const auto v = deck.readReals(26, record, engine::kAnyLines);
            rules::CheckValues<float>(deck, record, v, rules::kGivenResultRule);
            for (int k = 1; k <= kLoadKindCount; ++k) {
                // Pairs interleave by kind: v[0] and v[1] are kind 1 at positions 1 and 2, and
                // v[24] and v[25] are kind 13.
                pool.distributionCoefficient(g, 1, k) = v[static_cast<std::size_t>(2 * k - 2)];
                pool.distributionCoefficient(g, 2, k) = v[static_cast<std::size_t>(2 * k - 1)];
            }
        }
        // Diaphragm coefficients go into harmonic 1 only, the single harmonic ComputeDerivedCounts
        // sets.
        for (int s = 1; s <= run.counts.diaphragmSectionCount; ++s) {
            const std::string record = "第" + std::to_string(s) + "横隔板截面弯矩系数";
            const auto v = deck.readReals(26, record, engine::kAnyLines);
            rules::CheckValues<float>(deck, record, v, rules::kGivenResultRule);
            for (int k = 1; k <= kLoadKindCount; ++k) {
                pool.diaphragmCoefficient(1, s, 1, k) = v[static_cast<std::size_t>(2 * k - 2)];
                pool.diaphragmCoefficient(1, s, 2, k) = v[static_cast<std::size_t>(2 * k - 1)];
            }
        }
    }
}

void LayOutNodes(ForselRun& run) {
    // The positions come from the transverse model's layout and are copied by index into the array
    // LayOutWorkPool sized to the influence-point count.
    const engine::RealArray1 nodes = LayoutNodes(TransverseInputOf(run));
    engine::RealArray1& x = run.pool.nodeAbscissa;
    for (int p = 1; p <= nodes.extent(1); ++p)
        x(p) = nodes(p);
}

// Code bands: up to 15, 19–25, 29–35, 39–45, and 50 and above. Codes in the gaps, such as 16–18,
// get the blanks. Each text is 15 GBK bytes.
std::string SectionTypeText(int code) {
    if (code <= 15)
        return "箱    梁       ";
    if (code >= 19 && code <= 25)
        return "T - 梁         ";
    if (code >= 29 && code <= 35)
        return "整  体  板     ";
    if (code >= 39 && code <= 45)
        return "实心铰结板     ";
    if (code >= 50)
        return "空心铰结板     ";
    return Blanks(15);
}

std::vector<std::string> DesignDataEcho(const ForselRun& run) {
    const ForselDeck& d = run.deck;
    const GeometryRecord& g = d.geometry;
    const MaterialRecord& mat = d.material;
    const LoadRecord& load = d.load;
    const int family = d.control.vehicleFamilyFlag();
    std::vector<std::string> out;
    auto item = [&out](std::string text) {
        out.push_back(Blanks(2) + std::move(text));
        out.emplace_back();
    };
    out.push_back(Blanks(28) + "***************");
    out.push_back(Blanks(28) + "* 设 计 数 据 *");
    out.push_back(Blanks(28) + "***************");
    out.emplace_back();
    item(std::string("1,桥梁类型：") + Blanks(2) + (family == 0 ? "公路桥梁" : "城市桥梁"));
    item("2,上部结构类型:" + Blanks(2) + run.typeText);
    item("3,计算跨径:" + Blanks(2) + FormatF(g.span(), 5, 2) + Blanks(2) + "(M)");
    item("4,桥面净宽:" + FormatF(g.carriagewayWidth(), 4, 1) + "+" +
         FormatF(g.leftSidewalkWidth(), 4, 2) + "+" + FormatF(g.rightSidewalkWidth(), 4, 2) +
         Blanks(2) + "(M)");
    // Only classes 1 and 2 of families 0 and 1 have a name. Any other class code drops item 5, so
    // the numbering skips it.
    const char* grade = nullptr;
    if (family == 0 && load.vehicleClassCode() == 1.0f)
        grade = "公路一级";
    else if (family == 0 && load.vehicleClassCode() == 2.0f)
        grade = "公路二级";
    else if (family == 1 && load.vehicleClassCode() == 1.0f)
        grade = "城市A级";
    else if (family == 1 && load.vehicleClassCode() == 2.0f)
        grade = "城市B级";
    if (grade != nullptr)
        item("5,设计荷载:汽车" + Blanks(2) + grade);
    item("6,全桥满布人群荷载:" + FormatF(load.fullDeckCrowd(), 6, 2) + " kN/m2");
    item("7,步道人群荷载:" + FormatF(load.sidewalkCrowd(), 6, 2) + " kN/m2");
    item("8,上构主梁片数:" + FormatI(d.control.girderCount(), 3));
    item("9,行车道数:" + FormatI(d.control.laneCount(), 3));
    // The factor times 100 is divided as an integer, so 110 prints as 1.
    item("10,结构安全等级:" +
         FormatI(static_cast<int>(d.control.importanceFactorTimes100()) / 100, 3));
    item("11,预制梁砼弹性模量:" + FormatF(mat.precastModulus(), 10, 2) + Blanks(2) + "(MPa)");
    item("12,现浇砼弹性模量:" + FormatF(mat.castModulus(), 10, 2) + " (MPa)");
    item("13,预制梁容重:" + FormatF(mat.precastUnitWeight(), 10, 2) + " (KN/M3)");
    item("14,现浇砼容重:" + FormatF(mat.castUnitWeight(), 10, 2) + " (KN/M3)");
    item("15,桥面铺装容重:" + FormatF(mat.surfacingUnitWeight(), 10, 2) + " (KN/M3)");
    item("16,中主梁间距:" + FormatF(g.middleGirderSpacing(), 10, 4) + " (M)");
    item("17,边梁至中梁间距 :" + FormatF(g.edgeToMiddleSpacing(), 10, 4) + " (M)");
    item("18,边梁中轴至左边缘距:" + FormatF(g.edgeGirderToLeftEdge(), 10, 4) + " (M)");
    item("19,缘石处铺装层厚度:" + FormatF(g.kerbSurfacingThickness(), 10, 4) + " (M)");
    item("20,车行道中央铺装层厚度" + FormatF(g.centreSurfacingThickness(), 10, 4) + " (M)");
    item("21,人行道恒载重:" + FormatF(load.sidewalkDeadLoad(), 6, 2) + "(kN/m2)");
    item("22,栏杆恒重(一侧):" + FormatF(load.railingDeadLoad(), 6, 2) + "(kN/m)");
    out.emplace_back();
    out.emplace_back();
    out.push_back(Blanks(28) + "主梁截面尺寸(m)");
    out.emplace_back();
    out.emplace_back();
    out.push_back(Blanks(15) + "边梁抗扭尺寸" + Blanks(12) + "中梁抗扭尺寸");
    for (int k = 1; k <= 8; ++k)
        out.push_back(FormatF(d.edgeTorsion.dimension(k), 24, 6) +
                      FormatF(d.middleTorsion.dimension(k), 24, 6));
    return out;
}

void AdjustTorsionDimensions(ForselDeck& deck) {
    const float spacing = deck.geometry.middleGirderSpacing();
    // Both records are adjusted with the same middle-girder spacing. Dimension 6 becomes
    // WebAsTaken's result from that spacing and dimension 3.
    for (TorsionRecord* t : {&deck.edgeTorsion, &deck.middleTorsion})
        t->dimension(6) = engine::rules::WebAsTaken(spacing, t->dimension(3), t->dimension(6));
}

void FillLoadKindLabels(ForselRun& run) {
    static const char* const kLabels[kLoadKindCount] = {
        "汽    车", "左    汽", "右    汽", "挂    车", "左    挂", "右    挂",  "履    带",
        "特    载", "步道人群", "全桥人群", "步道恒重", "栏杆恒重", "桥面铺装重"};
    for (int k = 0; k < kLoadKindCount; ++k)
        run.loadKindLabel[static_cast<std::size_t>(k)] = engine::FitGbk(kLabels[k], 15);
}

namespace {

struct StageLines {
    const char* progress;
    const char* report;
};

constexpr StageLines kStageLines[3] = {
    {"横向分配影响线计算完成......", "横向分配影响线计算完成。"},
    {"横向分配系数计算完成......", "横向分配系数计算完成。"},
    {"荷载内力及组合计算完成......", "荷载内力及组合计算完成。"},
};

// Stage is 1 to 3 and indexes kStageLines directly. The report gets its line between blank lines,
// and the progress file gets the dotted form.
void StageDone(int stage, engine::EngineTextFile& report, engine::ProgressFile& progress) {
    const StageLines& lines = kStageLines[stage - 1];
    report.line();
    report.line(lines.report);
    report.line();
    progress.line(lines.progress);
}

}  // namespace

int InternalForceMain(const std::filesystem::path& settingsFile) {
    // Declared before the try so the catch can pass whatever report StartRun opened to StopRun. It
    // stays null if the failure comes before that.
    std::unique_ptr<engine::EngineTextFile> report;
    try {
        const engine::IniPaths paths =
            engine::StartRun(settingsFile, engine::kForceReportSuffix, report);
        engine::ProgressFile progress("process1.txt");
        engine::EngineTextFile cjxs("cjxs.out");
        engine::EngineTextFile fort26("fort.26", /*lazy=*/true);
        engine::Database db;
        engine::ConnectDatabase(db, paths.databasePath);
        engine::DeckReader deck("input.dat");

        ForselFiles files{*report, fort26, cjxs};
        ForselRun run;
        run.db = &db;
        run.files = &files;

        // The banner is in the report before the records after the title lines are read.
        ReadDeck(deck, run, [&](const TitleLines& titles) {
            for (const std::string& line : BannerLines(titles))
                report->line(line);
        });
        // Nodes are laid out before a diaphragm count of 0 is raised to 1. LayOutNodes therefore
        // gets the count as read, possibly 0.
        LayOutNodes(run);
        if (run.deck.control.diaphragmCount() == 0)
            run.deck.control.diaphragmCount() = 1;
        // typeText must be set before DesignDataEcho, which prints it as item 2.
        run.typeText = SectionTypeText(run.deck.control.sectionCode());
        for (const std::string& line : DesignDataEcho(run))
            report->line(line);
        // The adjustment comes after the echo, so the report shows the torsion dimensions as read.
        AdjustTorsionDimensions(run.deck);
        FillLoadKindLabels(run);

        const ControlRecord& control = run.deck.control;
        // First stage 1 runs all three stages. Stage 2 runs whenever the first stage is at most 2,
        // and only stage 3 also checks the last stage.
        if (control.firstStage() == 1) {
            ComputeInfluenceLines(run);
            StageDone(1, *report, progress);
        }
        if (control.firstStage() <= 2) {
            ComputeDistributionCoefficients(run);
            StageDone(2, *report, progress);
        }
        if (control.firstStage() <= 3 && control.lastStage() >= 3) {
            ComputeInternalForces(run);
            StageDone(3, *report, progress);
        }
        // Buffered files: a failed write shows here, before the results are committed. The
        // report stays open for the stop line of a commit that fails.
        report->flush();
        // A throw from any close skips the disconnect and goes to StopRun.
        fort26.close();
        cjxs.close();
        progress.close();
        engine::DisconnectDatabase(db);
        return vantry::kEngineSuccess;
    } catch (const std::exception&) {
        // Only std::exception is caught. The exit code is StopRun's, and it gets the report
        // pointer even when that pointer is null.
        return engine::StopRun("Forsel", "内力计算中止", report.get());
    }
}

}  // namespace forsel
