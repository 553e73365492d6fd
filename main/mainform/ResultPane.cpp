// The result pages of the main window's work area: what a click on a result node shows,
// the selectors and the redraw of the node's diagram, and the window as the result views see
// it. The plain logic of ResultNodes decides; the pane applies it to its widgets.
#include "main/mainform/ResultPane.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "main/dialogs/DialogFont.h"
#include "main/forms/ImageCanvas.h"
#include "main/mainform/LayoutParts.h"
#include "main/mainform/TFrm_Main.h"
#include "main/project/InputBrowser.h"
#include "main/project/ProjectDb.h"
#include "main/project/ProjectFiles.h"
#include "main/views/GridWorkbook.h"
#include "main/views/Reports.h"
#include "main/views/ResultPage.h"

using namespace vantry::views;
using vantry::mainform::Panel;
using vantry::mainform::Tight;

namespace {

// Colours 最大应力 of the tendon stress table: green below 0.65 fpk, red otherwise, both
// dark enough to read on the grid's white.
const QColor kLowStressGreen(0, 128, 0);
const QColor kHighStressRed(192, 0, 0);

// The reports line up their columns by characters, every character that GBK stores in two
// bytes (Chinese, full-width signs) as wide as two others. Such characters get the spacing
// that makes them exactly two fixed-pitch cells wide in the shown font.
void AlignDoubleWidthCharacters(QTextEdit& edit) {
    const QFontMetricsF metrics(edit.font());
    const qreal cell = metrics.horizontalAdvance(QLatin1Char('0'));
    QTextDocument& doc = *edit.document();
    const QString text = doc.toPlainText();
    QHash<QChar, qreal> extraOf;
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    for (int i = 0; i < text.size();) {
        if (text[i].unicode() < 0x80 || text[i].isSurrogate()) {
            ++i;
            continue;
        }
        auto extra = [&](QChar c) {
            auto it = extraOf.find(c);
            if (it == extraOf.end())
                it = extraOf.insert(c, 2 * cell - metrics.horizontalAdvance(c));
            return *it;
        };
        const qreal e = extra(text[i]);
        int j = i + 1;
        while (j < text.size() && text[j].unicode() >= 0x80 && !text[j].isSurrogate() &&
               qFuzzyCompare(1 + extra(text[j]), 1 + e))
            ++j;
        if (!qFuzzyIsNull(e)) {
            QTextCharFormat wide;
            wide.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            wide.setFontLetterSpacing(e);
            cursor.setPosition(i);
            cursor.setPosition(j, QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(wide);
        }
        i = j;
    }
    cursor.endEditBlock();
}

}  // namespace

// Shows every value as the project holds it, as the input grid does, and colours the column
// 最大应力 of the tendon stress table by the tendons' strength.
class ResultPane::ResultGridDelegate : public vantry::mainform::StoredValueDelegate {
  public:
    explicit ResultGridDelegate(ResultPane& pane, QObject* parent)
        : StoredValueDelegate(parent), pane_(pane) {}

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        StoredValueDelegate::initStyleOption(option, index);
        // The node first: a column's field name is read from a record built for each cell.
        if (!pane_.shown_ || !IsTendonStressNode(pane_.shown_->text) ||
            !IsTendonMaxStressColumn(pane_.shown_->text, pane_.gridField(index.column())))
            return;
        option->palette.setColor(QPalette::Text,
                                 TendonStressIsLow(index.data().toDouble(), pane_.tendonFpk_)
                                     ? kLowStressGreen
                                     : kHighStressRed);
    }

  private:
    ResultPane& pane_;
};

ResultPane::ResultPane(TFrm_Main& window, QTabWidget* workArea)
    : window_(window), workArea_(workArea) {
    BuildTablePage();
    BuildPicturePage();
    BuildReportPage();
}

QString ResultPane::gridField(int column) const {
    return window_.ADOQuery1->record().fieldName(column);
}

QSqlDatabase ResultPane::connection() {
    return window_.ADOConnection1();
}
std::filesystem::path ResultPane::workDir() {
    return window_.FWorkDir;
}
QString ResultPane::projectBaseName() {
    return vantry::ProjectBaseName(window_.FDatabaseFile);
}

