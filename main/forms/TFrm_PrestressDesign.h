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
    void DBGrid1KeyDown(int key);
    void DBGrid2KeyDown(int key);
    void DBGrid1TitleClick(int column);
    void DBGrid2TitleClick(int column);

    // Every bound field of a column shows one value; typing into one marks the column
    // changed and updates the others.
    void SetBoundText(const QString& column, const QString& text);
    QString BoundText(const QString& column) const;
    QLineEdit* BoundField(const char* name) const;

    bool FPretensioned = false;
    std::set<QString> FBoundChanged;
    // How the child-table editor is shown (tests answer it without a modal loop).
    std::function<void(TParaForm&)> ShowChildEditor;

    QTabWidget* PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr, *TabSheet6 = nullptr,
            *TabSheet7 = nullptr, *TabSheet8 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;
    QLabel* Label42 = nullptr;
    QGroupBox* LossGroup = nullptr;          // the frame of the fields of TabSheet8
    std::array<QLabel*, 7> LossLabels{};     // Lbl_1 .. Lbl_7
    std::array<QLineEdit*, 7> LossFields{};  // DBEdt_YS_TZWC, SCXS, XBXS, SSYB, PCXS, MZXS, MJBX
    QLabel* Label9 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Image1 = nullptr;
    QImage FRemarkPicture;

    QComboBox *CB_P_ZXSL = nullptr, *CB_P_GJDJ = nullptr, *CB_R_ZXSL = nullptr,
              *CB_R_GJDJ = nullptr;
    QLineEdit *Edt_P_SLZJ = nullptr, *Edt_P_ZXJL = nullptr, *Edt_P_GJMJ = nullptr,
              *Edt_R_SLZJ = nullptr, *Edt_R_ZXJL = nullptr, *Edt_LFKD = nullptr,
              *Edt_R_GJMJ = nullptr, *Edt_JLJ = nullptr, *Edt_HG = nullptr;

    QTabWidget* PageControl2 = nullptr;
    QWidget *TabSheet4 = nullptr, *TabSheet5 = nullptr;
    QLabel *Label8 = nullptr, *Label23 = nullptr;
    QLineEdit *Edt_Beam1 = nullptr, *Edt_Beam2 = nullptr;
    vantry::UpDown *UpDown1 = nullptr, *UpDown2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    vantry::DataGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr;
    vantry::TableModel* ADOQuery1 = nullptr;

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
