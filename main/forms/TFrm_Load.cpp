/*
 * Lets the user edit the construction-stage and service-stage loads of 荷载信息. FormActivate reads a
 * vantry::LoadEntries from the host's connection. It fills the six always-bound edits in
 * vantry::LoadField order, the vehicle class lists of the stored design code, the erection radios
 * and the special-vehicle and crawler boxes. The cast-in-place weight edit is bound only once
 * partly cast erection is chosen, and FCastBound tells the save whether to write it. The special
 * vehicle is edited in a separate TFrm_SpecialCar dialog. KeptOnCancel lets a vehicle saved there
 * survive a cancel of this dialog. 确定 builds a new LoadEntries from the widgets, saves it and
 * shows the load node of the input tree.
 */
#include "TFrm_Load.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "TFrm_SpecialCar.h"
#include "main/forms/NumberField.h"

using vantry::Erection;
using vantry::RunDialogHandler;

TFrm_Load::TFrm_Load(vantry::DialogHost& host, QWidget* owner)
    : DataEntryDialog(owner, host.connection()), FHost(host) {
    setObjectName(QStringLiteral("Frm_Load"));
    setWindowTitle(QStringLiteral("荷载信息"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    // Each entry gets a fixed width of 80 and an object name. The lambda does not place the entry
    // in a layout; the row lambda or the caller does that.
    auto edit = [&](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setFixedWidth(80);
        return e;
    };
    DBEdt_SideWalk = edit("DBEdt_SideWalk");
    DBEdt_Handrail = edit("DBEdt_Handrail");
    DBEdt_BSlabWeight = edit("DBEdt_BSlabWeight");
    DBEdt_ZSlabWeight = edit("DBEdt_ZSlabWeight");
    DBEdt_CastWeight = edit("DBEdt_CastWeight");
    DBEdt_Person = edit("DBEdt_Person");
    DBEdt_FullPerson = edit("DBEdt_FullPerson");

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // A text that is no number is named by the entry's caption.
    auto row = [](QGridLayout* g, int r, vantry::LoadField field, QLineEdit* e) {
        const QString caption = vantry::LoadFieldCaption(field);
        vantry::CheckNumberWhenLeft(e, caption);
        g->addWidget(new QLabel(caption), r, 0);
        g->addWidget(e, r, 1);
    };

    // Construction stage.
    auto* construction = new QWidget;
    auto* cl = new QVBoxLayout(construction);
    auto* fittings = new QGroupBox(QStringLiteral("附属设施荷载"));
    auto* fg = new QGridLayout(fittings);
    row(fg, 0, vantry::LoadField::SideWalk, DBEdt_SideWalk);
    row(fg, 1, vantry::LoadField::Handrail, DBEdt_Handrail);
    cl->addWidget(fittings);
    auto* diaphragms = new QGroupBox(QStringLiteral("横隔板"));
    auto* dg = new QGridLayout(diaphragms);
    row(dg, 0, vantry::LoadField::BSlabWeight, DBEdt_BSlabWeight);
    row(dg, 1, vantry::LoadField::ZSlabWeight, DBEdt_ZSlabWeight);
    RadioButton1 = new QRadioButton(QStringLiteral("预制"));
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("现浇"));
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(QStringLiteral("部分现浇"));
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    auto* radios = new QHBoxLayout;
    // The button group makes the three erection radios exclusive of each other, so exactly one
    // stays checked once RadioButton1 is set below.
    auto* erection = new QButtonGroup(this);
    for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3}) {
        erection->addButton(r);
        radios->addWidget(r);
    }
    radios->addStretch();
    dg->addWidget(new QLabel(QStringLiteral("安装方式 ：")), 2, 0);
    dg->addLayout(radios, 2, 1, 1, 2);
    // The cast label and edit sit in row 3 under the radios, and ApplyErection enables both
    // together.
    Label_Cast = new QLabel(vantry::kCastName + QStringLiteral("："));
    dg->addWidget(Label_Cast, 3, 0);
    dg->addWidget(DBEdt_CastWeight, 3, 1);
    cl->addWidget(diaphragms);
    cl->addStretch();
    PageControl1->addTab(construction, QStringLiteral("施工阶段荷载"));

    // Service stage.
    auto* service = new QWidget;
    auto* sl = new QGridLayout(service);
    auto* vehicles = new QGroupBox(QStringLiteral("汽车荷载"));
    auto* vg = new QGridLayout(vehicles);
    CB_Car = new QComboBox;
    CB_Car->setObjectName(QStringLiteral("CB_Car"));
    CB_CheckCar = new QComboBox;
    CB_CheckCar->setObjectName(QStringLiteral("CB_CheckCar"));
    for (QComboBox* c : {CB_Car, CB_CheckCar})
        c->setMinimumWidth(110);
    vg->addWidget(new QLabel(QStringLiteral("设计荷载")), 0, 0);
    vg->addWidget(CB_Car, 0, 1);
    Label_CheckCar = new QLabel(QStringLiteral("验算荷载"));
    vg->addWidget(Label_CheckCar, 1, 0);
    vg->addWidget(CB_CheckCar, 1, 1);
    sl->addWidget(vehicles, 0, 0);
    auto* crowd = new QGroupBox(QStringLiteral("人群荷载"));
    auto* pg = new QGridLayout(crowd);
    row(pg, 0, vantry::LoadField::Person, DBEdt_Person);
    row(pg, 1, vantry::LoadField::FullPerson, DBEdt_FullPerson);
    sl->addWidget(crowd, 0, 1);
    auto* special = new QGroupBox(QStringLiteral("特载信息"));
    auto* sg = new QHBoxLayout(special);
    CheckBox1 = new QCheckBox(QStringLiteral("定义特载信息"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Btn_SpecialCar = new QPushButton(QStringLiteral("定义特载详细信息..."));
    Btn_SpecialCar->setObjectName(QStringLiteral("Btn_SpecialCar"));
    sg->addWidget(CheckBox1);
    sg->addWidget(Btn_SpecialCar);
    sl->addWidget(special, 1, 0, 1, 2);
    CheckBox2 = new QCheckBox(QStringLiteral("考虑履带车-50验算荷载"));
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    sl->addWidget(CheckBox2, 2, 0, 1, 2);
    // The stretch on row 3 keeps the three service groups at the top of the page.
    sl->setRowStretch(3, 1);
    PageControl1->addTab(service, QStringLiteral("使用阶段荷载"));
    layout->addWidget(PageControl1, 1);

    layout->addLayout(OkCancelRow(Btn_OK, Btn_Cancel));

    // Design-time states.
    RadioButton1->setChecked(true);
    DBEdt_CastWeight->setEnabled(false);
    Label_Cast->setEnabled(false);
    Btn_SpecialCar->setEnabled(false);
    PageControl1->setCurrentIndex(1);
    setFixedSize(sizeHint().expandedTo(QSize(496, 235)));

    // By default the special vehicle dialog is shown modally. The member is public so that another
    // caller can act on the dialog in place of exec().
    ShowSpecialCar = [](TFrm_SpecialCar& dialog) { dialog.exec(); };

    connect(Btn_OK, &QPushButton::clicked, this,
            [this] { RunDialogHandler(this, [this] { Btn_OKClick(); }); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { Btn_CancelClick(); });
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { RadioButton3Click(); });
    // CheckBox1 reacts to toggled, so programmatic changes from SetSpecialVehicleBox also reach
    // CheckBox1Click. CheckBox2 reacts only to user clicks.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    connect(Btn_SpecialCar, &QPushButton::clicked, this,
            [this] { RunDialogHandler(this, [this] { Btn_SpecialCarClick(); }); });
}

