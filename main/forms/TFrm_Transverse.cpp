/*
 * Builds and runs the entry dialog for the deck's transverse layout. It shows a schematic image
 * above two titled groups holding thirteen line edits, and reads and writes them through the
 * host's connection. FormActivate loads the stored row into FKept and copies its texts into the
 * edits. Btn_OKClick saves the edited texts together with FKept and then points the host at the
 * transverse input node. An event filter turns a mouse press on any edit into a redrawn schematic
 * that marks that field. Edits() is the single index mapping between field numbers and widgets,
 * shared by loading, saving and the filter.
 */
#include "TFrm_Transverse.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "main/dialogs/DialogConventions.h"
#include "platform/ui/MessageBox.h"

using vantry::RunDialogHandler;
using vantry::TransverseField;

TFrm_Transverse::TFrm_Transverse(vantry::DialogHost& host, QWidget* owner)
    : DataEntryDialog(owner, host.connection()), FHost(host) {
    setObjectName(QStringLiteral("Frm_Transverse"));
    setWindowTitle(QStringLiteral("上构横向整体布置"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(4);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(vantry::kSchematicWidth, vantry::kSchematicHeight);
    // The schematic is drawn into this off-screen image at the label's fixed size and shown by
    // converting it to a pixmap, so each redraw reuses the same buffer.
    FSchematic = QImage(vantry::kSchematicWidth, vantry::kSchematicHeight, QImage::Format_RGB32);
    layout->addWidget(Image1, 0, Qt::AlignHCenter);

    // Every edit gets this dialog as its event filter, which is how a click in any of them reaches
    // eventFilter and then EditMouseDown.
    auto edit = [&](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setFixedWidth(70);
        e->installEventFilter(this);
        return e;
    };
    Edt_ZCarriageWay = edit("Edt_ZCarriageWay");
    Edt_ZLeftSidewalk = edit("Edt_ZLeftSidewalk");
    Edt_ZRightSideWalk = edit("Edt_ZRightSideWalk");
    Edt_ZLaneCount = edit("Edt_ZLaneCount");
    Edt_ZBeamCount = edit("Edt_ZBeamCount");
    Edt_ZHandrail = edit("Edt_ZHandrail");
    Edt_ZL1 = edit("Edt_ZL1");
    Edt_ZL2 = edit("Edt_ZL2");
    Edt_ZL3 = edit("Edt_ZL3");
    Edt_ZH1 = edit("Edt_ZH1");
    Edt_ZH2 = edit("Edt_ZH2");
    Edt_Zt1 = edit("Edt_Zt1");
    Edt_Zt2 = edit("Edt_Zt2");
    Edt_ZHandrail->setToolTip(
        QStringLiteral("坐标原点定在左边梁左翼缘的端点，左栏杆在原点的左边填负值，反之填正值。 "));
    Edt_Zt2->setToolTip(QStringLiteral("单侧现浇接缝宽"));

    // Each side of a group is a label/edit column pair: columns 0–1 on the left and 2–3 on the
    // right. Each side numbers its rows from 0, so in the first group the left side ends at row 4
    // and the right side at row 3.
    auto group = [&](const char* title,
                     std::initializer_list<std::pair<TransverseField, QLineEdit*>> left,
                     std::initializer_list<std::pair<TransverseField, QLineEdit*>> right) {
        auto* box = new QGroupBox(QString::fromUtf8(title), this);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(8, 4, 8, 4);
        grid->setVerticalSpacing(3);
        int row = 0;
        for (auto [field, e] : left) {
            grid->addWidget(new QLabel(vantry::TransverseFieldCaption(field), box), row, 0);
            grid->addWidget(e, row++, 1);
        }
        row = 0;
        for (auto [field, e] : right) {
            grid->addWidget(new QLabel(vantry::TransverseFieldCaption(field), box), row, 2);
            grid->addWidget(e, row++, 3);
        }
        grid->setColumnMinimumWidth(1, 70);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(2, 1);
        layout->addWidget(box);
    };
    group("上构横断面信息",
          {{TransverseField::CarriageWay, Edt_ZCarriageWay},
           {TransverseField::LeftSidewalk, Edt_ZLeftSidewalk},
           {TransverseField::RightSidewalk, Edt_ZRightSideWalk},
           {TransverseField::LaneCount, Edt_ZLaneCount},
           {TransverseField::BeamCount, Edt_ZBeamCount}},
          {{TransverseField::Handrail, Edt_ZHandrail},
           {TransverseField::L1, Edt_ZL1},
           {TransverseField::L2, Edt_ZL2},
           {TransverseField::L3, Edt_ZL3}});
    group("铺装及接缝", {{TransverseField::H1, Edt_ZH1}, {TransverseField::H2, Edt_ZH2}},
          {{TransverseField::T1, Edt_Zt1}, {TransverseField::T2, Edt_Zt2}});

    layout->addLayout(OkCancelRow(Btn_OK, Btn_Cancel));
    // The dialog's size is fixed at its layout's size hint, but never smaller than 479 by 405.
    setFixedSize(sizeHint().expandedTo(QSize(479, 405)));

    connect(Btn_OK, &QPushButton::clicked, this,
            [this] { RunDialogHandler(this, [this] { Btn_OKClick(); }); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { Btn_CancelClick(); });
    // A text on its way to a number ("-", "1e") proposes nothing; a text that is no number
    // is reported by 确定.
    connect(Edt_ZCarriageWay, &QLineEdit::textChanged, this, [this] {
        // Only the carriageway edit drives another field. Because setText from code also emits
        // textChanged, loading the stored texts runs this proposal as well.
        RunDialogHandler(this, [this] {
            try {
                Edt_ZCarriageWayChange();
            } catch (const vantry::ConversionError&) {
            }
        });
    });
    DrawSection();
}

std::array<QLineEdit*, vantry::kTransverseFieldCount> TFrm_Transverse::Edits() const {
    return {Edt_ZCarriageWay, Edt_ZLeftSidewalk, Edt_ZRightSideWalk,
            Edt_ZLaneCount,   Edt_ZBeamCount,    Edt_ZHandrail,
            Edt_ZL1,          Edt_ZL2,           Edt_ZL3,
            Edt_ZH1,          Edt_ZH2,           Edt_Zt1,
            Edt_Zt2};
}

void TFrm_Transverse::FormActivate() {
    // FKept holds the loaded row and is handed back to SaveTransverse on 确定, carrying over the
    // stored row's columns.
    FKept = vantry::LoadTransverse(FHost.connection());
    // The carriageway first: its proposal is then replaced by the stored lane count.
    const auto edits = Edits();
    for (int i = 0; i < vantry::kTransverseFieldCount; ++i)
        edits[i]->setText(FKept.texts[i]);
    DrawSection();
}

void TFrm_Transverse::Edt_ZCarriageWayChange() {
    // When ProposedLaneCount returns an empty optional, the lane count entry is left as it was
    // typed.
    if (const auto lanes = vantry::ProposedLaneCount(Edt_ZCarriageWay->text()))
        Edt_ZLaneCount->setText(QString::number(*lanes));
}

void TFrm_Transverse::Btn_OKClick() {
    vantry::TransverseTexts texts;
    const auto edits = Edits();
    for (int i = 0; i < vantry::kTransverseFieldCount; ++i)
        texts[i] = edits[i]->text();
    try {
        vantry::SaveTransverse(FHost.connection(), texts, FKept);
    } catch (const vantry::ConversionError&) {
        // A ConversionError is rethrown for RunDialogHandler, which wraps this handler. A
        // DialogError is shown here and keeps the dialog open, skipping both the host update and
        // accept.
        throw;  // the standard conversion error box
    } catch (const vantry::DialogError& e) {
        vantry::ui::Inform(this, e.message());
        return;
    }
    // The host shows the transverse node of the input tree, and the dialog accepts, only after a
    // save that threw nothing.
    FHost.showInputNode(vantry::TreeShortcut::Transverse);
    accept();
}

void TFrm_Transverse::Btn_CancelClick() {
    reject();
}

void TFrm_Transverse::ShowSchematic() {
    Image1->setPixmap(QPixmap::fromImage(FSchematic));
}

void TFrm_Transverse::DrawSection() {
    vantry::DrawTransverseSchematic(FSchematic);
    ShowSchematic();
}

// Unlike DrawSection, this passes the field so the schematic marks it. The host's status hint
// changes only when the field has a non-empty hint; otherwise the previous hint stays.
void TFrm_Transverse::EditMouseDown(TransverseField field) {
    vantry::DrawTransverseSchematic(FSchematic, field);
    ShowSchematic();
    const QString hint = vantry::TransverseStatusHint(field);
    if (!hint.isEmpty())
        FHost.setStatusHint(hint);
}

bool TFrm_Transverse::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // A press is matched against the edits by position, and that index is cast to
        // TransverseField. This relies on Edits() listing the widgets in enum order.
        const auto edits = Edits();
        for (int i = 0; i < vantry::kTransverseFieldCount; ++i)
            if (watched == edits[i])
                EditMouseDown(static_cast<TransverseField>(i));
    }
    // The event is not consumed here; the base class's eventFilter decides the result, so this
    // filter does not swallow the press.
    return DataEntryDialog::eventFilter(watched, event);
}
