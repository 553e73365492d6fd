#pragma once
// The section designer's template and section object: a cross-section template of the
// template library (templates::COrnavObj: parameters, outline formulas, lines, arcs,
// polygons, picture, scale) plus what a girder section of a project needs: its number, how
// it is defined, the columns of its 截面信息 row, its node lines, and for every drawing
// element its geometry in metres, on which the node-line derivation works.
//
// Templates read from a library are objects of this class too; their section members keep
// their initial values.
//
// Geometry in metres: m_listLineGeo, m_listArcGeo and m_listPolygonGeo run parallel to
// m_listLine, m_listArc and m_listPolygon (entry i belongs to element i). Every operation of
// this class keeps them the same length; code that appends elements to the inherited lists
// directly calls SyncGeometry afterwards (AddPolygon does both). Coordinates are metres with
// y upward; an arc's point at angle θ (degrees, counter-clockwise from +x) is
// centre + r·(cos θ, sin θ). Windows flip y only when they draw.
//
// Texts: parameter names and formulas are GBK bytes as the library stores them (see
// templates/OrnavObj.h); m_strComposite is UTF-8 (it goes only to the database).

#include <string>
#include <string_view>
#include <vector>

#include "section/GeoKernel.h"
#include "templates/OrnavObj.h"

namespace section {

using templates::CCrossArc;
using templates::CCrossLine;
using templates::CCrossParam;
using templates::CCrossPolygon;
using templates::CDC;
using templates::CPointFormula;

// How a section is defined.
enum SectionKind {
    kKindUnset = -1,     // constructed, not yet read
    kKindTemplate = 0,   // a template instance: outline from the template's formulas
    kKindNodeLines = 1,  // only node lines are known; outline from BuildNodeLinePolygon
    kKindPolygon = 2,    // polygons given point by point (截面坐标, drawing-file import)
};

// One node line: a horizontal line of the section at which its width is known (m).
struct CNodeLine {
    double m_dBottomDistance = 0.0;  // 至下缘高度: height above the bottom edge
    double m_dAddedWidth = 0.0;      // 加浇宽度: width added by cast-in-place concrete
    double m_dWidth = 0.0;           // 初始宽度: width of the section at this height
    int m_nIndex = 0;                // 变宽点序号: from 1, counted from the bottom
    int m_nSectionNo = 0;            // the section that owns it
};

// Metre geometry of a line, an arc and a polygon.
struct CLineGeometry {
    CGeoPoint m_ptStart;
    CGeoPoint m_ptEnd;
};
struct CArcGeometry {
    double m_dCenterX = 0.0;
    double m_dCenterY = 0.0;
    double m_dRadius = 0.0;
};
struct CPolygonGeometry {
    std::vector<CGeoPoint> m_listGeoPoint;  // with their vertex numbers m_nNo
    int m_nPolygonNo = 0;                   // 截面坐标.多边形编号
};

// Degrees to radians for the points along an arc (slightly below π/180, used as it stands).
inline constexpr double kArcPointRadians = 0.017453292519444445;

class COrnavObj : public templates::COrnavObj {
  public:
    COrnavObj() = default;
    // A template of the library, with its section members at their initial values.
    explicit COrnavObj(const templates::COrnavObj& libraryTemplate);

    // Appends copies of every parameter, polygon (its points, geometry points by position,
    // formulas, count and name, not its number), line and arc of `t`, and takes its category,
    // number, scale and outline formulas. Neither the name, the picture, the outline values
    // nor any section member is copied.
    void CopyFromTemplate(const COrnavObj& t);

    // m_dValue of the first parameter of exactly that name (bytes, case counts); −1.0 when
    // there is none.
    double GetParamValue(std::string_view name) const;

    // Index of the first polygon with that number; −1 when there is none.
    int FindPolygon(int polygonNo) const;
    // Appends an empty polygon with that number; returns its index.
    int AddPolygon(int polygonNo);
    // Makes the geometry lists as long as the element lists (new entries empty).
    void SyncGeometry();

    // Evaluates (templates::COrnavObj::Evaluate), then draws every line, arc and polygon with
    // the pen selected in `dc` (this program selects none of its own).
    void Draw(double scale, CDC* dc, bool useValue);
    // Rebuilds the int points from the geometry and draws every polygon's polyline; lines and
    // arcs are not drawn. For node-line outlines and polygon sections.
    void DrawOutline(double scale, CDC* dc);
    // The metre counterpart of Evaluate (no m_dScale): outline values, line ends, arc centres
    // and radii are value / scale (the arcs' int members int(value / scale)), angles as
    // evaluated; every polygon's geometry points are rebuilt from its formulas.
    void EvaluateGeometry(double scale, bool useValue);
    // Rebuilds every polygon's int points from its geometry points, int(v · m_dScale / scale).
    void UpdatePointsFromGeometry(double scale);
    // For a node-line outline (kind 1) only: appends polygon 1 with the vertices of the node
    // lines, right side upward in list order, left side back down, and the first vertex again
    // to close it (m_nPointCount 2n). Other kinds are left alone.
    void BuildNodeLinePolygon();

    // The nine points of arc i at start + k·sweep/8, k = 0..8 (metres).
    std::vector<CGeoPoint> ArcPoints(std::size_t i) const;

    std::vector<CLineGeometry> m_listLineGeo;
    std::vector<CArcGeometry> m_listArcGeo;
    std::vector<CPolygonGeometry> m_listPolygonGeo;

    int m_nSectionNo = 0;  // 截面信息.截面类型编号
    int m_nKind = kKindUnset;
    double m_dTopCalcWidth = 0.0;     // 上缘计算宽度, m
    double m_dBottomCalcWidth = 0.0;  // 下缘计算宽度, m
    int m_nNodeCountAfter = 0;        // 组合后节线数
    int m_nNodeCountBefore = 0;       // 组合前节线数
    std::string m_strComposite;       // 组合截面: "是" or "否"
    std::vector<CNodeLine> m_listNodeLines;
    // The number under which the project last held this section (read or written); 0 for a
    // section made since. A section without parameters under another number than its own
    // holds no torsion dimensions of the project: those of the number belong to the section
    // it replaced.
    int m_nStoredNo = 0;
};

}  // namespace section
