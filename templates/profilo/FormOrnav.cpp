/*
 * Shows the template library and changes it through the document. A tab bar chooses the category,
 * and an icon list shows that category's templates as drawn thumbnails with shortened GBK names.
 * Selections go to the document, and a context menu offers edits and the element dialogs.
 * ChooseFile opens a file dialog unless a replacement answer set through SetFileAnswer is
 * installed. CBitmapview paints the current template's bitmap on white in a scroll area.
 */
#include "templates/profilo/FormOrnav.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Gbk.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "templates/profilo/ElementDialogs.h"
#include "templates/profilo/QtDC.h"

namespace profilo {

using templates::COrnavObj;

namespace {

// Shared by ChooseFile and SetFileAnswer. While it holds a function, no file dialog is shown.
FileAnswer& Answer() {
    static FileAnswer answer;
    return answer;
}

QString Msg(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The first `limit` bytes of a GBK name, never cutting a two-byte character.
std::string GbkPrefix(const std::string& gbk, std::size_t limit) {
    // A byte from 0x81 up is taken as the first of two. With limit 19, twenty bytes of two-byte
    // characters stop at 18 because the next character would end at 20. A lone lead byte at the
    // end would push i past the size, which the min in substr trims.
    std::size_t i = 0;
    while (i < gbk.size()) {
        const std::size_t step = static_cast<unsigned char>(gbk[i]) >= 0x81 ? 2 : 1;
        if (i + step > limit)
            break;
        i += step;
    }
    return gbk.substr(0, std::min(i, gbk.size()));
}

// Thumbnail size in pixels. The list's grid cell adds 40 each way for spacing and the caption.
constexpr int kTileWidth = 100;
constexpr int kTileHeight = 66;

}  // namespace

QString ChooseFile(QWidget* parent, const FileRequest& request) {
    // An installed answer gets the request and its result is returned as is.
    if (Answer())
        return Answer()(request);
    // A pattern such as "*.cst" is no file to select.
    const bool pattern = request.initialFile.contains(QLatin1Char('*'));
    return vantry::ui::RunFileDialog(parent,
                                     {.save = request.save,
                                      .title = request.title,
                                      .filter = request.filter,
                                      .defaultSuffix = request.defaultSuffix,
                                      .initialFile = pattern ? QString() : request.initialFile});
}

// Returns the answer that was replaced, so the caller can put it back.
FileAnswer SetFileAnswer(FileAnswer answer) {
    return std::exchange(Answer(), std::move(answer));
}

// Icon mode with static movement means tiles cannot be dragged, and Adjust reflows them when the
// list is resized. Context menus are reported as requests for CFormOrnav to handle.
CTypeListCtrl::CTypeListCtrl(QWidget* parent) : QListWidget(parent) {
    setViewMode(QListView::IconMode);
    setIconSize(QSize(kTileWidth, kTileHeight));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setGridSize(QSize(kTileWidth + 40, kTileHeight + 40));
    setWordWrap(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

CRenameDlg::CRenameDlg(const QString& name, QWidget* parent) : QDialog(parent), m_strName(name) {
    setWindowTitle(QStringLiteral("重命名"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("类型名称:"), this));
    m_edit = new QLineEdit(name, this);
    m_edit->setMinimumWidth(200);
    row->addWidget(m_edit);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定(&O)"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// m_strName changes only on accept, so a cancel leaves the name given to the constructor.
void CRenameDlg::accept() {
    m_strName = m_edit->text();
    QDialog::accept();
}

// The picture, drawn at (0, 0) on white when the library has a current template.
class CBitmapview::Canvas : public QWidget {
  public:
    Canvas(CBitmapview* view) : QWidget(view), m_view(view) {}
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, m_view->Picture());
    }
    CBitmapview* m_view;
};

CBitmapview::CBitmapview(std::shared_ptr<templates::COrnavDoc> doc, QWidget* parent)
    : QScrollArea(parent), m_pDoc(std::move(doc)), m_canvas(new Canvas(this)) {
    setWidget(m_canvas);
    setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::ClickFocus);
    OnInitialUpdate();
}

void CBitmapview::OnInitialUpdate() {
    SetPictureSize(100, 100);
}

// The canvas is never smaller than the viewport, so white fills the visible area. For example, 100
// × 100 in a 300 × 200 viewport gives 300 × 200.
void CBitmapview::SetPictureSize(int cx, int cy) {
    m_canvas->resize(std::max(cx, viewport()->width()), std::max(cy, viewport()->height()));
    m_canvas->update();
}

QImage CBitmapview::Picture() const {
    const QSize size = m_canvas->size();
    // An empty canvas still gets a 1 × 1 image. m_nCurType2 of 0 means no template is chosen.
    QImage image(size.isEmpty() ? QSize(1, 1) : size, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (m_pDoc->m_nCurType2 == 0)
        return image;
    const auto t = m_pDoc->FindType(m_pDoc->m_nCurType1, m_pDoc->m_nCurType2);
    templates::BITMAP bm;
    if (!t || !t->m_bitmap.GetBitmap(&bm))
        return image;
    std::vector<std::uint32_t> argb = t->m_bitmap.ToArgb32();
    // The QImage wraps argb's buffer without copying it, with rows 4 × width bytes apart. It is
    // drawn before argb goes out of scope.
    const QImage picture(reinterpret_cast<const uchar*>(argb.data()), bm.bmWidth, bm.bmHeight,
                         bm.bmWidth * 4, QImage::Format_RGB32);
    QPainter p(&image);
    p.drawImage(0, 0, picture);
    return image;
}

CFormOrnav::CFormOrnav(std::shared_ptr<templates::COrnavDoc> doc, QWidget* parent)
    : QWidget(parent), m_pDoc(std::move(doc)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabType = new QTabBar(this);
    m_tabType->setExpanding(false);
    m_listType = new CTypeListCtrl(this);
    layout->addWidget(m_tabType);
    layout->addWidget(m_listType, 1);
    connect(m_tabType, &QTabBar::currentChanged, this, [this] { OnSelchangeTab(); });
    connect(m_listType, &QListWidget::itemSelectionChanged, this, [this] { OnItemchangedList(); });
    connect(m_listType, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { OnRclickList(pos); });
    OnInitialUpdate();
}

void CFormOrnav::OnInitialUpdate() {
    // Blocked so rebuilding the tabs does not send SelectCategory to the document.
    QSignalBlocker block(m_tabType);
    while (m_tabType->count() > 0)
        m_tabType->removeTab(0);
    for (std::uint32_t c = templates::kBoxGirder; c <= templates::kOther; ++c)
        m_tabType->addTab(Msg(templates::CategoryName(c)));
    // Categories count from 1, so category 2 selects tab 1. Values outside 1–4 leave the tab bar
    // as Qt set it.
    const int index = static_cast<int>(m_pDoc->m_nCurType1) - 1;
    if (index >= 0 && index < 4)
        m_tabType->setCurrentIndex(index);
    FillTypeList(m_pDoc->m_nCurType1);
}

QImage CFormOrnav::Thumbnail(const COrnavObj& type) {
    QImage tile(kTileWidth, kTileHeight, QImage::Format_RGB32);
    tile.fill(QColor(128, 128, 128));
    // A copy is drawn: the library keeps the values of its own last evaluation, so that a
    // library read and saved again is the same file.
    COrnavObj copy = type;
    copy.Evaluate(1.0, false);  // the outline values are not scaled
    // The largest of top width / 9, bottom width / 9 and height / 6. For example, 900, 450 and 300
    // give max(100, 50, 50) = 100. A zero or non-finite result falls back to 1.0.
    double q = std::max({copy.m_dTopWidth / 9, copy.m_dBottomWidth / 9, copy.m_dHeight / 6});
    if (q == 0 || !std::isfinite(q))
        q = 1.0;
    QPainter painter(&tile);
    // Logical units are pixels, y points up, the template's origin at the tile's centre.
    painter.setTransform(QTransform(1, 0, 0, -1, kTileWidth / 2.0, kTileHeight / 2.0));
    // The clip keeps drawing inside the tile, whose centre is now the origin.
    painter.setClipRect(QRectF(-kTileWidth / 2.0, -kTileHeight / 2.0, kTileWidth, kTileHeight));
    QtDC dc(painter);
    copy.Draw(q, &dc, false);
    return tile;
}

void CFormOrnav::FillTypeList(std::uint32_t category) {
    // Blocked so filling the list and selecting the current item do not call SelectType.
    QSignalBlocker block(m_listType);
    m_listType->clear();
    const int n = m_pDoc->CountTypes(category);
    // Templates are numbered from 1. A number FindType does not resolve keeps a plain grey tile.
    for (int i = 1; i <= n; ++i) {
        const auto t = m_pDoc->FindType(category, static_cast<std::uint32_t>(i));
        QImage tile(kTileWidth, kTileHeight, QImage::Format_RGB32);
        tile.fill(QColor(128, 128, 128));
        if (t)
            tile = Thumbnail(*t);
        std::string name = m_pDoc->GetTypeName(category, static_cast<std::uint32_t>(i));
        // A nameless template is shown as "类型" plus its number. Other names are cut to 19 GBK
        // bytes before conversion.
        QString text = name.empty()
                           ? QStringLiteral("类型%1").arg(i)
                           : QString::fromStdString(vantry::GbkToUtf8Lossy(GbkPrefix(name, 19)));
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(tile)), text, m_listType);
        if (static_cast<std::uint32_t>(i) == m_pDoc->m_nCurType2) {
            item->setSelected(true);
            m_listType->setCurrentItem(item);
        }
    }
}

void CFormOrnav::OnSelchangeTab() {
    const int i = m_tabType->currentIndex();
    if (i >= 0 && i <= 3)
        m_pDoc->SelectCategory(static_cast<std::uint32_t>(i + 1));
}

// With nothing selected the document gets 0. Otherwise it gets the row plus one, matching the
// 1-based numbers FillTypeList used.
void CFormOrnav::OnItemchangedList() {
    const QList<QListWidgetItem*> selected = m_listType->selectedItems();
    m_pDoc->SelectType(
        selected.isEmpty() ? 0 : static_cast<std::uint32_t>(m_listType->row(selected.front()) + 1));
}

void CFormOrnav::OnRclickList(const QPoint& pos) {
    QMenu menu(this);
    auto add = [&](const QString& text, const QKeySequence& key, void (CFormOrnav::*handler)()) {
        QAction* a = menu.addAction(text, this, handler);
        a->setShortcut(key);
        a->setShortcutVisibleInContextMenu(true);
    };
    // The full menu needs exactly one selected tile. Otherwise only add and paste are offered.
    // Both "剪切" and "复制" call OnCopyType.
    if (m_listType->selectedItems().size() == 1) {
        add(QStringLiteral("剪切"), QKeySequence(QStringLiteral("Ctrl+X")),
            &CFormOrnav::OnCopyType);
        add(QStringLiteral("复制"), QKeySequence(QStringLiteral("Ctrl+C")),
            &CFormOrnav::OnCopyType);
        add(QStringLiteral("粘贴"), QKeySequence(QStringLiteral("Ctrl+V")),
            &CFormOrnav::OnPasteType);
        add(QStringLiteral("删除"), QKeySequence(QStringLiteral("Ctrl+D")),
            &CFormOrnav::OnDeleteType);
        add(QStringLiteral("重命名"), QKeySequence(QStringLiteral("Ctrl+M")),
            &CFormOrnav::OnRenameType);
        menu.addSeparator();
        add(QStringLiteral("载入位图"), QKeySequence(QStringLiteral("Ctrl+B")),
            &CFormOrnav::OnLoadBitmap);
        menu.addSeparator();
        add(QStringLiteral("参数定义"), QKeySequence(QStringLiteral("Ctrl+F")),
            &CFormOrnav::OnParamDefine);
        menu.addSeparator();
        add(QStringLiteral("多边形定义"), QKeySequence(QStringLiteral("Ctrl+G")),
            &CFormOrnav::OnPolygonDefine);
        add(QStringLiteral("圆弧线定义"), QKeySequence(QStringLiteral("Ctrl+H")),
            &CFormOrnav::OnArcDefine);
        add(QStringLiteral("直线定义"), QKeySequence(QStringLiteral("Ctrl+L")),
            &CFormOrnav::OnLineDefine);
    } else {
        add(QStringLiteral("新增"), QKeySequence(QStringLiteral("Ctrl+A")), &CFormOrnav::OnAddType);
        add(QStringLiteral("粘贴"), QKeySequence(QStringLiteral("Ctrl+V")),
            &CFormOrnav::OnPasteType);
    }
    // The position comes in viewport coordinates, so it is mapped from the viewport.
    menu.exec(m_listType->viewport()->mapToGlobal(pos));
}

void CFormOrnav::OnAddType() {
    m_pDoc->AddType();
}

void CFormOrnav::OnDeleteType() {
    // m_nCurType2 of 0 means no template is chosen, which gets a message instead of a question.
    if (m_pDoc->m_nCurType2 == 0) {
        ShowAppMessage(this, Msg(templates::kNothingSelected));
        return;
    }
    const auto t = m_pDoc->CurrentType();
    if (!t)
        return;
    if (vantry::ui::ShowMessage(this, vantry::ui::MessageKind::Question,
                                Msg(templates::DeleteTypeQuestion(*t)), Msg(templates::kAppTitle),
                                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    m_pDoc->DeleteType();  // a copied template stays alive through m_pCopySource
}

void CFormOrnav::OnLoadBitmap() {
    if (!m_pDoc->CurrentType()) {
        ShowAppMessage(this, Msg(templates::kNothingSelected));
        return;
    }
    FileRequest request;
    request.title = QStringLiteral("载入位图");
    request.filter = QStringLiteral("Animation (*.BMP *.bmp)");
    request.defaultSuffix = QStringLiteral("BMP");
    // A pattern, so ChooseFile opens the dialog with no file preselected. An empty path means the
    // user cancelled.
    request.initialFile = QStringLiteral("*.BMP");
    const QString path = ChooseFile(this, request);
    if (!path.isEmpty())
        m_pDoc->LoadBitmap(path.toStdString());
}

void CFormOrnav::OnRenameType() {
    const auto t = m_pDoc->CurrentType();
    if (!t) {
        ShowAppMessage(this, Msg(templates::kNothingSelected));
        return;
    }
    // The stored name is GBK and is converted for editing. Errors from RenameType are shown as
    // messages.
    CRenameDlg dlg(QString::fromStdString(vantry::GbkToUtf8Lossy(t->m_strName)), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    try {
        m_pDoc->RenameType(dlg.m_strName.toStdString());
    } catch (const templates::EditError& e) {
        ShowAppMessage(this, QString::fromStdString(e.what()));
    }
}

void CFormOrnav::OnCopyType() {
    // Holding the shared pointer keeps the copied template alive after it is deleted from the
    // library. With nothing current, the earlier copy stays.
    if (const auto t = m_pDoc->CurrentType())
        m_pCopySource = t;
}

void CFormOrnav::OnPasteType() {
    // The source is passed as it is, null included. The nothing-copied message is shown after
    // that.
    m_pDoc->PasteNewType(m_pCopySource);
    if (!m_pCopySource)
        ShowAppMessage(this, Msg(templates::kNothingCopied));
}

void CFormOrnav::OnParamDefine() {
    // Modal. The dialog is destroyed when exec returns, which removes its document observer.
    CParamDlg dlg(*m_pDoc, this);
    dlg.exec();
}

void CFormOrnav::OnPolygonDefine() {
    CPolygonDlg dlg(*m_pDoc, this);
    dlg.exec();
}

void CFormOrnav::OnArcDefine() {
    CArcDlg dlg(*m_pDoc, this);
    dlg.exec();
}

void CFormOrnav::OnLineDefine() {
    CLineDlg dlg(*m_pDoc, this);
    dlg.exec();
}

}  // namespace profilo
