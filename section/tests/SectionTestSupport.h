#pragma once
// Small builders of sections and templates for the section core's tests.

#include <cstring>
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

// The crossings of `t` cut level by level as the list was first built: every line end and
// start, arc point and polygon point in turn, each cut unless the list holds a crossing at
// its position. CutAtVertexLevels must give exactly this list.
inline std::vector<CGeoTaggedPoint> CutsLevelByLevel(CSectionDoc& doc, const COrnavObj& t) {
    doc.ClearCuts();
    const auto visit = [&](const CGeoPoint& p) {
        if (!doc.IsLevelCut(p))
            doc.CutElementsAtLevel(t, p);
    };
    for (const CLineGeometry& line : t.m_listLineGeo) {
        visit(line.m_ptEnd);
        visit(line.m_ptStart);
    }
    for (std::size_t i = 0; i < t.m_listArc.size(); ++i)
        for (const CGeoPoint& p : t.ArcPoints(i))
            visit(p);
    for (const CPolygonGeometry& polygon : t.m_listPolygonGeo)
        for (const CGeoPoint& p : polygon.m_listGeoPoint)
            visit(p);
    return doc.Cuts();
}

// The first difference of two crossing lists (position bit for bit, tag); "" when equal.
inline std::string CutsDiffer(const std::vector<CGeoTaggedPoint>& a,
                              const std::vector<CGeoTaggedPoint>& b) {
    if (a.size() != b.size())
        return "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i].m_x, &b[i].m_x, sizeof(double)) != 0 ||
            std::memcmp(&a[i].m_y, &b[i].m_y, sizeof(double)) != 0 || a[i].m_nTag != b[i].m_nTag)
            return "crossing " + std::to_string(i);
    return "";
}

}  // namespace section::testing
