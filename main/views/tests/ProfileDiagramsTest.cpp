// Section stress profiles and the influence line: sort, scales, signs and zero references.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <map>
#include <vector>

#include "main/testsupport/PictureProbes.h"
#include "main/testsupport/TextFit.h"
#include "main/views/Diagrams.h"
#include "main/views/ProfileDiagrams.h"

using namespace vantry::views;

namespace {

using vantry::testing::TextInk;

const QColor kYellow{255, 255, 0};

bool hasColour(const QImage& image, int x, int y0, int y1, const QColor& colour) {
    for (int y = y0; y < y1; ++y)
        if (image.pixelColor(x, y) == colour)
            return true;
    return false;
}

QImage blank(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

}  // namespace

TEST(SectionProfile, SortMovesTheTriplesTogether) {
    std::vector<ProfilePoint> pts{{1.0, 0.2, 2}, {0, 0.5, -1}, {0.5, 0.3, 1}};
    SortProfile(pts);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[0].height, 0);
    EXPECT_EQ(pts[0].stress, -1);
    EXPECT_EQ(pts[2].width, 0.2);
    EXPECT_EQ(pts[2].stress, 2);
}

// 600×400, node lines (h, w, s) stored out of order: sorted 0/0.5/1 m. hs = 300, ws = 400,
// sx = (150 − 50) / 2 = 50, x0 = 150, y0 = 350. The top strip (s = 2, 1) extends left of
// x0, the bottom strip (s = −1 at h = 0) to the right; the outline's bottom-left corner is
// (450 − 0.5 × 0.5 × 400, 350) = (350, 350).
TEST(SectionProfile, PositiveStressLeftOutlineRight) {
    SectionProfileData d;
    d.points = {{1.0, 0.2, 2}, {0, 0.5, -1}, {0.5, 0.3, 1}};
    d.title = QStringLiteral("t");
    QImage image = blank(600, 400);
    {
        QPainter p(&image);
        EXPECT_TRUE(DrawSectionProfile(p, image.size(), d));
    }
    EXPECT_EQ(image.pixelColor(120, 100), kYellow);  // positive: left of x0
    EXPECT_EQ(image.pixelColor(180, 100), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(160, 330), kYellow);  // negative: right of x0
    EXPECT_EQ(image.pixelColor(130, 330), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(350, 350), kDiagramRed);
    EXPECT_EQ(image.pixelColor(340, 350), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(410, 50), kDiagramRed);  // top width 0.2: 450 − 40
}

// No stresses: the outline only; no node lines or zero heights: nothing, no division by zero.
TEST(SectionProfile, ZeroReferences) {
    SectionProfileData d;
    d.points = {{0, 0.5, 0}, {1, 0.5, 0}};
    QImage image = blank(600, 400);
    {
        QPainter p(&image);
        EXPECT_FALSE(DrawSectionProfile(p, image.size(), d));
    }
    EXPECT_EQ(image.pixelColor(350, 350), kDiagramRed);
    EXPECT_FALSE(hasColour(image, 140, 0, 400, kYellow));
    // The principal-tension profile draws nothing at all without stresses.
    d.needsStress = true;
    QImage none = blank(600, 400);
    {
        QPainter p(&none);
        EXPECT_FALSE(DrawSectionProfile(p, none.size(), d));
    }
    EXPECT_EQ(none.pixelColor(350, 350), QColor(Qt::white));
    d.needsStress = false;
    for (const std::vector<ProfilePoint>& pts :
         {std::vector<ProfilePoint>{}, std::vector<ProfilePoint>{{0, 0, 1}, {0, 0, 2}}}) {
        d.points = pts;
        QImage empty = blank(600, 400);
        QPainter p(&empty);
        EXPECT_FALSE(DrawSectionProfile(p, empty.size(), d));
    }
}

