#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <locale>
#include <string>
#include <vector>

#include "DeckTestSupport.h"
#include "engines/common/DeckReader.h"
#include "engines/common/GeneralRecords.h"
#include "engines/common/RcDeckReader.h"
#include "main/engineio/DeckRecords.h"
#include "main/engineio/DeckText.h"
#include "main/engineio/InputDeckWriter.h"
#include "main/testsupport/MaterialCases.h"

namespace vantry::engineio {
namespace {
using testing::DataFile;
using testing::DeckLines;
using testing::ExampleSql;
using testing::ReadBytes;
using testing::TestProject;

const QString kDate = QStringLiteral("2024/5/6 10:20:30");

// A small five-girder T bridge of 20 m on a symmetric deck; the deck written by hand from it
// is data/small_tgirder.dat. The middle-girder stations differ on purpose: with sections
// "相同" the middle block must repeat the edge stations.
const std::string kSmallProject = R"sql(
UPDATE [控制信息] SET [结构重要性系数]=1.1;
UPDATE [注释信息] SET [桥梁名称]='试验桥', [设计单位]='路桥设计院', [计算者]='张三', [复核者]='李四';
UPDATE [上构主跨横向信息] SET [车行道宽度]=7, [左侧人行道宽度]=1, [右侧人行道宽度]=1,
  [行车道数]=2, [主梁片数]=5, [左栏杆内侧坐标]=0.25, [边梁中轴线至左边缘的距离]=0.95,
  [边中梁中轴线之间的距离]=1.9, [中梁中轴线之间的距离]=1.9, [车行道中央处铺装层厚度]=0.12,
  [路缘石处铺装层厚度]=0.08, [边梁现浇接缝宽]=0.3, [中梁现浇接缝宽]=0.3;
UPDATE [上构主跨纵向信息] SET [主梁计算跨径]=20, [相邻跨支座之间的距离]=0.3,
  [主梁支点与跨中横向分配系数变化点到左支点距离]=5, [每片梁的中横隔板数]=3,
  [横隔板的高度]=1.2, [横隔板的厚度]=0.16;
INSERT INTO [上构主跨边梁纵向信息] VALUES (1, 0, 1), (2, 10, 1);
INSERT INTO [上构主跨中梁纵向信息] VALUES (1, 0, 1), (2, 5, 1), (3, 10, 1);
UPDATE [上构主跨抗扭刚度数组] SET [主梁截面形式]='T梁', [HBT1]=1.275, [HBT2]=0.25, [HBT3]=0,
  [HBT4]=0, [HBT5]=0.15, [HBT6]=0.16, [HBT7]=0.4, [HBT8]=0, [ZHBT1]=9, [ZHBT5]=9;
INSERT INTO [截面信息] VALUES (1, '否', 4, 4, 1.6, 0.4, 0.15);
CREATE TABLE [第1类截面参数] (变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 double);
INSERT INTO [第1类截面参数] VALUES (3, 0.16, 0, 1.2), (1, 0.4, 0, 0), (4, 1.6, 0, 1.35),
  (2, 0.16, 0, 0.25);
UPDATE [荷载信息] SET [汽车荷载等级]='公路I级', [人行道人群集度]=3, [全桥满布人群集度]=3,
  [人行道恒载]=2.5, [栏杆恒载]=1.52, [边主梁一块横隔板重]=5.2, [中主梁一块横隔板重]=2.6,
  [安装方式]=0;
UPDATE [上构材料信息] SET [预制梁容重]=25, [现浇部分容重]=25, [桥面铺装容重]=24,
  [预制梁弹性模量]=34500, [现浇部分弹性模量]=34500, [抗弯弹性模量折减系数]=1;
UPDATE [普通钢筋信息] SET [纵向受拉钢筋面积]=12.57, [重心至梁底的距离]=0.045, [箍筋面积]=1.005;
UPDATE [预应力筋设计] SET [预应力钢束抗拉强度标准值]=1860, [预应力钢束抗拉强度设计值]=1260,
  [预应力钢束弹性模量]=195000, [预应力钢束张拉控制应力]=1395, [预应力钢束每次起弯数]=2,
  [锚头至梁顶最小距离]=0.2, [边梁锚头中心竖向最小间距]=0.3, [中梁锚头中心竖向最小间距]=0.32,
  [预应力钢束松弛系数]=0.3, [孔道摩阻系数]=0.25, [锚具变形]=0.006, [孔道偏差系数]=0.0015,
  [徐变系数终值]=2.2, [收缩应变终值]=0.00021;
-- Two post-tensioned layers: tendons alike in layer 1, different in layer 2 (entered out of
-- their number order); 220.5 mm and 10.125° keep their fractions in the deck.
INSERT INTO [后张法边梁钢束信息] VALUES (1, '相同', 0.1, 2, 8), (2, '不同', 0.2205, 2, 10.125);
CREATE TABLE [边梁第1层钢束信息] (本层钢束编号 int,左锚点至支点距离 double,钢束面积 double,孔道面积 double);
INSERT INTO [边梁第1层钢束信息] VALUES (1, -0.3, 0.00139, 0.0045);
CREATE TABLE [边梁第2层钢束信息] (本层钢束编号 int,左锚点至支点距离 double,钢束面积 double,孔道面积 double);
INSERT INTO [边梁第2层钢束信息] VALUES (2, -0.25, 0.000973, 0.0038), (1, -0.3, 0.00139, 0.0045);
)sql";

DeckSummary WriteDeck(const TestProject& p) {
    return InputDeckWriter(p.db(), p.programDir(), DeckContext{kDate}).write();
}

// The deck of a project, one string per line.
std::vector<std::string> DeckOf(const std::string& sql) {
    TestProject p(sql);
    WriteDeck(p);
    return DeckLines(p.deck());
}

// Line numbers (0-based) of the small project's deck.
constexpr size_t kControlLine = 5, kGeometryLine = 6, kEdgeBlockLine = 8;
constexpr size_t kLoadLine = kEdgeBlockLine + 28, kGirderKindLine = kLoadLine + 5;
constexpr size_t kPrestressLine = kLoadLine + 1, kMaterialLine = kLoadLine + 3;
constexpr size_t kEdgeTendonLine = kGirderKindLine + 1;

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> values;
    size_t start = 0;
    for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        values.push_back(line.substr(start, comma - start));
    values.push_back(line.substr(start));  // "" after a closing comma
    return values;
}

// ---- whole decks against decks written by hand ------------------------------------------

TEST(InputDeck, SmallProjectMatchesTheHandWrittenDeck) {
    // Diaphragm term (GeometryRecord 18): L = 20, n = 3 → a = 5; t = 0.15, h = 1.2, b = 0.16:
    // A = 5·0.15 + 0.16·1.2 = 0.942; y = (0.75·1.275 + 0.192·0.6) / 0.942 = 1.137420;
    // I = 5·0.15³/12 + 0.75·(1.275 − y)² + 0.16·1.2³/12 + 0.192·(0.6 − y)² = 0.0940959;
    // I / a = 0.0188192.
    // Mean duct area (PrestressMaterialRecord 1): layer 1 "相同", 2 × 0.0045; layer 2
    // "不同", 0.0038 + 0.0045; (0.009 + 0.0083) / 4 = 0.004325. Bars: 12.57 cm² → 0.001257 m²,
    // stirrups 1.005 cm² → 0.0001005 m²; HRB335 280, R235 195; C50: ξb 0.4.
    // StrengthRecord: C50 row (32.4, 50, 22.4, 2.65), fpd 1260, σcon 1395, no bed (post-
    // tensioned) 0, 390, 0.65 × 1860 = 1209, 1860.
    // Layer lines: 0.1 m → 100 mm, 0.2205 m → 220.5 mm; 8° → 800, 10.125° → 1012.5.
    TestProject p(kSmallProject);
    const DeckSummary summary = WriteDeck(p);
    EXPECT_EQ(p.deck(), DataFile("small_tgirder.dat"));
    EXPECT_EQ(summary.computeBeamCount, 3);
    EXPECT_EQ(summary.bridgeName, QStringLiteral("试验桥"));
    EXPECT_EQ(summary.computeDate, kDate);
    EXPECT_EQ(p.query("select [计算日期] from [注释信息]"), kDate.toStdString());
    EXPECT_FALSE(std::filesystem::exists(p.programDir() / "input1.dat"));
}

