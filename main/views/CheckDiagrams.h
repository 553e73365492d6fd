#pragma once
// Diagrams along the span drawn onto a QPainter of a given image size: the internal forces of
// one girder and load combination at the nine stations 0, L/8, …, L.

#include <QPainter>
#include <QSize>
#include <QString>
#include <array>

namespace vantry::views {

// Pen red, font blue size 8, and the brush: preset 1 vertical purple hatching (texts without
// a background box), preset 2 solid yellow (texts on yellow); other presets keep the brush.
void SetDiagramFillStyle(QPainter& painter, int preset);

enum class ForceKind { Moment, Shear, MomentWithShear };

struct ForceDiagramData {
    ForceKind kind = ForceKind::Moment;
    std::array<double, 5> values{};  // 支点截面 .. 跨中截面 in stored order
    double span = 0;                 // 主梁计算跨径, m
    QString title;
};

// The values at the nine stations: moments mirror about mid-span; shear is negative on the
// left half and positive on the right, mid-span carrying one value on each side (so ten).
std::array<double, 10> ForceStationValues(const ForceDiagramData& d);

// Baseline and scale of a force diagram: shear H div 2 and (H div 2 − H div 4) / r, the
// others H div 4 and (H − 2·(H div 4)) / r, with r the larger of |V5| and |V1|.
struct ForceFrame {
    int base = 0;
    double ys = 0;
};
// False when there is nothing to scale by (r = 0 or no span): nothing is drawn.
bool ForceDiagramFrame(const ForceDiagramData& d, QSize size, ForceFrame& frame);

// Draws the diagram on the cleared picture; returns false and draws nothing when
// ForceDiagramFrame does.
bool DrawForceDiagram(QPainter& painter, QSize size, const ForceDiagramData& d);

}  // namespace vantry::views
