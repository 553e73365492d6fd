// The input pictures drawn on a QImage: pixels where the formulas put them.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "main/testsupport/PictureProbes.h"
#include "main/views/Diagrams.h"

using namespace vantry::views;

namespace {

using vantry::testing::AnyColour;
using vantry::testing::TextInk;

QImage blank(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

bool isColour(const QImage& image, int x, int y, const QColor& c) {
    return image.pixelColor(x, y) == c;
}

bool anyNonWhite(const QImage& image, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.valid(x, y) && image.pixelColor(x, y) != QColor(Qt::white))
                return true;
    return false;
}

}  // namespace

TEST(Diagrams, NumbersInGeneralFormat) {
    EXPECT_EQ(DiagramNumber(0.75), QStringLiteral("0.75"));
    EXPECT_EQ(DiagramNumber(1.60), QStringLiteral("1.6"));
    EXPECT_EQ(DiagramNumber(12.0), QStringLiteral("12"));
}

TEST(Diagrams, GirderAxes) {
    // v = 0.8, u = 1.6, p = 2; three girders: both gaps u.
    const struct {
        int n;
        std::vector<double> axes;
    } cases[] = {
        {5, {0.8, 2.4, 4.4, 6.4, 8.0}}, {3, {0.8, 2.4, 4.0}}, {2, {0.8, 2.4}}, {1, {0.8}}, {0, {}}};
    for (const auto& c : cases) {
        TransverseData d;
        d.v = 0.8;
        d.u = 1.6;
        d.p = 2;
        d.n = c.n;
        const std::vector<double> got = GirderAxes(d);
        ASSERT_EQ(got.size(), c.axes.size()) << c.n;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.axes[i], 1e-12) << c.n;
    }
}

// Five girders, B = 8.8 > W = 8.5: G = (980 − 100) / 8.8 = 100 px/m, so the deck line at
// y = c + 50 runs from 50 to 930 and girder k's axis stands at 50 + 100·xk.
TEST(Diagrams, TransverseLayoutScale) {
    TransverseData d{7, 0.75, 0.75, 0.1, 0.8, 1.6, 2, 5};
    QImage image = blank(980, 300);
    QPainter p(&image);
    DrawTransverseLayout(p, image.size(), d, 50, 50, 250);
    p.end();
    EXPECT_TRUE(isColour(image, 60, 100, kDiagramBlack));  // deck line
    EXPECT_TRUE(isColour(image, 925, 100, kDiagramBlack));
    EXPECT_TRUE(!isColour(image, 935, 100, kDiagramBlack));  // ends at X(B) = 930
    // Axes at y = 150; 880 / 8.8 is a hair under 100 in doubles, so a product may truncate
    // one pixel short.
    for (int x : {130, 290, 490, 690, 850})
        EXPECT_TRUE(AnyColour(image, QRect(x - 1, 150, 2, 1), kDiagramBlack)) << x;
    // Railing stroke at X(t) = 60 from c to c + 50.
    EXPECT_TRUE(isColour(image, 60, 60, kDiagramBlack));
    // The lower dimension line in green at y = b − 25.
    EXPECT_TRUE(isColour(image, 200, 225, kDiagramGreen));
    // Girder names in blue below the axes, gap widths in red above the dimension line.
    EXPECT_TRUE(AnyColour(image, QRect(121, 253, 30, 20), kDiagramBlue));
    EXPECT_TRUE(AnyColour(image, QRect(79, 210, 40, 20), kDiagramRed));
}

TEST(Diagrams, TransverseLayoutWithoutWidthsDrawsNothing) {
    QImage image = blank(300, 200);
    QPainter p(&image);
    DrawTransverseLayout(p, image.size(), TransverseData{}, 50, 50, 150);
    p.end();
    EXPECT_TRUE(!anyNonWhite(image, image.rect()));
}

TEST(Diagrams, SectionCaption) {
    EXPECT_EQ(SectionCaption(QStringLiteral("第3类截面参数")), QStringLiteral("第3类截面示意图"));
    EXPECT_EQ(SectionCaption(QStringLiteral("第12类截面参数")), QStringLiteral("第12类截面示意图"));
}

