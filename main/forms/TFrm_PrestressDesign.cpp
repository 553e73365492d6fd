/*
 * Builds the six-page 配筋信息 dialog, fills it from the project database in FormActivate and writes
 * it back in Button1Click. Line edits made by AddBound are grouped in FBound by column caption, so
 * a column can have an edit on several pages. Typing in one copies the text to the others and
 * records the column in FBoundChanged, and only recorded columns are saved. The estimate page's
 * two grids share the single model ADOQuery1, which LoadEstimate and ApplyEstimateCount reopen on
 * the shown girder's table. FQuiet lets SetPageQuietly and ApplyPages switch pages without running
 * the page-change handlers.
 */
#include "TFrm_PrestressDesign.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "DataGrid.h"
#include "TParaForm.h"
#include "main/dialogs/TableModel.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectTrees.h"
#include "platform/ui/MessageBox.h"

using vantry::DesignPage;
using vantry::Girder;
using vantry::NoFocusOnPageControl;
using vantry::RunDialogHandler;

namespace {

// Tooltip of the creep and shrinkage fields on both design pages.
const QString kCreepHint = QStringLiteral("查规范表6.2.7");
// Used as a field tooltip on both design pages and as the second remark line in
// DBEdt_YS_SCXSClick.
const QString kRelaxHint = QStringLiteral("I级松弛（普通松弛）ξ=1.0，II级松弛（低松弛）ξ=0.3");

// Grid layout installed on a group box with the compact margins and spacing that every page uses.
QGridLayout* grid(QGroupBox* box) {
    auto* g = new QGridLayout(box);
    g->setContentsMargins(6, 4, 6, 4);
    g->setVerticalSpacing(3);
    g->setHorizontalSpacing(6);
    return g;
}

// Grade combo with no selection. A grade that selectGrade cannot find leaves it blank, so
// currentText is empty and Button1Click saves an empty grade.
QComboBox* gradeBox(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(vantry::kRebarGrades);
    c->setCurrentIndex(-1);
    return c;
}

// Unbound edit. FBound does not track it, so FormActivate and Button1Click load and save it by
// name.
QLineEdit* plainEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(80);
    return e;
}

// Caption goes in the given column and the field in the next one. The optional out-pointer hands
// back the caption so callers can hide or disable it later.
void addRow(QGridLayout* g, int row, int column, const QString& caption, QWidget* field,
            QLabel** label = nullptr) {
    auto* l = new QLabel(caption);
    g->addWidget(l, row, column);
    g->addWidget(field, row, column + 1);
    if (label)
        *label = l;
}

void selectGrade(QComboBox* box, const QString& grade) {
    const int i = box->findText(grade);
    if (i >= 0)  // a text outside the list changes no selection
        box->setCurrentIndex(i);
}

}  // namespace

