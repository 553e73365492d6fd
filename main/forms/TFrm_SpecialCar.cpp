/*
 * Builds and runs the special vehicle dialog: a sketch of the vehicle, eight fields for GT(1) to
 * GT(7) and the axle count, a button that opens the axle table, and 确定/取消. FormActivate draws the
 * sketch and fills the fields from FDb, then sets the axle button once from the count. Typing a
 * count enables or disables that button again. 详细... opens the child-table editor for as many rows
 * as the count gives. 确定 reads the fields in Edits() order, which loading also uses, and closes
 * only when the save succeeds.
 */
#include "TFrm_SpecialCar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "TParaForm.h"
#include "main/dialogs/DialogConventions.h"
#include "main/project/InputTableNames.h"
#include "platform/ui/MessageBox.h"

using vantry::RunDialogHandler;

TFrm_SpecialCar::TFrm_SpecialCar(QSqlDatabase db, QWidget* owner)
    : DataEntryDialog(owner, db), FDb(db) {
    setObjectName(QStringLiteral("Frm_SpecialCar"));
    setWindowTitle(QStringLiteral("特载横向布置信息"));
    setFont(vantry::DialogFont(12));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 6);
    layout->setSpacing(6);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(vantry::kSpecialCarWidth, vantry::kSpecialCarHeight);
    // Filled white so the image has the sketch's size and a blank surface until FormActivate draws
    // into it.
    FPicture = QImage(vantry::kSpecialCarWidth, vantry::kSpecialCarHeight, QImage::Format_RGB32);
    FPicture.fill(Qt::white);
    layout->addWidget(Image1, 0, Qt::AlignHCenter);

    auto edit = [&](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setFixedWidth(80);
        return e;
    };
    Edt_GT1 = edit("Edt_GT1");
    Edt_GT2 = edit("Edt_GT2");
    Edt_GT3 = edit("Edt_GT3");
    Edt_GT4 = edit("Edt_GT4");
    Edt_GT5 = edit("Edt_GT5");
    Edt_GT6 = edit("Edt_GT6");
    Edt_GT7 = edit("Edt_GT7");
    Edt_Count = edit("Edt_Count");
    Btn_SpecialCar = new QPushButton(QStringLiteral("详细..."), this);
    Btn_SpecialCar->setObjectName(QStringLiteral("Btn_SpecialCar"));
    Btn_SpecialCar->setEnabled(false);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(10, 0, 10, 0);
    grid->setVerticalSpacing(4);
    // The entries by their numbers, GT(1) to GT(7) and the axle count, each captioned as its
    // refusal names it.
    const std::pair<int, QLineEdit*> left[] = {
        {0, Edt_GT1}, {2, Edt_GT3}, {4, Edt_GT5}, {5, Edt_GT6}};
    const std::pair<int, QLineEdit*> right[] = {
        {1, Edt_GT2}, {3, Edt_GT4}, {6, Edt_GT7}, {7, Edt_Count}};
    QWidget* previous = nullptr;  // Tab goes line by line, left to right
    for (int r = 0; r < 4; ++r) {
        grid->addWidget(new QLabel(vantry::SpecialVehicleFieldName(left[r].first), this), r, 0);
        grid->addWidget(left[r].second, r, 1);
        grid->addWidget(new QLabel(vantry::SpecialVehicleFieldName(right[r].first), this), r, 3);
        grid->addWidget(right[r].second, r, 4);
        // Each row adds the left field, then the right one, so Tab runs GT(1), GT(2), GT(3),
        // GT(4), GT(5), GT(7), GT(6), count, then the button set below.
        for (QWidget* w : {left[r].second, right[r].second}) {
            if (previous)
                setTabOrder(previous, w);
            previous = w;
        }
    }
    setTabOrder(previous, Btn_SpecialCar);
    // Row 3, column 5 puts the button beside the count field on the last row; column 5's minimum
    // width keeps room for it.
    grid->addWidget(Btn_SpecialCar, 3, 5);
    grid->setColumnMinimumWidth(2, 16);
    grid->setColumnMinimumWidth(5, 60);
    layout->addLayout(grid);

    Btn_ok = new QPushButton(QStringLiteral("确定"), this);
    Btn_ok->setObjectName(QStringLiteral("Btn_ok"));
    Btn_ok->setDefault(true);
    Btn_Cancel = new QPushButton(QStringLiteral("取消"), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(10, 0, 10, 0);
    bottom->addWidget(new QLabel(QStringLiteral("注：以上尺寸单位(m)"), this));
    bottom->addStretch();
    bottom->addWidget(Btn_ok);
    bottom->addWidget(Btn_Cancel);
    layout->addLayout(bottom);
    // The dialog gets a fixed size of at least 537×285, or larger if the layout's size hint needs
    // more.
    setFixedSize(sizeHint().expandedTo(QSize(537, 285)));

    // The default shows the editor modally; tests swap this to inspect the editor without a modal
    // loop.
    ShowChildEditor = [](TParaForm& editor) { editor.exec(); };

    connect(Btn_ok, &QPushButton::clicked, this,
            [this] { RunDialogHandler(this, [this] { Btn_okClick(); }); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { Btn_CancelClick(); });
    // A count being typed that is no whole number leaves the button as it was; 确定 and
    // 详细... report it.
    connect(Edt_Count, &QLineEdit::textChanged, this, [this] {
        RunDialogHandler(this, [this] {
            try {
                Edt_CountChange();
            } catch (const vantry::ConversionError&) {
            }
        });
    });
    connect(Btn_SpecialCar, &QPushButton::clicked, this,
            [this] { RunDialogHandler(this, [this] { Btn_SpecialCarClick(); }); });
}

// Index 7 is the count, matching SpecialVehicleFieldName(7) used as its caption when the count is
// converted.
std::array<QLineEdit*, vantry::kSpecialVehicleFieldCount> TFrm_SpecialCar::Edits() const {
    return {Edt_GT1, Edt_GT2, Edt_GT3, Edt_GT4, Edt_GT5, Edt_GT6, Edt_GT7, Edt_Count};
}

void TFrm_SpecialCar::FormActivate() {
    vantry::DrawSpecialCar(FPicture);
    Image1->setPixmap(QPixmap::fromImage(FPicture));
    const vantry::SpecialVehicleTexts texts = vantry::LoadSpecialVehicle(FDb);
    const auto edits = Edits();
    for (int i = 0; i < vantry::kSpecialVehicleFieldCount; ++i) {
        // Blocking signals keeps setText from firing Edt_Count's textChanged while loading, so the
        // button is set only by the single call below.
        const QSignalBlocker quiet(edits[i]);
        edits[i]->setText(texts[i]);
    }
    // Once, whether or not the text changed.
    Edt_CountChange();
}

void TFrm_SpecialCar::Edt_CountChange() {
    Btn_SpecialCar->setEnabled(vantry::AxleButtonEnabled(Edt_Count->text()));
}

void TFrm_SpecialCar::Btn_SpecialCarClick() {
    // A count that is not a whole number throws ConversionError out of this handler; a count of 0
    // or less, e.g. "0", only informs and opens nothing.
    const int n = vantry::TextToInt(Edt_Count->text(), vantry::SpecialVehicleFieldName(7));
    if (n < 1) {
        vantry::ui::Inform(this, vantry::kAxleCountBelowOne);
        return;
    }
    // The editor lives on the stack only for the ShowChildEditor call, so a replacement must
    // finish with it before returning.
    TParaForm editor(vantry::AxleTable(), n, n, 1, FDb, this);
    ShowChildEditor(editor);
}

void TFrm_SpecialCar::Btn_okClick() {
    vantry::SpecialVehicleTexts texts;
    const auto edits = Edits();
    for (int i = 0; i < vantry::kSpecialVehicleFieldCount; ++i)
        texts[i] = edits[i]->text();
    // A conversion error goes on to the handler wrapper's standard box. Any other DialogError is
    // shown here and keeps the dialog open. accept() runs only after a save that threw nothing.
    try {
        vantry::SaveSpecialVehicle(FDb, texts);
    } catch (const vantry::ConversionError&) {
        throw;  // the standard conversion error box
    } catch (const vantry::DialogError& e) {
        vantry::ui::Inform(this, e.message());
        return;
    }
    accept();
}

void TFrm_SpecialCar::Btn_CancelClick() {
    reject();
}