// A T section: web 0.2 wide up to 1.3, flange 1.6 wide from 1.3 to 1.5. Image 495×395:
// s = min(400/1.6, 300/1.5) = 200; cx = 247; y0 = (395 − 300)/2 + 300 = 347.5.
TEST(Diagrams, SectionOutlineOfAT) {
    const std::vector<NodeLine> t{{0, 0.2}, {1.3, 0.2}, {1.3, 1.6}, {1.5, 1.6}};
    QImage image = blank(495, 395);
    QPainter p(&image);
    DrawSectionShape(p, image.size(), t, SectionCaption(QStringLiteral("第2类截面参数")));
    p.end();
    // Web edges at 247 ∓ 20 px, flange edges at 247 ∓ 160 px.
    EXPECT_TRUE(isColour(image, 227, 300, kDiagramRed));
    EXPECT_TRUE(isColour(image, 267, 300, kDiagramRed));
    EXPECT_TRUE(isColour(image, 87, 60, kDiagramRed));
    EXPECT_TRUE(isColour(image, 407, 60, kDiagramRed));
    // Outside the web below the flange: background.
    EXPECT_TRUE(isColour(image, 150, 300, QColor(Qt::white)));
    // Hatch inside the flange.
    EXPECT_TRUE(AnyColour(image, QRect(120, 55, 40, 30), kDiagramGreen));
    // Top width line in blue at Ym − 10 = 47 − 10 = 37 between the flange ends.
    EXPECT_TRUE(isColour(image, 200, 37, kDiagramBlue));
    // Caption in green at (w/2 − 50, 3).
    EXPECT_TRUE(AnyColour(image, QRect(197, 3, 140, 16), kDiagramGreen));
}

// A box: bottom flange 1.0 wide, webs 1.0 up to 1.2, deck 2.0 at 1.2 to 1.4. The outline
// goes through the node-line ends; the bottom width reads 1.
TEST(Diagrams, SectionOutlineOfABox) {
    const std::vector<NodeLine> box{{0, 1.0}, {1.2, 1.0}, {1.2, 2.0}, {1.4, 2.0}};
    QImage image = blank(495, 375);  // s = min(400/2, 280/1.4) = 200; y0 = 327
    QPainter p(&image);
    DrawSectionShape(p, image.size(), box, QStringLiteral("第1类截面示意图"));
    p.end();
    EXPECT_TRUE(isColour(image, 147, 200, kDiagramRed));  // left web at 247 − 100
    EXPECT_TRUE(isColour(image, 347, 200, kDiagramRed));
    EXPECT_TRUE(isColour(image, 47, 60, kDiagramRed));  // deck ends at 247 ∓ 200
    EXPECT_TRUE(isColour(image, 447, 60, kDiagramRed));
    EXPECT_TRUE(isColour(image, 247, 337, kDiagramBlue));  // bottom width line at Y1 + 10
}

// A section in a narrow picture fills its width: the outline's right edge lies 47 px from
// the picture's edge, so the height 1.75 cannot stand at right + 23 and is moved left to end
// inside the picture. s = min(105 / 1.6, 305 / 1.75) = 65.6; y0 = (400 − 114.8)/2 + 114.8 =
// 257.4; the label's top at 257.4 − 1.75/2 · 65.6 − 5 = 195.
TEST(Diagrams, SectionHeightLabelStaysInsideANarrowPicture) {
    const std::vector<NodeLine> t{{0, 0.2}, {1.55, 0.2}, {1.55, 1.6}, {1.75, 1.6}};
    QImage image = blank(200, 400);
    QPainter p(&image);
    DrawSectionShape(p, image.size(), t, QStringLiteral("第1类截面示意图"));
    p.end();
    // Blue ink (antialiased) of the label near the right edge, none in the last column.
    EXPECT_TRUE(TextInk(image, QRect(160, 190, 38, 25), kDiagramBlue));
    EXPECT_FALSE(TextInk(image, QRect(199, 190, 1, 25), kDiagramBlue));
}

TEST(Diagrams, SectionWithoutHeightDrawsCaptionOnly) {
    QImage image = blank(300, 200);
    QPainter p(&image);
    DrawSectionShape(p, image.size(), {{0, 1}, {0, 1}}, QStringLiteral("第1类截面示意图"));
    DrawSectionShape(p, image.size(), {}, QStringLiteral("第1类截面示意图"));
    p.end();
    EXPECT_TRUE(!anyNonWhite(image, QRect(0, 30, 300, 170)));
}

