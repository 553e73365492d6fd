/*
 * Builds the Qt panes of the section designer and ties them to one shared CSectionDoc: a template
 * picker, the template's picture, a parameter grid, a form of section commands and preview
 * windows, all held in a main frame of splitters. When a template is picked in COrnavTabView, the
 * document's current category and template numbers are set, the grid view is asked to show that
 * template's parameters and the picture pane repaints. The form's buttons pass section edits to
 * the grid view, which then refreshes. CCrossValueView2 wraps a grid model (m_grid) that holds the
 * cell texts, and on each Refresh it rebuilds its whole table from that model. CMainFrame wires
 * the callbacks between panes, runs the panes' initial updates in order and writes the project
 * once when it closes.
 */
#include "section/app/SectionViews.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/Gbk.h"
#include "platform/NumberText.h"
#include "platform/ui/ChineseUi.h"
#include "platform/ui/MessageBox.h"
#include "section/DxfImport.h"
#include "section/SectionSession.h"
#include "templates/profilo/QtDC.h"

namespace section::app {

namespace {

const QString kTitle = QStringLiteral("参数法截面设计");

// Converts using the string's own size, so text with embedded null characters is passed whole
// rather than cut at the first one.
QString U(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Tries the user's locale first, so a decimal comma reads where that locale uses one; the C-locale
// retry lets "1.5" read in any locale. A parsed value that is not finite is refused as well.
bool ReadDouble(const QString& text, double& out) {
    bool ok = false;
    out = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        out = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(out);
}

// Two-decimal text for the preview's dimension figures; the rounding and formatting are left to
// FixedText.
QString Fixed2(double v) {
    return QString::fromStdString(vantry::FixedText(v, 2));
}

// Twips of the grid's column widths in pixels of a 96-dpi screen.
int TwipsToPixels(int twips) {
    // Integer division truncates: a 1000-twip design width gives 66 pixels, not 66.7.
    return twips / 15;
}

// Room a cell's text leaves to the cell's edges, both sides together.
constexpr int kCellPadding = 12;

// A caption as the grid shows it: on one line when it fits `width`, else broken after its
// first half onto a second line ("至下缘高度" as "至下缘" over "高度").
QString FittedCaption(const QString& caption, const QFontMetrics& metrics, int width) {
    // A caption is kept as it is when it already holds a line break, when it fits together with
    // its padding, or when it has a single character. With a width of 0 (no design width), every
    // caption of two or more characters breaks.
    if (caption.contains(QLatin1Char('\n')) ||
        metrics.horizontalAdvance(caption) + kCellPadding <= width || caption.size() < 2)
        return caption;
    // The first half takes the extra character of an odd length: five characters split 3 + 2, as
    // in the example above.
    const qsizetype half = (caption.size() + 1) / 2;
    return caption.left(half) + QLatin1Char('\n') + caption.mid(half);
}

// The width a text of one or more lines needs in a cell.
int CellTextWidth(const QString& text, const QFontMetrics& metrics) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest + kCellPadding;
}

}  // namespace

// ---- Template picture -------------------------------------------------------------------

class CBitmapview::Canvas : public QWidget {
  public:
    // The document is held by reference, so it must outlive the canvas.
    Canvas(CSectionDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc) {}

  protected:
    // While no template is chosen (m_nCurType2 of 0), nothing is painted, not even the grey fill.
    void paintEvent(QPaintEvent*) override {
        if (m_doc.m_nCurType2 == 0)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128));
        const COrnavObj* t = m_doc.FindTemplate(m_doc.m_nCurType1, m_doc.m_nCurType2);
        // When the template is not found or has no picture, only the grey fill is shown.
        if (!t || !t->m_bitmap.HasBitmap())
            return;
        templates::BITMAP bm{};
        t->m_bitmap.GetBitmap(&bm);
        // The QImage built below only borrows this vector's buffer, so the vector must stay alive
        // until drawImage has run; each row is bmWidth × 4 bytes of 32-bit pixels.
        std::vector<std::uint32_t> pixels = t->m_bitmap.ToArgb32();
        const QImage image(reinterpret_cast<const uchar*>(pixels.data()), bm.bmWidth, bm.bmHeight,
                           bm.bmWidth * 4, QImage::Format_RGB32);
        // The canvas lives inside the scroll area's viewport, so the viewport's size is the
        // pane's; without a parent the canvas's own size is used.
        const QWidget* view = parentWidget();
        const int w = view ? view->width() : width();
        const int h = view ? view->height() : height();
        // A picture larger than the pane is shown smaller, whole, never cut; a smaller one at
        // its own size, centred.
        const double fit = std::min(
            {1.0, static_cast<double>(w) / bm.bmWidth, static_cast<double>(h) / bm.bmHeight});
        // For a 400×200 picture in a 300×300 pane, fit = min(1, 0.75, 1.5) = 0.75, so it is drawn
        // at 300×150 with its corner at (0, 75).
        const QSize shown(static_cast<int>(bm.bmWidth * fit), static_cast<int>(bm.bmHeight * fit));
        const QRect target((w - shown.width()) / 2, (h - shown.height()) / 2, shown.width(),
                           shown.height());
        // Smoothing is used only when shrinking; a picture drawn at its own size needs none.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, fit < 1.0);
        painter.drawImage(target, image);
    }

  private:
    CSectionDoc& m_doc;
};

CBitmapview::CBitmapview(CSectionDoc& doc, QWidget* parent) : QScrollArea(parent) {
    m_canvas = new Canvas(doc, this);
    setWidget(m_canvas);
    // With a resizable widget the canvas follows the viewport's size, which the centring in
    // paintEvent relies on.
    setWidgetResizable(true);
    SetScrollSizes(100, 100);
}

void CBitmapview::SetScrollSizes(int, int) {
    // The picture shrinks to the pane (see Canvas), so the canvas asks for no room of its own.
    m_canvas->update();
}

// ---- Parameter grid -----------------------------------------------------------------------

