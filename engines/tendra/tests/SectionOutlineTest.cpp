// The section between two stations whose node lines lie at different heights: the lines are
// made to correspond before the section is interpolated, checked against areas and static
// moments worked by hand from the trapezoid strips.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engines/tendra/SectionProperties.h"
#include "main/testsupport/ProjectFixture.h"
#include "main/testsupport/TestFiles.h"

namespace {

using tendra::kAreaRow;
using tendra::kCentroidRow;

struct Line {
    float h, w;  // height above the bottom edge, width, m
};

engine::SectionStation Station(float x, const std::vector<Line>& lines, int precast = 0) {
    engine::SectionStation s;
    s.x = x;
    s.compositeNodeCount = static_cast<int>(lines.size());
    s.precastNodeCount = precast > 0 ? precast : s.compositeNodeCount;
    s.topChordWidth = lines.back().w;
    s.bottomChordWidth = lines.front().w;
    for (const Line& l : lines) {
        s.heights.push_back(l.h);
        s.widths.push_back(l.w);
    }
    return s;
}

// The edge block of a one-girder bridge (girder kind 1), no joint.
class SectionOutline : public testing::Test {
  public:
    tendra::TendraSections Sections(std::vector<engine::SectionStation> stations,
                                    float modularRatio = 1.0f) {
        engine::SectionBlock edge;
        edge.stations = std::move(stations);
        return tendra::TendraSections(edge, edge, 1, modularRatio, dump());
    }
    std::filesystem::path dump() const { return dir_ / "ceshi.dat"; }

    static std::vector<float> Heights(const engine::SectionStation& s) { return s.heights; }

