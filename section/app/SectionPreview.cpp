// The preview window of the designer: a section's outline at the window's size with its top
// and bottom widths and its height drawn as dimensions.
#include <QFontMetrics>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/NumberText.h"
#include "section/app/SectionViews.h"
#include "templates/profilo/QtDC.h"

namespace section::app {

namespace {

QString Fixed2(double v) {
    return QString::fromStdString(vantry::FixedText(v, 2));
}

}  // namespace

CFormCrossPre1::CFormCrossPre1(CSectionDoc& doc, std::shared_ptr<COrnavObj> edited, QWidget* parent)
    : CFormCrossPre1(doc, 0, parent) {
    m_edited = std::move(edited);
}

CFormCrossPre1::CFormCrossPre1(CSectionDoc& doc, int sectionNo, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_nSectionNo(sectionNo) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

const COrnavObj* CFormCrossPre1::Shown() const {
    return m_edited ? m_edited.get() : m_doc.FindSection(m_nSectionNo);
}

QFont CFormCrossPre1::FigureFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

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
    const double roomW = std::max(10, width() - 2 * side);
    const double roomH = std::max(10, height() - 2 * vertical);
    const double widest = std::max(s->m_dTopWidth, s->m_dBottomWidth);
    l.ratio = std::max(widest * s->m_dScale / roomW, s->m_dHeight * s->m_dScale / roomH);
    if (!(l.ratio > 0.0))
        l.ratio = 1.0;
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
    painter.translate(l.centre);
    painter.scale(1, -1);
    {
        profilo::QtDC dc(painter);
        templates::CPen pen;
        pen.m_crColor = templates::RGB(0, 0, 0);
        pen.m_nWidth = 1;
        dc.SelectPen(pen);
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

}  // namespace section::app
