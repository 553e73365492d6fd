#pragma once
// The reinforcement dialog "配筋信息": prestressing steel and loss parameters, ordinary bars
// and stirrups and, for prestressed girders in design mode, the tendon estimate per layer with
// its layer tables. Shows only the pages that fit the project. Thin over PrestressDesign.h.

#include <QImage>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "DialogHost.h"
#include "main/dialogs/PrestressDesign.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TParaForm;

namespace vantry {
class DataGrid;
class TableModel;
class UpDown;
}  // namespace vantry

class TFrm_PrestressDesign : public vantry::DataEntryDialog {
  public:
    TFrm_PrestressDesign(vantry::DialogHost& host, QWidget* owner);

    void FormActivate() override;
    void Button1Click();  // 确定
    void Button2Click();  // 取消
    void PageControl1Change();

    // Remark panel of the loss page.
    void DBEdt_YS_SCXSClick();
    void DBEdt_YS_XBXSClick();
    void DBEdt_YS_SSYBClick();
    void DBEdt_YS_PCXSClick();
    void DBEdt_YS_MZXSClick();
    void DBEdt_YS_MJBXClick();
    void DBEdt_YS_TZWCClick();

    // Tendon estimate page.
    void PageControl2Change();
    void EnterEstimatePage();
    void SetEstimateGridTitles();
    void UpDown1Click();
    void UpDown2Click();
    void CheckBox1Click();
    void Button3Click();
    void DBGrid1DrawColumnCell();
    void DBGrid2DrawColumnCell();
    void DBGrid1CellClick();
    void DBGrid2CellClick();
    void DBGrid1DblClick();
    void DBGrid2DblClick();
    void DBGrid1EditButtonClick() { DBGrid1DblClick(); }
    void DBGrid2EditButtonClick() { DBGrid2DblClick(); }

    // Every bound field of a column shows one value; typing into one marks the column
    // changed and updates the others.
    void SetBoundText(const QString& column, const QString& text);
    QString BoundText(const QString& column) const;
    QLineEdit* BoundField(const char* name) const;

    bool FPretensioned = false;
    std::set<QString> FBoundChanged;
    // How the child-table editor is shown (tests answer it without a modal loop).
    std::function<void(TParaForm&)> ShowChildEditor;

    QTabWidget* PageControl1 = nullptr;      // the pages below
    QWidget* TabSheet1 = nullptr;            // "设计信息" of the post-tensioned design
    QWidget* TabSheet2 = nullptr;            // "基本信息": the tendons' mechanics, the rebar
    QWidget* TabSheet3 = nullptr;            // "预应力筋预估信息": the estimated layers
    QWidget* TabSheet6 = nullptr;            // "普通钢筋信息" of a reinforced-concrete girder
    QWidget* TabSheet7 = nullptr;            // "设计信息" of the pretensioned design
    QWidget* TabSheet8 = nullptr;            // "预应力损失计算参数"
    QPushButton* Button1 = nullptr;          // "确定"
    QPushButton* Button2 = nullptr;          // "取消"
    QPushButton* Button3 = nullptr;          // "复制边梁数据" of the estimate page
    QLabel* Label42 = nullptr;               // caption of 中梁锚头中心竖向最小间距
    QGroupBox* LossGroup = nullptr;          // the frame of the fields of TabSheet8
    std::array<QLabel*, 7> LossLabels{};     // Lbl_1 .. Lbl_7
    std::array<QLineEdit*, 7> LossFields{};  // DBEdt_YS_TZWC, SCXS, XBXS, SSYB, PCXS, MZXS, MJBX
    QLabel* Label9 = nullptr;                // "备注：" over Memo1
    QPlainTextEdit* Memo1 = nullptr;         // the remark on the field clicked in TabSheet8
    QLabel* Image1 = nullptr;                // the picture of that remark
    QImage FRemarkPicture;

