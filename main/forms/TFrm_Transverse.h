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

    QLabel* Image1 = nullptr;
    QImage FSchematic;
    QLineEdit *Edt_ZCarriageWay = nullptr, *Edt_ZLeftSidewalk = nullptr,
              *Edt_ZRightSideWalk = nullptr, *Edt_ZLaneCount = nullptr, *Edt_ZBeamCount = nullptr,
              *Edt_ZHandrail = nullptr, *Edt_ZL1 = nullptr, *Edt_ZL2 = nullptr, *Edt_ZL3 = nullptr,
              *Edt_ZH1 = nullptr, *Edt_ZH2 = nullptr, *Edt_Zt1 = nullptr, *Edt_Zt2 = nullptr;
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
