#pragma once
// Plane geometry of outlines shared by the template library's checks and the section
// designer: which side of a line a point lies on, whether two segments cross or meet, the
// area of a closed polygon and whether a point lies inside one. Coordinates are doubles in
// any one unit, x to the right and y upward; a closed polygon repeats its first point at the
// end.

#include <vector>

namespace templates {

struct PlanePoint {
    double x = 0.0;
    double y = 0.0;
};

// (a − o) × (b − o): twice the signed area of the triangle o, a, b; positive when b lies
// to the left of the line o→a.
double Cross(const PlanePoint& o, const PlanePoint& a, const PlanePoint& b);

// A tolerance of the side test scaled to the lengths involved: the cross product counts as
// zero within 1e-9 · |oa| · |ob|.
inline constexpr double kScaledTolerance = -1.0;

// The side of b against the line o→a: +1 left, −1 right, 0 on it, where |Cross| is within
// `tolerance` (kScaledTolerance: within 1e-9 · |oa| · |ob|).
int Side(const PlanePoint& o, const PlanePoint& a, const PlanePoint& b,
         double tolerance = kScaledTolerance);

// Whether segments a–b and c–d cross at a point inside both: each has the other's ends
// strictly on both sides (touching and overlapping do not count).
bool SegmentsCross(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c,
                   const PlanePoint& d, double tolerance = kScaledTolerance);

// Whether p lies on the closed segment a–b, within `tolerance` of its line and of its box.
bool OnSegment(const PlanePoint& p, const PlanePoint& a, const PlanePoint& b, double tolerance);

// Whether the closed segments a–b and c–d have a point in common (within `tolerance`):
// they cross, or an end of one lies on the other.
bool SegmentsMeet(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c,
                  const PlanePoint& d, double tolerance);

// Whether segments a–b and c–d lie on one line (scaled side test) and share a piece of it
// longer than a millionth of the shorter one.
bool OverlapAlongALine(const PlanePoint& a, const PlanePoint& b, const PlanePoint& c,
                       const PlanePoint& d);

// The signed area of a closed polygon: positive when it runs anticlockwise.
double SignedArea(const std::vector<PlanePoint>& p);

// Whether q lies inside the closed polygon p (a ray to the right crosses its edges an odd
// number of times), or within `onEdge` of one of its edges (never when onEdge is negative).
bool Inside(const std::vector<PlanePoint>& p, const PlanePoint& q, double onEdge = -1.0);

}  // namespace templates
