// The force diagram along the span: baseline, scale and signs from known values.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "main/testsupport/PictureProbes.h"
#include "main/testsupport/TextFit.h"
#include "main/views/CheckDiagrams.h"
#include "main/views/Diagrams.h"

using namespace vantry::views;
using vantry::testing::TextInk;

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
// ys = (200 − 100) / 500 = 0.2, xs = 400 / 32 = 12.5 px/m. Positive values lie below the
// axis: the left half carries −V1 .. −V5 above it (−500 at the support reaches
// y = 200 − 100 = 100), the right half V5 .. V1 below it (500 at x = 450, y = 300).
TEST(ForceDiagram, ShearScaleOffsetAndSigns) {
    const ForceDiagramData d{
        ForceDiagramKind::Shear, {500, 400, 300, 200, 50}, 32, QStringLiteral("剪力")};
    ForceFrame frame;
    ASSERT_TRUE(ForceDiagramFrame(d, QSize(500, 400), frame));
    EXPECT_EQ(frame.base, 200);
    EXPECT_DOUBLE_EQ(frame.ys, 0.2);
    const auto values = ForceStationValues(d);
    EXPECT_EQ(values[0], -500);  // −V1, the 支点 row negated
    EXPECT_EQ(values[4], -50);
    EXPECT_EQ(values[5], 50);
    EXPECT_EQ(values[9], 500);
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
    const ForceDiagramData d{ForceDiagramKind::Moment, {0, 900, 1500, 1900, 2000}, 32, QString()};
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
         {ForceDiagramData{ForceDiagramKind::Moment, {0, 5, 7, 3, 0}, 32, QStringLiteral("t")},
          ForceDiagramData{ForceDiagramKind::Shear, {500, 1, 1, 1, 50}, 0, QStringLiteral("t")}}) {
        bool drawn = true;
        const QImage image = draw(d, &drawn);
        EXPECT_FALSE(drawn);
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white));
    }
}

namespace {

// The rows (top first) at which a column holds the colour.
std::vector<int> rowsOf(const QImage& image, int x, const QColor& colour) {
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y) == colour)
            rows.push_back(y);
    return rows;
}

