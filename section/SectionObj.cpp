/*
 * Implements the section object's operations over the template data. It copies a template's
 * elements into a section, looks up parameters and polygons, and evaluates template formulas into
 * metre geometry that is then scaled into integer drawing points. It also closes node lines into a
 * polygon, samples arcs, and draws through a wrapper that keeps the caller's pen. SyncGeometry
 * runs at the start of each method that indexes the parallel geometry lists, so entry i stays with
 * element i. DrawOutline rebuilds the integer points itself before drawing.
 */
#include "section/SectionObj.h"

#include <cmath>

namespace section {
namespace {

// Passes every drawing call on but keeps the pen the caller selected: the elements of this
// program draw with the device context's pen.
class KeepPenDC : public CDC {
  public:
    // The wrapper holds the context without owning it, so it must not outlive `dc`.
    explicit KeepPenDC(CDC* dc) : m_dc(dc) {}
    int SetROP2(int drawMode) override { return m_dc->SetROP2(drawMode); }
    // The pen is handed back without reaching the wrapped context, so the elements draw with
    // whatever pen the caller selected.
    templates::CPen SelectPen(const templates::CPen& pen) override { return pen; }
    void MoveTo(int x, int y) override { m_dc->MoveTo(x, y); }
    void LineTo(int x, int y) override { m_dc->LineTo(x, y); }
    void AngleArc(int x, int y, int radius, float startAngle, float sweepAngle) override {
        m_dc->AngleArc(x, y, radius, startAngle, sweepAngle);
    }
    void Polyline(const templates::CPoint* points, int count) override {
        m_dc->Polyline(points, count);
    }

