/*
 * Lets the user edit the tendon check tables of the edge girders and, when the project's girders
 * differ, of the middle girders. Both tabs' grids share one TableModel, ADOQuery1. The table it
 * holds follows the open tab and the prestressing method read from the connection each time. The
 * image above the tabs switches between a tendon sketch and a layout drawn by the host.
 * FSketchShown records which one is shown. Each up-down changes the row count of its girder's
 * table. 关闭 applies a typed count, posts the open row and draws the layout. It then runs the
 * support check on column X1 and, only when that passes, sets the tendon counts to one and
 * accepts.
 */
#include "TFrm_PreStressCheck.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "DataGrid.h"
#include "main/dialogs/TableModel.h"
#include "main/forms/ImageCanvas.h"
#include "main/project/ProjectTrees.h"
#include "platform/ui/MessageBox.h"

using vantry::Girder;
using vantry::RunDialogHandler;

TFrm_PreStressCheck::TFrm_PreStressCheck(vantry::DialogHost& host, QWidget* owner)
    : DataEntryDialog(owner, host.connection()), FHost(host) {
    setObjectName(QStringLiteral("Frm_PreStressCheck"));
    setWindowTitle(QStringLiteral("预应力钢筋验算信息"));
    setFont(vantry::DialogFont(12));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 4);

    // The canvas has the fixed size of the check sketch, and its bitmap is reset before anything
    // is drawn.
    Image1 = new vantry::ui::ImageCanvas(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(vantry::kCheckSketchWidth, vantry::kCheckSketchHeight);
    Image1->resetBitmap();
    layout->addWidget(Image1, 0, Qt::AlignHCenter);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    vantry::NoFocusOnPageControl(PageControl1);
    PageControl1->setTabPosition(QTabWidget::South);
    // A single model serves both grids, so opening another table changes what both grids show.
    ADOQuery1 = new vantry::TableModel(this);
    // Builds one girder's tab: a count edit with arrows, a sketch button, a grid on ADOQuery1 and
    // a navigator. It returns the top row so the caller can add the extra widgets of that tab.
    auto page = [&](QWidget*& sheet, QLabel*& label, const QString& caption, QLineEdit*& count,
                    vantry::UpDown*& arrows, QPushButton*& sketch, vantry::DataGrid*& grid,
                    const char* suffix, int girder) {
        sheet = new QWidget;
        auto* v = new QVBoxLayout(sheet);
        v->setContentsMargins(2, 2, 2, 2);
        auto* top = new QHBoxLayout;
        label = new QLabel(caption, sheet);
        // The label is at least as wide as its longest caption, so it keeps its width when
        // FormActivate switches between the two captions.
        label->setMinimumWidth(
            label->fontMetrics().horizontalAdvance(QStringLiteral("边梁钢束类型总数")) + 4);
        count = new QLineEdit(QStringLiteral("1"), sheet);
        count->setObjectName(QStringLiteral("Edit%1").arg(QLatin1String(suffix)));
        count->setFixedWidth(40);
        // The arrows keep the count between 1 and 50 and start at 1.
        arrows = new vantry::UpDown(count, 1, 50, sheet);
        arrows->setPosition(1);
        sketch = new QPushButton(QStringLiteral("示意图切换"), sheet);
        top->addWidget(label);
        top->addWidget(count);
        top->addWidget(arrows);
        top->addSpacing(10);
        top->addWidget(sketch);
        v->addLayout(top);
        grid = new vantry::DataGrid(sheet);
        grid->setObjectName(QStringLiteral("DBGrid%1").arg(QLatin1String(suffix)));
        grid->setTableModel(ADOQuery1);
        grid->horizontalHeader()->setSectionsMovable(true);
        v->addWidget(grid, 1);
        v->addWidget(NavigatorFor(grid, girder));
        return top;
    };
    auto* top1 = page(TabSheet1, Label1, QStringLiteral("钢束类型总数"), Edit1, UpDown1, Button1,
                      DBGrid1, "1", 1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Label4 = new QLabel(QStringLiteral("注:向上按钮为增加,向下按钮为删除。"), TabSheet1);
    top1->addSpacing(10);
    top1->addWidget(Label4);
    top1->addStretch();
    // A refused count names its label, which follows the project's girders.
    UpDown1->setFieldName([this] { return Label1->text(); });
    auto* top2 = page(TabSheet2, Label2, QStringLiteral("中梁钢束类型总数"), Edit2, UpDown2,
                      Button4, DBGrid2, "2", 2);
    Button4->setObjectName(QStringLiteral("Button4"));
    UpDown2->setFieldName([this] { return Label2->text(); });
    Button6 = new QPushButton(QStringLiteral("复制边梁钢束数据"), TabSheet2);
    Button6->setObjectName(QStringLiteral("Button6"));
    top2->addWidget(Button6);
    top2->addStretch();
    PageControl1->addTab(TabSheet1, QStringLiteral("边梁"));
    PageControl1->addTab(TabSheet2, QStringLiteral("中梁"));
    // A refused cell is named by the caption and, where the girders' tabs show, the tab.
    ADOQuery1->setPlaceName([this] {
        return PageControl1->tabBar()->isHidden()
                   ? windowTitle()
                   : QStringLiteral("%1（%2）")
                         .arg(windowTitle(), PageControl1->tabText(PageControl1->currentIndex()));
    });
    layout->addWidget(PageControl1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    Button2 = new QPushButton(QStringLiteral("关闭"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    bottom->addWidget(Button2);
    bottom->addSpacing(6);
    layout->addLayout(bottom);
    setFixedSize(594, 428);

    // Wraps a member handler so that each connection below runs it through RunDialogHandler.
    auto run = [this](void (TFrm_PreStressCheck::*handler)()) {
        return [this, handler] { RunDialogHandler(this, [this, handler] { (this->*handler)(); }); };
    };
    // FQuiet suppresses this handler while FormActivate resets the tab, so that PageControl1Change
    // runs there only once, explicitly.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (!FQuiet)
            RunDialogHandler(this, [this] { PageControl1Change(); });
    });
    connect(UpDown1, &vantry::UpDown::Click, this, run(&TFrm_PreStressCheck::UpDown1Click));
    connect(UpDown2, &vantry::UpDown::Click, this, run(&TFrm_PreStressCheck::UpDown2Click));
    connect(Button1, &QPushButton::clicked, this, run(&TFrm_PreStressCheck::Button1Click));
    connect(Button4, &QPushButton::clicked, this, run(&TFrm_PreStressCheck::Button4Click));
    connect(Button6, &QPushButton::clicked, this, run(&TFrm_PreStressCheck::Button6Click));
    // 关闭 goes through RunCloseButton, not RunDialogHandler.
    connect(Button2, &QPushButton::clicked, this,
            [this] { RunCloseButton([this] { Button2Click(); }); });
    connect(DBGrid1, &QTableView::clicked, this, run(&TFrm_PreStressCheck::DBGrid1CellClick));
    connect(DBGrid2, &QTableView::clicked, this, run(&TFrm_PreStressCheck::DBGrid2CellClick));
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionMoved, this,
            run(&TFrm_PreStressCheck::DBGrid1ColumnMoved));
    connect(DBGrid2->horizontalHeader(), &QHeaderView::sectionMoved, this,
            run(&TFrm_PreStressCheck::DBGrid2ColumnMoved));
    DBGrid1->HandleTitleClicks(this);
    DBGrid2->HandleTitleClicks(this);
}

// DBNavigator1 / DBNavigator2: first, previous, next, last, insert, delete, post, cancel.
QWidget* TFrm_PreStressCheck::NavigatorFor(vantry::DataGrid* grid, int girder) {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("DBNavigator%1").arg(girder));
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    const struct {
        const char* text;
        const char* hint;
    } buttons[] = {{"|◀", "第一条记录"},   {"◀", "上一条记录"}, {"▶", "下一条记录"},
                   {"▶|", "最后一条记录"}, {"+", "插入记录"},   {"−", "删除记录"},
                   {"✓", "保存修改"},      {"✕", "取消修改"}};
    for (int i = 0; i < 8; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(buttons[i].text), bar);
        b->setFlat(true);
        b->setToolTip(QString::fromUtf8(buttons[i].hint));
        b->setFixedHeight(20);
        h->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, grid, girder, i] {
            RunDialogHandler(this, [&] {
                vantry::TableModel* m = ADOQuery1;
                const int rows = m->recordCount();
                const int row = grid->selectedRow();
                // With no cell selected the column is clamped to 0, so a selection made from here
                // starts in the first column.
                const int column = std::max(0, grid->selectedColumn());
                switch (i) {
                    // Example: with 4 rows, 第一条记录 selects row 0 and 最后一条记录 selects row 3. With no
                    // rows neither does anything.
                    case 0:
                    case 3:
                        if (rows > 0)
                            grid->selectCell(i == 0 ? 0 : rows - 1, column);
                        break;
                    case 1:
                        if (row > 0)
                            grid->selectCell(row - 1, column);
                        break;
                    case 2:
                        // 下一条记录 needs a selected row that has a row after it. With nothing
                        // selected, row is -1 and nothing moves.
                        if (row >= 0 && row + 1 < rows)
                            grid->selectCell(row + 1, column);
                        break;
                    case 4:
                        // The new row is selected in column 0. It is appended when no row is
                        // selected, and otherwise goes after the selected one.
                        grid->selectCell(row < 0 ? m->appendRow() : m->insertRowAfter(row), 0);
                        break;
                    case 5:
                        // A row is deleted only when one is selected and the user answers yes.
                        if (row >= 0 && vantry::ui::AskYesNo(this, QStringLiteral("删除记录吗？")))
                            m->deleteRow(row);
                        break;
                    case 6:
                        m->post();
                        break;
                    // Index 7 cancels the model's pending changes.
                    default:
                        m->cancel();
                        break;
                }
                if (girder == 1)
                    DBNavigator1Click();
                else
                    DBNavigator2Click();
            });
        });
    }
    h->addStretch();
    return bar;
}