// Page 1 "数据表": the result table, its selectors and the diagram below it.
void ResultPane::BuildTablePage() {
    QWidget* page = Panel(workArea_, "ResultTabSheet2");
    workArea_->addTab(page, QStringLiteral("数据表"));
    Splitter3 = new QSplitter(Qt::Vertical, page);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    Tight<QVBoxLayout>(page)->addWidget(Splitter3);
    Panel5 = Panel(Splitter3, "Panel5");
    Panel6 = Panel(Splitter3, "Panel6");
    Splitter3->addWidget(Panel5);
    Splitter3->addWidget(Panel6);
    auto* panel5Layout = Tight<QVBoxLayout>(Panel5);
    QWidget* captionBar = Panel(Panel5, "PanelOut");
    auto* outLayout = Tight<QHBoxLayout>(captionBar);
    outLayout->setContentsMargins(4, 2, 4, 2);
    outLayout->setSpacing(4);
    const auto label = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, captionBar);
        l->setObjectName(QString::fromLatin1(name));
        outLayout->addWidget(l);
        return l;
    };
    // The selectors hold their items from the start; a change of the selection, by the user or
    // by a caller that sets it, redraws the page. A refill of the section list is quiet.
    const auto combo = [&](const char* name, const QStringList& items, int first,
                           void (TFrm_Main::*handler)()) {
        auto* c = new QComboBox(captionBar);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        c->setCurrentIndex(first);
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // As wide as its items where there is room; on a narrow screen (a large scale factor)
        // it gives way rather than widening the window past the screen.
        c->setMinimumWidth(c->fontMetrics().horizontalAdvance(QStringLiteral("跨中")) + 24);
        outLayout->addWidget(c);
        TFrm_Main* window = &window_;
        QObject::connect(c, &QComboBox::currentIndexChanged, window, [window, handler] {
            window->RunHandler([window, handler] { (window->*handler)(); });
        });
        return c;
    };
    LabelOut = label("LabelOut", QString());
    LabelOut->setMinimumWidth(1);  // likewise: a long caption is cut rather than the window widened
    Lbl_Style = label("Lbl_Style", QStringLiteral(" 荷载类别："));
    ComboBox1 = combo("ComboBox1", LoadCombinations(), 9, &TFrm_Main::ComboBox1Change);
    ComboBox2 =
        combo("ComboBox2",
              {QStringLiteral("支点截面"), QStringLiteral("1/8截面"), QStringLiteral("1/4截面"),
               QStringLiteral("3/8截面"), QStringLiteral("跨中截面")},
              0, &TFrm_Main::ComboBox2Change);
    ComboBox2->setPlaceholderText(QStringLiteral("全部截面"));  // the stress checks before a pick
    Lbl_Stress = label("Lbl_Stress", QStringLiteral(" 应力类别："));
    ComboBox3 = combo("ComboBox3", StressKinds(), 0, &TFrm_Main::ComboBox3Change);
    outLayout->addStretch(1);
    DBGrid2 = vantry::mainform::NewGrid(Panel5, "DBGrid2", window_.ADOQuery1);
    DBGrid2->setItemDelegate(new ResultGridDelegate(*this, DBGrid2));
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(DBGrid2, &QWidget::customContextMenuRequested, &window_,
                     [this](const QPoint& pos) {
                         window_.PopupMenu4->popup(DBGrid2->viewport()->mapToGlobal(pos));
                     });
    QObject::connect(DBGrid2->horizontalHeader(), &QHeaderView::sectionClicked, &window_,
                     [window = &window_](int c) {
                         window->RunHandler([window, c] { window->DBGrid2TitleClick(c); });
                     });
    panel5Layout->addWidget(captionBar);
    panel5Layout->addWidget(DBGrid2, 1);
    Image2 = new vantry::ui::ImageCanvas(Panel6);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->resize(810, 171);  // it follows its panel from the first layout on
    Tight<QVBoxLayout>(Panel6)->addWidget(Image2);
    // The diagram is drawn again on the panel's new size.
    Panel6->installEventFilter(this);
}
// Page 2 "图形结果": a picture nothing draws on, blank since start-up.
void ResultPane::BuildPicturePage() {
    QWidget* page = Panel(workArea_, "ResultTabSheet3");
    workArea_->addTab(page, QStringLiteral("图形结果"));
    QWidget* panel = Panel(page, "PanelImage");
    Tight<QVBoxLayout>(page)->addWidget(panel);
    Image1 = new vantry::ui::ImageCanvas(panel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        Image1, &QWidget::customContextMenuRequested, &window_,
        [this](const QPoint& pos) { window_.PopupMenu3->popup(Image1->mapToGlobal(pos)); });
    Tight<QVBoxLayout>(panel)->addWidget(Image1, 1);
}
// Page 3 "计算书": the reports and the input deck.
void ResultPane::BuildReportPage() {
    QWidget* page = Panel(workArea_, "ResultTabSheet4");
    workArea_->addTab(page, QStringLiteral("计算书"));
    Redt = new QTextEdit(page);
    Redt->setObjectName(QStringLiteral("Redt"));
    // A fixed-pitch font: the reports line their columns up by characters.
    QFont reportFont = vantry::DialogFont(16);
    reportFont.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Mono"),
                            QStringLiteral("Liberation Mono"), reportFont.family()});
    reportFont.setStyleHint(QFont::TypeWriter);
    reportFont.setFixedPitch(true);
    Redt->setFont(reportFont);
    Redt->setLineWrapMode(QTextEdit::NoWrap);
    Redt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Redt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Redt->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        Redt, &QWidget::customContextMenuRequested, &window_,
        [this](const QPoint& pos) { window_.PopupMenu2->popup(Redt->mapToGlobal(pos)); });
    Tight<QVBoxLayout>(page)->addWidget(Redt);
}

