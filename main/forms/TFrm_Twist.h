#pragma once
// The torsion dimensions dialog "上构抗扭刚度": the girder shape with its picture and the
// eight dimensions HBT[1]..HBT[8] of the edge (or every) girder and of the middle girder.

#include "DialogHost.h"
#include "main/dialogs/TorsionArray.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TFrm_Twist : public vantry::DataEntryDialog {
  public:
    TFrm_Twist(vantry::DialogHost& host, QWidget* owner);

    void FormActivate() override;
    void ComboBox1Change();
    void Btn_OKClick();
    void Button2Click();

    // Cells[column][row] of the grid as text; row 0 and column 0 are the titles.
    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString& text);

    QLabel* Image1 = nullptr;             // the picture of the shape picked
    QComboBox* ComboBox1 = nullptr;       // "上构截面形式"
    QTableWidget* StringGrid1 = nullptr;  // HBT[1]..HBT[8] (m), a column per girder kind
    QPushButton* Btn_OK = nullptr;
    QPushButton* Button2 = nullptr;  // "取消"

  private:
    vantry::DialogHost& FHost;
};
