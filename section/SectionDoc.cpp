#include "section/SectionDoc.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace section {
namespace {

constexpr double kEps = 1e-7;

}  // namespace

CSectionDoc::CSectionDoc() = default;
CSectionDoc::~CSectionDoc() = default;

// ---- Lookups -------------------------------------------------------------------------------
COrnavObj* CSectionDoc::FindTemplate(int type1, int type2) const {
    for (const auto& t : m_listTemplates)
        if (t->m_nType1 == static_cast<std::uint32_t>(type1) &&
            t->m_nType2 == static_cast<std::uint32_t>(type2))
            return t.get();
    return nullptr;
}

int CSectionDoc::CountTemplates(int type1) const {
    return static_cast<int>(std::count_if(
        m_listTemplates.begin(), m_listTemplates.end(),
        [&](const auto& t) { return t->m_nType1 == static_cast<std::uint32_t>(type1); }));
}

COrnavObj* CSectionDoc::FindSection(int sectionNo) const {
    for (const auto& s : m_listSections)
        if (s->m_nSectionNo == sectionNo)
            return s.get();
    return nullptr;
}

std::string CSectionDoc::GetTemplateName(int type1, int type2) const {
    const COrnavObj* t = FindTemplate(type1, type2);
    return t ? t->m_strName : std::string();
}

void CSectionDoc::GetBitmapSize(double& width, double& height) const {
    width = height = 0.0;
    const COrnavObj* t = FindTemplate(m_nCurType1, m_nCurType2);
    templates::BITMAP bm;
    if (!t || !t->m_bitmap.HasBitmap() || t->m_bitmap.GetBitmap(&bm) == 0)
        return;
    width = bm.bmWidth;
    height = bm.bmHeight;
}

// ---- Crossings -----------------------------------------------------------------------------
void CSectionDoc::ClearCuts() {
    m_listCuts.clear();
    m_listLevelsCut.clear();
}

bool CSectionDoc::IsLevelCut(const CGeoPoint& point) const {
    return std::any_of(m_listCuts.begin(), m_listCuts.end(),
                       [&](const CGeoTaggedPoint& c) { return CGeoPoint(c) == point; });
}

void CSectionDoc::InsertCut(const CGeoTaggedPoint& point, bool repeat) {
    if (!repeat && std::find(m_listCuts.begin(), m_listCuts.end(), point) != m_listCuts.end())
        return;
    // After every entry that does not come after it: equal entries keep their order.
    const auto at = std::upper_bound(m_listCuts.begin(), m_listCuts.end(), point);
    m_listCuts.insert(at, point);
}

void CSectionDoc::CutSegment(const CGeoPoint& p, const CGeoPoint& q, double level) {
    CGeoPoint x;
    if (CutSegmentAtLevel(p, q, level, x) != 1)
        return;
    if (x.m_y != p.m_y && x.m_y != q.m_y) {
        InsertCut(CGeoTaggedPoint(x.m_x, x.m_y, 0));
        InsertCut(CGeoTaggedPoint(x.m_x, x.m_y, 1));
        return;
    }
    const int tag = (p.m_y > x.m_y || q.m_y > x.m_y) ? 0 : 1;
    InsertCut(CGeoTaggedPoint(x.m_x, x.m_y, tag), true);
}

void CSectionDoc::CutElementsAtLevel(const COrnavObj& t, const CGeoPoint& point) {
    const double level = point.m_y;
    if (std::any_of(m_listLevelsCut.begin(), m_listLevelsCut.end(),
                    [&](double y) { return std::fabs(y - level) < kEps; }))
        return;
    m_listLevelsCut.push_back(level);
    // Segments that end on the level, so that an edge drawn twice (a polygon and a line
    // along the same edge, or the same line twice) counts once: its end point would
    // otherwise be counted once per drawing and pair with itself.
    std::vector<std::pair<CGeoPoint, CGeoPoint>> endingHere;
    const auto cut = [&](const CGeoPoint& p, const CGeoPoint& q) {
        if (std::fabs(p.m_y - level) < kEps || std::fabs(q.m_y - level) < kEps) {
            const bool seen =
                std::any_of(endingHere.begin(), endingHere.end(), [&](const auto& segment) {
                    return (segment.first == p && segment.second == q) ||
                           (segment.first == q && segment.second == p);
                });
            if (seen)
                return;
            endingHere.emplace_back(p, q);
        }
        CutSegment(p, q, level);
    };
    for (const CLineGeometry& line : t.m_listLineGeo)
        cut(line.m_ptStart, line.m_ptEnd);
    for (std::size_t i = 0; i < t.m_listArc.size(); ++i) {
        const std::vector<CGeoPoint> points = t.ArcPoints(i);
        for (std::size_t k = 1; k < points.size(); ++k)
            cut(points[k - 1], points[k]);
    }
    for (const CPolygonGeometry& polygon : t.m_listPolygonGeo)
        for (std::size_t k = 1; k < polygon.m_listGeoPoint.size(); ++k)
            cut(polygon.m_listGeoPoint[k - 1], polygon.m_listGeoPoint[k]);
}