namespace {

// The value table: the keys step through the value cells only (rows and columns from 1),
// Tab and Right along the row and on to column 1 of the next row, Shift+Tab and Left back
// to the last column of the row above, Down and Up within rows 1 to the last; the last cell,
// cell (1, 1) and the first and last rows keep the cell. An edit ended with Tab moves the
// same way and opens the next cell.
class CValueTable : public QTableWidget {
  public:
    using QTableWidget::QTableWidget;

    // Ends an open cell editor with its text committed.
    void CommitEditor() {
        // Only a cell in edit mode has an editor to commit; otherwise nothing happens.
        if (state() != EditingState)
            return;
        // commitData must run before closeEditor: it writes the typed text into the item, which
        // raises cellChanged and so reaches CCrossValueView2::OnCellChanged. Closing with NoHint
        // on its own would drop the text.
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

  protected:
    // Row 0 holds the captions and column 0 the row labels; Refresh paints both grey and never
    // makes them editable, so the key moves skip them. A table without at least one value row and
    // one value column keeps Qt's own moves.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        const int lastRow = rowCount() - 1;
        const int lastColumn = columnCount() - 1;
        if (lastRow < 1 || lastColumn < 1)
            return QTableWidget::moveCursor(action, modifiers);
        int row = currentRow();
        int column = currentColumn();
        // From a caption or from the first column, the cursor goes to the first value cell (1, 1).
        if (row < 1 || column < 1)
            return model()->index(1, 1);
        // The four direction actions follow the rules in the class comment; other actions, such as
        // Home or PageDown, keep Qt's behaviour.
        switch (action) {
            case MoveNext:
            case MoveRight:
                NextCell(lastRow, lastColumn, row, column);
                break;
            case MovePrevious:
            case MoveLeft:
                PrevCell(lastRow, lastColumn, row, column);
                break;
            case MoveDown:
                NextRow(lastRow, row, column);
                break;
            case MoveUp:
                PrevRow(row, column);
                break;
            default:
                return QTableWidget::moveCursor(action, modifiers);
        }
        return model()->index(row, column);
    }
};

}  // namespace

CCrossValueView2::CCrossValueView2(CSectionDoc& doc, QWidget* parent)
    : QWidget(parent), m_grid(doc) {
    setObjectName(QStringLiteral("CCrossValueView2"));
    m_tabPage = new QTabBar(this);
    m_tabPage->addTab(QStringLiteral("截面参数"));
    m_tabPage->addTab(QStringLiteral("截面节线"));
    m_grid_ = new CValueTable(this);
    // Both headers are hidden because the grid model's row 0 and column 0 carry the captions as
    // ordinary cells.
    m_grid_->horizontalHeader()->hide();
    m_grid_->verticalHeader()->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabPage);
    layout->addWidget(m_grid_);
    // Tab switches and committed cell edits both go back to the grid model through the handlers
    // below.
    connect(m_tabPage, &QTabBar::currentChanged, this, [this](int p) { OnPageChange(p); });
    connect(m_grid_, &QTableWidget::cellChanged, this,
            [this](int r, int c) { OnCellChanged(r, c); });
}

// Rebuilds every item from the grid model. m_bFilling stays true throughout, so the cellChanged
// signals raised by setItem are not taken as user edits.
void CCrossValueView2::Refresh() {
    m_bFilling = true;
    {
        // The blocker stops the tab change made here from calling OnPageChange, which would select
        // the page again.
        const QSignalBlocker block(m_tabPage);
        m_tabPage->setCurrentIndex(m_grid.Page());
    }
    m_grid_->setRowCount(m_grid.Rows());
    m_grid_->setColumnCount(m_grid.Cols());
    const auto widths = m_grid.ColumnWidths();
    // Every column as wide as its widest value and its caption, the caption on two lines
    // where one would make the column wider than its design width.
    const QFontMetrics metrics(m_grid_->font());
    bool twoLineCaption = false;
    for (int c = 0; c < m_grid.Cols(); ++c) {
        // A column beyond the list of design widths gets a design width of 0, so its caption
        // breaks whenever it has two or more characters.
        const int design = c < static_cast<int>(widths.size())
                               ? TwipsToPixels(widths[static_cast<std::size_t>(c)])
                               : 0;
        const QString caption = FittedCaption(U(m_grid.Cell(0, c)), metrics, design);
        twoLineCaption = twoLineCaption || caption.contains(QLatin1Char('\n'));
        // A column with a 1200-twip design width (80 pixels), a caption 60 pixels wide (72 with
        // padding, so one line) and a widest value of 90 pixels becomes 102 pixels wide.
        int width = std::max(design, CellTextWidth(caption, metrics));
        for (int r = 1; r < m_grid.Rows(); ++r)
            width = std::max(width, CellTextWidth(U(m_grid.Cell(r, c)), metrics));
        m_grid_->setColumnWidth(c, width);
        for (int r = 0; r < m_grid.Rows(); ++r) {
            auto* item = new QTableWidgetItem(r == 0 ? caption : U(m_grid.Cell(r, c)));
            // Captions and the first column are grey and never editable; value cells take edits
            // only while the grid model's m_bEditable is set.
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (r == 0 || c == 0)
                item->setBackground(QColor(212, 208, 200));
            else if (m_grid.m_bEditable)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            m_grid_->setItem(r, c, item);
        }
    }
    if (m_grid.Rows() > 0) {
        // Only the caption row grows, by one line's spacing, when some caption was broken; the
        // value rows keep the default height.
        const int oneLine = m_grid_->verticalHeader()->defaultSectionSize();
        m_grid_->setRowHeight(0, twoLineCaption ? oneLine + metrics.lineSpacing() : oneLine);
    }
    m_bFilling = false;
}

// An emptied cell counts as 0. Text that does not read as a number brings a warning, and Refresh
// puts the model's old value back. A number is stored as C-locale text with 17 significant digits,
// so the double round-trips exactly and reads the same in any locale.
bool CCrossValueView2::CommitCellEdit(int row, int col, const QString& text) {
    double v = 0.0;
    const QString typed = text.trimmed().isEmpty() ? QStringLiteral("0") : text;
    if (!ReadDouble(typed, v)) {
        vantry::ui::Warn(this, QStringLiteral("请输入一个数字。"), kTitle);
        Refresh();
        return false;
    }
    m_grid.SetCellValue(row, col, QLocale::c().toString(v, 'g', 17).toStdString());
    Refresh();
    return true;
}