// 600×400, Hmax 2: hs = 150, y0 = 350; r = 8: sx = 100 / 8 = 12.5, x0 = 150; a value s of a
// node line at h is written from (x0 − 12.5·s − 20, 350 − 150·h). 0.04 is under the
// threshold; 5 at h = 1.0 from (67, 200); 5.2 at h = 1.01 from (65, 198) on a strip of 1.5 px
// (high enough) would print over it and moves up by its height; the topmost 8 from (30, 50).
// A strip of 0.75 px (h 0 to 0.005) gets no text, the value above it does.
TEST(SectionProfile, EveryValueIsWrittenMovedClearOfTheOthers) {
    SectionProfileData d;
    d.points = {{0, 0.5, 0.04}, {1.0, 0.2, 5}, {1.01, 0.2, 5.2}, {2.0, 1.0, 8}};
    d.title = QStringLiteral("斜截面抗裂验算");
    QImage image = blank(600, 400);
    DiagramTexts texts;
    {
        QPainter p(&image);
        EXPECT_TRUE(DrawSectionProfile(p, image.size(), d, &texts));
    }
    if (const char* dir = std::getenv("LARKSPAN_WALK_SHOTS"))
        image.save(QString::fromUtf8(dir) + QStringLiteral("/profile-close-lines.png"));
    std::map<QString, QRect> boxes(texts.begin(), texts.end());
    EXPECT_EQ(boxes.size(), 4u);  // the title, 8, 5 and 5.2
    EXPECT_EQ(vantry::testing::OverlappingTexts(texts).join('\n').toStdString(), "");
    EXPECT_EQ(boxes[QStringLiteral("8")].topLeft(), QPoint(30, 50));
    EXPECT_EQ(boxes[QStringLiteral("5")].topLeft(), QPoint(67, 200));
    const QRect moved = boxes[QStringLiteral("5.2")];
    EXPECT_EQ(moved.left(), 65);
    EXPECT_EQ(moved.bottom(), 198 - 2);  // one line (its height and 1 px) up from 198
    for (const char* value : {"8", "5", "5.2"})
        EXPECT_TRUE(TextInk(image, boxes[QString::fromLatin1(value)], kDiagramGreen)) << value;
    EXPECT_FALSE(boxes.count(QStringLiteral("0.04")));
    EXPECT_FALSE(TextInk(image, QRect(129, 351, 18, 10), kDiagramGreen));

    d.points = {{0, 0.5, 3}, {0.005, 0.5, 4}, {2.0, 1.0, 8}};
    texts.clear();
    QImage thin = blank(600, 400);
    {
        QPainter p(&thin);
        EXPECT_TRUE(DrawSectionProfile(p, thin.size(), d, &texts));
    }
    QStringList written;
    for (const auto& t : texts)
        written << t.first;
    EXPECT_EQ(written, (QStringList{QStringLiteral("斜截面抗裂验算图"), QStringLiteral("4"),
                                    QStringLiteral("8")}));
}

// A node line within a line of the top one (a flange's, 1.5 px below it): the texts keep the
// node lines' order from the top down, the top value above the one below it, so that the
// value read at the top of the profile is the top's (8, not 7.9). Both lie inside the picture,
// clear of each other and of the title.
TEST(SectionProfile, ValuesKeepTheOrderOfTheirNodeLines) {
    SectionProfileData d;
    d.points = {{0, 0.5, 3}, {1.99, 0.6, 7.9}, {2.0, 1.0, 8}};
    d.title = QStringLiteral("持久状况应力验算跨中截面砼正应力");
    QImage image = blank(600, 400);
    DiagramTexts texts;
    {
        QPainter p(&image);
        EXPECT_TRUE(DrawSectionProfile(p, image.size(), d, &texts));
    }
    std::map<QString, QRect> boxes(texts.begin(), texts.end());
    ASSERT_EQ(boxes.size(), 4u);  // the title, 8, 7.9 and 3
    EXPECT_EQ(vantry::testing::OverlappingTexts(texts).join('\n').toStdString(), "");
    const QRect top = boxes[QStringLiteral("8")], below = boxes[QStringLiteral("7.9")];
    EXPECT_LT(top.bottom(), below.top());
    for (const auto& [text, box] : boxes)
        EXPECT_TRUE(QRect(QPoint(0, 0), image.size()).contains(box)) << text.toStdString();
    EXPECT_GT(top.top(), boxes[QStringLiteral("持久状况应力验算跨中截面砼正应力图")].bottom());
}