void CSectionDoc::CutAtVertexLevels(const COrnavObj& t) {
    ClearCuts();
    const auto visit = [&](const CGeoPoint& p) {
        if (!IsLevelCut(p))
            CutElementsAtLevel(t, p);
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
}

// Walks the crossings level by level, bottom up. Per level the width above (tag 0) and the
// width below (tag 1) are the sums of the intervals between the first and second, third and
// fourth, ... crossings of that tag from left to right. Closing a level appends one node line
// when both widths agree; otherwise the width below and then the width above (a step gives
// two node lines at one height), except at the bottom, which has nothing below. After the
// last level the width below the top is appended.
void CSectionDoc::NodeLinesFromPolygons(int sectionNo) {
    if (COrnavObj* s = FindSection(sectionNo))
        NodeLinesFromPolygons(*s);
}

void CSectionDoc::NodeLinesFromPolygons(COrnavObj& section) {
    const int sectionNo = section.m_nSectionNo;
    COrnavObj* s = &section;
    s->m_listNodeLines.clear();
    int k = 1;
    const auto append = [&](double height, double width) {
        CNodeLine line;
        line.m_dBottomDistance = height;
        line.m_dAddedWidth = 0.0;
        line.m_dWidth = width;
        line.m_nIndex = k++;
        line.m_nSectionNo = sectionNo;
        s->m_listNodeLines.push_back(line);
    };

    double h0 = 0.0;
    double above = 0.0;
    double below = 0.0;
    const CGeoTaggedPoint* pending[2] = {nullptr, nullptr};
    const double y0 = m_listCuts.empty() ? 0.0 : m_listCuts.front().m_y;
    for (const CGeoTaggedPoint& cut : m_listCuts) {
        const double h = cut.m_y - y0;
        if (!NearlyEqual(h0, h)) {
            if (NearlyEqual(above, below)) {
                append(h0, above);
            } else {
                if (!NearlyEqual(h0, 0.0))
                    append(h0, below);
                append(h0, above);
            }
            above = below = 0.0;
            pending[0] = pending[1] = nullptr;
        }
        const int tag = cut.m_nTag == 0 ? 0 : 1;
        double& width = tag == 0 ? above : below;
        if (pending[tag]) {
            width += cut.m_x - pending[tag]->m_x;
            pending[tag] = nullptr;
        } else {
            pending[tag] = &cut;
        }
        h0 = h;
    }
    append(h0, below);

    s->m_strComposite = "否";
    s->m_nNodeCountBefore = 0;
    s->m_nNodeCountAfter = k - 1;
    s->m_dTopWidth = s->m_dTopCalcWidth = below;
    s->m_dHeight = h0;
    s->m_dBottomWidth = s->m_dBottomCalcWidth = s->m_listNodeLines.front().m_dWidth;
}

void CSectionDoc::DeriveTemplateNodeLines(int sectionNo) {
    if (COrnavObj* s = FindSection(sectionNo))
        DeriveTemplateNodeLines(*s);
}

void CSectionDoc::DeriveTemplateNodeLines(COrnavObj& section) {
    COrnavObj* s = &section;
    COrnavObj* t = FindTemplate(static_cast<int>(s->m_nType1), static_cast<int>(s->m_nType2));
    if (!t)
        return;
    const std::size_t n = std::min(s->m_listParam.size(), t->m_listParam.size());
    for (std::size_t i = 0; i < n; ++i)
        t->m_listParam[i].m_dValue = s->m_listParam[i].m_dValue;
    t->EvaluateGeometry(1.0, true);
    CutAtVertexLevels(*t);
    NodeLinesFromPolygons(*s);
}

}  // namespace section
