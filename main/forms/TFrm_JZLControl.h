#pragma once
// The control information dialog "控制信息": design code, structure type, calculation mode,
// edge and middle girder options, member class, prestressing method and importance factor.
// A save re-arranges the main window: menus, tendon drawing, input tree and result tree.

#include "DialogHost.h"
#include "main/dialogs/ControlInfo.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFrm_JZLControl : public vantry::DataEntryDialog {
  public:
    TFrm_JZLControl(vantry::DialogHost& host, QWidget* owner);

    void FormActivate() override;
    void CB_StructureStyleChange();
    // Saves and updates the main window; the dialog stays open when the factor is no number.
    void Button1Click();
    void Button2Click();

    QComboBox *CB_Code = nullptr, *CB_StructureStyle = nullptr, *CB_ComputeMethod = nullptr,
              *CB_Section = nullptr, *CB_Design = nullptr, *CB_PreStressMethod = nullptr;
    QRadioButton* RadioButton1 = nullptr;  // 预应力构件 "A类构件"
    QRadioButton* RadioButton2 = nullptr;  // 预应力构件 "全预应力构件"
    QLineEdit* Edt_zyxx = nullptr;         // 结构重要性系数 γ0
    QPushButton* Button1 = nullptr;        // "确定"
    QPushButton* Button2 = nullptr;        // "取消"

  private:
    void ShowChoices(const vantry::ControlChoices& c);
    vantry::ControlChoices Choices() const;
    void EnablePrestressControls(bool on);
    vantry::DialogHost& FHost;
};