void CCrossValueView2::OnCellChanged(int row, int col) {
    // Signals raised while Refresh fills the table are ignored; a missing item counts as an empty
    // cell, and so as 0.
    if (m_bFilling)
        return;
    const QTableWidgetItem* item = m_grid_->item(row, col);
    CommitCellEdit(row, col, item ? item->text() : QString());
}

void CCrossValueView2::CommitOpenEdit() {
    // The constructor always creates m_grid_ as a CValueTable, which is what makes this downcast
    // hold.
    static_cast<CValueTable*>(m_grid_)->CommitEditor();
}

void CCrossValueView2::OnPageChange(int page) {
    // A value still being typed belongs to the page it was typed on.
    CommitOpenEdit();
    m_grid.SelectPage(page);
    Refresh();
}

// Each of these wrappers passes one request to the grid model and then rebuilds the table, because
// the model may change rows, columns, texts and editability.
void CCrossValueView2::ShowCurrentSection() {
    m_grid.ShowCurrentSection();
    Refresh();
}
void CCrossValueView2::BeginNewSection(bool copy) {
    m_grid.BeginNewSection(copy);
    Refresh();
}
void CCrossValueView2::BeginModifySection() {
    m_grid.BeginModifySection();
    Refresh();
}
void CCrossValueView2::DeleteSection(int sectionNo) {
    m_grid.DeleteSection(sectionNo);
    Refresh();
}
// An open cell is committed first so that its value is part of the section. A non-empty returned
// text is the model's reason for refusing, which OnSave shows.
std::string CCrossValueView2::CommitSection(int sectionNo) {
    CommitOpenEdit();
    std::string refusal = m_grid.CommitSection(sectionNo);
    Refresh();
    return refusal;
}
void CCrossValueView2::ShowTemplateParams() {
    m_grid.ShowTemplateParams();
    Refresh();
}

// ---- Template picker ----------------------------------------------------------------------

COrnavTabView::COrnavTabView(CSectionDoc& doc, CCrossValueView2& gridView, CBitmapview& bitmapView,
                             QWidget* parent)
    : QWidget(parent), m_doc(doc), m_gridView(gridView), m_bitmapView(bitmapView) {
    setObjectName(QStringLiteral("COrnavTabView"));
    m_tabCategory = new QTabBar(this);
    // Tab index i stands for category i + 1 in the document's m_nCurType1; the handlers below keep
    // that mapping.
    for (const char* name : {"箱形", "T形", "空心板", "其它"})
        m_tabCategory->addTab(QString::fromUtf8(name));
    m_ctlTemplateList = new QListWidget(this);
    m_ctlTemplateList->setViewMode(QListView::IconMode);
    // Icon size matches the 100×66 images that FillTemplateList draws.
    m_ctlTemplateList->setIconSize(QSize(100, 66));
    m_ctlTemplateList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ctlTemplateList->setResizeMode(QListView::Adjust);
    m_ctlTemplateList->setMovement(QListView::Static);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabCategory);
    layout->addWidget(m_ctlTemplateList);
    connect(m_tabCategory, &QTabBar::currentChanged, this,
            [this](int tab) { OnSelchangeCategory(tab); });
    connect(m_ctlTemplateList, &QListWidget::itemSelectionChanged, this,
            [this] { OnItemchangedTemplateList(); });
}

// Forces the document's category into 1..4 (0 becomes 1, for example) and selects its tab with
// signals blocked, so OnSelchangeCategory does not reset m_nCurType2 to 1. The list is filled, but
// no row in it is selected yet.
void COrnavTabView::OnInitialUpdate() {
    const QSignalBlocker block(m_tabCategory);
    const int category = std::clamp(m_doc.m_nCurType1, 1, 4);
    m_doc.m_nCurType1 = category;
    m_tabCategory->setCurrentIndex(category - 1);
    FillTemplateList(category);
}

// A new category always starts at its first template. m_nLastItem is reset so that selecting row 0
// counts as a change and runs OnItemchangedTemplateList.
void COrnavTabView::OnSelchangeCategory(int tab) {
    m_doc.m_nCurType1 = tab + 1;
    m_doc.m_nCurType2 = 1;
    FillTemplateList(m_doc.m_nCurType1);
    m_nLastItem = -1;
    if (m_ctlTemplateList->count() > 0)
        m_ctlTemplateList->setCurrentRow(0);
}

// Rows map to template numbers counted from 1 (row 2 is template 3). An empty selection sets 0,
// which the picture canvas treats as nothing chosen, and a row selected again is ignored.
void COrnavTabView::OnItemchangedTemplateList() {
    const QList<QListWidgetItem*> selected = m_ctlTemplateList->selectedItems();
    const int k = selected.isEmpty() ? -1 : m_ctlTemplateList->row(selected.front());
    if (k == m_nLastItem)
        return;
    m_nLastItem = k;
    m_doc.m_nCurType2 = k >= 0 ? k + 1 : 0;
    m_gridView.ShowTemplateParams();
    double w = 0.0, h = 0.0;
    m_doc.GetBitmapSize(w, h);
    m_bitmapView.SetScrollSizes(static_cast<int>(w), static_cast<int>(h));
    // The frame's callback shows the picture pane while a template is selected and collapses it
    // when none is.
    if (m_showBitmapPane)
        m_showBitmapPane(k >= 0);
    m_bitmapView.viewport()->update();
    m_bitmapView.widget()->update();
}