// The base dialog receives the host's connection. FHost keeps the host, which later calls reach
// for the connection, the tendon drawing and the input tree.
TFrm_PrestressDesign::TFrm_PrestressDesign(vantry::DialogHost& host, QWidget* owner)
    : DataEntryDialog(owner, host.connection()), FHost(host) {
    setObjectName(QStringLiteral("Frm_PrestressDesign"));
    setWindowTitle(QStringLiteral("配筋信息"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    NoFocusOnPageControl(PageControl1);
    layout->addWidget(PageControl1, 1);

    // The pages must exist before addTab. The order of addTab fixes each tab's index, and
    // ActivePage, ShownPages and ApplyPages read those indices as DesignPage values.
    BuildBasicPage();
    BuildPostTensionedPage();
    BuildPretensionedPage();
    BuildEstimatePage();
    BuildRebarPage();
    BuildLossPage();
    PageControl1->addTab(TabSheet2, QStringLiteral("基本信息"));
    PageControl1->addTab(TabSheet1, QStringLiteral("设计信息"));
    // The second 设计信息 tab is the pretensioned page. ApplyPages hides whichever design page is not
    // in the arrangement's tab list.
    PageControl1->addTab(TabSheet7, QStringLiteral("设计信息"));
    PageControl1->addTab(TabSheet3, QStringLiteral("预应力筋预估信息"));
    PageControl1->addTab(TabSheet6, QStringLiteral("普通钢筋信息"));
    PageControl1->addTab(TabSheet8, QStringLiteral("预应力损失计算参数"));

    layout->addLayout(BuildButtons());
    // A fixed frame, large enough for every page's labels.
    setFixedSize(sizeHint().expandedTo(QSize(620, 330)));

    // DblClick opens the layer editor only through this callable, which by default runs it
    // modally.
    ShowChildEditor = [](TParaForm& editor) { editor.exec(); };

    // Connected last because it reaches every widget built above.
    ConnectHandlers();
}

// 基本信息: the tendons' mechanical values and the plain bars of a prestressed girder.
void TFrm_PrestressDesign::BuildBasicPage() {
    // Each AddBoundRow registers its edit in FBound under the Chinese caption passed as the
    // column. That caption is also the key the saved text goes under.
    TabSheet2 = new QWidget;
    auto* v = new QHBoxLayout(TabSheet2);
    auto* mech = new QGroupBox(QStringLiteral("预应力筋力学参数"), TabSheet2);
    auto* g = grid(mech);
    AddBoundRow(g, 0, mech, "DBEdt_KLBZ", QStringLiteral("预应力钢束抗拉强度标准值"));
    AddBoundRow(g, 1, mech, "DBEdt_KLSJ", QStringLiteral("预应力钢束抗拉强度设计值"));
    AddBoundRow(g, 2, mech, "DBEdt_TXML", QStringLiteral("预应力钢束弹性模量"));
    AddBoundRow(g, 3, mech, "DBEdt_ZLKZ", QStringLiteral("预应力钢束张拉控制应力"));
    // Stretch below the last row keeps the rows at the top of the box.
    g->setRowStretch(4, 1);
    v->addWidget(mech);
    auto* bars = new QGroupBox(QStringLiteral("普通钢筋信息"), TabSheet2);
    auto* b = grid(bars);
    CB_P_ZXSL = gradeBox(bars, "CB_P_ZXSL");
    Edt_P_SLZJ = plainEdit(bars, "Edt_P_SLZJ");
    Edt_P_ZXJL = plainEdit(bars, "Edt_P_ZXJL");
    CB_P_GJDJ = gradeBox(bars, "CB_P_GJDJ");
    Edt_P_GJMJ = plainEdit(bars, "Edt_P_GJMJ");
    addRow(b, 0, 0, QStringLiteral("纵向受拉钢筋等级"), CB_P_ZXSL);
    addRow(b, 1, 0, vantry::kLongAreaCaption, Edt_P_SLZJ);
    addRow(b, 2, 0, vantry::kCentroidCaption, Edt_P_ZXJL);
    addRow(b, 3, 0, QStringLiteral("箍筋等级"), CB_P_GJDJ);
    addRow(b, 4, 0, vantry::kStirrupAreaCaption, Edt_P_GJMJ);
    b->setRowStretch(5, 1);
    v->addWidget(bars);
}

// 设计信息, post-tensioned: bend-up and anchors, and the loss parameters.
void TFrm_PrestressDesign::BuildPostTensionedPage() {
    TabSheet1 = new QWidget;
    auto* v = new QHBoxLayout(TabSheet1);
    auto* design = new QGroupBox(QStringLiteral("后张法预应力筋设计 "), TabSheet1);
    auto* g = grid(design);
    AddBoundRow(g, 0, design, "DBEdt_GSQWS", QStringLiteral("预应力钢束每次起弯数"));
    AddBoundRow(g, 1, design, "DBEdt_LDJL", QStringLiteral("锚头至梁顶最小距离"));
    AddBoundRow(g, 2, design, "DBEdt_BLMJ", QStringLiteral("边梁锚头中心竖向最小间距"));
    // Label42 is kept so that FormActivate can disable it together with DBEdt_ZLMJ when the
    // girders are alike.
    AddBoundRow(g, 3, design, "DBEdt_ZLMJ", QStringLiteral("中梁锚头中心竖向最小间距"), QString(),
                &Label42);
    Label42->setObjectName(QStringLiteral("Label42"));
    g->setRowStretch(4, 1);
    v->addWidget(design);
    auto* loss = new QGroupBox(QStringLiteral("后张法预应力损失计算参数"), TabSheet1);
    auto* l = grid(loss);
    // Column 预应力钢束松弛系数 also gets DBEdt_SCXS and DBEdt_YS_SCXS, so FBound holds three edits for it
    // and typing in any one updates the other two.
    AddBoundRow(l, 0, loss, "DBEdt_HZ_SCXS", QStringLiteral("预应力钢束松弛系数"), kRelaxHint);
    AddBoundRow(l, 1, loss, "DBEdt_MZXS", QStringLiteral("孔道摩阻系数"),
                QStringLiteral("预应力钢筋与管道壁之间摩擦系数，按规范表6.2.2采用"));
    AddBoundRow(l, 2, loss, "DBEdt_MJBX", QStringLiteral("锚具变形"),
                QStringLiteral("预应力直线钢筋由锚具变形、钢筋回缩和接缝压缩引起的预"
                               "应力损失，单位(m)按规范表6.2.3采用"));
    AddBoundRow(l, 3, loss, "DBEdt_PCXS", QStringLiteral("孔道偏差系数"),
                QStringLiteral("管道每米局部偏差对摩擦的影响系数，按规范表6.2.2采用"));
    // 徐变系数终值 and 收缩应变终值 each have three edits: this page's, the pretensioned page's and the loss
    // page's.
    AddBoundRow(l, 4, loss, "DBEdt_HZ_XBXS", QStringLiteral("徐变系数终值"), kCreepHint);
    AddBoundRow(l, 5, loss, "DBEdt_HZ_SSYB", QStringLiteral("收缩应变终值"), kCreepHint);
    v->addWidget(loss);
}

// 设计信息, pretensioned: cut-off of the strands, and the loss parameters.
void TFrm_PrestressDesign::BuildPretensionedPage() {
    TabSheet7 = new QWidget;
    auto* v = new QHBoxLayout(TabSheet7);
    auto* design = new QGroupBox(QStringLiteral("先张法预应力筋设计"), TabSheet7);
    auto* g = grid(design);
    AddBoundRow(g, 0, design, "DBEdt_XZQD", QStringLiteral("先张法钢束切断率"));
    AddBoundRow(g, 1, design, "DBEdt_QDSL", QStringLiteral("先张法每次切断钢束的束数"));
    g->setRowStretch(2, 1);
    v->addWidget(design);
    auto* loss = new QGroupBox(QStringLiteral("先张法预应力损失计算参数"), TabSheet7);
    auto* l = grid(loss);
    AddBoundRow(l, 0, loss, "DBEdt_SCXS", QStringLiteral("预应力钢束松弛系数"), kRelaxHint);
    AddBoundRow(l, 1, loss, "DBEdt_TZWC", QStringLiteral("台座温差"),
                QStringLiteral("计算先张法预应力混凝土构件，当采用加热方法养护时，由钢"
                               "筋与台座之间的温差引起的预应力损失。"));
    AddBoundRow(l, 2, loss, "DBEdt_XZ_XBXS", QStringLiteral("徐变系数终值"), kCreepHint);
    AddBoundRow(l, 3, loss, "DBEdt_XZ_SSYB", QStringLiteral("收缩应变终值"), kCreepHint);
    l->setRowStretch(4, 1);
    v->addWidget(loss);
}

// 预应力筋预估信息: the estimated tendon layers of the edge and the middle girder.
void TFrm_PrestressDesign::BuildEstimatePage() {
    TabSheet3 = new QWidget;
    auto* v = new QVBoxLayout(TabSheet3);
    v->setContentsMargins(2, 2, 2, 2);
    PageControl2 = new QTabWidget(TabSheet3);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    NoFocusOnPageControl(PageControl2);
    PageControl2->setTabPosition(QTabWidget::South);
    // The only model of the page. Both grids show whichever estimate table it currently has open.
    ADOQuery1 = new vantry::TableModel(this);
    // Builds one girder's sheet: caption, layer-count edit with arrows, an extra widget, and a
    // grid on the shared model.
    auto page = [&](QWidget*& sheet, QLabel*& label, const QString& caption, QLineEdit*& count,
                    vantry::UpDown*& arrows, vantry::DataGrid*& dataGrid, const char* suffix,
                    QWidget* extra) {
        sheet = new QWidget;
        auto* p = new QVBoxLayout(sheet);
        p->setContentsMargins(2, 2, 2, 2);
        auto* top = new QHBoxLayout;
        label = new QLabel(caption, sheet);
        // The count starts at 0 until LoadEstimate writes the opened table's record count.
        count = new QLineEdit(QStringLiteral("0"), sheet);
        count->setObjectName(QStringLiteral("Edt_Beam%1").arg(QLatin1String(suffix)));
        count->setFixedWidth(40);
        // Arrows are bound to the count edit and limited to 0 through 100 layers.
        arrows = new vantry::UpDown(count, 0, 100, sheet);
        arrows->setObjectName(QStringLiteral("UpDown%1").arg(QLatin1String(suffix)));
        arrows->setToolTip(QStringLiteral("向上为添加记录，向下为删除记录"));
        top->addWidget(label);
        top->addWidget(count);
        top->addWidget(arrows);
        top->addSpacing(12);
        // The extra widget is reparented into the sheet: CheckBox1 goes on the edge sheet, Button3
        // on the middle one.
        extra->setParent(sheet);
        top->addWidget(extra);
        top->addStretch();
        p->addLayout(top);
        dataGrid = new vantry::DataGrid(sheet);
        dataGrid->setObjectName(QStringLiteral("DBGrid%1").arg(QLatin1String(suffix)));
        dataGrid->setTableModel(ADOQuery1);
        p->addWidget(dataGrid, 1);
    };
    CheckBox1 = new QCheckBox(QStringLiteral("边中梁钢束预估信息相同"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Button3 = new QPushButton(QStringLiteral("复制边梁数据"));
    Button3->setObjectName(QStringLiteral("Button3"));
    page(TabSheet4, Label8, QStringLiteral("预估边梁跨中截面钢束最大层数"), Edt_Beam1, UpDown1,
         DBGrid1, "1", CheckBox1);
    page(TabSheet5, Label23, QStringLiteral("预估中梁跨中截面钢束最大层数"), Edt_Beam2, UpDown2,
         DBGrid2, "2", Button3);
    Label8->setObjectName(QStringLiteral("Label8"));
    // A refused count names its label, which follows the project's girders.
    UpDown1->setFieldName([this] { return Label8->text(); });
    // The caption is read when the message is built, so it is the text at that moment.
    UpDown2->setFieldName([this] { return Label23->text(); });
    Label23->setObjectName(QStringLiteral("Label23"));
    // Room for the longer caption Label8 takes.
    Label8->setMinimumWidth(
        Label8->fontMetrics().horizontalAdvance(QStringLiteral("预估边梁跨中截面钢束最大层数")) +
        4);
    DBGrid2->setToolTip(QStringLiteral("双击本层钢束总数表格，可以定义本层钢束详细信息"));
    // A refused cell is named by the page and, where the girders' tabs show, the girder's tab.
    ADOQuery1->setPlaceName([this] {
        // For example, with the girder tabs shown and the middle tab current, the name reads
        // 预应力筋预估信息（中梁）.
        const QString caption = PageControl1->tabText(PageControl1->indexOf(TabSheet3));
        return EstimateTabsShown()
                   ? QStringLiteral("%1（%2）")
                         .arg(caption, PageControl2->tabText(PageControl2->currentIndex()))
                   : caption;
    });
    PageControl2->addTab(TabSheet4, QStringLiteral("边梁"));
    PageControl2->addTab(TabSheet5, QStringLiteral("中梁"));
    v->addWidget(PageControl2);
}

// 普通钢筋信息 of a reinforced-concrete girder: tension bars and stirrups.
void TFrm_PrestressDesign::BuildRebarPage() {
    // None of these edits are bound. FormActivate fills them from LoadRebarTexts and Button1Click
    // saves them in save.rebar.
    TabSheet6 = new QWidget;
    auto* v = new QHBoxLayout(TabSheet6);
    auto* lon = new QGroupBox(QStringLiteral("纵向受拉钢筋参数"), TabSheet6);
    auto* g = grid(lon);
    CB_R_ZXSL = gradeBox(lon, "CB_R_ZXSL");
    Edt_R_SLZJ = plainEdit(lon, "Edt_R_SLZJ");
    Edt_R_ZXJL = plainEdit(lon, "Edt_R_ZXJL");
    Edt_LFKD = plainEdit(lon, "Edt_LFKD");
    addRow(g, 0, 0, QStringLiteral("钢筋等级"), CB_R_ZXSL);
    addRow(g, 1, 0, vantry::kDiameterCaption, Edt_R_SLZJ);
    addRow(g, 2, 0, vantry::kCentroidCaption, Edt_R_ZXJL);
    addRow(g, 3, 0, vantry::kCrackWidthCaption, Edt_LFKD);
    g->setRowStretch(4, 1);
    v->addWidget(lon);
    auto* stir = new QGroupBox(QStringLiteral("箍筋信息"), TabSheet6);
    auto* s = grid(stir);
    CB_R_GJDJ = gradeBox(stir, "CB_R_GJDJ");
    Edt_R_GJMJ = plainEdit(stir, "Edt_R_GJMJ");
    Edt_JLJ = plainEdit(stir, "Edt_JLJ");
    Edt_HG = plainEdit(stir, "Edt_HG");
    addRow(s, 0, 0, QStringLiteral("钢筋等级"), CB_R_GJDJ);
    addRow(s, 1, 0, vantry::kStirrupAreaCaption, Edt_R_GJMJ);
    addRow(s, 2, 0, vantry::kOverlapCaption, Edt_JLJ);
    addRow(s, 3, 0, vantry::kShearRatioCaption, Edt_HG);
    s->setRowStretch(4, 1);
    v->addWidget(stir);
}

// 预应力损失计算参数 (check mode), with the remark panel.
void TFrm_PrestressDesign::BuildLossPage() {
    TabSheet8 = new QWidget;
    auto* v = new QHBoxLayout(TabSheet8);
    // The page itself carries the method in its caption (check mode): a frame, no title.
    LossGroup = new QGroupBox(TabSheet8);
    auto* g = grid(LossGroup);
    // Each row gives a label's object name, a field's object name and the FBound column. The row
    // index i also indexes LossFields, LossLabels, the mask from LossRowsShown and the handler
    // table in eventFilter, so all four must stay in the same order.
    const struct {
        const char *label, *field, *column;
    } rows[] = {{"Lbl_1", "DBEdt_YS_TZWC", "台座温差"},
                {"Lbl_2", "DBEdt_YS_SCXS", "预应力钢束松弛系数"},
                {"Lbl_3", "DBEdt_YS_XBXS", "徐变系数终值"},
                {"Lbl_4", "DBEdt_YS_SSYB", "收缩应变终值"},
                {"Lbl_5", "DBEdt_YS_PCXS", "孔道偏差系数"},
                {"Lbl_6", "DBEdt_YS_MZXS", "孔道摩阻系数"},
                {"Lbl_7", "DBEdt_YS_MJBX", "锚具变形"}};
    // Seven matches the seven rows above and the size of every array they index.
    for (int i = 0; i < 7; ++i) {
        LossFields[i] = AddBoundRow(g, i, LossGroup, rows[i].field,
                                    QString::fromUtf8(rows[i].column), QString(), &LossLabels[i]);
        // Mouse presses on these fields reach eventFilter, which shows the field's remark.
        LossFields[i]->installEventFilter(this);
        LossLabels[i]->setObjectName(QString::fromLatin1(rows[i].label));
    }
    g->setRowStretch(7, 1);
    v->addWidget(LossGroup);
    auto* remark = new QVBoxLayout;
    Label9 = new QLabel(QStringLiteral("备注："), TabSheet8);
    Memo1 = new QPlainTextEdit(TabSheet8);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // The remark shows either Memo1's text or Image1's picture. ShowRemarkLines and
    // ShowRemarkPicture each show one and hide the other.
    Memo1->setReadOnly(true);
    Memo1->setFixedSize(312, 150);
    Image1 = new QLabel(TabSheet8);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Same size as the image ShowRemarkPicture draws.
    Image1->setFixedSize(312, 150);
    Image1->hide();
    remark->addWidget(Label9);
    remark->addWidget(Memo1);
    remark->addWidget(Image1);
    remark->addStretch();
    v->addLayout(remark);
}

// 确定 and 取消 at the bottom right.
QHBoxLayout* TFrm_PrestressDesign::BuildButtons() {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("取消"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    return buttons;
}

// Every control's signal to its handler; an error a handler raises shows in the error box.
void TFrm_PrestressDesign::ConnectHandlers() {
    // Wraps a member-function pointer in a slot that runs the handler inside RunDialogHandler.
    auto run = [this](auto handler) {
        return [this, handler] { RunDialogHandler(this, [this, handler] { (this->*handler)(); }); };
    };
    connect(Button1, &QPushButton::clicked, this, run(&TFrm_PrestressDesign::Button1Click));
    // 取消 goes straight to reject, outside RunDialogHandler.
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        // Index changes made by SetPageQuietly or ApplyPages set FQuiet, so they run no handler.
        if (!FQuiet)
            RunDialogHandler(this, [this] { PageControl1Change(); });
    });
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] {
        if (!FQuiet)
            RunDialogHandler(this, [this] { PageControl2Change(); });
    });
    connect(UpDown1, &vantry::UpDown::Click, this, run(&TFrm_PrestressDesign::UpDown1Click));
    connect(UpDown2, &vantry::UpDown::Click, this, run(&TFrm_PrestressDesign::UpDown2Click));
    connect(CheckBox1, &QCheckBox::clicked, this, run(&TFrm_PrestressDesign::CheckBox1Click));
    connect(Button3, &QPushButton::clicked, this, run(&TFrm_PrestressDesign::Button3Click));
    connect(DBGrid1, &vantry::DataGrid::DblClick, this,
            run(&TFrm_PrestressDesign::DBGrid1DblClick));
    connect(DBGrid2, &vantry::DataGrid::DblClick, this,
            run(&TFrm_PrestressDesign::DBGrid2DblClick));
    connect(DBGrid1, &vantry::DataGrid::EditButtonClick, this,
            run(&TFrm_PrestressDesign::DBGrid1EditButtonClick));
    connect(DBGrid2, &vantry::DataGrid::EditButtonClick, this,
            run(&TFrm_PrestressDesign::DBGrid2EditButtonClick));
    // Cell clicks only set a tooltip and are not wrapped in RunDialogHandler.
    connect(DBGrid1, &QTableView::clicked, this, [this] { DBGrid1CellClick(); });
    connect(DBGrid2, &QTableView::clicked, this, [this] { DBGrid2CellClick(); });
    for (vantry::DataGrid* grid : {DBGrid1, DBGrid2}) {
        grid->HandleEnterInLastColumn(this);
        grid->HandleTitleClicks(this);
    }
}

// The caption comes from BoundCaption of the column, and the new field is returned for callers
// such as BuildLossPage.
QLineEdit* TFrm_PrestressDesign::AddBoundRow(QGridLayout* g, int row, QWidget* parent,
                                             const char* name, const QString& column,
                                             const QString& hint, QLabel** label) {
    QLineEdit* field = AddBound(parent, name, column, hint);
    addRow(g, row, 0, vantry::BoundCaption(column), field, label);
    return field;
}

QLineEdit* TFrm_PrestressDesign::AddBound(QWidget* parent, const char* name, const QString& column,
                                          const QString& hint) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(80);
    if (!hint.isEmpty())
        e->setToolTip(hint);
    FBound[column].push_back(e);
    // The slot listens to textEdited, which fires only for user edits. The setText calls below and
    // in the loading code therefore neither re-enter it nor mark the column changed.
    connect(e, &QLineEdit::textEdited, this, [this, e, column](const QString& text) {
        FBoundChanged.insert(column);
        // For example, typing 0.3 into DBEdt_HZ_SCXS writes 0.3 into DBEdt_SCXS and DBEdt_YS_SCXS
        // and marks 预应力钢束松弛系数 for saving.
        for (QLineEdit* other : FBound[column])
            if (other != e)
                other->setText(text);
    });
    return e;
}

