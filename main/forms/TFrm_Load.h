#pragma once
// The loads dialog "荷载信息": construction-stage loads (sidewalks, railings, diaphragms and
// their erection) and service loads (vehicle classes of the design code, crowd loads, the
// special vehicle and the crawler check load).

#include <array>
#include <functional>

#include "DialogHost.h"
#include "main/dialogs/LoadInfo.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TFrm_SpecialCar;

class TFrm_Load : public vantry::DataEntryDialog {
  public:
    TFrm_Load(vantry::DialogHost& host, QWidget* owner);

    void FormActivate() override;
    void Btn_OKClick();
    void Btn_CancelClick();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void CheckBox1Click();
    void CheckBox2Click();
    void Btn_SpecialCarClick();
    // A special vehicle saved from this dialog stays saved when the dialog is cancelled.
    std::function<void()> KeptOnCancel() override;

    QTabWidget* PageControl1 = nullptr;
    QLineEdit *DBEdt_SideWalk = nullptr, *DBEdt_Handrail = nullptr, *DBEdt_BSlabWeight = nullptr,
              *DBEdt_ZSlabWeight = nullptr, *DBEdt_CastWeight = nullptr, *DBEdt_Person = nullptr,
              *DBEdt_FullPerson = nullptr;
    QLabel *Label_Cast = nullptr, *Label_CheckCar = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    QComboBox *CB_Car = nullptr, *CB_CheckCar = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr;
    QPushButton *Btn_SpecialCar = nullptr, *Btn_OK = nullptr, *Btn_Cancel = nullptr;

    // The always-bound entries in the order of vantry::LoadField.
    std::array<QLineEdit*, vantry::kLoadFieldCount> Edits() const;
    // Whether DBEdt_CastWeight is bound to 现浇重量 (once partly cast was chosen).
    bool FCastBound = false;

    // Shows the special vehicle dialog modally; tests replace it to act on the dialog.
    std::function<void(TFrm_SpecialCar&)> ShowSpecialCar;

  private:
    void ApplyErection(vantry::Erection e);
    void SetSpecialVehicleBox(bool checked);
    vantry::DialogHost& FHost;
    QString FCode;
    QString FStoredCast;                // 现浇重量 as stored, shown once the edit is bound
    bool FSpecialVehicleSaved = false;  // the special vehicle dialog was closed by 确定
};
