// The main window's input pictures: blanking an image, the transverse layout, the section
// outline and the tendon layouts, and the redraw when their panels change size. The drawing
// itself is in Diagrams.cpp; this file reads the project and hands the pictures over.
#include <QHeaderView>
#include <QPainter>
#include <QScopeGuard>
#include <QTableView>
#include <QTreeWidget>
#include <QVariant>

#include "main/forms/ImageCanvas.h"
#include "main/mainform/TFrm_Main.h"
#include "main/project/MainFormRules.h"
#include "main/project/SettingsRows.h"
#include "main/views/DiagramData.h"
#include "main/views/Diagrams.h"
#include "platform/ui/MessageBox.h"

namespace {

namespace views = vantry::views;

// Set while Panel8Resize redraws the input picture of the node on show.
constexpr const char* kRedrawOnResize = "redrawOnResize";

}  // namespace

// Paints the cleared look over the whole picture, then ends the painter before asking the canvas
// to repaint, so the repaint shows the finished picture.
void TFrm_Main::ClearImage(vantry::ui::ImageCanvas* image) {
    QPainter painter(&image->picture());
    views::ClearDiagram(painter, image->picture().size());
    painter.end();
    image->update();
}

// Paints over whatever the picture already holds; callers that want a blank background call
// ClearImage first. The drawing call takes upperY before lowerY, the reverse of this method's
// parameter order.
void TFrm_Main::DrawTransverseLayout(vantry::ui::ImageCanvas* image, int margin, int span,
                                     int lowerY, int upperY) {
    const views::TransverseData data = views::LoadTransverse(ADOConnection1(), span);
    QPainter painter(&image->picture());
    views::DrawTransverseLayout(painter, image->picture().size(), data, margin, upperY, lowerY);
    painter.end();
    image->update();
}

void TFrm_Main::DrawSectionShape(const QString& table, vantry::ui::ImageCanvas* image) {
    const std::vector<views::NodeLine> lines = views::LoadNodeLines(ADOConnection1(), table);
    QPainter painter(&image->picture());
    views::DrawSectionShape(painter, image->picture().size(), lines, views::SectionCaption(table));
    painter.end();
    image->update();
}

// Always draws into Image3, which is blanked first. A project with no sections therefore keeps a
// blank picture. The layers and parameters depend on both the girder kind and the tendon method
// read from the control row.
void TFrm_Main::DrawTendonLayoutDesign(int girderKind) {
    ClearImage(Image3);
    QSqlDatabase db = ADOConnection1();
    if (views::SectionCount(db) == 0)
        return;
    const views::TendonControl control = views::LoadTendonControl(db);
    const std::vector<views::ChangePoint> points = views::LoadChangePoints(db);
    const std::vector<views::DesignLayer> layers =
        views::LoadDesignLayers(db, girderKind, control.method);
    const views::DesignParams params = views::LoadDesignParams(db, girderKind, control.method);
    // The anchor rows the deck counts too; a bend-up count below 1 bends each layer up as one
    // group.
    const int anchors =
        params.postTensioned ? vantry::AnchorRowCount(db, girderKind, params.perBend) : 0;
    // The painter is created only after all the data is loaded, so a load that throws leaves
    // Image3 blank rather than half drawn.
    QPainter painter(&Image3->picture());
    const views::DesignOutcome outcome = views::DrawTendonLayoutDesign(
        painter, Image3->picture().size(), points, layers, params, anchors,
        views::TendonCaption(girderKind, control.sameReinforcement));
    painter.end();
    Image3->update();
    // The box answers a drawing request; a redraw on resize keeps the warning in the picture.
    if (!outcome.anchorsFit && !property(kRedrawOnResize).toBool())
        vantry::ui::Inform(this, views::AnchorsDoNotFitText());
}

// The same mode value selects the tendons and the caption. With TendonMethod::Other no tendons are
// loaded, and the change points are drawn with an empty tendon list.
void TFrm_Main::DrawTendonLayoutCheck(int mode, vantry::ui::ImageCanvas* image) {
    ClearImage(image);
    QSqlDatabase db = ADOConnection1();
    if (views::SectionCount(db) == 0)
        return;
    const views::TendonControl control = views::LoadTendonControl(db);
    const std::vector<views::ChangePoint> points = views::LoadChangePoints(db);
    const std::vector<views::CheckTendon> tendons =
        control.method == views::TendonMethod::Other
            ? std::vector<views::CheckTendon>()
            : views::LoadCheckTendons(db, mode, control.method);
    QPainter painter(&image->picture());
    views::DrawTendonLayoutCheck(painter, image->picture().size(), mode, points, tendons,
                                 control.method,
                                 views::TendonCaption(mode, control.sameReinforcement));
    painter.end();
    image->update();
}