// Marks the column changed even though setText does not fire textEdited. at is used for the
// lookup, so an unregistered column is not added to FBound.
void TFrm_PrestressDesign::SetBoundText(const QString& column, const QString& text) {
    FBoundChanged.insert(column);
    for (QLineEdit* e : FBound.at(column))
        e->setText(text);
}

// Reads the first edit registered for the column. The edits of one column hold the same text
// because of the mirroring in AddBound.
QString TFrm_PrestressDesign::BoundText(const QString& column) const {
    return FBound.at(column).front()->text();
}

// Found by object name. FormActivate dereferences the result for DBEdt_ZLMJ, which
// BuildPostTensionedPage creates.
QLineEdit* TFrm_PrestressDesign::BoundField(const char* name) const {
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

QString TFrm_PrestressDesign::Method() const {
    // Loaded anew from the database on each call, unlike FPretensioned, which is cached.
    return vantry::LoadPrestressControl(FHost.connection()).method;
}

void TFrm_PrestressDesign::SetPageQuietly(QTabWidget* pages, int index) {
    // The earlier value is restored rather than reset to false, so a quiet switch made inside
    // another quiet section keeps the outer one quiet.
    const bool was = FQuiet;
    FQuiet = true;
    pages->setCurrentIndex(index);
    FQuiet = was;
}

bool TFrm_PrestressDesign::EstimateTabsShown() const {
    // A hidden tab bar means one estimate is shown for both girders, as with 边中梁钢束预估信息相同 checked.
    return !PageControl2->tabBar()->isHidden();
}

void TFrm_PrestressDesign::SetEstimateTabsShown(bool shown) {
    PageControl2->tabBar()->setVisible(shown);
}

std::vector<DesignPage> TFrm_PrestressDesign::ShownPages() const {
    std::vector<DesignPage> pages;
    // Without a tab row the list is empty, even though one page still shows.
    if (PageControl1->tabBar()->isHidden())
        return pages;
    for (int i = 0; i < vantry::kDesignPageCount; ++i)
        if (PageControl1->isTabVisible(i))
            pages.push_back(static_cast<DesignPage>(i));
    return pages;
}

DesignPage TFrm_PrestressDesign::ActivePage() const {
    // Reads the tab index as a DesignPage, relying on the addTab order in the constructor.
    return static_cast<DesignPage>(PageControl1->currentIndex());
}

Girder TFrm_PrestressDesign::ShownGirder() const {
    // Index 1 is the middle girder. Any other index, including -1, counts as the edge girder.
    return PageControl2->currentIndex() == 1 ? Girder::Middle : Girder::Edge;
}

void TFrm_PrestressDesign::ApplyPages(const vantry::PageArrangement& pages) {
    // An unchanged arrangement leaves tabs, caption and loss rows untouched.
    if (pages.unchanged)
        return;
    const bool was = FQuiet;
    FQuiet = true;
    if (pages.tabs.empty()) {
        // No tab row: the active page shows alone.
        for (int i = 0; i < vantry::kDesignPageCount; ++i)
            PageControl1->setTabVisible(i, true);
        PageControl1->tabBar()->hide();
    } else {
        PageControl1->tabBar()->show();
        // Listed tabs are made visible and the active one current before the rest are hidden, so
        // no tab that is hidden is current at that moment.
        for (DesignPage p : pages.tabs)
            PageControl1->setTabVisible(static_cast<int>(p), true);
        PageControl1->setCurrentIndex(static_cast<int>(pages.active));
        for (int i = 0; i < vantry::kDesignPageCount; ++i)
            if (std::find(pages.tabs.begin(), pages.tabs.end(), static_cast<DesignPage>(i)) ==
                pages.tabs.end())
                PageControl1->setTabVisible(i, false);
    }
    // Repeated here for the no-tab-row branch, which has not set the current page yet.
    PageControl1->setCurrentIndex(static_cast<int>(pages.active));
    // FQuiet is restored only after the page moves, so PageControl1Change does not run for them.
    FQuiet = was;
    if (!pages.caption.isEmpty())
        setWindowTitle(pages.caption);
    if (pages.arrangeLoss) {
        // The loss page's caption names the method in check mode. LossRowsShown then decides row
        // by row which of the seven loss fields and captions stay visible.
        PageControl1->setTabText(static_cast<int>(DesignPage::Loss), pages.lossCaption);
        const auto shown = vantry::LossRowsShown(pages.lossPretensioned);
        for (int i = 0; i < 7; ++i) {
            LossLabels[i]->setVisible(shown[i]);
            LossFields[i]->setVisible(shown[i]);
        }
    }
}

void TFrm_PrestressDesign::FormActivate() {
    QSqlDatabase db = FHost.connection();
    const vantry::PrestressControl control = vantry::LoadPrestressControl(db);
    // Cached for DrawColumnCell and CellClick, which run often.
    FPretensioned = control.method == vantry::kPretensioned;
    // Each opening starts on the edge girder's estimate.
    SetPageQuietly(PageControl2, 0);
    const bool differ = control.alike == vantry::kDifferent;
    SetEstimateTabsShown(differ);
    Label8->setText(differ ? QStringLiteral("预估边梁跨中截面钢束最大层数")
                           : QStringLiteral("预估主梁跨中截面钢束最大层数"));
    // With alike girders the first page is made current quietly before ApplyPages arranges the
    // tabs.
    if (!differ)
        SetPageQuietly(PageControl1, 0);
    // The middle girder's anchor spacing can be edited only when the girders differ.
    BoundField("DBEdt_ZLMJ")->setEnabled(differ);
    Label42->setEnabled(differ);
    // When hidden, the check box makes CheckBox1Click do nothing, and Button1Click leaves
    // save.estimateAlike unset.
    CheckBox1->setVisible(differ);
    ApplyPages(vantry::PagesFor(control));

    // Runs before any read, so the loads below find the tables it upgrades.
    vantry::UpgradeReinforcementTables(db);
    // setChecked emits no clicked signal, so CheckBox1Click does not run here. The tabs follow the
    // box when EnterEstimatePage runs.
    CheckBox1->setChecked(vantry::LoadEstimateAlike(db));

    const vantry::RebarTexts rebar = vantry::LoadRebarTexts(db);
    selectGrade(CB_P_ZXSL, rebar.pLongGrade);
    selectGrade(CB_R_ZXSL, rebar.rLongGrade);
    selectGrade(CB_P_GJDJ, rebar.pStirrupGrade);
    selectGrade(CB_R_GJDJ, rebar.rStirrupGrade);
    Edt_P_SLZJ->setText(rebar.pLongArea);
    Edt_P_ZXJL->setText(rebar.pCentroid);
    Edt_P_GJMJ->setText(rebar.pStirrupArea);
    Edt_R_SLZJ->setText(rebar.rDiameter);
    Edt_R_ZXJL->setText(rebar.rCentroid);
    Edt_LFKD->setText(rebar.crackWidth);
    Edt_R_GJMJ->setText(rebar.rStirrupArea);
    Edt_JLJ->setText(rebar.overlap);
    Edt_HG->setText(rebar.shearRatio);

    // Loaded with setText, so the mirroring slot does not run. Each registered edit of a column is
    // set directly.
    for (const auto& [column, text] : vantry::LoadBoundTexts(db))
        for (QLineEdit* e : FBound[column])
            e->setText(text);
    // Only edits made after loading count as changes to save.
    FBoundChanged.clear();

    SetPageQuietly(PageControl2, 0);
    // A quiet switch runs no handler, so the call is made here to open the shown girder's estimate
    // table and fill its count.
    PageControl2Change();
}

void TFrm_PrestressDesign::Button1Click() {
    // The shown layer count typed and not yet applied counts as what the user wants saved;
    // a refused one keeps the dialog open with the count shown again.
    if (!(ShownGirder() == Girder::Middle ? UpDown2 : UpDown1)->applyTyped())
        return;
    // A row still being edited in the grid is written before the rest is saved.
    if (ADOQuery1->state() == vantry::TableModel::State::Edit)
        ADOQuery1->post();
    QSqlDatabase db = FHost.connection();
    vantry::ReinforcementSave save;
    save.control = vantry::LoadPrestressControl(db);
    save.rebar = {CB_P_ZXSL->currentText(),
                  Edt_P_SLZJ->text(),
                  Edt_P_ZXJL->text(),
                  CB_P_GJDJ->currentText(),
                  Edt_P_GJMJ->text(),
                  CB_R_ZXSL->currentText(),
                  Edt_R_SLZJ->text(),
                  Edt_R_ZXJL->text(),
                  Edt_LFKD->text(),
                  CB_R_GJDJ->currentText(),
                  Edt_R_GJMJ->text(),
                  Edt_JLJ->text(),
                  Edt_HG->text()};
    // The choice is saved only when the box is visible, that is when the girders differ.
    if (!CheckBox1->isHidden())
        save.estimateAlike = CheckBox1->isChecked();
    // Unchanged columns are left out. For example, if only 锚具变形 was typed, changedBound holds that
    // one column with its first edit's text.
    for (const auto& [column, edits] : FBound)
        if (FBoundChanged.count(column))
            save.changedBound[column] = edits.front()->text();
    vantry::SaveReinforcement(db, save);
    FBoundChanged.clear();
    // The values are already saved at this point. A returned message is shown and the dialog stays
    // open.
    if (const auto message = vantry::CheckDesignLayers(db, save.control)) {
        vantry::ui::Inform(this, *message);
        return;
    }
    // Read again after saving, so the check below sees the stored values.
    const vantry::PrestressControl control = vantry::LoadPrestressControl(db);
    if (control.calculation == vantry::kTendonDesign && control.structure == vantry::kPrestressed)
        FHost.drawTendonLayout(PageControl2->currentIndex() == 1 ? 2 : 1);
    FHost.rebuildInputTree();
    FHost.selectInputNode(vantry::TreeShortcut::Reinforcement);
    accept();
}

void TFrm_PrestressDesign::Button2Click() {
    reject();
}

void TFrm_PrestressDesign::PageControl1Change() {
    // The estimate page reloads its table on entry. The loss page focuses the relaxation field and
    // shows its remark directly, because focusing sends no mouse press to eventFilter.
    if (ActivePage() == DesignPage::Estimate) {
        EnterEstimatePage();
    } else if (ActivePage() == DesignPage::Loss) {
        LossFields[1]->setFocus();
        DBEdt_YS_SCXSClick();
    }
    // Runs on every page change. It returns early while no estimate table is open.
    SetEstimateGridTitles();
}

// ---- Remark panel --------------------------------------------------------------------------

void TFrm_PrestressDesign::ShowRemarkLines(const QStringList& lines) {
    Memo1->clear();
    for (const QString& line : lines)
        Memo1->appendPlainText(line);
    Memo1->show();
    Image1->hide();
}

void TFrm_PrestressDesign::ShowRemarkPicture(bool creep) {
    Memo1->clear();
    // A new 312×150 image is drawn each time. The flag picks the creep table or the shrinkage
    // table.
    FRemarkPicture = QImage(312, 150, QImage::Format_RGB32);
    vantry::DrawCodeTable(FRemarkPicture, creep);
    Image1->setPixmap(QPixmap::fromImage(FRemarkPicture));
    Image1->show();
    Memo1->hide();
}

void TFrm_PrestressDesign::DBEdt_YS_SCXSClick() {
    ShowRemarkLines(
        {QStringLiteral("计算预应力钢筋由于钢筋松弛引起的预应力损失终极值。"), kRelaxHint});
}

void TFrm_PrestressDesign::DBEdt_YS_XBXSClick() {
    ShowRemarkPicture(true);
}

void TFrm_PrestressDesign::DBEdt_YS_SSYBClick() {
    ShowRemarkPicture(false);
}

void TFrm_PrestressDesign::DBEdt_YS_PCXSClick() {
    ShowRemarkLines(
        {QStringLiteral("计算后张法构件张拉时，预应力钢筋与管道壁之间摩擦引起的预"
                        "应力损失，参数k含义管道每米局部偏差对摩擦的影响系数，按规"
                        "范表6.2.2采用")});
}

void TFrm_PrestressDesign::DBEdt_YS_MZXSClick() {
    ShowRemarkLines(
        {QStringLiteral("计算后张法构件张拉时，预应力钢筋与管道壁之间摩擦引起的预"
                        "应力损失，参数μ含义预应力钢筋与管道壁之间摩擦系数，按规范"
                        "表6.2.2采用")});
}

void TFrm_PrestressDesign::DBEdt_YS_MJBXClick() {
    ShowRemarkLines(
        {QStringLiteral("计算预应力直线钢筋由锚具变形、钢筋回缩和接缝压缩引起的预应"
                        "力损失，单位(m)按规范表6.2.3采用")});
}

void TFrm_PrestressDesign::DBEdt_YS_TZWCClick() {
    ShowRemarkLines(
        {QStringLiteral("计算先张法预应力混凝土构件，当采用加热方法养护时，由钢筋与"
                        "台座之间的温差引起的预应力损失。")});
}

bool TFrm_PrestressDesign::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // Order matches rows[] in BuildLossPage: index 0 is 台座温差 through index 6, 锚具变形.
        void (TFrm_PrestressDesign::*handlers[])() = {
            &TFrm_PrestressDesign::DBEdt_YS_TZWCClick, &TFrm_PrestressDesign::DBEdt_YS_SCXSClick,
            &TFrm_PrestressDesign::DBEdt_YS_XBXSClick, &TFrm_PrestressDesign::DBEdt_YS_SSYBClick,
            &TFrm_PrestressDesign::DBEdt_YS_PCXSClick, &TFrm_PrestressDesign::DBEdt_YS_MZXSClick,
            &TFrm_PrestressDesign::DBEdt_YS_MJBXClick};
        for (int i = 0; i < 7; ++i)
            if (watched == LossFields[i])
                (this->*handlers[i])();
    }
    // The press is always passed on, so the field still takes focus and the cursor.
    return DataEntryDialog::eventFilter(watched, event);
}

