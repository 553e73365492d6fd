#include "templates/profilo/QtDC.h"

#include <QPen>
#include <QPolygonF>
#include <cmath>
#include <numbers>

namespace profilo {

QtDC::QtDC(QPainter& painter) : m_painter(painter) {
    SelectPen(m_pen);
}

int QtDC::SetROP2(int drawMode) {
    const int old = m_nRop;
    m_nRop = drawMode;  // only copy-pen is ever asked for, which is the painter's default
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return old;
}

templates::CPen QtDC::SelectPen(const templates::CPen& pen) {
    const templates::CPen old = m_pen;
    m_pen = pen;
    const templates::COLORREF c = pen.m_crColor;
    QPen qpen(QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                     static_cast<int>((c >> 16) & 0xFF)));
    qpen.setWidth(pen.m_nWidth < 1 ? 1 : pen.m_nWidth);
    qpen.setCosmetic(true);
    m_painter.setPen(qpen);
    return old;
}

void QtDC::MoveTo(int x, int y) {
    m_current = QPointF(x, y);
}

void QtDC::LineTo(int x, int y) {
    const QPointF to(x, y);
    m_painter.drawLine(m_current, to);
    m_current = to;
}

void QtDC::AngleArc(int x, int y, int radius, float startAngle, float sweepAngle) {
    if (!std::isfinite(startAngle) || !std::isfinite(sweepAngle))
        return;
    // Points of the arc in logical units, counter-clockwise for a positive sweep with y
    // growing downward, as the start point the template computes.
    const double r = radius;
    const double a0 = startAngle * std::numbers::pi / 180.0;
    const double sweep = sweepAngle * std::numbers::pi / 180.0;
    const int steps = std::max(2, static_cast<int>(std::min(720.0, std::abs(sweepAngle) / 2.0)));
    QPolygonF arc;
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + sweep * i / steps;
        arc << QPointF(x + r * std::cos(a), y - r * std::sin(a));
    }
    m_painter.drawLine(m_current, arc.front());
    m_painter.drawPolyline(arc);
    m_current = arc.back();
}

void QtDC::Polyline(const templates::CPoint* points, int count) {
    if (!points || count < 2)
        return;
    QPolygonF line;
    for (int i = 0; i < count; ++i)
        line << QPointF(points[i].x, points[i].y);
    m_painter.drawPolyline(line);
}

}  // namespace profilo