    vantry::testing::TempDir dir_;
};

// Station A: web 1.0 wide up to 0.2, then 0.4; station B: the haunch reaches 0.8 (1.0 to 0.4).
const std::vector<Line> kA{{0.0f, 1.0f}, {0.2f, 0.4f}, {1.5f, 0.4f}};
const std::vector<Line> kB{{0.0f, 1.0f}, {0.8f, 0.4f}, {1.5f, 0.4f}};

TEST_F(SectionOutline, StationsWithLinesAtOtherHeightsCarryEachOthersLines) {
    tendra::TendraSections sections = Sections({Station(0.0f, kA), Station(2.0f, kB)});
    // Areas: A 0.2 × (1.0 + 0.4) / 2 + 1.3 × 0.4 = 0.66; B 0.8 × 1.4 / 2 + 0.7 × 0.4 = 0.84.
    // Middle: B carries 0.2 with width 1.0 − 0.6 × 0.2 / 0.8 = 0.85, A carries 0.8 with 0.4;
    // at x = 1 the widths 1.0, 0.625, 0.4, 0.4 at 0, 0.2, 0.8, 1.5 give
    // 0.1625 + 0.3075 + 0.28 = 0.75 (the mean of the stations, as the widths are linear in x),
    // static moment h²(b1 + 2 b2)/6 + A y1 per strip: 0.015 + 0.147 + 0.322 = 0.484.
    struct Case {
        float x, area, moment;
    };
    for (const Case& c : {Case{1.0f, 0.75f, 0.484f}, Case{0.0f, 0.66f, 0.012f + 0.442f},
                          Case{2.0f, 0.84f, 0.64f * 1.8f / 6.0f + 0.28f * 1.15f}}) {
        SCOPED_TRACE(c.x);
        tendra::SectionOutline o;
        ASSERT_TRUE(sections.At(c.x, 1, o));
        ASSERT_EQ(o.count, 4);
        EXPECT_NEAR(o.properties[kAreaRow][3], c.area, 2e-6);
        EXPECT_NEAR(o.properties[kAreaRow][0], c.area, 2e-6);  // no joint, no cast part
        EXPECT_NEAR(o.runningMoment(4), c.moment, 2e-6);
        EXPECT_NEAR(o.properties[kCentroidRow][3], c.moment / c.area, 2e-6);
    }
    const engine::SectionBlock& b = sections.EdgeBlock();
    const std::vector<float> merged{0.0f, 0.2f, 0.8f, 1.5f};
    EXPECT_EQ(Heights(b.stations[0]), merged);
    EXPECT_EQ(Heights(b.stations[1]), merged);
    EXPECT_EQ(b.stations[0].widths, (std::vector<float>{1.0f, 0.4f, 0.4f, 0.4f}));
    ASSERT_EQ(b.stations[1].widths.size(), 4u);
    EXPECT_NEAR(b.stations[1].widths[1], 0.85f, 2e-6);
    EXPECT_EQ(b.stations[0].compositeNodeCount, 4);
    EXPECT_EQ(b.stations[1].precastNodeCount, 4);
    EXPECT_FALSE(std::filesystem::exists(dump()));
}

TEST_F(SectionOutline, AnInnerStationTakesTheUpperIntervalAndKeepsBothPairsCorresponding) {
    // Station C at 4 m has its haunch top at 0.5.
    const std::vector<Line> c{{0.0f, 1.0f}, {0.5f, 0.4f}, {1.5f, 0.4f}};
    tendra::TendraSections sections =
        Sections({Station(0.0f, kA), Station(2.0f, kB), Station(4.0f, c)});
    tendra::SectionOutline o;
    ASSERT_TRUE(sections.At(2.0f, 1, o));
    // B with C's 0.5 as well (width 1.0 − 0.6 × 0.5 / 0.8 = 0.625): its area stays 0.84.
    EXPECT_EQ(o.count, 5);
    EXPECT_NEAR(o.properties[kAreaRow][3], 0.84f, 2e-6);
    EXPECT_EQ(Heights(sections.EdgeBlock().stations[1]),
              (std::vector<float>{0.0f, 0.2f, 0.5f, 0.8f, 1.5f}));
    // The first pair, visited again, takes the new line into A too; A's middle area stays 0.75.
    ASSERT_TRUE(sections.At(1.0f, 1, o));
    EXPECT_EQ(o.count, 5);
    EXPECT_NEAR(o.properties[kAreaRow][3], 0.75f, 2e-6);
    EXPECT_EQ(Heights(sections.EdgeBlock().stations[0]), Heights(sections.EdgeBlock().stations[1]));
    // Between B and C: the mean of 0.84 and C's 0.5 × 1.4 / 2 + 0.4 = 0.75.
    ASSERT_TRUE(sections.At(3.0f, 1, o));
    EXPECT_NEAR(o.properties[kAreaRow][3], (0.84f + 0.75f) / 2.0f, 2e-6);
}

TEST_F(SectionOutline, StepsCastInPlaceLinesAndVaryingDepth) {
    struct Case {
        const char* name;
        std::vector<Line> a;
        int aPrecast;
        std::vector<Line> b;
        int bPrecast;
        float precastArea;  // A1 at x = 1, m²
        float area;         // A4 at x = 1 (modular ratio 0.8), m²
        int count;
    };
    const Case cases[] = {
        // A's step at 0.2 (1.0 below, 0.4 above) against B's single line there (0.7): B takes
        // the line twice, a strip of no height; widths at x = 1: 1.0, 0.85, 0.55, 0.4 give
        // 0.185 + 0 + 0.6175 = 0.8025, the mean of A 0.72 and B 0.885.
        {"step",
         {{0.0f, 1.0f}, {0.2f, 1.0f}, {0.2f, 0.4f}, {1.5f, 0.4f}},
         0,
         {{0.0f, 1.0f}, {0.2f, 0.7f}, {1.5f, 0.4f}},
         0,
         0.8025f,
         0.8025f,
         4},
        // B's cast-in-place part has a line at 1.3 that A lacks: the precast top stays at 1.2
        // in both: A1 = 1.2, A4 = 1.2 + 0.8 × 0.2.
        {"cast-in-place line",
         {{0.0f, 1.0f}, {1.2f, 1.0f}, {1.4f, 1.0f}},
         2,
         {{0.0f, 1.0f}, {1.2f, 1.0f}, {1.3f, 1.0f}, {1.4f, 1.0f}},
         2,
         1.2f,
         1.36f,
         4},
        // Depth 1.5 at A, 1.6 at B, as many lines: line j goes over into line j; at x = 1 the
        // lines 0, 0.2, 1.55: 0.14 + 1.35 × 0.4 = 0.68.
        {"varying depth", kA, 0, {{0.0f, 1.0f}, {0.2f, 0.4f}, {1.6f, 0.4f}}, 0, 0.68f, 0.68f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tendra::TendraSections sections =
            Sections({Station(0.0f, c.a, c.aPrecast), Station(2.0f, c.b, c.bPrecast)}, 0.8f);
        tendra::SectionOutline o;
        ASSERT_TRUE(sections.At(1.0f, 1, o));
        EXPECT_EQ(o.count, c.count);
        EXPECT_NEAR(o.properties[kAreaRow][0], c.precastArea, 2e-6);
        EXPECT_NEAR(o.properties[kAreaRow][3], c.area, 2e-6);
        EXPECT_EQ(sections.EdgeBlock().stations[0].precastNodeCount,
                  sections.EdgeBlock().stations[1].precastNodeCount);
        EXPECT_FALSE(std::filesystem::exists(dump()));
    }
}

TEST_F(SectionOutline, OtherDepthAndOtherLineCountStopsWithBothStationsInTheDump) {
    // A 1.5 deep with 3 lines, B 1.6 deep with 4 (a flange 1.2 wide at the top): B takes 0.2
    // (0.85) and 1.5 (0.4 + 0.8 × 0.1 / 0.2 = 0.8), A takes 0.8 and 1.4 (both 0.4) but not
    // 1.6, above its top: 5 lines against 6.
    const std::vector<Line> b{{0.0f, 1.0f}, {0.8f, 0.4f}, {1.4f, 0.4f}, {1.6f, 1.2f}};
    tendra::TendraSections sections = Sections({Station(0.0f, kA), Station(2.0f, b)});
    tendra::SectionOutline o;
    o.x = -1.0f;
    try {
        sections.At(1.0f, 1, o);
        FAIL() << "no stop";
    } catch (const engine::SectionGeometryError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("边梁第1与第2个截面变化点的节线高度范围不同(0.000至1.500m与0.000至"
                               "1.600m), 节线数(3与4)也不同"),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find("ceshi.dat"), std::string::npos) << message;
    }
    EXPECT_EQ(o.x, -1.0f);
    EXPECT_EQ(Heights(sections.EdgeBlock().stations[0]), (std::vector<float>{0.0f, 0.2f, 1.5f}));
    std::string expected;
    for (const char* l :
         {"         0.0000    1.0000", "         0.2000    0.4000", "         0.8000    0.4000",
          "         1.4000    0.4000", "         1.5000    0.4000", "         0.0000    0.0000",
          "         0.0000    0.0000", "           0.00      1.00", "           0.20      0.85",
          "           0.80      0.40", "           1.40      0.40", "           1.50      0.80",
          "           1.60      1.20"})
        expected += std::string("\r\n") + l + "\r\n";
    EXPECT_EQ(vantry::testing::ReadBytes(dump()), expected);
}

}  // namespace
