#pragma once
// The templates' drawing surface over a QPainter: logical coordinates go through the
// painter's transform, pens are cosmetic (their width is in device pixels).

#include <QPainter>
#include <QPointF>

#include "templates/OrnavObj.h"

namespace profilo {

class QtDC : public templates::CDC {
  public:
    explicit QtDC(QPainter& painter);
    int SetROP2(int drawMode) override;
    templates::CPen SelectPen(const templates::CPen& pen) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void AngleArc(int x, int y, int radius, float startAngle, float sweepAngle) override;
    void Polyline(const templates::CPoint* points, int count) override;

  private:
    QPainter& m_painter;
    QPointF m_current;
    int m_nRop = templates::R2_COPYPEN;
    templates::CPen m_pen;
};

}  // namespace profilo
