// The preview window of the designer: a section's outline at the window's size with its top
// and bottom widths and its height drawn as dimensions.
#include <QFontMetrics>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/NumberText.h"
#include "section/app/SectionViews.h"
#include "templates/profilo/QtDC.h"

namespace section::app {

namespace {

QString Fixed2(double v) {
    return QString::fromStdString(vantry::FixedText(v, 2));
}

}  // namespace

CFormCrossPre1::CFormCrossPre1(CSectionDoc& doc, int sectionNo, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_nSectionNo(sectionNo) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

const COrnavObj* CFormCrossPre1::Shown() const {
    return m_doc.FindSection(m_nSectionNo);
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
    // u: a tenth of the drawing's unit square, 0.08 of the window's smaller side; the
    // largest of the three dimensions spans 10·u pixels.
    const int m = std::min(width(), height());
    const double u = 0.08 * m;
    l.ratio = std::max({s->m_dTopWidth / u, s->m_dBottomWidth / u, s->m_dHeight / u});
    if (l.ratio == 0.0 || !std::isfinite(l.ratio))
        l.ratio = 1.0;
    const double widest = std::max(s->m_dTopWidth, s->m_dBottomWidth);
    l.halfTop = static_cast<int>(s->m_dTopWidth * s->m_dScale / l.ratio / 2);
    l.halfBottom = static_cast<int>(s->m_dBottomWidth * s->m_dScale / l.ratio / 2);
    l.halfHeight = static_cast<int>(s->m_dHeight * s->m_dScale / l.ratio / 2);
    l.halfWidest = static_cast<int>(widest * s->m_dScale / l.ratio / 2);
    l.centre = QPoint(width() / 2, height() / 2);
    l.outline = QRect(l.centre.x() - l.halfWidest, l.centre.y() - l.halfHeight, 2 * l.halfWidest,
                      2 * l.halfHeight);
    // Every text centred horizontally on its point (x to the right, y up from the centre),
    // with its top edge there.
    const QFontMetrics fm(FigureFont());
    const auto box = [&](int x, int y, const QString& text) {
        const int tw = fm.horizontalAdvance(text);
        return QRect(l.centre.x() + x - tw / 2, l.centre.y() - y, tw, fm.height());
    };
    const int H = l.halfHeight, M = l.halfWidest;
    const QString title = QStringLiteral("单元截面：");
    l.texts.emplace_back(title, box(-100, 140, title));
    const QString topText = Fixed2(s->m_dTopWidth);
    l.texts.emplace_back(topText, box(0, H + 20, topText));
    const QString bottomText = Fixed2(s->m_dBottomWidth);
    l.texts.emplace_back(bottomText, box(0, -H - 10, bottomText));
    const QString heightText = Fixed2(s->m_dHeight);
    l.texts.emplace_back(heightText, box(M + 15, 0, heightText));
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
    // Texts upright, in red, the title as well (a pen does not colour text).
    painter.resetTransform();
    painter.setFont(FigureFont());
    painter.setPen(QColor(255, 0, 0));
    for (const auto& [text, rect] : l.texts)
        painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop, text);
}

CCrossPreview1::CCrossPreview1(CSectionDoc& doc, int sectionNo, QWidget* owner)
    : QWidget(owner, Qt::Window) {
    m_view = new CFormCrossPre1(doc, sectionNo, this);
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
