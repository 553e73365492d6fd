/*
 * Edits the section table in a grid, with an edit and up-down pair holding the number of section
 * types the table is resized to. FormActivate opens the table when it exists and copies its row
 * count into the counter, but only on the first activation. UpDown1Click posts, rereads if another
 * program changed rows, asks before deleting, then applies the count. Double-clicking a row's
 * node-line count cell checks the count is still current and opens a TParaForm on that type's node
 * lines through ShowChildEditor. Closing is refused while counter and row count differ.
 */
#include "TSectionForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "DataGrid.h"
#include "TParaForm.h"
#include "main/dialogs/ChildTable.h"
#include "main/dialogs/DialogConventions.h"
#include "main/project/InputTableNames.h"
#include "main/project/ProjectDb.h"
#include "platform/ui/MessageBox.h"

using vantry::RunDialogHandler;

namespace {
// This is the key column of the section table and also the column the count changes add and remove
// rows by.
const QString kKey = QStringLiteral("截面类型编号");
const QString kChoiceColumn = QStringLiteral("组合截面");
const QString kCountColumn = QStringLiteral("组合后节线数");
}  // namespace

TSectionForm::TSectionForm(vantry::DialogHost& host, QWidget* owner)
    : DataEntryDialog(owner, host.connection()), FHost(host) {
    setObjectName(QStringLiteral("SectionForm"));
    setWindowTitle(QStringLiteral("上构截面节线设计"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(578, 250);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* top = new QWidget(this);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(8, 6, 8, 6);
    Label1 = new QLabel(QStringLiteral("截面类型总数："), top);
    Edit1 = new QLineEdit(QStringLiteral("0"), top);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(50);
    UpDown1 = new vantry::UpDown(Edit1, 0, 100, top);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setFieldName([this] { return Label1->text(); });
    Label2 = new QLabel(QStringLiteral("注：双击\"组合后节线数\"可定义截面详细信息。"), top);
    topLayout->addWidget(Label1);
    topLayout->addWidget(Edit1);
    topLayout->addWidget(UpDown1);
    topLayout->addSpacing(20);
    topLayout->addWidget(Label2);
    topLayout->addStretch();
    layout->addWidget(top);

    ADOQuery1 = new vantry::TableModel(this);
    DBGrid1 = new vantry::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setTableModel(ADOQuery1);
    ADOQuery1->setPlaceName([this] { return windowTitle(); });
    layout->addWidget(DBGrid1, 1);

    // By default the editor is shown modally. The editor lives on the caller's stack, so a
    // replacement must use it before returning.
    ShowChildEditor = [](TParaForm& editor) { editor.exec(); };

    connect(UpDown1, &vantry::UpDown::Click, this,
            [this] { RunDialogHandler(this, [this] { UpDown1Click(); }); });
    connect(DBGrid1, &vantry::DataGrid::KeyDown, this,
            [this](int k) { RunDialogHandler(this, [this, k] { DBGrid1KeyDown(k); }); });
    connect(DBGrid1, &vantry::DataGrid::TitleClick, this,
            [this](int c) { RunDialogHandler(this, [this, c] { DBGrid1TitleClick(c); }); });
    connect(DBGrid1, &vantry::DataGrid::DblClick, this,
            [this] { RunDialogHandler(this, [this] { DBGrid1DblClick(); }); });
    connect(DBGrid1, &vantry::DataGrid::EditButtonClick, this,
            [this] { RunDialogHandler(this, [this] { DBGrid1EditButtonClick(); }); });
    FormCreate();
}

void TSectionForm::FormCreate() {
    FFirstActivationDone = false;
}

void TSectionForm::OpenSectionTable() {
    ADOQuery1->close();
    ADOQuery1->open(FHost.connection(), vantry::SectionsTable(), kKey);
    DBGrid1DrawColumnCell();
}

void TSectionForm::FormActivate() {
    // With no section table the model stays closed, and FormClose and UpDown1Click then return
    // early.
    if (!vantry::TableExists(FHost.connection(), vantry::SectionsTable()))
        return;
    OpenSectionTable();
    if (ADOQuery1->recordCount() > 0)
        DBGrid1->selectCell(0, 0);
    // Later activations keep the count as typed, so a count not yet applied survives reactivation
    // while the grid is read again.
    if (!FFirstActivationDone) {
        Edit1->setText(QString::number(ADOQuery1->recordCount()));
        UpDown1->setPosition(ADOQuery1->recordCount());
        FFirstActivationDone = true;
    }
}

bool TSectionForm::FormClose() {
    // Without the table there is nothing to compare.
    if (!ADOQuery1->isOpen())
        return true;
    ADOQuery1->post();
    // Posting first makes recordCount include a row still being edited before it is compared with
    // the counter.
    const int n = vantry::TextToInt(Edit1->text(), UpDown1->fieldName());
    if (n == ADOQuery1->recordCount())
        return true;
    // Returning false keeps the dialog open until the count is applied or corrected.
    vantry::ui::Inform(this, kSectionCountMismatch);
    return false;
}

bool TSectionForm::ReadAgainIfChangedElsewhere() {
    const QStringList changed = ADOQuery1->RowsChangedSinceRead();
    if (changed.isEmpty())
        return false;
    vantry::ui::Inform(this, kSectionsChangedElsewhere.arg(changed.join(QStringLiteral("、"))));
    OpenSectionTable();
    Edit1->setText(QString::number(ADOQuery1->recordCount()));
    UpDown1->setPosition(ADOQuery1->recordCount());
    return true;
}

void TSectionForm::UpDown1Click() {
    if (!ADOQuery1->isOpen())
        return;
    // The count is read before posting and rereading; when a reread happens, the handler returns
    // before this value is applied.
    const int n = vantry::TextToInt(Edit1->text());
    ADOQuery1->post();
    // The count goes by the rows shown: rows another program (the section designer) added
    // or deleted since they were read would be counted otherwise.
    if (ReadAgainIfChangedElsewhere())
        return;
    if (n == ADOQuery1->recordCount())
        return;
    // Nothing would bring deleted rows back: the dialog has no 取消.
    if (!vantry::MayCountDeleteRows(this, FHost.connection(), vantry::SectionsTable(), kKey, n,
                                    QStringLiteral("截面类型总数"))) {
        // Declining restores both the edit and the up-down to the current row count, so the
        // counter matches the table again.
        Edit1->setText(QString::number(ADOQuery1->recordCount()));
        UpDown1->setPosition(ADOQuery1->recordCount());
        return;
    }
    // ApplyRowCount changes the table through the connection, so the model is reopened to show the
    // result.
    vantry::ApplyRowCount(FHost.connection(), vantry::SectionsTable(), kKey, n);
    OpenSectionTable();
}

void TSectionForm::DBGrid1KeyDown(int key) {
    DBGrid1->AddRowOnEnter(key);
}

void TSectionForm::DBGrid1TitleClick(int column) {
    DBGrid1->SortByTitle(column);
}

void TSectionForm::DBGrid1DrawColumnCell() {
    DBGrid1->clearColumnBehaviour();
    // Columns are found by title, so the pick list and the ellipsis appear only when the table has
    // those columns. clearColumnBehaviour first removes settings from a previous opening.
    const int choice = DBGrid1->columnOfTitle(kChoiceColumn);
    if (choice >= 0)
        DBGrid1->setPickList(choice, {QStringLiteral("否"), QStringLiteral("是")});
    const int count = DBGrid1->columnOfTitle(kCountColumn);
    if (count >= 0)
        DBGrid1->setEllipsis(count, true);
}

void TSectionForm::DBGrid1DblClick() {
    const int row = DBGrid1->selectedRow();
    if (!ADOQuery1->isOpen() || row < 0)
        return;
    // CycleChoice is called on every double-click on a row, before the column is checked; only the
    // 组合后节线数 column goes further.
    DBGrid1->CycleChoice();
    const int column = DBGrid1->selectedColumn();
    if (ADOQuery1->fieldName(column) != kCountColumn)
        return;
    const QVariant count = ADOQuery1->value(row, column);
    // CountCellActionFor decides from the row's key text, the row count, whether the column holds
    // integers, and the count. A missing key is reported, Nothing just posts, and only OpenEditor
    // continues.
    switch (vantry::CountCellActionFor(ADOQuery1->text(row, 0), ADOQuery1->recordCount(),
                                       ADOQuery1->isIntegerField(column), count.toInt())) {
        case vantry::CountCellAction::KeyMissing:
            vantry::ui::Inform(this, vantry::kFirstColumnEmpty);
            return;
        case vantry::CountCellAction::Nothing:
            ADOQuery1->post();
            return;
        case vantry::CountCellAction::OpenEditor:
            break;
    }
    ADOQuery1->post();
    // The node-line count shown is the one the child editor grows or shrinks the table to:
    // it must still be the project's.
    if (row >= ADOQuery1->recordCount() || ReadAgainIfChangedElsewhere())
        return;
    const int key = ADOQuery1->value(row, 0).toInt();
    // A lowered count deletes the node lines past it when the editor opens, and nothing would
    // bring them back (the dialog has no 取消): asked first, naming them; No keeps them and
    // puts the count back to them.
    const vantry::ChildTableLayout nodes = vantry::ChildTableFor(kCountColumn, key, 1);
    const QStringList lost =
        vantry::FilledChildRowsDeleted(FHost.connection(), nodes, count.toInt());
    if (!lost.isEmpty() &&
        !vantry::ui::AskYesNo(
            this, vantry::RowsDeletedQuestion(
                      QStringLiteral("截面类型%1的%2").arg(key).arg(kCountColumn), count.toInt(),
                      QStringLiteral("%1中%2").arg(nodes.table, nodes.keyColumn), lost))) {
        // On No, the count cell is set to the node table's current record count and posted, so no
        // rows are lost.
        ADOQuery1->setCellText(
            row, column, QString::number(vantry::RecordCount(FHost.connection(), nodes.table)));
        ADOQuery1->post();
        return;
    }
    // The editor prepares the node-line table to the requested count in its constructor, which can
    // throw before ShowChildEditor runs.
    TParaForm editor(kCountColumn, key, count.toInt(), 1, FHost.connection(), this);
    ShowChildEditor(editor);
}

void TSectionForm::DBGrid1EditButtonClick() {
    DBGrid1DblClick();
}
