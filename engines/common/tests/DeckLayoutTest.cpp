#include "engines/common/DeckLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::rules {
namespace {

// Five T girders 2.2 m apart, the edge axes 1.1 m in from the deck edges, equal sidewalks.
DeckNodeLayout FiveTGirders() {
    DeckNodeLayout d;
    d.girderCount = 5;
    d.nodesPerGirder = 1;
    d.equalSidewalks = true;
    d.middleSpacing = 2.2f;
    d.edgeOverhang = 1.1f;
    d.edgeSpacing = 2.2f;
    return d;
}

TEST(DeckLayoutTest, NodesOfFiveGirdersAndTheMirroredEdge) {
    // Boundaries: 1.1 + 1.1 = 2.2, then 4.4, 6.6, 8.8, 11.0; the inner nodes on the axes
    // (cell width 0): 1.1, 3.3, 5.5, 7.7, 9.9. The mirror about x(6) = 5.5 keeps x(11) = 11
    // and x(10) = 11 − 1.1 = 9.9.
    const float expected[] = {0.0f, 1.1f, 2.2f, 3.3f, 4.4f, 5.5f, 6.6f, 7.7f, 8.8f, 9.9f, 11.0f};
    const std::vector<float> x = LayoutDeckNodes(FiveTGirders());
    ASSERT_EQ(x.size(), 11u);
    for (std::size_t p = 0; p < x.size(); ++p) {
        EXPECT_NEAR(x[p], expected[p], 1e-5f) << "node " << p + 1;
    }
    EXPECT_NEAR(LayoutWidth(FiveTGirders()), 11.0, 1e-5);
    // Three girders with one node each and a cell 0.4 m wide: the middle node lies 0.2 m
    // left of the middle axis (1.1 + 2.2 = 3.3 − 0.2 = 3.1), so the mirrored deck is
    // 2 · 3.1 = 6.2 wide, not 6.6.
    DeckNodeLayout three = FiveTGirders();
    three.girderCount = 3;
    three.middleCellWidth = 0.4f;
    EXPECT_NEAR(LayoutWidth(three), 6.2, 1e-5);
}

TEST(DeckLayoutTest, CarriagewayWithinReachOfTheGirders) {
    // The layout is 11 m wide: 51 m of carriageway is within reach (11 + 40), 99 m is not.
    EXPECT_TRUE(WheelRangeWithinReach(51.0, 11.0));
    EXPECT_FALSE(WheelRangeWithinReach(51.01, 11.0));
    EXPECT_EQ(CarriagewayBeyondLayout(9.0, FiveTGirders()), "");
    EXPECT_EQ(CarriagewayBeyondLayout(51.0, FiveTGirders()), "");
    EXPECT_EQ(CarriagewayBeyondLayout(99.0, FiveTGirders()),
              "车行道宽度99m比主梁横向布置宽度11m宽出40m以上，车轮无法布载，"
              "请检查车行道宽度及主梁间距");
}

}  // namespace
}  // namespace engine::rules