// The first column of [from, to] whose pixels of `colour` do not touch those of the next
// column (a step or a gap in a line drawn from left to right), or -1.
int FirstStep(const QImage& image, const QColor& colour, int from, int to) {
    auto rows = [&](int x) {
        std::vector<int> ys;
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == colour)
                ys.push_back(y);
        return ys;
    };
    std::vector<int> here = rows(from);
    for (int x = from; x < to; ++x) {
        const std::vector<int> next = rows(x + 1);
        bool touches = false;
        for (int a : here)
            for (int b : next)
                touches = touches || std::abs(a - b) <= 1;
        if (!touches)
            return x;
        here = next;
    }
    return -1;
}

// xN = 15, drop 1.0 (h1 1.5, layer 0.2, anchor 0.3), 8°: l = 1/sin 8° ≈ 7.185,
// G = 15 − l·cos 8° ≈ 7.885, m = l, R = (l − 1)/tan 4° ≈ 88.45, accepted at once.
TEST(Diagrams, BendFitAcceptedAtOnce) {
    const double theta = 8 * 3.1415926 / 180;
    const BendFit fit = FitBend(15, 1.0, theta);
    EXPECT_TRUE(fit.fits);
    EXPECT_EQ(fit.theta, theta);
    EXPECT_TRUE(std::abs(fit.leg - 7.185) < 0.001);
    EXPECT_TRUE(std::abs(fit.remaining - 7.885) < 0.001);
    EXPECT_TRUE(std::abs(fit.radius - 88.45) < 0.05);
    EXPECT_TRUE(std::abs(fit.run - 7.115) < 0.001);
}

// A steep first angle (60°, drop 1 m: l ≈ 1.155, R ≈ 0.27 < 4) is flattened step by
// step until R ≥ 4 and m ≥ 1 hold; no drop or a flat angle never fit and end at once.
TEST(Diagrams, BendFitAdjustedAndBounded) {
    const BendFit steep = FitBend(15, 1.0, 60 * 3.1415926 / 180);
    EXPECT_TRUE(steep.fits);
    EXPECT_TRUE(steep.theta < 60 * 3.1415926 / 180);
    EXPECT_TRUE(steep.radius >= 4);
    EXPECT_TRUE(!FitBend(15, 0.0, 0.1).fits);
    EXPECT_TRUE(!FitBend(15, -0.2, 0.1).fits);
    EXPECT_TRUE(!FitBend(15, 1.0, 0.0).fits);
    // Half span too short for any bend of radius 4 m with 1 m to spare.
    EXPECT_TRUE(!FitBend(0.5, 0.4, 0.3).fits);
}

// Constant girder 1.5 m high, x 0 .. 15, image 1100×400: s = 1000/15, y0 = 150, x0 = 50.
TEST(Diagrams, DesignLayoutDrawsTendonsAndCaption) {
    const std::vector<ChangePoint> pts{{0, 1.5}, {15, 1.5}};
    const std::vector<DesignLayer> layers{{2, 0.2, 8}};
    const DesignParams params{true, 0.3, 0.25, 2};
    QImage image = blank(1100, 400);
    QPainter p(&image);
    const DesignOutcome out =
        DrawTendonLayoutDesign(p, image.size(), pts, layers, params, 1, TendonCaption(1, true));
    p.end();
    EXPECT_TRUE(out.anchorsFit);
    EXPECT_EQ(out.badBends, 0);
    // Girder top edge in black at y0 = 150, support line in blue dash-dot at x = 50.
    EXPECT_TRUE(isColour(image, 500, 150, kDiagramBlack));
    // Horizontal run at depth 1.3, drawn 1.5 pixels higher: 1.3·s + 150 − 1.5 = 235.2 → 235,
    // near mid-span; nothing on the row of the arc's lowest point (236.7) there.
    EXPECT_TRUE(isColour(image, 1000, 235, kDiagramRed));
    EXPECT_FALSE(AnyColour(image, QRect(1000, 237, 1, 2), kDiagramRed));
    // Anchor at depth 0.3 on the support line: (50, 170).
    EXPECT_TRUE(AnyColour(image, QRect(49, 169, 3, 3), kDiagramRed));
    // The leg crosses x = 2 m (183 px) near depth 0.3 + 2·tan 8° = 0.581 → 188.7 px.
    EXPECT_TRUE(AnyColour(image, QRect(182, 186, 3, 5), kDiagramRed));
    // Caption in green from (1100/2 − 72, 20).
    EXPECT_TRUE(AnyColour(image, QRect(478, 20, 160, 20), kDiagramGreen));
}