// ---- Tendon estimate page ------------------------------------------------------------------

void TFrm_PrestressDesign::LoadEstimate(Girder girder) {
    // The table depends on the method and the girder.
    const auto table = vantry::EstimateTable(Method(), girder);
    if (!table)
        return;  // no estimate table for such a method; the counts stay
    ADOQuery1->close();
    // Reopening replaces whatever table the shared model held, for both grids.
    ADOQuery1->open(FHost.connection(), *table, vantry::kLayerKey);
    QLineEdit* count = girder == Girder::Edge ? Edt_Beam1 : Edt_Beam2;
    vantry::UpDown* arrows = girder == Girder::Edge ? UpDown1 : UpDown2;
    // For example, an opened table with 3 rows sets the girder's edit to 3 and its arrows to
    // position 3.
    count->setText(QString::number(ADOQuery1->recordCount()));
    arrows->setPosition(ADOQuery1->recordCount());
}

void TFrm_PrestressDesign::PageControl2Change() {
    // A pending edit is written before the model switches tables, since a close would otherwise
    // drop it.
    if (ADOQuery1->state() == vantry::TableModel::State::Edit)
        ADOQuery1->post();
    LoadEstimate(ShownGirder());
    SetEstimateGridTitles();
}

void TFrm_PrestressDesign::EnterEstimatePage() {
    if (ADOQuery1->state() == vantry::TableModel::State::Edit)
        ADOQuery1->post();
    // The tabs and caption are first brought in line with the check box. When checked off the edge
    // page, this itself reloads the edge table before the load below.
    CheckBox1Click();
    LoadEstimate(ShownGirder());
    SetEstimateGridTitles();
}

