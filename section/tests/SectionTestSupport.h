#pragma once
// Small builders of sections and templates for the section core's tests.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "section/SectionDoc.h"

namespace section::testing {

// A polygon from its points, as geometry of a new polygon of `obj`.
inline void AddPolygon(COrnavObj& obj, int number,
                       const std::vector<std::pair<double, double>>& points) {
    const int index = obj.AddPolygon(number);
    int no = 1;
    for (const auto& [x, y] : points) {
        CGeoPoint p(x, y);
        p.m_nNo = no++;
        obj.m_listPolygonGeo[static_cast<std::size_t>(index)].m_listGeoPoint.push_back(p);
    }
}

// An arc with its geometry (metres, degrees).
inline void AddArc(COrnavObj& obj, double cx, double cy, double r, double start, double sweep) {
    CCrossArc arc;
    arc.m_dStartAngle = start;
    arc.m_dEndAngle = sweep;
    obj.m_listArc.push_back(arc);
    obj.SyncGeometry();
    obj.m_listArcGeo.back() = {cx, cy, r};
}

// A line with formulas.
inline CCrossLine Line(std::string x1, std::string y1, std::string x2, std::string y2) {
    CCrossLine line;
    line.m_strStartX = std::move(x1);
    line.m_strStartY = std::move(y1);
    line.m_strEndX = std::move(x2);
    line.m_strEndY = std::move(y2);
    return line;
}

inline CCrossParam Param(std::string name, double value) {
    CCrossParam p;
    p.m_strName = std::move(name);
    p.m_dDefault = value;
    p.m_dValue = value;
    return p;
}

// A new section of the document with that number and kind.
inline COrnavObj& AddSection(CSectionDoc& doc, int number, int kind) {
    auto s = std::make_unique<COrnavObj>();
    s->m_nSectionNo = number;
    s->m_nKind = kind;
    doc.m_listSections.push_back(std::move(s));
    return *doc.m_listSections.back();
}

// Node lines as (index, width, height), as the node-line tables list them.
struct NodeLine {
    int index;
    double width;
    double height;
};

}  // namespace section::testing