    // The rebar of a prestressed girder (P_, on TabSheet2) and of a reinforced-concrete one
    // (R_, on TabSheet6).
    QComboBox* CB_P_ZXSL = nullptr;   // 纵向受拉钢筋等级, prestressed
    QComboBox* CB_P_GJDJ = nullptr;   // 箍筋等级, prestressed
    QComboBox* CB_R_ZXSL = nullptr;   // 纵向受拉钢筋等级, reinforced concrete
    QComboBox* CB_R_GJDJ = nullptr;   // 箍筋等级, reinforced concrete
    QLineEdit* Edt_P_SLZJ = nullptr;  // 纵向受拉钢筋面积 (cm²), prestressed
    QLineEdit* Edt_P_ZXJL = nullptr;  // 重心至梁底的距离 (m), prestressed
    QLineEdit* Edt_P_GJMJ = nullptr;  // 箍筋面积 (cm²), prestressed
    QLineEdit* Edt_R_SLZJ = nullptr;  // 纵向受拉钢筋直径 (mm), reinforced concrete
    QLineEdit* Edt_R_ZXJL = nullptr;  // 重心至梁底的距离 (m), reinforced concrete
    QLineEdit* Edt_LFKD = nullptr;    // 最大裂缝宽度 (mm)
    QLineEdit* Edt_R_GJMJ = nullptr;  // 箍筋面积 (cm²), reinforced concrete
    QLineEdit* Edt_JLJ = nullptr;     // 剪力筋重叠宽 (mm)
    QLineEdit* Edt_HG = nullptr;      // 混凝土箍筋承担剪力比

    // The estimate page (TabSheet3): the layers of the edge and the middle girder.
    QTabWidget* PageControl2 = nullptr;  // the girders' tabs, shown when they differ
    QWidget* TabSheet4 = nullptr;        // "边梁"
    QWidget* TabSheet5 = nullptr;        // "中梁"
    QLabel* Label8 = nullptr;   // "预估边梁跨中截面钢束最大层数" (the edge girder's)
    QLabel* Label23 = nullptr;  // "预估中梁跨中截面钢束最大层数"
    QLineEdit* Edt_Beam1 = nullptr;           // the edge girder's layer count
    QLineEdit* Edt_Beam2 = nullptr;           // the middle girder's layer count
    vantry::UpDown* UpDown1 = nullptr;        // steps Edt_Beam1
    vantry::UpDown* UpDown2 = nullptr;        // steps Edt_Beam2
    QCheckBox* CheckBox1 = nullptr;           // "边中梁钢束预估信息相同"
    vantry::DataGrid* DBGrid1 = nullptr;      // the edge girder's layers
    vantry::DataGrid* DBGrid2 = nullptr;      // the middle girder's layers
    vantry::TableModel* ADOQuery1 = nullptr;  // the rows of the grid shown

    // Whether PageControl2 shows its tab row (edge and middle estimates differ).
    bool EstimateTabsShown() const;
    // The pages whose tabs PageControl1 shows, in index order; empty without a tab row.
    std::vector<vantry::DesignPage> ShownPages() const;
    vantry::DesignPage ActivePage() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The constructor's steps: one per page, the buttons, the handlers.
    void BuildBasicPage();
    void BuildPostTensionedPage();
    void BuildPretensionedPage();
    void BuildEstimatePage();
    void BuildRebarPage();
    void BuildLossPage();
    QHBoxLayout* BuildButtons();
    void ConnectHandlers();
    QLineEdit* AddBound(QWidget* parent, const char* name, const QString& column,
                        const QString& hint = QString());
    // A row of a page's grid: the bound field and, beside it, the column's caption.
    QLineEdit* AddBoundRow(QGridLayout* g, int row, QWidget* parent, const char* name,
                           const QString& column, const QString& hint = QString(),
                           QLabel** label = nullptr);
    void ApplyPages(const vantry::PageArrangement& pages);
    void SetEstimateTabsShown(bool shown);
    void SetPageQuietly(QTabWidget* pages, int index);
    vantry::Girder ShownGirder() const;
    void LoadEstimate(vantry::Girder girder);
    void ApplyEstimateCount(vantry::Girder girder);
    void DrawColumnCell(vantry::DataGrid* grid);
    void CellClick(vantry::DataGrid* grid);
    void DblClick(vantry::DataGrid* grid, vantry::Girder girder);
    void ShowRemarkLines(const QStringList& lines);
    void ShowRemarkPicture(bool creep);
    QString Method() const;

    vantry::DialogHost& FHost;
    std::map<QString, std::vector<QLineEdit*>> FBound;  // column -> its edit fields
    bool FQuiet = false;  // page changes made by the program run no handler
};
