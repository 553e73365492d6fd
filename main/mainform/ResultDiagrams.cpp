// The result diagrams on the picture below the result grid (Image2): each reads its
// rows through the readers of CheckDiagramData.h and draws with the plain routines of
// CheckDiagrams.h and ProfileDiagrams.h. A missing table, column or row throws
// DatabaseError after the picture was cleared; the caller's handler shows it.
#include <QPainter>
#include <QTreeWidget>
#include <QVariant>

#include "main/forms/ImageCanvas.h"
#include "main/mainform/ResultPane.h"
#include "main/mainform/TFrm_Main.h"
#include "main/project/ConcreteStrength.h"
#include "main/views/CheckDiagramData.h"
#include "main/views/CheckDiagrams.h"
#include "main/views/ProfileDiagrams.h"
#include "main/views/ResultNodes.h"

using namespace vantry::views;
using vantry::ConcreteStrength;
using vantry::GirderConcreteStrength;

namespace {

QString TextOf(const QTreeWidgetItem* node) {
    return node ? node->text(0) : QString();
}
QString ParentTextOf(const QTreeWidgetItem* node) {
    return node && node->parent() ? node->parent()->text(0) : QString();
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

QTreeWidgetItem* TFrm_Main::CurrentResultNode() {
    FCurrentNode = TreeView2->currentItem();
    return FCurrentNode;
}

void TFrm_Main::DrawInfluenceLine(const QString& girder) {
    ClearImage(FResultPane->Image2);
    InfluenceLineData d = LoadInfluenceLine(ADOConnection1(), girder);
    const QString parent = ParentTextOf(FCurrentNode);
    d.title = girder + (parent.isEmpty() ? QStringLiteral("横向分配影响线") : parent);
    Paint(FResultPane->Image2,
          [&](QPainter& p, QSize s) { vantry::views::DrawInfluenceLine(p, s, d); });
}

void TFrm_Main::DrawForceDiagram(const QString& combination) {
    ClearImage(FResultPane->Image2);
    FResultPane->Panel9->show();
    const QTreeWidgetItem* node = CurrentResultNode();
    if (!node)
        return;
    const QString girder = ParentTextOf(node);
    std::optional<ForceDiagramData> d =
        LoadForceDiagram(ADOConnection1(), TextOf(node), girder, combination);
    if (!d)
        return;
    d->title = girder + combination + TextOf(node) + QStringLiteral("图");
    Paint(FResultPane->Image2,
          [&](QPainter& p, QSize s) { vantry::views::DrawForceDiagram(p, s, *d); });
}

void TFrm_Main::DrawBendingCapacityDiagram(int girderKind) {
    ClearImage(FResultPane->Image2);
    FResultPane->Panel9->show();
    const QTreeWidgetItem* node = CurrentResultNode();
    if (!node)
        return;
    FlexureDiagramData d = LoadFlexureDiagram(ADOConnection1(), girderKind);
    d.title = TextOf(node);
    Paint(FResultPane->Image2,
          [&](QPainter& p, QSize s) { vantry::views::DrawBendingCapacityDiagram(p, s, d); });
}

void TFrm_Main::DrawCrackCheckDiagram(int girderKind) {
    const ConcreteStrength concrete = GirderConcreteStrength(ADOConnection1());
    ClearImage(FResultPane->Image2);
    CrackDiagramData d = LoadCrackDiagram(ADOConnection1(), girderKind, concrete.ftk);
    d.title = TextOf(FCurrentNode);
    Paint(FResultPane->Image2,
          [&](QPainter& p, QSize s) { vantry::views::DrawCrackCheckDiagram(p, s, d); });
}

void TFrm_Main::DrawStressCheckDiagram(const QString& table, int girderKind) {
    FStressAlongSpan = true;
    ClearImage(FResultPane->Image2);
    const ConcreteStrength concrete = GirderConcreteStrength(ADOConnection1());
    StressDiagramData d = LoadStressDiagram(ADOConnection1(), table, girderKind);
    d.fck = concrete.fck;
    d.ftk = concrete.ftk;
    d.title = TextOf(FCurrentNode);
    Paint(FResultPane->Image2,
          [&](QPainter& p, QSize s) { vantry::views::DrawStressCheckDiagram(p, s, d); });
}

void TFrm_Main::DrawPrincipalTensionProfile(const QString& section, int girderKind) {
    ClearImage(FResultPane->Image2);
    SectionProfileData d;
    d.points = LoadPrincipalTensionProfile(ADOConnection1(), section, girderKind);
    d.textThreshold = 0.01;
    d.needsStress = true;
    d.title = section + TextOf(FCurrentNode);
    d.titleLeft = 90;
    Paint(FResultPane->Image2, [&](QPainter& p, QSize s) { DrawSectionProfile(p, s, d); });
}

void TFrm_Main::DrawSectionStressProfile(const QString& section, const QString& stress,
                                         int girderKind) {
    FStressAlongSpan = false;
    ClearImage(FResultPane->Image2);
    const QString node = TextOf(FCurrentNode);
    SectionProfileData d;
    d.points = LoadStressProfile(ADOConnection1(), node, section, stress, girderKind);
    d.title = node + section + stress;
    // The limit of the girder concrete the project names now.
    d.limitText =
        PrincipalCompressionLimitText(node, stress, GirderConcreteStrength(ADOConnection1()).fck);
    Paint(FResultPane->Image2, [&](QPainter& p, QSize s) { DrawSectionProfile(p, s, d); });
}
