#pragma once
// The tendon check dialog "预应力钢筋验算信息": one row per tendon type of the edge and the
// middle girder, the tensioning batches, the explanatory sketch or the girder's tendons, and
// the checks that close it. Thin over PreStressCheck.h.

#include "DialogHost.h"
#include "main/dialogs/PreStressCheck.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vantry {
class DataGrid;
class TableModel;
class UpDown;
namespace ui {
class ImageCanvas;
}
}  // namespace vantry

class TFrm_PreStressCheck : public vantry::DataEntryDialog {
  public:
    TFrm_PreStressCheck(vantry::DialogHost& host, QWidget* owner);

    void FormActivate() override;
    void PageControl1Change();
    void UpDown1Click();
    void UpDown2Click();
    void Button1Click();
    void Button4Click();
    void DBGrid1CellClick();
    void DBGrid2CellClick();
    void DBGrid1ColumnMoved();
    void DBGrid2ColumnMoved();
    void DBNavigator1Click();
    void DBNavigator2Click();
    void Button6Click();
    void Button2Click();  // 关闭
    // Escape and the close box close the dialog without the steps of 关闭; what was
    // posted stays.
    void reject() override;
    void SetCheckGridTitles();
    void DrawTendonSketch();

    bool FSketchShown = false;

    vantry::ui::ImageCanvas* Image1 = nullptr;  // the sketch of the tendons
    QTabWidget* PageControl1 = nullptr;         // the girders' pages
    QWidget* TabSheet1 = nullptr;               // "边梁"
    QWidget* TabSheet2 = nullptr;               // "中梁"
    QLabel* Label1 = nullptr;                   // "钢束类型总数"
    QLabel* Label2 = nullptr;                   // "中梁钢束类型总数"
    QLabel* Label4 = nullptr;                   // the note on the up and down buttons
    QLineEdit* Edit1 = nullptr;                 // the edge girder's tendon count
    QLineEdit* Edit2 = nullptr;                 // the middle girder's tendon count
    vantry::UpDown* UpDown1 = nullptr;          // steps Edit1
    vantry::UpDown* UpDown2 = nullptr;          // steps Edit2
    QPushButton* Button1 = nullptr;             // "示意图切换" of the edge girder
    QPushButton* Button2 = nullptr;             // "关闭"
    QPushButton* Button4 = nullptr;             // "示意图切换" of the middle girder
    QPushButton* Button6 = nullptr;             // "复制边梁钢束数据"
    vantry::DataGrid* DBGrid1 = nullptr;        // the edge girder's tendons
    vantry::DataGrid* DBGrid2 = nullptr;        // the middle girder's tendons
    vantry::TableModel* ADOQuery1 = nullptr;    // the rows of the grid shown

    // Whether the page tabs show (edge and middle reinforcement differ).
    bool TabsShown() const;

  private:
    QWidget* NavigatorFor(vantry::DataGrid* grid, int girder);
    void PostPending();
    void ApplyCount(vantry::Girder girder);
    void ToggleSketch(int mode);
    void DrawLayout(int mode);
    void ShowRowCount(QLineEdit* edit);
    QString Method() const;

    vantry::DialogHost& FHost;
    bool FQuiet = false;
};