  private:
    CDC* m_dc;
};

// This truncates toward zero, so 3.7 gives 3 and −3.7 gives −3. Values beyond the int32 range are
// clamped.
std::int32_t Truncated(double v) {
    // The comparison fails only for NaN, which becomes 0 rather than reaching an undefined
    // conversion.
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<std::int32_t>(v);
}

}  // namespace

COrnavObj::COrnavObj(const templates::COrnavObj& libraryTemplate)
    : templates::COrnavObj(libraryTemplate) {
    // After the base copy, the geometry lists are lengthened to match the copied element lists.
    SyncGeometry();
}

void COrnavObj::SyncGeometry() {
    m_listLineGeo.resize(m_listLine.size());
    m_listArcGeo.resize(m_listArc.size());
    m_listPolygonGeo.resize(m_listPolygon.size());
}

void COrnavObj::CopyFromTemplate(const COrnavObj& t) {
    // Aligning first matters because the loops below append one geometry entry per appended
    // element. Any earlier mismatch would shift every new pair.
    SyncGeometry();
    m_nType1 = t.m_nType1;
    m_nType2 = t.m_nType2;
    m_dScale = t.m_dScale;
    for (const CCrossParam& p : t.m_listParam)
        m_listParam.push_back(p);
    for (std::size_t i = 0; i < t.m_listPolygon.size(); ++i) {
        m_listPolygon.push_back(t.m_listPolygon[i]);
        CPolygonGeometry geometry;
        if (i < t.m_listPolygonGeo.size())
            for (const CGeoPoint& p : t.m_listPolygonGeo[i].m_listGeoPoint)
                geometry.m_listGeoPoint.emplace_back(p.m_x, p.m_y);
        m_listPolygonGeo.push_back(std::move(geometry));
    }
    for (std::size_t i = 0; i < t.m_listLine.size(); ++i) {
        m_listLine.push_back(t.m_listLine[i]);
        // A template with fewer geometry entries than lines gets default geometry for the rest.
        m_listLineGeo.push_back(i < t.m_listLineGeo.size() ? t.m_listLineGeo[i] : CLineGeometry{});
    }
    for (std::size_t i = 0; i < t.m_listArc.size(); ++i) {
        m_listArc.push_back(t.m_listArc[i]);
        m_listArcGeo.push_back(i < t.m_listArcGeo.size() ? t.m_listArcGeo[i] : CArcGeometry{});
    }
    m_strTopWidth = t.m_strTopWidth;
    m_strBottomWidth = t.m_strBottomWidth;
    m_strHeight = t.m_strHeight;
}

// A parameter whose real value is −1.0 cannot be told apart from a missing one.
double COrnavObj::GetParamValue(std::string_view name) const {
    for (const CCrossParam& p : m_listParam)
        if (p.m_strName == name)
            return p.m_dValue;
    return -1.0;
}

int COrnavObj::FindPolygon(int polygonNo) const {
    for (std::size_t i = 0; i < m_listPolygonGeo.size() && i < m_listPolygon.size(); ++i)
        if (m_listPolygonGeo[i].m_nPolygonNo == polygonNo)
            return static_cast<int>(i);
    return -1;
}

int COrnavObj::AddPolygon(int polygonNo) {
    // Syncing first makes the new geometry entry land at the same index as the new polygon.
    SyncGeometry();
    m_listPolygon.emplace_back();
    CPolygonGeometry geometry;
    geometry.m_nPolygonNo = polygonNo;
    m_listPolygonGeo.push_back(std::move(geometry));
    return static_cast<int>(m_listPolygon.size()) - 1;
}

void COrnavObj::Draw(double scale, CDC* dc, bool useValue) {
    dc->SetROP2(templates::R2_COPYPEN);
    // This evaluates the integer drawing data before anything is drawn.
    Evaluate(scale, useValue);
    KeepPenDC keepPen(dc);
    for (const CCrossLine& line : m_listLine)
        line.Draw(&keepPen);
    for (const CCrossArc& arc : m_listArc)
        arc.Draw(&keepPen);
    for (const CCrossPolygon& polygon : m_listPolygon)
        polygon.Draw(&keepPen);
}

void COrnavObj::DrawOutline(double scale, CDC* dc) {
    dc->SetROP2(templates::R2_COPYPEN);
    UpdatePointsFromGeometry(scale);
    KeepPenDC keepPen(dc);
    for (const CCrossPolygon& polygon : m_listPolygon)
        polygon.Draw(&keepPen);
}

void COrnavObj::EvaluateGeometry(double scale, bool useValue) {
    SyncGeometry();
    // useValue is handed on to the substitution that replaces parameter names in every formula
    // below.
    const templates::CParamSubstitution substitute(m_listParam, useValue);
    const auto value = [&](const std::string& formula) {
        return EvaluateFormula(substitute(formula));
    };
    m_dTopWidth = value(m_strTopWidth) / scale;
    m_dBottomWidth = value(m_strBottomWidth) / scale;
    m_dHeight = value(m_strHeight) / scale;
    for (std::size_t i = 0; i < m_listLine.size(); ++i) {
        const CCrossLine& line = m_listLine[i];
        CLineGeometry& g = m_listLineGeo[i];
        g.m_ptStart = CGeoPoint(value(line.m_strStartX) / scale, value(line.m_strStartY) / scale);
        g.m_ptEnd = CGeoPoint(value(line.m_strEndX) / scale, value(line.m_strEndY) / scale);
    }
    for (std::size_t i = 0; i < m_listArc.size(); ++i) {
        CCrossArc& arc = m_listArc[i];
        CArcGeometry& g = m_listArcGeo[i];
        g.m_dCenterX = value(arc.m_strCenterX) / scale;
        g.m_dCenterY = value(arc.m_strCenterY) / scale;
        g.m_dRadius = value(arc.m_strRadius) / scale;
        // The integer copies go through Truncated, so NaN or out-of-range metres give 0 or a
        // clamped value instead of an undefined conversion.
        arc.m_nCenterX = Truncated(g.m_dCenterX);
        arc.m_nCenterY = Truncated(g.m_dCenterY);
        arc.m_nRadius = Truncated(g.m_dRadius);
        // Angles are evaluated in degrees and are not divided by the scale.
        arc.m_dStartAngle = value(arc.m_strStartAngle);
        arc.m_dEndAngle = value(arc.m_strEndAngle);
    }
    for (std::size_t i = 0; i < m_listPolygon.size(); ++i) {
        CCrossPolygon& polygon = m_listPolygon[i];
        std::vector<CGeoPoint>& points = m_listPolygonGeo[i].m_listGeoPoint;
        // The points are cleared so that the count set below matches the formulas.
        points.clear();
        for (const CPointFormula& f : polygon.m_listFormula)
            points.emplace_back(value(f.m_strX) / scale, value(f.m_strY) / scale);
        polygon.m_nPointCount = static_cast<std::int32_t>(points.size());
    }
}

void COrnavObj::UpdatePointsFromGeometry(double scale) {
    SyncGeometry();
    for (std::size_t i = 0; i < m_listPolygon.size(); ++i) {
        CCrossPolygon& polygon = m_listPolygon[i];
        polygon.m_listPoint.clear();
        for (const CGeoPoint& p : m_listPolygonGeo[i].m_listGeoPoint)
            polygon.m_listPoint.push_back({Scaled(p.m_x, scale), Scaled(p.m_y, scale)});
        polygon.m_nPointCount = static_cast<std::int32_t>(polygon.m_listPoint.size());
    }
}

void COrnavObj::BuildNodeLinePolygon() {
    // Only node-line sections are built this way.
    if (m_nKind != kKindNodeLines)
        return;
    const std::size_t n = m_listNodeLines.size();
    // The right-hand vertex of line i goes to slot i and its mirror to slot 2n−1−i. With m_dHeight
    // 1.5, lines of width 4 at 0 and width 2 at 1.5 give (2,−0.75), (1,0.75), (−1,0.75),
    // (−2,−0.75).
    std::vector<CGeoPoint> vertices(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const CNodeLine& line = m_listNodeLines[i];
        const double x = (line.m_dAddedWidth + line.m_dWidth) / 2.0;
        const double y = line.m_dBottomDistance - m_dHeight / 2.0;
        vertices[i] = CGeoPoint(x, y);
        vertices[2 * n - 1 - i] = CGeoPoint(-x, y);
    }
    // The points list is fetched only after AddPolygon, whose appends could move the list's
    // storage.
    const int index = AddPolygon(1);
    std::vector<CGeoPoint>& points =
        m_listPolygonGeo[static_cast<std::size_t>(index)].m_listGeoPoint;
    for (std::size_t i = 0; i < 2 * n; ++i) {
        points.push_back(vertices[i]);
        points.back().m_nNo = static_cast<int>(i) + 1;
    }
    // An empty node-line list gives a polygon with no points and no closing copy.
    if (n > 0) {
        points.push_back(vertices[0]);
        points.back().m_nNo = static_cast<int>(2 * n) + 1;
    }
    m_listPolygon[static_cast<std::size_t>(index)].m_nPointCount = static_cast<std::int32_t>(2 * n);
}

std::vector<CGeoPoint> COrnavObj::ArcPoints(std::size_t i) const {
    std::vector<CGeoPoint> points;
    // An index outside either list gives no points.
    if (i >= m_listArc.size() || i >= m_listArcGeo.size())
        return points;
    const CCrossArc& arc = m_listArc[i];
    const CArcGeometry& g = m_listArcGeo[i];
    for (int k = 0; k <= 8; ++k) {
        // m_dEndAngle serves as the sweep. For example, start 0 and end 90 put k=4 at 45°.
        const double theta = (arc.m_dStartAngle + k * arc.m_dEndAngle / 8.0) * kArcPointRadians;
        points.emplace_back(g.m_dCenterX + g.m_dRadius * std::cos(theta),
                            g.m_dCenterY + g.m_dRadius * std::sin(theta));
    }
    return points;
}

}  // namespace section