QImage blank() {
    QImage image(500, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

const QColor kPurple{128, 0, 128};
const QColor kMaroon{128, 0, 0};

}  // namespace

// Effect 3000 and resistance 4200 at mid-span on 500×400: base = H div 4 = 100, the scale
// uses 4200, so R lies 400 − 200 = 200 px below the base (y = 300) and E five sevenths of
// that (y = 100 + 142.86 → 242). Stations are 50 px apart from x = 50.
TEST(FlexureDiagram, ScaleFromTheLargerMidSpanValue) {
    QImage image = blank();
    {
        QPainter p(&image);
        const FlexureDiagramData d{{3000, 3000, 3000, 3000, 3000},
                                   {4200, 4200, 4200, 4200, 4200},
                                   32,
                                   QStringLiteral("t")};
        EXPECT_TRUE(DrawBendingCapacityDiagram(p, image.size(), d));
    }
    EXPECT_EQ(rowsOf(image, 240, kPurple), std::vector<int>({242}));
    EXPECT_EQ(rowsOf(image, 240, kDiagramGreen), std::vector<int>({300}));
    EXPECT_EQ(image.pixelColor(100, 100), kDiagramBlack);  // the axis
    EXPECT_EQ(image.pixelColor(100, 200), kDiagramBlack);  // a station vertical
    // The support rows are the last rows: stations 1 and 9 carry row 5.
    EXPECT_EQ(FlexureStations({1, 2, 3, 4, 5}), (std::array<double, 9>{5, 4, 3, 2, 1, 2, 3, 4, 5}));
}

// The resistance at the supports, 1190.44912, is written at the right support (x = 450) in a
// 500 px picture: too long to stand there, it ends inside the picture instead of running
// off its edge. y of R at the support: 100 + 1190.44912 · 200 / 4200 = 156.
TEST(FlexureDiagram, ValueAtTheRightSupportStaysInsideThePicture) {
    QImage image = blank();
    {
        QPainter p(&image);
        const FlexureDiagramData d{
            {3000, 3000, 3000, 3000, 0}, {4200, 4200, 4200, 4200, 1190.44912}, 32, QString()};
        EXPECT_TRUE(DrawBendingCapacityDiagram(p, image.size(), d));
    }
    EXPECT_TRUE(TextInk(image, QRect(440, 156, 57, 16), kDiagramGreen));
    EXPECT_FALSE(TextInk(image, QRect(499, 156, 1, 16), kDiagramGreen));
}

// Effect and resistance close together at every station (the usual case of a design that
// passes): each pair of values, the title and the legend stand clear of each other and inside
// the picture, at the diagram's usual size and smaller.
TEST(FlexureDiagram, ValuesStandClearOfEachOther) {
    const FlexureDiagramData d{{3012.5, 2840.25, 2304.75, 1330.5, 0},
                               {3190.75, 3150.5, 2980.25, 2210.75, 1190.44912},
                               32,
                               QStringLiteral("正截面抗弯验算")};
    for (const QSize size : {QSize(500, 400), QSize(760, 420), QSize(400, 260)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        DiagramTexts texts;
        {
            QPainter p(&image);
            EXPECT_TRUE(DrawBendingCapacityDiagram(p, image.size(), d, &texts));
        }
        EXPECT_EQ(texts.size(), 2u + 1u + 18u);  // legend, title, nine stations of E and R
        EXPECT_EQ(vantry::testing::OverlappingTexts(texts).join('\n').toStdString(), "");
        for (const auto& [text, box] : texts)
            EXPECT_TRUE(image.rect().contains(box)) << text.toStdString();
        if (const char* dir = std::getenv("LARKSPAN_WALK_SHOTS"))
            image.save(
                QStringLiteral("%1/flexure-%2.png").arg(QString::fromUtf8(dir)).arg(size.width()));
        // Each value is written in its colour where its box says.
        for (std::size_t i = 3; i < texts.size(); ++i)
            EXPECT_TRUE(TextInk(image, texts[i].second, i % 2 == 1 ? kPurple : kDiagramGreen))
                << texts[i].first.toStdString();
    }
}

// The crack and stress diagrams of a girder whose two curves lie close together and near the
// axis at the supports: every value stands clear of the other values, the station texts, the
// axis captions, the title, the legend and the limits, inside the picture.
TEST(CheckDiagrams, ValuesStandClearOfTheAxisTextsAndOfEachOther) {
    CrackDiagramData crack;
    crack.shortTerm = {-0.35, -4.1, -7.2, -9.3, -10.05};
    crack.longTerm = {-0.42, -4.4, -7.6, -9.8, -10.6};
    crack.prestress = {0.4, 5.0, 9.0, 11.5, 12.4};
    crack.ftk = 2.65;
    crack.span = 29.16;
    crack.title = QStringLiteral("正截面抗裂验算");
    StressDiagramData stress;
    stress.table = QStringLiteral("短暂状况应力验算表");
    stress.bottom = {0.21, 6.8, 10.9, 13.1, 13.8};
    stress.top = {0.18, 0.9, 1.2, 1.5, 1.55};
    stress.fck = 26.8;
    stress.ftk = 2.65;
    stress.span = 29.16;
    stress.title = QStringLiteral("短暂状况应力验算");
    for (const QSize size : {QSize(760, 420), QSize(500, 400)}) {
        for (const bool isCrack : {true, false}) {
            SCOPED_TRACE(std::string(isCrack ? "crack " : "stress ") +
                         std::to_string(size.width()));
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::white);
            DiagramTexts texts;
            {
                QPainter p(&image);
                EXPECT_TRUE(isCrack ? DrawCrackCheckDiagram(p, size, crack, &texts)
                                    : DrawStressCheckDiagram(p, size, stress, &texts));
            }
            if (const char* dir = std::getenv("LARKSPAN_WALK_SHOTS"))
                image.save(QStringLiteral("%1/%2-%3.png")
                               .arg(QString::fromUtf8(dir), isCrack ? "crack" : "stress")
                               .arg(size.width()));
            EXPECT_GE(texts.size(), 9u + 18u);  // stations and values at least
            EXPECT_EQ(vantry::testing::OverlappingTexts(texts).join('\n').toStdString(), "");
            for (const auto& [text, box] : texts)
                EXPECT_TRUE(image.rect().contains(box)) << text.toStdString();
        }
    }
}

// A diagram's title is its name with "图" after it, nothing more.
TEST(DiagramTitle, TheNameFollowedByTu) {
    const std::pair<const char*, const char*> cases[] = {
        {"正截面抗弯验算", "正截面抗弯验算图"},
        {"正截面抗裂验算", "正截面抗裂验算图"},
        {"持久状况应力验算1/4截面砼主压应力", "持久状况应力验算1/4截面砼主压应力图"},
    };
    for (auto [name, title] : cases)
        EXPECT_EQ(DiagramTitleText(QString::fromUtf8(name)), QString::fromUtf8(title)) << name;

    const FlexureDiagramData d{{3012.5, 2840.25, 2304.75, 1330.5, 0},
                               {3190.75, 3150.5, 2980.25, 2210.75, 1190.44912},
                               32,
                               QStringLiteral("正截面抗弯验算")};
    QImage image = blank();
    DiagramTexts texts;
    {
        QPainter p(&image);
        DrawBendingCapacityDiagram(p, image.size(), d, &texts);
    }
    const bool titled = std::any_of(texts.begin(), texts.end(), [](const auto& t) {
        return t.first == QStringLiteral("正截面抗弯验算图");
    });
    EXPECT_TRUE(titled);
}

// All values 0 (no computation) or no span: the axis only.
TEST(FlexureDiagram, ZeroReferenceDrawsTheAxisOnly) {
    for (const double span : {32.0, 0.0}) {
        QImage image = blank();
        const std::array<double, 5> values =
            span > 0 ? std::array<double, 5>{} : std::array<double, 5>{1, 1, 1, 1, 1};
        {
            QPainter p(&image);
            EXPECT_FALSE(
                DrawBendingCapacityDiagram(p, image.size(), {values, values, span, QString()}));
        }
        EXPECT_EQ(image.pixelColor(250, 100), kDiagramBlack);
        EXPECT_TRUE(rowsOf(image, 240, kDiagramGreen).empty());
        EXPECT_TRUE(rowsOf(image, 240, kPurple).empty());
    }
}

// Fully prestressed, σst = −8, σpc = 10: S = 8 − 8.5 = −0.5; σlt = −9: T = 9 − 10 = −1.
// r = 1, ys = (200 − 50) / 1, base 200: S at y = 125, T at y = 50, both above the axis
// (compression), and no allowable-tension line.
TEST(CrackDiagram, FullyPrestressedNetStressesAboveTheAxis) {
    CrackDiagramData d;
    d.shortTerm.fill(-8);
    d.longTerm.fill(-9);
    d.prestress.fill(10);
    d.fullyPrestressed = true;
    d.ftk = 2.4;
    d.span = 32;
    const CrackStations st = CrackNetStresses(d);
    EXPECT_DOUBLE_EQ(st.shortTerm[0], -0.5);
    EXPECT_DOUBLE_EQ(st.longTerm[8], -1);
    EXPECT_TRUE(AllowableTensionText(d).isEmpty());
    QImage image = blank();
    {
        QPainter p(&image);
        EXPECT_TRUE(DrawCrackCheckDiagram(p, image.size(), d));
    }
    EXPECT_EQ(rowsOf(image, 240, kDiagramBlue), std::vector<int>({125}));
    EXPECT_EQ(rowsOf(image, 240, kMaroon), std::vector<int>({50}));
    EXPECT_TRUE(rowsOf(image, 100, kDiagramRed).empty());
    EXPECT_EQ(image.pixelColor(300, 200), kDiagramGreen);  // span axis
}

// Partially prestressed with C40 (ftk 2.40): S = 8 − 10 = −2, r = 2, ys = 75; the allowable
// tension 0.7 × 2.40 = 1.68 lies below the axis at y = 200 + 126 = 326.
TEST(CrackDiagram, AllowableTensionLineForPartialPrestress) {
    CrackDiagramData d;
    d.shortTerm.fill(-8);
    d.longTerm.fill(-9);
    d.prestress.fill(10);
    d.ftk = 2.40;
    d.span = 32;
    EXPECT_EQ(AllowableTensionText(d), QStringLiteral("规范容许拉应力1.68"));
    QImage image = blank();
    {
        QPainter p(&image);
        EXPECT_TRUE(DrawCrackCheckDiagram(p, image.size(), d));
    }
    EXPECT_EQ(rowsOf(image, 100, kDiagramRed), std::vector<int>({326}));
    EXPECT_EQ(rowsOf(image, 240, kDiagramBlue), std::vector<int>({50}));
}

TEST(CrackDiagram, ZeroStressesDrawTheAxesOnly) {
    CrackDiagramData d;
    d.span = 32;
    d.ftk = 2.4;
    QImage image = blank();
    {
        QPainter p(&image);
        EXPECT_FALSE(DrawCrackCheckDiagram(p, image.size(), d));
    }
    EXPECT_EQ(image.pixelColor(50, 100), kDiagramGreen);
    EXPECT_EQ(image.pixelColor(300, 200), kDiagramGreen);
    EXPECT_TRUE(rowsOf(image, 240, kDiagramBlue).empty());
    EXPECT_TRUE(rowsOf(image, 100, kDiagramRed).empty());
}

// C50: fck 32.4, ftk 2.65: 0.5 × 32.4 = 16.2, 0.7 × 32.4 = 22.68, 1.15 × 2.65 = 3.0475,
// each with six decimals.
TEST(StressDiagram, LimitTextsBySituation) {
    EXPECT_EQ(StressLimitTexts(QStringLiteral("持久状况应力验算表"), 32.4, 2.65),
              QStringList({QStringLiteral("持久状况受压区混凝土最大压应力不超过16.200000")}));
    EXPECT_EQ(StressLimitTexts(QStringLiteral("短暂状况应力验算表"), 32.4, 2.65),
              QStringList({QStringLiteral("短暂状况受压区混凝土最大压应力不超过22.680000"),
                           QStringLiteral("短暂状况受拉区混凝土最大拉应力不超过3.047500")}));
}

// Top 5 drawn upward (y = 200 − 5 × 30 = 50), bottom −2 drawn at 200 + (−2) × 30 = 140.
TEST(StressDiagram, TopUpwardBottomDownward) {
    StressDiagramData d;
    d.table = QStringLiteral("持久状况应力验算表");
    d.top.fill(5);
    d.bottom.fill(-2);
    d.fck = 32.4;
    d.span = 32;
    QImage image = blank();
    {
        QPainter p(&image);
        EXPECT_TRUE(DrawStressCheckDiagram(p, image.size(), d));
    }
    EXPECT_EQ(rowsOf(image, 240, kDiagramRed), std::vector<int>({50}));
    EXPECT_EQ(rowsOf(image, 240, kDiagramBlue), std::vector<int>({140}));
    d.top.fill(0);
    d.bottom.fill(0);
    QImage zero = blank();
    {
        QPainter p(&zero);
        EXPECT_FALSE(DrawStressCheckDiagram(p, zero.size(), d));
    }
    EXPECT_TRUE(rowsOf(zero, 240, kDiagramRed).empty());
    EXPECT_EQ(zero.pixelColor(50, 100), kDiagramGreen);
}

// The fixed captions of the three check diagrams at 500×400 (kMargin 50, base of the crack
// and stress diagrams H/2 = 200): each is among the diagram's texts and its ink, in its
// colour, starts where the diagram puts it: the vertical axis' captions 14 px right of it
// (x 64) at its top and bottom, the legend lines in the bottom right corner 15 px apart
// (x = W − 130, W − 215, W − 163; y = H − 30, H − 15), the span axis' caption 5 px below the
// axis (y = 205), ending 2 px inside the right edge (four characters of about 11 px:
// x = 500 − 2 − 43 ≈ 455). The box each text is reported with starts there too, within 3 px
// (the caption's ink alone does not tell it from the green station text beside it).
TEST(CheckDiagrams, FixedCaptionsInTheirPlacesAndColours) {
    struct Caption {
        const char* text;
        QPoint at;  // top left of the text
        QColor colour;
    };
    const QColor green = kDiagramGreen;
    const Caption flexure[] = {
        {"绿色线段代表结构抗力", {370, 370}, green},
        {"紫色线段代表作用效应", {370, 385}, kPurple},
    };
    const Caption crack[] = {
        {"压应力", {64, 28}, green},
        {"拉应力", {64, 362}, green},
        {"主梁位置", {456, 205}, green},
        {"蓝色代表短期效应组合截面下缘正应力", {285, 370}, kDiagramBlue},
        {"栗色代表长期效应组合截面下缘正应力", {285, 385}, kMaroon},
    };
    const Caption stress[] = {
        {"截面上缘", {64, 22}, green},
        {"截面下缘", {64, 370}, green},
        {"主梁位置", {456, 205}, green},
        {"红色线段代表截面上缘正应力", {337, 370}, kDiagramRed},
        {"蓝色线段代表截面下缘正应力", {337, 385}, kDiagramBlue},
    };
    const auto check = [](const char* diagram, const auto& captions, const auto& draw) {
        SCOPED_TRACE(diagram);
        QImage image = blank();
        DiagramTexts texts;
        {
            QPainter p(&image);
            draw(p, image.size(), texts);
        }
        for (const Caption& c : captions) {
            const QString text = QString::fromUtf8(c.text);
            const auto reported = std::find_if(texts.begin(), texts.end(),
                                               [&](const auto& t) { return t.first == text; });
            ASSERT_NE(reported, texts.end()) << c.text;
            EXPECT_LE((reported->second.topLeft() - c.at).manhattanLength(), 3)
                << c.text << " reported at " << reported->second.x() << "," << reported->second.y();
            // The first character, give or take a few pixels.
            EXPECT_TRUE(TextInk(image, QRect(c.at - QPoint(2, 2), QSize(16, 16)), c.colour))
                << c.text;
        }
    };
    check("flexure", flexure, [](QPainter& p, QSize s, DiagramTexts& t) {
        const FlexureDiagramData d{{3000, 3000, 3000, 3000, 3000},
                                   {4200, 4200, 4200, 4200, 4200},
                                   32,
                                   QStringLiteral("t")};
        DrawBendingCapacityDiagram(p, s, d, &t);
    });
    check("crack", crack, [](QPainter& p, QSize s, DiagramTexts& t) {
        CrackDiagramData d;
        d.span = 32;
        d.ftk = 2.4;
        DrawCrackCheckDiagram(p, s, d, &t);
    });
    check("stress", stress, [](QPainter& p, QSize s, DiagramTexts& t) {
        StressDiagramData d;
        d.table = QStringLiteral("持久状况应力验算表");
        d.span = 32;
        DrawStressCheckDiagram(p, s, d, &t);
    });
}
