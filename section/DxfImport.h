#pragma once
// Outlines of girder sections drawn in a CAD program: the closed polylines (LWPOLYLINE, or
// POLYLINE with its VERTEX entities; bit 1 of group 70 set) of the layer "截面" of a DXF text
// file become one polygon section of the document.
//
// The file is read as pairs of lines, a group code and its value, up to the end marker
// "0 / EOF" or to the end of the file. A polyline keeps its entries in file order: a vertex (groups
// 10 and 20) or the bulge (group 42) of the segment that starts at the vertex before it. The layer
// name is accepted as UTF-8 or GBK bytes. A file that is not a complete DXF text (a group code that
// is no integer, a number that does not read, a value missing, a polyline with another number
// of vertices than its group 90 counts, a file without its end marker that ends inside a
// section, as one cut short does) is refused with a message that names the line.
//
// Outlines that enclose no girder section are refused with the reason, as 保存 refuses them:
// a polyline without area (fewer than three distinct vertices, points on one line, no width
// or height in six decimals of a metre), one whose edges cross, two polylines that cross,
// one outside the outer outline, and node lines of no width or a section of no height.
//
// Sizes no girder section has are refused with a message naming the line: a coordinate
// beyond kDxfMaxCoordinate, an arc point beyond it, a section wider or higher than
// kDxfMaxSectionSize. The number of polylines and vertices is bounded only by the work of
// the node lines: an outline whose segments span the vertex heights more than
// kDxfMaxLevelSpans times (a zig-zag of some 2,000 vertices of distinct heights; a circle
// of 100,000 vertices stays far below) is refused, and so is one whose crossing check would
// weigh more than kDxfMaxEdgePairs pairs of edges (a comb of long slanted teeth; a circle of
// 100,000 vertices weighs some 100,000).

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "section/SectionDoc.h"

namespace section {

inline constexpr const char* kDxfReadErrorMessage = "读入数据出错!";

// Metres from the drawing's origin; the outline is moved to the origin afterwards.
inline constexpr double kDxfMaxCoordinate = 1.0e6;
// Metres of width and of height of the whole section (every polyline).
inline constexpr double kDxfMaxSectionSize = 100.0;
// Segment-height pairs the node-line derivation may weigh (CSectionDoc::CutAtVertexLevels).
inline constexpr std::size_t kDxfMaxLevelSpans = 1000000;
// Pairs of edges the crossing check may weigh (PolygonsRefusal).
inline constexpr std::size_t kDxfMaxEdgePairs = 4000000;

// "" when |v| is a number within kDxfMaxCoordinate, else what is wrong with it, naming it
// by `what` ("X 坐标 2e+06 超出 ±1e+06 m").
std::string CoordinateFault(const char* what, double v);
// "" when a section `width` wide and `height` high is within kDxfMaxSectionSize, else what is
// wrong with it ("截面宽 120 m，超过 100 m"; the width first).
std::string SectionSizeFault(double width, double height);

struct CDxfEntry {
    bool m_bBulge = false;
    double m_x = 0.0;  // a vertex
    double m_y = 0.0;
    double m_dBulge = 0.0;  // a bulge entry
    int m_nLine = 0;        // line of the file where the entry's group code stands
};

struct CDxfPolyline {
    std::vector<CDxfEntry> m_listEntries;
    int m_nLine = 0;  // line of its LWPOLYLINE
};

// What else a file holds, for the message when none of its polylines is taken.
struct CDxfContents {
    // Polylines not taken, by layer (UTF-8): (closed ones, open ones).
    std::map<std::string, std::pair<int, int>> otherPolylines;
    // Other entities by type (TEXT, LINE, ...).
    std::map<std::string, int> otherEntities;
    bool empty = false;  // no group at all
    int units = -1;      // $INSUNITS of the header (4 millimetres, 6 metres); -1 when none
};

// The accepted polylines of `text`: closed LWPOLYLINE entities, and closed POLYLINE entities
// with their VERTEX entities up to SEQEND (a spline's frame points left out), on the layer
// 截面. False with `error` (naming the line) when the text is no complete DXF file, or a
// polyline on the layer is a 3D polyline or mesh; a file without accepted polylines is not
// an error here. A binary DXF and UTF-16 text are refused as such; a UTF-8 byte-order mark
// and lines ending in CR alone are read. `contents`, when given, gets what else it holds.
bool ReadDxfPolylines(std::string_view text, std::vector<CDxfPolyline>& polylines,
                      std::string& error, CDxfContents* contents = nullptr);

// The point at t (0 start, 1 end) along the chord start → end of a DXF bulge arc, moved
// onto the arc: bulge = tan(θ/4) of the arc's angle θ, the arc to the right of the chord
// (seen from start to end) when the bulge is positive.
CGeoPoint BulgeArcPoint(const CGeoPoint& start, const CGeoPoint& end, double bulge, double t);

// The points of a polyline: vertices as they stand, every bulge entry replaced by seven
// points of its arc at j/8 along the chord (BulgeArcPoint, j = 1..7). An arc on the closing
// segment ends at the first vertex. False with `error` when an arc has no start or no end or
// an arc point lies beyond kDxfMaxCoordinate. `lines`, when given, gets the line of each
// point's entry.
bool DxfPolylinePoints(const CDxfPolyline& polyline, std::vector<CGeoPoint>& points,
                       std::string& error, std::vector<int>* lines = nullptr);

// Adds the polylines of the file as a new polygon section (number: the largest in use + 1),
// makes it the current section and derives its node lines. 1 when a section was added, 0
// otherwise (after a message that names the file: what was expected and what the file holds
// when nothing is taken, the units when the section is too large).
int ImportDxfOutline(CSectionDoc& doc, const std::filesystem::path& file);

}  // namespace section