void TFrm_PrestressDesign::SetEstimateGridTitles() {
    if (!ADOQuery1->isOpen())
        return;
    // Titles are set only for columns the open table has. A title past fieldCount is skipped.
    for (const auto& [column, title] : vantry::EstimateTitles(Method()))
        if (column < ADOQuery1->fieldCount())
            ADOQuery1->setHeaderData(column, Qt::Horizontal, title, Qt::EditRole);
    // Only the grid that is showing gets its column behaviour set. Both grids are resized because
    // they share the model.
    if (ShownGirder() == Girder::Edge)
        DBGrid1DrawColumnCell();
    else
        DBGrid2DrawColumnCell();
    for (vantry::DataGrid* g : {DBGrid1, DBGrid2})
        g->resizeColumnsToContents();
}

void TFrm_PrestressDesign::ApplyEstimateCount(Girder girder) {
    const auto table = vantry::EstimateTable(Method(), girder);
    // Without a table for the method only the titles are refreshed, and the count is ignored.
    if (!table) {
        SetEstimateGridTitles();
        return;
    }
    QLineEdit* count = girder == Girder::Edge ? Edt_Beam1 : Edt_Beam2;
    // Reads the count the arrows or the user left in the edit.
    const int n = vantry::TextToInt(count->text());
    // Any state other than browsing is written first, so ApplyRowCount works on stored rows.
    if (ADOQuery1->state() != vantry::TableModel::State::Browse)
        ADOQuery1->post();
    // Nothing is written when the open table already matches. For example, with 3 rows open and
    // the edit reading 3 the method returns, while the edit reading 4 asks ApplyRowCount for 4
    // rows.
    if (ADOQuery1->isOpen() && ADOQuery1->tableName() == *table && n == ADOQuery1->recordCount())
        return;
    vantry::ApplyRowCount(FHost.connection(), *table, vantry::kLayerKey, n);
    ADOQuery1->close();
    // Reopened so the grid shows the rows as ApplyRowCount left them.
    ADOQuery1->open(FHost.connection(), *table, vantry::kLayerKey);
    SetEstimateGridTitles();
}

