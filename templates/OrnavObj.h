#pragma once
// The cross-section template: a named, parametric girder cross-section with parameters
// (name, default, value), three outline formulas (top width, bottom width, overall height),
// drawing elements whose coordinates are formulas over the parameters (arcs, straight lines,
// polygons) and a picture.
//
// Texts (names and formulas) are kept as the GBK bytes a template library stores, so a
// library reads and writes back byte for byte; show them with vantry::GbkToUtf8Lossy. In a
// formula a parameter is referred to as #name#, exact and case-sensitive.
//
// Evaluated values are a cache of the last evaluation: coordinates and radii are
// S(v) = v × m_dScale / scale truncated toward zero to a 32-bit integer (saturating for
// values beyond the range and for infinities; NaN gives 0); angles are degrees,
// counter-clockwise from the positive x axis, never scaled; the outline values are never
// scaled. A formula the evaluator rejects is worth 0.0. The library file stores the cached
// values as they stand.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "templates/BitmapFile.h"

namespace templates {

// Template categories (m_nType1) and their names in the template editor and the section
// designer.
enum TemplateCategory : std::uint32_t {
    kBoxGirder = 1,   // "箱形梁" / "箱形"
    kTGirder = 2,     // "T形梁" / "T形"
    kHollowSlab = 3,  // "空心板"
    kOther = 4,       // "其它"
};
// The editor's tab caption of a category (UTF-8); empty for a number outside 1..4.
std::string_view CategoryName(std::uint32_t type1);

struct CPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const CPoint&, const CPoint&) = default;
};

// The pen an element is drawn with.
struct CPen {
    int m_nStyle = 0;  // 0: solid
    int m_nWidth = 1;  // pixels
    COLORREF m_crColor = RGB(0, 0, 0);
};

constexpr int R2_COPYPEN = 13;

// A drawing surface in device pixels (x to the right, y downward). The window programs
// implement it over their painter; tests record the calls.
class CDC {
  public:
    virtual ~CDC() = default;
    // Sets the raster operation; returns the previous one.
    virtual int SetROP2(int drawMode) = 0;
    // Selects `pen` and returns the pen it replaces.
    virtual CPen SelectPen(const CPen& pen) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // A straight line from the current position to the start of the arc, then the arc of
    // the circle (x, y, radius) from startAngle through sweepAngle degrees (positive:
    // counter-clockwise as seen on the screen); the current position ends at the arc's end.
    virtual void AngleArc(int x, int y, int radius, float startAngle, float sweepAngle) = 0;
    // An open polyline through `count` points.
    virtual void Polyline(const CPoint* points, int count) = 0;
};

struct CCrossParam {
    std::string m_strName;    // written between "#" signs in formulas
    double m_dDefault = 0.0;  // default value (缺省值)
    double m_dValue = 0.0;    // the value an evaluation uses when asked for values
};

struct CCrossLine {
    std::int32_t m_nStartX = 0;
    std::int32_t m_nStartY = 0;
    std::string m_strStartX;
    std::string m_strStartY;
    std::int32_t m_nEndX = 0;
    std::int32_t m_nEndY = 0;
    std::string m_strEndX;
    std::string m_strEndY;

    void Draw(CDC* dc) const;
};

struct CCrossArc {
    std::int32_t m_nCenterX = 0;
    std::string m_strCenterX;
    std::int32_t m_nCenterY = 0;
    std::string m_strCenterY;
    double m_dStartAngle = 0.0;  // degrees
    std::string m_strStartAngle;
    double m_dEndAngle = 0.0;  // degrees; drawn as the sweep from the start angle
    std::string m_strEndAngle;
    std::int32_t m_nRadius = 0;
    std::string m_strRadius;

    void Draw(CDC* dc) const;
};

// The formulas of one polygon vertex.
struct CPointFormula {
    std::string m_strX;
    std::string m_strY;
};

struct CCrossPolygon {
    std::vector<CPoint> m_listPoint;  // evaluated vertices
    std::vector<CPointFormula> m_listFormula;
    std::int32_t m_nPointCount = 0;  // number of evaluated vertices
    std::string m_strName;           // may be empty

    // An open polyline through the evaluated vertices; nothing without vertices.
    void Draw(CDC* dc) const;
};

// Substitution of a parameter list into many formulas: the names are indexed once, so that
// a formula then costs its own length times its references, whatever the number of
// parameters. The result is that of COrnavObj::SubstituteParams.
class CParamSubstitution {
  public:
    // The list must outlive the substitution and stay unchanged while it is used.
    CParamSubstitution(const std::vector<CCrossParam>& params, bool useValue);
    std::string operator()(std::string_view formula) const;

  private:
    const std::vector<CCrossParam>& m_params;
    bool m_bUseValue;
    // List positions by name, ascending, for names without '#'; positions of names with one.
    std::unordered_map<std::string_view, std::vector<std::size_t>> m_byName;
    std::vector<std::size_t> m_withHash;
};

class COrnavObj {
  public:
    // Scale factor of the drawing coordinates.
    static constexpr double kDefaultScale = 10.0;

    // The formula with every #name# of a parameter replaced by its value (m_dValue when
    // useValue, else m_dDefault) written as "%f" (2.5 -> "2.500000"). Parameters are taken
    // in list order; a reference to no parameter stays in the text.
    std::string SubstituteParams(std::string_view formula, bool useValue) const;
    // The value of one substituted formula; 0.0 when the evaluator rejects it.
    static double EvaluateFormula(std::string_view text);
    // Evaluates the outline formulas, then every line, arc and polygon in list order.
    // scale must not be 0 (the callers pass 1.0 or a thumbnail scale).
    void Evaluate(double scale, bool useValue);
    // Evaluates, then draws every line, arc and polygon with a white pen 1 pixel wide.
    void Draw(double scale, CDC* dc, bool useValue);
    // Empties formulas, values and element lists and resets the scale; the name, category,
    // number and picture stay.
    void ClearContents();

    // S(v): an evaluated coordinate or radius.
    std::int32_t Scaled(double value, double scale) const;

    std::string m_strName;
    std::uint32_t m_nType1 = 0;  // category, TemplateCategory
    std::uint32_t m_nType2 = 0;  // number within the category, from 1 in list order
    std::vector<CCrossParam> m_listParam;
    std::vector<CCrossPolygon> m_listPolygon;
    std::vector<CCrossLine> m_listLine;
    std::vector<CCrossArc> m_listArc;
    double m_dTopWidth = 0.0;
    std::string m_strTopWidth;
    double m_dBottomWidth = 0.0;
    std::string m_strBottomWidth;
    double m_dHeight = 0.0;
    std::string m_strHeight;
    CBitmapFile m_bitmap;
    double m_dScale = kDefaultScale;

  private:
    double Value(std::string_view formula, bool useValue) const;
};

}  // namespace templates
