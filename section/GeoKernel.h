#pragma once
// The plane geometry kernel of the section designer: point and line entities, a point with a
// tag that the node-line derivation sorts, and free functions for distances, intersections,
// horizontal cuts and the ordinate of a drawing file's bulge arc. The tests of outlines (sides,
// crossings, area, inside) are the template library's (templates/PlaneGeometry.h), which
// the template checks use as well. Coordinates are doubles in
// metres, x to the right and y upward (windows flip y only when they draw).
//
// The same header holds the small numeric helpers and the cell-stepping functions of the
// parameter grid.

#include <cstdint>
#include <vector>

#include "templates/PlaneGeometry.h"

namespace section {

// The message shown when the construction lines of a bulge arc do not meet in one point.
inline constexpr const char* kIntersectionErrorMessage = "求交点出错!";
// ArcOrdinateAt's result in that case.
inline constexpr double kArcOrdinateError = 1000000000.0;

// Base of the geometry entities: a kind and four flag bytes.
class CGeoEntity {
  public:
    enum Kind { kPoint = 10, kLine = 20 };

    explicit CGeoEntity(int kind) : m_nKind(kind) {}
    virtual ~CGeoEntity() = default;

    std::uint8_t GetFlag() const { return m_bFlag; }
    void SetFlag(std::uint8_t v) { m_bFlag = v; }
    std::uint8_t GetMarked() const { return m_bMarked; }
    void SetMarked(std::uint8_t v) { m_bMarked = v; }
    std::uint8_t GetChanged() const { return m_bChanged; }
    void SetChanged(std::uint8_t v) { m_bChanged = v; }
    std::uint8_t GetSelected() const { return m_bSelected; }
    void SetSelected(std::uint8_t v) { m_bSelected = v; }

    int m_nKind;
    std::uint8_t m_bFlag = 0;
    std::uint8_t m_bChanged = 0;
    std::uint8_t m_bSelected = 0;
    std::uint8_t m_bMarked = 0;

  protected:
    CGeoEntity(const CGeoEntity&) = default;
    CGeoEntity& operator=(const CGeoEntity&) = default;
};

// A point in metres. Copies are whole (position, saved position, vertex number, flags), so
// points keep their numbers in containers; code that wants the position only, as the copy of
// a template's polygon does, constructs a new point from m_x and m_y.
class CGeoPoint : public CGeoEntity {
  public:
    CGeoPoint() : CGeoEntity(kPoint) {}
    CGeoPoint(double x, double y) : CGeoEntity(kPoint), m_x(x), m_y(y) {}
    CGeoPoint(const CGeoPoint&) = default;
    CGeoPoint& operator=(const CGeoPoint&) = default;
    ~CGeoPoint() override = default;

    // The position alone, for the outline tests of templates/PlaneGeometry.h.
    operator templates::PlanePoint() const { return {m_x, m_y}; }

    double m_x = 0.0;
    double m_y = 0.0;
    double m_x0 = 0.0;  // a saved position
    double m_y0 = 0.0;
    int m_nNo = 0;  // vertex number of a polygon section's point (截面坐标.坐标点编号)
};

// A crossing of an outline with a cut level. m_nTag is 0 where the outline goes on above
// the level from this point and 1 where it goes on below.
class CGeoTaggedPoint : public CGeoPoint {
  public:
    CGeoTaggedPoint() = default;
    CGeoTaggedPoint(double x, double y, int tag) : CGeoPoint(x, y), m_nTag(tag), m_dLevel(y) {}
    CGeoTaggedPoint(double x, double y, int tag, double level)
        : CGeoPoint(x, y), m_nTag(tag), m_dLevel(level) {}
    CGeoTaggedPoint(const CGeoTaggedPoint&) = default;
    CGeoTaggedPoint& operator=(const CGeoTaggedPoint&) = default;
    ~CGeoTaggedPoint() override = default;

    int m_nTag = 0;
    // The height of the cut that found it (metres): an end point on a level lies within 1e-7
    // of it, and crossings of levels closer together than the node lines' tolerance pair
    // only with those of their own level. Neither order nor equality looks at it.
    double m_dLevel = 0.0;
};

// A line through two points it owns.
class CGeoLine : public CGeoEntity {
  public:
    CGeoLine() : CGeoEntity(kLine) {}
    CGeoLine(const CGeoPoint& p, const CGeoPoint& q) : CGeoEntity(kLine), m_pt{p, q} {}
    ~CGeoLine() override = default;

    int m_nPointCount = 2;
    CGeoPoint m_pt[2];
};

// The positions of the points, in order.
std::vector<templates::PlanePoint> PlanePoints(const std::vector<CGeoPoint>& points);

// √((x₁−x₂)² + (y₁−y₂)²).
double Distance(const CGeoPoint& a, const CGeoPoint& b);

// The intersection of two lines. 1: one point, written to `out`; 0: parallel lines, `out`
// = (0, 0); 2: a line is degenerate (its two points equal) or the two lines have the same
// coefficients, `out` = the first line's first point.
int IntersectLines(const CGeoLine& first, const CGeoLine& second, CGeoPoint& out);

// The cut of segment p–q by the horizontal line at `level` (tolerance 1e-7). 2: the segment
// lies on the level (no point); 0: no cut; 1: one point, written to `out` (an end point
// itself when it lies on the level).
int CutSegmentAtLevel(const CGeoPoint& p, const CGeoPoint& q, double level, CGeoPoint& out);

// The ordinate at abscissa x of the arc of a drawing-file polyline from p2 to p3 with the
// given bulge, taken as tangent at p2 to the edge p1–p2 (p1 the vertex before p2). Of the two
// heights of the circle at x it gives the one between the end heights. A horizontal chord has
// a vertical bisector. An x farther from the centre than the radius gives the centre's
// height. When the construction lines do not meet in one point it shows
// kIntersectionErrorMessage and returns kArcOrdinateError.
double ArcOrdinateAt(const CGeoPoint& p1, const CGeoPoint& p2, const CGeoPoint& p3, double bulge,
                     double x);

// |a − b| < 0.00002.
bool NearlyEqual(double a, double b);
int MinInt(int a, int b);
double MaxDouble(double a, double b);
double AbsDouble(double a);

// Positions equal within 1e-7 in x and in y.
bool operator==(const CGeoPoint& a, const CGeoPoint& b);
// Positions equal within 1e-7 and equal tags.
bool operator==(const CGeoTaggedPoint& a, const CGeoTaggedPoint& b);
// Order of the crossing list: by y (differences below 1e-7 count as equal), then by x.
bool operator<(const CGeoTaggedPoint& a, const CGeoTaggedPoint& b);

// Cell stepping of the parameter grid. Rows and columns count from 1 without the fixed row
// and column. A function that has no result leaves row and column untouched and returns
// false.
// The next cell: along the row, then to column 1 of the next row; the last cell stays.
bool NextCell(int lastRow, int lastColumn, int& row, int& column);
// The previous cell: back along the row, then to the last column of the row above; (1, 1)
// stays. lastRow is not used.
bool PrevCell(int lastRow, int lastColumn, int& row, int& column);
// The cell below; the last row stays.
bool NextRow(int lastRow, int& row, int& column);
// The cell above; row 1 stays.
bool PrevRow(int& row, int& column);

}  // namespace section
