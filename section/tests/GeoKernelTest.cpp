#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "section/GeoKernel.h"
#include "templates/TemplateMessages.h"

using namespace section;

TEST(CutSegmentAtLevel, CutsInsideAtEndsOnAndOffTheLevel) {
    struct Case {
        CGeoPoint p, q;
        double level;
        int result;
        double x, y;
    };
    const Case cases[] = {
        {{0, 0}, {2, 2}, 1.0, 1, 1.0, 1.0},   // inside
        {{0, 0}, {2, 2}, 2.0, 1, 2.0, 2.0},   // the end point itself
        {{0, 0}, {2, 2}, 0.0, 1, 0.0, 0.0},   // the start point itself
        {{0, 0}, {2, 2}, 2.5, 0, 0, 0},       // beyond
        {{0, 1}, {5, 1}, 1.0, 2, 0, 0},       // lying on the level
        {{0, 1}, {5, 1}, 3.0, 0, 0, 0},       // horizontal, off the level
        {{4, 3}, {0, -1}, 0.5, 1, 1.5, 0.5},  // downward segment
    };
    for (const Case& c : cases) {
        CGeoPoint out(-7, -7);
        EXPECT_EQ(CutSegmentAtLevel(c.p, c.q, c.level, out), c.result) << c.level;
        if (c.result == 1) {
            EXPECT_DOUBLE_EQ(out.m_x, c.x);
            EXPECT_DOUBLE_EQ(out.m_y, c.y);
        }
    }
}

TEST(IntersectLines, OnePointParallelAndDegenerate) {
    CGeoPoint out;
    EXPECT_EQ(IntersectLines(CGeoLine({0, 0}, {2, 2}), CGeoLine({0, 2}, {2, 0}), out), 1);
    EXPECT_DOUBLE_EQ(out.m_x, 1.0);
    EXPECT_DOUBLE_EQ(out.m_y, 1.0);
    // Horizontal against vertical.
    EXPECT_EQ(IntersectLines(CGeoLine({0, 3}, {5, 3}), CGeoLine({2, -1}, {2, 7}), out), 1);
    EXPECT_DOUBLE_EQ(out.m_x, 2.0);
    EXPECT_DOUBLE_EQ(out.m_y, 3.0);
    // Parallel sloped lines.
    EXPECT_EQ(IntersectLines(CGeoLine({0, 0}, {1, 2}), CGeoLine({3, 0}, {5, 4}), out), 0);
    EXPECT_EQ(out.m_x, 0.0);
    EXPECT_EQ(out.m_y, 0.0);
    // A line with itself, and a line of one point.
    EXPECT_EQ(IntersectLines(CGeoLine({1, 1}, {3, 2}), CGeoLine({1, 1}, {3, 2}), out), 2);
    EXPECT_EQ(out.m_x, 1.0);
    EXPECT_EQ(out.m_y, 1.0);
    EXPECT_EQ(IntersectLines(CGeoLine({5, 5}, {5, 5}), CGeoLine({0, 0}, {1, 0}), out), 2);
    EXPECT_EQ(out.m_x, 5.0);
}

TEST(ArcOrdinateAt, HorizontalChordUsesTheVerticalBisector) {
    // Semicircle (bulge 1) from (0,0) to (2,0), tangent to the vertical edge below (0,0):
    // centre (1,0), radius 1; the ordinate lies below the chord.
    const CGeoPoint p1(0, -1), p2(0, 0), p3(2, 0);
    EXPECT_NEAR(ArcOrdinateAt(p1, p2, p3, 1.0, 1.0), -1.0, 1e-12);
    EXPECT_NEAR(ArcOrdinateAt(p1, p2, p3, 1.0, 1.6), -0.8, 1e-12);
}

TEST(ArcOrdinateAt, SlopedChordAtTheOrigin) {
    // Quarter circle of radius 1 about (1,0) from (0,0) to (1,1), tangent to the vertical
    // edge below (0,0); bulge tan(90°/4). At x = 0.4 the circle is at ±0.8 about y = 0.
    const double bulge = std::tan(3.14159265358979323846 / 8.0);
    EXPECT_NEAR(ArcOrdinateAt({0, -1}, {0, 0}, {1, 1}, bulge, 0.4), 0.8, 1e-9);
}

TEST(ArcOrdinateAt, ParallelConstructionLinesShowTheMessage) {
    std::vector<std::string> shown;
    auto old = templates::SetMessageSink(
        [&](std::string_view, std::string_view text) { shown.emplace_back(text); });
    EXPECT_EQ(ArcOrdinateAt({-1, 0}, {0, 0}, {2, 0}, 1.0, 1.0), 1e9);
    templates::SetMessageSink(old);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "求交点出错!");
}

TEST(GeoKernel, NearEqualityAndTaggedOrder) {
    EXPECT_TRUE(NearlyEqual(1.0, 1.00001));
    EXPECT_FALSE(NearlyEqual(1.0, 1.00003));
    EXPECT_TRUE(CGeoPoint(1, 1) == CGeoPoint(1 + 5e-8, 1 - 5e-8));
    EXPECT_FALSE(CGeoTaggedPoint(1, 1, 0) == CGeoTaggedPoint(1, 1, 1));
    // 5e-8 apart in y: ordered by x.
    EXPECT_TRUE(CGeoTaggedPoint(0.0, 1.0 + 5e-8, 0) < CGeoTaggedPoint(1.0, 1.0, 0));
    EXPECT_FALSE(CGeoTaggedPoint(1.0, 1.0, 0) < CGeoTaggedPoint(0.0, 1.0 + 5e-8, 0));
    EXPECT_TRUE(CGeoTaggedPoint(5.0, 1.0, 0) < CGeoTaggedPoint(0.0, 1.1, 0));
}

TEST(GridStepping, NextAndPreviousCellsAndRows) {
    int r = 2, c = 4;
    EXPECT_TRUE(NextCell(3, 4, r, c));  // last column of row 2 -> (3, 1)
    EXPECT_EQ(r, 3);
    EXPECT_EQ(c, 1);
    r = 3, c = 4;
    EXPECT_TRUE(NextCell(3, 4, r, c));  // the last cell stays
    EXPECT_EQ(r, 3);
    EXPECT_EQ(c, 4);
    r = 1, c = 5;
    EXPECT_FALSE(NextCell(3, 4, r, c));  // beyond the last column: untouched
    EXPECT_EQ(c, 5);
    r = 2, c = 1;
    EXPECT_TRUE(PrevCell(3, 4, r, c));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(c, 4);
    r = 1, c = 1;
    EXPECT_TRUE(PrevCell(3, 4, r, c));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(c, 1);
    r = 3, c = 2;
    EXPECT_TRUE(NextRow(3, r, c));
    EXPECT_EQ(r, 3);
    r = 4;
    EXPECT_FALSE(NextRow(3, r, c));
    r = 1;
    EXPECT_TRUE(PrevRow(r, c));
    EXPECT_EQ(r, 1);
    r = 0;
    EXPECT_FALSE(PrevRow(r, c));
}