bool ResultPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel6 && event->type() == QEvent::Resize)
        window_.RunHandler([this] { window_.Panel6Resize(); });
    return QObject::eventFilter(watched, event);
}

void ResultPane::resetPictures() {
    Image1->resetBitmap();
    Image2->resetBitmap();
}

// ---- The node on show -----------------------------------------------------------------------

void ResultPane::openQuery(const QString& sql) {
    QSqlQueryModel& query = *window_.ADOQuery1;
    vantry::CloseQuery(query);
    ForgetGridSort(query);
    // The grid's titles are the table's own column names.
    vantry::LoadWholeQuery(query, connection(), sql);
    DBGrid2->resizeColumnsToContents();
}

void ResultPane::layOut(ResultLayout layout) {
    for (QWidget* w : {static_cast<QWidget*>(Lbl_Style), static_cast<QWidget*>(Lbl_Stress),
                       static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(ComboBox2),
                       static_cast<QWidget*>(ComboBox3)})
        w->hide();
    if (layout == ResultLayout::GridOnly) {
        Panel6->hide();
        return;
    }
    Panel6->show();
    // Panel5 247 high, the diagram panel the rest below the splitter's handle.
    const int rest = Splitter3->height() - Splitter3->handleWidth() - 247;
    Splitter3->setSizes({247, std::max(1, rest)});
    if (layout == ResultLayout::GridAboveDiagram)
        return;
    ComboBox2->show();
    Lbl_Style->setText(QStringLiteral("截面位置"));
    Lbl_Style->show();
    if (layout == ResultLayout::SectionAndStress) {
        ComboBox3->show();
        Lbl_Stress->show();
    }
}

void ResultPane::fillSections(int girderKind) {
    const QStringList items = SectionItems(SectionRowCount(*this, girderKind));
    const QSignalBlocker quiet(ComboBox2);
    ComboBox2->clear();
    ComboBox2->addItems(items);
    ComboBox2->setCurrentIndex(0);
}

void ResultPane::titleTendonPointColumns() {
    static const QStringList titles = {QStringLiteral("X1(m)"),   QStringLiteral("Y1(m)"),
                                       QStringLiteral("X2(m)"),   QStringLiteral("Y2(m)"),
                                       QStringLiteral("X3(m)"),   QStringLiteral("Y3(m)"),
                                       QStringLiteral("X4(m)"),   QStringLiteral("Y4(m)"),
                                       QStringLiteral("半径(m)"), QStringLiteral("起弯角(°)")};
    QSqlQueryModel& query = *window_.ADOQuery1;
    const int columns = query.columnCount();
    for (int c = 2; c < std::min(12, columns); ++c)
        query.setHeaderData(c, Qt::Horizontal, titles[c - 2]);
    // Narrow columns, yet never narrower than their titles.
    const QFontMetrics metrics(DBGrid2->horizontalHeader()->font());
    for (int c = 0; c < std::min(12, columns); ++c) {
        const int title =
            metrics.horizontalAdvance(query.headerData(c, Qt::Horizontal).toString()) + 12;
        DBGrid2->setColumnWidth(c, std::max(c < 2 ? 30 : 58, title));
    }
}