TEST(SectionProfile, PrincipalCompressionLimitOnlyForThePersistentNode) {
    EXPECT_EQ(PrincipalCompressionLimitText(QStringLiteral("持久状况应力验算"),
                                            QStringLiteral("砼主压应力"), 32.4),
              QStringLiteral("持久状况混凝土主压应力不超过19.440000"));
    EXPECT_TRUE(PrincipalCompressionLimitText(QStringLiteral("短暂状况应力验算"),
                                              QStringLiteral("砼主压应力"), 32.4)
                    .isEmpty());
    EXPECT_TRUE(PrincipalCompressionLimitText(QStringLiteral("持久状况应力验算"),
                                              QStringLiteral("砼正应力"), 32.4)
                    .isEmpty());
}

TEST(InfluenceLine, GirderAxisPoints) {
    struct Case {
        const char* shape;
        int j;
        bool axis;
    };
    for (const Case& c : {Case{"T梁", 2, true}, Case{"T梁", 3, false}, Case{"实心板", 4, true},
                          Case{"箱梁", 3, true}, Case{"箱梁", 7, true}, Case{"箱梁", 5, false},
                          Case{"空心板", 1, false}, Case{"空心板", 11, true}})
        EXPECT_EQ(IsGirderAxisPoint(QString::fromUtf8(c.shape), c.j), c.axis) << c.shape << c.j;
}

// Ordinates 0.5 falling to −0.3 across 8 m on 500×400: positive ordinates lie above the
// axis (base 200) at the left, negative below it at the right.
TEST(InfluenceLine, SignsOfTheOrdinates) {
    InfluenceLineData d;
    for (int i = 0; i <= 8; ++i)
        d.points.push_back({double(i), 0.5 - 0.1 * i});
    d.shape = QStringLiteral("T梁");
    d.girders = 4;
    QImage image = blank(500, 400);
    {
        QPainter p(&image);
        EXPECT_TRUE(DrawInfluenceLine(p, image.size(), d));
    }
    // xs = 350 / 8, ys = 145 / 0.5: at x = 0 the ordinate 0.5 is at y = 55.
    EXPECT_TRUE(hasColour(image, 100, 0, 200, kDiagramRed));
    EXPECT_FALSE(hasColour(image, 100, 200, 400, kDiagramRed));
    EXPECT_TRUE(hasColour(image, 400, 200, 400, kDiagramRed));
    EXPECT_FALSE(hasColour(image, 400, 0, 200, kDiagramRed));
    EXPECT_TRUE(hasColour(image, 76, 54, 57, kDiagramRed));
}

// 600×400, base 200; points (0, 1), (5, −0.01), (10, 0.5) of a T girder: xs = 450 / 10,
// ys = 145. The second point (a girder axis) lies at (300, 201), its text would cover the
// abscissa and 梁位1 under the axis, so it is written just above the axis.
TEST(InfluenceLine, OrdinateTextKeepsClearOfTheGirderLabels) {
    InfluenceLineData d;
    d.points = {{0, 1}, {5, -0.01}, {10, 0.5}};
    d.shape = QStringLiteral("T梁");
    d.girders = 1;
    QImage image = blank(600, 400);
    {
        QPainter p(&image);
        EXPECT_TRUE(DrawInfluenceLine(p, image.size(), d));
    }
    const QColor purple{128, 0, 128};
    EXPECT_TRUE(TextInk(image, QRect(300, 182, 30, 17), purple));
    EXPECT_FALSE(TextInk(image, QRect(300, 201, 30, 30), purple));
    EXPECT_TRUE(TextInk(image, QRect(297, 215, 30, 14), kDiagramGreen));  // 梁位1
}

TEST(InfluenceLine, ZeroOrdinatesOrSpanDrawTheAxesOnly) {
    for (const std::vector<InfluencePoint>& pts :
         {std::vector<InfluencePoint>{{0, 0}, {4, 0}, {8, 0}},
          std::vector<InfluencePoint>{{0, 0.3}, {0, 0.5}}, std::vector<InfluencePoint>{}}) {
        InfluenceLineData d{pts, QStringLiteral("箱梁"), 3, QString()};
        QImage image = blank(500, 400);
        {
            QPainter p(&image);
            EXPECT_FALSE(DrawInfluenceLine(p, image.size(), d));
        }
        EXPECT_EQ(image.pixelColor(75, 100), kDiagramGreen);
        EXPECT_EQ(image.pixelColor(300, 200), kDiagramGreen);
        for (int x = 0; x < 500; x += 5)
            ASSERT_FALSE(hasColour(image, x, 0, 400, kDiagramRed));
    }
}
