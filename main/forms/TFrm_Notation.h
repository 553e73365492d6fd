#pragma once
// The notes dialog "注释信息".

#include "DialogHost.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFrm_Notation : public vantry::DataEntryDialog {
  public:
    TFrm_Notation(vantry::DialogHost& host, QWidget* owner);

    void FormActivate() override;
    void Btn_OKClick();
    void Btn_CancelClick();

    QLabel* Label1 = nullptr;          // "桥梁名称"
    QLabel* Label2 = nullptr;          // "设计单位"
    QLabel* Label3 = nullptr;          // "计算者"
    QLabel* Label4 = nullptr;          // "复核者"
    QLabel* Label5 = nullptr;          // "计算日期"
    QLineEdit* Edt_TrxName = nullptr;  // the bridge's name
    QLineEdit* Edt_Design = nullptr;   // the design firm
    QLineEdit* Edt_Compute = nullptr;  // who computed
    QLineEdit* Edt_Check = nullptr;    // who checked
    QLineEdit* Edt_Date = nullptr;     // the date of the computation, now when it opens
    QPushButton *Btn_OK = nullptr, *Btn_Cancel = nullptr;

  private:
    vantry::DialogHost& FHost;
};