void ResultPane::showNode(const QTreeWidgetItem& node) {
    const QString parent = node.parent() ? node.parent()->text(0) : QString();
    shown_ = ShownNode{node.text(0), parent, {}};
    window_.ResetImageBitmaps();
    vantry::CloseQuery(*window_.ADOQuery1);
    LabelOut->setText(QString());
    {
        // The page comes to the front first: the layout divides its present height, not the
        // stale one of a page not shown since the window was resized. The panels take their
        // sizes now, not once the click has returned, so the diagram below is drawn once, on
        // a picture of the panel's final size, and no resize of the layout draws it (or
        // raises its error) a second time.
        const QScopedValueRollback laying(layingOut_, true);
        workArea_->setCurrentIndex(1);
        layOut(LayoutOfNode(shown_->text));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    window_.ResetImageBitmaps();

    const int girders = GirderCount(*this);
    shown_->view = ResolveResultNode(shown_->text, parent, girders, window_.FComputeBeamCount);
    if (saysNotComputed(ResultNodeTable(shown_->text, parent, girders, window_.FComputeBeamCount)))
        return;
    const ResultNodeView& v = shown_->view;
    if (v.matched) {
        QString sql = v.sql;
        if (v.fillSections) {
            fillSections(v.girderKind);
            if (v.diagram == ResultDiagram::PrincipalTension)
                sql = sql.arg(
                    ComboBox2->currentText().replace(QLatin1Char('\''), QStringLiteral("''")));
        }
        if (v.readTendonFpk)
            tendonFpk_ = TendonFpk(*this);
        if (v.gridFillsPage)
            Panel6->hide();
        openQuery(sql);
        LabelOut->setText(v.label);
        // A girder's forces: the force kinds' column at least 86 wide.
        if (parent == QStringLiteral("内力计算结果") && window_.ADOQuery1->columnCount() > 1)
            DBGrid2->setColumnWidth(1, std::max(86, DBGrid2->columnWidth(1)));
        if (v.titleTendonPoints)
            titleTendonPointColumns();
        drawNodeDiagram();
        if (v.diagram == ResultDiagram::InfluenceLine)
            return;
    }
    showKeptForces();
}

void ResultPane::drawNodeDiagram() {
    const ResultNodeView& v = shown_->view;
    switch (v.diagram) {
        case ResultDiagram::InfluenceLine:
            drawInfluenceLine();
            break;
        case ResultDiagram::BendingCapacity:
            drawBendingCapacityDiagram(v.girderKind);
            break;
        case ResultDiagram::PrincipalTension:
            drawPrincipalTensionProfile(ComboBox2->currentText(), v.girderKind);
            break;
        case ResultDiagram::CrackCheck:
            drawCrackCheckDiagram(v.girderKind);
            break;
        case ResultDiagram::StressCheck:
            drawStressCheckDiagram(v.diagramTable, v.girderKind);
            break;
        case ResultDiagram::None:
            break;
    }
}

void ResultPane::showForces(const QTreeWidgetItem& node) {
    if (ForceKindOfNode(node.text(0)).kind.isEmpty())
        return;
    // A force node draws the forces alone: nothing else of its view is resolved.
    shown_ = ShownNode{node.text(0), node.parent() ? node.parent()->text(0) : QString(), {}};
    showKeptForces();
}

void ResultPane::showKeptForces() {
    if (!shown_)
        return;
    const ForceKind force = ForceKindOfNode(shown_->text);
    if (force.kind.isEmpty())
        return;
    ComboBox1->show();
    Lbl_Style->show();
    Lbl_Style->setText(QStringLiteral("荷载类别："));
    const QString combination = ComboBox1->currentText();
    if (!IsLoadCombination(combination) || saysNotComputed(ForceTableName()))
        return;
    openQuery(ForceTableSql(combination, force.kind, shown_->parent));
    LabelOut->setText(shown_->parent + combination + force.suffix);
    drawForceDiagram();
}

bool ResultPane::saysNotComputed(const QString& table) {
    if (table.isEmpty() || vantry::TableExists(connection(), table))
        return false;
    layOut(ResultLayout::GridOnly);
    vantry::CloseQuery(*window_.ADOQuery1);
    LabelOut->setText(NotComputedCaption(shown_->text));
    return true;
}

bool ResultPane::openPickedTable(QString (*sql)(const QString&, int, const QString&,
                                                const QString&)) {
    if (!shown_)
        return false;
    const int kind = shown_->girderKind();
    const QString query =
        sql(shown_->text, kind, ComboBox2->currentText(), ComboBox3->currentText());
    if (kind == 0 || query.isEmpty())
        return false;
    openQuery(query);
    return true;
}

void ResultPane::sectionChanged() {
    if (!openPickedTable(SectionChangeSql))
        return;
    const QString& text = shown_->text;
    const QString section = ComboBox2->currentText();
    if (text == QStringLiteral("斜截面抗裂验算")) {
        LabelOut->setText(text + QStringLiteral("表"));
        drawPrincipalTensionProfile(section, shown_->girderKind());
    } else {
        LabelOut->setText(text);
        drawSectionStressProfile(section, ComboBox3->currentText(), shown_->girderKind());
    }
}

void ResultPane::stressChanged() {
    if (!openPickedTable(StressChangeSql))
        return;
    LabelOut->setText(shown_->text);
    const QString section = ComboBox2->currentText();
    if (section.isEmpty())
        return;  // every section: the diagram along the span stays
    drawSectionStressProfile(section, ComboBox3->currentText(), shown_->girderKind());
}

void ResultPane::redrawDiagram() {
    // A node whose table is not open (its table missing) has no diagram to redraw.
    if (!shown_ || layingOut_ || window_.ADOQuery1->columnCount() == 0)
        return;
    const ResultNodeView& v = shown_->view;
    if (v.diagram == ResultDiagram::StressCheck && !stressAlongSpan_)
        drawSectionStressProfile(ComboBox2->currentText(), ComboBox3->currentText(), v.girderKind);
    else if (v.diagram == ResultDiagram::None)
        drawForceDiagram();  // the forces of a force node; any other node, a blank picture
    else
        drawNodeDiagram();
}

void ResultPane::clear() {
    forgetNode();
    window_.ResetImageBitmaps();
    vantry::CloseQuery(*window_.ADOQuery1);
    LabelOut->setText(QString());
}

void ResultPane::forgetNode() {
    shown_.reset();
}

void ResultPane::resetSelectors() {
    for (QComboBox* c : {ComboBox1, ComboBox2, ComboBox3}) {
        const QSignalBlocker quiet(c);
        c->setCurrentIndex(c == ComboBox1 ? c->findText(QStringLiteral("基本组合")) : 0);
    }
}

void ResultPane::splitPage(int tableHeight) {
    Splitter3->setSizes({tableHeight, std::max(0, Splitter3->height() - tableHeight)});
}

void ResultPane::describeGrid(GridExport& grid) const {
    grid.fontName = DBGrid2->font().family();
    grid.fontSize = DBGrid2->font().pointSizeF() > 0 ? DBGrid2->font().pointSizeF() : 9;
    for (int c = 0; c < window_.ADOQuery1->columnCount(); ++c)
        grid.columnWidths.push_back(DBGrid2->columnWidth(c));
}

void ResultPane::showLastRecord() {
    const QAbstractItemModel& model = *DBGrid2->model();
    if (model.rowCount() == 0 || model.columnCount() == 0)
        return;
    const int column = std::clamp(DBGrid2->currentIndex().column(), 0, model.columnCount() - 1);
    DBGrid2->setCurrentIndex(model.index(model.rowCount() - 1, column));
    DBGrid2->scrollTo(DBGrid2->currentIndex());
}

// ---- Pages 2 and 3 --------------------------------------------------------------------------

const QImage& ResultPane::picture() const {
    return Image1->picture();
}

void ResultPane::showReport(int reportKind) {
    Redt->setPlainText(LoadProjectReport(*this, reportKind));
    AlignDoubleWidthCharacters(*Redt);
}

void ResultPane::showText(const QString& text) {
    Redt->setPlainText(text);
}

QString ResultPane::reportText() const {
    return Redt->toPlainText();
}
