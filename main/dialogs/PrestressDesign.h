#pragma once
// The reinforcement data of a project as its dialog edits them, without widgets: which pages
// fit the structure type, the calculation mode and the prestressing method; the prestressing
// steel and loss parameters (预应力筋设计) and the ordinary bars (普通钢筋信息), both one-row
// tables; the tendon estimate per layer and its layer tables; and the check of the layer
// tables that the dialog's OK runs for post-tensioned design.

#include <QImage>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "DialogConventions.h"
#include "engines/common/MaterialTables.h"
#include "main/project/InputTableNames.h"
#include "main/project/SettingsRows.h"
#include "main/project/StoredChoices.h"

namespace vantry {

inline const QString kEstimateAlikeColumn = QStringLiteral("边中梁钢束预估信息");
inline const QString kLayerKey = QStringLiteral("层数");
inline const QString kLayerTypeColumn = QStringLiteral("本层钢束类型");
inline const QString kLayerCountColumn = QStringLiteral("本层钢束总数");
inline const QString kLayerHint =
    QStringLiteral("双击本层钢束总数列名下的表格，定义钢束的详细信息!");

// The row of 控制信息 the dialog reads.
struct PrestressControl {
    QString structure;    // 结构类型
    QString calculation;  // 计算信息
    QString method;       // 预应力工艺
    QString alike;        // 边中梁配筋是否相同
};
PrestressControl LoadPrestressControl(QSqlDatabase db);

// ---- Pages ---------------------------------------------------------------------------------

// The pages of PageControl1 in index order.
enum class DesignPage {
    Basic,          // TabSheet2 "基本信息"
    PostDesign,     // TabSheet1 "设计信息" (post-tensioned)
    PreDesign,      // TabSheet7 "设计信息" (pretensioned)
    Estimate,       // TabSheet3 "预应力筋预估信息"
    Reinforcement,  // TabSheet6 "普通钢筋信息"
    Loss,           // TabSheet8 "预应力损失计算参数"
};
inline constexpr int kDesignPageCount = 6;

// What activation does to the pages. With `unchanged` the pages stay as they are.
struct PageArrangement {
    bool unchanged = false;
    std::vector<DesignPage> tabs;  // the pages whose tabs show; none: no tab row
    DesignPage active = DesignPage::Basic;
    QString caption;  // the dialog's caption, empty to keep it
    // The loss page of check mode: arranged for the method, with this group caption.
    bool arrangeLoss = false;
    bool lossPretensioned = false;
    QString lossCaption;
};
PageArrangement PagesFor(const PrestressControl& control);

// The seven rows of the loss page (台座温差, 松弛系数, 徐变系数, 收缩应变, 偏差系数, 摩擦系数,
// 锚具变形) shown for the method: the first four for pretensioned girders, the last six for
// post-tensioned ones.
std::array<bool, 7> LossRowsShown(bool pretensioned);

// ---- The two one-row tables ----------------------------------------------------------------

// The columns of 预应力筋设计 bound to edit fields, and whether each holds whole numbers.
struct BoundColumn {
    QString name;
    bool integer = false;
};
const std::vector<BoundColumn>& BoundColumns();
// The caption beside a bound column's edit fields, the same on every page that shows it, with
// its unit ("张拉控制应力(Mpa)"): the dialog takes its captions from here, and a text that is
// no number is refused by the same words. The column's name for a column no field shows.
QString BoundCaption(const QString& column);

// The captions of the plain number fields of 普通钢筋信息, with their units, taken likewise.
inline const QString kLongAreaCaption = QStringLiteral("纵向受拉钢筋面积(cm^2)");
inline const QString kCentroidCaption = QStringLiteral("重心至梁底的距离(m)");
inline const QString kStirrupAreaCaption = QStringLiteral("箍筋面积(cm^2)");
inline const QString kDiameterCaption = QStringLiteral("受拉钢筋直径(mm)");
inline const QString kCrackWidthCaption = QStringLiteral("最大裂缝宽度(mm)");
inline const QString kOverlapCaption = QStringLiteral("剪力筋重叠宽(mm)");
inline const QString kShearRatioCaption = QStringLiteral("混凝土箍筋承担剪力比");
using BoundTexts = std::map<QString, QString>;  // column -> text shown, empty for no value

// Adds the two columns older projects lack (普通钢筋信息.纵向受拉钢筋面积 and
// 预应力筋设计.边中梁钢束预估信息); nothing when they are there.
void UpgradeReinforcementTables(QSqlDatabase db);

BoundTexts LoadBoundTexts(QSqlDatabase db);
// Whether the estimate of the middle girder equals the edge girder's (边中梁钢束预估信息):
// anything but 不同, an empty choice too.
bool LoadEstimateAlike(QSqlDatabase db);

// The plain fields of 普通钢筋信息; the prestressed page and the reinforced-concrete page
// show the same columns, each loaded from the stored row.
struct RebarTexts {
    // 基本信息 page of prestressed structures.
    QString pLongGrade, pLongArea, pCentroid, pStirrupGrade, pStirrupArea;
    // 普通钢筋信息 page of reinforced-concrete structures.
    QString rLongGrade, rDiameter, rCentroid, crackWidth, rStirrupGrade, rStirrupArea, overlap,
        shearRatio;
};
RebarTexts LoadRebarTexts(QSqlDatabase db);
// The items of the bar grade pickers: the code's bar grades (engines/common/MaterialTables.h)
// in the table's order.
inline const QStringList kRebarGrades = [] {
    QStringList items;
    for (const engine::rules::BarGradeRow& row : engine::rules::kBarGrades)
        items << QString::fromUtf8(row.grade.data(), static_cast<qsizetype>(row.grade.size()));
    return items;
}();

// What OK writes: the ordinary bars of the structure type, the estimate flag when the check
// box is in use, and the bound columns the user changed.
struct ReinforcementSave {
    PrestressControl control;
    RebarTexts rebar;
    std::optional<bool> estimateAlike;  // none: the check box is hidden
    BoundTexts changedBound;            // only the columns typed into
};
// Converts every entry first (ConversionError names the first bad text by its caption,
// nothing written), then writes the tables in one transaction.
void SaveReinforcement(QSqlDatabase db, const ReinforcementSave& save);

// ---- Tendon estimate -----------------------------------------------------------------------

// Girder, EstimateTable and LayerTable: main/project/InputTableNames.h.
// Grid titles by column position for the method (none for another method).
std::map<int, QString> EstimateTitles(const QString& method);

// Rows the child-table editor gets for a double click on 本层钢束总数, or none when it does
// not open: a "相同" layer has one row standing for all its tendons, any other type n rows.
// The edge grid opens nothing for n = 0; the middle grid nothing when the rows come to 0.
std::optional<int> LayerEditorRows(Girder girder, const QString& layerType, int count);

// The layer check of OK for one girder: the rows of the estimate table in stored order, the
// i-th against the i-th layer table (its 层数 is not read). The message of the first failure,
// none when all pass; a null 钢束面积 counts as 0.
std::optional<QString> CheckLayerTables(QSqlDatabase db, Girder girder);
// Both girders as OK runs them: only for post-tensioned design of a prestressed structure;
// the middle girder only when edge and middle reinforcement and estimates both differ.
std::optional<QString> CheckDesignLayers(QSqlDatabase db, const PrestressControl& control);

// ---- Remark pictures ----------------------------------------------------------------------

// Table 6.2.7 of the 2004 concrete bridge code as the remark picture (312 x 150): the final
// creep coefficient by age at loading, or the final shrinkage strain (x 10^-3) by age at
// prestress transfer, for notional thicknesses 100, 200, 300 and 600 mm or more in the two
// humidity ranges.
void DrawCodeTable(QImage& image, bool creep);
// The numbers of that table by age row (creep: loaded at 7, 14, 28, 60, 90 days; shrinkage:
// prestress transfer at 3 to 7, 14, 28, 60, 90 days) and column (100, 200, 300, >= 600 mm at
// 40% <= RH < 70%, then the same at 70% <= RH < 99%); shrinkage strains in units of 10^-3.
const std::array<std::array<double, 8>, 5>& CodeTableValues(bool creep);

}  // namespace vantry
