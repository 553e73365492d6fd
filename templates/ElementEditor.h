#pragma once
// What the parameter and element dialogs do, without windows: the entry texts of their list
// boxes and the edits behind their buttons. An editor works on the current template of its
// library, looked up again for every call, or (the point list) on one polygon. Texts go in
// and out as UTF-8; the template keeps them as GBK.
//
// A formula that gives no value (a parameter not defined yet, a syntax error, no text) is
// stored all the same and evaluates to 0, so that elements can be entered before the
// parameters they use. A parameter name with a blank, a default that is
// no number or a text outside GBK is refused: a refusal throws EditError with the message
// for the user and changes nothing.

#include <memory>
#include <string>
#include <vector>

#include "templates/OrnavDoc.h"

namespace templates {

enum class ElementKind {
    Param,    // fields: name, default
    Arc,      // fields: centre X, centre Y, start angle, second angle (sweep), radius
    Line,     // fields: start X, start Y, end X, end Y
    Polygon,  // fields: name
    Point,    // fields: X, Y (the formulas of one polygon vertex)
};

// The edit fields of one element, in the dialog's order (UTF-8).
using ElementFields = std::vector<std::string>;

// A polygon of a template, as a point list refers to it: stale once a polygon or template
// has been deleted since.
struct PolygonRef {
    std::weak_ptr<COrnavObj> owner;
    int index = -1;
    std::uint64_t epoch = 0;
};

class CElementEditor {
  public:
    // Parameters, arcs, lines or polygons of the current template.
    CElementEditor(COrnavDoc& doc, ElementKind kind);
    // The vertex formulas of one polygon.
    CElementEditor(COrnavDoc& doc, PolygonRef polygon);

    ElementKind Kind() const { return m_kind; }
    // Whether there is a list to work on (a current template; a polygon still there).
    bool HasOwner() const;
    // The template whose list this is; null when none.
    COrnavDoc::TypePtr Owner() const;
    // One text per element, in list order.
    std::vector<std::string> Entries() const;
    int Count() const;
    // The fields of element `index`.
    ElementFields Fields(int index) const;

    // The buttons. False when there is nothing to work on (no current template, an index
    // outside the list); EditError for refused input.
    bool Append(const ElementFields& fields);
    bool Replace(int index, const ElementFields& fields);
    bool InsertBefore(int index, const ElementFields& fields);  // points and parameters
    bool Delete(int index);
    bool DeleteAll();
    // The polygon dialog's 修改名称.
    bool RenamePolygon(int index, const std::string& utf8Name);
    // The polygon at `index`, for a point list.
    PolygonRef PolygonAt(int index) const;

    // The parameter dialog's 计算: the three outline formulas (top width, bottom width,
    // height) become the template's, which is evaluated at scale 1.0 with the defaults.
    // False without a current template.
    bool Calculate(const std::string& top, const std::string& bottom, const std::string& height);
    // "{ %.2f}" of the template's top width, bottom width and height.
    std::vector<std::string> OutlineResults() const;
    // The template's three outline formulas (UTF-8).
    std::vector<std::string> OutlineFormulas() const;

    // The entry text of a parameter, arc, line, polygon and point.
    static std::string Entry(const CCrossParam& p);
    static std::string Entry(const CCrossArc& a);
    static std::string Entry(const CCrossLine& l);
    static std::string Entry(const CCrossPolygon& p);
    static std::string Entry(const CPointFormula& f);

  private:
    CCrossPolygon* Polygon() const;
    void Store(int index, const ElementFields& fields, int mode);

    COrnavDoc& m_doc;
    ElementKind m_kind;
    PolygonRef m_polygon;
};

}  // namespace templates