// Rebuilds the list for category c with its signals blocked, so no selection handler runs; a c
// outside 1..4 leaves the list empty. A category's icons are drawn once, while its
// m_bImagesToBuild flag is set, and later fills reuse them.
void COrnavTabView::FillTemplateList(int c) {
    const QSignalBlocker block(m_ctlTemplateList);
    m_ctlTemplateList->clear();
    m_nLastItem = -1;
    if (c < 1 || c > 4)
        return;
    const int n = m_doc.CountTemplates(c);
    auto& images = m_images[static_cast<std::size_t>(c - 1)];
    if (m_bImagesToBuild[static_cast<std::size_t>(c - 1)]) {
        m_bImagesToBuild[static_cast<std::size_t>(c - 1)] = false;
        images.clear();
        // One icon per template number 1..n, left black when the template is missing, so that
        // index i - 1 always stays template i.
        for (int i = 1; i <= n; ++i) {
            QImage image(100, 66, QImage::Format_RGB32);
            image.fill(Qt::black);
            if (COrnavObj* t = m_doc.FindTemplate(c, i)) {
                // The template is evaluated before its widths and height are read and before it
                // draws.
                t->Evaluate(1.0, false);
                // s is the largest of top width/9, bottom width/9 and height/6, so a single
                // dimension sets the scale for all. Widths 18 and 12 with height 6 give max(2,
                // 1.33, 1) = 2. A template whose three dimensions are all zero gets 1.
                float s = std::max({static_cast<float>(t->m_dTopWidth / 9),
                                    static_cast<float>(t->m_dBottomWidth / 9),
                                    static_cast<float>(t->m_dHeight / 6)});
                if (s == 0.0f)
                    s = 1.0f;
                QPainter painter(&image);
                // The origin moves to the icon's centre (50, 33 of 100×66), and y is flipped to
                // point up for the template's drawing through the QtDC adapter.
                painter.translate(50, 33);
                painter.scale(1, -1);
                profilo::QtDC dc(painter);
                templates::CPen pen;
                pen.m_crColor = templates::RGB(255, 255, 255);
                pen.m_nWidth = 1;
                dc.SelectPen(pen);
                t->Draw(s, &dc, false);
            }
            images.push_back(QIcon(QPixmap::fromImage(image)));
        }
    }
    for (int i = 1; i <= n; ++i) {
        // Names are converted from GBK to UTF-8 by GbkToUtf8Lossy; an empty result shows as 类型
        // followed by the template number.
        std::string name = vantry::GbkToUtf8Lossy(m_doc.GetTemplateName(c, i));
        QString text = name.empty() ? QStringLiteral("类型%1").arg(i) : U(name);
        auto* item = new QListWidgetItem(text);
        // The size check covers a category whose template count has grown since its icons were
        // built; templates beyond those icons get none.
        if (i - 1 < static_cast<int>(images.size()))
            item->setIcon(images[static_cast<std::size_t>(i - 1)]);
        item->setToolTip(text);
        m_ctlTemplateList->addItem(item);
    }
}

void COrnavTabView::ShowTemplate(int type1, int type2) {
    if (type1 < 1 || type1 > 4)
        return;
    if (m_tabCategory->currentIndex() != type1 - 1)
        m_tabCategory->setCurrentIndex(type1 - 1);  // refills through the change notification
    else
        OnSelchangeCategory(type1 - 1);
    // m_nCurType2 is set here as well, so a type2 beyond the list's length still names the
    // template even though no row gets selected.
    m_doc.m_nCurType2 = type2;
    if (type2 >= 1 && type2 <= m_ctlTemplateList->count())
        m_ctlTemplateList->setCurrentRow(type2 - 1);
}

// ---- Section form -------------------------------------------------------------------------

