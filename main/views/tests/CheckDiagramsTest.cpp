// The force diagram along the span: baseline, scale and signs from known values.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "main/views/CheckDiagrams.h"
#include "main/views/Diagrams.h"

using namespace vantry::views;

namespace {

const QColor kYellow{255, 255, 0};

QImage draw(const ForceDiagramData& d, bool* drawn = nullptr) {
    QImage image(500, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const bool ok = DrawForceDiagram(p, image.size(), d);
    if (drawn)
        *drawn = ok;
    return image;
}

}  // namespace

// Shear of V1 = 500 .. V5 = 50 on a 32 m span, image 500×400: base = 200,
// ys = (200 − 100) / 500 = 0.2, xs = 400 / 32 = 12.5 px/m. The left half lies above the axis
// (−500 at the support reaches y = 100), the right half below (500 at x = 450, y = 300).
TEST(ForceDiagram, ShearScaleOffsetAndSigns) {
    const ForceDiagramData d{
        ForceKind::Shear, {500, 400, 300, 200, 50}, 32, QStringLiteral("剪力")};
    ForceFrame frame;
    ASSERT_TRUE(ForceDiagramFrame(d, QSize(500, 400), frame));
    EXPECT_EQ(frame.base, 200);
    EXPECT_DOUBLE_EQ(frame.ys, 0.2);
    const QImage image = draw(d);
    EXPECT_EQ(image.pixelColor(60, 150), kYellow);  // left half filled above the axis
    EXPECT_EQ(image.pixelColor(60, 250), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(440, 250), kYellow);  // right half below it
    EXPECT_EQ(image.pixelColor(440, 150), QColor(Qt::white));
    // The outline reaches y(−500) = 100 at the support and y(500) = 300 at the far support.
    EXPECT_EQ(image.pixelColor(50, 101), kDiagramRed);
    EXPECT_EQ(image.pixelColor(450, 299), kDiagramRed);
    EXPECT_NE(image.pixelColor(50, 95), kDiagramRed);
}

// A moment diagram puts its baseline at H div 4 = 100 with ys = (400 − 200) / 2000 = 0.1:
// the mid-span moment 2000 reaches y = 300 at x = 250.
TEST(ForceDiagram, MomentBaselineAndExtreme) {
    const ForceDiagramData d{ForceKind::Moment, {0, 900, 1500, 1900, 2000}, 32, QString()};
    ForceFrame frame;
    ASSERT_TRUE(ForceDiagramFrame(d, QSize(500, 400), frame));
    EXPECT_EQ(frame.base, 100);
    EXPECT_DOUBLE_EQ(frame.ys, 0.1);
    const QImage image = draw(d);
    EXPECT_EQ(image.pixelColor(250, 299), kDiagramRed);
    EXPECT_EQ(image.pixelColor(245, 250), kYellow);
    EXPECT_EQ(image.pixelColor(250, 310), QColor(Qt::white));
}

// All forces 0, or no span: nothing to scale by, nothing drawn, no division by zero.
TEST(ForceDiagram, ZeroReferenceDrawsNothing) {
    for (const ForceDiagramData& d :
         {ForceDiagramData{ForceKind::Moment, {0, 5, 7, 3, 0}, 32, QStringLiteral("t")},
          ForceDiagramData{ForceKind::Shear, {500, 1, 1, 1, 50}, 0, QStringLiteral("t")}}) {
        bool drawn = true;
        const QImage image = draw(d, &drawn);
        EXPECT_FALSE(drawn);
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white));
    }
}
