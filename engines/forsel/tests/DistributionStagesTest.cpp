// Stages 1 and 2 on a run read from a small deck: tables, report blocks and fort.26.
#include "engines/forsel/DistributionStages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engines/common/DeckReader.h"
#include "engines/forsel/InternalForceMain.h"
#include "engines/forsel/Stages.h"
#include "engines/forsel/tests/TestFiles.h"
#include "main/testsupport/ProjectFixture.h"
#include "platform/Gbk.h"

namespace forsel {
namespace {

using forsel::testfiles::GbkLines;

using vantry::testing::MakeProject;
using vantry::testing::QueryText;
using vantry::testing::TempDir;

// Two hollow slabs, 1.0 m wide, hinged (stiffness term 1), span 16 m, two nodes each.
// Section: rectangle 0.99 × 0.6 → I = 0.99·0.6³/12 = 0.01782 m⁴. Closed cell: depth 0.5,
// widths 0.9, walls 0.1 → A = 0.45, JT = 4·0.45²/(9 + 9 + 2·0.5/0.1) = 0.0289286 m⁴.
// D(3) + D(6) = 1.0: no flange cantilever. Carriageway 2.0 m, no sidewalks, surfacing 0.1.
std::string TwoSlabDeck(const std::string& stiffness) {
    const std::string block =
        "0,16,\n2,2,\n2,2,\n\n0.99,0.99,\n0.99,0.99,\n\n0,0.6,\n0,0.6,\n\n"
        "0.99,0.99,\n0.99,0.99,\n\n";
    return "bridge\nunit\nby\nchecker\ndate\n"
           "1,6,50,0,0,2,2,1,2,2,2,1,0,1,0,0,100\n"
           "16,2.0,0.001,0.001,1.0,0.5,1.0,0,2.0,4,0.1,0.1,0,50,50,0,0," +
           stiffness +
           ",\n"
           "25,25,23,34500,34500,0.9,\n" +
           block + block +
           "0.5,0,0.9,0.9,0.1,0.1,0,0.1\n0.5,0,0.9,0.9,0.1,0.1,0,0.1\n"
           "1,0,0,3,3,4.5,1.5,12,10,0\n";
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class DistributionStages : public testing::Test {
  protected:
    void Open(const std::string& deckText) {
        project_ = MakeProject(dir_.path(), "", "p.vty");
        engine::ConnectDatabase(db_, project_.string());
        report_ = std::make_unique<engine::EngineTextFile>(dir_.path() / "report.txt");
        fort26_ = std::make_unique<engine::EngineTextFile>(dir_.path() / "fort.26", true);
        cjxs_ = std::make_unique<engine::EngineTextFile>(dir_.path() / "cjxs.out");
        files_ = std::make_unique<ForselFiles>(ForselFiles{*report_, *fort26_, *cjxs_});
        engine::DeckReader deck(deckText, "input.dat");
        ReadDeck(deck, run_);
        LayOutNodes(run_);
        FillLoadKindLabels(run_);
        run_.db = &db_;
        run_.files = files_.get();
    }
    void Close() {
        report_->close();
        fort26_->close();
        engine::DisconnectDatabase(db_);
    }

    TempDir dir_;
    std::filesystem::path project_;
    engine::Database db_;
    std::unique_ptr<engine::EngineTextFile> report_, fort26_, cjxs_;
    std::unique_ptr<ForselFiles> files_;
    ForselRun run_;
};

TEST_F(DistributionStages, TwoHingedSlabsFromTheDeck) {
    Open(TwoSlabDeck("1"));
    ComputeInfluenceLines(run_);
    ComputeDistributionCoefficients(run_);
    Close();

    // Nodes: slab 1 at 0, 0.05, 0.5, 0.95, 1.0; slab 2 at 1.05, 1.5, 1.95, 2.0.
    // γ = (0.5)²·(0.9/0.425)·(0.01782/0.0289286)·(3.1415925/16)² = 0.25·2.1176471·0.616·
    // 0.0385531 = 0.0125729: at slab 1's axis (0.5 m) (1 + 2γ)/(2 + 2γ) = 0.5062084 and
    // 1/(2 + 2γ) = 0.4937916, stored cut to three decimals.
    EXPECT_EQ(QueryText(project_, "SELECT count(*) FROM [横向分配影响线]"), "18");
    EXPECT_EQ(QueryText(project_,
                        "SELECT group_concat([梁号], ',') FROM (SELECT [梁号] FROM "
                        "[横向分配影响线] WHERE [横坐标] = 0.5 ORDER BY rowid)"),
              "1号梁,2号梁");
    EXPECT_EQ(QueryText(project_,
                        "SELECT [影响线值] FROM [横向分配影响线] WHERE [梁号] = '1号梁' AND "
                        "[横坐标] = 0.5"),
              "0.506");
    EXPECT_EQ(QueryText(project_,
                        "SELECT [影响线值] FROM [横向分配影响线] WHERE [梁号] = '2号梁' AND "
                        "[横坐标] = 0.5"),
              "0.493");
    // Rows: slab 1 at every position first, then slab 2.
    EXPECT_EQ(QueryText(project_,
                        "SELECT group_concat([梁号] || ':' || [横坐标], ' ') FROM (SELECT * FROM "
                        "[横向分配影响线] ORDER BY rowid LIMIT 3 OFFSET 8)"),
              "1号梁:2.0 2号梁:0.0 2号梁:0.05");

    // Coefficients: two rows per slab, 跨中 then 支点. Support line of slab 1: 1 from 0 to
    // 1.0 m, 0 beyond (the slope to the next slab cleared). Railings 1 + 0; whole-deck crowd
    // ∫ over the carriageway 0 .. 2.0 m: 1.0; surfacing 1.0·0.1/(2.0·0.1) = 0.5.
    EXPECT_EQ(QueryText(project_,
                        "SELECT group_concat([梁号] || [位置], ',') FROM (SELECT * FROM "
                        "[横向分配系数] ORDER BY rowid)"),
              "1号梁跨中,1号梁支点,2号梁跨中,2号梁支点");
    EXPECT_EQ(QueryText(project_,
                        "SELECT [栏杆恒重] || ' ' || [全桥人群] || ' ' || [铺装恒重] || ' ' || "
                        "[汽车] FROM [横向分配系数] WHERE [梁号] = '1号梁' AND [位置] = '支点'"),
              "1.0 1.0 0.5 0.0");

    const std::vector<std::string> report = GbkLines(dir_.path() / "report.txt");
    EXPECT_TRUE(Has(report, std::string(21, ' ') + "*主梁横向分配影响线*"));
    EXPECT_TRUE(Has(report, std::string(25, ' ') + "主梁梁号  1"));
    EXPECT_TRUE(Has(report, "     横座标            腹板 1            腹板 2            腹板 3"));
    // x = 0.5: both nodes 0.50621, the third column 0.
    EXPECT_TRUE(Has(report, "    0.5000           0.50621           0.50621           0.00000"));
    EXPECT_TRUE(Has(report, std::string(20, ' ') + "*****主梁横向分配系数***** "));
    EXPECT_TRUE(Has(report, "     荷载类别                跨中           支点"));
    // Mid-span surfacing: slab 1's line and its mirror, slab 2's, sum to 1 across the
    // symmetric carriageway, so its mean over the carriageway is 0.5.
    const std::string surfacing = "     桥面铺装重          0.50000000     0.50000000";
    EXPECT_TRUE(std::any_of(report.begin(), report.end(), [&](const std::string& line) {
        return line.rfind(surfacing, 0) == 0;
    }));
    // Hinged joints: no diaphragm blocks.
    EXPECT_FALSE(Has(report, std::string(24, ' ') + "*横隔板弯矩影响线*"));
    for (const std::string& line : report) {
        EXPECT_EQ(line.find("横隔板弯矩影响系数"), std::string::npos);
        EXPECT_EQ(line.find("nan"), std::string::npos);
    }

    const std::vector<std::string> fort26 = GbkLines(dir_.path() / "fort.26");
    EXPECT_TRUE(Has(fort26, std::string(25, ' ') + "  2"));
    EXPECT_TRUE(Has(fort26, "    0.5000           0.49379           0.49379           0.00000"));
    EXPECT_TRUE(Has(fort26, std::string(30, ' ') + "  1"));
}

// An example deck of the data folder with the equal-sidewalk flag (control value 4) set
// to 0, so that every girder is computed in full.
std::string ExampleComputedInFull(const std::string& name) {
    std::ifstream in(std::filesystem::path(FORSEL_TEST_DATA) / name, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t line = 0;
    for (int i = 0; i < 5; ++i) {
        line = text.find('\n', line) + 1;
    }
    std::size_t field = line;
    for (int i = 0; i < 3; ++i) {
        field = text.find(',', field) + 1;
    }
    EXPECT_EQ(text.substr(field, 2), "1,");
    text[field] = '0';
    return text;
}

// The deck with field `field` (1-based) of its line `line` (1-based) replaced.
std::string WithField(std::string text, int line, int field, const std::string& value) {
    std::size_t at = 0;
    for (int i = 1; i < line; ++i) {
        at = text.find('\n', at) + 1;
    }
    for (int i = 1; i < field; ++i) {
        at = text.find(',', at) + 1;
    }
    return text.replace(at, text.find(',', at) - at, value);
}

// Mirror-image girders of a geometrically symmetric deck get equal coefficients for every
// load kind at mid-span and at the support.
void ExpectMirrored(const ForselRun& run) {
    const engine::RealArray3& CF = run.pool.distributionCoefficient;
    const int n = run.deck.control.girderCount();
    ASSERT_EQ(CF.extent(1), n);
    for (int g = 1; g <= n / 2; ++g) {
        for (int q = 1; q <= 2; ++q) {
            for (int k = 1; k <= kLoadKinds; ++k) {
                EXPECT_NEAR(CF(g, q, k), CF(n + 1 - g, q, k), 1e-6f)
                    << "girder " << g << ", " << (q == 1 ? "mid-span" : "support") << ", kind "
                    << k;
            }
        }
    }
}

TEST_F(DistributionStages, FiveTGirderExampleComputedInFull) {
    // Railings at 0.25 and 10.75 m, sidewalks 0.75 m, kerbs at 1.0 and 10.0 m, girders at
    // 1.1 + 2.2·i m, one node each at the axis (torsion dimension 3 is 0): nodes 1.1 m apart.
    Open(ExampleComputedInFull("tgirder30-example.dat"));
    ComputeInfluenceLines(run_);
    ComputeDistributionCoefficients(run_);
    Close();
    ExpectMirrored(run_);

    const engine::RealArray1& x = run_.pool.nodeAbscissa;
    const engine::RealArray3& CF = run_.pool.distributionCoefficient;
    ASSERT_FLOAT_EQ(x(2), 1.1f);
    ASSERT_FLOAT_EQ(x(10), 9.9f);
    // Sidewalk crowd of girder 1 at mid-span: its line is straight from node 1 (0 m) to
    // node 2 (1.1 m), so over the true strip 0.25 .. 1.0 m the integral is 0.75 times the
    // mean of the ordinates at the strip's ends; the right sidewalk 10.0 .. 10.75 m lies
    // between nodes 10 and 11 and counts where the line is positive.
    auto line = [&](int i, float at) {
        const float y0 = run_.pool.influenceLine(1, 1, i);
        const float y1 = run_.pool.influenceLine(1, 1, i + 1);
        return y0 + (at - x(i)) * (y1 - y0) / (x(i + 1) - x(i));
    };
    const float left = 0.75f * 0.5f * (line(1, 0.25f) + line(1, 1.0f));
    const float a = line(10, 10.0f);
    const float b = line(10, 10.75f);
    ASSERT_GT(left, 0.0f);
    ASSERT_LT(std::max(a, b), 0.0f);  // girder 1 lifts under the far sidewalk
    EXPECT_NEAR(CF(1, 1, kSidewalkCrowd), left, 1e-6f);
    EXPECT_NEAR(CF(1, 1, kSidewalkDeadLoad), left + 0.75f * 0.5f * (a + b), 1e-6f);
    EXPECT_NEAR(CF(1, 1, kRailingDeadLoad), line(1, 0.25f) + line(10, 10.75f), 1e-6f);

    // Support, girder 1: lever-rule line 1.5 − x/2.2 from 0 to 3.3 m (1.5 at the deck edge,
    // 1.0 at node 2, 0.5 at the joint, 0 at node 4), 0 beyond.
    //  railing: 1.5 − 0.25/2.2 = 1.3863636;
    //  sidewalk: ∫ from 0.25 to 1.0 = 0.75·1.5 − (1.0² − 0.25²)/4.4 = 0.9119318;
    //  vehicle: leftmost wheel strip from M = 1.0 + 0.5 − 0.3 = 1.2 m; the first wheel's
    //  seven ordinates 1.2 .. 1.8 m average 1.5 − 1.5/2.2 = 0.8181818, the second's 3.0 ..
    //  3.6 m sum 0.1363636 + 0.0909091 + 0.0454545 = 0.2727273, /7 = 0.0389610: 0.4285714;
    //  surfacing (0.12 m at the kerbs, 0.18 m at 5.5 m), u = x − 1:
    //  ∫₀^2.3 (1.0454545 − u/2.2)(0.12 + 0.0133333·u) du = 0.2885455 − 0.0406061·2.645 −
    //  0.0060606·12.167/3 = 0.1565626, over 9·0.15 = 1.35: 0.1159723.
    EXPECT_NEAR(CF(1, 2, kRailingDeadLoad), 1.3863636f, 1e-6f);
    EXPECT_NEAR(CF(1, 2, kSidewalkCrowd), 0.9119318f, 1e-6f);
    EXPECT_NEAR(CF(1, 2, kVehicle), 0.4285714f, 1e-6f);
    EXPECT_NEAR(CF(1, 2, kSurfacing), 0.1159723f, 2e-6f);
}

TEST_F(DistributionStages, FiveTGirderExampleOnWholeStepsAsBefore) {
    // Railings at 0.2 and 10.6 m and sidewalks 0.7 m (kerbs at 0.9 and 9.9 m): every
    // position lies on a whole 0.1 m step, as do the nodes (1.1 m apart), and the support
    // coefficients are those the 0.1 m strips give (the deck is no longer symmetric: 0.2 m
    // from the left edge to the railing, 0.4 m from the right one). Girder 1's lever-rule
    // line is 1.5 − x/2.2 up to 3.3 m.
    //  railing: 1.5 − 0.2/2.2 = 1.4090909;
    //  sidewalk: 0.7·1.5 − (0.9² − 0.2²)/4.4 = 1.05 − 0.175 = 0.875;
    //  vehicle from M = 0.9 + 0.2 = 1.1 m: first wheel 1.1 .. 1.7 m, mean 1.5 − 1.4/2.2 =
    //  0.8636364; second 2.9 .. 3.5 m: 0.1818182 + 0.1363636 + 0.0909091 + 0.0454545 =
    //  0.4545455, /7 = 0.0649351; (0.8636364 + 0.0649351)/2 = 0.4642857;
    //  whole-deck crowd: 0.875 + ∫ from 0.9 to 3.3 = 0.875 + 2.4·1.0909091 − 2.4²/4.4 =
    //  2.1840909.
    std::string deck = ExampleComputedInFull("tgirder30-example.dat");
    for (const auto& [field, value] :
         {std::pair{3, "0.7"}, {4, "0.7"}, {8, "0.2"}, {9, "10.6"}, {13, "0.2"}}) {
        deck = WithField(deck, 7, field, value);
    }
    Open(deck);
    ComputeInfluenceLines(run_);
    ComputeDistributionCoefficients(run_);
    Close();
    const engine::RealArray3& CF = run_.pool.distributionCoefficient;
    EXPECT_NEAR(CF(1, 2, kRailingDeadLoad), 1.4090909f, 1e-6f);
    EXPECT_NEAR(CF(1, 2, kSidewalkCrowd), 0.875f, 1e-6f);
    EXPECT_NEAR(CF(1, 2, kVehicle), 0.4642857f, 1e-6f);
    EXPECT_NEAR(CF(1, 2, kDeckCrowd), 2.1840909f, 2e-6f);
}

TEST_F(DistributionStages, HingedSlabExampleComputedInFull) {
    // Eight hollow slabs 1.0 m wide, hinged; railings at 0.5 and 7.5 m, no sidewalks
    // (0.001 m), carriageway 7.0 m.
    Open(ExampleComputedInFull("slab10-example.dat"));
    ComputeInfluenceLines(run_);
    ComputeDistributionCoefficients(run_);
    Close();
    ExpectMirrored(run_);
    const engine::RealArray3& CF = run_.pool.distributionCoefficient;
    // Support line of slab 1: 1 over 0 .. 1.0 m, 0 beyond; the hinge point 1.0 m belongs to
    // slabs 1 and 2 alike: 0.5. Vehicle from M = 0.5 + 0.5 − 0.3 = 0.7 m: the first wheel's
    // ordinates at 0.7 .. 1.3 m are 1, 1, 1, 0.5, 0, 0, 0 → 3.5, the second wheel lies
    // beyond slab 1: 3.5/14 = 0.25; a second vehicle adds nothing. Whole-deck crowd over
    // the carriageway 0.5 .. 7.5 m: 0.5; railings 1 + 0.
    EXPECT_NEAR(CF(1, 2, kVehicle), 0.25f, 1e-6f);
    EXPECT_NEAR(CF(1, 2, kDeckCrowd), 0.5f, 1e-6f);
    EXPECT_NEAR(CF(1, 2, kRailingDeadLoad), 1.0f, 1e-6f);
    EXPECT_EQ(CF(1, 2, kSidewalkCrowd), 0.0f);
}

TEST_F(DistributionStages, RigidJointsWriteTheDiaphragmBlocks) {
    Open(TwoSlabDeck("0.002"));
    ComputeInfluenceLines(run_);
    ComputeDistributionCoefficients(run_);
    Close();
    const std::vector<std::string> report = GbkLines(dir_.path() / "report.txt");
    EXPECT_TRUE(Has(report, std::string(24, ' ') + "*横隔板弯矩影响线*"));
    EXPECT_TRUE(Has(report, std::string(26, ' ') + "主梁  1-主梁  2"));
    EXPECT_TRUE(Has(report, "     横座标           弯矩1           弯矩2           弯矩3"));
    EXPECT_TRUE(Has(report, std::string(21, ' ') + "横隔板弯矩影响系数    N= 1"));
    EXPECT_TRUE(Has(report, std::string(30, ' ') + "梁 1-  梁 2"));
    // A symmetric pair of slabs: the ordinates at the deck centre (node 5, 1.0 m) are 0.5.
    EXPECT_EQ(QueryText(project_,
                        "SELECT group_concat([影响线值], ',') FROM [横向分配影响线] WHERE "
                        "[横坐标] = 1.0"),
              "0.5,0.5");
}

TEST_F(DistributionStages, DiaphragmTableOfFourGirders) {
    Open(TwoSlabDeck("0.002"));
    // T(j, e, k) = 100·e + j + k/100 for the nine sections of three joints.
    engine::RealArray3 T(9, 2, kLoadKinds);
    for (int j = 1; j <= 9; ++j) {
        for (int e = 1; e <= 2; ++e) {
            for (int k = 1; k <= kLoadKinds; ++k) {
                T(j, e, k) = static_cast<float>(e == 1 ? 1 : -1) *
                             (static_cast<float>(j) + static_cast<float>(k) / 100.0f);
            }
        }
    }
    WriteDiaphragmMoments(run_, 4, T);
    Close();
    // Per joint: 3 heading lines, 6 positive rows (no vehicle row) and 7 negative rows.
    const std::vector<std::string> fort26 = GbkLines(dir_.path() / "fort.26");
    EXPECT_EQ(fort26.size(), 3u * (3 + 6 + 7));
    EXPECT_EQ(fort26[3], std::string(12, ' ') + "    1.080000    2.080000    3.080000");
    const std::vector<std::string> report = GbkLines(dir_.path() / "report.txt");
    EXPECT_EQ(report[1], std::string(30, ' ') + "梁 1-  梁 2");
    EXPECT_EQ(report[3], std::string(12, ' ') + "荷载类别" + std::string(12, ' ') +
                             "+ 弯矩1      + 弯矩2    + 弯矩3");
    EXPECT_EQ(report[4],
              std::string(12, ' ') + "汽    车       " + "    1.010000    2.010000    3.010000");
    EXPECT_TRUE(Has(
        report, std::string(12, ' ') + "桥面铺装重     " + "   -7.130000   -8.130000   -9.130000"));
}

}  // namespace
}  // namespace forsel