CCrossCon::CCrossCon(CSectionDoc& doc, CCrossValueView2& gridView, CMainFrame& frame,
                     QWidget* parent)
    : QWidget(parent), m_doc(doc), m_gridView(gridView), m_frame(frame) {
    setObjectName(QStringLiteral("CCrossCon"));
    m_editNumber = new QLineEdit(this);
    m_editTopWidth = new QLineEdit(this);
    m_editBottomWidth = new QLineEdit(this);
    m_checkCopy = new QCheckBox(QStringLiteral("新增时复制当前截面类型"), this);
    // Each button calls one CCrossCon member when clicked; the pointer to member lets one helper
    // wire all nine buttons.
    const auto button = [this](const char* text, void (CCrossCon::*handler)()) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    m_btnAdd = button("新增", &CCrossCon::OnAdd);
    m_btnDelete = button("删除", &CCrossCon::OnDelete);
    m_btnModify = button("修改", &CCrossCon::OnModify);
    m_btnPrevious = button("<<", &CCrossCon::OnPrevious);
    m_btnNext = button(">>", &CCrossCon::OnNext);
    m_btnSave = button("保存", &CCrossCon::OnSave);
    m_btnPreview = button("预览", &CCrossCon::OnPreview);
    m_btnExit = button("退出", &CCrossCon::OnExit);
    m_btnImport = button("导入", &CCrossCon::OnImport);
    m_btnPerimeter = new QPushButton(QStringLiteral("与大气接触周边长度"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("截面类型编号:"), this), 0, 0);
    grid->addWidget(m_editNumber, 0, 1);
    grid->addWidget(m_checkCopy, 0, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("上缘计算宽度(m):"), this), 1, 0);
    grid->addWidget(m_editTopWidth, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("下缘计算宽度(m):"), this), 1, 2);
    grid->addWidget(m_editBottomWidth, 1, 3);
    auto* row1 = new QHBoxLayout;
    for (QPushButton* b : {m_btnAdd, m_btnDelete, m_btnModify, m_btnPrevious, m_btnNext})
        row1->addWidget(b);
    auto* row2 = new QHBoxLayout;
    for (QPushButton* b : {m_btnSave, m_btnPreview, m_btnImport, m_btnExit, m_btnPerimeter})
        row2->addWidget(b);
    grid->addLayout(row1, 2, 0, 1, 4);
    grid->addLayout(row2, 3, 0, 1, 4);
    grid->setRowStretch(4, 1);

    // The file dialog sits behind a member function object, so OnImport only calls it; an empty
    // string means the dialog was cancelled or nothing was chosen.
    m_chooseDxfFile = [this] {
        QFileDialog dialog(this);
        vantry::ui::ShowFileDialogInDefaultLocale(dialog);
        dialog.setNameFilter(QStringLiteral("Dxf(*.dxf)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().front();
    };
}

// Writes the three stored values into the edits. Widths are shown in the user's locale with up to
// 15 significant digits, which ReadDouble reads back in UpdateData.
void CCrossCon::ShowValues() {
    m_editNumber->setText(QString::number(m_nSectionNumber));
    m_editTopWidth->setText(QLocale().toString(m_dEditTopWidth, 'g', 15));
    m_editBottomWidth->setText(QLocale().toString(m_dEditBottomWidth, 'g', 15));
}

// Reads and checks all three edits before storing any of them, so a bad width also leaves the
// stored number unchanged. The first bad field gets a warning and the focus. The number must be an
// integer from 1 to 65535, so "0" and "70000" are both refused.
bool CCrossCon::UpdateData() {
    bool ok = false;
    const int number = m_editNumber->text().trimmed().toInt(&ok);
    if (!ok || number < 1 || number > 65535) {
        vantry::ui::Warn(this, QStringLiteral("请输入一个 1 到 65535 之间的整数。"), kTitle);
        m_editNumber->setFocus();
        return false;
    }
    double top = 0.0, bottom = 0.0;
    if (!ReadDouble(m_editTopWidth->text(), top)) {
        vantry::ui::Warn(this, QStringLiteral("请输入一个数字。"), kTitle);
        m_editTopWidth->setFocus();
        return false;
    }
    if (!ReadDouble(m_editBottomWidth->text(), bottom)) {
        vantry::ui::Warn(this, QStringLiteral("请输入一个数字。"), kTitle);
        m_editBottomWidth->setFocus();
        return false;
    }
    m_nSectionNumber = number;
    m_dEditTopWidth = top;
    m_dEditBottomWidth = bottom;
    return true;
}

// Outside an edit, adding, deleting and modifying are enabled; during an edit, the three fields
// and saving are. The step buttons stay enabled in both states.
void CCrossCon::SetEditing(bool editing) {
    m_bEditing = editing;
    for (QLineEdit* e : {m_editNumber, m_editTopWidth, m_editBottomWidth})
        e->setEnabled(editing);
    m_btnAdd->setEnabled(!editing);
    m_btnDelete->setEnabled(!editing);
    m_btnModify->setEnabled(!editing);
    m_btnSave->setEnabled(editing);
}

// Hides the perimeter button and keeps the copy box off until the first add. The backward step
// followed by a forward step makes the form land on a section: with m_nCurSection below 0, the
// backward step moves it to 0 and finds nothing, and the forward step lands on the lowest section
// number.
void CCrossCon::OnInitialUpdate() {
    m_btnPerimeter->hide();
    m_checkCopy->setEnabled(false);
    OnPrevious();
    OnNext();
}

// Proposes one more than the largest section number in use: sections 1, 4 and 9 give 10, and no
// sections give 1. The copy box counts only once it has been enabled by an earlier add. Both
// widths start at 0, which OnSave reads as keeping the section's own widths.
void CCrossCon::OnAdd() {
    int largest = 0;
    for (const auto& s : m_doc.m_listSections)
        largest = std::max(largest, s->m_nSectionNo);
    m_nSectionNumber = largest + 1;
    const bool copy = m_checkCopy->isEnabled() && m_checkCopy->isChecked();
    m_editNumber->setText(QString::number(m_nSectionNumber));
    m_gridView.BeginNewSection(copy);
    SetEditing(true);
    m_checkCopy->setEnabled(true);
    m_dEditTopWidth = m_dEditBottomWidth = 0.0;
    m_doc.SetModifiedFlag();
    ShowValues();
}

// Deletes the section whose number is typed in the edit, which may differ from the one shown.
// Afterwards the form shows whatever section the document's m_nCurSection then names.
void CCrossCon::OnDelete() {
    bool ok = false;
    const int number = m_editNumber->text().trimmed().toInt(&ok);
    if (!ok || number < 1 || number > 65535) {
        vantry::ui::Warn(this, QStringLiteral("请输入一个 1 到 65535 之间的整数。"), kTitle);
        return;
    }
    m_gridView.DeleteSection(number);
    SetEditing(false);
    m_nSectionNumber = m_doc.m_nCurSection;
    m_doc.SetModifiedFlag();
    ShowValues();
}

// Remembers the number being modified, so OnSave can tell a renumbering from a clash with another
// section.
void CCrossCon::OnModify() {
    m_nOldNumber = m_nSectionNumber;
    m_gridView.BeginModifySection();
    SetEditing(true);
    m_doc.SetModifiedFlag();
}

// Finds the nearest section number after (or before) the current one in a single pass over the
// list. With sections 2, 5 and 8 and current 5, forward gives 8 and backward gives 2; with none in
// that direction, the current number stays.
void CCrossCon::Step(bool next) {
    // A negative current number is raised to 0 before a backward step, so the search starts from
    // 0.
    if (!next && m_doc.m_nCurSection < 0)
        m_doc.m_nCurSection = 0;
    int found = 0;
    for (const auto& s : m_doc.m_listSections) {
        const int n = s->m_nSectionNo;
        if (next ? (n > m_doc.m_nCurSection && (found == 0 || n < found))
                 : (n < m_doc.m_nCurSection && n > found))
            found = n;
    }
    if (found != 0)
        m_doc.m_nCurSection = found;
    // The grid and the fields show the current section even when no step was possible; the widths
    // keep their previous values when that number names no section.
    m_nSectionNumber = m_doc.m_nCurSection;
    m_gridView.ShowCurrentSection();
    SetEditing(false);
    if (const COrnavObj* s = m_doc.FindSection(m_doc.m_nCurSection)) {
        m_dEditTopWidth = s->m_dTopCalcWidth;
        m_dEditBottomWidth = s->m_dBottomCalcWidth;
    }
    ShowValues();
}

void CCrossCon::OnPrevious() {
    Step(false);
}

void CCrossCon::OnNext() {
    Step(true);
}

// Commits an open cell, then checks the form. A number already used by another section is refused
// unless it is the number being modified.
void CCrossCon::OnSave() {
    m_gridView.CommitOpenEdit();
    if (!UpdateData())
        return;
    if (m_nSectionNumber != m_nOldNumber && m_doc.FindSection(m_nSectionNumber)) {
        vantry::ui::Inform(this, QStringLiteral("此截面编号已存在!"), kTitle);
        return;
    }
    // A section being modified under a new number takes that number.
    const auto renumber = [this](int from, int to) {
        if (COrnavObj* old = m_doc.FindSection(from)) {
            old->m_nSectionNo = to;
            for (CNodeLine& n : old->m_listNodeLines)
                n.m_nSectionNo = to;
        }
    };
    // An m_nOldNumber of 0 marks a new section rather than a modification, so nothing is
    // renumbered. Modifying 3 and saving as 7 moves section 3 and its node lines to 7 before the
    // grid commits.
    const bool renumbered = m_nOldNumber != 0 && m_nSectionNumber != m_nOldNumber;
    if (renumbered)
        renumber(m_nOldNumber, m_nSectionNumber);
    // The previous current number is kept so it can be restored if the grid refuses.
    const int previous = m_doc.m_nCurSection;
    m_doc.m_nCurSection = m_nSectionNumber;
    // The grid makes the section, with node lines from its parameters, and refuses a
    // degenerate outline: then everything stays as it was and the form keeps editing.
    const std::string refusal = m_gridView.CommitSection(m_nSectionNumber);
    if (!refusal.empty()) {
        if (renumbered)
            renumber(m_nSectionNumber, m_nOldNumber);
        m_doc.m_nCurSection = previous;
        vantry::ui::Warn(this, U(refusal), kTitle);
        return;
    }
    COrnavObj* s = m_doc.GetSection(m_nSectionNumber);
    // When no section exists under the number after the commit, nothing more is done and the form
    // stays in editing; only the grid's edit mode 1 brings a warning.
    if (!s) {
        if (m_gridView.Grid().m_nEditMode == 1)
            vantry::ui::Warn(this, QStringLiteral("没有选中截面模板，截面未保存。"), kTitle);
        return;
    }
    SetEditing(false);
    m_nOldNumber = 0;
    // Widths within 0.01 of zero are not written, so the section keeps its own widths, and the
    // fields then show those. A top width of 0 with a bottom width of 2.5 keeps the section's top
    // width and sets its bottom width to 2.5.
    if (std::abs(m_dEditTopWidth) > 0.01)
        s->m_dTopCalcWidth = m_dEditTopWidth;
    if (std::abs(m_dEditBottomWidth) > 0.01)
        s->m_dBottomCalcWidth = m_dEditBottomWidth;
    m_doc.SetModifiedFlag();
    if (std::abs(m_dEditTopWidth) < 0.01)
        m_dEditTopWidth = s->m_dTopCalcWidth;
    if (std::abs(m_dEditBottomWidth) < 0.01)
        m_dEditBottomWidth = s->m_dBottomCalcWidth;
    ShowValues();
    m_gridView.ShowCurrentSection();
}

// While editing, previews a section object that the grid builds from the edit, owned by the
// preview through a shared pointer. Otherwise it previews the document's current section, and
// shows nothing when there is none.
void CCrossCon::OnPreview() {
    m_gridView.CommitOpenEdit();
    QWidget* preview = nullptr;
    // While editing, the outline being edited (also one that 保存 would refuse).
    std::unique_ptr<COrnavObj> edited =
        m_bEditing ? m_gridView.Grid().EditedSection(m_nSectionNumber) : nullptr;
    if (edited)
        preview =
            new CCrossPreview1(m_doc, std::shared_ptr<COrnavObj>(std::move(edited)), &m_frame);
    else if (m_doc.FindSection(m_doc.m_nCurSection))
        preview = new CCrossPreview1(m_doc, m_doc.m_nCurSection, &m_frame);
    if (!preview)
        return;
    // Each preview is a separate top-level window, so several can be open at once.
    m_frame.m_previews.push_back(preview);
    preview->show();
}

// Returns true when leaving may go on: not editing, the answer No (the edit is left unsaved), or
// Yes followed by a save that ends the editing. Cancel, or a save that leaves the form editing
// (refused or failing its checks), keeps the user here.
bool CCrossCon::ConfirmLeave() {
    m_gridView.CommitOpenEdit();
    if (!m_bEditing)
        return true;
    const auto answer = vantry::ui::ShowMessage(
        this, vantry::ui::MessageKind::Question,
        QStringLiteral("截面 %1 正在编辑，尚未保存。是否保存？").arg(m_editNumber->text()), kTitle,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes) {
        OnSave();
        return !m_bEditing;
    }
    return true;
}

void CCrossCon::OnExit() {
    m_frame.close();  // asks about an edit in progress, then writes the project once
}

void CCrossCon::OnImport() {
    // The path is passed as UTF-8 through toStdString.
    const QString file = m_chooseDxfFile ? m_chooseDxfFile() : QString();
    if (file.isEmpty())
        return;
    // On a non-zero result the form steps forward, as the >> button does.
    if (ImportDxfOutline(m_doc, file.toStdString()) != 0) {
        OnNext();
    }
}

// ---- Preview ------------------------------------------------------------------------------

CFormCrossPre1::CFormCrossPre1(CSectionDoc& doc, std::shared_ptr<COrnavObj> edited, QWidget* parent)
    : CFormCrossPre1(doc, 0, parent) {
    // Delegates with section number 0 and then holds the edited object, which Shown prefers over
    // any section in the document.
    m_edited = std::move(edited);
}

CFormCrossPre1::CFormCrossPre1(CSectionDoc& doc, int sectionNo, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_nSectionNo(sectionNo) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

// The edited section wins. Otherwise the document is searched by number on every call, so a
// section deleted after the preview opened leaves the preview blank.
const COrnavObj* CFormCrossPre1::Shown() const {
    return m_edited ? m_edited.get() : m_doc.FindSection(m_nSectionNo);
}

// The same font is used for layout measurement and for drawing, so the measured boxes fit the
// drawn text.
QFont CFormCrossPre1::FigureFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// Picks one ratio of section units per pixel so that the outline fits the room left after the
// dimension texts, then places each text's box in window coordinates. A missing section gives a
// default Layout.
CFormCrossPre1::Layout CFormCrossPre1::LayOut() const {
    Layout l;
    const COrnavObj* s = Shown();
    if (!s)
        return l;
    const QFontMetrics fm(FigureFont());
    const QString title = QStringLiteral("单元截面：");
    const QString topText = Fixed2(s->m_dTopWidth), bottomText = Fixed2(s->m_dBottomWidth);
    const QString heightText = Fixed2(s->m_dHeight);
    // Room around the outline: the title line and the top width's dimension and figure above,
    // the bottom width's below, the height's dimension and figure to the right (and as much
    // to the left, so that the outline stays in the middle).
    const int titleLine = fm.height() + 4;
    const int above = titleLine + 20 + fm.height() + 2;
    const int below = 20 + fm.height() + 2;
    const int side = 19 + fm.horizontalAdvance(heightText) + 4;
    const int vertical = std::max(above, below);
    // Room never drops below 10 pixels, so a tiny window gives a tiny figure rather than a zero or
    // negative size.
    const double roomW = std::max(10, width() - 2 * side);
    const double roomH = std::max(10, height() - 2 * vertical);
    const double widest = std::max(s->m_dTopWidth, s->m_dBottomWidth);
    // The larger of the width and height needs wins, so both fit. A section 12 wide and 3 high at
    // scale 1, in 300×200 pixels of room, gives max(0.04, 0.015) = 0.04.
    l.ratio = std::max(widest * s->m_dScale / roomW, s->m_dHeight * s->m_dScale / roomH);
    // A zero, negative or NaN ratio (an empty section, say) becomes 1, which keeps the divisions
    // below finite.
    if (!(l.ratio > 0.0))
        l.ratio = 1.0;
    // Half sizes are truncated to whole pixels, so the drawn outline and dimension lines share the
    // same integer edges.
    l.halfTop = static_cast<int>(s->m_dTopWidth * s->m_dScale / l.ratio / 2);
    l.halfBottom = static_cast<int>(s->m_dBottomWidth * s->m_dScale / l.ratio / 2);
    l.halfHeight = static_cast<int>(s->m_dHeight * s->m_dScale / l.ratio / 2);
    l.halfWidest = static_cast<int>(widest * s->m_dScale / l.ratio / 2);
    l.centre = QPoint(width() / 2, height() / 2);
    l.outline = QRect(l.centre.x() - l.halfWidest, l.centre.y() - l.halfHeight, 2 * l.halfWidest,
                      2 * l.halfHeight);
    const auto box = [&](int cx, int topY, const QString& text) {
        const int tw = fm.horizontalAdvance(text);
        return QRect(cx - tw / 2, topY, tw, fm.height());
    };
    const int cx = l.centre.x(), cy = l.centre.y();
    l.texts.emplace_back(title, QRect(4, 2, fm.horizontalAdvance(title), fm.height()));
    // The top width's figure sits 20 pixels plus its own height above the outline and the bottom
    // width's 20 pixels below it. The height's figure sits 19 pixels to the right of the widest
    // half, centred vertically.
    l.texts.emplace_back(topText, box(cx, cy - l.halfHeight - 20 - fm.height(), topText));
    l.texts.emplace_back(bottomText, box(cx, cy + l.halfHeight + 20, bottomText));
    l.texts.emplace_back(heightText, QRect(cx + l.halfWidest + 19, cy - fm.height() / 2,
                                           fm.horizontalAdvance(heightText), fm.height()));
    return l;
}

void CFormCrossPre1::paintEvent(QPaintEvent*) {
    // Casting away const: drawing evaluates the section's outline at the preview's scale.
    COrnavObj* s = const_cast<COrnavObj*>(Shown());
    if (!s)
        return;
    const Layout l = LayOut();
    QPainter painter(this);
    // Drawing uses a frame centred on the window with y pointing up, as for the icons, so +H below
    // is the outline's top edge.
    painter.translate(l.centre);
    painter.scale(1, -1);
    {
        profilo::QtDC dc(painter);
        templates::CPen pen;
        pen.m_crColor = templates::RGB(0, 0, 0);
        pen.m_nWidth = 1;
        dc.SelectPen(pen);
        // Template sections draw through Draw; sections of other kinds draw only their outline.
        if (s->m_nKind == kKindTemplate)
            s->Draw(l.ratio, &dc, true);
        else
            s->DrawOutline(l.ratio, &dc);
    }
    const int T = l.halfTop, B = l.halfBottom, H = l.halfHeight, M = l.halfWidest;
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(-T, H + 15, T, H + 15);
    painter.drawLine(-T, H + 10, -T, H + 20);
    painter.drawLine(T, H + 10, T, H + 20);
    painter.drawLine(-B, -H - 15, B, -H - 15);
    painter.drawLine(-B, -H - 10, -B, -H - 20);
    painter.drawLine(B, -H - 10, B, -H - 20);
    painter.drawLine(M + 15, H, M + 15, -H);
    painter.drawLine(M + 10, H, M + 20, H);
    painter.drawLine(M + 10, -H, M + 20, -H);
    // Texts upright, where the layout put them.
    painter.resetTransform();
    painter.setFont(FigureFont());
    for (std::size_t i = 0; i < l.texts.size(); ++i) {
        // The title, the first text, is black; the three dimension figures are red.
        painter.setPen(i == 0 ? QColor(Qt::black) : QColor(255, 0, 0));
        painter.drawText(l.texts[i].second, Qt::AlignCenter, l.texts[i].first);
    }
}

CCrossPreview1::CCrossPreview1(CSectionDoc& doc, int sectionNo, QWidget* owner)
    : QWidget(owner, Qt::Window) {
    m_view = new CFormCrossPre1(doc, sectionNo, this);
    Place(owner);
}

CCrossPreview1::CCrossPreview1(CSectionDoc& doc, std::shared_ptr<COrnavObj> edited, QWidget* owner)
    : QWidget(owner, Qt::Window) {
    m_view = new CFormCrossPre1(doc, std::move(edited), this);
    Place(owner);
}

// Makes a top-level window that deletes itself on close, sized 350×350 and centred on its owner
// when there is one (the owner's centre minus half the size).
void CCrossPreview1::Place(QWidget* owner) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("当前截面类型预览"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    resize(350, 350);
    if (owner)
        move(owner->geometry().center() - QPoint(175, 175));
}

// ---- Main frame ---------------------------------------------------------------------------

CMainFrame::CMainFrame(CSectionDoc& doc, std::string databasePath)
    : m_doc(doc), m_strDatabasePath(std::move(databasePath)) {
    setObjectName(QStringLiteral("CMainFrame"));
    // The title shows only the part of the path after its last '/'.
    const QString file = QString::fromStdString(m_strDatabasePath).section(QLatin1Char('/'), -1);
    setWindowTitle(file + QStringLiteral(" - ") + kTitle);
    m_wndSplitter = new QSplitter(Qt::Horizontal, this);
    m_wndLeftSplitter = new QSplitter(Qt::Vertical, m_wndSplitter);
    m_wndRightSplitter = new QSplitter(Qt::Vertical, m_wndSplitter);
    // Panes are created without parents; adding them to the splitters below reparents them.
    m_bitmapView = new CBitmapview(doc);
    m_gridView = new CCrossValueView2(doc);
    m_picker = new COrnavTabView(doc, *m_gridView, *m_bitmapView);
    m_form = new CCrossCon(doc, *m_gridView, *this);
    m_wndLeftSplitter->addWidget(m_picker);
    m_wndLeftSplitter->addWidget(m_bitmapView);
    m_wndRightSplitter->addWidget(m_gridView);
    m_wndRightSplitter->addWidget(m_form);
    m_picker->setMinimumWidth(300);
    m_bitmapView->setFocusPolicy(Qt::StrongFocus);
    // F6 and Shift+F6 move the focus between the four panes in turn.
    auto* nextPane = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(nextPane, &QShortcut::activated, this, [this] { NextPane(true); });
    auto* previousPane = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this);
    connect(previousPane, &QShortcut::activated, this, [this] { NextPane(false); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_wndSplitter);
    resize(800, 600);
    m_wndSplitter->setSizes({530, 270});
    // The picture pane gets m_nBitmapPaneHeight of the 600-pixel height and the picker gets the
    // rest; a value of 200 would leave 400 for the picker.
    m_wndLeftSplitter->setSizes({600 - m_nBitmapPaneHeight, m_nBitmapPaneHeight});
    m_wndRightSplitter->setSizes({300, 300});
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Callbacks are connected before the initial updates below, so those updates can already reach
    // the other panes.
    m_picker->m_showBitmapPane = [this](bool show) { ShowBitmapPane(show); };
    m_gridView->Grid().m_onShowTemplate = [this](int t1, int t2) {
        m_picker->ShowTemplate(t1, t2);
    };
    // Order matters: the picker sets the document's category first, the grid opens on page 0, and
    // the form's initial steps then pick a section and show it in the grid.
    m_picker->OnInitialUpdate();
    m_gridView->Grid().SelectPage(0);
    m_gridView->Refresh();
    m_form->OnInitialUpdate();
}

// Returns the index of the pane that holds the keyboard focus, in the order picker, picture, grid,
// form, or -1 when the focus is elsewhere or nowhere.
int CMainFrame::FocusPane() const {
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* panes[] = {m_picker, m_bitmapView, m_gridView, m_form};
    for (int i = 0; i < 4; ++i)
        if (focus && (focus == panes[i] || panes[i]->isAncestorOf(focus)))
            return i;
    return -1;
}

void CMainFrame::NextPane(bool forward) {
    QWidget* targets[] = {m_picker->m_ctlTemplateList, m_bitmapView, m_gridView->m_grid_, m_form};
    const int here = FocusPane();
    // Forward adds 1 and backward adds 3, which is −1 modulo 4: from the grid (2), forward gives
    // the form (3) and backward the picture (1). With no pane focused, forward starts at the
    // picker and backward at the form.
    const int next = here < 0 ? (forward ? 0 : 3) : (here + (forward ? 1 : 3)) % 4;
    // An open cell is committed before the focus leaves the grid.
    m_gridView->CommitOpenEdit();
    QWidget* target = targets[next];
    if (target == m_form) {
        // The form's first control that takes the focus.
        target = m_form->m_editNumber->isEnabled() ? static_cast<QWidget*>(m_form->m_editNumber)
                                                   : static_cast<QWidget*>(m_form->m_btnAdd);
    }
    target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// Gives the picture pane m_nBitmapPaneHeight at the bottom of the frame's height, or gives
// everything to the picker when hiding. With a frame shorter than that height, the top clamps to 0
// and the picture pane takes the whole height.
void CMainFrame::ShowBitmapPane(bool show) {
    const int total = height();
    int top = show ? total - m_nBitmapPaneHeight : total;
    if (top < 1)
        top = 0;
    m_wndLeftSplitter->setSizes({top, total - top});
}

bool CMainFrame::SaveOnce() {
    // m_bSaved becomes true after a successful write or after a failure not caused by the lock, so
    // later closes neither write nor ask again.
    if (m_bSaved)
        return true;
    // Only a project held by another writer is worth a second try; after any other failure
    // (its message shown) the designer closes as before.
    m_bSaved = SaveProjectDatabase(m_doc, m_strDatabasePath) || !m_doc.m_bSaveLocked;
    return m_bSaved;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Asks about an open edit only until the project has been written; Cancel keeps the window
    // open.
    if (!m_bSaved && !m_form->ConfirmLeave()) {
        event->ignore();
        return;
    }
    // A write refused by the lock keeps the designer open with everything in it: closing the
    // main program's dialog and leaving again writes the sections.
    if (!SaveOnce()) {
        event->ignore();
        return;
    }
    // Previews are children of the frame even though they are separate windows, so they are found
    // here and closed with it.
    for (QWidget* w : findChildren<CCrossPreview1*>())
        w->close();
    event->accept();
}

}  // namespace section::app
