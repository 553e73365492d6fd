#include <gtest/gtest.h>

#include "engines/forsel/InternalForceMain.h"

namespace {

using forsel::ForselDeck;

struct CountCase {
    int girders;         // ControlRecord value 7
    int nodesPerGirder;  // value 9
    int equalFlag;       // value 4
    float left, right;   // GeometryRecord values 3 and 4 (m)
    int points, middle, computed, diaphragmGirders, diaphragmSections;
};

TEST(DerivedCounts, FollowGirdersSidewalksAndSymmetry) {
    // P = 2·n·m + 1, middle = P/2 + 1; NB = (n − 1)/2 + 1 on a symmetric deck;
    // NG = NB + 1 when NB = n/2 exactly; NM = 3·NG − 3 (3 when NG = 1, 0 for one girder).
    const CountCase cases[] = {
        {5, 1, 1, 0.75f, 0.75f, 11, 6, 3, 3, 6},   // symmetric, odd
        {5, 2, 1, 0.75f, 0.75f, 21, 11, 3, 3, 6},  // two nodes per girder
        {6, 1, 1, 0.75f, 0.75f, 13, 7, 3, 4, 9},   // symmetric, even: NB = n/2
        {5, 1, 0, 0.75f, 1.0f, 11, 6, 5, 5, 12},   // unequal sidewalks
        {5, 1, 1, 0.75f, 1.0f, 11, 6, 5, 5, 12},   // flag set but widths differ
        {5, 1, 1, 0.0f, 0.0f, 11, 6, 5, 5, 12},    // equal widths of 0: unsymmetric
        {1, 1, 0, 0.5f, 0.5f, 3, 2, 1, 1, 0},      // a single girder has no joints
        {2, 1, 1, 0.5f, 0.5f, 5, 3, 1, 2, 3},      // NB = 1 = n/2: NG = 2
        {3, 2, 1, 0.5f, 0.5f, 13, 7, 2, 2, 3},
    };
    for (const CountCase& c : cases) {
        ForselDeck deck;
        deck.control.value(7) = c.girders;
        deck.control.value(9) = c.nodesPerGirder;
        deck.control.value(4) = c.equalFlag;
        deck.geometry.value(3) = c.left;
        deck.geometry.value(4) = c.right;
        const forsel::DerivedCounts counts = forsel::ComputeDerivedCounts(deck);
        SCOPED_TRACE(testing::Message()
                     << "n=" << c.girders << " m=" << c.nodesPerGirder << " flag=" << c.equalFlag
                     << " " << c.left << "/" << c.right);
        EXPECT_EQ(counts.influencePointCount, c.points);
        EXPECT_EQ(counts.middlePoint, c.middle);
        EXPECT_EQ(counts.computedGirderCount, c.computed);
        EXPECT_EQ(counts.diaphragmGirderCount, c.diaphragmGirders);
        EXPECT_EQ(counts.diaphragmSectionCount, c.diaphragmSections);
        EXPECT_EQ(counts.harmonicCount, 1);
    }
}

}  // namespace
