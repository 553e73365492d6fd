// The tendon design on the example decks, with the forces Forsel computes for them: design
// mode for both girder kinds and the check of given tendons, through the girder loop.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "engines/forsel/tests/TestFiles.h"
#include "engines/tendra/PrestressedBeamMain.h"
#include "main/testsupport/ProjectFixture.h"
#include "main/testsupport/TestFiles.h"
#include "platform/ExitCode.h"

namespace {

using forsel::testfiles::ReadBytes;
using vantry::testing::MakeProject;
using vantry::testing::QueryText;
using vantry::testing::TempDir;

const std::filesystem::path kDecks = DECK_TEST_DATA;

using vantry::testing::KeepCurrentDir;

class TendonDesignRun : public testing::Test {
  public:
    void SetUp() override {
        std::filesystem::create_directories(work());
        std::filesystem::create_directories(config());
        project_ = MakeProject(dir_.path(), "", "t.vty");
        std::ofstream(config() / "Girdova.ini")
            << "[Current Directory]\nCurrentDir=" << work().string()
            << "\n[Current Data File]\nInputDataFile=input.dat\n"
               "[Current Database File]\nCurrentDatabaseFile="
            << project_.string() << "\n";
    }
    std::filesystem::path work() const { return dir_.path() / "work"; }
    std::filesystem::path config() const { return dir_.path() / "config"; }

    // The deck and the DR that Forsel writes for it.
    void UseDeck(const char* name) {
        std::filesystem::copy_file(kDecks / name, work() / "input.dat");
        const std::string command = "cd / && VANTRY_CONFIG_DIR='" + config().string() + "' '" +
                                    std::string(LARKSPAN_BIN_DIR) + "/Forsel.dll' 2>/dev/null";
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(raw != -1 && WIFEXITED(raw));
        ASSERT_EQ(WEXITSTATUS(raw), vantry::kEngineSuccess % 256);
    }

    // The run with the real tendon design and quiet later stages; the design results by kind.
    int Run(std::map<int, tendra::GirderKindResult>& results) {
        tendra::TendraStages stages;
        stages.designTendons = [&results](tendra::TendraRun& run, int kind,
                                          tendra::GirderKindResult& r, tendra::RowStore& rows) {
            tendra::DesignTendons(run, kind, r, rows);
            results[kind] = r;
        };
        stages.shearAndDeflection = [](tendra::TendraRun&, int, tendra::GirderKindResult&) {};
        stages.sectionReport = [](tendra::TendraRun&, int, const tendra::GirderKindResult&,
                                  const tendra::SectionResult&) {};
        stages.tendonReport = [](tendra::TendraRun&, int, tendra::GirderKindResult&) {};
        stages.shearDeflectionReport = [](tendra::TendraRun&, int, tendra::GirderKindResult&) {};
        KeepCurrentDir keep;
        return tendra::PrestressedBeamMain(config() / "Girdova.ini", stages);
    }

    std::string Query(const std::string& sql) const { return QueryText(project_, sql); }

