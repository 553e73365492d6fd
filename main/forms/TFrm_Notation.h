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

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr,
           *Label5 = nullptr;
    QLineEdit *Edt_TrxName = nullptr, *Edt_Design = nullptr, *Edt_Compute = nullptr,
              *Edt_Check = nullptr, *Edt_Date = nullptr;
    QPushButton *Btn_OK = nullptr, *Btn_Cancel = nullptr;

  private:
    vantry::DialogHost& FHost;
};
