#include "engines/forsel/InternalForceMain.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engines/common/DeckRecords.h"
#include "engines/common/EngineDatabase.h"
#include "engines/common/ReportText.h"
#include "engines/forsel/Stages.h"
#include "platform/ExitCode.h"
#include "platform/Gbk.h"

namespace forsel {

namespace rules = engine::deck;
using engine::Blanks;
using engine::DeckError;
using engine::FormatF;
using engine::FormatI;

namespace {

constexpr std::size_t kTitleWidth = 60;  // bytes of a title line
constexpr std::size_t kBannerWidth = 80;
constexpr std::size_t kBannerLines = 42;

// Puts a UTF-8 text into a GBK line at a 1-based byte column.
void Place(std::string& gbkLine, std::size_t column, std::string_view utf8) {
    const std::string gbk = vantry::Utf8ToGbkLossy(utf8);
    gbkLine.replace(column - 1, gbk.size(), gbk);
}

template <class Record>
void Fill(Record& record,
          const std::vector<typename std::decay_t<decltype(record.value(1))>>& values) {
    for (int i = 1; i <= Record::count(); ++i)
        record.value(i) = values[static_cast<std::size_t>(i - 1)];
}

// Reads a record of fixed length on one line and checks each value against its rule.
template <class Record, std::size_t N>
void ReadRecord(engine::DeckReader& deck, Record& record, std::string_view title,
                const std::array<engine::DeckValueRule, N>& valueRules) {
    static_assert(Record::count() == static_cast<int>(N));
    using Value = std::decay_t<decltype(record.value(1))>;
    Fill(record, rules::ReadCheckedRecord<Value>(deck, title, valueRules));
}

// The station count comes from ControlRecord, whose rules have bounded it.
void ReadBlock(engine::DeckReader& deck, SectionBlock& block, int stationCount,
               std::string_view title) {
    const auto s = static_cast<std::size_t>(stationCount);
    block.stations.assign(s, SectionStation{});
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
        SectionStation& station = block.stations[k];
        station.abscissa = abscissae[k];
        station.nodeLineCount = counts[2 * k];
        station.nodeLineCountBefore = counts[2 * k + 1];
        station.topChordWidth = chords[2 * k];
        station.bottomChordWidth = chords[2 * k + 1];
    }
    for (std::size_t k = 0; k < s; ++k) {
        SectionStation& station = block.stations[k];
        const std::string record = name + "的第" + std::to_string(k + 1) + "截面至下缘高度";
        const auto heights =
            deck.readReals(static_cast<std::size_t>(station.nodeLineCount), record);
        rules::CheckValues<float>(deck, record, heights, rules::kNodeHeightRule);
        station.nodeHeight = engine::RealArray1(station.nodeLineCount);
        station.nodeHeight.values().assign(heights.begin(), heights.end());
    }
    for (std::size_t k = 0; k < s; ++k) {
        SectionStation& station = block.stations[k];
        const std::string record = name + "的第" + std::to_string(k + 1) + "截面初始宽度";
        const auto widths = deck.readReals(static_cast<std::size_t>(station.nodeLineCount), record);
        rules::CheckValues<float>(deck, record, widths, rules::kNodeWidthRule);
        station.nodeWidth = engine::RealArray1(station.nodeLineCount);
        station.nodeWidth.values().assign(widths.begin(), widths.end());
    }
    // The first section always starts at the support.
    if (!block.stations.empty())
        block.stations.front().abscissa = 0.0f;
}

}  // namespace

std::string ReportFileName(const std::string& databasePath) {
    return engine::ProjectBaseName(databasePath) + "内力计算结果.txt";
}

TitleLines ReadTitleLines(engine::DeckReader& deck) {
    TitleLines titles;
    for (std::size_t i = 0; i < titles.lines.size(); ++i)
        titles.lines[i] = deck.readTextLine(
            std::string(rules::kTitleLines) + "第" + std::to_string(i + 1) + "行", kTitleWidth);
    return titles;
}

std::vector<std::string> BannerLines(const TitleLines& titles) {
    std::vector<std::string> gbk(kBannerLines, std::string(kBannerWidth, ' '));
    for (std::size_t c = 7; c <= 74; ++c) {
        gbk[7 - 1][c - 1] = '%';
        gbk[30 - 1][c - 1] = '%';
    }
    for (std::size_t line = 8; line <= 29; ++line) {
        gbk[line - 1][7 - 1] = '$';
        gbk[line - 1][74 - 1] = '$';
    }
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
    for (const std::string& line : gbk)
        lines.push_back(vantry::GbkToUtf8Lossy(line));
    return lines;
}

