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
    void DBGrid1KeyDown(int key);
    void DBGrid2KeyDown(int key);
    void DBGrid1TitleClick(int column);
    void DBGrid2TitleClick(int column);
    // Mouse down on a length entry: the sketch with its mark; on another entry: the plain
    // sketch.
    void EditMouseDown(vantry::LongitudinalField field);
    void DrawBeamSketch(std::optional<vantry::LengthMark> mark = {});

    int FSectionTypeCount = 0;
    vantry::MidSpanTypes FMidSpanTypes;  // FEdgeMidSpanType, FMiddleMidSpanType

    QWidget *PageControl3 = nullptr, *Panel11 = nullptr;
    QLabel* Image1 = nullptr;
    QImage FSketch;
    QLineEdit *DBEdt_ZSpan = nullptr, *DBEdt_ZBearing = nullptr, *DBEdt_ZChange = nullptr,
              *DBEdt_ZSlabHeight = nullptr, *DBEdt_ZSlabThick = nullptr,
              *DBEdt_ZSlabCount = nullptr;
    QGroupBox *GroupBox5 = nullptr, *GroupBox6 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;
    vantry::UpDown *UpDown1 = nullptr, *UpDown2 = nullptr;
    QPushButton* Button1 = nullptr;
    vantry::DataGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr;
    vantry::TableModel *ADOQuery1 = nullptr, *ADOQuery2 = nullptr;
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