// The method is read from the connection on each call, not kept in the dialog.
QString TFrm_PreStressCheck::Method() const {
    return vantry::LoadPrestressControl(FHost.connection()).method;
}

bool TFrm_PreStressCheck::TabsShown() const {
    return !PageControl1->tabBar()->isHidden();
}

// Only the Edit state is posted here; any other state of the model is left as it is.
void TFrm_PreStressCheck::PostPending() {
    if (ADOQuery1->state() == vantry::TableModel::State::Edit)
        ADOQuery1->post();
}

// Draws the tendon sketch into the canvas's picture and records that the sketch, not a layout, is
// shown.
void TFrm_PreStressCheck::DrawTendonSketch() {
    vantry::DrawTendonSketch(Image1->picture());
    Image1->update();
    FSketchShown = true;
}

// The host draws the layout for this mode into the canvas, and FSketchShown is cleared so the next
// toggle goes back to the sketch.
void TFrm_PreStressCheck::DrawLayout(int mode) {
    FHost.drawTendonLayoutInto(mode, Image1);
    Image1->update();
    FSketchShown = false;
}

// Edge tensioning batches are always prepared. Middle batches are prepared and the tabs shown only
// when the control data marks the girders as different. Otherwise one table stands for all girders
// under the plain caption.
void TFrm_PreStressCheck::FormActivate() {
    DrawTendonSketch();
    QSqlDatabase db = FHost.connection();
    const vantry::PrestressControl control = vantry::LoadPrestressControl(db);
    vantry::PrepareTensioningBatches(db, Girder::Edge);
    if (control.alike == vantry::kDifferent) {
        PageControl1->tabBar()->show();
        Label1->setText(QStringLiteral("边梁钢束类型总数"));
        vantry::PrepareTensioningBatches(db, Girder::Middle);
    } else {
        PageControl1->tabBar()->hide();
        Label1->setText(QStringLiteral("钢束类型总数"));
    }
    // The tab is reset to the edge girders without its handler firing, and PageControl1Change then
    // runs once for it.
    FQuiet = true;
    PageControl1->setCurrentIndex(0);
    FQuiet = false;
    PageControl1Change();
}

