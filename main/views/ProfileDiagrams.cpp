// Section stress profiles and the influence line.
#include "main/views/ProfileDiagrams.h"

#include <QFont>
#include <QPolygon>
#include <algorithm>
#include <cmath>

#include "main/views/CheckDiagrams.h"
#include "main/views/Diagrams.h"

namespace vantry::views {
namespace {

// Truncates toward zero rather than rounding: 12.9 gives 12 and −0.5 gives 0. Every pixel position
// in this file goes through it.
int px(double v) {
    return static_cast<int>(v);
}

}  // namespace

// An exchange sort that swaps whole points, so the height, width and stress of a node line stay
// together. The order among equal heights is not kept.
void SortProfile(std::vector<ProfilePoint>& points) {
    for (size_t l = 0; l + 1 < points.size(); ++l)
        for (size_t k = l + 1; k < points.size(); ++k)
            if (points[k].height < points[l].height)
                std::swap(points[k], points[l]);
}

bool DrawSectionProfile(QPainter& painter, QSize size, const SectionProfileData& d,
                        DiagramTexts* texts) {
    const int w = size.width(), h = size.height();
    std::vector<ProfilePoint> pts = d.points;
    SortProfile(pts);
    const size_t n = pts.size();
    double r = 0, wmax = 0;
    for (const ProfilePoint& p : pts) {
        r = std::max(r, std::abs(p.stress));
        wmax = std::max(wmax, p.width);
    }
    // After sorting, the last point is the topmost node line. Its height sets the vertical scale,
    // which puts height 0 at the bottom line y0.
    const double hmax = n ? pts.back().height : 0;
    // Returns before clearing or writing anything. A stress-only table whose stresses are all 0
    // therefore leaves the picture untouched.
    if (d.needsStress && !(r > 0))
        return false;
    // The title and the limit first: the values keep clear of them.
    ClearTexts clear(painter, size, texts);
    painter.setBackgroundMode(Qt::TransparentMode);
    SetDiagramFontSize(painter, 12);
    clear.Title(w / 2 - d.titleLeft, 8, d.title);
    if (!d.limitText.isEmpty()) {
        SetDiagramFontSize(painter, 10);
        clear.Write(130, h - 30, d.limitText, kDiagramRed, 1);
    }
    bool drawn = false;
    if (n > 0 && hmax > 0 && wmax > 0) {
        // The widest node line spans w/2 − 100 px and the top height spans h − 100 px. For
        // example, w = 800 and wmax = 2 give ws = 150 px per m.
        const double ws = (w / 2 - 100) / wmax, hs = (h - 100) / hmax;
        const int x0 = w / 4, y0 = h - 50;
        auto Y = [&](double height) { return px(y0 - height * hs); };
        SetDiagramFontSize(painter, 8);
        if (r > 0) {
            // The largest |stress| reaches w/4 − 50 px from x0, and X subtracts, so positive
            // stresses lie to the left. For example, w = 800 and r = 10 give sx = 15, so stress 4
            // is drawn at x = 200 − 60 = 140.
            const double sx = (w / 4 - 50) / r;
            auto X = [&](double s) { return px(x0 - s * sx); };
            painter.setPen(QPen(kDiagramRed, 1));
            painter.setBrush(QBrush(kDiagramYellow, Qt::SolidPattern));
            // Each strip is the quadrilateral between two neighbouring node lines, running from
            // the axis x0 out to their stresses. It is closed by repeating its first point.
            for (size_t i = 0; i + 1 < n; ++i) {
                const ProfilePoint &a = pts[i], &b = pts[i + 1];
                painter.drawPolygon(
                    QPolygon({QPoint(x0, Y(a.height)), QPoint(X(a.stress), Y(a.height)),
                              QPoint(X(b.stress), Y(b.height)), QPoint(x0, Y(b.height)),
                              QPoint(x0, Y(a.height))}));
            }
            painter.setBrush(QBrush(kDiagramPurple, Qt::VerPattern));
            // The values over the strips from the bottom up: each value above the threshold on
            // a strip over 0.8 px high, then the topmost always; one that would cover the
            // value below it (node lines close together) moves up by its height, so that the
            // texts keep the order of their node lines and the top value stays the top text.
            for (size_t i = 0; i + 1 < n; ++i) {
                const ProfilePoint &a = pts[i], &b = pts[i + 1];
                // Only the lower line of each strip is tested here, so the topmost line never gets
                // its value from this loop. It is written separately below, whatever its size.
                if (std::abs(a.stress) > d.textThreshold && (b.height - a.height) * hs > 0.8)
                    clear.Write(X(a.stress) - 20, Y(a.height), DiagramNumber(a.stress),
                                kDiagramGreen, -1);
            }
            // A single node line gets no value text at all, since neither this branch nor the loop
            // above writes one.
            if (n > 1) {
                const ProfilePoint& top = pts[n - 1];
                clear.Write(X(top.stress) - 20, Y(top.height), DiagramNumber(top.stress),
                            kDiagramGreen, -1);
            }
            // True only once the stress strips are drawn. The outline alone still returns false.
            drawn = true;
        }
        // The outline: left ends bottom to top, right ends top to bottom.
        const int x1 = (3 * w) / 4;
        // The left ends run bottom to top and the right ends top to bottom, which gives one closed
        // outline symmetric about x1.
        QPolygon outline;
        for (size_t i = 0; i < n; ++i)
            outline << QPoint(px(x1 - pts[i].width * 0.5 * ws), Y(pts[i].height));
        for (size_t i = n; i-- > 0;)
            outline << QPoint(px(x1 + pts[i].width * 0.5 * ws), Y(pts[i].height));
        painter.setPen(QPen(kDiagramRed, 1));
        painter.setBrush(QBrush(kDiagramGreen, Qt::BDiagPattern));
        painter.drawPolygon(outline);
    }
    return drawn;
}

QString PrincipalCompressionLimitText(const QString& node, const QString& column, double fck) {
    if (node == QStringLiteral("持久状况应力验算") && column == QStringLiteral("砼主压应力"))
        return QStringLiteral("持久状况混凝土主压应力不超过") + QString::asprintf("%f", 0.6 * fck);
    return {};
}

// For shapes other than T梁 and 实心板: j = 7 gives (7 − 3) % 4 = 0, a girder axis, while j = 5 does
// not.
bool IsGirderAxisPoint(const QString& shape, int j) {
    if (shape == QStringLiteral("T梁") || shape == QStringLiteral("实心板"))
        return j % 2 == 0;
    return j >= 3 && (j - 3) % 4 == 0;
}

bool DrawInfluenceLine(QPainter& painter, QSize size, const InfluenceLineData& d) {
    const int w = size.width(), h = size.height(), base = h / 2;
    const size_t n = d.points.size();
    double ymax = 0;
    for (const InfluencePoint& p : d.points)
        ymax = std::max(ymax, std::abs(p.y));
    const double xn = n ? d.points.back().x : 0;
    // A negative last abscissa also counts as nothing to draw.
    const bool drawn = xn > 0 && ymax > 0;
    // The ordinate axis sits at 75 px, and the last abscissa lands at w − 75. For example, w = 750
    // and xn = 12 give xs = 50, so x = 6 is drawn at 375.
    const double xs = drawn ? (w - 150) / xn : 0;
    auto X = [&](double x) { return px(x * xs + 75); };
    if (drawn) {
        // The largest |y| lies h/2 − 55 px from the abscissa, with positive values drawn upward.
        const double ys = (h / 2 - 55) / ymax;
        auto Y = [&](double y) { return px(base - y * ys); };
        // The ordinate text belongs to point a, numbered j from 1. The last point therefore never
        // gets its ordinate written, though the loop below still labels its abscissa.
        for (size_t j = 1; j < n; ++j) {
            const InfluencePoint &a = d.points[j - 1], &b = d.points[j];
            painter.setPen(QPen(kDiagramRed, 1));
            painter.drawLine(X(a.x), Y(a.y), X(b.x), Y(b.y));
            SetDiagramFillStyle(painter, 1);
            if (IsGirderAxisPoint(d.shape, static_cast<int>(j))) {
                // An ordinate whose text would fall on the abscissa and girder labels under
                // the axis is written just above the axis instead.
                const int line = painter.fontMetrics().height();
                int y = Y(a.y);
                // This is the band from just below the axis down through the abscissa text at base
                // + 2 and the girder label at base + 15.
                if (y + line > base + 1 && y < base + 15 + line)
                    y = base - line - 1;
                DiagramText(painter, X(a.x), y, DiagramNumber(a.y), kDiagramPurple);
            }
        }
    }
    // The axes' font, pen and background mode are restored before the title, so the title is drawn
    // with the painter's previous settings.
    painter.save();
    SetDiagramFontSize(painter, 8);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(QPen(kDiagramGreen, 0));
    painter.drawLine(75, base, w - 35, base);
    painter.drawLine(w - 35, base, w - 47, base + 4);
    painter.drawLine(w - 35, base, w - 47, base - 4);
    DiagramText(painter, w - 40, base + 5, QStringLiteral("横坐标"), kDiagramGreen);
    if (drawn) {
        int k = 0;
        for (size_t j = 1; j <= n; ++j) {
            if (!IsGirderAxisPoint(d.shape, static_cast<int>(j)))
                continue;
            const int x = X(d.points[j - 1].x);
            DiagramText(painter, x - 3, base + 2, DiagramNumber(d.points[j - 1].x), kDiagramGreen);
            // k counts girder axis points in order. Only the first `girders` of them are labelled
            // 梁位1, 梁位2 and so on.
            if (++k <= d.girders)
                DiagramText(painter, x - 3, base + 15, QStringLiteral("梁位%1").arg(k),
                            kDiagramGreen);
        }
    }
    painter.drawLine(75, 30, 75, h - 30);
    painter.drawLine(75, 30, 79, 42);
    painter.drawLine(75, 30, 71, 42);
    DiagramText(painter, 85, 18, QStringLiteral("影响线值"), kDiagramGreen);
    painter.restore();
    DiagramTitle(painter, w / 2 - 72, 8, d.title);
    return drawn;
}

}  // namespace vantry::views