void TFrm_PrestressDesign::UpDown1Click() {
    ApplyEstimateCount(Girder::Edge);
}

void TFrm_PrestressDesign::UpDown2Click() {
    ApplyEstimateCount(Girder::Middle);
}

void TFrm_PrestressDesign::CheckBox1Click() {
    // Hidden means the girders are alike and the tabs are already arranged, so nothing changes.
    if (CheckBox1->isHidden())
        return;
    if (CheckBox1->isChecked()) {
        SetEstimateTabsShown(false);
        Label8->setText(QStringLiteral("预估主梁跨中截面钢束最大层数"));
        if (PageControl2->currentIndex() != 0) {
            SetPageQuietly(PageControl2, 0);
            // The edge grid shows the edge table, never the middle one left in the query.
            PageControl2Change();
        }
    } else {
        // Unchecking only shows the tabs and restores the edge caption. The table stays as it is
        // until the page changes.
        SetEstimateTabsShown(true);
        Label8->setText(QStringLiteral("预估边梁跨中截面钢束最大层数"));
    }
}

void TFrm_PrestressDesign::Button3Click() {
    if (ADOQuery1->state() != vantry::TableModel::State::Browse)
        ADOQuery1->post();
    // Any method other than post-tensioned is taken as pretensioned, so both tables are looked up
    // for one of the two.
    const QString method =
        Method() == vantry::kPostTensioned ? vantry::kPostTensioned : vantry::kPretensioned;
    const QString edge = *vantry::EstimateTable(method, Girder::Edge);
    const QString middle = *vantry::EstimateTable(method, Girder::Middle);
    // The edge table is copied into the middle one. Then the middle table is opened, because
    // Button3 sits on the middle sheet whose grid shows it, and the middle count follows its rows.
    vantry::CopyEdgeTable(FHost.connection(), edge, middle);
    ADOQuery1->close();
    ADOQuery1->open(FHost.connection(), middle, vantry::kLayerKey);
    Edt_Beam2->setText(QString::number(ADOQuery1->recordCount()));
    UpDown2->setPosition(ADOQuery1->recordCount());
    SetEstimateGridTitles();
}

