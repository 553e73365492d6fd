/*
 * Shows one child table in an editable grid, with a four-button navigator and a 关闭 button. The
 * constructor wires the buttons and grid signals, then calls OpenChildTable. That call resolves
 * the table layout for the parent's kind, key and girder mode and prepares the table to the
 * requested row count. The model itself is opened later, in FormActivate, through
 * ReopenChildTable, which also titles and hides columns. Every closing path posts a pending edit
 * first; 关闭 then checks anchor distances for tendon tables, while reject closes without that
 * check.
 */
#include "TParaForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DataGrid.h"
#include "main/dialogs/DialogConventions.h"
#include "platform/ui/MessageBox.h"

using vantry::RunDialogHandler;

TParaForm::TParaForm(const QString& kind, int key, int rowCount, int girderMode, QSqlDatabase db,
                     QWidget* owner)
    : DataEntryDialog(owner, db), FDb(db) {
    setObjectName(QStringLiteral("ParaForm"));
    resize(391, 289);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    ADOQuery1 = new vantry::TableModel(this);
    DBGrid1 = new vantry::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setTableModel(ADOQuery1);
    // A refused cell is named by the caption, the table's name.
    ADOQuery1->setPlaceName([this] { return windowTitle(); });
    layout->addWidget(DBGrid1, 1);

    // DBNavigator1: insert, delete, post, cancel.
    auto* navigator = new QHBoxLayout;
    navigator->setContentsMargins(4, 0, 4, 0);
    auto navButton = [&](const char* name, const QString& text, const QString& hint) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setFixedHeight(22);
        navigator->addWidget(b);
        return b;
    };
    NavInsert = navButton("NavInsert", QStringLiteral("+"), QStringLiteral("插入记录"));
    NavDelete = navButton("NavDelete", QStringLiteral("−"), QStringLiteral("删除记录"));
    NavPost = navButton("NavPost", QStringLiteral("✓"), QStringLiteral("提交修改"));
    NavCancel = navButton("NavCancel", QStringLiteral("✗"), QStringLiteral("取消修改"));
    navigator->addStretch();
    layout->addLayout(navigator);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 4, 8, 6);
    Label1 = new QLabel(QStringLiteral("记录行数："), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setEnabled(false);
    Edit1->setFixedWidth(60);
    BitBtn1 = new QPushButton(QStringLiteral("关闭"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    bottom->addWidget(Label1);
    bottom->addWidget(Edit1);
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    layout->addLayout(bottom);

    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { RunCloseButton([this] { BitBtn1Click(); }); });
    connect(DBGrid1, &vantry::DataGrid::KeyDown, this,
            [this](int k) { RunDialogHandler(this, [this, k] { DBGrid1KeyDown(k); }); });
    connect(DBGrid1, &vantry::DataGrid::TitleClick, this,
            [this](int c) { RunDialogHandler(this, [this, c] { DBGrid1TitleClick(c); }); });
    connect(NavInsert, &QPushButton::clicked, this, [this] {
        RunDialogHandler(this, [this] {
            // With no selected row, a row is appended. Otherwise insertRowAfter gets the row above
            // the selection (-1 when the first row is selected), and the returned row is then
            // selected at column 0.
            const int row = DBGrid1->selectedRow() < 0
                                ? ADOQuery1->appendRow()
                                : ADOQuery1->insertRowAfter(DBGrid1->selectedRow() - 1);
            DBGrid1->selectCell(row, 0);
        });
    });
    connect(NavDelete, &QPushButton::clicked, this, [this] {
        RunDialogHandler(this, [this] {
            const int row = DBGrid1->selectedRow();
            // Deletion needs both a selected row and a Yes to the question; No leaves the table
            // untouched.
            if (row >= 0 && vantry::ui::AskYesNo(this, QStringLiteral("删除记录吗？")))
                ADOQuery1->deleteRow(row);
        });
    });
    connect(NavPost, &QPushButton::clicked, this,
            [this] { RunDialogHandler(this, [this] { ADOQuery1->post(); }); });
    connect(NavCancel, &QPushButton::clicked, this, [this] { ADOQuery1->cancel(); });

    // Preparing the table here means a failure stops construction before any editor is shown;
    // opening the model waits for FormActivate.
    OpenChildTable(kind, key, rowCount, girderMode);
}

void TParaForm::OpenChildTable(const QString& kind, int key, int rowCount, int girderMode) {
    FChildRowCount = rowCount;
    FGirderMode = girderMode;
    // FTableName and FKeyColumn are copied out of the layout because ReopenChildTable and
    // BitBtn1Click use them directly.
    FChildTable = vantry::ChildTableFor(kind, key, girderMode);
    FTableName = FChildTable.table;
    FKeyColumn = FChildTable.keyColumn;
    vantry::PrepareChildTable(FDb, FChildTable, rowCount);
    // The window title is the table name, which is also the place name the model gives for a
    // refused cell.
    setWindowTitle(FTableName);
}

void TParaForm::ReopenChildTable() {
    ADOQuery1->close();
    ADOQuery1->open(FDb, FTableName, FKeyColumn);
    // Titling follows opening, since the titles and hidden columns are set on the newly opened
    // model's columns.
    TitleColumns();
    DBGrid1DrawColumnCell();
}

void TParaForm::FormActivate() {
    // The model is opened only when it is not already open; later activations keep the rows and
    // edits already shown.
    if (!ADOQuery1->isOpen())
        ReopenChildTable();
    Edit1->setText(QString::number(ADOQuery1->recordCount()));
}

void TParaForm::TitleColumns() {
    // All columns are shown again first, so columns hidden by an earlier layout do not stay hidden
    // when the titles are reapplied.
    for (int c = 0; c < ADOQuery1->fieldCount(); ++c)
        DBGrid1->setColumnHidden(c, false);
    for (size_t c = 0; c < FChildTable.titles.size(); ++c)
        if (!FChildTable.titles[c].isEmpty())
            ADOQuery1->setHeaderData(static_cast<int>(c), Qt::Horizontal, FChildTable.titles[c],
                                     Qt::EditRole);
    for (int c : FChildTable.hiddenColumns)
        DBGrid1->setColumnHidden(c, true);
    // The columns as wide as their titles and values; where that is wider than the grid, a
    // title's unit goes onto a second line ("钢束面积" over "(m^2)").
    DBGrid1->resizeColumnsToContents();
    if (DBGrid1->widthForColumns() > width()) {  // the grid spans the dialog
        for (size_t c = 0; c < FChildTable.titles.size(); ++c) {
            QString title = FChildTable.titles[c];
            const qsizetype unit = title.lastIndexOf(QLatin1Char('('));
            // The test unit > 0 skips titles with no '(' (index -1) and titles that start with
            // one. For "钢束面积(m^2)" the index is 4, and the line break goes just before the
            // parenthesis.
            if (unit > 0) {
                title.insert(unit, QLatin1Char('\n'));
                ADOQuery1->setHeaderData(static_cast<int>(c), Qt::Horizontal, title, Qt::EditRole);
            }
        }
        DBGrid1->resizeColumnsToContents();
    }
}

bool TParaForm::BitBtn1Click() {
    ADOQuery1->post();
    // Only tables keyed on 本层钢束编号 are checked. When the anchor distances fail,
    // kAnchorDistancePositive is shown and false is returned, leaving the editor open with the
    // rows already posted.
    if (FKeyColumn == QStringLiteral("本层钢束编号") &&
        !vantry::AnchorDistancesValid(FDb, FTableName)) {
        vantry::ui::Inform(this, vantry::kAnchorDistancePositive);
        return false;
    }
    accept();
    return true;
}

void TParaForm::reject() {
    // Without the checks of 关闭: a pending edit is posted, a cell still being typed into
    // included, and what was posted stays. A row that cannot be posted is named and keeps
    // the editor open with what was typed; the navigator's cancel gives it up.
    CloseKeepingChanges([this] { ADOQuery1->post(); });
}

bool TParaForm::FormClose() {
    ADOQuery1->post();
    return true;
}

void TParaForm::DBGrid1KeyDown(int key) {
    DBGrid1->AddRowOnEnter(key);
}

void TParaForm::DBGrid1TitleClick(int column) {
    DBGrid1->SortByTitle(column);
}

void TParaForm::DBGrid1DrawColumnCell() {
    // No child table has choice or count columns.
    DBGrid1->clearColumnBehaviour();
}
