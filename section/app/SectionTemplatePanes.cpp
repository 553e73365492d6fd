// The template panes of the designer: the picker of templates by category (top left), each
// drawn small as its icon, and the current template's picture (bottom left).
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Gbk.h"
#include "platform/ui/ItemViews.h"
#include "section/app/SectionViewText.h"
#include "section/app/SectionViews.h"
#include "templates/profilo/QtDC.h"

namespace section::app {

// Paints the current template's picture on a grey ground. The picture is fitted to the size of the
// parent widget, the scroll area's viewport, when there is one, and not to the canvas's own size.
class CBitmapview::Canvas : public QWidget {
  public:
    Canvas(CSectionDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        // A template number of 0 means no template is chosen. Nothing is painted then, not even
        // the grey.
        if (m_doc.m_nCurType2 == 0)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128));
        const COrnavObj* t = m_doc.FindTemplate(m_doc.m_nCurType1, m_doc.m_nCurType2);
        if (!t || !t->m_bitmap.HasBitmap())
            return;
        templates::BITMAP bm{};
        t->m_bitmap.GetBitmap(&bm);
        // QImage draws from this buffer without taking a copy, so `pixels` has to stay alive until
        // drawImage has run. Each row is bmWidth·4 bytes, one 32-bit pixel per column.
        std::vector<std::uint32_t> pixels = t->m_bitmap.ToArgb32();
        const QImage image(reinterpret_cast<const uchar*>(pixels.data()), bm.bmWidth, bm.bmHeight,
                           bm.bmWidth * 4, QImage::Format_RGB32);
        const QWidget* view = parentWidget();
        const int w = view ? view->width() : width();
        const int h = view ? view->height() : height();
        // A picture larger than the pane is shown smaller, whole, never cut; a smaller one at
        // its own size, centred.
        const double fit = std::min(
            {1.0, static_cast<double>(w) / bm.bmWidth, static_cast<double>(h) / bm.bmHeight});
        // For example, a 400×200 picture in a 200×300 pane gives fit = min(1, 0.5, 1.5) = 0.5. It
        // is shown 200×100 with its top-left corner at (0, 100).
        const QSize shown(static_cast<int>(bm.bmWidth * fit), static_cast<int>(bm.bmHeight * fit));
        const QRect target((w - shown.width()) / 2, (h - shown.height()) / 2, shown.width(),
                           shown.height());
        // Smoothing is switched on only when the picture is scaled down.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, fit < 1.0);
        painter.drawImage(target, image);
    }

  private:
    CSectionDoc& m_doc;
};

CBitmapview::CBitmapview(CSectionDoc& doc, QWidget* parent) : QScrollArea(parent) {
    m_canvas = new Canvas(doc, this);
    setWidget(m_canvas);
    setWidgetResizable(true);
    SetScrollSizes(100, 100);
}

// Both sizes are ignored; each call only repaints the canvas.
void CBitmapview::SetScrollSizes(int, int) {
    // The picture shrinks to the pane (see Canvas), so the canvas asks for no room of its own.
    m_canvas->update();
}

