#include "templates/PlaneGeometry.h"

#include <algorithm>
#include <cmath>

namespace templates {

double Cross(const PlanePoint& o, const PlanePoint& a, const PlanePoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

int Side(const PlanePoint& o, const PlanePoint& a, const PlanePoint& b, double tolerance) {
    const double cross = Cross(o, a, b);
    if (tolerance < 0.0)
        tolerance = 1e-9 * (std::hypot(a.x - o.x, a.y - o.y) * std::hypot(b.x - o.x, b.y - o.y));
    if (std::abs(cross) <= tolerance)
        return 0;
    return cross > 0 ? 1 : -1;
}

bool SegmentsCross(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c,
                   const PlanePoint& d, double tolerance) {
    return Side(a, b, c, tolerance) * Side(a, b, d, tolerance) < 0 &&
           Side(c, d, a, tolerance) * Side(c, d, b, tolerance) < 0;
}

bool OnSegment(const PlanePoint& p, const PlanePoint& a, const PlanePoint& b, double tolerance) {
    return std::fabs(Cross(a, b, p)) <= tolerance && p.x >= std::min(a.x, b.x) - tolerance &&
           p.x <= std::max(a.x, b.x) + tolerance && p.y >= std::min(a.y, b.y) - tolerance &&
           p.y <= std::max(a.y, b.y) + tolerance;
}

bool SegmentsMeet(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c,
                  const PlanePoint& d, double tolerance) {
    return SegmentsCross(a, b, c, d, tolerance) || OnSegment(a, c, d, tolerance) ||
           OnSegment(b, c, d, tolerance) || OnSegment(c, a, b, tolerance) ||
           OnSegment(d, a, b, tolerance);
}

bool OverlapAlongALine(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c,
                       const PlanePoint& d) {
    if (Side(a, b, c) != 0 || Side(a, b, d) != 0)
        return false;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    if (len == 0.0)
        return false;
    // Positions along a–b, in its length.
    const double tc = ((c.x - a.x) * dx + (c.y - a.y) * dy) / len;
    const double td = ((d.x - a.x) * dx + (d.y - a.y) * dy) / len;
    const double shared = std::min(len, std::max(tc, td)) - std::max(0.0, std::min(tc, td));
    return shared > 1e-6 * std::min(len, std::abs(td - tc));
}

double SignedArea(const std::vector<PlanePoint>& p) {
    double a = 0.0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        a += p[i].x * p[i + 1].y - p[i + 1].x * p[i].y;
    return a / 2.0;
}

bool Inside(const std::vector<PlanePoint>& p, const PlanePoint& q, double onEdge) {
    bool inside = false;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const PlanePoint& a = p[i];
        const PlanePoint& b = p[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y;
        if (onEdge >= 0.0) {
            const double len2 = dx * dx + dy * dy;
            double t = len2 > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2 : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            if (std::hypot(a.x + t * dx - q.x, a.y + t * dy - q.y) <= onEdge)
                return true;
        }
        if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (q.y - a.y) * dx / dy)
            inside = !inside;
    }
    return inside;
}

}  // namespace templates