void TFrm_PrestressDesign::DrawColumnCell(vantry::DataGrid* grid) {
    // Cleared first, so a pretensioned project leaves plain columns.
    grid->clearColumnBehaviour();
    if (FPretensioned)
        return;
    const int choice = grid->columnOfTitle(vantry::kLayerTypeColumn);
    // columnOfTitle gives -1 when the title is missing, in which case no pick list or ellipsis is
    // set. The layer-type column chooses between kDifferent and kAlike.
    if (choice >= 0)
        grid->setPickList(choice, {vantry::kDifferent, vantry::kAlike});
    const int count = grid->columnOfTitle(vantry::kLayerCountColumn);
    if (count >= 0)
        grid->setEllipsis(count, true);
}

void TFrm_PrestressDesign::DBGrid1DrawColumnCell() {
    DrawColumnCell(DBGrid1);
}

void TFrm_PrestressDesign::DBGrid2DrawColumnCell() {
    DrawColumnCell(DBGrid2);
}

void TFrm_PrestressDesign::CellClick(vantry::DataGrid* grid) {
    const int column = grid->selectedColumn();
    // The hint shows only on the layer-count column of a project that is not pretensioned. Any
    // other cell clears it.
    const bool hint = !FPretensioned && column >= 0 &&
                      ADOQuery1->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() ==
                          vantry::kLayerCountColumn;
    grid->setToolTip(hint ? QStringLiteral("双击本层钢束总数表格，可以定义本层钢束详细信息")
                          : QString());
}

