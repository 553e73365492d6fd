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
    void DBGrid1TitleClick(int column);
    void DBGrid2TitleClick(int column);
    void Button6Click();
    void Button2Click();  // 关闭
    // Escape and the close box close the dialog without the steps of 关闭; what was
    // posted stays.
    void reject() override;
    void SetCheckGridTitles();
    void DrawTendonSketch();

    bool FSketchShown = false;

    vantry::ui::ImageCanvas* Image1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label4 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;
    vantry::UpDown *UpDown1 = nullptr, *UpDown2 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button4 = nullptr, *Button6 = nullptr;
    vantry::DataGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr;
    vantry::TableModel* ADOQuery1 = nullptr;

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
