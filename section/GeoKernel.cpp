/*
 * Plane geometry for the section code: lines as implicit coefficients, their intersection,
 * horizontal cuts of segments with a 1e-7 tolerance, the ordinate of a bulge arc, tolerant point
 * comparison and ordering, and stepping over a 1-based grid. ArcOrdinateAt finds the circle's
 * centre with IntersectLines and its radius with Distance.
 */
#include "section/GeoKernel.h"

#include <cmath>

#include "templates/TemplateMessages.h"

namespace section {
namespace {

constexpr double kEps = 1e-7;

// a·x + b·y + c = 0 through the line's two points.
struct Coefficients {
    double a, b, c;
};

Coefficients CoefficientsOf(const CGeoLine& line) {
    const CGeoPoint& p = line.m_pt[0];
    const CGeoPoint& q = line.m_pt[1];
    // The normal is (dy, −dx) and c makes p satisfy the equation: p=(0,0), q=(1,1) give a=1, b=−1,
    // c=0, the line x−y=0.
    const double a = q.m_y - p.m_y;
    const double b = p.m_x - q.m_x;
    return {a, b, -(a * p.m_x + b * p.m_y)};
}

}  // namespace

std::vector<templates::PlanePoint> PlanePoints(const std::vector<CGeoPoint>& points) {
    std::vector<templates::PlanePoint> out;
    out.reserve(points.size());
    for (const CGeoPoint& p : points)
        out.push_back(p);
    return out;
}

double Distance(const CGeoPoint& a, const CGeoPoint& b) {
    const double dx = a.m_x - b.m_x;
    const double dy = a.m_y - b.m_y;
    return std::sqrt(dx * dx + dy * dy);
}

int IntersectLines(const CGeoLine& first, const CGeoLine& second, CGeoPoint& out) {
    const auto [a1, b1, c1] = CoefficientsOf(first);
    const auto [a2, b2, c2] = CoefficientsOf(second);
    const CGeoPoint& p1 = first.m_pt[0];
    const CGeoPoint& p2 = second.m_pt[0];
    // Only a and b are compared, so two parallel lines whose chords are equal vectors also return
    // 2 here, whatever their c.
    if ((a1 == 0.0 && b1 == 0.0) || (a2 == 0.0 && b2 == 0.0) || (a1 == a2 && b1 == b2)) {
        out = p1;
        return 2;
    }
    // A horizontal first line and a vertical second one meet at the second's x and the first's y,
    // without dividing.
    if (a1 == 0.0 && b2 == 0.0) {
        out = CGeoPoint(p2.m_x, p1.m_y);
        return 1;
    }
    if (b1 == 0.0 && a2 == 0.0) {
        out = CGeoPoint(p1.m_x, p2.m_y);
        return 1;
    }
    // Cramer's rule: x−y=0 and x+y−2=0 give det=2, x=(2−0)/2=1, y=(0+2)/2=1.
    const double det = a1 * b2 - a2 * b1;
    if (std::fabs(det) < 1e-8) {
        out = CGeoPoint(0.0, 0.0);
        return 0;
    }
    out = CGeoPoint((b1 * c2 - b2 * c1) / det, (a2 * c1 - a1 * c2) / det);
    return 1;
}

int CutSegmentAtLevel(const CGeoPoint& p, const CGeoPoint& q, double level, CGeoPoint& out) {
    if (std::fabs(level - p.m_y) < kEps && std::fabs(level - q.m_y) < kEps)
        return 2;
    // A horizontal segment off the level is rejected here, which also keeps q.m_y−p.m_y nonzero
    // for the division below.
    if (std::fabs(q.m_y - p.m_y) < kEps && std::fabs(level - q.m_y) > kEps)
        return 0;
    if (std::fabs(level - p.m_y) < kEps) {
        out = p;
        return 1;
    }
    if (std::fabs(level - q.m_y) < kEps) {
        out = q;
        return 1;
    }
    if ((p.m_y <= level && level <= q.m_y) || (q.m_y <= level && level <= p.m_y)) {
        // p=(0,0), q=(2,4), level 1 gives x=0+2·1/4=0.5.
        out = CGeoPoint(p.m_x + (q.m_x - p.m_x) * (level - p.m_y) / (q.m_y - p.m_y), level);
        return 1;
    }
    return 0;
}

double ArcOrdinateAt(const CGeoPoint& p1, const CGeoPoint& p2, const CGeoPoint& p3, double bulge,
                     double x) {
    // The perpendicular bisector of the chord p2–p3, through its midpoint along the chord's
    // normal: vertical for a horizontal chord, horizontal for a vertical one.
    const CGeoPoint mid((p2.m_x + p3.m_x) / 2.0, (p2.m_y + p3.m_y) / 2.0);
    const CGeoLine bisector(mid,
                            CGeoPoint(mid.m_x + (p2.m_y - p3.m_y), mid.m_y + (p3.m_x - p2.m_x)));
    // The normal of the edge p1–p2 at p2.
    CGeoPoint normalEnd(p2.m_x, p2.m_y + 1.0);
    // An edge p1–p2 within 1e-5 of horizontal keeps the vertical normal; otherwise (p1.y−p2.y,
    // p2.x−p1.x) is perpendicular to it.
    if (std::fabs(p1.m_y - p2.m_y) >= 0.00001)
        normalEnd = CGeoPoint(p2.m_x + (p1.m_y - p2.m_y), p2.m_y + (p2.m_x - p1.m_x));
    const CGeoLine normal(p2, normalEnd);

    CGeoPoint centre;
    if (IntersectLines(bisector, normal, centre) != 1) {
        templates::ShowMessage("", kIntersectionErrorMessage);
        return kArcOrdinateError;
    }
    // Bulge 1 makes t infinite, so 1/t² is 0 and r is half the chord, a semicircle.
    const double t = 2.0 * bulge / (1.0 - bulge * bulge);
    const double r = 0.5 * Distance(p2, p3) * std::sqrt(1.0 + 1.0 / (t * t));
    const double dx = x - centre.m_x;
    // Clamping at zero makes an x beyond the radius give d=0, the centre's height.
    const double d = std::sqrt(std::fmax(r * r - dx * dx, 0.0));
    const double y1 = centre.m_y + d;
    const double y2 = centre.m_y - d;
    // When y1 lies outside the end heights or on one of them, the product is non-negative and the
    // other root y2 is taken.
    return (y1 - p3.m_y) * (y1 - p2.m_y) >= 0.0 ? y2 : y1;
}

bool NearlyEqual(double a, double b) {
    // This tolerance, 2e-5, is wider than kEps.
    return std::fabs(a - b) < 0.00002;
}

int MinInt(int a, int b) {
    return a < b ? a : b;
}

double MaxDouble(double a, double b) {
    return a > b ? a : b;
}

double AbsDouble(double a) {
    return std::fabs(a);
}

bool operator==(const CGeoPoint& a, const CGeoPoint& b) {
    return std::fabs(a.m_x - b.m_x) < kEps && std::fabs(a.m_y - b.m_y) < kEps;
}

bool operator==(const CGeoTaggedPoint& a, const CGeoTaggedPoint& b) {
    return static_cast<const CGeoPoint&>(a) == static_cast<const CGeoPoint&>(b) &&
           a.m_nTag == b.m_nTag;
}

bool operator<(const CGeoTaggedPoint& a, const CGeoTaggedPoint& b) {
    // Heights within 1e-7 tie and fall back to x.
    if (std::fabs(a.m_y - b.m_y) < kEps)
        return a.m_x < b.m_x;
    return a.m_y < b.m_y;
}

bool NextCell(int lastRow, int lastColumn, int& row, int& column) {
    // A column past the last is not a cell: false, nothing changes.
    if (column > lastColumn)
        return false;
    if (column < lastColumn) {
        ++column;
    } else if (row < lastRow) {
        ++row;
        column = 1;
    }
    return true;
}

bool PrevCell(int /*lastRow*/, int lastColumn, int& row, int& column) {
    if (column < 1)
        return false;
    if (column > 1) {
        --column;
    } else if (row > 1) {
        --row;
        column = lastColumn;
    } else {
        // Column 1 of row 1 or of a row below 1 resets to (1, 1).
        row = column = 1;
    }
    return true;
}

bool NextRow(int lastRow, int& row, int& /*column*/) {
    // The column is not read or changed.
    if (row > lastRow)
        return false;
    if (row < lastRow)
        ++row;
    return true;
}

bool PrevRow(int& row, int& /*column*/) {
    if (row < 1)
        return false;
    // Row 1 stays where it is, yet the result is true.
    if (row >= 2)
        --row;
    return true;
}

}  // namespace section