COrnavTabView::COrnavTabView(CSectionDoc& doc, CCrossValueView2& gridView, CBitmapview& bitmapView,
                             QWidget* parent)
    : QWidget(parent), m_doc(doc), m_gridView(gridView), m_bitmapView(bitmapView) {
    setObjectName(QStringLiteral("COrnavTabView"));
    m_tabCategory = new QTabBar(this);
    // Tab index i stands for category i + 1, so the categories run from 1 to 4.
    for (const char* name : {"箱形", "T形", "空心板", "其它"})
        m_tabCategory->addTab(QString::fromUtf8(name));
    m_ctlTemplateList = new vantry::ui::NoTextSearchView<QListWidget>(this);
    m_ctlTemplateList->setViewMode(QListView::IconMode);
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

void COrnavTabView::OnInitialUpdate() {
    // Blocking the signal keeps setCurrentIndex from running OnSelchangeCategory, which would
    // reset the chosen template to 1.
    const QSignalBlocker block(m_tabCategory);
    // The library may have been read again (Ctrl+N, Ctrl+O): the thumbnails are drawn anew.
    m_bImagesToBuild.fill(true);
    const int category = std::clamp(m_doc.m_nCurType1, 1, 4);
    m_doc.m_nCurType1 = category;
    m_tabCategory->setCurrentIndex(category - 1);
    FillTemplateList(category);
}

// Selecting row 0 runs OnItemchangedTemplateList. Because m_nLastItem is -1 at that point, the
// grid and picture are updated for template 1.
void COrnavTabView::OnSelchangeCategory(int tab) {
    m_doc.m_nCurType1 = tab + 1;
    m_doc.m_nCurType2 = 1;
    FillTemplateList(m_doc.m_nCurType1);
    m_nLastItem = -1;
    if (m_ctlTemplateList->count() > 0)
        m_ctlTemplateList->setCurrentRow(0);
}

void COrnavTabView::OnItemchangedTemplateList() {
    const QList<QListWidgetItem*> selected = m_ctlTemplateList->selectedItems();
    const int k = selected.isEmpty() ? -1 : m_ctlTemplateList->row(selected.front());
    // A selection signal that leaves the same row selected does no work.
    if (k == m_nLastItem)
        return;
    m_nLastItem = k;
    // Template numbers start at 1. The value 0, when nothing is selected, is what makes the Canvas
    // paint nothing.
    m_doc.m_nCurType2 = k >= 0 ? k + 1 : 0;
    m_gridView.ShowTemplateParams();
    double w = 0.0, h = 0.0;
    m_doc.GetBitmapSize(w, h);
    m_bitmapView.SetScrollSizes(static_cast<int>(w), static_cast<int>(h));
    if (m_showBitmapPane)
        m_showBitmapPane(k >= 0);
    m_bitmapView.viewport()->update();
    m_bitmapView.widget()->update();
}

void COrnavTabView::FillTemplateList(int c) {
    // Clearing and refilling the list sends no selection signals. The caller chooses the row
    // afterwards.
    const QSignalBlocker block(m_ctlTemplateList);
    m_ctlTemplateList->clear();
    m_nLastItem = -1;
    if (c < 1 || c > 4)
        return;
    const int n = m_doc.CountTemplates(c);
    auto& images = m_images[static_cast<std::size_t>(c - 1)];
    // Thumbnails are drawn only once for each category, until OnInitialUpdate marks them to be
    // drawn again.
    if (m_bImagesToBuild[static_cast<std::size_t>(c - 1)]) {
        m_bImagesToBuild[static_cast<std::size_t>(c - 1)] = false;
        images.clear();
        for (int i = 1; i <= n; ++i) {
            QImage image(100, 66, QImage::Format_RGB32);
            image.fill(Qt::black);
            if (COrnavObj* t = m_doc.FindTemplate(c, i)) {
                t->Evaluate(1.0, false);
                // The scale is the largest of top width/9, bottom width/9 and height/6. For
                // example, top 18, bottom 12 and height 6 give s = max(2, 1.33, 1) = 2.
                float s = std::max({static_cast<float>(t->m_dTopWidth / 9),
                                    static_cast<float>(t->m_dBottomWidth / 9),
                                    static_cast<float>(t->m_dHeight / 6)});
                // A template whose sizes are all zero gets a scale of 1, so it is never drawn with
                // a zero ratio.
                if (s == 0.0f)
                    s = 1.0f;
                QPainter painter(&image);
                painter.translate(50, 33);
                painter.scale(1, -1);
                profilo::QtDC dc(painter);
                templates::CPen pen;
                pen.m_crColor = templates::RGB(255, 255, 255);
                pen.m_nWidth = 1;
                dc.SelectPen(pen);
                t->Draw(s, &dc, false);
            }
            // Every index gets an icon, even when no template is found, in which case it stays
            // black. This keeps icon i - 1 matched to row i - 1.
            images.push_back(QIcon(QPixmap::fromImage(image)));
        }
    }
    for (int i = 1; i <= n; ++i) {
        std::string name = vantry::GbkToUtf8Lossy(m_doc.GetTemplateName(c, i));
        // A template without a name is listed by its number.
        QString text = name.empty() ? QStringLiteral("类型%1").arg(i) : U(name);
        auto* item = new QListWidgetItem(text);
        if (i - 1 < static_cast<int>(images.size()))
            item->setIcon(images[static_cast<std::size_t>(i - 1)]);
        item->setToolTip(text);
        m_ctlTemplateList->addItem(item);
    }
}

void COrnavTabView::ShowTemplate(int type1, int type2) {
    // A category outside 1 to 4 is ignored, and nothing changes.
    if (type1 < 1 || type1 > 4)
        return;
    if (m_tabCategory->currentIndex() != type1 - 1)
        m_tabCategory->setCurrentIndex(type1 - 1);  // refills through the change notification
    else
        OnSelchangeCategory(type1 - 1);
    m_doc.m_nCurType2 = type2;
    // Selecting the row runs OnItemchangedTemplateList, which sets the template number again and
    // updates the grid and the picture.
    if (type2 >= 1 && type2 <= m_ctlTemplateList->count())
        m_ctlTemplateList->setCurrentRow(type2 - 1);
}

}  // namespace section::app
