// Section labels and design order, and the rows gathered for a girder kind, without a
// database.
#include <gtest/gtest.h>

#include "engines/common/EngineError.h"
#include "engines/tendra/RowGathering.h"

namespace {

using tendra::DesignOrder;
using tendra::SectionLabel;

TEST(CheckSections, LabelsAndDesignOrder) {
    EXPECT_EQ(SectionLabel(1), "支点截面");
    EXPECT_EQ(SectionLabel(2), "1/8截面");
    EXPECT_EQ(SectionLabel(5), "跨中截面");
    EXPECT_EQ(SectionLabel(6), "变截面1");
    EXPECT_EQ(SectionLabel(20), "变截面15");
    EXPECT_THROW(SectionLabel(21), engine::EngineError);
    EXPECT_EQ(DesignOrder(5), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(DesignOrder(7), (std::vector<int>{5, 4, 3, 2, 1, 6, 7}));
    EXPECT_EQ(DesignOrder(20).back(), 20);
    // A girder beyond twenty sections has no label for them: a clear error.
    EXPECT_THROW(DesignOrder(21), engine::EngineError);
}

TEST(RowGathering, FortyTendonsAtTwentySectionsOfTwoGirderKindsAllReachTheStore) {
    tendra::RowStore rows;
    const std::vector<float> control(40, 1395.0f);
    for (int kind = 1; kind <= 2; ++kind)
        for (int s : DesignOrder(20)) {
            tendra::SectionResult r;
            r.section = s;
            r.inclinedPrincipalTension.assign(8, 0.0f);  // NL + 2 = 8 node lines
            r.serviceStress.assign(8, {});
            r.transientStress.assign(8, {});
            r.tendons.assign(40, {});
            tendra::GatherSectionRows(rows, kind, r, control);
        }
    EXPECT_EQ(rows.tendonStresses.size(), 1600u);  // 40 × 20 × 2, more than 1000
    EXPECT_EQ(rows.sectionProperties.size(), 120u);
    EXPECT_EQ(rows.serviceStresses.size(), 320u);
    EXPECT_EQ(rows.tendonStresses.front().section, "跨中截面");
    EXPECT_EQ(rows.tendonStresses.back().girderKey, "中梁");
    EXPECT_EQ(rows.tendonStresses.back().section, "变截面15");
    EXPECT_EQ(rows.tendonStresses.back().tendon, 40);
    EXPECT_EQ(rows.transientStresses.back().nodeLine, 8);
}

TEST(RowGathering, MaterialQuantitiesWithAnOverhang) {
    // Ap 0.5, At 0.7 m², e 0.35 m, Vp 25 t, Vc 6 t, γp = γc = 25 kN/m³:
    // 预制梁砼 = 2·0.5·0.35 + 20·25/25 = 20.35; 现浇砼 = 2·0.2·0.35 + 20·6/25 = 4.94.
    const tendra::MaterialRow row =
        tendra::MaterialQuantities(2, 0.5f, 0.7f, 0.35f, 25.0f, 6.0f, 25.0f, 25.0f, 1.5f);
    EXPECT_EQ(row.girderKey, "中梁");
    EXPECT_NEAR(row.precastConcrete, 20.35f, 1e-5);
    EXPECT_NEAR(row.castConcrete, 4.94f, 1e-5);
    EXPECT_FLOAT_EQ(row.tendonWeight, 1.5f);
}

TEST(RowGathering, GuidePointsMirrorAboutMidSpan) {
    // L = 30: X3 = 30 − 12 = 18, X4 = 30 − 0.5 = 29.5; 0.1 rad = 5.7295…° cut to 5.72.
    tendra::TendonGuide g;
    g.px = {0.5f, 4.0f, 8.0f, 15.0f, 12.0f};
    g.py = {1.1f, 0.5f, 0.2f, 0.2f, 0.2f};
    g.radius = 40.0f;
    g.angle = 0.1f;
    const tendra::GuidePointRow row = tendra::GuidePoints(1, 3, g, 30.0f);
    EXPECT_EQ(row.tendon, 3);
    const std::array<float, 10> expected = {0.5f, 1.1f,  12.0f, 0.2f,  18.0f,
                                            0.2f, 29.5f, 1.1f,  40.0f, 5.72f};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(row.value[i], expected[i]) << i;
}

}  // namespace
