#include "TFrm_JZLControl.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using vantry::RunDialogHandler;

TFrm_JZLControl::TFrm_JZLControl(vantry::DialogHost& host, QWidget* owner)
    : DataEntryDialog(owner, host.connection()), FHost(host) {
    setObjectName(QStringLiteral("Frm_JZLControl"));
    setWindowTitle(QStringLiteral("控制信息"));
    const QFont small = vantry::DialogFont(12);
    auto combo = [&](const char* name, const QStringList& items, int index) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setFont(small);
        c->addItems(items);
        c->setCurrentIndex(index);
        return c;
    };
    auto label = [&](const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setFont(small);
        return l;
    };
    CB_Code = combo("CB_Code", vantry::CodeItems(), 1);
    CB_Code->setEnabled(false);  // shows the stored code; the user cannot change it
    CB_StructureStyle = combo("CB_StructureStyle", vantry::StructureStyleItems(), 0);
    CB_ComputeMethod = combo("CB_ComputeMethod", vantry::ComputeMethodItems(), 0);
    CB_Section = combo("CB_Section", vantry::AlikeItems(), 0);
    CB_Design = combo("CB_Design", vantry::AlikeItems(), 0);
    CB_PreStressMethod = combo("CB_PreStressMethod", vantry::PreStressMethodItems(), 0);
    RadioButton1 = new QRadioButton(QStringLiteral("A类"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("全预应力"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    for (QRadioButton* r : {RadioButton1, RadioButton2}) {
        r->setFont(small);
        r->setAutoExclusive(false);  // neither checked until the row or the user says
    }
    Edt_zyxx = new QLineEdit(this);
    Edt_zyxx->setObjectName(QStringLiteral("Edt_zyxx"));
    Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("取消"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(label("采用规范"), 0, 0);
    grid->addWidget(CB_Code, 0, 1, 1, 3);
    grid->addWidget(label("结构类型"), 1, 0);
    grid->addWidget(CB_StructureStyle, 1, 1);
    grid->addWidget(label("计算信息"), 1, 2);
    grid->addWidget(CB_ComputeMethod, 1, 3);
    grid->addWidget(label("边中梁截面"), 2, 0);
    grid->addWidget(CB_Section, 2, 1);
    grid->addWidget(label("边中梁预应力筋"), 2, 2);
    grid->addWidget(CB_Design, 2, 3);
    auto* members = new QHBoxLayout;
    members->addWidget(RadioButton1);
    members->addWidget(RadioButton2);
    grid->addWidget(label("预应力构件"), 3, 0);
    grid->addLayout(members, 3, 1);
    grid->addWidget(label("预应力工艺"), 3, 2);
    grid->addWidget(CB_PreStressMethod, 3, 3);
    grid->addWidget(label("结构重要性系数"), 4, 0);
    grid->addWidget(Edt_zyxx, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 4, 2, 1, 2);
    setFixedSize(sizeHint().expandedTo(QSize(424, 139)));
    // Tab goes line by line: the member classes before 预应力工艺 beside them.
    QWidget* previous = CB_Design;
    for (QWidget* next :
         {static_cast<QWidget*>(RadioButton1), static_cast<QWidget*>(RadioButton2),
          static_cast<QWidget*>(CB_PreStressMethod), static_cast<QWidget*>(Edt_zyxx)}) {
        setTabOrder(previous, next);
        previous = next;
    }

    // A click on one member class clears the other: one group of two.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] {
        RadioButton1->setChecked(true);
        RadioButton2->setChecked(false);
    });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] {
        RadioButton2->setChecked(true);
        RadioButton1->setChecked(false);
    });
    connect(CB_StructureStyle, &QComboBox::activated, this,
            [this] { RunDialogHandler(this, [this] { CB_StructureStyleChange(); }); });
    connect(Button1, &QPushButton::clicked, this,
            [this] { RunDialogHandler(this, [this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

void TFrm_JZLControl::EnablePrestressControls(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             CB_ComputeMethod, CB_Design, CB_PreStressMethod, RadioButton1, RadioButton2})
        w->setEnabled(on);
}

void TFrm_JZLControl::ShowChoices(const vantry::ControlChoices& c) {
    CB_ComputeMethod->setCurrentIndex(c.computeMethod);
    CB_Code->setCurrentIndex(c.code);
    CB_StructureStyle->setCurrentIndex(c.structureStyle);
    EnablePrestressControls(vantry::PrestressControlsEnabled(c.structureStyle));
    CB_Design->setCurrentIndex(c.design);
    CB_Section->setCurrentIndex(c.section);
    RadioButton1->setChecked(c.member == 0);
    RadioButton2->setChecked(c.member == 1);
    CB_PreStressMethod->setCurrentIndex(c.preStressMethod);
    Edt_zyxx->setText(c.importance);
}

vantry::ControlChoices TFrm_JZLControl::Choices() const {
    vantry::ControlChoices c;
    c.code = CB_Code->currentIndex();
    c.structureStyle = CB_StructureStyle->currentIndex();
    c.computeMethod = CB_ComputeMethod->currentIndex();
    c.section = CB_Section->currentIndex();
    c.design = CB_Design->currentIndex();
    c.member = RadioButton1->isChecked() ? 0 : RadioButton2->isChecked() ? 1 : -1;
    c.preStressMethod = CB_PreStressMethod->currentIndex();
    c.importance = Edt_zyxx->text();
    return c;
}

void TFrm_JZLControl::FormActivate() {
    ShowChoices(vantry::LoadControlChoices(FHost.connection()));
}

void TFrm_JZLControl::CB_StructureStyleChange() {
    const bool prestressed = vantry::PrestressControlsEnabled(CB_StructureStyle->currentIndex());
    if (!prestressed)
        CB_ComputeMethod->setCurrentIndex(0);
    EnablePrestressControls(prestressed);
}

void TFrm_JZLControl::Button1Click() {
    // The row is stored first; menus and trees follow only a stored row.
    const vantry::ReinforcementMenus menus =
        vantry::SaveControlChoices(FHost.connection(), Choices());
    FHost.applyReinforcementMenus(menus);
    FHost.showInputNode(vantry::TreeShortcut::Control);
    FHost.drawTendonLayout(1);
    FHost.rebuildInputTree();
    FHost.selectInputNode(vantry::TreeShortcut::Control);
    FHost.rebuildResultTree();
    FHost.expandInputTree();
    accept();
}

void TFrm_JZLControl::Button2Click() {
    reject();
}
