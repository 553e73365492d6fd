#include "engines/common/DeckLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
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

// The member data of girders 1 and 2: the edge girder with the overhang on its left; on a
// deck of two girders whose sidewalks are alike girder 2 is the edge girder mirrored (the
// overhang on its right, the edge girder's dimensions), else a middle girder with half the
// middle spacing on either side.
TEST(DeckLayoutTest, MemberDataOfGirdersOneAndTwo) {
    const std::array<float, 8> edge = {1.9f, 0.27f, 0.0f, 0.0f, 0.2f, 0.2f, 0.5f, 0.0f};
    const std::array<float, 8> middle = {1.8f, 0.25f, 0.0f, 0.0f, 0.18f, 0.2f, 0.5f, 0.0f};
    DeckNodeLayout deck = FiveTGirders();
    deck.middleSpacing = 2.4f;
    const GirderMember first = MemberOf(deck, edge, middle, 1);
    EXPECT_EQ(first.kind, 1);
    EXPECT_FLOAT_EQ(first.dimensions[0], 1.9f);
    EXPECT_FLOAT_EQ(first.dimensions[8], 1.1f);  // ee
    EXPECT_FLOAT_EQ(first.dimensions[9], 1.1f);  // se / 2
    const GirderMember second = MemberOf(deck, edge, middle, 2);
    EXPECT_EQ(second.kind, 2);
    EXPECT_FLOAT_EQ(second.dimensions[0], 1.8f);
    EXPECT_FLOAT_EQ(second.dimensions[8], 1.2f);  // sm / 2
    EXPECT_FLOAT_EQ(second.dimensions[9], 1.2f);
    deck.girderCount = 2;
    const GirderMember mirrored = MemberOf(deck, edge, middle, 2);
    EXPECT_EQ(mirrored.kind, 1);
    EXPECT_FLOAT_EQ(mirrored.dimensions[0], 1.9f);
    EXPECT_FLOAT_EQ(mirrored.dimensions[8], 1.1f);  // se / 2
    EXPECT_FLOAT_EQ(mirrored.dimensions[9], 1.1f);  // ee
    deck.equalSidewalks = false;
    EXPECT_EQ(MemberOf(deck, edge, middle, 2).kind, 2);
}

// A web whose girder's flanges meet the next one's exactly (cell 2.0 + web 0.2 = spacing 2.2)
// is taken 5 mm thinner; any other is taken as given.
TEST(DeckLayoutTest, AWebWhoseFlangesMeetIsNarrowed) {
    EXPECT_FLOAT_EQ(WebAsTaken(2.2f, 2.0f, 0.2f), 0.2f - 0.005f);
    EXPECT_FLOAT_EQ(WebAsTaken(2.2f, 1.9f, 0.2f), 0.2f);
}

// Torsional stiffness the influence lines can be computed with, for E = 34500 MPa and a span of
// 30 m: G = 0.425 × 34500 = 14662.5 MPa, a = π/30 = 0.104720 /m, G·a² = 160.79. A constant of
// 1e-21 m⁴ twists by 1 / (160.79 × 1e-21) = 6.22e18, whose square (3.9e37) single precision
// holds; 1e-22 m⁴ twists by 6.22e19, whose square (3.9e39) it does not. None, a negative one or
// an infinite one gives no stiffness.
TEST(DeckLayoutTest, TorsionalStiffnessTheInfluenceLinesCanTake) {
    EXPECT_NEAR(GirderTwist(GirderShearModulus(34500.0f), 1e-21f, kHarmonicPi / 30.0f), 6.219e18f,
                0.001e18f);
    EXPECT_TRUE(HasTorsionalStiffness(0.05f, 34500.0f, 30.0f));
    EXPECT_TRUE(HasTorsionalStiffness(1e-21f, 34500.0f, 30.0f));
    EXPECT_FALSE(HasTorsionalStiffness(1e-22f, 34500.0f, 30.0f));
    EXPECT_FALSE(HasTorsionalStiffness(0.0f, 34500.0f, 30.0f));
    EXPECT_FALSE(HasTorsionalStiffness(-0.05f, 34500.0f, 30.0f));
    EXPECT_FALSE(HasTorsionalStiffness(std::numeric_limits<float>::infinity(), 34500.0f, 30.0f));
}

}  // namespace
}  // namespace engine::rules