// 1.5 − 0.1 − 5 × 0.25 − 0.3 = −0.15 < 0 with six anchors: the outline and the warning,
// no tendon, no caption.
TEST(Diagrams, DesignAnchorsThatDoNotFit) {
    const std::vector<ChangePoint> pts{{0, 1.5}, {15, 1.5}};
    const std::vector<DesignLayer> layers{{12, 0.1, 8}};
    const DesignParams params{true, 0.3, 0.25, 2};
    QImage image = blank(1100, 400);
    QPainter p(&image);
    const DesignOutcome out =
        DrawTendonLayoutDesign(p, image.size(), pts, layers, params, 6, TendonCaption(1, true));
    p.end();
    EXPECT_TRUE(!out.anchorsFit);
    EXPECT_TRUE(AnyColour(image, QRect(50, 18, 200, 14), kDiagramRed));
    EXPECT_TRUE(!AnyColour(image, QRect(100, 100, 1000, 300), kDiagramRed));
    EXPECT_TRUE(!AnyColour(image, QRect(478, 20, 160, 20), kDiagramGreen));
}

// A half span of 1 m is too short for a bend of radius 4 m with 1 m to spare at any angle:
// the anchors fit, the bend does not; the tendon is drawn straight at its level and warned.
// Image 300×400: s = 200, y0 = 50.
TEST(Diagrams, DesignBendThatCannotFitIsWarned) {
    const std::vector<ChangePoint> pts{{0, 1.5}, {1.0, 1.5}};
    const std::vector<DesignLayer> layers{{2, 0.2, 8}};
    const DesignParams params{true, 0.3, 0.25, 2};
    QImage image = blank(300, 400);
    QPainter p(&image);
    const DesignOutcome out =
        DrawTendonLayoutDesign(p, image.size(), pts, layers, params, 1, TendonCaption(1, true));
    p.end();
    EXPECT_TRUE(out.anchorsFit);
    EXPECT_EQ(out.badBends, 1);
    EXPECT_TRUE(AnyColour(image, QRect(50, 18, 200, 14), kDiagramRed));
    // Straight at depth 1.3: 1.3·s + 50 = 310.
    EXPECT_TRUE(isColour(image, 150, 310, kDiagramRed));
}

TEST(Diagrams, DesignZeroSpanDrawsCaptionOnly) {
    QImage image = blank(600, 300);
    QPainter p(&image);
    DrawTendonLayoutDesign(p, image.size(), {{0, 1.5}}, {{2, 0.2, 8}}, {true, 0.3, 0.25, 2}, 1,
                           TendonCaption(2, false));
    p.end();
    EXPECT_TRUE(!anyNonWhite(image, QRect(0, 50, 600, 250)));
}

TEST(Diagrams, PretensionedDesignDrawsStraightLines) {
    const std::vector<ChangePoint> pts{{0, 1.5}, {15, 1.5}};
    QImage image = blank(1100, 400);
    QPainter p(&image);
    DrawTendonLayoutDesign(p, image.size(), pts, {{4, 0.1, 0}}, {false, 0, 0, 0}, 0,
                           TendonCaption(1, false));
    p.end();
    // Depth 1.4: 1.4·s + 150 = 243.3 → 243, from x0 = 50 to 1050.
    EXPECT_TRUE(isColour(image, 60, 243, kDiagramRed));
    EXPECT_TRUE(isColour(image, 1040, 243, kDiagramRed));
}

