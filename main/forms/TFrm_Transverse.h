#pragma once
// The transverse layout dialog "上构横向整体布置": the deck's cross layout and the pavement and
// joint dimensions, with a lane proposal from the carriageway width and a schematic that
// highlights the dimension of the entry clicked.

#include <QImage>
#include <array>

#include "DialogHost.h"
#include "main/dialogs/TransverseLayout.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFrm_Transverse : public vantry::DataEntryDialog {
  public:
    TFrm_Transverse(vantry::DialogHost& host, QWidget* owner);

    void FormActivate() override;
    void Btn_OKClick();
    void Btn_CancelClick();
    void Edt_ZCarriageWayChange();
    // Mouse-down on an entry: the schematic with that entry's dimension.
    void EditMouseDown(vantry::TransverseField field);
    void DrawSection();

    QLabel* Image1 = nullptr;  // the schematic of the deck's cross-section
    QImage FSchematic;
    QLineEdit *Edt_ZCarriageWay = nullptr, *Edt_ZLeftSidewalk = nullptr,
              *Edt_ZRightSideWalk = nullptr, *Edt_ZLaneCount = nullptr, *Edt_ZBeamCount = nullptr;
    QLineEdit* Edt_ZHandrail = nullptr;  // 左栏杆内侧坐标 (m), from the left girder's flange tip
    QLineEdit* Edt_ZL1 = nullptr;        // 边梁中轴线至左边缘距离 (m)
    QLineEdit* Edt_ZL2 = nullptr;        // 边中梁中轴线之间的距离 (m)
    QLineEdit* Edt_ZL3 = nullptr;        // 中梁中轴线之间的距离 (m)
    QLineEdit* Edt_ZH1 = nullptr;        // 车行道中央处铺装层厚度 (m)
    QLineEdit* Edt_ZH2 = nullptr;        // 路缘石处铺装层厚度 (m)
    QLineEdit* Edt_Zt1 = nullptr;        // 边梁现浇接缝宽 (m)
    QLineEdit* Edt_Zt2 = nullptr;        // 中梁现浇接缝宽 (m), one side's
    QPushButton *Btn_OK = nullptr, *Btn_Cancel = nullptr;

    // The entries in the order of vantry::TransverseField.
    std::array<QLineEdit*, vantry::kTransverseFieldCount> Edits() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowSchematic();
    vantry::DialogHost& FHost;
    vantry::TransverseRow FKept;  // the carried-over columns of the stored row
};
