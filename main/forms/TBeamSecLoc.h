#pragma once
// The longitudinal layout dialog "上构纵向信息": span, bearing distance, distribution change
// point and diaphragms of the main span, the section change points of the edge and middle
// girders in two grids, and a sketch that marks the length being entered.

#include <QImage>
#include <array>

#include "DialogHost.h"
#include "main/dialogs/Longitudinal.h"
#include "main/dialogs/TableModel.h"
#include "main/project/Commands.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QWidget;

namespace vantry {
class DataGrid;
class UpDown;
}  // namespace vantry

class TBeamSecLoc : public vantry::DataEntryDialog {
  public:
    TBeamSecLoc(vantry::DialogHost& host, QWidget* owner);

    // The command's sizing by 控制信息.计算信息: without the change-point panel when the user
    // enters the girder weight.
    void ApplySize(const vantry::BeamSecLocSize& size);

    void FormActivate() override;
    void Btn_OKClick();
    void Btn_CancelClick();
    void UpDown1Click();
    void UpDown2Click();
    void Button1Click();
    void DBGrid1DrawColumnCell();
    void DBGrid2DrawColumnCell();
    // Mouse down on a length entry: the sketch with its mark; on another entry: the plain
    // sketch.
    void EditMouseDown(vantry::LongitudinalField field);
    void DrawBeamSketch(std::optional<vantry::LengthMark> mark = {});

    int FSectionTypeCount = 0;
    vantry::MidSpanTypes FMidSpanTypes;  // FEdgeMidSpanType, FMiddleMidSpanType

    QWidget* PageControl3 = nullptr;  // everything above the buttons: one page, no tabs
    QWidget* Panel11 = nullptr;       // the change points; hidden under 用户输入上构梁重
    QLabel* Image1 = nullptr;         // the girder sketch, marking the length being entered
    QImage FSketch;
    // The columns of 上构主跨纵向信息; DBEdt_ZBearing's is 相邻跨支座之间的距离.
    QLineEdit* DBEdt_ZSpan = nullptr;     // "主梁计算跨径L(m)"
    QLineEdit* DBEdt_ZBearing = nullptr;  // "主梁支点至梁端的距离s(m)"
    // "横向分配系数变化点至支点之间距离m(m)"
    QLineEdit* DBEdt_ZChange = nullptr;
    QLineEdit* DBEdt_ZSlabHeight = nullptr;   // "横隔板的高度(m)"
    QLineEdit* DBEdt_ZSlabThick = nullptr;    // "横隔板的厚度(m)"
    QLineEdit* DBEdt_ZSlabCount = nullptr;    // "每片梁的中横隔板数", a whole number
    QGroupBox* GroupBox5 = nullptr;           // the edge girder's change points, or all girders'
    QGroupBox* GroupBox6 = nullptr;           // the middle girder's; hidden when sections alike
    QSplitter* Splitter1 = nullptr;           // GroupBox5 | GroupBox6
    QLineEdit* Edit1 = nullptr;               // "截面变化点总数：" of the edge girder
    QLineEdit* Edit2 = nullptr;               // "截面变化点总数：" of the middle girder
    vantry::UpDown* UpDown1 = nullptr;        // steps Edit1 and sets DBGrid1's rows to it
    vantry::UpDown* UpDown2 = nullptr;        // steps Edit2 and sets DBGrid2's rows to it
    QPushButton* Button1 = nullptr;           // "复制边梁数据": the edge rows to the middle
    vantry::DataGrid* DBGrid1 = nullptr;      // the rows of ADOQuery1
    vantry::DataGrid* DBGrid2 = nullptr;      // the rows of ADOQuery2
    vantry::TableModel* ADOQuery1 = nullptr;  // the rows of 上构主跨边梁纵向信息
    vantry::TableModel* ADOQuery2 = nullptr;  // the rows of 上构主跨中梁纵向信息
    QPushButton *Btn_OK = nullptr, *Btn_Cancel = nullptr;

    // The entries in the order of vantry::LongitudinalField.
    std::array<QLineEdit*, vantry::kLongitudinalFieldCount> Edits() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void OpenPoints(vantry::TableModel* query, vantry::DataGrid* grid, const QString& table);
    void TitleColumns(vantry::TableModel* query);
    void ApplyCount(QLineEdit* edit, vantry::TableModel* query, vantry::DataGrid* grid,
                    const QString& table);
    vantry::DialogHost& FHost;
};
