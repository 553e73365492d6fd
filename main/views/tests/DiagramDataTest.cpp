// The input pictures' data read from the example projects, and every picture drawn from it.
// With LARKSPAN_DIAGRAM_SHOTS naming a folder, the pictures are also saved there to be looked
// at.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <filesystem>

#include "main/project/MainFormRules.h"
#include "main/project/ProjectDb.h"
#include "main/testsupport/PictureProbes.h"
#include "main/views/DiagramData.h"

namespace fs = std::filesystem;
using namespace vantry::views;

namespace {

using vantry::testing::AnyColour;
using vantry::testing::TextInk;

class ExampleProject : public ::testing::Test {
  protected:
    void Open(const char* name) {
        const fs::path source = fs::path(LARKSPAN_BIN_DIR) / "examples" / name;
        ASSERT_TRUE(fs::exists(source)) << source;
        dir_ = fs::temp_directory_path() / ("diagram_data_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        const fs::path copy = dir_ / name;
        fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
        name_ = name;
        db_ = vantry::OpenProjectDatabase(QString::fromStdString(copy.string()),
                                          QStringLiteral("diagram_data"));
    }
    void TearDown() override {
        db_ = QSqlDatabase();
        vantry::CloseProjectDatabase(QStringLiteral("diagram_data"));
        fs::remove_all(dir_);
    }
    // Saved for looking at when asked for.
    void Keep(const QImage& image, const QString& what) {
        const QByteArray folder = qgetenv("LARKSPAN_DIAGRAM_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(QString::fromLocal8Bit(folder));
        image.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') +
                   QString::fromStdString(name_) + QLatin1Char('_') + what + ".png");
    }
    template <typename Draw>
    QImage Picture(QSize size, Draw draw) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        draw(p, size);
        return image;
    }

    fs::path dir_;
    std::string name_;
    QSqlDatabase db_;
};

}  // namespace

// The T girder: five girders 2.2 m apart with 1.1 m overhangs under a 9 m carriageway; three
// change points of a 2.0 m girder; post-tensioned layers at 0.12, 0.25, 0.38 m.
TEST_F(ExampleProject, TGirderDataAndPictures) {
    Open("tgirder30.vty");
    const TransverseData t = LoadTransverse(db_, 2);
    EXPECT_EQ(t.n, 5);
    EXPECT_DOUBLE_EQ(t.f, 9.0);
    EXPECT_DOUBLE_EQ(t.t, 0.25);
    EXPECT_DOUBLE_EQ(t.v, 1.1);
    EXPECT_DOUBLE_EQ(t.u, 2.2);
    EXPECT_DOUBLE_EQ(t.p, 2.2);

    const std::vector<ChangePoint> points = LoadChangePoints(db_);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_DOUBLE_EQ(points[1].x, 3.6);
    EXPECT_DOUBLE_EQ(points[2].x, 14.6);
    for (const auto& p : points)
        EXPECT_DOUBLE_EQ(p.height, 2.0);

    const std::vector<NodeLine> section = LoadNodeLines(db_, QStringLiteral("第2类截面参数"));
    ASSERT_EQ(section.size(), 6u);
    EXPECT_DOUBLE_EQ(section[2].width, 0.2);
    EXPECT_DOUBLE_EQ(section.back().height, 2.0);
    EXPECT_EQ(SectionCount(db_), 2);

    const TendonControl control = LoadTendonControl(db_);
    EXPECT_TRUE(control.prestressed);
    EXPECT_TRUE(control.design);
    EXPECT_EQ(control.method, TendonMethod::PostTensioned);
    EXPECT_FALSE(control.sameReinforcement);
    const std::vector<DesignLayer> layers = LoadDesignLayers(db_, 1, control.method);
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_DOUBLE_EQ(layers[0].centroid, 0.12);
    const DesignParams params = LoadDesignParams(db_, 1, control.method);
    EXPECT_EQ(params.perBend, 2);
    EXPECT_DOUBLE_EQ(params.anchorSpacing, 0.35);

    const QSize page(816, 171 * 2);
    const QImage transverse = Picture(page, [&](QPainter& p, QSize s) {
        DrawTransverseLayout(p, s, t, 50, 50, s.height() - 50);
    });
    Keep(transverse, "transverse");
    // Deck 11.0 m wide (last axis 9.9 + overhang 1.1) over 816 − 100 px: g = 716 / 11; the
    // deck line at c + 50 = 100 ends at 50 + 716 = 766, the middle girder's axis stands at
    // 50 + 5.5·g = 408 down to b = 292, named 梁3 in blue below it.
    EXPECT_TRUE(AnyColour(transverse, QRect(60, 100, 1, 1), kDiagramBlack));
    EXPECT_TRUE(AnyColour(transverse, QRect(764, 100, 1, 1), kDiagramBlack));
    EXPECT_FALSE(AnyColour(transverse, QRect(768, 100, 5, 1), kDiagramBlack));
    EXPECT_TRUE(AnyColour(transverse, QRect(407, 200, 2, 1), kDiagramBlack));
    EXPECT_TRUE(TextInk(transverse, QRect(399, 295, 30, 20), kDiagramBlue));
    EXPECT_FALSE(TextInk(transverse, QRect(430, 295, 60, 20), kDiagramBlue));  // no name there
    for (int kind = 1; kind <= 2; ++kind) {
        const std::vector<DesignLayer> kindLayers = LoadDesignLayers(db_, kind, control.method);
        const int anchors = vantry::AnchorRowCount(db_, kind, params.perBend);
        DesignOutcome outcome;
        const QImage design = Picture(page, [&](QPainter& p, QSize s) {
            outcome = DrawTendonLayoutDesign(p, s, points, kindLayers,
                                             LoadDesignParams(db_, kind, control.method), anchors,
                                             TendonCaption(kind, false));
        });
        Keep(design, QStringLiteral("design%1").arg(kind));
        EXPECT_TRUE(outcome.anchorsFit);
        EXPECT_EQ(outcome.badBends, 0);
    }
    for (int mode = 1; mode <= 4; ++mode) {
        const std::vector<CheckTendon> tendons = LoadCheckTendons(db_, mode, control.method);
        EXPECT_FALSE(tendons.empty());
        std::vector<int> warned;
        const QImage check = Picture(mode <= 2 ? page : QSize(500, 200), [&](QPainter& p, QSize s) {
            warned = DrawTendonLayoutCheck(p, s, mode, points, tendons, control.method,
                                           TendonCaption(mode, false));
        });
        Keep(check, QStringLiteral("check%1").arg(mode));
        EXPECT_TRUE(warned.empty()) << mode;
    }
    for (int type = 1; type <= 2; ++type) {
        const QString table = QStringLiteral("第%1类截面参数").arg(type);
        const QImage shape = Picture(QSize(300, 300), [&](QPainter& p, QSize s) {
            DrawSectionShape(p, s, LoadNodeLines(db_, table), SectionCaption(table));
        });
        Keep(shape, QStringLiteral("section%1").arg(type));
    }
}

