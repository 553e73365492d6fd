// The main window's input pictures on the example T girder: anchor counts of the project
// drawn, the transverse layout redrawn on resize, the check layout drawn into a dialog's image.
#include <QApplication>
#include <filesystem>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "main/engineio/DeckRecords.h"
#include "main/forms/DialogHost.h"
#include "main/forms/ImageCanvas.h"
#include "main/mainform/DialogLaunchers.h"
#include "main/project/ProjectDb.h"
#include "main/project/SettingsRows.h"
#include "main/testsupport/MainFormTestSupport.h"
#include "main/views/DiagramData.h"
#include "main/views/Diagrams.h"

namespace fs = std::filesystem;

namespace vantry {
namespace {

bool anyColour(const QImage& image, const QColor& c) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == c)
                return true;
    return false;
}

class MainDiagramsTest : public testing::MainFormTest {
  protected:
    // The example, changed by sql first when given.
    void OpenTGirder(std::string_view sql = {}) {
        const fs::path source = fs::path(LARKSPAN_BIN_DIR) / "examples" / "tgirder30.vty";
        ASSERT_TRUE(fs::exists(source)) << source;
        const fs::path project = dir_ / "tgirder30.vty";
        fs::copy_file(source, project);
        if (!sql.empty())
            testing::ExecSql(project, sql);
        CreateForm();
        form_->show();
        ASSERT_TRUE(form_->OpenCommandLineProject(
            {QStringLiteral("Girdova"), QString::fromStdString(project.string())}));
        ASSERT_TRUE(Driver().projectOpen());
    }
};

// Edge girder: three layers of 2 tendons bent up 2 at a time → 1 + 1 + 1 = 3 anchors;
// middle girder: two layers → 2. The drawing takes the count the deck writes
// (AnchorRowCount).
TEST_F(MainDiagramsTest, AnchorCountsAreThoseOfTheProjectDrawn) {
    OpenTGirder();
    QSqlDatabase db = form_->ADOConnection1();
    const vantry::engineio::TendonRecords tendons(db, vantry::ReadControlRow(db),
                                                  vantry::LongitudinalRow{});
    EXPECT_EQ(tendons.anchorCount(1), 3);
    EXPECT_EQ(tendons.anchorCount(2), 2);

    // The window's picture is the layout drawn with the count above, and the other kind's
    // count would move the anchors (the comparison tells the two apart).
    const views::TendonControl control = views::LoadTendonControl(db);
    const std::vector<views::ChangePoint> points = views::LoadChangePoints(db);
    const auto drawnWith = [&](int kind, int anchors) {
        QImage image = Driver().inputPicture();
        QPainter painter(&image);
        views::DrawTendonLayoutDesign(painter, image.size(), points,
                                      views::LoadDesignLayers(db, kind, control.method),
                                      views::LoadDesignParams(db, kind, control.method), anchors,
                                      views::TendonCaption(kind, control.sameReinforcement));
        return image;
    };
    for (const auto& [kind, anchors, other] : {std::tuple{1, 3, 2}, std::tuple{2, 2, 3}}) {
        SCOPED_TRACE(kind);
        form_->DrawTendonLayoutDesign(kind);
        const QImage shown = Driver().inputPicture();
        EXPECT_TRUE(anyColour(shown, views::kDiagramRed));
        EXPECT_TRUE(shown == drawnWith(kind, anchors));
        EXPECT_FALSE(shown == drawnWith(kind, other));
    }
    EXPECT_TRUE(messages_.messages().empty());
}