// Posts any open edit, then reopens the model on the table the method and tab give. The tab's
// count edit and arrows are set to that table's record count.
void TFrm_PreStressCheck::PageControl1Change() {
    PostPending();
    DrawTendonSketch();
    const Girder girder = PageControl1->currentIndex() == 1 ? Girder::Middle : Girder::Edge;
    const QString table = vantry::CheckTableToLoad(Method(), girder);
    ADOQuery1->close();
    ADOQuery1->open(FHost.connection(), table, vantry::kTendonNumberKey);
    QLineEdit* edit = girder == Girder::Edge ? Edit1 : Edit2;
    vantry::UpDown* arrows = girder == Girder::Edge ? UpDown1 : UpDown2;
    edit->setText(QString::number(ADOQuery1->recordCount()));
    arrows->setPosition(ADOQuery1->recordCount());
    SetCheckGridTitles();
}

// Makes every column of both grids visible, then applies the method's column list. Positions
// beyond the open table are skipped, an empty title keeps the model's header, and hidden columns
// are hidden again.
void TFrm_PreStressCheck::SetCheckGridTitles() {
    if (!ADOQuery1->isOpen())
        return;
    for (vantry::DataGrid* grid : {DBGrid1, DBGrid2}) {
        for (int c = 0; c < ADOQuery1->fieldCount(); ++c)
            grid->setColumnHidden(c, false);
        const QFontMetrics metrics(grid->horizontalHeader()->font());
        for (const vantry::CheckGridColumn& col : vantry::CheckGridColumns(Method())) {
            if (col.position >= ADOQuery1->fieldCount())
                continue;
            if (!col.title.isEmpty())
                ADOQuery1->setHeaderData(col.position, Qt::Horizontal, col.title, Qt::EditRole);
            if (col.hidden) {
                grid->setColumnHidden(col.position, true);
                continue;
            }
            // At least as wide as its title and its values: a value cut to "0.…" reads as
            // none.
            const QString title =
                ADOQuery1->headerData(col.position, Qt::Horizontal, Qt::DisplayRole).toString();
            // Example: with a listed width of 60, a 40-pixel title gives 54, so 60 stays. A cell
            // 80 pixels wide then raises the width to 94.
            int width = std::max(col.width, metrics.horizontalAdvance(title) + 14);
            const QFontMetrics cells(grid->font());
            for (int r = 0; r < ADOQuery1->recordCount(); ++r) {
                const QString text =
                    ADOQuery1->data(ADOQuery1->index(r, col.position), Qt::DisplayRole).toString();
                width = std::max(width, cells.horizontalAdvance(text) + 14);
            }
            grid->setColumnWidth(col.position, width);
        }
    }
}