TEST_F(ExampleProject, SlabDataAndPictures) {
    Open("slab10.vty");
    const TransverseData t = LoadTransverse(db_, 2);
    EXPECT_GT(t.n, 0);
    EXPECT_FALSE(LoadTendonControl(db_).prestressed);
    const QImage transverse = Picture(QSize(816, 342), [&](QPainter& p, QSize s) {
        DrawTransverseLayout(p, s, t, 50, 50, s.height() - 50);
    });
    Keep(transverse, "transverse");
    // Eight axes 1 m apart from 0.5, deck 8.0 m: g = 716 / 8 = 89.5; the first axis at
    // 50 + 0.5·g = 94, the last at 50 + 7.5·g = 721, the deck line ends at 766.
    EXPECT_TRUE(AnyColour(transverse, QRect(93, 200, 2, 1), kDiagramBlack));
    EXPECT_TRUE(AnyColour(transverse, QRect(720, 200, 2, 1), kDiagramBlack));
    EXPECT_FALSE(AnyColour(transverse, QRect(768, 100, 5, 1), kDiagramBlack));
    const QImage shape = Picture(QSize(300, 300), [&](QPainter& p, QSize s) {
        DrawSectionShape(p, s, LoadNodeLines(db_, QStringLiteral("第1类截面参数")),
                         SectionCaption(QStringLiteral("第1类截面参数")));
    });
    Keep(shape, "section1");
    // Height 0.55, widest 0.99 on 300×300: s = min(205 / 0.99, 205 / 0.55) = 207.07, centre
    // 150, y0 = (300 − 113.9) / 2 + 113.9 = 206.9. The web 0.39 wide stands at
    // 150 − 40.4 = 109 at y(0.3) = 144; beside it, under the top flange, nothing.
    EXPECT_TRUE(AnyColour(shape, QRect(108, 143, 3, 3), kDiagramRed));
    EXPECT_TRUE(AnyColour(shape, QRect(189, 143, 3, 3), kDiagramRed));
    EXPECT_FALSE(AnyColour(shape, QRect(70, 130, 20, 30), kDiagramRed));
    // The bottom flange's edge, 0.99 wide, at 150 − 102.5 = 47 between y(0) and y(0.08).
    EXPECT_TRUE(AnyColour(shape, QRect(46, 195, 3, 3), kDiagramRed));
}