// Redraws the input picture for the node selected in the input tree, then the section picture. The
// kRedrawOnResize property tells DrawTendonLayoutDesign not to raise its anchor box while this
// runs.
void TFrm_Main::Panel8Resize() {
    ResetImageBitmaps();
    setProperty(kRedrawOnResize, true);
    // The guard clears the property on every exit: the early return, an exception, or the normal
    // end.
    const auto done = qScopeGuard([this] { setProperty(kRedrawOnResize, false); });
    if (FProjectOpen && !FComputing) {
        // Stored in FCurrentNode because Panel12Resize matches on it next.
        FCurrentNode = TreeView1->currentItem();
        if (!FCurrentNode)
            return;
        QSqlDatabase db = ADOConnection1();
        const QString node = FCurrentNode->text(0);
        // Only prestressed projects get a tendon picture. Design mode draws the design layout and
        // check mode draws the check layout, both into Image3.
        const auto tendonLayout = [&](int kind) {
            const views::TendonControl control = views::LoadTendonControl(db);
            if (!control.prestressed)
                return;
            if (control.design)
                DrawTendonLayoutDesign(kind);
            else
                DrawTendonLayoutCheck(kind, Image3);
        };
        if (node == QStringLiteral("横向布置") || node == QStringLiteral("主跨横向布置")) {
            // With a girder count of 0 nothing is drawn for the transverse nodes.
            if (vantry::ReadTransverseInfoRow(db).girderCount.toInt() != 0) {
                ClearImage(Image3);
                // Margin 50 and span 2. For a 400-pixel-high Image3, lowerY is 350 and upperY is
                // 50.
                DrawTransverseLayout(Image3, 50, 2, Image3->height() - 50, 50);
            }
        } else if (node == QStringLiteral("边梁预应力钢筋布置图") ||
                   node == QStringLiteral("主梁预应力钢筋布置图")) {
            // Edge-girder and main-girder nodes both use kind 1.
            tendonLayout(1);
        } else if (node == QStringLiteral("中梁预应力钢筋布置图")) {
            // Middle-girder nodes use kind 2.
            tendonLayout(2);
        } else {
            // Every other node gets the transverse layout, drawn without clearing and without the
            // girder-count check.
            DrawTransverseLayout(Image3, 50, 2, Image3->height() - 50, 50);
        }
    }
    // Not reached when the input tree has no current item, because of the early return above.
    Panel12Resize();
}

// Draws the section outline only when the current node is one of the section-class nodes. For
// example, with 3 sections and the current node "第2类截面参数", the loop matches at i=2 and draws the
// table named by FLastInputNode's text, provided that table exists.
void TFrm_Main::Panel12Resize() {
    Image5->resetBitmap();
    if (!FLastInputNode)
        return;
    const int sections = views::SectionCount(ADOConnection1());
    for (int i = 1; i <= sections; ++i) {
        if (!FCurrentNode)
            return;
        // A node-line table not written yet: the click on its node has said so; a resize
        // does not say it again.
        if (FCurrentNode->text(0) == QStringLiteral("第%1类截面参数").arg(i) &&
            TableExists(FLastInputNode->text(0)))
            DrawSectionShape(FLastInputNode->text(0), Image5);
    }
}

// Only check-mode projects get these titles; design-mode grids keep their own headers.
void TFrm_Main::TitleTendonInfoColumns() {
    const views::TendonControl control = views::LoadTendonControl(ADOConnection1());
    if (control.design)
        return;
    QHeaderView* header = DBGrid1->horizontalHeader();
    auto* model = DBGrid1->model();
    if (!model)
        return;
    auto title = [&](int column, int width, const QString& text) {
        // Columns past the model's count are skipped, so a narrower query leaves the grid as it
        // is.
        if (column >= model->columnCount())
            return;
        DBGrid1->setColumnWidth(column, width);
        // An empty text only sets the width and keeps the column's existing header.
        if (!text.isEmpty())
            model->setHeaderData(column, Qt::Horizontal, text);
    };
    if (control.method == views::TendonMethod::Pretensioned) {
        title(1, 60, QStringLiteral("X1(m)"));
        title(2, 60, QStringLiteral("Y1(m)"));
        title(3, 60, QStringLiteral("X2(m)"));
        title(4, 60, QStringLiteral("Y2(m)"));
        title(5, 95, QStringLiteral("钢束面积(m^2)"));
        title(6, 50, QString());
    } else {
        title(1, 57, QStringLiteral("X1(m)"));
        title(2, 57, QStringLiteral("Y1(m)"));
        title(3, 57, QStringLiteral("X2(m)"));
        title(4, 57, QStringLiteral("Y2(m)"));
        title(5, 57, QStringLiteral("半径(m)"));
        title(6, 95, QStringLiteral("钢束面积(m^2)"));
        title(7, 95, QStringLiteral("孔道面积(m^2)"));
        // Column 8 is hidden only when the model has it.
        if (model->columnCount() > 8)
            header->hideSection(8);
        title(9, 65, QString());
    }
}