// The check example: X1 = −0.3, Y1 = 1.2, X2 = 8, Y2 = 0.15, radius 20 fits (T ≈ 1.26 m
// on an 8.37 m leg); radius 200 does not and is warned by its place, drawn all the same.
TEST(Diagrams, CheckLayoutWarnsBendsThatDoNotFit) {
    const std::vector<ChangePoint> pts{{0, 1.5}, {15, 1.5}};
    {
        QImage image = blank(1100, 400);
        QPainter p(&image);
        const std::vector<int> warned =
            DrawTendonLayoutCheck(p, image.size(), 1, pts, {{-0.3, 1.2, 8, 0.15, 20}},
                                  TendonMethod::PostTensioned, TendonCaption(1, true));
        p.end();
        EXPECT_TRUE(warned.empty());
        EXPECT_TRUE(!AnyColour(image, QRect(50, 18, 300, 14), kDiagramRed));
        // Horizontal run at depth 1.35 → 1.35·s + 150 = 240 (a hair under in doubles), out
        // to mid-span.
        EXPECT_TRUE(AnyColour(image, QRect(1040, 239, 1, 2), kDiagramRed));
        // The arc passes below the leg's straight line: at 4 m (317 px) the leg alone would
        // be at depth 0.3 + 4.3·1.05/8.3 = 0.844 m → 206 px; the arc's lowest point is on
        // the run, so nothing red lies under the run.
        EXPECT_TRUE(!AnyColour(image, QRect(300, 245, 700, 10), kDiagramRed));
        // The leg ends at the end point (−0.3 m, 0.3 m deep) → (30, 170).
        EXPECT_TRUE(AnyColour(image, QRect(29, 169, 3, 3), kDiagramRed));
        // Grey tangents meet at the intersection point (8 m → 583 px, 240).
        EXPECT_TRUE(AnyColour(image, QRect(578, 236, 8, 5), kDiagramGray));
        // From the end point to mid-span the tendon has no step; the tangent points lie at
        // 8 ∓ 1.26 m.
        EXPECT_EQ(FirstStep(image, kDiagramRed, 31, 1049), -1);
    }
    {
        const std::vector<CheckTendon> tendons{{-0.3, 1.2, 8, 0.15, 20}, {-0.3, 1.2, 8, 0.15, 200}};
        QImage image = blank(1100, 400);
        QPainter p(&image);
        const std::vector<int> warned = DrawTendonLayoutCheck(
            p, image.size(), 1, pts, tendons, TendonMethod::PostTensioned, TendonCaption(1, true));
        p.end();
        EXPECT_EQ(warned, std::vector<int>{2});
        EXPECT_TRUE(!AnyColour(image, QRect(50, 18, 300, 14), kDiagramRed));  // place 1: none
        EXPECT_TRUE(AnyColour(image, QRect(50, 36, 300, 14), kDiagramRed));   // place 2 at 36
    }
}

TEST(Diagrams, CheckStraightTendonAndSmallMargins) {
    const std::vector<ChangePoint> pts{{0, 1.5}, {15, 1.5}};
    QImage image = blank(324, 200);  // mode 3: s = 300/15 = 20, y0 = 85, x0 = 12
    QPainter p(&image);
    const std::vector<int> warned =
        DrawTendonLayoutCheck(p, image.size(), 3, pts, {{0, 0.5, 15, 0.5, 10}},
                              TendonMethod::PostTensioned, TendonCaption(3, false));
    p.end();
    EXPECT_TRUE(warned.empty());
    // Y1 = Y2: one straight line at depth 1.0 → 105.
    EXPECT_TRUE(isColour(image, 150, 105, kDiagramRed));
    EXPECT_TRUE(!AnyColour(image, QRect(0, 0, 324, 200), kDiagramGray));
    // The support line at x = 12 (blue).
    EXPECT_TRUE(AnyColour(image, QRect(12, 60, 1, 20), kDiagramBlue));
}

TEST(Diagrams, CheckVerticalLegIsWarnedNotDivided) {
    const std::vector<ChangePoint> pts{{0, 1.5}, {15, 1.5}};
    QImage image = blank(1100, 400);
    QPainter p(&image);
    const std::vector<int> warned =
        DrawTendonLayoutCheck(p, image.size(), 2, pts, {{3, 1.0, 3, 0.2, 10}},
                              TendonMethod::PostTensioned, TendonCaption(2, true));
    p.end();
    EXPECT_EQ(warned, std::vector<int>{1});
}

TEST(Diagrams, Captions) {
    EXPECT_EQ(TendonCaption(1, true), QStringLiteral("主梁预应力钢束布置图"));
    EXPECT_EQ(TendonCaption(3, false), QStringLiteral("边梁预应力钢束布置图"));
    EXPECT_EQ(TendonCaption(4, true), QStringLiteral("中梁预应力钢束布置图"));
}
