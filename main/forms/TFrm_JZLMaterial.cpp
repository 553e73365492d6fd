/*
 * Lets the user edit the unit weights of the precast girder, the cast-in-place part and the deck,
 * and pick the two concrete grades that set their elastic moduli. FormActivate loads the five
 * texts from the host's connection into the line edits. It then maps each stored modulus to a row
 * of its picker, so each picker shows the grade of its modulus. Picking a grade writes that
 * grade's modulus into the hidden modulus field. 确定 saves the five texts, the precast picker's
 * grade and the grade kept from FormActivate, then shows the material node of the input tree.
 */
#include "TFrm_JZLMaterial.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using vantry::RunDialogHandler;

TFrm_JZLMaterial::TFrm_JZLMaterial(vantry::DialogHost& host, QWidget* owner)
    : DataEntryDialog(owner, host.connection()), FHost(host) {
    setObjectName(QStringLiteral("Frm_JZLMaterial"));
    setWindowTitle(QStringLiteral("材料信息"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("混凝土材料信息"), this);
    auto* grid = new QGridLayout(box);

    // Every line edit is parented to the group box and gets a fixed width of 100 and an object
    // name, so the grid's second column lines up.
    auto edit = [&](const char* name) {
        auto* e = new QLineEdit(box);
        e->setObjectName(QString::fromLatin1(name));
        e->setFixedWidth(100);
        return e;
    };
    Edt_PrestressGravity = edit("Edt_PrestressGravity");
    Edt_CastGravity = edit("Edt_CastGravity");
    Edt_DeckGravity = edit("Edt_DeckGravity");
    Edt_PrestressE = edit("Edt_PrestressE");
    Edt_CastE = edit("Edt_CastE");
    auto picker = [&](const char* name, const QStringList& items) {
        auto* c = new QComboBox(box);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        // Index -1 leaves each picker empty until FormActivate maps the stored moduli to rows.
        c->setCurrentIndex(-1);
        c->setFixedWidth(100);
        return c;
    };
    ComboBox1 = picker("ComboBox1", vantry::PrecastGradeItems());
    ComboBox2 = picker("ComboBox2", vantry::CastGradeItems());
    // Each picker covers its modulus field: the field is never shown.
    auto covered = [&](QComboBox* c, QLineEdit* e) {
        e->hide();
        return c;
    };
    using vantry::MaterialField;
    using vantry::MaterialFieldCaption;
    // The order of these pairs sets both the grid rows and the tab order. The two hidden modulus
    // fields take part only through the picker that covers them, so the user never tabs into them.
    const std::pair<QString, QWidget*> rows[] = {
        {MaterialFieldCaption(MaterialField::PrestressGravity), Edt_PrestressGravity},
        {MaterialFieldCaption(MaterialField::PrestressE), covered(ComboBox1, Edt_PrestressE)},
        {MaterialFieldCaption(MaterialField::CastGravity), Edt_CastGravity},
        {MaterialFieldCaption(MaterialField::CastE), covered(ComboBox2, Edt_CastE)},
        {MaterialFieldCaption(MaterialField::DeckGravity), Edt_DeckGravity}};
    int r = 0;
    QWidget* previous = nullptr;  // Tab goes down the rows
    // Each widget is chained after the one before, so Tab follows the rows from top to bottom.
    for (const auto& [caption, w] : rows) {
        grid->addWidget(new QLabel(caption, box), r, 0);
        grid->addWidget(w, r++, 1);
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    layout->addWidget(box);

    Btn_Ok = new QPushButton(QStringLiteral("确定"), this);
    Btn_Ok->setObjectName(QStringLiteral("Btn_Ok"));
    Btn_Ok->setDefault(true);
    Btn_Cancel = new QPushButton(QStringLiteral("取消"), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_Ok);
    buttons->addWidget(Btn_Cancel);
    layout->addLayout(buttons);
    // The dialog is fixed at the size the finished layout asks for, so the user cannot resize it.
    setFixedSize(sizeHint());

    // Only 确定 runs through RunDialogHandler. 取消 rejects directly.
    connect(Btn_Ok, &QPushButton::clicked, this,
            [this] { RunDialogHandler(this, [this] { Btn_OkClick(); }); });
    connect(Btn_Cancel, &QPushButton::clicked, this, [this] { Btn_CancelClick(); });
    // Only a choice of the user changes a modulus, not a selection the program makes.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
}

// An empty text from vantry::GradeToModulus leaves the field's previous modulus in place, so a
// grade without a modulus never blanks a stored value.
void TFrm_JZLMaterial::GradeToModulus(QComboBox* picker, QLineEdit* modulus) {
    const QString text = vantry::GradeToModulus(picker->currentText());
    if (!text.isEmpty())
        modulus->setText(text);
}

void TFrm_JZLMaterial::ModulusToGrade(QComboBox* picker, QLineEdit* modulus) {
    // vantry::ModulusToGrade gives a picker row, or a negative number when the text matches no
    // grade.
    const int row = vantry::ModulusToGrade(modulus->text());
    if (row < 0)
        return;  // the picker keeps its selection
    // A row beyond the picker's items (C80 on the cast-in-place picker) selects nothing.
    picker->setCurrentIndex(row < picker->count() ? row : -1);
}

void TFrm_JZLMaterial::FormActivate() {
    const vantry::MaterialEntries e = vantry::LoadMaterials(FHost.connection());
    // This order must match the order of e.texts from vantry::LoadMaterials: the three weights
    // first, then the precast and cast-in-place moduli.
    QLineEdit* edits[] = {Edt_PrestressGravity, Edt_CastGravity, Edt_DeckGravity, Edt_PrestressE,
                          Edt_CastE};
    for (int i = 0; i < vantry::kMaterialFieldCount; ++i)
        edits[i]->setText(e.texts[i]);
    // The grade read at load time goes back to vantry::SaveMaterials together with the grade
    // chosen now.
    FStoredGrade = e.storedGrade;
    // A modulus of no grade (a new project's 0) picks nothing, and 确定 then writes it back
    // as stored: the pickers show the grades the stored moduli stand for, and only those.
    ModulusToGrade(ComboBox1, Edt_PrestressE);
    ModulusToGrade(ComboBox2, Edt_CastE);
}

void TFrm_JZLMaterial::ComboBox1Change() {
    GradeToModulus(ComboBox1, Edt_PrestressE);
}

void TFrm_JZLMaterial::ComboBox2Change() {
    GradeToModulus(ComboBox2, Edt_CastE);
}

void TFrm_JZLMaterial::Btn_OkClick() {
    const vantry::MaterialTexts texts = {Edt_PrestressGravity->text(), Edt_CastGravity->text(),
                                         Edt_DeckGravity->text(), Edt_PrestressE->text(),
                                         Edt_CastE->text()};
    // With no picker selection, an empty QString is saved as the grade.
    const QString grade = ComboBox1->currentIndex() < 0 ? QString() : ComboBox1->currentText();
    vantry::SaveMaterials(FHost.connection(), texts, grade, FStoredGrade);
    // The input tree shows the material node before the dialog closes with Accepted.
    FHost.showInputNode(vantry::TreeShortcut::Material);
    accept();
}

void TFrm_JZLMaterial::Btn_CancelClick() {
    reject();
}