void ReadRecordsBeforeLayout(engine::DeckReader& deck, ForselDeck& out) {
    // Values 1 to 16 are integers, value 17 (importance factor × 100) a real: one read of
    // reals takes all 17 and checks their ranges, then the counts must be whole numbers.
    const std::vector<float> controlValues =
        rules::ReadCheckedRecord<float>(deck, rules::kControlRecord, rules::kControlRules);
    for (int i = 1; i <= ControlRecord::count(); ++i) {
        const auto at = static_cast<std::size_t>(i - 1);
        deck.checkWholeNumber(rules::kControlRecord, at, controlValues[at],
                              rules::kControlRules[at]);
        out.control.value(i) = static_cast<int>(controlValues[at]);
    }
    out.control.importance = controlValues[16];
    // A last stage before the first would run no stage at all.
    deck.checkValue(rules::kControlRecord, 1, out.control.lastStage(),
                    {rules::kControlRules[1].name, static_cast<double>(out.control.firstStage()),
                     rules::kControlRules[1].high});
    ReadRecord(deck, out.geometry, rules::kGeometryRecord, rules::kGeometryRules);
    if (out.control.girderCount() >= 2)
        deck.checkValue(rules::kGeometryRecord, 6, out.geometry.value(7), rules::kEdgeSpacingRule);
    if (out.control.girderCount() >= 3)
        deck.checkValue(rules::kGeometryRecord, 4, out.geometry.value(5),
                        rules::kMiddleSpacingRule);
    ReadRecord(deck, out.material, rules::kMaterialRecord, rules::kMaterialRules);

    ControlRecord& control = out.control;
    if (control.girderNodeCount() == 0)
        control.value(9) = 1;
    // An axle count below 2 means no special vehicle from here on.
    if (control.specialAxleCount() < 2)
        control.value(16) = 1;

    ReadSectionBlocks(deck, out);

    const std::array<engine::DeckValueRule, 8> torsion = {
        rules::kTorsionRule, rules::kTorsionRule, rules::kTorsionRule, rules::kTorsionRule,
        rules::kTorsionRule, rules::kTorsionRule, rules::kTorsionRule, rules::kTorsionRule};
    if (control.firstStage() == 1)
        ReadRecord(deck, out.edgeTorsion, rules::kEdgeTorsionRecord, torsion);
    ReadRecord(deck, out.middleTorsion, rules::kMiddleTorsionRecord, torsion);
    if (control.lastStage() > 1 && control.firstStage() < 4)
        ReadRecord(deck, out.load, rules::kLoadRecord, rules::kLoadRules);
}

void ReadSectionBlocks(engine::DeckReader& deck, ForselDeck& out) {
    ReadBlock(deck, out.edgeSections, out.control.edgeStationCount(), rules::kEdgeSectionBlock);
    ReadBlock(deck, out.middleSections, out.control.middleStationCount(),
              rules::kMiddleSectionBlock);
}