void TFrm_PrestressDesign::DBGrid1CellClick() {
    CellClick(DBGrid1);
}

void TFrm_PrestressDesign::DBGrid2CellClick() {
    CellClick(DBGrid2);
}

void TFrm_PrestressDesign::DblClick(vantry::DataGrid* grid, Girder girder) {
    // Layer details exist only for post-tensioned projects with an estimate table open.
    if (Method() != vantry::kPostTensioned || !ADOQuery1->isOpen())
        return;
    const int row = grid->selectedRow();
    if (row < 0)
        return;
    // CycleChoice runs for whichever column was double-clicked, before the count column is tested.
    grid->CycleChoice();
    const int column = grid->selectedColumn();
    if (column < 0 || ADOQuery1->fieldName(column) != vantry::kLayerCountColumn)
        return;
    // A row whose first column is empty has no layer to edit.
    if (ADOQuery1->text(row, 0).isEmpty()) {
        vantry::ui::Inform(this, vantry::kFirstColumnEmpty);
        return;
    }
    // Written first, so the layer and count read below are the stored values.
    if (ADOQuery1->state() != vantry::TableModel::State::Browse)
        ADOQuery1->post();
    if (ADOQuery1->recordCount() == 0 || !ADOQuery1->isIntegerField(column))
        return;
    // Column 0 gives the layer and the clicked count column gives its tendon count. Both are
    // passed to the editor.
    const int layer = ADOQuery1->value(row, 0).toInt();
    const int n = ADOQuery1->value(row, column).toInt();
    (girder == Girder::Edge ? Edt_Beam1 : Edt_Beam2)
        ->setText(QString::number(ADOQuery1->recordCount()));
    const QString type = ADOQuery1->text(row, ADOQuery1->fieldIndex(vantry::kLayerTypeColumn));
    // No rows for this girder, type and count means no editor opens.
    const auto rows = vantry::LayerEditorRows(girder, type, n);
    if (!rows)
        return;
    TParaForm editor(vantry::kLayerCountColumn, layer, *rows, static_cast<int>(girder),
                     FHost.connection(), this);
    // Opened through ShowChildEditor, modally by default.
    ShowChildEditor(editor);
}

void TFrm_PrestressDesign::DBGrid1DblClick() {
    DblClick(DBGrid1, Girder::Edge);
}

void TFrm_PrestressDesign::DBGrid2DblClick() {
    DblClick(DBGrid2, Girder::Middle);
}