// Reads the typed count and posts any unfinished edit. Nothing happens when the table to edit is
// already open with exactly that many rows. Otherwise vantry::MayCountDeleteRows may refuse. A
// refusal puts the table's actual row count back into the edit and arrows.
void TFrm_PreStressCheck::ApplyCount(Girder girder) {
    QLineEdit* edit = girder == Girder::Edge ? Edit1 : Edit2;
    const int n = vantry::TextToInt(edit->text());
    const QString table = vantry::CheckTableToEdit(Method(), girder);
    if (ADOQuery1->state() != vantry::TableModel::State::Browse)
        ADOQuery1->post();
    if (ADOQuery1->isOpen() && ADOQuery1->tableName() == table && n == ADOQuery1->recordCount())
        return;
    // Nothing would bring deleted rows back: the dialog has no 取消.
    QLabel* label = girder == Girder::Edge ? Label1 : Label2;
    if (!vantry::MayCountDeleteRows(this, FHost.connection(), table, vantry::kTendonNumberKey, n,
                                    label->text())) {
        const int rows = vantry::RecordCount(FHost.connection(), table);
        edit->setText(QString::number(rows));
        (girder == Girder::Edge ? UpDown1 : UpDown2)->setPosition(rows);
        return;
    }
    // The rows are changed in the database, then the model is reopened on the edited table so the
    // grid shows the new count.
    vantry::ApplyRowCount(FHost.connection(), table, vantry::kTendonNumberKey, n);
    ADOQuery1->close();
    ADOQuery1->open(FHost.connection(), table, vantry::kTendonNumberKey);
    SetCheckGridTitles();
}

void TFrm_PreStressCheck::UpDown1Click() {
    ApplyCount(Girder::Edge);
}

void TFrm_PreStressCheck::UpDown2Click() {
    ApplyCount(Girder::Middle);
}

