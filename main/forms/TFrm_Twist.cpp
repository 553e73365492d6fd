#include "TFrm_Twist.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "TabKeys.h"
#include "main/dialogs/DialogConventions.h"
#include "platform/ui/ItemViews.h"

using vantry::RunDialogHandler;

TFrm_Twist::TFrm_Twist(vantry::DialogHost& host, QWidget* owner)
    : DataEntryDialog(owner, host.connection()), FHost(host) {
    setObjectName(QStringLiteral("Frm_Twist"));
    setWindowTitle(QStringLiteral("上构抗扭刚度"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* page = new QHBoxLayout;

    auto* left = new QVBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(340, 250);
    Image1->setAlignment(Qt::AlignCenter);
    left->addWidget(Image1);
    auto* shapeRow = new QHBoxLayout;
    shapeRow->addWidget(new QLabel(QStringLiteral("上构截面形式"), this));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(vantry::TorsionShapeItems());
    ComboBox1->setCurrentIndex(-1);
    shapeRow->addWidget(ComboBox1);
    shapeRow->addStretch();
    left->addLayout(shapeRow);
    left->addStretch();
    page->addLayout(left);

    // The title row and the label column take no focus: Tab and the arrows go from value to
    // value, and Tab past the last value on to 确定. Reaching a value opens no editor; a key
    // typed on it does, with that key (a value typed at once after a click on the selected
    // value too: ClickToEditView), and in an open editor Left and Right move the caret.
    StringGrid1 =
        new vantry::TabLeavesAtEnds<vantry::ui::ClickToEditView<QTableWidget>>(9, 2, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setDefaultSectionSize(73);
    StringGrid1->verticalHeader()->setDefaultSectionSize(19);
    StringGrid1->setEditTriggers(
        QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
        QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setFixedWidth(3 * 73 + 4);
    StringGrid1->setFixedHeight(9 * 19 + 4);
    page->addWidget(StringGrid1, 0, Qt::AlignTop);
    layout->addLayout(page, 1);

    layout->addLayout(OkCancelRow(Btn_OK, Button2, "Button2"));
    setFixedSize(sizeHint().expandedTo(QSize(539, 367)));

    connect(Btn_OK, &QPushButton::clicked, this,
            [this] { RunDialogHandler(this, [this] { Btn_OKClick(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
}

QString TFrm_Twist::Cell(int column, int row) const {
    const QTableWidgetItem* item = StringGrid1->item(row, column);
    return item ? item->text() : QString();
}

void TFrm_Twist::SetCell(int column, int row, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    if (row == 0 || column == 0) {
        // The fixed title row and column: drawn like a header, in the text's own colour, and
        // never current, so that no key goes there.
        item->setFlags(Qt::NoItemFlags);
        item->setBackground(StringGrid1->palette().button());
        item->setForeground(StringGrid1->palette().buttonText());
    }
    StringGrid1->setItem(row, column, item);
}

void TFrm_Twist::FormActivate() {
    const vantry::TorsionEntries e = vantry::LoadTorsion(FHost.connection());
    {
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(e.shape);
    }
    StringGrid1->clear();
    StringGrid1->setColumnCount(e.differ ? 3 : 2);
    SetCell(0, 0, QStringLiteral("HBT数组"));
    if (e.differ) {
        SetCell(1, 0, QStringLiteral("边梁(m)"));
        SetCell(2, 0, QStringLiteral("中梁(m)"));
        for (int i = 0; i < 8; ++i)
            SetCell(2, i + 1, e.middle[i]);
    } else {
        SetCell(1, 0, QStringLiteral("主梁(m)"));
    }
    for (int i = 0; i < 8; ++i) {
        SetCell(0, i + 1, QStringLiteral("HBT[%1]").arg(i + 1));
        SetCell(1, i + 1, e.edge[i]);
    }
    // The grid starts on the first value, where Tab enters it.
    StringGrid1->setCurrentCell(1, 1);
    ComboBox1Change();
}

void TFrm_Twist::ComboBox1Change() {
    const QImage picture = vantry::DrawTorsionPicture(ComboBox1->currentText());
    // Any other text keeps the picture as it was.
    if (!picture.isNull())
        Image1->setPixmap(QPixmap::fromImage(picture));
}

void TFrm_Twist::Btn_OKClick() {
    vantry::HbtTexts edge, middle;
    for (int i = 0; i < 8; ++i) {
        edge[i] = Cell(1, i + 1);
        middle[i] = StringGrid1->columnCount() > 2 ? Cell(2, i + 1) : QString();
    }
    const QString shape = ComboBox1->currentIndex() < 0 ? QString() : ComboBox1->currentText();
    vantry::SaveTorsion(FHost.connection(), shape, edge, middle);
    FHost.showInputNode(vantry::TreeShortcut::Torsion);
    accept();
}

void TFrm_Twist::Button2Click() {
    reject();
}