void ReadSpecialVehicle(engine::DeckReader& deck, ForselDeck& out) {
    const int axles = out.control.specialAxleCount();
    if (axles <= 1)
        return;
    // Three lines as the writer writes them: the vehicle, the axle loads, the axle
    // positions, each ending where its line ends like every other record.
    const auto axleCount = static_cast<std::size_t>(axles);
    const std::string title(rules::kSpecialVehicleRecords);
    const auto vehicle = rules::ReadCheckedRecord<float>(deck, rules::kSpecialVehicleRecords,
                                                         rules::kSpecialVehicleRules);
    const std::string loadRecord = title + "的轴重";
    const auto loads = deck.readReals(axleCount, loadRecord);
    rules::CheckValues<float>(deck, loadRecord, loads, rules::kAxleLoadRule);
    const std::string positionRecord = title + "的轴位坐标";
    const auto positions = deck.readReals(axleCount, positionRecord);
    rules::CheckValues<float>(deck, positionRecord, positions, rules::kAxlePositionRule);
    SpecialVehicleRecords& sv = out.specialVehicle;
    for (int i = 1; i <= 7; ++i)
        sv.vehicle.value(i) = vehicle[static_cast<std::size_t>(i - 1)];
    sv.axleLoad = engine::RealArray1(axles);
    sv.axlePosition = engine::RealArray1(axles);
    sv.axleLoad.values().assign(loads.begin(), loads.end());
    sv.axlePosition.values().assign(positions.begin(), positions.end());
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
    c.influencePointCount = 2 * n * m + 1;
    c.middlePoint = c.influencePointCount / 2 + 1;
    const float left = deck.geometry.value(3);
    const float right = deck.geometry.value(4);
    // Symmetric deck: only half the girders, rounded up, are computed.
    const bool symmetric = deck.control.equalSidewalkFlag() == 1 && left != 0.0f && left == right;
    c.computedGirderCount = symmetric ? (n - 1) / 2 + 1 : n;
    if (c.computedGirderCount == n)
        c.diaphragmGirderCount = n;
    else if (static_cast<double>(c.computedGirderCount) == n * 0.5)
        c.diaphragmGirderCount = c.computedGirderCount + 1;
    else
        c.diaphragmGirderCount = c.computedGirderCount;
    if (n != 1)
        c.diaphragmSectionCount = c.diaphragmGirderCount == 1 ? 3 : 3 * c.diaphragmGirderCount - 3;
    c.harmonicCount = 1;
    c.diaphragmHarmonicCount = 1;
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
    if (run.deck.control.firstStage() == 2) {
        for (int c = 1; c <= n; ++c) {
            const std::string record = "第" + std::to_string(c) + "片梁横向分配影响线";
            const auto v =
                deck.readReals(static_cast<std::size_t>(m * p), record, engine::kAnyLines);
            rules::CheckValues<float>(deck, record, v, rules::kGivenResultRule);
            std::size_t i = 0;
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
        for (int g = 1; g <= run.counts.computedGirderCount; ++g) {
            const std::string record = "第" + std::to_string(g) + "片梁横向分配系数";
            const auto v = deck.readReals(26, record, engine::kAnyLines);
            rules::CheckValues<float>(deck, record, v, rules::kGivenResultRule);
            for (int k = 1; k <= kLoadKindCount; ++k) {
                pool.distributionCoefficient(g, 1, k) = v[static_cast<std::size_t>(2 * k - 2)];
                pool.distributionCoefficient(g, 2, k) = v[static_cast<std::size_t>(2 * k - 1)];
            }
        }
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
    const int n = run.deck.control.girderCount();
    const int m = run.deck.control.girderNodeCount();
    engine::RealArray1& x = run.pool.nodeAbscissa;
    x(1) = 0.0f;
    for (int k = 1; k <= n; ++k)
        LayoutBeamNodes(run, k, k == 1 ? run.deck.edgeTorsion : run.deck.middleTorsion);
    if (run.deck.control.equalSidewalkFlag() == 1) {
        // The right edge is the mirror image of the left one.
        const int p = run.counts.influencePointCount;
        const float middle = x(run.counts.middlePoint);
        for (int i = 0; i <= 2 * m - 1; ++i)
            x(p - i) = 2.0f * middle - x(1 + i);
    }
}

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
    item("3,计算跨径:" + Blanks(2) + FormatF(g.value(1), 5, 2) + Blanks(2) + "(M)");
    item("4,桥面净宽:" + FormatF(g.value(2), 4, 1) + "+" + FormatF(g.value(3), 4, 2) + "+" +
         FormatF(g.value(4), 4, 2) + Blanks(2) + "(M)");
    const char* grade = nullptr;
    if (family == 0 && load.value(1) == 1.0f)
        grade = "公路一级";
    else if (family == 0 && load.value(1) == 2.0f)
        grade = "公路二级";
    else if (family == 1 && load.value(1) == 1.0f)
        grade = "城市A级";
    else if (family == 1 && load.value(1) == 2.0f)
        grade = "城市B级";
    if (grade != nullptr)
        item("5,设计荷载:汽车" + Blanks(2) + grade);
    item("6,全桥满布人群荷载:" + FormatF(load.value(5), 6, 2) + " kN/m2");
    item("7,步道人群荷载:" + FormatF(load.value(4), 6, 2) + " kN/m2");
    item("8,上构主梁片数:" + FormatI(d.control.girderCount(), 3));
    item("9,行车道数:" + FormatI(d.control.laneCount(), 3));
    item("10,结构安全等级:" + FormatI(static_cast<int>(d.control.importanceFactor()) / 100, 3));
    item("11,预制梁砼弹性模量:" + FormatF(mat.value(4), 10, 2) + Blanks(2) + "(MPa)");
    item("12,现浇砼弹性模量:" + FormatF(mat.value(5), 10, 2) + " (MPa)");
    item("13,预制梁容重:" + FormatF(mat.value(1), 10, 2) + " (KN/M3)");
    item("14,现浇砼容重:" + FormatF(mat.value(2), 10, 2) + " (KN/M3)");
    item("15,桥面铺装容重:" + FormatF(mat.value(3), 10, 2) + " (KN/M3)");
    item("16,中主梁间距:" + FormatF(g.value(5), 10, 4) + " (M)");
    item("17,边梁至中梁间距 :" + FormatF(g.value(7), 10, 4) + " (M)");
    item("18,边梁中轴至左边缘距:" + FormatF(g.value(6), 10, 4) + " (M)");
    item("19,缘石处铺装层厚度:" + FormatF(g.value(11), 10, 4) + " (M)");
    item("20,车行道中央铺装层厚度" + FormatF(g.value(12), 10, 4) + " (M)");
    item("21,人行道恒载重:" + FormatF(load.value(6), 6, 2) + "(kN/m2)");
    item("22,栏杆恒重(一侧):" + FormatF(load.value(7), 6, 2) + "(kN/m)");
    out.emplace_back();
    out.emplace_back();
    out.push_back(Blanks(28) + "主梁截面尺寸(m)");
    out.emplace_back();
    out.emplace_back();
    out.push_back(Blanks(15) + "边梁抗扭尺寸" + Blanks(12) + "中梁抗扭尺寸");
    for (int k = 1; k <= 8; ++k)
        out.push_back(FormatF(d.edgeTorsion.value(k), 24, 6) +
                      FormatF(d.middleTorsion.value(k), 24, 6));
    return out;
}

void AdjustTorsionDimensions(ForselDeck& deck) {
    const float spacing = deck.geometry.value(5);  // spacing of the middle girders (m)
    for (TorsionRecord* t : {&deck.edgeTorsion, &deck.middleTorsion}) {
        // Flanges that meet exactly would leave no joint between the girders.
        if (std::abs(spacing - (t->value(3) + t->value(6))) < 0.00001f)
            t->value(6) -= 0.005f;
    }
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

void StageDone(int stage, engine::EngineTextFile& report, engine::ProgressFile& progress) {
    const StageLines& lines = kStageLines[stage - 1];
    report.line();
    report.line(lines.report);
    report.line();
    progress.line(lines.progress);
}

}  // namespace

int InternalForceMain(const std::filesystem::path& settingsFile) {
    std::unique_ptr<engine::EngineTextFile> report;
    int code = vantry::kEngineRunError;
    std::string message;
    try {
        const engine::IniPaths paths = engine::ReadIniPaths(settingsFile);
        if (paths.databasePath == engine::kMissingSetting)
            throw engine::DatabaseError("no project database is named in " + settingsFile.string());
        report = std::make_unique<engine::EngineTextFile>(ReportFileName(paths.databasePath));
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

        run.deck.titles = ReadTitleLines(deck);
        for (const std::string& line : BannerLines(run.deck.titles))
            report->line(line);

        ReadRecordsBeforeLayout(deck, run.deck);
        run.counts = ComputeDerivedCounts(run.deck);
        run.pool = LayOutWorkPool(run.deck, run.counts);
        ReadSpecialVehicle(deck, run.deck);
        ReadGivenResults(deck, run);
        LayOutNodes(run);
        if (run.deck.control.diaphragmCount() == 0)
            run.deck.control.value(14) = 1;
        run.typeText = SectionTypeText(run.deck.control.sectionCode());
        for (const std::string& line : DesignDataEcho(run))
            report->line(line);
        AdjustTorsionDimensions(run.deck);
        FillLoadKindLabels(run);

        const ControlRecord& control = run.deck.control;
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
        progress.close();
        engine::DisconnectDatabase(db);
        return vantry::kEngineSuccess;
    } catch (const engine::EngineError& e) {
        code = e.exitCode();
        message = e.what();
    } catch (const vantry::EncodingError& e) {
        message = e.what();
    } catch (const std::exception& e) {
        message = std::string("internal error: ") + e.what();
    }
    std::fprintf(stderr, "Forsel: %s\n", message.c_str());
    if (report != nullptr && report->isOpen()) {
        try {
            report->line();
            report->line("  内力计算中止: " + message);
        } catch (const std::exception&) {
            // The message is on stderr already.
        }
    }
    return code;
}

}  // namespace forsel