// A project that cannot be written (an installed example) exports its deck, dated, without
// storing the date; a computation's deck, which must store it, is refused as every write to
// such a project is.
TEST(InputDeck, AReadOnlyProjectExportsItsDeckWithoutStoringTheDate) {
    TestProject p(kSmallProject);
    const std::string stored = p.query("select ifnull([计算日期],'') from [注释信息]");
    std::filesystem::permissions(p.file(), std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
    const QString connection = QStringLiteral("deck-read-only");
    {
        QSqlDatabase db =
            OpenProjectDatabase(QString::fromStdString(p.file().string()), connection);
        DeckContext exported{kDate};
        exported.dateUnstoredWhenReadOnly = true;
        const DeckSummary summary = InputDeckWriter(db, p.programDir(), exported).write();
        EXPECT_EQ(summary.computeDate, kDate);
        EXPECT_EQ(p.deck(), DataFile("small_tgirder.dat"));
        std::filesystem::remove(p.programDir() / "input.dat");
        EXPECT_THROW(InputDeckWriter(db, p.programDir(), DeckContext{kDate}).write(),
                     ReadOnlyProjectError);
        EXPECT_FALSE(std::filesystem::exists(p.programDir() / "input.dat"));
    }
    CloseProjectDatabase(connection);
    EXPECT_EQ(p.query("select ifnull([计算日期],'') from [注释信息]"), stored);
}

TEST(InputDeck, EveryValueOfADistinctProjectReachesItsOwnPlace) {
    // The small project with a distinct value wherever two columns of one record held the
    // same: a value written in another's place changes the deck. By hand, from
    // small_tgirder.dat: right sidewalk 0.75 (equal-sidewalk flag 0; right railing 0.25 + 1 +
    // 0.75 + 7 = 9; all five girders computed, kinds 1,1,1,1,1); edge-middle spacing 1.85
    // after the middle spacing 1.9; joints 0.3, 0.35; unit weights 26, 25, 24; moduli
    // 34500, 32500; reduction 0.95; crowds 3, 3.5 before the sidewalk and railing loads 2.5,
    // 1.52; bends 3 before the two layers; friction 0.23; edge anchor spacing 0.28 before
    // the fixed 0.3, 0.25.
    TestProject p(kSmallProject + R"sql(
        UPDATE [上构主跨横向信息] SET [右侧人行道宽度]=0.75, [边中梁中轴线之间的距离]=1.85,
          [中梁现浇接缝宽]=0.35;
        UPDATE [上构材料信息] SET [预制梁容重]=26, [现浇部分弹性模量]=32500,
          [抗弯弹性模量折减系数]=0.95;
        UPDATE [荷载信息] SET [全桥满布人群集度]=3.5;
        UPDATE [预应力筋设计] SET [预应力钢束每次起弯数]=3, [孔道摩阻系数]=0.23,
          [边梁锚头中心竖向最小间距]=0.28;)sql");
    EXPECT_EQ(WriteDeck(p).computeBeamCount, 5);
    EXPECT_EQ(p.deck(), DataFile("distinct_values.dat"));
}

TEST(InputDeck, ExampleProjectsMatchTheHandWrittenDecks) {
    // T-girder diaphragm term: a = 29.2 / 4 = 7.3, t = 0.2, h = 1.6, b = 0.16:
    // A = 1.46 + 0.256 = 1.716; y = (1.46·1.7 + 0.256·0.8) / 1.716 = 1.565734;
    // I = 0.0048667 + 1.46·0.134266² + 0.0546133 + 0.256·0.765734² = 0.235905; I / a = 0.0323158.
    // The hollow slab writes 1.
    // T-girder tendons (design, post-tensioned, middle girders with their own estimate):
    // all layers "相同" with ducts of 0.00385 m², so the mean is 0.00385; middle anchor rows
    // n(2) = ⌈2/2⌉ + ⌈2/2⌉ = 2, so the header is 1 and one spacing of 0.35.
    {
        TestProject p(ExampleSql("tgirder30"));
        WriteDeck(p);
        EXPECT_EQ(p.deck(), DataFile("tgirder30.dat"));
        EXPECT_FALSE(std::filesystem::exists(p.programDir() / "input1.dat"));
    }
    // The reinforced-concrete slab has no tendons: mean area 0, value 15 is the bar diameter
    // 25 mm, 39.27 cm² → 0.003927 m²; an empty layer table gives eight empty lines.
    {
        TestProject p(ExampleSql("slab10"));
        WriteDeck(p);
        EXPECT_EQ(p.deck(), DataFile("slab10.dat"));
        EXPECT_EQ(ReadBytes(p.programDir() / "input1.dat"), DataFile("slab10_input1.dat"));
    }
}

TEST(InputDeck, CheckModeMatchesTheHandWrittenDeck) {
    // The T-girder example's check data. Levels of the edge girder: Y2 0.12 (2 tendons),
    // 0.25 (2), 0.38 (1). Tendon 1: θ = atan((0.35 − 0.12) / (4.0 + 0.4)) = 2.99228°;
    // θ·100 = 299.228 on the layer line of its level. T = 40·tan(1.49614°) = 1.04474:
    // x = −0.4, 4 − T·cos θ = 2.95668, 4 + T = 5.04474, L/2 = 14.6, 4;
    // y = 0.35, 0.12 + T·sin θ = 0.174537, 0.12, 0.12, 0.12. Tendon 3: θ = atan(0.8/6.4) =
    // 7.12502°, T = 30·tan(3.56251°) = 1.86773; tendon 5: θ = atan(1.37/8.4) = 9.26311°,
    // T = 25·tan(4.63156°) = 2.02532. Sections 0, L/8 = 3.65, 7.3, 10.95, 14.6; stations
    // 0, 3.6, 14.6 give 2 and H/2 = 2.0/2 = 1 followed by 3.6.
    TestProject p(ExampleSql("tgirder30") + "UPDATE [控制信息] SET [计算信息]='预应力筋验算';");
    WriteDeck(p);
    EXPECT_EQ(p.deck(), DataFile("tgirder30_check.dat"));
}

TEST(InputDeck, PretensionedCheckModeMatchesTheHandWrittenDeck) {
    // Rows entered out of Y2 order; in Y2, 钢束编号 order: No. 1 (Y2 0.06, 2 strands), No. 2
    // (0.06, 3), No. 3 (0.12, 1): levels 0.06 (5) and 0.12 (1). Mean area of value 1: the
    // first row's 0.000139. Strands of the edge girder: 6, (2·0.000139 + 3·0.000139 +
    // 0.00014) / 6 = 0.000139167 m². The middle block repeats the edge girder's lines (its
    // estimate is "相同"); its header counts the middle girder's one level.
    TestProject p(kSmallProject + R"sql(
        UPDATE [控制信息] SET [预应力工艺]='先张法', [计算信息]='预应力筋验算',
          [边中梁配筋是否相同]='不同';
        UPDATE [预应力筋设计] SET [先张法钢束切断率]=25, [先张法每次切断钢束的束数]=2,
          [台座温差]=15;
        INSERT INTO [先张法边梁钢束验算信息] VALUES (3, 0.5, 0.3, 5, 0.12, 0.00014, 1),
          (2, 0, 0.2, 4, 0.06, 0.000139, 3), (1, 0, 0.1, 4, 0.06, 0.000139, 2);
        INSERT INTO [先张法中梁钢束验算信息] VALUES (1, 0, 0.1, 4, 0.05, 0.000139, 4);)sql");
    WriteDeck(p);
    EXPECT_EQ(p.deck(), DataFile("pretensioned_check.dat"));
}

TEST(InputDeck, NumbersIgnoreTheProcessLocale) {
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (!german)
        german = std::setlocale(LC_ALL, "de_DE.utf8");
    ASSERT_NE(german, nullptr) << "the de_DE.UTF-8 locale is missing (scripts/setup.sh makes it)";
    std::locale::global(std::locale(german));
    TestProject p(kSmallProject);
    WriteDeck(p);
    const std::string deck = p.deck();
    // Check mode: angles and guide points with fractions.
    TestProject check(ExampleSql("tgirder30") + "UPDATE [控制信息] SET [计算信息]='预应力筋验算';");
    WriteDeck(check);
    const std::string checkDeck = check.deck();
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
    EXPECT_EQ(deck, DataFile("small_tgirder.dat"));
    EXPECT_EQ(checkDeck, DataFile("tgirder30_check.dat"));
}

// ---- girders to compute ------------------------------------------------------------------

TEST(InputDeck, GirdersToComputeAndTheirKinds) {
    struct Case {
        int girders;
        double left, right;
        const char* reinforcement;
        int count;
        const char* kinds;
    } cases[] = {
        {5, 1, 1, "相同", 3, "1,1,1,"},
        {5, 1, 1, "不同", 3, "1,2,2,"},
        {6, 1, 1, "不同", 3, "1,2,2,"},
        {5, 1, 0.5, "不同", 5, "1,2,2,2,1,"},
        {6, 0, 1.5, "相同", 6, "1,1,1,1,1,1,"},
        {1, 0, 0, "不同", 1, "1,"},
        {2, 0.5, 1, "不同", 2, "1,1,"},
        {7, 0.75, 0.75, "不同", 4, "1,2,2,2,"},
        {4, 0, 0, "相同", 2, "1,1,"},
        {5, 1.25, 1.2501, "相同", 5, "1,1,1,1,1,"},
        // No left sidewalk and a right one of 1 mm: both are written as 0.001, the flag
        // says they differ.
        {3, 0, 0.001, "不同", 3, "1,2,1,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.girders) + " girders, sidewalks " + std::to_string(c.left) +
                     "/" + std::to_string(c.right) + " " + c.reinforcement);
        EXPECT_EQ(InputDeckWriter::ComputeBeamCount(c.girders, c.left, c.right), c.count);
        TestProject p(kSmallProject + "UPDATE [上构主跨横向信息] SET [主梁片数]=" +
                      std::to_string(c.girders) + ", [左侧人行道宽度]=" + std::to_string(c.left) +
                      ", [右侧人行道宽度]=" + std::to_string(c.right) +
                      "; UPDATE [控制信息] SET [边中梁配筋是否相同]='" + c.reinforcement + "';");
        EXPECT_EQ(WriteDeck(p).computeBeamCount, c.count);
        const auto lines = DeckLines(p.deck());
        ASSERT_GT(lines.size(), kGirderKindLine);
        EXPECT_EQ(lines[kGirderKindLine], c.kinds);
        EXPECT_EQ(Split(lines[kControlLine])[7],
                  c.reinforcement == std::string("相同") ? "1" : "2");
        // The engines count the same girders from the deck.
        engine::DeckReader reader(p.programDir() / "input.dat");
        engine::deck::ReadTitleLines(reader, 128);
        const auto control = engine::deck::ReadControlRecord(reader);
        const auto geometry = engine::deck::ReadGeometryRecord(reader, control.girderCount());
        EXPECT_EQ(engine::deck::ComputedGirderCount(control, geometry), c.count);
    }
}

TEST(InputDeck, ZeroSidewalkIsWrittenAsOneMillimetre) {
    const auto lines = DeckOf(
        kSmallProject + "UPDATE [上构主跨横向信息] SET [左侧人行道宽度]=0, [右侧人行道宽度]=0;");
    const auto geometry = Split(lines[kGeometryLine]);
    EXPECT_EQ(geometry[2], "0.001");
    EXPECT_EQ(geometry[3], "0.001");
    EXPECT_EQ(geometry[8], "7.25");  // 0.25 + 0 + 0 + 7: the stored widths
    EXPECT_EQ(Split(lines[kControlLine])[3], "1");
}

// ---- control record ----------------------------------------------------------------------

TEST(InputDeck, SectionCodesAndNodeCounts) {
    struct Case {
        const char* shape;
        const char* sections;
        const char* code;
        const char* nodes;
    } cases[] = {
        {"箱梁", "相同", "10", "2"},   {"箱梁", "不同", "15", "2"},   {"T梁", "相同", "20", "1"},
        {"T梁", "不同", "25", "1"},    {"实心板", "相同", "40", "1"}, {"实心板", "不同", "45", "1"},
        {"空心板", "相同", "50", "2"}, {"空心板", "不同", "55", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + " " + c.sections);
        const auto lines =
            DeckOf(kSmallProject + "UPDATE [上构主跨抗扭刚度数组] SET [主梁截面形式]='" + c.shape +
                   "'; UPDATE [控制信息] SET [边中梁截面是否相同]='" + c.sections + "';");
        const auto control = Split(lines[kControlLine]);
        EXPECT_EQ(control[2], c.code);
        EXPECT_EQ(control[8], c.nodes);
        // The hollow slab has no diaphragm term; the others keep the computed one.
        EXPECT_EQ(Split(lines[kGeometryLine])[17],
                  std::string(c.shape) == "空心板" ? "1" : "0.0188192");
    }
}

TEST(InputDeck, ControlFlagsFollowTheStoredChoices) {
    const auto lines = DeckOf(kSmallProject + R"sql(
        UPDATE [控制信息] SET [计算信息]='预应力筋验算', [预应力构件]='全预应力构件',
          [结构重要性系数]=0.9;
        UPDATE [荷载信息] SET [汽车荷载等级]='城市A级';
        UPDATE [上构主跨横向信息] SET [右侧人行道宽度]=1.5;
        INSERT INTO [后张法边梁钢束验算信息] VALUES (1, -0.3, 0.3, 5, 0.1, 30, 0.00139, 0.0045, 2, 1);)sql");
    EXPECT_EQ(lines[kControlLine], "1,6,20,0,1,2,5,1,1,2,2,1,1,3,1,0,90");
}

// The member class (value 13) from the two texts the control dialog stores; any other text of
// a prestressed project has no class and is refused before anything is written. A
// reinforced-concrete project's engines do not read the class: its text is not refused, and
// the value stays what it always was there, 0 for A类构件 and 1 for any other text.
TEST(InputDeck, MemberClassOfTheStoredTextOrTheTextRefused) {
    struct Case {
        const char* structure;
        const char* member;  // SQL
        const char* flag;    // value 13, or null when refused
        const char* shown;   // the text as the refusal shows it
    };
    const Case cases[] = {
        {"预应力混凝土结构", "'A类构件'", "0", nullptr},
        {"预应力混凝土结构", "'全预应力构件'", "1", nullptr},
        {"预应力混凝土结构", "'1,5'", nullptr, "“1,5”"},
        {"预应力混凝土结构", "''", nullptr, "空值"},
        {"预应力混凝土结构", "NULL", nullptr, "空值"},
        {"钢筋混凝土结构", "'1,5'", "1", nullptr},
        {"钢筋混凝土结构", "NULL", "1", nullptr},
        {"钢筋混凝土结构", "'A类构件'", "0", nullptr},
    };
    for (const Case& c : cases) {
        const std::string sql = kSmallProject + "UPDATE [控制信息] SET [结构类型]='" + c.structure +
                                "', [预应力构件]=" + c.member + ";";
        SCOPED_TRACE(sql);
        TestProject p(sql);
        if (c.flag != nullptr) {
            WriteDeck(p);
            EXPECT_EQ(Split(DeckLines(p.deck())[kControlLine])[12], c.flag);
            continue;
        }
        try {
            WriteDeck(p);
            ADD_FAILURE() << "written";
        } catch (const DeckError& e) {
            EXPECT_EQ(
                QString::fromUtf8(e.what()),
                QStringLiteral("控制信息中的预应力构件应为“A类构件”或“全预应力构件”，而不是") +
                    QString::fromUtf8(c.shown));
        }
        EXPECT_FALSE(std::filesystem::exists(p.programDir() / "input.dat"));
    }
}

TEST(InputDeck, UnknownShapeOrSectionChoiceIsRefused) {
    for (const std::string sql : {"UPDATE [上构主跨抗扭刚度数组] SET [主梁截面形式]='工字梁';",
                                  "UPDATE [控制信息] SET [边中梁截面是否相同]='';",
                                  "UPDATE [控制信息] SET [边中梁配筋是否相同]='';",
                                  "UPDATE [控制信息] SET [边中梁配筋是否相同]=NULL;"}) {
        TestProject p(kSmallProject + sql);
        EXPECT_THROW(WriteDeck(p), DeckError) << sql;
        EXPECT_FALSE(std::filesystem::exists(p.programDir() / "input.dat"));
    }
}

// ---- section blocks and torsion records -------------------------------------------------

TEST(InputDeck, DifferentSectionsUseTheMiddleStationsAndTorsionColumns) {
    const auto lines = DeckOf(kSmallProject + R"sql(
        UPDATE [控制信息] SET [边中梁截面是否相同]='不同';
        UPDATE [上构主跨抗扭刚度数组] SET [ZHBT1]=1.2, [ZHBT2]=0.2, [ZHBT3]=0, [ZHBT4]=0,
          [ZHBT5]=0.14, [ZHBT6]=0.18, [ZHBT7]=0.36, [ZHBT8]=0;)sql");
    EXPECT_EQ(Split(lines[kControlLine])[9], "2");
    EXPECT_EQ(Split(lines[kControlLine])[10], "3");
    EXPECT_EQ(Split(lines[kControlLine])[11], "2");
    const size_t middle = kEdgeBlockLine + 13;  // a block of two stations has 1 + 4·3 lines
    EXPECT_EQ(lines[middle], "0,5,10,");
    EXPECT_EQ(lines[middle + 1], "4,4,");
    EXPECT_EQ(lines[middle + 4], "");
    const size_t torsion = middle + 17;  // and one of three stations 1 + 4·4 lines
    EXPECT_EQ(lines[torsion], "1.275,0.25,0,0,0.15,0.16,0.4,0");
    EXPECT_EQ(lines[torsion + 1], "1.2,0.2,0,0,0.14,0.18,0.36,0");
}

TEST(InputDeck, CompositeMissingAndEmptySectionTypes) {
    // Station 1 composite (6 after, 4 before), station 2 of a type without a 截面信息 row
    // and without node lines, station 3 of a type whose node-line table is empty.
    const auto lines = DeckOf(kSmallProject + R"sql(
        DELETE FROM [上构主跨边梁纵向信息];
        INSERT INTO [上构主跨边梁纵向信息] VALUES (1, 0, 2), (2, 4, 3), (3, 10, 4);
        INSERT INTO [截面信息] VALUES (2, '是', 4, 6, 2.2, 0.5, 0.18), (4, '否', 0, 0, 1, 1, 0.1);
        CREATE TABLE [第2类截面参数] (变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 double);
        INSERT INTO [第2类截面参数] VALUES (1, 0.5, 0, 0), (2, 0.2, 0, 0.3), (3, 0.2, 0, 0.6),
          (4, 0.2, 0, 0.9), (5, 0.2, 0, 1.2), (6, 2.2, 0.6, 1.5);
        CREATE TABLE [第3类截面参数] (变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 double);
        CREATE TABLE [第4类截面参数] (变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 double);)sql");
    const std::vector<std::string> expected = {
        "0,4,10,",  // stations
        "6,4,",
        "0,0,",
        "0,0,",
        "",  // node counts
        "2.2,0.5,",
        "0,0,",
        "1,1,",
        "",  // chord widths
        "0,0.3,0.6,0.9,1.2,1.5,",
        "",
        "",
        "",  // node heights
        "0.5,0.2,0.2,0.2,0.2,2.2,",
        "",
        "",
        "",  // node widths
    };
    ASSERT_GE(lines.size(), kEdgeBlockLine + expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[kEdgeBlockLine + i], expected[i]) << "block line " << i;
    // Diaphragm term from the last station's type 4: t = 0.1, a = 5, h = 1.2, b = 0.16:
    // A = 0.692; y = (0.5·1.25 + 0.192·0.6) / 0.692 = 1.069653;
    // I = 0.000416667 + 0.5·(1.25 − y)² + 0.16·1.2³/12 + 0.192·(0.6 − y)²
    //   = 0.000416667 + 0.0162625 + 0.02304 + 0.0423502 = 0.0820694; I / a = 0.0164139.
    EXPECT_EQ(Split(lines[kGeometryLine])[17], "0.0164139");
}

TEST(InputDeck, NodeLinesOtherThanTheirCountAreRefused) {
    // The engines read as many node lines as 组合后节线数 says: 4 for type 1, which has one
    // row more here; type 3 has no 截面信息 row (count 0) but one node line.
    for (const std::string& sql :
         {std::string("INSERT INTO [第1类截面参数] VALUES (5, 1.6, 0, 1.4);"),
          std::string(
              "UPDATE [上构主跨边梁纵向信息] SET [截面类型号]=3 WHERE [截面变化点序号]=2;"
              "CREATE TABLE [第3类截面参数] (变宽点序号 int,初始宽度 double,加浇宽度 "
              "double,至下缘高度 double); INSERT INTO [第3类截面参数] VALUES (1, 0.3, 0, 0);")}) {
        SCOPED_TRACE(sql);
        TestProject p(kSmallProject + sql);
        try {
            WriteDeck(p);
            ADD_FAILURE() << "no error";
        } catch (const DeckError& e) {
            EXPECT_NE(std::string(e.what()).find("组合后节线数"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("类截面参数"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(p.programDir() / "input.dat"));
    }
}

TEST(InputDeck, MissingNodeLineTableIsNamed) {
    TestProject p(kSmallProject +
                  "UPDATE [上构主跨边梁纵向信息] SET [截面类型号]=7 WHERE [截面变化点序号]=2;"
                  "INSERT INTO [截面信息] VALUES (7, '否', 4, 4, 1.6, 0.4, 0.15);");
    try {
        WriteDeck(p);
        FAIL() << "no error";
    } catch (const DeckError& e) {
        EXPECT_NE(std::string(e.what()).find("第7类截面参数"), std::string::npos) << e.what();
    }
}

TEST(InputDeck, EmptyStationTableWritesEmptyGroups) {
    const auto lines = DeckOf(kSmallProject + "DELETE FROM [上构主跨边梁纵向信息];");
    EXPECT_EQ(Split(lines[kControlLine])[9], "0");
    EXPECT_EQ(Split(lines[kControlLine])[11], "-1");
    for (size_t i = 0; i < 10; ++i)  // both blocks: a station line and four empty groups
        EXPECT_EQ(lines[kEdgeBlockLine + i], "") << i;
    EXPECT_EQ(lines[kEdgeBlockLine + 10], "1.275,0.25,0,0,0.15,0.16,0.4,0");
    // No section at mid-span: t = 0, so A = b·h = 0.192, y = 0.6, I = 0.16·1.2³/12 = 0.02304;
    // I / a = 0.004608.
    EXPECT_EQ(Split(lines[kGeometryLine])[17], "0.004608");
}

// ---- diaphragm term ----------------------------------------------------------------------

TEST(InputDeck, DiaphragmTermWithoutAreaIsRefusedUnlessNotNeeded) {
    const std::string noArea = kSmallProject +
                               "UPDATE [截面信息] SET [翼缘平均厚度]=0;"
                               "UPDATE [上构主跨纵向信息] SET [横隔板的高度]=0;";
    TestProject failing(noArea);
    EXPECT_THROW(WriteDeck(failing), DeckError);
    const auto lines = DeckOf(noArea + "UPDATE [控制信息] SET [计算信息]='用户输入上构梁重';");
    EXPECT_EQ(Split(lines[kGeometryLine])[17], "1");
}

// ---- load and special-vehicle records ----------------------------------------------------

TEST(InputDeck, LoadClassCodes) {
    struct Case {
        const char* code;
        const char* vehicle;
        const char* check;
        int crawler;
        const char* head;    // LoadRecord values 1 to 3
        const char* family;  // ControlRecord value 15
    } cases[] = {
        {"2004桥梁规范", "公路I级", "挂车-120", 1, "1,0,0,", "0"},
        {"2004桥梁规范", "公路II级", "挂车-80", 0, "2,0,0,", "0"},
        {"2004桥梁规范", "城市A级", "挂车-80", 0, "1,0,0,", "1"},
        {"2004桥梁规范", "城市B级", "挂车-100", 1, "2,0,0,", "1"},
        {"85桥梁规范", "汽车-10级", "挂车-80", 0, "10,80,0,", "1"},
        {"85桥梁规范", "汽车-15级", "挂车-100", 1, "15,100,50,", "1"},
        {"85桥梁规范", "汽车-20级", "挂车-120", 0, "20,120,0,", "1"},
        {"85桥梁规范", "汽车-超20级", "挂车-80", 1, "55,80,50,", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.vehicle);
        const auto lines =
            DeckOf(kSmallProject + "UPDATE [控制信息] SET [采用规范]='" + c.code +
                   "'; UPDATE [荷载信息] SET [汽车荷载等级]='" + c.vehicle + "', [验算荷载等级]='" +
                   c.check + "', [是否考虑履带车]=" + std::to_string(c.crawler) + ";");
        const std::string& load = lines[kLoadLine];
        EXPECT_EQ(load, std::string(c.head) + "3,3,2.5,1.52,5.2,2.6,0");
        EXPECT_EQ(Split(lines[kControlLine])[14], c.family);
    }
}

TEST(InputDeck, ClassOutsideThe85CodeIsRefused) {
    for (const std::string set :
         {"[汽车荷载等级]='公路I级'", "[验算荷载等级]='挂车-60'", "[是否考虑履带车]=2"}) {
        TestProject p(kSmallProject +
                      "UPDATE [控制信息] SET [采用规范]='85桥梁规范';"
                      "UPDATE [荷载信息] SET [汽车荷载等级]='汽车-20级';"
                      "UPDATE [荷载信息] SET " +
                      set + ";");
        EXPECT_THROW(WriteDeck(p), DeckError) << set;
    }
}

TEST(InputDeck, ErectionDecidesTheLastLoadValue) {
    struct Case {
        int erection;
        const char* tail;
    } cases[] = {{0, "2.6,0"}, {100, "2.6,100"}, {50, "2.6,12.5"}, {7, "2.6,"}};
    for (const auto& c : cases) {
        const auto lines = DeckOf(kSmallProject + "UPDATE [荷载信息] SET [安装方式]=" +
                                  std::to_string(c.erection) + ", [现浇重量]=12.5;");
        const std::string& load = lines[kLoadLine];
        EXPECT_TRUE(load.ends_with(c.tail)) << c.erection << ": " << load;
        EXPECT_EQ(lines[kPrestressLine], "0,0,0,0,0,2,2,") << c.erection;
    }
}

TEST(InputDeck, SpecialVehicle) {
    const std::string vehicleTable = R"sql(
        CREATE TABLE [特载信息] (GT1 double,GT2 double,GT3 double,GT4 double,GT5 double,GT6 double,
          GT7 double,特载轴位个数 double);)sql";
    const std::string axles = R"sql(
        CREATE TABLE [特载轴位个数] (编号 int,坐标 double,轴重 double);
        INSERT INTO [特载轴位个数] VALUES (1, 0, 70), (2, 1.4, 130), (3, 8.4, 140);)sql";
    const size_t load = kLoadLine;
    const std::string prestress = "0,0,0,0,0,2,2,";  // PrestressControlRecords, line 1
    {
        SCOPED_TRACE("no special-vehicle table");
        const auto lines = DeckOf(kSmallProject);
        EXPECT_EQ(Split(lines[kControlLine])[15], "0");
        EXPECT_EQ(lines[load + 1], prestress);
    }
    {
        SCOPED_TRACE("a vehicle without axles");
        const auto lines =
            DeckOf(kSmallProject + vehicleTable + axles +
                   "INSERT INTO [特载信息] VALUES (1.8, 4, 0.6, 1.2, 0.5, 0.5, 1, 0);");
        EXPECT_EQ(Split(lines[kControlLine])[15], "0");
        EXPECT_EQ(lines[load + 1], prestress);
    }
    {
        SCOPED_TRACE("three axles");
        const auto lines =
            DeckOf(kSmallProject + vehicleTable + axles +
                   "INSERT INTO [特载信息] VALUES (1.8, 4, 0.6, 1.2, 0.5, 0.5, 1, 3);");
        EXPECT_EQ(Split(lines[kControlLine])[15], "3");
        EXPECT_EQ(lines[load + 1], "1.8,4,0.6,1.2,0.5,0.5,1,");
        EXPECT_EQ(lines[load + 2], "70,130,140,");
        EXPECT_EQ(lines[load + 3], "0,1.4,8.4,");
        EXPECT_EQ(lines[load + 4], prestress);
    }
    {
        SCOPED_TRACE("axles entered out of their number order keep the order of entry");
        const auto lines =
            DeckOf(kSmallProject + vehicleTable +
                   "CREATE TABLE [特载轴位个数] (编号 int,坐标 double,轴重 double);"
                   "INSERT INTO [特载轴位个数] VALUES (2, 1.4, 130), (1, 0, 70);"
                   "INSERT INTO [特载信息] VALUES (1.8, 4, 0.6, 1.2, 0.5, 0.5, 1, 2);");
        EXPECT_EQ(lines[load + 2], "130,70,");
        EXPECT_EQ(lines[load + 3], "1.4,0,");
    }
    for (const std::string& broken :
         {std::string("INSERT INTO [特载信息] VALUES (1.8, 4, 0.6, 1.2, 0.5, 0.5, 1, 3);"),
          axles + "INSERT INTO [特载信息] VALUES (1.8, 4, 0.6, 1.2, 0.5, 0.5, 1, 2);",
          axles + "INSERT INTO [特载信息] VALUES (1.8, 4, 0.6, 1.2, 0.5, 0.5, 1, 4);"}) {
        SCOPED_TRACE("axle table missing or of another count: " + broken);
        TestProject p(kSmallProject + vehicleTable + broken);
        try {
            WriteDeck(p);
            ADD_FAILURE() << "no error";
        } catch (const DeckError& e) {
            EXPECT_NE(std::string(e.what()).find("特载轴位个数"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(p.programDir() / "input.dat"));
    }
}

// ---- title lines -------------------------------------------------------------------------

TEST(InputDeck, EmptyAndBlankTitlesGetDefaultsThatStayOutOfTheProject) {
    TestProject p(
        kSmallProject +
        "UPDATE [注释信息] SET [桥梁名称]='', [设计单位]='   ', [计算者]=NULL, [复核者]=' ';");
    const DeckSummary summary = WriteDeck(p);
    const auto lines = DeckLines(p.deck());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
              (std::vector<std::string>{"\xB4\xF3\xC7\xC5", "kelt", "qeb", "ruq",
                                        kDate.toStdString()}));  // 大桥 in GBK
    EXPECT_EQ(summary.bridgeName, QStringLiteral("大桥"));
    EXPECT_EQ(summary.checkedBy, QStringLiteral("ruq"));
    EXPECT_EQ(
        p.query("select [设计单位] || '|' || [桥梁名称] || '|' || [计算日期] from [注释信息]"),
        "   ||" + kDate.toStdString());
    EXPECT_EQ(p.query("select count(*) from [注释信息]"), "1");
}

TEST(InputDeck, NotesWithoutRowGetOneHoldingTheCurrentDate) {
    TestProject p(kSmallProject + "DELETE FROM [注释信息];");
    const DeckSummary summary = InputDeckWriter(p.db(), p.programDir()).write();
    EXPECT_FALSE(summary.computeDate.isEmpty());
    EXPECT_EQ(p.query("select count(*) from [注释信息]"), "1");
    EXPECT_EQ(QString::fromStdString(p.query("select [计算日期] from [注释信息]")),
              summary.computeDate);
    const auto lines = DeckLines(p.deck());
    EXPECT_EQ(lines[0], "\xB4\xF3\xC7\xC5");  // 大桥
    EXPECT_EQ(QString::fromStdString(lines[4]), summary.computeDate);
}

TEST(InputDeck, DateTextHasNoTimeZone) {
    const QString text =
        InputDeckWriter::ComputeDateText(QDateTime(QDate(2024, 5, 6), QTime(10, 20, 30)));
    EXPECT_TRUE(text.contains(QStringLiteral("10:20:30"))) << text.toStdString();
    EXPECT_EQ(text, text.trimmed());
}

TEST(InputDeck, TitleOutsideGbkFailsNamingTheFieldAndLeavesNoDeck) {
    TestProject p(kSmallProject + "UPDATE [注释信息] SET [计算者]='Ǹgoc 😀';");
    std::ofstream(p.programDir() / "input.dat") << "an earlier deck\r\n";
    try {
        WriteDeck(p);
        FAIL() << "no error";
    } catch (const DeckError& e) {
        EXPECT_NE(std::string(e.what()).find("计算者"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(p.programDir() / "input.dat"));
    EXPECT_TRUE(std::filesystem::is_empty(p.programDir()));
}

// ---- files -------------------------------------------------------------------------------

TEST(InputDeck, UnwritableProgramDirectoryFails) {
    TestProject p(kSmallProject);
    EXPECT_THROW(InputDeckWriter(p.db(), p.programDir() / "missing", DeckContext{kDate}).write(),
                 DeckError);
}

TEST(InputDeck, RewritingReplacesTheWholeDeck) {
    TestProject p(kSmallProject);
    std::ofstream(p.programDir() / "input.dat")
        << std::string(5000, 'x');  // longer than the deck: nothing of it may remain
    WriteDeck(p);
    EXPECT_EQ(p.deck(), DataFile("small_tgirder.dat"));
}

TEST(InputDeck, MissingSettingsTableLeavesTheDeckAndDateUntouched) {
    TestProject p(kSmallProject + "DROP TABLE [荷载信息];");
    std::ofstream(p.programDir() / "input.dat") << "an earlier deck\r\n";
    EXPECT_THROW(WriteDeck(p), DatabaseError);
    EXPECT_EQ(p.deck(), "an earlier deck\r\n");
    EXPECT_EQ(p.query("select [计算日期] from [注释信息]"), "");
}

// A control row without one of its columns is refused before anything is written, as a
// missing settings table is: the message names table and column.
TEST(InputDeck, ControlRowWithoutAColumnLeavesTheDeckAndDateUntouched) {
    TestProject p(kSmallProject + "ALTER TABLE [控制信息] DROP COLUMN [预应力构件];");
    std::ofstream(p.programDir() / "input.dat") << "an earlier deck\r\n";
    try {
        WriteDeck(p);
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("表 控制信息 中没有字段 预应力构件"));
    }
    EXPECT_EQ(p.deck(), "an earlier deck\r\n");
    EXPECT_EQ(p.query("select [计算日期] from [注释信息]"), "");
}

// ---- prestress and strength records ------------------------------------------------------

// The deck's lines of a variant of the small project; the export must succeed.
std::vector<std::string> SmallDeck(const std::string& sql) {
    return DeckOf(kSmallProject + sql);
}

// The message of the DeckError that an export of the small project with sql throws, and
// whether it left no deck behind.
std::string Refusal(const std::string& sql) {
    TestProject p(kSmallProject + sql);
    std::ofstream(p.programDir() / "input.dat") << "an earlier deck\r\n";
    try {
        WriteDeck(p);
    } catch (const DeckError& e) {
        EXPECT_FALSE(std::filesystem::exists(p.programDir() / "input.dat")) << sql;
        return e.what();
    }
    ADD_FAILURE() << "no error: " << sql;
    return {};
}

// A value the deck needs as a number and cannot take is refused naming table, row, column
// and value, before anything is written; an empty value stays 0 (see NullNumbersAreZero...).
TEST(InputDeck, ValuesThatAreNoNumbersAreRefusedNamingTableRowAndColumn) {
    const std::string tail = "，无法写入计算数据文件";
    struct Case {
        const char* sql;
        const char* message;
    } cases[] = {
        {"UPDATE [上构主跨纵向信息] SET [横隔板的高度]='abc';",
         "表“上构主跨纵向信息”第1行的横隔板的高度的值“abc”不是数值"},
        {"UPDATE [上构主跨纵向信息] SET [横隔板的高度]=X'0102';",
         "表“上构主跨纵向信息”第1行的横隔板的高度的值(二进制数据)不是数值"},
        {"UPDATE [上构主跨纵向信息] SET [横隔板的高度]=replace(hex(zeroblob(50000)),'0','x');",
         "表“上构主跨纵向信息”第1行的横隔板的高度的值“xxxxxxxxxxxxxxxxxxxx…”不是数值"},
        {"UPDATE [上构主跨纵向信息] SET [横隔板的高度]=9e999;",
         "表“上构主跨纵向信息”第1行的横隔板的高度的值“inf”不是有限数"},
        {"UPDATE [上构主跨纵向信息] SET [每片梁的中横隔板数]=1e30;",
         "表“上构主跨纵向信息”第1行的每片梁的中横隔板数的值“1e+30”超出整数的范围"},
        {"UPDATE [上构主跨纵向信息] SET [每片梁的中横隔板数]=2.5;",
         "表“上构主跨纵向信息”第1行的每片梁的中横隔板数的值“2.5”不是整数"},
        {"UPDATE [上构主跨边梁纵向信息] SET [距左支点的距离]='9,75' WHERE [截面变化点序号]=2;",
         "表“上构主跨边梁纵向信息”第2行的距左支点的距离的值“9,75”不是数值"},
        {"UPDATE [第1类截面参数] SET [变宽点序号]=0.5 WHERE [变宽点序号]=3;",
         "表“第1类截面参数”第1行的变宽点序号的值“0.5”不是整数"},
        // -0.0 is stored as 0 and would list the node line first, out of its height order.
        {"UPDATE [第1类截面参数] SET [变宽点序号]=-0.0 WHERE [变宽点序号]=3;",
         "表“第1类截面参数”第1行的变宽点序号的值“0”应为从1起的整数"},
        {"CREATE TABLE [第2类截面参数] ([变宽点序号] LONG,初始宽度 double,加浇宽度 double,"
         "至下缘高度 double); INSERT INTO [第2类截面参数] VALUES (1,0.4,0,0),(2.5,0.4,0,1);"
         "UPDATE [上构主跨中梁纵向信息] SET [截面类型号]=2 WHERE [截面变化点序号]=3;"
         "UPDATE [控制信息] SET [边中梁截面是否相同]='不同';",
         "表“第2类截面参数”第2行的变宽点序号的值“2.5”不是整数"},
        {"UPDATE [截面信息] SET [组合后节线数]='四';",
         "表“截面信息”第1行的组合后节线数的值“四”不是数值"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Refusal(c.sql), c.message + tail) << c.sql;
}

// A section type whose node-line table is gone is refused naming both, before anything is
// written: the engines would read node lines the deck cannot give.
TEST(InputDeck, ASectionTypeWithoutItsNodeLineTableIsRefusedNamingIt) {
    EXPECT_EQ(Refusal("DROP TABLE [第1类截面参数];"),
              "截面类型1的节线表“第1类截面参数”不存在，无法写入截面数据");
}

// A post-tensioned girder's layer table that is gone is refused naming it, before anything
// is written: the edge girder's where its layers are written, the middle girder's (of the
// T-girder example, reinforced and estimated on its own) where its anchor rows are counted.
TEST(InputDeck, APostTensionedLayerTableThatIsGoneIsRefusedNamingIt) {
    for (const char* table : {"后张法边梁钢束信息", "后张法中梁钢束信息"}) {
        SCOPED_TRACE(table);
        TestProject p(ExampleSql("tgirder30") + "DROP TABLE [" + table + "];");
        std::ofstream(p.programDir() / "input.dat") << "an earlier deck\r\n";
        try {
            WriteDeck(p);
            ADD_FAILURE() << "no error";
        } catch (const DeckError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("表“") + table + "”不存在，无法写入钢束数据");
        }
        EXPECT_FALSE(std::filesystem::exists(p.programDir() / "input.dat"));
    }
}

// F5 with a batch no tendon has is refused at the deck, before an engine starts: Tendra would
// run its anchoring check once for every batch.
TEST(InputDeck, TensioningBatchesOfACheckAreRefusedAtTheDeck) {
    const std::string check = ExampleSql("tgirder30") +
                              "UPDATE [控制信息] SET [计算信息]='预应力筋验算';"
                              "UPDATE [后张法边梁钢束验算信息] SET [张拉批次]=";
    for (const char* batch : {"2147483647", "1e30", "0", "-5", "0.5"}) {
        TestProject p(check + batch + " WHERE [钢束编号]=3;");
        std::ofstream(p.programDir() / "input.dat") << "an earlier deck\r\n";
        try {
            WriteDeck(p);
            ADD_FAILURE() << "no error: " << batch;
        } catch (const DeckError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "表“后张法边梁钢束验算信息”中第3号钢束的张拉批次“" +
                          QVariant(QString::fromUtf8(batch).toDouble()).toString().toStdString() +
                          "”应为1到5之间的整数，无法写入张拉批次文件")
                << batch;
        }
        EXPECT_FALSE(std::filesystem::exists(p.programDir() / "input.dat")) << batch;
        EXPECT_EQ(p.query("select [计算日期] from [注释信息]"), "") << batch;
    }
}

const std::string kLayerTable =
    "(本层钢束编号 int,左锚点至支点距离 double,钢束面积 double,孔道面积 double)";

TEST(PrestressRecords, MeanTendonArea) {
    struct Case {
        const char* name;
        std::string sql;
        const char* mean;
    } cases[] = {
        {"design: a 不同 layer of 3 ducts (0.01, 0.01, 0.02) and a 相同 layer of 2 × 0.03: "
         "(0.04 + 0.06) / 5",
         "DELETE FROM [后张法边梁钢束信息]; DROP TABLE [边梁第1层钢束信息];"
         "DROP TABLE [边梁第2层钢束信息];"
         "INSERT INTO [后张法边梁钢束信息] VALUES (2, '相同', 0.3, 2, 5), (1, '不同', 0.1, 3, 5);"
         "CREATE TABLE [边梁第1层钢束信息] " +
             kLayerTable +
             ";"
             "INSERT INTO [边梁第1层钢束信息] VALUES (1, 0, 0.001, 0.01), (2, 0, 0.001, 0.01),"
             "  (3, 0, 0.001, 0.02);"
             "CREATE TABLE [边梁第2层钢束信息] " +
             kLayerTable +
             ";"
             "INSERT INTO [边梁第2层钢束信息] VALUES (1, 0, 0.001, 0.03), (2, 0, 0.001, 0.09);",
         "0.02"},
        {"check: 根数 1 and 3 with ducts 0.01 and 0.05: (0.01 + 0.15) / 4",
         "UPDATE [控制信息] SET [计算信息]='预应力筋验算';"
         "INSERT INTO [后张法边梁钢束验算信息] VALUES (1, 0, 0.5, 5, 0.1, 20, 0.001, 0.01, 1, 1),"
         "  (2, 0, 0.8, 6, 0.2, 20, 0.001, 0.05, 3, 1);",
         "0.04"},
        {"pretensioned design: the first layer's strand area",
         "UPDATE [控制信息] SET [预应力工艺]='先张法';"
         "INSERT INTO [先张法边梁钢束信息] VALUES (2, 0.1, 2, 0.00014), (1, 0.05, 3, 0.000139);",
         "0.000139"},
        {"reinforced concrete, whatever the tendon tables hold",
         "UPDATE [控制信息] SET [结构类型]='钢筋混凝土结构';", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = SmallDeck(c.sql);
        EXPECT_EQ(Split(lines[kMaterialLine])[0], c.mean);
    }
    // Neither design nor check: the mean is left out and the line starts with "10".
    const auto lines = SmallDeck("UPDATE [控制信息] SET [计算信息]='用户输入上构梁重';");
    EXPECT_EQ(Split(lines[kMaterialLine])[0], "10");
}

TEST(PrestressRecords, PrestressedGirderWithoutTendonsIsRefusedNamingTheTable) {
    const std::string noLayers = "DELETE FROM [后张法边梁钢束信息];";
    struct Case {
        std::string sql;
        const char* table;
    } cases[] = {
        {noLayers, "后张法边梁钢束信息"},
        {"UPDATE [后张法边梁钢束信息] SET [本层钢束总数]=0, [本层钢束类型]='相同';",
         "后张法边梁钢束信息"},
        {"UPDATE [控制信息] SET [计算信息]='预应力筋验算';", "后张法边梁钢束验算信息"},
        {"UPDATE [控制信息] SET [预应力工艺]='先张法';", "先张法边梁钢束信息"},
        {"UPDATE [控制信息] SET [预应力工艺]='先张法', [计算信息]='预应力筋验算';",
         "先张法边梁钢束验算信息"},
    };
    for (const auto& c : cases) {
        const std::string message = Refusal(c.sql);
        EXPECT_NE(message.find(c.table), std::string::npos) << c.sql << ": " << message;
    }
}

TEST(PrestressRecords, EdgeLayerCountAndPretensioningValues) {
    {
        SCOPED_TRACE("check mode, Y2 levels 0.1, 0.1, 0.2, 0.35");
        const auto lines = SmallDeck(
            "UPDATE [控制信息] SET [计算信息]='预应力筋验算';"
            "INSERT INTO [后张法边梁钢束验算信息] VALUES (1, 0, 0.5, 5, 0.35, 20, 0.001, 0.01, 1, "
            "1),"
            "  (2, 0, 0.5, 5, 0.1, 20, 0.001, 0.01, 1, 1), (3, 0, 0.5, 5, 0.2, 20, 0.001, 0.01, 1, "
            "1),"
            "  (4, 0, 0.5, 5, 0.1, 20, 0.001, 0.01, 1, 1);");
        EXPECT_EQ(lines[kPrestressLine], "0,0,0,0,0,2,3,");
        EXPECT_EQ(lines[kPrestressLine + 1], "0,0,400,1,");
    }
    {
        SCOPED_TRACE("pretensioned design: cut-off values, bed temperature, layer lines");
        const auto lines = SmallDeck(
            "UPDATE [控制信息] SET [预应力工艺]='先张法';"
            "UPDATE [预应力筋设计] SET [先张法钢束切断率]=30, [先张法每次切断钢束的束数]=4,"
            "  [台座温差]=20;"
            "INSERT INTO [先张法边梁钢束信息] VALUES (2, 0.1, 2, 0.00014), (1, 0.05, 3, "
            "0.000139);");
        EXPECT_EQ(lines[kPrestressLine], "1,30,0,4,0,2,2,");
        EXPECT_EQ(Split(lines[kMaterialLine + 1])[11], "20");  // StrengthRecord value 12
        const std::vector<std::string> block(lines.begin() + kEdgeTendonLine,
                                             lines.begin() + kEdgeTendonLine + 8);
        EXPECT_EQ(block, (std::vector<std::string>{"50,100,", "3,2,", "0,0,", "0,0,", "0,0,",
                                                   "0,0,", "0,0,0,0,0,",
                                                   "0.000139,0.000139,0.000139,0.00014,0.00014,"}));
    }
}

TEST(PrestressRecords, MaterialLookups) {
    struct Grade {
        const char* grade;
        double xib;
    } grades[] = {{"C15", 0.40}, {"C50", 0.40}, {"C55", 0.38}, {"C60", 0.38},
                  {"C65", 0.36}, {"C70", 0.36}, {"C75", 0.35}, {"C80", 0.35}};
    for (const auto& g : grades)
        EXPECT_DOUBLE_EQ(RelativeDepthLimit(QString::fromUtf8(g.grade)), g.xib) << g.grade;
    // The bars' design strengths of the code's table, by hand (shared with the engines' tests).
    for (const auto& b : vantry::testing::kBarCases)
        EXPECT_EQ(BarDesignStrength(QString::fromUtf8(b.grade), QStringLiteral("箍筋等级")), b.fsd)
            << b.grade;
    for (const char* grade : vantry::testing::kUnknownBarGrades) {
        try {
            BarDesignStrength(QString::fromUtf8(grade), QStringLiteral("箍筋等级"));
            ADD_FAILURE() << grade;
        } catch (const DeckError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("普通钢筋信息中的箍筋等级“%1”不是R235、HRB335、HRB400或KL400")
                          .arg(QString::fromUtf8(grade)));
        }
    }
    const auto c55 = ConcreteStrengthOfGrade(QStringLiteral("C55"));
    ASSERT_TRUE(c55.has_value());
    EXPECT_DOUBLE_EQ(c55->fck, 35.5);
    EXPECT_DOUBLE_EQ(c55->grade, 55);
    EXPECT_DOUBLE_EQ(c55->fcd, 24.4);
    EXPECT_DOUBLE_EQ(c55->ftk, 2.74);
    EXPECT_FALSE(ConcreteStrengthOfGrade(QStringLiteral("C10")).has_value());
    EXPECT_FALSE(ConcreteStrengthOfGrade(QStringLiteral("c50")).has_value());

    // In the deck: C55 gives ξb 0.38 as value 14; HRB400 bars and KL400 stirrups 330.
    const auto lines = SmallDeck(
        "UPDATE [上构材料信息] SET [预制梁混凝土强度等级]='C55';"
        "UPDATE [普通钢筋信息] SET [纵向受拉钢筋等级]='HRB400', [箍筋等级]='KL400';");
    const auto material = Split(lines[kMaterialLine]);
    EXPECT_EQ(material[13], "0.38");
    EXPECT_EQ(material[16], "330");
    EXPECT_EQ(material[19], "330");
    EXPECT_EQ(material[21], "330");
    EXPECT_EQ(material[22], "6.08");
}

// StrengthRecord values 1 to 9 (fck, grade, fck, fcd, fcd, ftk four times) come from the
// grade the project holds when the deck is written: C55 gives its row of the table, and a
// grade the table lacks gives 0 throughout, also right after a deck of a known grade (the
// strengths of an earlier grade or project never stand in for it).
TEST(PrestressRecords, StrengthRecordTakesTheGradeTheProjectHolds) {
    TestProject p(kSmallProject + "UPDATE [上构材料信息] SET [预制梁混凝土强度等级]='C55';");
    const auto strength = [&p] {
        WriteDeck(p);
        const auto values = Split(DeckLines(p.deck())[kMaterialLine + 1]);
        return std::vector<std::string>(values.begin(), values.begin() + 9);
    };
    EXPECT_EQ(strength(), (std::vector<std::string>{"35.5", "55", "35.5", "24.4", "24.4", "2.74",
                                                    "2.74", "2.74", "2.74"}));
    p.exec("UPDATE [上构材料信息] SET [预制梁混凝土强度等级]='C10'");
    EXPECT_EQ(strength(), std::vector<std::string>(9, "0"));
}

TEST(PrestressRecords, ValuesWithoutARuleAreRefusedNamingTheField) {
    struct Case {
        const char* sql;
        const char* field;
    } cases[] = {
        {"UPDATE [上构材料信息] SET [预制梁混凝土强度等级]='C85';", "预制梁混凝土强度等级"},
        {"UPDATE [普通钢筋信息] SET [纵向受拉钢筋等级]='HRB500';", "纵向受拉钢筋等级"},
        {"UPDATE [普通钢筋信息] SET [箍筋等级]='';", "箍筋等级"},
        {"UPDATE [控制信息] SET [预应力工艺]='无粘结';", "预应力工艺"},
    };
    for (const auto& c : cases) {
        const std::string message = Refusal(c.sql);
        EXPECT_NE(message.find(c.field), std::string::npos) << c.sql << ": " << message;
    }
}

TEST(PrestressRecords, ReinforcedConcreteFileOnlyForReinforcedConcrete) {
    // A prestressed project leaves an earlier input1.dat as it is; an empty grade gives an
    // empty first line and still nine lines.
    TestProject prestressed(kSmallProject);
    std::ofstream(prestressed.programDir() / "input1.dat") << "earlier\r\n";
    WriteDeck(prestressed);
    EXPECT_EQ(ReadBytes(prestressed.programDir() / "input1.dat"), "earlier\r\n");

    TestProject slab(ExampleSql("slab10") + "UPDATE [上构材料信息] SET [预制梁混凝土强度等级]='';");
    WriteDeck(slab);
    EXPECT_EQ(ReadBytes(slab.programDir() / "input1.dat"),
              "\r\nHRB335\r\n25\r\n0.045\r\n0.6\r\n0.2\r\n0\r\n1.005\r\n195\r\n");

    // A refused reinforced-concrete deck leaves neither of its two files.
    TestProject refused(ExampleSql("slab10") + "UPDATE [普通钢筋信息] SET [箍筋等级]='HPB300';");
    std::ofstream(refused.programDir() / "input.dat") << "earlier\r\n";
    std::ofstream(refused.programDir() / "input1.dat") << "earlier\r\n";
    EXPECT_THROW(WriteDeck(refused), DeckError);
    EXPECT_FALSE(std::filesystem::exists(refused.programDir() / "input.dat"));
    EXPECT_FALSE(std::filesystem::exists(refused.programDir() / "input1.dat"));
}

// Each column of input1.dat on its line, by hand: a value told apart from every other on the
// slab example, so that two lines exchanged in the file's layout show on the writer's side
// (the engine reads the file by the same layout and would take the exchanged file without a
// word where the two values lie in both ranges). Armaton reads each back into its field.
TEST(PrestressRecords, ReinforcedConcreteFileHoldsEachColumnOnItsLine) {
    TestProject slab(ExampleSql("slab10") + R"sql(
UPDATE [上构材料信息] SET [预制梁混凝土强度等级]='C40';
UPDATE [普通钢筋信息] SET [纵向受拉钢筋等级]='HRB400', [纵向受拉钢筋直径]=28,
  [重心至梁底的距离]=0.05, [混凝土箍筋承担剪力比]=0.7, [最大裂缝宽度]=0.15, [剪力筋重叠宽]=50,
  [箍筋面积]=1.5;
)sql");
    WriteDeck(slab);
    const std::string bytes = ReadBytes(slab.programDir() / "input1.dat");
    const std::vector<std::string> lines = DeckLines(bytes);
    using engine::deck::RebarFile;
    const struct {
        size_t line;  // from 1
        const char* column;
        const char* text;
        float RebarFile::*value;  // Armaton's field of a number
        float number;
    } cases[] = {
        {1, "预制梁混凝土强度等级", "C40", nullptr, 0},
        {2, "纵向受拉钢筋等级", "HRB400", nullptr, 0},
        {3, "纵向受拉钢筋直径", "28", &RebarFile::barDiameter, 28},
        {4, "重心至梁底的距离", "0.05", &RebarFile::tensionCover, 0.05f},
        {5, "混凝土箍筋承担剪力比", "0.7", &RebarFile::shearShare, 0.7f},
        {6, "最大裂缝宽度", "0.15", &RebarFile::maxCrackWidth, 0.15f},
        {7, "剪力筋重叠宽", "50", &RebarFile::bentOverlap, 50},
        {8, "箍筋面积", "1.5", &RebarFile::stirrupArea, 1.5f},
        {9, "箍筋抗拉强度设计值", "195", &RebarFile::stirrupFsv, 195},
    };
    ASSERT_EQ(lines.size(), std::size(cases)) << bytes;
    engine::DeckReader file(bytes, "input1.dat");
    const RebarFile read = engine::deck::ReadRebarFile(file);
    EXPECT_EQ(read.concreteGrade, "C40");
    EXPECT_EQ(read.steelGrade, "HRB400");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(lines[c.line - 1], c.text);
        if (c.value != nullptr) {
            EXPECT_EQ(engine::deck::RebarLineOf(c.value), c.line);
            EXPECT_FLOAT_EQ(read.*c.value, c.number);
        }
    }
}

// ---- tendon records ----------------------------------------------------------------------

TEST(TendonRecords, LinesOfTheMiddleGirder) {
    // Different reinforcement with the edge girder's estimate: one anchor row per layer
    // (⌈2/2⌉ each), n(1) = 2, so the header is 1 and one spacing of the edge girder's 0.3;
    // the middle block repeats the edge girder's layers.
    const auto lines = SmallDeck("UPDATE [控制信息] SET [边中梁配筋是否相同]='不同';");
    const size_t header = kEdgeTendonLine + 8 + 3;  // after the block, SpanGap and 2 empty lines
    ASSERT_EQ(lines.size(), header + 14);  // the deck ends with the middle block's empty line
    EXPECT_EQ(std::vector<std::string>(lines.begin() + header, lines.begin() + header + 5),
              (std::vector<std::string>{"1", "0.3,", "1", "0", "2,"}));
    EXPECT_EQ(std::vector<std::string>(lines.begin() + header + 5, lines.begin() + header + 13),
              std::vector<std::string>(lines.begin() + kEdgeTendonLine,
                                       lines.begin() + kEdgeTendonLine + 8));
    EXPECT_EQ(lines[header + 13], "");

    // One anchor row: no spacing, an empty line. A per-bend count of 0 cannot count rows.
    const auto single = SmallDeck(
        "UPDATE [控制信息] SET [边中梁配筋是否相同]='不同';"
        "DELETE FROM [后张法边梁钢束信息] WHERE [层数]=2;");
    EXPECT_EQ(std::vector<std::string>(single.begin() + header, single.begin() + header + 5),
              (std::vector<std::string>{"0", "", "1", "0", "1,"}));
    const std::string message = Refusal(
        "UPDATE [控制信息] SET [边中梁配筋是否相同]='不同';"
        "UPDATE [预应力筋设计] SET [预应力钢束每次起弯数]=0;");
    EXPECT_NE(message.find("预应力钢束每次起弯数"), std::string::npos) << message;
}

TEST(TendonRecords, EmptyMiddleCheckTableAndTheMiddleEstimate) {
    // The T-girder example in check mode without middle-girder check rows: the header counts
    // one level; the middle block (the middle girder's own estimate) and its geometry block
    // have no tendons.
    const auto lines = DeckOf(ExampleSql("tgirder30") +
                              "UPDATE [控制信息] SET [计算信息]='预应力筋验算';"
                              "DELETE FROM [后张法中梁钢束验算信息];");
    const auto header = std::find(lines.begin(), lines.end(), "0.35,");
    ASSERT_NE(header, lines.end());
    const std::vector<std::string> tail(header - 1, lines.end());
    const std::vector<std::string> expected = {"1",  "0.35,",
                                               "1",  "0",
                                               "1,",  // header: 1 level
                                               "",   "0,",
                                               "0,", "0,",
                                               "",   "0,",
                                               "",   "",  // layer table, anchors, areas
                                               "0,", "",
                                               "0,", "0,",
                                               "",   "",
                                               "",   "",  // N, levels, angles, radii
                                               "5,", "0,3.65,7.3,10.95,14.6,",
                                               "2,", "1,3.6,",
                                               "0,", "0,",  // sections, stations
                                               ""};
    EXPECT_EQ(tail, expected);
}

TEST(TendonRecords, CheckRowWithoutInclineIsRefused) {
    const std::string message = Refusal(
        "UPDATE [控制信息] SET [计算信息]='预应力筋验算';"
        "INSERT INTO [后张法边梁钢束验算信息] VALUES (7, 3, 0.5, 3, 0.1, 20, 0.001, 0.01, 1, 1);");
    EXPECT_NE(message.find("后张法边梁钢束验算信息"), std::string::npos) << message;
    EXPECT_NE(message.find("7"), std::string::npos) << message;
}

TEST(TendonRecords, CheckLevelsFollowY2WhateverTheOrderOfEntry) {
    // Entered 3, 1, 2 with Y2 0.3, 0.1, 0.1: levels 0.1 (tendons 1 and 2) and 0.3. Line 5
    // holds the angle of each level's first row: tendon 1, atan((0.5 − 0.1)/(5 − 0)) =
    // 4.57392° → 457.392; tendon 3, atan((0.9 − 0.3)/(6 − 0)) = 5.71059° → 571.059.
    const auto lines = SmallDeck(
        "UPDATE [控制信息] SET [计算信息]='预应力筋验算';"
        "INSERT INTO [后张法边梁钢束验算信息] VALUES (3, 0, 0.9, 6, 0.3, 20, 0.003, 0.01, 1, 1),"
        "  (2, -0.1, 0.6, 5, 0.1, 20, 0.002, 0.01, 2, 1), (1, 0, 0.5, 5, 0.1, 20, 0.001, 0.01, 1, "
        "1);");
    const std::vector<std::string> block(lines.begin() + kEdgeTendonLine,
                                         lines.begin() + kEdgeTendonLine + 8);
    EXPECT_EQ(block,
              (std::vector<std::string>{"100,300,", "3,1,", "3,1,", "0,0,", "457.392,571.059,",
                                        "0,0,", "0,-0.1,-0.1,0,", "0.001,0.002,0.002,0.003,"}));
}

TEST(TendonRecords, LayerTendonTablesOfAlikeAndDifferentLayers) {
    // Layer 1 ("相同", 2 tendons) gets a second row in its table and layer 2 ("不同", 2
    // tendons) a third: the alike layer still repeats its first row twice, the different one
    // lists all three rows by number (1: −0.3, 2: −0.25, 3: −0.2). Mean duct area:
    // (2 × 0.0045 + 0.0045 + 0.0038 + 0.003) / 5 = 0.0203 / 5 = 0.00406.
    const auto lines = SmallDeck(
        "INSERT INTO [边梁第1层钢束信息] VALUES (2, -0.5, 0.002, 0.006);"
        "INSERT INTO [边梁第2层钢束信息] VALUES (3, -0.2, 0.0005, 0.003);");
    EXPECT_EQ(Split(lines[kMaterialLine])[0], "0.00406");
    EXPECT_EQ(lines[kEdgeTendonLine + 1], "2,2,");
    EXPECT_EQ(lines[kEdgeTendonLine + 6], "-0.3,-0.3,-0.3,-0.25,-0.2,");
    EXPECT_EQ(lines[kEdgeTendonLine + 7], "0.00139,0.00139,0.00139,0.000973,0.0005,");
}

TEST(TendonRecords, MiddleHeaderAndBlockInCheckModeFollowTheMiddleEstimate) {
    // The T-girder example in check mode with a middle-girder anchor spacing of its own
    // (0.4; the edge girder's is 0.35). Anchor rows: edge layers 2, 2, 1 tendons at 2 per bend
    // give n(1) = 1 + 1 + 1 = 3, middle layers 2, 2 give n(2) = 2. The header's level count
    // comes from the middle check table (Y2 0.12 and 0.25: 2 levels) whichever estimate is
    // used, while the layer lines come from the edge check table (3 levels) when the
    // estimate is "相同". Middle angles: tendon 1 atan(0.23/4.4) = 2.99228°, tendon 3
    // atan(0.8/6.4) = 7.12502°.
    struct Case {
        const char* estimate;
        std::vector<std::string> header;
        bool edgeLayers;  // the middle block repeats the edge girder's layer lines
    } cases[] = {
        {"相同", {"2", "0.35,0.35,", "1", "0", "2,"}, true},
        {"不同", {"1", "0.4,", "1", "0", "2,"}, false},
    };
    const std::vector<std::string> middleLayers = {"120,250,",
                                                   "2,2,",
                                                   "2,2,",
                                                   "0,0,",
                                                   "299.228,712.502,",
                                                   "0,0,",
                                                   "-0.4,-0.4,-0.4,-0.4,",
                                                   "0.000973,0.000973,0.000973,0.000973,"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.estimate);
        const auto lines = DeckOf(ExampleSql("tgirder30") +
                                  "UPDATE [控制信息] SET [计算信息]='预应力筋验算';"
                                  "UPDATE [预应力筋设计] SET [中梁锚头中心竖向最小间距]=0.4,"
                                  "  [边中梁钢束预估信息]='" +
                                  c.estimate + "';");
        const auto kinds = std::find(lines.begin(), lines.end(), "1,2,2,");
        ASSERT_NE(kinds, lines.end());
        const auto edgeBlock = kinds + 1;
        // After the edge block: the span gap and its empty line, the edge geometry block of
        // five tendons (6 lines, 6 + 6 guide-point lines, 6 lines) and its empty line.
        const auto header = edgeBlock + 8 + 2 + 24 + 1;
        ASSERT_LT(header + 14, lines.end());
        EXPECT_EQ(*(header - 1), "");
        EXPECT_EQ(std::vector<std::string>(header, header + 5), c.header);
        EXPECT_EQ(std::vector<std::string>(header + 5, header + 13),
                  c.edgeLayers ? std::vector<std::string>(edgeBlock, edgeBlock + 8) : middleLayers);
        EXPECT_EQ(*(header + 13), "4,");  // the middle geometry block: 4 tendons
    }
}

TEST(InputDeck, LineBreaksInTitlesBecomeBlanks) {
    const auto lines = SmallDeck(
        "UPDATE [注释信息] SET [桥梁名称]='A' || char(13) || char(10) || 'B' || char(10) || 'C',"
        "  [复核者]='x' || char(13) || 'y';");
    EXPECT_EQ(lines[0], "A B C");
    EXPECT_EQ(lines[3], "x y");
    EXPECT_EQ(lines[kControlLine], "1,6,20,1,0,2,5,1,1,2,2,1,0,3,0,0,110");
}

// ---- section-profile aid -----------------------------------------------------------------

TEST(SectionProfiles, MergedOntoCommonHeights) {
    using P = std::vector<ProfilePoint>;
    const auto text = [](const P& first, const P& second) {
        return SectionProfileText(MergeSectionProfiles(first, second));
    };
    // Profile 2 gets nothing (its heights cover 0 and 1); profile 1 gets 0.5 with its own
    // width 2 interpolated between 0 and 1.
    EXPECT_EQ(text({{0, 2}, {1, 2}}, {{0, 1}, {0.5, 1.5}, {1, 1}}),
              "0     1\r\n0.5     1.5\r\n1     1\r\n0     2\r\n0.5     2\r\n1     2\r\n");
    // Both ways, written sorted: 0.25 of profile 1 falls in profile 2's 0 .. 0.5
    // (w = 1 + 0.25·(2 − 1)/0.5 = 1.5); 0.5 of profile 2 in the first pair of consecutive
    // stored rows of profile 1 that encloses it, 0.25 .. 2 (w = 3 + 0.25·(1 − 3)/1.75 =
    // 2.71429); 2 lies outside profile 2 and is not added to it.
    EXPECT_EQ(text({{1, 0}, {0.25, 3}, {2, 1}}, {{0, 1}, {0.5, 2}, {1, 4}}),
              "0     1\r\n0.25     1.5\r\n0.5     2\r\n1     4\r\n"
              "0.25     3\r\n0.5     2.71429\r\n1     0\r\n2     1\r\n");
    // A one-row profile has nothing to interpolate in.
    EXPECT_EQ(text({{0.5, 1}}, {{0, 1}, {1, 3}}),
              "0     1\r\n0.5     2\r\n1     3\r\n0.5     1\r\n");
}

TEST(SectionProfiles, AppendedToTheDeckEachTime) {
    TestProject p(kSmallProject + R"sql(
        CREATE TABLE [第2类截面参数] (变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 double);
        INSERT INTO [第2类截面参数] VALUES (2, 0.2, 0, 1.35), (1, 0.4, 0, 0);)sql");
    WriteDeck(p);
    const std::string deck = p.deck();
    AppendSectionProfiles(p.db(), p.programDir());
    AppendSectionProfiles(p.db(), p.programDir());
    // Profile 1: 0, 0.25, 1.2, 1.35 (widths 0.4, 0.16, 0.16, 1.6); profile 2 as stored: 1.35,
    // then 0. Its consecutive stored rows enclose no height from below (1.35 < h < 0), so
    // profile 2 gets nothing, and profile 1 has 0 and 1.35 already: both written sorted.
    const std::string profiles =
        "0     0.4\r\n1.35     0.2\r\n"
        "0     0.4\r\n0.25     0.16\r\n1.2     0.16\r\n1.35     1.6\r\n";
    EXPECT_EQ(p.deck(), deck + profiles + profiles);

    // Stored in ascending height, profile 2 gets 0.25 (0.4 + 0.25·(0.2 − 0.4)/1.35 =
    // 0.362963) and 1.2 (0.4 + 1.2·(−0.2)/1.35 = 0.222222), whatever the 变宽点序号 say.
    TestProject ascending(kSmallProject + R"sql(
        CREATE TABLE [第2类截面参数] (变宽点序号 int,初始宽度 double,加浇宽度 double,至下缘高度 double);
        INSERT INTO [第2类截面参数] VALUES (2, 0.4, 0, 0), (1, 0.2, 0, 1.35);)sql");
    WriteDeck(ascending);
    const std::string ascendingDeck = ascending.deck();
    AppendSectionProfiles(ascending.db(), ascending.programDir());
    EXPECT_EQ(ascending.deck(),
              ascendingDeck +
                  "0     0.4\r\n0.25     0.362963\r\n1.2     0.222222\r\n1.35     0.2\r\n"
                  "0     0.4\r\n0.25     0.16\r\n1.2     0.16\r\n1.35     1.6\r\n");

    // A project of one section type: the missing table is named in the user's words, not the
    // database's.
    TestProject missing(kSmallProject);
    try {
        AppendSectionProfiles(missing.db(), missing.programDir());
        ADD_FAILURE() << "a missing node-line table was taken";
    } catch (const DeckError& e) {
        EXPECT_STREQ(e.what(),
                     "截面类型2没有节线（项目中没有表 第2类截面参数），无法对齐截面1和截面2的轮廓");
    }
    EXPECT_FALSE(std::filesystem::exists(missing.programDir() / "input.dat"));
}

TEST(DeckText, NumbersInGeneralNotation) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{100.0, "100"},        {0.5, "0.5"},         {-0.3, "-0.3"},
                 {1.0 / 3, "0.333333"}, {123456.7, "123457"}, {1234567, "1.23457e+06"},
                 {0.00001, "1e-05"},    {0.0001, "0.0001"},   {-0.0, "0"},
                 {1.1 * 100, "110"},    {0.9 * 100, "90"}};
    for (const auto& c : cases)
        EXPECT_EQ(DeckReal(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace vantry::engineio