// Alternates between the sketch and the layout for the given mode, after posting any open edit.
void TFrm_PreStressCheck::ToggleSketch(int mode) {
    PostPending();
    if (FSketchShown)
        DrawLayout(mode);
    else
        DrawTendonSketch();
}

void TFrm_PreStressCheck::Button1Click() {
    ToggleSketch(3);
}

void TFrm_PreStressCheck::Button4Click() {
    ToggleSketch(4);
}

// Only the edit is updated here; the arrows keep their position.
void TFrm_PreStressCheck::ShowRowCount(QLineEdit* edit) {
    edit->setText(QString::number(ADOQuery1->recordCount()));
}

// A cell click posts any open edit and draws the layout for this girder.
void TFrm_PreStressCheck::DBGrid1CellClick() {
    PostPending();
    DrawLayout(3);
    ShowRowCount(Edit1);
}

void TFrm_PreStressCheck::DBGrid2CellClick() {
    PostPending();
    DrawLayout(4);
    ShowRowCount(Edit2);
}

void TFrm_PreStressCheck::DBGrid1ColumnMoved() {
    PostPending();
    DrawLayout(3);
}

void TFrm_PreStressCheck::DBGrid2ColumnMoved() {
    PostPending();
    DrawLayout(4);
}

void TFrm_PreStressCheck::DBNavigator1Click() {
    ShowRowCount(Edit1);
}

void TFrm_PreStressCheck::DBNavigator2Click() {
    ShowRowCount(Edit2);
}

// Copies the edge table into the middle table, then shows the middle table in the shared model,
// whichever tab is open.
void TFrm_PreStressCheck::Button6Click() {
    PostPending();
    const QString method = Method();
    const QString edge = vantry::CheckTableToEdit(method, Girder::Edge);
    const QString middle = vantry::CheckTableToEdit(method, Girder::Middle);
    vantry::CopyEdgeTable(FHost.connection(), edge, middle);
    ADOQuery1->close();
    ADOQuery1->open(FHost.connection(), middle, vantry::kTendonNumberKey);
    SetCheckGridTitles();
}

void TFrm_PreStressCheck::reject() {
    // The close box closes without the steps of 关闭: the data check and F5 name what is
    // missing. The row being typed into is posted, a new one and a cell still open included
    // (a new row nothing was typed into is dropped); one that cannot be is named and keeps
    // the dialog open with what was typed: the navigator's cancel gives it up.
    CloseKeepingChanges([this] { ADOQuery1->post(); });
}

void TFrm_PreStressCheck::Button2Click() {
    // The shown tendon count typed and not yet applied counts as what the user wants kept,
    // after the question when it deletes rows holding values; a refused one (No included)
    // keeps the dialog open with the count shown again.
    if (!(PageControl1->currentIndex() == 1 ? UpDown2 : UpDown1)->applyTyped())
        return;
    // The method is read before the layout is drawn and the rows are checked.
    const QString method = Method();
    PostPending();
    // The layout drawn is 2 from the middle tab and 1 from any other.
    FHost.drawTendonLayout(PageControl1->currentIndex() == 1 ? 2 : 1);
    // Leaving the row posts a new row, or drops it when nothing was typed into it.
    if (ADOQuery1->state() != vantry::TableModel::State::Browse)
        ADOQuery1->post();
    // Selecting the first cell leaves the grid on row 0 when there are rows.
    if (ADOQuery1->recordCount() > 0)
        (PageControl1->currentIndex() == 1 ? DBGrid2 : DBGrid1)->selectCell(0, 0);
    std::vector<vantry::TendonRow> rows;
    // When the open table has no X1 column, each row passes a null value to the support check.
    const int x1 = ADOQuery1->fieldIndex(QStringLiteral("X1"));
    for (int r = 0; r < ADOQuery1->recordCount(); ++r)
        rows.push_back({x1 < 0 ? QVariant() : ADOQuery1->value(r, x1)});
    // A message from vantry::SupportCheck is shown and keeps the dialog open. Only a pass reaches
    // the reset of counts and accept().
    if (const auto message = vantry::SupportCheck(rows, method == vantry::kPostTensioned)) {
        vantry::ui::Inform(this, *message);
        return;
    }
    vantry::SetTendonCountsToOne(FHost.connection());
    accept();
}
