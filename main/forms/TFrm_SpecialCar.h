#pragma once
// The special vehicle dialog "特载横向布置信息": GT(1) to GT(7), the axle count and, through
// the child-table editor, the axle rows. Opened from the loads dialog only.

#include <QImage>
#include <QSqlDatabase>
#include <array>
#include <functional>

#include "DialogHost.h"
#include "main/dialogs/SpecialVehicle.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TParaForm;

class TFrm_SpecialCar : public vantry::DataEntryDialog {
  public:
    TFrm_SpecialCar(QSqlDatabase db, QWidget* owner);

    void FormActivate() override;
    void Btn_okClick();
    void Btn_CancelClick();
    void Edt_CountChange();
    void Btn_SpecialCarClick();

    QLabel* Image1 = nullptr;
    QImage FPicture;
    QLineEdit *Edt_GT1 = nullptr, *Edt_GT2 = nullptr, *Edt_GT3 = nullptr, *Edt_GT4 = nullptr,
              *Edt_GT5 = nullptr, *Edt_GT6 = nullptr, *Edt_GT7 = nullptr, *Edt_Count = nullptr;
    QPushButton *Btn_SpecialCar = nullptr, *Btn_ok = nullptr, *Btn_Cancel = nullptr;

    // GT1..GT7 and the count, in the order of vantry::SpecialVehicleTexts.
    std::array<QLineEdit*, vantry::kSpecialVehicleFieldCount> Edits() const;

    // Shows the child-table editor modally; tests replace it to look at the editor.
    std::function<void(TParaForm&)> ShowChildEditor;

  private:
    QSqlDatabase FDb;
};
