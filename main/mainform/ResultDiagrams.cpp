// The result diagrams on the picture below the result grid (Image2): each reads its
// rows through the readers of CheckDiagramData.h and draws with the plain routines of
// CheckDiagrams.h and ProfileDiagrams.h. A missing table, column or row throws
// DatabaseError after the picture was cleared; the caller's handler shows it.
#include "main/mainform/ResultDiagrams.h"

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
#include "main/views/ResultColumnTitles.h"
#include "main/views/ResultNodes.h"

namespace vantry::views {
namespace {

// The stresses of the check diagrams.
const QString kMegapascal = QStringLiteral("MPa");

QString TextOf(const QTreeWidgetItem* node) {
    return node ? node->text(0) : QString();
}
QString ParentTextOf(const QTreeWidgetItem* node) {
    return node && node->parent() ? node->parent()->text(0) : QString();
}

// Paints one routine on the cleared Image2 and shows the picture.
template <typename Draw>
void Paint(TFrm_Main& form, Draw&& draw) {
    ui::ImageCanvas* image = form.FResultPane->Image2;
    QPainter painter(&image->picture());
    draw(painter, image->picture().size());
    painter.end();
    image->update();
}

// The node on show, as the along-span diagrams take it from the result tree.
QTreeWidgetItem* SelectedNode(TFrm_Main& form) {
    form.FCurrentNode = form.TreeView2->currentItem();
    return form.FCurrentNode;
}

}  // namespace

void DrawInfluenceLine(TFrm_Main& form, const QString& girder) {
    form.ClearImage(form.FResultPane->Image2);
    InfluenceLineData d = LoadInfluenceLine(form.ADOConnection1(), girder);
    const QString parent = ParentTextOf(form.FCurrentNode);
    d.title = girder + (parent.isEmpty() ? QStringLiteral("横向分配影响线") : parent);
    Paint(form, [&](QPainter& p, QSize s) { views::DrawInfluenceLine(p, s, d); });
}

void DrawForceDiagram(TFrm_Main& form, const QString& combination) {
    form.ClearImage(form.FResultPane->Image2);
    form.FResultPane->Panel9->show();
    const QTreeWidgetItem* node = SelectedNode(form);
    if (!node)
        return;
    const QString girder = ParentTextOf(node);
    std::optional<ForceDiagramData> d =
        LoadForceDiagram(form.ADOConnection1(), TextOf(node), girder, combination);
    if (!d)
        return;
    d->title = TitleWithUnit(girder + combination + TextOf(node) + QStringLiteral("图"),
                             ForceUnit(ForceKindOfNode(TextOf(node)).kind));
    Paint(form, [&](QPainter& p, QSize s) { views::DrawForceDiagram(p, s, *d); });
}

void DrawBendingCapacityDiagram(TFrm_Main& form, int girderKind) {
    form.ClearImage(form.FResultPane->Image2);
    form.FResultPane->Panel9->show();
    const QTreeWidgetItem* node = SelectedNode(form);
    if (!node)
        return;
    FlexureDiagramData d = LoadFlexureDiagram(form.ADOConnection1(), girderKind);
    d.title = TitleWithUnit(TextOf(node), QStringLiteral("kN·m"));
    Paint(form, [&](QPainter& p, QSize s) { views::DrawBendingCapacityDiagram(p, s, d); });
}

void DrawCrackCheckDiagram(TFrm_Main& form, int girderKind) {
    const ConcreteStrength concrete = GirderConcreteStrength(form.ADOConnection1());
    form.ClearImage(form.FResultPane->Image2);
    CrackDiagramData d = LoadCrackDiagram(form.ADOConnection1(), girderKind, concrete.ftk);
    d.title = TitleWithUnit(TextOf(form.FCurrentNode), kMegapascal);
    Paint(form, [&](QPainter& p, QSize s) { views::DrawCrackCheckDiagram(p, s, d); });
}

void DrawStressCheckDiagram(TFrm_Main& form, const QString& table, int girderKind) {
    form.FStressAlongSpan = true;
    form.ClearImage(form.FResultPane->Image2);
    const ConcreteStrength concrete = GirderConcreteStrength(form.ADOConnection1());
    StressDiagramData d = LoadStressDiagram(form.ADOConnection1(), table, girderKind);
    d.fck = concrete.fck;
    d.ftk = concrete.ftk;
    d.title = TitleWithUnit(TextOf(form.FCurrentNode), kMegapascal);
    Paint(form, [&](QPainter& p, QSize s) { views::DrawStressCheckDiagram(p, s, d); });
}

void DrawPrincipalTensionProfile(TFrm_Main& form, const QString& section, int girderKind) {
    form.ClearImage(form.FResultPane->Image2);
    SectionProfileData d;
    d.points = LoadPrincipalTensionProfile(form.ADOConnection1(), section, girderKind);
    d.textThreshold = 0.01;
    d.needsStress = true;
    d.title = TitleWithUnit(section + TextOf(form.FCurrentNode), kMegapascal);
    d.titleLeft = 90;
    Paint(form, [&](QPainter& p, QSize s) { DrawSectionProfile(p, s, d); });
}

void DrawSectionStressProfile(TFrm_Main& form, const QString& section, const QString& stress,
                              int girderKind) {
    form.FStressAlongSpan = false;
    form.ClearImage(form.FResultPane->Image2);
    const QString node = TextOf(form.FCurrentNode);
    SectionProfileData d;
    d.points = LoadStressProfile(form.ADOConnection1(), node, section, stress, girderKind);
    d.title = TitleWithUnit(node + section + stress, kMegapascal);
    // The limit of the girder concrete the project names now.
    d.limitText = PrincipalCompressionLimitText(node, stress,
                                                GirderConcreteStrength(form.ADOConnection1()).fck);
    Paint(form, [&](QPainter& p, QSize s) { DrawSectionProfile(p, s, d); });
}

}  // namespace vantry::views
