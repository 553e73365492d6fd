// The input pictures: transverse layout, section outline, girder elevation and the tendon
// layouts. Positions computed from metres are truncated toward zero to whole pixels.
#include "main/views/Diagrams.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainterPath>
#include <QPolygon>
#include <algorithm>
#include <cmath>

#include "main/project/MainFormRules.h"

namespace vantry::views {
namespace {

constexpr double kPi = 3.1415926;    // π of the angle formulas
constexpr int kMaxBendSteps = 2000;  // 0.1 m steps: 200 m of run, far beyond any span

int px(double v) {
    return static_cast<int>(v);  // truncation toward zero
}

void setPen(QPainter& p, const QColor& c, Qt::PenStyle style = Qt::SolidLine) {
    p.setPen(QPen(c, 1, style));
}

void setFont(QPainter& p, int points, const QColor& c) {
    QFont f = p.font();
    f.setPointSize(points);
    p.setFont(f);
    p.setPen(QPen(c, 1));
}

// Text with its top-left corner at (x, y), as the pictures place every label.
void textAt(QPainter& p, int x, int y, const QString& text) {
    p.drawText(QRect(x, y, 2000, 200), Qt::AlignLeft | Qt::AlignTop, text);
}

}  // namespace

QString DiagramNumber(double value) {
    return QString::number(value, 'g', 15);
}

void ClearDiagram(QPainter& painter, QSize size) {
    painter.fillRect(QRect(QPoint(0, 0), size), kDiagramWindow);
    painter.setBrush(kDiagramWindow);
    painter.setPen(kDiagramWindow);
}

std::vector<double> GirderAxes(const TransverseData& d) {
    std::vector<double> axes;
    for (int k = 1; k <= d.n; ++k) {
        if (k == 1)
            axes.push_back(d.v);
        else if (k == 2 || k == d.n)
            axes.push_back(axes.back() + d.u);
        else
            axes.push_back(axes.back() + d.p);
    }
    return axes;
}

void DrawTransverseLayout(QPainter& painter, QSize size, const TransverseData& d, int a, int c,
                          int b) {
    const std::vector<double> axes = GirderAxes(d);
    const double deck = axes.empty() ? 0.0 : axes.back() + d.v;
    const double kerbs = d.f + d.hl + d.hr;
    const double wider = deck >= kerbs ? deck : kerbs;
    if (!(wider > 0))
        return;  // nothing has a width: no scale
    const double g = (size.width() - 2 * a) / wider;
    auto X = [&](double x) { return px(a + x * g); };

    painter.setBrush(Qt::NoBrush);
    setPen(painter, kDiagramBlack);
    const double strokes[4] = {d.t, d.t + d.hl, d.t + d.hl + d.f, d.t + d.hl + d.f + d.hr};
    for (double s : strokes)
        painter.drawLine(X(s), c, X(s), c + 50);
    painter.drawLine(a, c + 50, X(deck), c + 50);

    // Girder axes with their names, the gap to the right of each written in red.
    for (size_t k = 0; k < axes.size(); ++k) {
        const double xk = axes[k];
        setPen(painter, kDiagramBlack);
        painter.drawLine(X(xk), c + 50, X(xk), b);
        setFont(painter, 9, kDiagramBlue);
        textAt(painter, X(xk) - 9, b + 3, QStringLiteral("梁%1").arg(k + 1));
        setFont(painter, 9, kDiagramRed);
        if (k == 0)
            textAt(painter, X(d.v / 2) - 11, b - 40, DiagramNumber(d.v));
        const double gap = k + 1 < axes.size() ? axes[k + 1] - xk : d.v;
        textAt(painter, X(xk + gap / 2) - 11, b - 40, DiagramNumber(gap));
        if (k > 0) {
            setPen(painter, kDiagramGreen);
            painter.drawLine(X(xk) - 3, b - 21, X(xk) + 3, b - 29);
        }
    }

    // Upper chain: sidewalks and carriageway.
    setPen(painter, kDiagramGreen);
    painter.drawLine(X(strokes[0]), c + 25, X(strokes[3]), c + 25);
    setFont(painter, 9, kDiagramRed);
    textAt(painter, X(d.t + d.hl / 2) - 5, c + 10, DiagramNumber(d.hl));
    textAt(painter, X(d.t + d.hl + d.f / 2), c + 10, DiagramNumber(d.f));
    textAt(painter, X(d.t + d.hl + d.f + d.hr / 2) - 5, c + 10, DiagramNumber(d.hr));
    setPen(painter, kDiagramGreen);
    for (double s : strokes)
        painter.drawLine(X(s) - 3, c + 29, X(s) + 3, c + 21);

    // Lower chain: deck edges, overhangs and axis gaps.
    painter.drawLine(a, c + 58, a, b);
    painter.drawLine(X(deck), c + 58, X(deck), b);
    painter.drawLine(a, b - 25, X(deck), b - 25);
    const int ticks[3] = {a, axes.empty() ? a : X(axes.front()), X(deck)};
    for (int t : ticks)
        painter.drawLine(t - 3, b - 21, t + 3, b - 29);
}

QString SectionCaption(const QString& table) {
    QString name = table;
    if (name.endsWith(QStringLiteral("参数")))
        name.chop(2);
    return name + QStringLiteral("示意图");
}

void DrawSectionShape(QPainter& painter, QSize size, const std::vector<NodeLine>& lines,
                      const QString& caption) {
    ClearDiagram(painter, size);
    const int w = size.width(), h = size.height();
    if (!lines.empty()) {
        const double hm = lines.back().height;
        double wmax = 0;
        for (const auto& l : lines)
            wmax = std::max(wmax, l.width);
        if (hm > 0 && wmax > 0) {
            const double s = std::min((w - 95) / wmax, (h - 95) / hm);
            const int cx = w / 2;
            const double y0 = (h - hm * s) / 2 + hm * s;
            auto Y = [&](const NodeLine& l) { return px(y0 - l.height * s); };
            auto L = [&](const NodeLine& l) { return px(cx - l.width / 2 * s); };
            auto R = [&](const NodeLine& l) { return px(cx + l.width / 2 * s); };

            QPolygon outline;
            for (const auto& l : lines)
                outline << QPoint(L(l), Y(l));
            for (auto it = lines.rbegin(); it != lines.rend(); ++it)
                outline << QPoint(R(*it), Y(*it));
            setPen(painter, kDiagramRed);
            painter.setBrush(QBrush(kDiagramGreen, Qt::BDiagPattern));
            painter.drawPolygon(outline);
            painter.setBrush(Qt::NoBrush);

            const NodeLine& b = lines.front();
            const NodeLine& t = lines.back();
            setFont(painter, 10, kDiagramBlue);
            const int y1 = Y(b), ym = Y(t);
            painter.drawLine(L(b), y1 + 5, L(b), y1 + 18);
            painter.drawLine(R(b), y1 + 5, R(b), y1 + 18);
            painter.drawLine(L(b), y1 + 10, R(b), y1 + 10);
            textAt(painter, cx - 5, y1 + 12, DiagramNumber(b.width));
            painter.drawLine(L(t), ym - 5, L(t), ym - 18);
            painter.drawLine(R(t), ym - 5, R(t), ym - 18);
            painter.drawLine(L(t), ym - 10, R(t), ym - 10);
            textAt(painter, cx - 5, ym - 26, DiagramNumber(t.width));

            const double wb = b.width > t.width ? b.width : t.width;
            const int right = px(cx + wb / 2 * s);
            painter.drawLine(px(cx + b.width / 2 * s + 5), y1, px(cx + wb / 2 * s + 29), y1);
            painter.drawLine(px(cx + t.width / 2 * s + 5), ym, px(cx + wb / 2 * s + 29), ym);
            painter.drawLine(px(cx + wb / 2 * s + 20), y1, px(cx + wb / 2 * s + 20), ym);
            // Right of the height's dimension line, or against the picture's edge when the
            // section fills a narrow picture: the number stays whole.
            const QString height = DiagramNumber(hm);
            const int heightX =
                std::min(right + 23, w - painter.fontMetrics().horizontalAdvance(height) - 2);
            textAt(painter, heightX, px(y0 - (b.height + hm) / 2 * s - 5), height);
        }
    }
    setFont(painter, 10, kDiagramGreen);
    textAt(painter, w / 2 - 50, 3, caption);
}

void DrawBeamElevation(QPainter& painter, QSize size, const std::vector<ChangePoint>& points, int a,
                       int c, double s, int labelMode) {
    if (points.empty())
        return;
    const ChangePoint& first = points.front();
    const ChangePoint& last = points.back();
    auto X = [&](const ChangePoint& p) { return px(a + p.x * s); };
    auto B = [&](const ChangePoint& p) { return px(c + p.height * s); };
    painter.setBrush(Qt::NoBrush);
    setPen(painter, kDiagramBlack);
    painter.drawLine(X(first), c, X(first), B(first));
    painter.drawLine(X(first), c, X(last), c);
    setPen(painter, kDiagramBlue, Qt::DashDotLine);
    painter.drawLine(X(last), c - 30, X(last), px(c + last.height * s + 30));
    painter.drawLine(a, c - 30, a, px(c + first.height * s + 25));
    setPen(painter, kDiagramBlack);
    const int foot = B(first);
    painter.drawPolyline(QPolygon({QPoint(a, foot), QPoint(a - 6, px(c + first.height * s + 14)),
                                   QPoint(a + 6, px(c + first.height * s + 14)), QPoint(a, foot)}));
    setFont(painter, 9, kDiagramGreen);
    const int labelY = px(c + first.height * s + 19);
    if (labelMode == 1) {
        textAt(painter, a - 25, labelY, QStringLiteral("支座中心线"));
        textAt(painter, X(last) - 30, labelY, QStringLiteral("主梁中心线"));
    } else {
        textAt(painter, a - 12, labelY, QStringLiteral("支点"));
        textAt(painter, size.width() - 25, labelY, QStringLiteral("跨中"));
    }
    setPen(painter, kDiagramBlack);
    for (size_t j = 0; j + 1 < points.size(); ++j)
        painter.drawLine(X(points[j]), B(points[j]), X(points[j + 1]), B(points[j + 1]));
}

QPoint Placement::at(double x, double d) const {
    return QPoint(px(x * s + x0), px(d * s + y0));
}

QPointF Placement::exact(double x, double d) const {
    return QPointF(x * s + x0, d * s + y0);
}

namespace {

// The arc of a bent tendon on the screen: radius R, centre R above the intersection point at
// (x, D), from the tangent point on the leg (T before it along the leg's angle theta) to the
// circle's lowest point. Angles as on the screen, y flipped: the arc turns counter-clockwise.
struct TendonArc {
    QPointF start;  // the tangent point on the leg
    QRectF box;     // the circle's bounding box
    double from = 0.0;
    double span = 0.0;
};

TendonArc ArcOfTendon(const Placement& place, double x, double D, double R, double T,
                      double theta) {
    TendonArc a;
    a.start = place.exact(x - T * std::cos(theta), D - T * std::sin(theta));
    const QPointF centre = place.exact(x + T, D - R);
    const double r = R * place.s;
    a.box = QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    a.from = std::atan2(-(a.start.y() - centre.y()), a.start.x() - centre.x()) * 180.0 / M_PI;
    a.span = -90.0 - a.from;
    while (a.span < 0)
        a.span += 360.0;
    while (a.span >= 360.0)
        a.span -= 360.0;
    return a;
}

// One bent tendon as a single line: the straight leg from its end point to the tangent point
// on the leg, the arc of radius R (centre R above the intersection point at depth D) to its
// lowest point, and the straight run to mid-span. Every piece starts where the one before it
// ends, so the line has no step at the tangent points.
void DrawBentTendon(QPainter& painter, const Placement& place, QPointF endPoint, double x, double D,
                    double R, double T, double theta, QPointF runEnd) {
    const TendonArc a = ArcOfTendon(place, x, D, R, T, theta);
    QPainterPath path(place.exact(endPoint.x(), endPoint.y()));
    path.lineTo(a.start);
    path.arcTo(a.box, a.from, a.span);
    path.lineTo(place.exact(runEnd.x(), runEnd.y()));
    painter.drawPath(path);
}

// A designed tendon in its three pieces: the arc of radius R (centre R above the
// intersection point at (x, D)) from the tangent point on the leg to its lowest point; the
// straight run from there to mid-span at depth runDepth, and the leg from the tangent point
// to the anchor. The run and the leg's lower end are drawn 1.5 pixels higher than the arc's
// ends, each coordinate truncated.
void DrawDesignTendon(QPainter& painter, const Placement& place, QPointF anchor, double x, double D,
                      double R, double T, double theta, double xN, double runDepth) {
    const TendonArc a = ArcOfTendon(place, x, D, R, T, theta);
    const QPointF start = a.start;
    QPainterPath arc;
    arc.arcMoveTo(a.box, a.from);
    arc.arcTo(a.box, a.from, a.span);
    painter.drawPath(arc);
    const QPointF runStart = place.exact(x + T, runDepth);
    const QPointF runEnd = place.exact(xN, runDepth);
    painter.drawLine(QPoint(px(runStart.x()), px(runStart.y() - 1.5)),
                     QPoint(px(runEnd.x()), px(runEnd.y() - 1.5)));
    painter.drawLine(QPoint(px(start.x()), px(start.y() - 1.5)), place.at(anchor.x(), anchor.y()));
}

}  // namespace

Placement PlaceElevation(QSize size, const std::vector<ChangePoint>& points, int margin) {
    Placement p;
    if (points.size() < 2 || points.back().x == points.front().x)
        return p;
    p.s = (size.width() - 2 * margin) / (points.back().x - points.front().x);
    p.y0 = (size.height() - points.front().height * p.s) / 2;
    p.x0 = margin - points.front().x * p.s;
    return p;
}

BendFit FitBend(double halfSpan, double drop, double theta) {
    BendFit fit;
    fit.theta = theta;
    if (!(drop > 0) || !(theta > 0) || !(theta < kPi / 2))
        return fit;  // no drop or no slope: no bend to fit
    for (int step = 0; step <= kMaxBendSteps; ++step) {
        fit.leg = drop / std::sin(fit.theta);
        fit.remaining = halfSpan - fit.leg * std::cos(fit.theta);
        const double m = fit.leg < fit.remaining ? fit.leg : fit.remaining;
        fit.radius = (m - 1) / std::tan(fit.theta / 2);
        fit.tangent = fit.radius * std::tan(fit.theta / 2);
        fit.run = halfSpan - fit.remaining;
        if (fit.radius >= 4 && m >= 1) {
            fit.fits = true;
            return fit;
        }
        const double delta = fit.remaining >= fit.leg ? 0.1 : -0.1;
        if (!(fit.run + delta > 0))
            return fit;
        fit.theta = std::atan(std::tan(fit.theta) * fit.run / (fit.run + delta));
    }
    return fit;
}

QString AnchorsDoNotFitText() {
    return QStringLiteral("设计不合理每次起弯钢束过少，钢束无法在梁端锚固!");
}

QString TendonCaption(int kind, bool sameReinforcement) {
    if (kind == 2 || kind == 4)
        return QStringLiteral("中梁预应力钢束布置图");
    return sameReinforcement ? QStringLiteral("主梁预应力钢束布置图")
                             : QStringLiteral("边梁预应力钢束布置图");
}

QString TendonShapeWarning(int place) {
    return QStringLiteral("第%1号钢束的形状不满足规范要求，请检查数据!").arg(place);
}

DesignOutcome DrawTendonLayoutDesign(QPainter& painter, QSize size,
                                     const std::vector<ChangePoint>& points,
                                     const std::vector<DesignLayer>& layers,
                                     const DesignParams& params, int anchorCount,
                                     const QString& caption) {
    DesignOutcome outcome;
    ClearDiagram(painter, size);
    const Placement place = PlaceElevation(size, points, 50);
    auto drawCaption = [&] {
        setFont(painter, 12, kDiagramGreen);
        textAt(painter, size.width() / 2 - 72, 20, caption);
    };
    if (place.s == 0) {
        drawCaption();  // no span to scale: the caption alone
        return outcome;
    }
    DrawBeamElevation(painter, size, points, px(place.x0), px(place.y0), place.s, 1);
    const double h1 = points.front().height, hN = points.back().height, xN = points.back().x;
    painter.setBrush(Qt::NoBrush);

    if (params.postTensioned) {
        const double lowest = layers.empty() ? 0.0 : layers.front().centroid;
        if (!layers.empty() &&
            h1 - lowest - (anchorCount - 1) * params.anchorSpacing - params.anchorTop < 0) {
            outcome.anchorsFit = false;
            setFont(painter, 9, kDiagramRed);
            textAt(painter, 50, 18, AnchorsDoNotFitText());
            return outcome;
        }
        setPen(painter, kDiagramRed);
        int e = anchorCount - 1;
        for (const DesignLayer& layer : layers) {
            const double y = layer.centroid;
            double theta = layer.angleDeg * (1.0 / 180) * kPi;
            const int groups = BendUpGroups(layer.tendons, params.perBend);
            for (int g = 0; g < groups; ++g, --e) {
                const double da = e * params.anchorSpacing + params.anchorTop;
                const BendFit fit = FitBend(xN, h1 - y - da, theta);
                theta = fit.theta;
                setPen(painter, kDiagramRed);
                if (!fit.fits) {
                    // Drawn straight at its level so the tendon is still seen.
                    ++outcome.badBends;
                    painter.drawLine(place.at(0, hN - y), place.at(xN, hN - y));
                    continue;
                }
                // The leg and the arc at the support's height, the run at mid-span's.
                DrawDesignTendon(painter, place, QPointF(0, da), fit.run, h1 - y, fit.radius,
                                 fit.tangent, theta, xN, hN - y);
            }
        }
        if (outcome.badBends > 0) {
            setFont(painter, 9, kDiagramRed);
            textAt(painter, 50, 18,
                   QStringLiteral("有%1束钢束的弯起无法满足半径不小于4m的要求，请检查数据!")
                       .arg(outcome.badBends));
        }
    } else {
        setPen(painter, kDiagramRed);
        for (const DesignLayer& layer : layers)
            painter.drawLine(place.at(0, hN - layer.centroid), place.at(xN, hN - layer.centroid));
    }
    drawCaption();
    return outcome;
}

std::vector<int> DrawTendonLayoutCheck(QPainter& painter, QSize size, int mode,
                                       const std::vector<ChangePoint>& points,
                                       const std::vector<CheckTendon>& tendons, TendonMethod method,
                                       const QString& caption) {
    std::vector<int> warned;
    ClearDiagram(painter, size);
    const bool onPage = mode == 1 || mode == 2;
    const Placement place = PlaceElevation(size, points, onPage ? 50 : 12);
    if (place.s != 0) {
        DrawBeamElevation(painter, size, points, px(place.x0), px(place.y0), place.s,
                          onPage ? 1 : 2);
        const double h1 = points.front().height, hN = points.back().height;
        const double xN = points.back().x;
        painter.setBrush(Qt::NoBrush);
        if (method == TendonMethod::PostTensioned) {
            std::vector<double> thetas, tangents;
            for (size_t j = 0; j < tendons.size(); ++j) {
                const CheckTendon& t = tendons[j];
                const bool vertical = t.x2 == t.x1;
                const double theta = vertical ? 0.0 : std::atan((t.y1 - t.y2) / (t.x2 - t.x1));
                const double leg = std::hypot(t.x1 - t.x2, t.y1 - t.y2);
                const double tangent = t.radius * std::tan(theta / 2);
                thetas.push_back(theta);
                tangents.push_back(tangent);
                if (vertical || tangent > leg) {
                    const int placeNo = static_cast<int>(j) + 1;
                    warned.push_back(placeNo);
                    setFont(painter, 9, kDiagramRed);
                    textAt(painter, 50, 18 * placeNo, TendonShapeWarning(placeNo));
                }
            }
            for (size_t i = 0; i < tendons.size(); ++i) {
                const CheckTendon& t = tendons[i];
                const double theta = thetas[i], T = tangents[i], R = t.radius;
                const double D = h1 - t.y2;
                setPen(painter, kDiagramRed);
                if (theta == 0) {
                    painter.drawLine(place.at(t.x1, h1 - t.y1), place.at(t.x2, h1 - t.y2));
                    continue;
                }
                // The tangents to the intersection point in grey, under the tendon.
                setPen(painter, kDiagramGray);
                const QPointF start =
                    place.exact(t.x2 - T * std::cos(theta), D - T * std::sin(theta));
                painter.drawLine(start, place.exact(t.x2, D));
                painter.drawLine(place.exact(t.x2, D), place.exact(t.x2 + T, D));
                setPen(painter, kDiagramRed);
                DrawBentTendon(painter, place, QPointF(t.x1, h1 - t.y1), t.x2, D, R, T, theta,
                               QPointF(xN, D));
            }
        } else if (method == TendonMethod::Pretensioned) {
            setPen(painter, kDiagramRed);
            for (const CheckTendon& t : tendons)
                painter.drawLine(place.at(t.x1, hN - t.y1), place.at(t.x2, hN - t.y2));
        }
    }
    setFont(painter, 12, kDiagramGreen);
    textAt(painter, size.width() / 2 - 72, 20, caption);
    return warned;
}

}  // namespace vantry::views
