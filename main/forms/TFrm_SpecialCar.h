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

    QLabel* Image1 = nullptr;  // the sketch of the vehicle and its dimensions GT(1) to GT(7)
    QImage FPicture;
    QLineEdit* Edt_GT1 = nullptr;           // GT(1) 一根轴上左右外轮中距 (m)
    QLineEdit* Edt_GT2 = nullptr;           // GT(2) 一根轴上的轮数
    QLineEdit* Edt_GT3 = nullptr;           // GT(3) 一个轮子的着地宽度 (m)
    QLineEdit* Edt_GT4 = nullptr;           // GT(4) 相邻车辆间的轮距 (m)
    QLineEdit* Edt_GT5 = nullptr;           // GT(5) 左边轮中心至左缘石距离 (m)
    QLineEdit* Edt_GT6 = nullptr;           // GT(6) 右边轮中心至右缘石距离 (m)
    QLineEdit* Edt_GT7 = nullptr;           // GT(7) 车道数
    QLineEdit* Edt_Count = nullptr;         // 特载轴位个数: the rows of the axle table
    QPushButton* Btn_SpecialCar = nullptr;  // "详细...": the axle table in the child editor
    QPushButton *Btn_ok = nullptr, *Btn_Cancel = nullptr;

    // GT1..GT7 and the count, in the order of vantry::SpecialVehicleTexts.
    std::array<QLineEdit*, vantry::kSpecialVehicleFieldCount> Edits() const;

    // Shows the child-table editor modally; tests replace it to look at the editor.
    std::function<void(TParaForm&)> ShowChildEditor;

  private:
    QSqlDatabase FDb;
};
