// The force diagram along the span.
#include "main/views/CheckDiagrams.h"

#include <QFont>
#include <QPolygon>
#include <cmath>

#include "main/views/Diagrams.h"

namespace vantry::views {
namespace {

int px(double v) {
    return static_cast<int>(v);
}

void textAt(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QRect(x, y, 2000, 200), Qt::AlignLeft | Qt::AlignTop, text);
}

const QColor kYellow{255, 255, 0};
const QColor kPurple{128, 0, 128};

}  // namespace

void SetDiagramFillStyle(QPainter& painter, int preset) {
    painter.setPen(QPen(kDiagramRed, 1));
    QFont f = painter.font();
    f.setPointSize(8);
    painter.setFont(f);
    if (preset == 1) {
        painter.setBrush(QBrush(kPurple, Qt::VerPattern));
        painter.setBackgroundMode(Qt::TransparentMode);
    } else if (preset == 2) {
        painter.setBrush(QBrush(kYellow, Qt::SolidPattern));
        painter.setBackground(kYellow);
        painter.setBackgroundMode(Qt::OpaqueMode);
    }
}

std::array<double, 10> ForceStationValues(const ForceDiagramData& d) {
    const auto& v = d.values;
    if (d.kind == ForceKind::Shear)
        return {-v[0], -v[1], -v[2], -v[3], -v[4], v[4], v[3], v[2], v[1], v[0]};
    return {v[0], v[1], v[2], v[3], v[4], v[3], v[2], v[1], v[0], 0};
}

bool ForceDiagramFrame(const ForceDiagramData& d, QSize size, ForceFrame& frame) {
    const double r = std::max(std::abs(d.values[4]), std::abs(d.values[0]));
    if (!(r > 0) || !(d.span > 0))
        return false;
    const int h = size.height();
    if (d.kind == ForceKind::Shear) {
        frame.base = h / 2;
        frame.ys = (h / 2 - h / 4) / r;
    } else {
        frame.base = h / 4;
        frame.ys = (h - 2 * (h / 4)) / r;
    }
    return true;
}

bool DrawForceDiagram(QPainter& painter, QSize size, const ForceDiagramData& d) {
    ForceFrame frame;
    if (!ForceDiagramFrame(d, size, frame))
        return false;
    const double xs = (size.width() - 2 * 50) / d.span;
    auto X = [&](int station) { return px(station * d.span * 0.125 * xs + 50); };
    auto Y = [&](double v) { return px(frame.base + v * frame.ys); };
    const std::array<double, 10> v = ForceStationValues(d);

    // One interval between stations a and a + 1 with the values left and right.
    auto interval = [&](int a, double left, double right, bool lastOfHalf) {
        SetDiagramFillStyle(painter, 2);
        painter.drawPolygon(QPolygon({QPoint(X(a), frame.base), QPoint(X(a + 1), frame.base),
                                      QPoint(X(a + 1), Y(right)), QPoint(X(a), Y(left)),
                                      QPoint(X(a), frame.base)}));
        SetDiagramFillStyle(painter, 1);
        painter.setPen(QPen(kDiagramBlue, 1));
        textAt(painter, X(a), Y(left), DiagramNumber(left));
        if (lastOfHalf)
            textAt(painter, X(a + 1), Y(right), DiagramNumber(right));
    };
    if (d.kind == ForceKind::Shear) {
        for (int a = 0; a < 4; ++a)
            interval(a, v[a], v[a + 1], a == 3);
        for (int a = 4; a < 8; ++a)
            interval(a, v[a + 1], v[a + 2], a == 7);
    } else {
        for (int a = 0; a < 8; ++a)
            interval(a, v[a], v[a + 1], a == 7);
    }
    QFont f = painter.font();
    f.setPointSize(13);
    painter.setFont(f);
    painter.setPen(QPen(kDiagramGreen, 1));
    painter.setBackgroundMode(Qt::TransparentMode);
    textAt(painter, size.width() / 2 - 100, 8, d.title);
    return true;
}

}  // namespace vantry::views