// 配筋信息 stores a bend-up count of 0 or less as typed: no group count divides by it, each
// layer is bent up as one group (edge girder 3 anchors, middle girder 2), and the drawing
// ends without failure or message.
TEST_F(MainDiagramsTest, ABendUpCountOfZeroOrLessDrawsOneGroupPerLayer) {
    OpenTGirder();
    QSqlDatabase db = form_->ADOConnection1();
    const views::TendonControl control = views::LoadTendonControl(db);
    const std::vector<views::ChangePoint> points = views::LoadChangePoints(db);
    for (const char* bends : {"0", "-1"}) {
        SCOPED_TRACE(bends);
        Exec(db, QStringLiteral("update 预应力筋设计 set 预应力钢束每次起弯数=%1")
                     .arg(QString::fromUtf8(bends)));
        for (const auto& [kind, anchors] : {std::pair{1, 3}, std::pair{2, 2}}) {
            SCOPED_TRACE(kind);
            form_->DrawTendonLayoutDesign(kind);
            const QImage shown = Driver().inputPicture();
            EXPECT_TRUE(anyColour(shown, views::kDiagramRed));
            // Drawn afresh on a cleared picture, not over the shown one: a stroke the window
            // drew beyond the expected drawing shows as a difference.
            QImage expected = shown;
            QPainter painter(&expected);
            views::ClearDiagram(painter, expected.size());
            views::DrawTendonLayoutDesign(
                painter, expected.size(), points, views::LoadDesignLayers(db, kind, control.method),
                views::LoadDesignParams(db, kind, control.method), anchors,
                views::TendonCaption(kind, control.sameReinforcement));
            painter.end();
            EXPECT_TRUE(shown == expected);
        }
    }
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
}

TEST_F(MainDiagramsTest, ResizeRedrawsTheTransverseLayoutOfTheSelectedNode) {
    OpenTGirder();
    QTreeWidgetItem* node = Driver().inputNode(QStringLiteral("主控信息"));
    ASSERT_NE(node, nullptr);
    Driver().clickInputNode(node);  // lays out the input page for the node
    QApplication::processEvents();
    const QImage drawn = Driver().inputPicture();
    // The girder names are blue, the gap widths red.
    ASSERT_TRUE(anyColour(drawn, views::kDiagramBlue));
    ASSERT_TRUE(anyColour(drawn, views::kDiagramRed));
    Driver().blankInputPicture();
    form_->Panel8Resize();
    ASSERT_GT(Driver().inputPicture().height(), 100);
    // The redraw puts back the layout the click drew, pixel for pixel.
    EXPECT_TRUE(Driver().inputPicture() == drawn);

    // While a computation runs the images are blanked and nothing is drawn on the input
    // picture.
    Driver().setComputing(true);
    form_->Panel8Resize();
    EXPECT_FALSE(anyColour(Driver().inputPicture(), views::kDiagramBlue));
    Driver().setComputing(false);
}

// Anchors 5 m apart cannot fit on a 2 m girder: the box comes once for the node's drawing,
// not again for each resize that redraws it (the warning stays in the picture). The open
// shows the edge girder's layout, a drawing of its own.
TEST_F(MainDiagramsTest, AnchorsThatDoNotFitAreReportedOncePerDrawing) {
    OpenTGirder("UPDATE [预应力筋设计] SET [边梁锚头中心竖向最小间距]=5;");
    EXPECT_EQ(messages_.texts(), QStringList{views::AnchorsDoNotFitText()});
    messages_.clear();
    QTreeWidgetItem* node = Driver().inputNode(QStringLiteral("边梁预应力钢筋布置图"));
    ASSERT_NE(node, nullptr);
    Driver().clickInputNode(node);
    EXPECT_EQ(messages_.texts(), QStringList{views::AnchorsDoNotFitText()});
    messages_.clear();
    QApplication::processEvents();
    form_->Panel8Resize();
    form_->Panel8Resize();
    EXPECT_TRUE(messages_.messages().empty()) << messages_.texts().join('\n').toStdString();
    EXPECT_TRUE(anyColour(Driver().inputPicture(), views::kDiagramRed));
    // A new drawing request warns again.
    form_->DrawTendonLayoutDesign(1);
    EXPECT_EQ(messages_.texts(), QStringList{views::AnchorsDoNotFitText()});
}

TEST_F(MainDiagramsTest, CheckLayoutDrawsIntoADialogsImage) {
    OpenTGirder();
    ui::ImageCanvas canvas;
    canvas.resize(400, 160);
    canvas.resetBitmap();
    MainFormHost(*form_)->drawTendonLayoutInto(3, &canvas);
    EXPECT_TRUE(anyColour(canvas.picture(), views::kDiagramRed));
    EXPECT_TRUE(anyColour(canvas.picture(), views::kDiagramGreen));  // labels and caption
}

}  // namespace
}  // namespace vantry