// DBEdt_CastWeight is not part of this array; it is read and written on its own through
// FStoredCast and FCastBound.
std::array<QLineEdit*, vantry::kLoadFieldCount> TFrm_Load::Edits() const {
    return {DBEdt_SideWalk,    DBEdt_Handrail, DBEdt_BSlabWeight,
            DBEdt_ZSlabWeight, DBEdt_Person,   DBEdt_FullPerson};
}

void TFrm_Load::FormActivate() {
    // Clearing both lists first keeps repeated activations from adding the classes again.
    CB_Car->clear();
    CB_CheckCar->clear();
    const vantry::LoadEntries e = vantry::LoadLoads(FHost.connection());
    FCode = e.code;
    SetSpecialVehicleBox(e.specialVehicle);
    CheckBox2->setChecked(e.crawler);
    const auto edits = Edits();
    for (int i = 0; i < vantry::kLoadFieldCount; ++i)
        edits[i]->setText(e.texts[i]);

    const vantry::VehicleClasses classes = vantry::VehicleClassesFor(e.code);
    CB_Car->addItems(classes.car);
    CB_CheckCar->addItems(classes.checkCar);
    // When the code has no check classes, the check list, its label and the crawler box are all
    // disabled together.
    for (QWidget* w : std::initializer_list<QWidget*>{CB_CheckCar, Label_CheckCar, CheckBox2})
        w->setEnabled(classes.checkEnabled);
    // A stored class that is none of the items leaves the list without a selection.
    CB_Car->setCurrentIndex(CB_Car->findText(e.car, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // Only the 85 code restores a stored check class. Under any other code the check list stays
    // unselected, so 确定 saves an empty check class.
    if (e.code == vantry::kCode85)
        CB_CheckCar->setCurrentIndex(
            CB_CheckCar->findText(e.check, Qt::MatchExactly | Qt::MatchCaseSensitive));
    else
        CB_CheckCar->setCurrentIndex(-1);

    // A stored erection value outside these three cases leaves the radios as they were.
    switch (e.erection) {
        case Erection::CastInPlace:
            RadioButton2->setChecked(true);
            break;
        case Erection::Precast:
            RadioButton1->setChecked(true);
            break;
        case Erection::PartlyCast:
            RadioButton3->setChecked(true);
            break;
    }
    // FStoredCast must be set before ApplyErection, because a stored partly cast erection binds
    // the edit at once with this text.
    FStoredCast = e.castText;
    ApplyErection(e.erection);
}

// A setChecked that leaves the state unchanged emits no toggled signal, so the explicit call keeps
// Btn_SpecialCar in step with the box.
void TFrm_Load::SetSpecialVehicleBox(bool checked) {
    CheckBox1->setChecked(checked);
    CheckBox1Click();  // also when the state did not change
}

// Example: a stored precast erection leaves the edit unbound and empty. If the user then clicks
// 部分现浇, the edit shows FStoredCast and FCastBound becomes true. Going back to 预制 only disables it,
// and the save still writes its text.
void TFrm_Load::ApplyErection(Erection e) {
    const bool partly = e == Erection::PartlyCast;
    if (partly && !FCastBound) {
        // Bound from now on (also when the user goes back to another mode): it shows the
        // stored weight and the save writes it.
        DBEdt_CastWeight->setText(FStoredCast);
        FCastBound = true;
    }
    Label_Cast->setEnabled(partly);
    DBEdt_CastWeight->setEnabled(partly);
}

void TFrm_Load::RadioButton1Click() {
    ApplyErection(Erection::Precast);
}

void TFrm_Load::RadioButton2Click() {
    ApplyErection(Erection::CastInPlace);
}

void TFrm_Load::RadioButton3Click() {
    ApplyErection(Erection::PartlyCast);
}

void TFrm_Load::CheckBox1Click() {
    Btn_SpecialCar->setEnabled(CheckBox1->isChecked());
}

void TFrm_Load::CheckBox2Click() {
    // No visible effect: the box is read by the save.
}

void TFrm_Load::Btn_SpecialCarClick() {
    {
        TFrm_SpecialCar dialog(FHost.connection(), this);
        ShowSpecialCar(dialog);
        if (dialog.result() == QDialog::Accepted)
            FSpecialVehicleSaved = true;
    }
    // The box is set from what is stored, whatever way the dialog was closed: a vehicle defined
    // earlier keeps the box checked even after 取消.
    SetSpecialVehicleBox(vantry::SpecialVehicleDefined(FHost.connection()));
}

void TFrm_Load::Btn_OKClick() {
    vantry::LoadEntries e;
    e.code = FCode;
    const auto edits = Edits();
    for (int i = 0; i < vantry::kLoadFieldCount; ++i)
        e.texts[i] = edits[i]->text();
    e.castBound = FCastBound;
    e.castText = DBEdt_CastWeight->text();
    // The first checked radio wins, checking 部分现浇 before 现浇. If neither is checked, the erection
    // saved is precast.
    e.erection = RadioButton3->isChecked()   ? Erection::PartlyCast
                 : RadioButton2->isChecked() ? Erection::CastInPlace
                                             : Erection::Precast;
    // A list without a selection saves an empty class, not the text of some item.
    e.car = CB_Car->currentIndex() < 0 ? QString() : CB_Car->currentText();
    e.check = CB_CheckCar->currentIndex() < 0 ? QString() : CB_CheckCar->currentText();
    e.crawler = CheckBox2->isChecked();
    e.specialVehicle = CheckBox1->isChecked();
    // castBound tells vantry::SaveLoads whether castText is to be written.
    vantry::SaveLoads(FHost.connection(), e);
    FHost.showInputNode(vantry::TreeShortcut::Load);
    accept();
}

// Returns an empty function unless the special vehicle dialog was closed with 确定. Otherwise the
// special vehicle stored now is taken from the connection, and the returned function writes it
// back with vantry::RestoreStoredSpecialVehicle.
std::function<void()> TFrm_Load::KeptOnCancel() {
    if (!FSpecialVehicleSaved)
        return {};
    QSqlDatabase db = FHost.connection();
    return [db, stored = vantry::TakeStoredSpecialVehicle(db)] {
        vantry::RestoreStoredSpecialVehicle(db, stored);
    };
}

void TFrm_Load::Btn_CancelClick() {
    reject();
}
