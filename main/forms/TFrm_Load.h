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

    QTabWidget* PageControl1 = nullptr;  // "施工阶段荷载", "使用阶段荷载"; opens on the second
    // The entries, each over its column of 荷载信息 (vantry::LoadLoads).
    QLineEdit* DBEdt_SideWalk = nullptr;     // "单侧人行道恒载(kN/m^2)"
    QLineEdit* DBEdt_Handrail = nullptr;     // "单侧栏杆恒载(kN/m)"
    QLineEdit* DBEdt_BSlabWeight = nullptr;  // "边梁一片中横隔板重(kN)"
    QLineEdit* DBEdt_ZSlabWeight = nullptr;  // "中梁一片中横隔板重(kN)"
    QLineEdit* DBEdt_CastWeight = nullptr;   // "现浇部分重：", enabled under 部分现浇
    QLineEdit* DBEdt_Person = nullptr;       // "人行道人群荷载集度(kN/m^2)"
    QLineEdit* DBEdt_FullPerson = nullptr;   // "全桥满布人群荷载集度(kN/m^2)"
    QLabel* Label_Cast = nullptr;            // "现浇部分重：", enabled with DBEdt_CastWeight
    QLabel* Label_CheckCar = nullptr;        // "验算荷载", enabled with CB_CheckCar
    // 安装方式, stored 0, 100 and 50.
    QRadioButton* RadioButton1 = nullptr;  // "预制"
    QRadioButton* RadioButton2 = nullptr;  // "现浇"
    QRadioButton* RadioButton3 = nullptr;  // "部分现浇"
    QComboBox* CB_Car = nullptr;           // "设计荷载": the classes of the code
    QComboBox* CB_CheckCar = nullptr;      // "验算荷载": the 85 code's trailers
    QCheckBox* CheckBox1 = nullptr;        // "定义特载信息": enables Btn_SpecialCar
    QCheckBox* CheckBox2 = nullptr;        // "考虑履带车-50验算荷载"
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
