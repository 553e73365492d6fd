#pragma once
// The materials dialog "材料信息": unit weights of the precast girder, the cast-in-place
// part and the deck pavement, and the concrete grades of the two concretes, which stand
// for their elastic moduli.

#include "DialogHost.h"
#include "main/dialogs/Materials.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TFrm_JZLMaterial : public vantry::DataEntryDialog {
  public:
    TFrm_JZLMaterial(vantry::DialogHost& host, QWidget* owner);

    void FormActivate() override;
    void ComboBox1Change();
    void ComboBox2Change();
    void Btn_OkClick();
    void Btn_CancelClick();

    // The picker's grade written into the modulus field; the modulus field shown as the
    // picker's grade.
    static void GradeToModulus(QComboBox* picker, QLineEdit* modulus);
    static void ModulusToGrade(QComboBox* picker, QLineEdit* modulus);

    QLineEdit *Edt_PrestressGravity = nullptr, *Edt_CastGravity = nullptr,
              *Edt_DeckGravity = nullptr;
    // The moduli lie under the grade pickers: the user neither sees nor types them.
    QLineEdit *Edt_PrestressE = nullptr, *Edt_CastE = nullptr;
    QComboBox* ComboBox1 = nullptr;  // "预制梁混凝土强度等级", over Edt_PrestressE
    QComboBox* ComboBox2 = nullptr;  // "现浇混凝土强度等级", over Edt_CastE
    QPushButton *Btn_Ok = nullptr, *Btn_Cancel = nullptr;

  private:
    vantry::DialogHost& FHost;
    QString FStoredGrade;
};