    TempDir dir_;
    std::filesystem::path project_;
};

TEST_F(TendonDesignRun, ExampleTGirderIsDesignedForBothGirderKinds) {
    UseDeck("tgirder30.dat");
    std::map<int, tendra::GirderKindResult> results;
    ASSERT_EQ(Run(results), vantry::kEngineSuccess);
    ASSERT_EQ(results.size(), 2u);
    for (const auto& [kind, r] : results) {
        SCOPED_TRACE(kind);
        ASSERT_GE(r.sections.size(), 5u);
        EXPECT_FALSE(r.tendons.empty());
        for (const tendra::SectionResult& s : r.sections) {
            // The design ended on a trial whose every section carries its moment.
            EXPECT_GE(s.resistance, r.importanceFactor * s.designMoment) << s.section;
            EXPECT_GT(s.compressionDepth, 0.0f);
            // The net section is smaller than the gross one, the transformed one larger.
            EXPECT_LT(s.properties[0][1], s.properties[0][0]);
            EXPECT_GT(s.properties[0][4], s.properties[0][3] - 1e-3f);
        }
        // The support section carries no moment.
        EXPECT_NEAR(r.sections[0].designMoment, 0.0f, 1e-3);
    }
    // Three tendons of 973 mm² (two at 0.12 m, one at 0.25 m) with the bars As = A's =
    // 1608 mm² of 280 MPa carry at mid-span, by hand: T − C' = 3 × 0.000973 × 126000 =
    // 367.794 t, x = 367.794 / (2240 × 1.6) = 0.10262 m in the flange, yT = 0.150973 m,
    // Mu = 367.794 × (2.0 − x/2 − yT) + 45.024 × (1.95 − yT) = 742.19 t·m, below the edge
    // girder's design moment there (753.82 t·m): its design needs more than three tendons.
    // (When the zone's moment was taken over the calculation widths, 2.2 m at the top, three
    // tendons showed 911.4 t·m and the design stopped at three.)
    ASSERT_EQ(results.count(1), 1u);
    EXPECT_GT(results[1].tendons.size(), 3u);
    // 节线特性表 holds the rows of each girder kind's final trial: every section NN + 2.
    EXPECT_EQ(Query("SELECT count(DISTINCT 梁号) FROM 节线特性表"), "2");
    EXPECT_EQ(Query("SELECT count(*) FROM (SELECT 梁号, 截面位置, 节线号 FROM 节线特性表 "
                    "GROUP BY 1, 2, 3 HAVING count(*) > 1)"),
              "0");
    // The middle girder's anchors go to fort.36.
    EXPECT_NE(ReadBytes(work() / "fort.36").find("XY1"), std::string::npos);
}

TEST_F(TendonDesignRun, GivenTendonsAreCheckedAsEntered) {
    for (const char* deck : {"tgirder30_check.dat", "pretensioned_check.dat"}) {
        SCOPED_TRACE(deck);
        std::filesystem::remove_all(work());
        std::filesystem::create_directories(work());
        UseDeck(deck);
        // The batch files the driver writes before the run: here all tendons in one batch
        // (the edge girder of tgirder30_check has five tendons, the middle girder four).
        std::ofstream(work() / "ZL.out") << "1\n1,1,1,1,1,\n";
        std::ofstream(work() / "ZL1.out") << "1\n1,1,1,1,\n";
        std::map<int, tendra::GirderKindResult> results;
        ASSERT_EQ(Run(results), vantry::kEngineSuccess);
        ASSERT_FALSE(results.empty());
        for (const auto& [kind, r] : results) {
            EXPECT_GE(r.sections.size(), 5u);
            EXPECT_FALSE(r.tendons.empty());
        }
        if (std::string(deck) != "tgirder30_check.dat")
            continue;
        // Mid-span of the given tendons, by hand (tendons of 973 mm² at fpd 1260 MPa, bars
        // As = A's = 1608 mm² of 280 MPa at 0.05 m from the edges, fcd 22.4 MPa, flange 1.6 m
        // wide and 0.16 m deep over a haunch narrowing to 0.2 m at 1.75 m; t, m):
        // - edge girder, 2 + 2 + 1 tendons at 0.12, 0.25, 0.38 m: T − C' = 612.990 t, zone
        //   0.273656 m² = flange 0.256 + 0.017656 of the haunch, 1.6d − 7.7778d² = 0.017656,
        //   d = 0.011701 m, x = 0.171701 m; yT = 0.212094 m; the haunch part's centroid at
        //   1.834267 m: Mu = 2240 × (0.256 × 1.707906 + 0.017656 × 1.622173) + 45.024 ×
        //   1.737906 = 1121.79 t·m;
        // - middle girder, 2 + 2 tendons at 0.12, 0.25 m: T − C' = 490.392 t, x = 0.136828 m
        //   in the flange, yT = 0.173648 m, Mu = 490.392 × 1.757938 + 45.024 × 1.776352 =
        //   942.06 t·m.
        const std::pair<int, float> midspan[] = {{1, 1121.79f}, {2, 942.06f}};
        for (const auto& [kind, mu] : midspan) {
            SCOPED_TRACE(kind);
            ASSERT_EQ(results.count(kind), 1u);
            const tendra::SectionResult& m = results[kind].sections.at(4);
            ASSERT_EQ(m.section, 5);
            EXPECT_NEAR(m.resistance, mu, 0.1);
        }
        EXPECT_NEAR(results[1].sections.at(4).compressionDepth, 0.171701f, 1e-4);
        EXPECT_NEAR(results[2].sections.at(4).compressionDepth, 0.136828f, 1e-4);
    }
}

TEST_F(TendonDesignRun, GivenTendonsRunThroughEveryStageAndAMissingBatchFileIsNamed) {
    for (const char* deck : {"tgirder30_check.dat", "pretensioned_check.dat"}) {
        SCOPED_TRACE(deck);
        std::filesystem::remove_all(work());
        std::filesystem::create_directories(work());
        UseDeck(deck);
        // Post-tensioned tendons in two batches, the odd tendons first.
        std::ofstream(work() / "ZL.out") << "2\n1,2,1,2,1,\n";
        std::ofstream(work() / "ZL1.out") << "2\n1,2,1,2,\n";
        int code = 0;
        {
            KeepCurrentDir keep;
            code = tendra::PrestressedBeamMain(config() / "Girdova.ini", tendra::TendraStages{});
        }
        ASSERT_EQ(code, vantry::kEngineSuccess);
        EXPECT_NE(Query("SELECT count(*) FROM 钢束应力表"), "0");
        EXPECT_NE(Query("SELECT count(*) FROM 主梁挠度表"), "0");
        EXPECT_EQ(Query("SELECT count(*) FROM 钢束应力表 WHERE 锚固应力 IS NULL OR 永存应力 "
                        "IS NULL OR abs(锚固应力) > 1e30"),
                  "0");
    }
    // The post-tensioned check without its batch file ends in a failure that names it.
    std::filesystem::remove(work() / "ZL.out");
    std::filesystem::remove(work() / "ZL1.out");
    std::filesystem::remove_all(work());
    std::filesystem::create_directories(work());
    UseDeck("tgirder30_check.dat");
    int code = 0;
    {
        KeepCurrentDir keep;
        code = tendra::PrestressedBeamMain(config() / "Girdova.ini", tendra::TendraStages{});
    }
    EXPECT_EQ(code, vantry::kEngineRunError);
    std::ifstream in(work() / "t配筋计算结果.txt", std::ios::binary);
    const std::string report{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(report.find("ZL.out"), std::string::npos);
}

}  // namespace
