// The result diagrams on the picture below the result grid (Image2), for the node the pane
// shows: each reads its rows through the readers of CheckDiagramData.h and draws with the
// plain routines of CheckDiagrams.h and ProfileDiagrams.h. A missing table, column or row
// throws DatabaseError after the picture was cleared; the caller's handler shows it.
#include <QComboBox>
#include <QPainter>

#include "main/forms/ImageCanvas.h"
#include "main/mainform/ResultPane.h"
#include "main/project/ConcreteStrength.h"
#include "main/views/CheckDiagramData.h"
#include "main/views/CheckDiagrams.h"
#include "main/views/Diagrams.h"
#include "main/views/ProfileDiagrams.h"

using namespace vantry::views;
using vantry::ConcreteStrength;
using vantry::GirderConcreteStrength;

namespace {

void Clear(vantry::ui::ImageCanvas* image) {
    QPainter painter(&image->picture());
    ClearDiagram(painter, image->picture().size());
    painter.end();
    image->update();
}

// Paints one routine on the cleared picture and shows it.
template <typename Draw>
void Paint(vantry::ui::ImageCanvas* image, Draw&& draw) {
    QPainter painter(&image->picture());
    draw(painter, image->picture().size());
    painter.end();
    image->update();
}

}  // namespace

void ResultPane::drawInfluenceLine() {
    Clear(Image2);
    const QString& girder = shown_->text;
    InfluenceLineData d = LoadInfluenceLine(connection(), girder);
    d.title =
        girder + (shown_->parent.isEmpty() ? QStringLiteral("横向分配影响线") : shown_->parent);
    Paint(Image2, [&](QPainter& p, QSize s) { vantry::views::DrawInfluenceLine(p, s, d); });
}

void ResultPane::drawForceDiagram() {
    Clear(Image2);
    if (!shown_)
        return;
    const QString combination = ComboBox1->currentText();
    const QString& girder = shown_->parent;
    std::optional<ForceDiagramData> d =
        LoadForceDiagram(connection(), shown_->text, girder, combination);
    if (!d)
        return;
    d->title = girder + combination + shown_->text + QStringLiteral("图");
    Paint(Image2, [&](QPainter& p, QSize s) { vantry::views::DrawForceDiagram(p, s, *d); });
}

void ResultPane::drawBendingCapacityDiagram(int girderKind) {
    Clear(Image2);
    FlexureDiagramData d = LoadFlexureDiagram(connection(), girderKind);
    d.title = shown_->text;
    Paint(Image2,
          [&](QPainter& p, QSize s) { vantry::views::DrawBendingCapacityDiagram(p, s, d); });
}

void ResultPane::drawCrackCheckDiagram(int girderKind) {
    const ConcreteStrength concrete = GirderConcreteStrength(connection());
    Clear(Image2);
    CrackDiagramData d = LoadCrackDiagram(connection(), girderKind, concrete.ftk);
    d.title = shown_->text;
    Paint(Image2, [&](QPainter& p, QSize s) { vantry::views::DrawCrackCheckDiagram(p, s, d); });
}

void ResultPane::drawStressCheckDiagram(const QString& table, int girderKind) {
    stressAlongSpan_ = true;
    Clear(Image2);
    const ConcreteStrength concrete = GirderConcreteStrength(connection());
    StressDiagramData d = LoadStressDiagram(connection(), table, girderKind);
    d.fck = concrete.fck;
    d.ftk = concrete.ftk;
    d.title = shown_->text;
    Paint(Image2, [&](QPainter& p, QSize s) { vantry::views::DrawStressCheckDiagram(p, s, d); });
}

void ResultPane::drawPrincipalTensionProfile(const QString& section, int girderKind) {
    Clear(Image2);
    SectionProfileData d;
    d.points = LoadPrincipalTensionProfile(connection(), section, girderKind);
    d.textThreshold = 0.01;
    d.needsStress = true;
    d.title = section + shown_->text;
    d.titleLeft = 90;
    Paint(Image2, [&](QPainter& p, QSize s) { DrawSectionProfile(p, s, d); });
}

void ResultPane::drawSectionStressProfile(const QString& section, const QString& stress,
                                          int girderKind) {
    stressAlongSpan_ = false;
    Clear(Image2);
    const QString& node = shown_->text;
    SectionProfileData d;
    d.points = LoadStressProfile(connection(), node, section, stress, girderKind);
    d.title = node + section + stress;
    // The limit of the girder concrete the project names now.
    d.limitText =
        PrincipalCompressionLimitText(node, stress, GirderConcreteStrength(connection()).fck);
    Paint(Image2, [&](QPainter& p, QSize s) { DrawSectionProfile(p, s, d); });
}
