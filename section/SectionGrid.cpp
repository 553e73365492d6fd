#include "section/SectionGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>

#include "platform/Gbk.h"
#include "platform/NumberText.h"
#include "section/DxfImport.h"
#include "templates/FormulaEvaluator.h"
#include "templates/OrnavDoc.h"
#include "templates/PlaneGeometry.h"

namespace section {

std::string FormatValue(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

const std::string& CSectionGrid::Cell(int row, int col) const {
    static const std::string empty;
    if (row < 0 || row >= Rows() || col < 0 || col >= m_nCols)
        return empty;
    return m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

bool CSectionGrid::SetCellValue(int row, int col, const std::string& text) {
    const std::optional<double> v = vantry::TextToNumber(text);
    if (row < 1 || row >= Rows() || col < 1 || col >= m_nCols || !v)
        return false;
    m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
        FormatValue(static_cast<float>(*v));
    m_pages[m_nPage].dirty = true;
    return true;
}

void CSectionGrid::SetColumnCaptions() {
    const COrnavObj* s = m_doc.FindSection(m_doc.m_nCurSection);
    std::vector<std::string> captions;
    if (m_nPage == 1) {
        captions = {"变宽点序号", "初始宽度", "加浇宽度", "至下缘高度"};
        m_widths = {1200, 800, 800, 800};
    } else if (!s || s->m_nKind == kKindTemplate) {
        captions = {"尺寸参数", "值(m)"};
        m_widths = {1600, 1200};
    } else if (s->m_nKind == kKindPolygon) {
        captions = {"多边形编号", "坐标点编号", "X坐标", "Y坐标"};
        m_widths = {1200, 1200, 800, 800};
    } else {
        return;
    }
    m_nCols = static_cast<int>(captions.size());
    m_cells.assign(1, captions);
}

void CSectionGrid::AddRow(std::vector<std::string> row) {
    row.resize(static_cast<std::size_t>(m_nCols));
    m_cells.push_back(std::move(row));
}

void CSectionGrid::FillGrid() {
    SetColumnCaptions();
    m_cells.resize(1);
    const COrnavObj* s = m_doc.FindSection(m_doc.m_nCurSection);
    if (s) {
        if (m_nPage == 1) {
            for (const CNodeLine& n : s->m_listNodeLines)
                AddRow({std::to_string(n.m_nIndex), FormatValue(n.m_dWidth),
                        FormatValue(n.m_dAddedWidth), FormatValue(n.m_dBottomDistance)});
        } else if (s->m_nKind == kKindTemplate) {
            m_doc.m_nCurType1 = s->m_nType1;
            m_doc.m_nCurType2 = s->m_nType2;
            if (m_onShowTemplate) {
                m_bFilling = true;
                m_onShowTemplate(s->m_nType1, s->m_nType2);
                m_bFilling = false;
            }
            SetColumnCaptions();
            m_nCols = 2;
            m_cells.resize(1);
            for (const CCrossParam& p : s->m_listParam)
                AddRow({vantry::GbkToUtf8Lossy(p.m_strName), FormatValue(p.m_dValue)});
        } else if (s->m_nKind == kKindPolygon) {
            for (const CPolygonGeometry& polygon : s->m_listPolygonGeo)
                for (const CGeoPoint& p : polygon.m_listGeoPoint)
                    AddRow({std::to_string(polygon.m_nPolygonNo), std::to_string(p.m_nNo),
                            FormatValue(p.m_x), FormatValue(p.m_y)});
        }
    }
    m_bEditable = m_nEditMode != 0;
}

void CSectionGrid::SelectPage(int page) {
    const int next = page == 1 ? 1 : 0;
    if (m_nEditMode == 0 || next == m_nPage) {
        m_nPage = next;
        FillGrid();
        return;
    }
    // An edit in progress: the page shown keeps what was typed on it.
    PageCells& here = m_pages[m_nPage];
    here.cells = m_cells;
    here.widths = m_widths;
    here.cols = m_nCols;
    here.kept = true;
    m_nPage = next;
    const PageCells& there = m_pages[next];
    if (there.kept && (next == 0 || there.dirty)) {
        m_cells = there.cells;
        m_widths = there.widths;
        m_nCols = there.cols;
    } else if (next == 1 && (m_nEditMode == 1 || m_pages[0].dirty)) {
        FillDerivedNodeLines();
    } else {
        FillGrid();
    }
    m_bEditable = true;
}

void CSectionGrid::ForgetTypedPages() {
    for (PageCells& p : m_pages)
        p = PageCells{};
    m_bTemplateChosen = false;
}

const std::vector<std::vector<std::string>>* CSectionGrid::PageRows(int p) const {
    if (p == m_nPage)
        return &m_cells;
    return m_pages[p].kept ? &m_pages[p].cells : nullptr;
}

void CSectionGrid::FillDerivedNodeLines() {
    SetColumnCaptions();
    m_cells.resize(1);
    const COrnavObj* t = m_doc.FindTemplate(m_doc.m_nCurType1, m_doc.m_nCurType2);
    const auto* params = PageRows(0);
    if (!t || !params)
        return;
    std::unique_ptr<COrnavObj> s = SectionFromTemplate(m_doc.m_nCurSection, *t, *params);
    m_doc.DeriveTemplateNodeLines(*s);
    for (const CNodeLine& n : s->m_listNodeLines)
        AddRow({std::to_string(n.m_nIndex), FormatValue(n.m_dWidth), FormatValue(n.m_dAddedWidth),
                FormatValue(n.m_dBottomDistance)});
}

void CSectionGrid::ShowTemplateParams() {
    // Another template chosen during an edit starts its values afresh; the picker following
    // the grid while it shows a section changes nothing typed.
    if (!m_bFilling) {
        ForgetTypedPages();
        m_bTemplateChosen = m_nEditMode != 0;
    }
    m_nPage = 0;
    m_nCols = 2;
    m_cells.assign(1, {"尺寸参数", "值(m)"});
    m_widths = {1600, 1200};
    if (m_doc.m_nCurType2 == 0)
        return;
    const COrnavObj* t = m_doc.FindTemplate(m_doc.m_nCurType1, m_doc.m_nCurType2);
    if (!t)
        return;
    for (const CCrossParam& p : t->m_listParam)
        AddRow({vantry::GbkToUtf8Lossy(p.m_strName),
                m_nEditMode != 0 ? FormatValue(p.m_dDefault * 0.01) : std::string()});
}

void CSectionGrid::ShowCurrentSection() {
    ForgetTypedPages();
    m_nEditMode = 0;
    FillGrid();
    m_bEditable = false;
}

void CSectionGrid::BeginNewSection(bool copy) {
    ForgetTypedPages();
    m_nEditMode = 1;
    if (!copy) {
        ShowTemplateParams();
    } else if (m_nPage == 1) {
        // A copy starts from the current section's parameters.
        m_nPage = 0;
        FillGrid();
    }
    m_bEditable = true;
}

void CSectionGrid::BeginModifySection() {
    const COrnavObj* s = m_doc.FindSection(m_doc.m_nCurSection);
    if (s && (m_nPage == 1 || s->m_nKind != kKindPolygon)) {
        ForgetTypedPages();
        m_nEditMode = 2;
        m_bEditable = true;
    }
}

void CSectionGrid::DeleteSection(int sectionNo) {
    int next = 0;
    for (const auto& s : m_doc.m_listSections)
        if (s->m_nSectionNo > m_doc.m_nCurSection && (next == 0 || s->m_nSectionNo < next))
            next = s->m_nSectionNo;
    m_doc.m_nCurSection = next;
    if (next != 0)
        FillGrid();
    auto& list = m_doc.m_listSections;
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)->m_nSectionNo == sectionNo) {
            list.erase(it);
            m_doc.SetModifiedFlag();
            break;
        }
    m_bEditable = false;
}

std::unique_ptr<COrnavObj> CSectionGrid::SectionFromTemplate(
    int sectionNo, const COrnavObj& t, const std::vector<std::vector<std::string>>& rows) const {
    auto s = std::make_unique<COrnavObj>();
    s->CopyFromTemplate(t);
    s->m_nKind = kKindTemplate;
    s->m_nSectionNo = sectionNo;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].size() < 2)
            continue;
        const std::string name = vantry::Utf8ToGbkLossy(rows[r][0]);
        for (CCrossParam& p : s->m_listParam)
            if (p.m_strName == name) {
                p.m_dValue = std::atof(rows[r][1].c_str());
                break;
            }
    }
    s->m_nType1 = m_doc.m_nCurType1;
    s->m_nType2 = m_doc.m_nCurType2;
    s->m_strComposite = "否";
    return s;
}

namespace {

void ApplyNodeLineRows(COrnavObj& s, const std::vector<std::vector<std::string>>& rows) {
    s.m_listNodeLines.clear();
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].size() < 4)
            continue;
        CNodeLine n;
        n.m_nIndex = std::atoi(rows[r][0].c_str());
        n.m_dWidth = std::atof(rows[r][1].c_str());
        n.m_dAddedWidth = std::atof(rows[r][2].c_str());
        n.m_dBottomDistance = std::atof(rows[r][3].c_str());
        n.m_nSectionNo = s.m_nSectionNo;
        s.m_listNodeLines.push_back(n);
    }
    if (s.m_listNodeLines.empty()) {
        s.m_dBottomWidth = s.m_dTopWidth = s.m_dHeight = 0.0;
    } else {
        s.m_dBottomWidth = s.m_listNodeLines.front().m_dWidth;
        s.m_dTopWidth = s.m_listNodeLines.back().m_dWidth + s.m_listNodeLines.back().m_dAddedWidth;
        s.m_dHeight = s.m_listNodeLines.back().m_dBottomDistance;
    }
    if (s.m_nKind == kKindNodeLines) {
        s.m_listPolygon.clear();
        s.m_listPolygonGeo.clear();
        s.BuildNodeLinePolygon();
    }
}

}  // namespace

CSectionGrid::Edit CSectionGrid::BuildEdit(int sectionNo) const {
    Edit edit;
    const COrnavObj* s = m_doc.FindSection(m_doc.m_nCurSection);
    const COrnavObj* t = m_doc.FindTemplate(m_doc.m_nCurType1, m_doc.m_nCurType2);
    const auto* params = PageRows(0);
    const auto* nodes = PageRows(1);
    if (m_nEditMode == 1) {
        // A new section is made from its parameters, whichever page is shown.
        if (!t || !params)
            return edit;
        edit.section = SectionFromTemplate(sectionNo, *t, *params);
        edit.fromParams = true;
    } else if (m_nEditMode == 2) {
        if (!s)
            return edit;
        // Only a template section is made again from parameters, or a section of node lines
        // for which a template was chosen during the edit (its parameters shown): the
        // parameter page shows such a section none, and the template the picker happens to
        // show would replace it with values never shown.
        const bool paramsTyped = params && (m_nPage == 0 || m_pages[0].dirty);
        const bool fromTemplate =
            s->m_nKind == kKindTemplate || (s->m_nKind != kKindPolygon && m_bTemplateChosen);
        if (paramsTyped && fromTemplate && t) {
            edit.section = SectionFromTemplate(sectionNo, *t, *params);
            edit.fromParams = true;
        }
    } else {
        return edit;
    }
    if (edit.fromParams)
        m_doc.DeriveTemplateNodeLines(*edit.section);
    // Node lines typed on their page stand over those the parameters give.
    const bool nodesTyped =
        m_nEditMode == 2 && nodes &&
        (edit.fromParams ? m_pages[1].dirty : (m_nPage == 1 || m_pages[1].dirty));
    const bool nodesTypedNew = m_nEditMode == 1 && nodes && m_pages[1].dirty;
    if (nodesTyped || nodesTypedNew) {
        if (!edit.section)
            edit.section = std::make_unique<COrnavObj>(*s);
        ApplyNodeLineRows(*edit.section, *nodes);
    }
    if (!edit.section)
        return edit;
    // A section from a template's parameters is checked as the outline they draw, by the
    // drawing-file import's rules, naming the parameter to blame.
    edit.refusal = edit.fromParams ? TemplateSectionRefusal(m_doc, *edit.section)
                                   : OutlineRefusal(*edit.section);
    return edit;
}

std::unique_ptr<COrnavObj> CSectionGrid::EditedSection(int sectionNo, std::string* refusal) const {
    Edit edit = BuildEdit(sectionNo);
    if (refusal)
        *refusal = edit.refusal;
    return std::move(edit.section);
}

std::string CSectionGrid::CommitSection(int sectionNo) {
    Edit edit = BuildEdit(sectionNo);
    if (!edit.refusal.empty())
        return edit.refusal;
    const bool changed = edit.section != nullptr;
    if (changed) {
        m_doc.SetModifiedFlag();
        COrnavObj* s = m_doc.FindSection(m_doc.m_nCurSection);
        auto& list = m_doc.m_listSections;
        if (m_nEditMode == 2 && s && !edit.fromParams) {
            *s = std::move(*edit.section);
        } else {
            // A section remade from its parameters goes to the end of the list.
            if (m_nEditMode == 2 && s)
                for (auto it = list.begin(); it != list.end(); ++it)
                    if (it->get() == s) {
                        list.erase(it);
                        break;
                    }
            list.push_back(std::move(edit.section));
        }
    }
    if (changed || m_nEditMode == 0) {
        m_nEditMode = 0;
        m_bEditable = false;
        ForgetTypedPages();
    }
    return {};
}

namespace {

std::string Format(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The first pair of edges (numbered from 0) of a polygon that cross each other; the edges
// of a closed polygon (last point repeating the first) that meet at the closing point do not
// count.
std::optional<std::pair<std::size_t, std::size_t>> SelfCrossing(const std::vector<CGeoPoint>& p) {
    const std::size_t edges = p.size() < 2 ? 0 : p.size() - 1;
    const bool closed = edges >= 2 && std::abs(p.front().m_x - p.back().m_x) < 1e-12 &&
                        std::abs(p.front().m_y - p.back().m_y) < 1e-12;
    for (std::size_t i = 0; i < edges; ++i)
        for (std::size_t j = i + 2; j < edges; ++j) {
            if (closed && i == 0 && j == edges - 1)
                continue;  // the closing edge meets the first one
            if (templates::SegmentsCross(p[i], p[i + 1], p[j], p[j + 1]))
                return std::pair{i, j};
        }
    return std::nullopt;
}

}  // namespace

std::optional<CPolygonRefusal> PolygonsRefusal(const COrnavObj& section, std::size_t outer,
                                               std::size_t maxEdgePairs) {
    const auto& polygons = section.m_listPolygonGeo;
    double size = 0.0;
    for (std::size_t k = 0; k < polygons.size(); ++k) {
        const std::vector<CGeoPoint>& p = polygons[k].m_listGeoPoint;
        std::vector<std::pair<double, double>> distinct;
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (const CGeoPoint& q : p) {
            if (distinct.empty()) {
                minX = maxX = q.m_x;
                minY = maxY = q.m_y;
            }
            minX = std::min(minX, q.m_x);
            maxX = std::max(maxX, q.m_x);
            minY = std::min(minY, q.m_y);
            maxY = std::max(maxY, q.m_y);
            distinct.emplace_back(q.m_x, q.m_y);
        }
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        const double w = maxX - minX, h = maxY - minY;
        size = std::max({size, w, h});
        if (distinct.size() < 3)
            return CPolygonRefusal{k, Format("多段线只有 %d 个不同的顶点，不围成面积",
                                             static_cast<int>(distinct.size()))};
        // Six decimals of a metre are what the project keeps of a length.
        if (w < 5e-7 || h < 5e-7)
            return CPolygonRefusal{k, Format("多段线宽 %.3g m、高 %.3g m，不围成面积", w, h)};
    }
    // Crossing edges, by a sweep along x or y (the axis along which the edges are shorter
    // against the outline's extent): each edge is weighed against the edges that start
    // before its end and overlap it across, so an outline of many vertices costs little more
    // than its sorting.
    struct Edge {
        std::size_t polygon, index;
        double minY, maxY, minX, maxX;
    };
    std::vector<Edge> edges;
    for (std::size_t k = 0; k < polygons.size(); ++k) {
        const std::vector<CGeoPoint>& p = polygons[k].m_listGeoPoint;
        for (std::size_t i = 0; i + 1 < p.size(); ++i)
            edges.push_back({k, i, std::min(p[i].m_y, p[i + 1].m_y),
                             std::max(p[i].m_y, p[i + 1].m_y), std::min(p[i].m_x, p[i + 1].m_x),
                             std::max(p[i].m_x, p[i + 1].m_x)});
    }
    {
        double spanX = 0, spanY = 0, lowX = 0, highX = 0, lowY = 0, highY = 0;
        for (std::size_t i = 0; i < edges.size(); ++i) {
            const Edge& e = edges[i];
            spanX += e.maxX - e.minX;
            spanY += e.maxY - e.minY;
            lowX = i ? std::min(lowX, e.minX) : e.minX;
            highX = i ? std::max(highX, e.maxX) : e.maxX;
            lowY = i ? std::min(lowY, e.minY) : e.minY;
            highY = i ? std::max(highY, e.maxY) : e.maxY;
        }
        // Sweeping along x: the same walk with the axes exchanged.
        if (spanX * (highY - lowY) < spanY * (highX - lowX))
            for (Edge& e : edges) {
                std::swap(e.minX, e.minY);
                std::swap(e.maxX, e.maxY);
            }
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.minY < b.minY; });
    // The pairs the sweep below weighs, counted by bisection before any is weighed: edges
    // long across the sweep (a comb of slanted teeth) make them grow with the square of the
    // vertices.
    {
        std::vector<double> starts(edges.size());
        for (std::size_t i = 0; i < edges.size(); ++i)
            starts[i] = edges[i].minY;
        std::size_t pairs = 0;
        for (std::size_t i = 0; i < edges.size() && pairs <= maxEdgePairs; ++i)
            pairs += static_cast<std::size_t>(
                         std::upper_bound(starts.begin(), starts.end(), edges[i].maxY) -
                         starts.begin()) -
                     i - 1;
        if (pairs > maxEdgePairs) {
            std::size_t points = 0;
            for (const auto& polygon : polygons)
                points += polygon.m_listGeoPoint.empty() ? 0 : polygon.m_listGeoPoint.size() - 1;
            return CPolygonRefusal{
                0, "截面外形过于复杂(" + std::to_string(points) + " 个点)，无法检查边是否相交"};
        }
    }
    std::optional<CPolygonRefusal> crossing;
    // Lengths within this of each other are one: a vertex that close to an edge lies on it.
    const double touch = 1e-9 * size;
    // Polygons whose points lie on one line run back along themselves by nature; they are
    // refused below for having no area.
    std::vector<bool> straight(polygons.size(), true);
    for (std::size_t k = 0; k < polygons.size(); ++k) {
        const std::vector<CGeoPoint>& p = polygons[k].m_listGeoPoint;
        std::size_t far = 0;
        for (std::size_t i = 1; i < p.size(); ++i)
            if (std::hypot(p[i].m_x - p[0].m_x, p[i].m_y - p[0].m_y) >
                std::hypot(p[far].m_x - p[0].m_x, p[far].m_y - p[0].m_y))
                far = i;
        for (std::size_t i = 1; i < p.size() && straight[k]; ++i)
            straight[k] = templates::Side(p[0], p[far], p[i]) == 0;
    }
    const auto consider = [&](const Edge& a, const Edge& b) {
        const auto& p = polygons[a.polygon].m_listGeoPoint;
        const auto& q = polygons[b.polygon].m_listGeoPoint;
        const CGeoPoint &a0 = p[a.index], &a1 = p[a.index + 1];
        const CGeoPoint &b0 = q[b.index], &b1 = q[b.index + 1];
        const bool crosses = templates::SegmentsCross(a0, a1, b0, b1);
        // An outline that runs back along itself, or touches itself with a vertex inside
        // another of its edges, folds over: its node lines would not hold its area.
        const auto strictlyOn = [touch](const CGeoPoint& v, const CGeoPoint& e0,
                                        const CGeoPoint& e1) {
            return templates::OnSegment(v, e0, e1, touch) &&
                   std::hypot(v.m_x - e0.m_x, v.m_y - e0.m_y) > touch &&
                   std::hypot(v.m_x - e1.m_x, v.m_y - e1.m_y) > touch;
        };
        const bool folds =
            a.polygon == b.polygon && !crosses && !straight[a.polygon] &&
            (templates::OverlapAlongALine(a0, a1, b0, b1) || strictlyOn(a0, b0, b1) ||
             strictlyOn(a1, b0, b1) || strictlyOn(b0, a0, a1) || strictlyOn(b1, a0, a1));
        if (!crosses && !folds &&
            (a.polygon == b.polygon || !templates::OverlapAlongALine(a0, a1, b0, b1)))
            return;
        CPolygonRefusal r;
        if (!crosses && a.polygon != b.polygon) {
            r.polygon = std::max(a.polygon, b.polygon);
            r.other = std::min(a.polygon, b.polygon);
            r.text = "多段线与另一条多段线有重合的边";
        } else if (a.polygon == b.polygon) {
            r.polygon = a.polygon;
            r.text = Format(crosses ? "多段线自相交：第%d边与第%d边相交"
                                    : "多段线自相交：第%d边与第%d边重合或相接",
                            static_cast<int>(std::min(a.index, b.index)) + 1,
                            static_cast<int>(std::max(a.index, b.index)) + 1);
        } else {
            r.polygon = std::max(a.polygon, b.polygon);
            r.other = std::min(a.polygon, b.polygon);
            r.text = "多段线与另一条多段线相交";
        }
        // The first in file order, whatever order the sweep met them in.
        if (!crossing ||
            std::pair{r.polygon, r.other} < std::pair{crossing->polygon, crossing->other})
            crossing = r;
    };
    for (std::size_t i = 0; i < edges.size(); ++i)
        for (std::size_t j = i + 1; j < edges.size() && edges[j].minY <= edges[i].maxY; ++j)
            if (edges[j].minX <= edges[i].maxX && edges[i].minX <= edges[j].maxX)
                consider(edges[i], edges[j]);
    if (crossing)
        return crossing;
    for (std::size_t k = 0; k < polygons.size(); ++k) {
        const std::vector<CGeoPoint>& p = polygons[k].m_listGeoPoint;
        double minX = p[0].m_x, maxX = minX, minY = p[0].m_y, maxY = minY;
        for (const CGeoPoint& q : p) {
            minX = std::min(minX, q.m_x);
            maxX = std::max(maxX, q.m_x);
            minY = std::min(minY, q.m_y);
            maxY = std::max(maxY, q.m_y);
        }
        if (std::abs(templates::SignedArea(PlanePoints(p))) <= 1e-9 * (maxX - minX) * (maxY - minY))
            return CPolygonRefusal{k, "多段线的顶点在一条直线上，不围成面积"};
    }
    if (outer < polygons.size()) {
        const std::vector<templates::PlanePoint> o = PlanePoints(polygons[outer].m_listGeoPoint);
        const double tol = 1e-9 * size;
        double outerMinX = o[0].x, outerMaxX = o[0].x, outerMinY = o[0].y, outerMaxY = o[0].y;
        for (const templates::PlanePoint& q : o) {
            outerMinX = std::min(outerMinX, q.x);
            outerMaxX = std::max(outerMaxX, q.x);
            outerMinY = std::min(outerMinY, q.y);
            outerMaxY = std::max(outerMaxY, q.y);
        }
        std::size_t rayWork = 0;  // edges of the outer polygon weighed by ray tests
        for (std::size_t k = 0; k < polygons.size(); ++k) {
            if (k == outer)
                continue;
            // Edges do not cross here: the polygon lies wholly inside or wholly outside the
            // outer one, and the first midpoint of an edge off the outer's edges tells which.
            // One lying on the outer's edges throughout encloses no area of the section,
            // which its node lines show.
            // A polygon that meets the outer one's edges at vertices only (a void whose
            // chamfers end on the outer edge) may still lie partly outside: every vertex and
            // edge midpoint off the outer's edges is looked at, those beyond the outer's box
            // at once, the others by the ray test while the work stays within maxEdgePairs.
            const std::vector<CGeoPoint>& p = polygons[k].m_listGeoPoint;
            for (std::size_t i = 0; i + 1 < p.size(); ++i)
                for (const templates::PlanePoint q :
                     {templates::PlanePoint{p[i].m_x, p[i].m_y},
                      templates::PlanePoint{(p[i].m_x + p[i + 1].m_x) / 2,
                                            (p[i].m_y + p[i + 1].m_y) / 2}}) {
                    const bool beyond = q.x < outerMinX - tol || q.x > outerMaxX + tol ||
                                        q.y < outerMinY - tol || q.y > outerMaxY + tol;
                    if (!beyond) {
                        if (rayWork + o.size() > maxEdgePairs)
                            continue;
                        rayWork += o.size();
                        if (templates::Inside(o, q, tol) != templates::Inside(o, q))
                            continue;  // on an edge of the outer polygon
                        if (templates::Inside(o, q))
                            continue;
                    }
                    return CPolygonRefusal{k, "多段线不在外轮廓之内", outer};
                }
        }
    }
    return std::nullopt;
}

std::string OutlineRefusal(const COrnavObj& section, const COrnavObj* geometry) {
    const std::vector<CNodeLine>& lines = section.m_listNodeLines;
    if (lines.empty())
        return "截面没有节线，不能保存。";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const CNodeLine& n = lines[i];
        const int k = static_cast<int>(i) + 1;
        if (!std::isfinite(n.m_dWidth) || !std::isfinite(n.m_dAddedWidth) ||
            !std::isfinite(n.m_dBottomDistance))
            return Format("第%d条节线的数值无效，不能保存。", k);
        // Six decimals of a metre are what the project keeps: a width below half the last
        // of them is stored as 0.
        if (n.m_dWidth < 5e-7) {
            // An outline whose top or bottom is a vertex (a gable, an arc) ends in a point:
            // the node line there has no width.
            const bool end = i == 0 || i + 1 == lines.size();
            if (end && n.m_dWidth > -5e-7 && lines.size() > 1)
                return Format(
                    "截面轮廓的%s收成一点（第%d条节线，至下缘高度 %.3f m），该处的节线没有宽度，"
                    "不能保存。",
                    i == 0 ? "底部" : "顶部", k, n.m_dBottomDistance);
            return Format(
                "第%d条节线（至下缘高度 %.3f m）的初始宽度为 %.3f m，不大于 0：截面轮廓退化，"
                "不能保存。",
                k, n.m_dBottomDistance, n.m_dWidth);
        }
        if (i > 0 && n.m_dBottomDistance < lines[i - 1].m_dBottomDistance)
            return Format("第%d条节线的至下缘高度 %.3f m 低于第%d条节线的 %.3f m，不能保存。", k,
                          n.m_dBottomDistance, k - 1, lines[i - 1].m_dBottomDistance);
    }
    if (lines.back().m_dBottomDistance < 5e-7)
        return Format("截面高度为 %.3f m，不大于 0，不能保存。", lines.back().m_dBottomDistance);
    if (!geometry)
        return {};
    for (const CPolygonGeometry& polygon : geometry->m_listPolygonGeo)
        if (const auto crossing = SelfCrossing(polygon.m_listGeoPoint)) {
            const int i = static_cast<int>(crossing->first), j = static_cast<int>(crossing->second);
            return Format(
                "截面轮廓自相交：第%d边（点%d至点%d）与第%d边（点%d至点%d）相交，不能保存。", i + 1,
                i + 1, i + 2, j + 1, j + 1, j + 2);
        }
    return {};
}

namespace {

// A template as the user knows it: its name, or its category and number when it has none.
std::string TemplateLabel(const COrnavObj& t) {
    if (!t.m_strName.empty())
        return "截面模板“" + vantry::GbkToUtf8Lossy(t.m_strName) + "”";
    return "截面模板（" + std::string(templates::CategoryName(t.m_nType1)) + "第" +
           std::to_string(t.m_nType2) + "个）";
}

// A polygon of a template as the user knows it: its name, or its place in the template.
std::string PolygonLabel(const COrnavObj& t, std::size_t k) {
    const std::string name =
        k < t.m_listPolygon.size() ? vantry::GbkToUtf8Lossy(t.m_listPolygon[k].m_strName) : "";
    if (!name.empty())
        return "多边形“" + name + "”";
    return Format("第%d个多边形", static_cast<int>(k) + 1);
}

void Replace(std::string& text, const std::string& what, const std::string& with) {
    if (const auto at = text.find(what); at != std::string::npos)
        text.replace(at, what.size(), with);
}

// Why the outline that template `t`, evaluated with a section's values, draws is no girder
// section by the drawing file's rules: a coordinate that is no number or beyond
// kDxfMaxCoordinate, a section wider or higher than kDxfMaxSectionSize, polygons that enclose
// no section (PolygonsRefusal, the outer one reaching farthest to the right). "" when none.
std::string GeometryFault(const COrnavObj& t) {
    std::vector<CGeoPoint> points;
    for (const CLineGeometry& l : t.m_listLineGeo) {
        points.push_back(l.m_ptStart);
        points.push_back(l.m_ptEnd);
    }
    for (std::size_t i = 0; i < t.m_listArc.size(); ++i)
        for (const CGeoPoint& p : t.ArcPoints(i))
            points.push_back(p);
    for (const CPolygonGeometry& polygon : t.m_listPolygonGeo)
        points.insert(points.end(), polygon.m_listGeoPoint.begin(), polygon.m_listGeoPoint.end());
    if (points.empty())
        return {};
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const CGeoPoint& p = points[k];
        if (!std::isfinite(p.m_x))
            return CoordinateFault("X 坐标", p.m_x);
        if (!std::isfinite(p.m_y))
            return CoordinateFault("Y 坐标", p.m_y);
        minX = k ? std::min(minX, p.m_x) : p.m_x;
        maxX = k ? std::max(maxX, p.m_x) : p.m_x;
        minY = k ? std::min(minY, p.m_y) : p.m_y;
        maxY = k ? std::max(maxY, p.m_y) : p.m_y;
    }
    if (std::string fault = SectionSizeFault(maxX - minX, maxY - minY); !fault.empty())
        return fault;
    for (const CGeoPoint& p : points)
        for (const auto& [what, v] : {std::pair{"X 坐标", p.m_x}, std::pair{"Y 坐标", p.m_y}})
            if (std::string fault = CoordinateFault(what, v); !fault.empty())
                return fault;
    const auto& polygons = t.m_listPolygonGeo;
    std::size_t outer = 0;
    double reach = -std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < polygons.size(); ++k)
        for (const CGeoPoint& p : polygons[k].m_listGeoPoint)
            if (p.m_x > reach) {
                reach = p.m_x;
                outer = k;
            }
    if (const auto refusal = PolygonsRefusal(t, outer, kDxfMaxEdgePairs)) {
        // The drawing file's words, its polylines named as the template's polygons.
        std::string text = refusal->text;
        if (refusal->other < polygons.size())
            Replace(text, "另一条多段线", PolygonLabel(t, refusal->other));
        Replace(text, "多段线", PolygonLabel(t, refusal->polygon));
        return "截面轮廓中" + text;
    }
    return {};
}

// What template `t` draws with its defaults: the turn of each polygon (+1 counter-clockwise,
// −1 clockwise, 0 none) and its three outline values (top width, bottom width, height).
struct CDefaultOutline {
    std::vector<int> turns;
    double outline[3] = {0.0, 0.0, 0.0};
};

int Turn(const std::vector<CGeoPoint>& points) {
    const double area = templates::SignedArea(PlanePoints(points));
    return area > 0 ? 1 : area < 0 ? -1 : 0;
}

CDefaultOutline DrawnWithDefaults(const COrnavObj& t) {
    COrnavObj drawn;
    drawn.CopyFromTemplate(t);
    drawn.EvaluateGeometry(1.0, false);
    CDefaultOutline d;
    for (const CPolygonGeometry& polygon : drawn.m_listPolygonGeo)
        d.turns.push_back(Turn(polygon.m_listGeoPoint));
    d.outline[0] = drawn.m_dTopWidth;
    d.outline[1] = drawn.m_dBottomWidth;
    d.outline[2] = drawn.m_dHeight;
    return d;
}

// A formula of `t` (GBK) as the user reads it.
std::string FormulaLabel(const std::string& formula) {
    return "“" + vantry::GbkToUtf8Lossy(formula) + "”";
}

// Why `t`, evaluated with a section's values, cannot be drawn as its defaults are: a formula
// that has a value with the defaults and none with these values (a division by zero, the
// root of a negative number), which would count as 0. "" when none.
std::string FormulaFault(const COrnavObj& t) {
    const templates::CParamSubstitution withValues(t.m_listParam, true);
    const templates::CParamSubstitution withDefaults(t.m_listParam, false);
    for (const std::string* formula : templates::TemplateFormulas(t)) {
        templates::CFormulaEvaluator value(withValues(*formula));
        value.Parse();
        if (value.m_nErrorIndicator == 0)
            continue;
        templates::CFormulaEvaluator byDefault(withDefaults(*formula));
        byDefault.Parse();
        if (byDefault.m_nErrorIndicator != 0)
            continue;
        return TemplateLabel(t) + "的公式" + FormulaLabel(*formula) + "按所填参数无法计算（" +
               value.ErrorText() + "），其值将按 0 计";
    }
    return {};
}

// Why the outline `t` draws with a section's values is no section its defaults would draw: an
// outline value (top width, bottom width, height) that is positive with the defaults and not
// with these values; a polygon that runs round the other way than with the defaults (turned
// over: a dimension became negative, as a slab of height −0.1 draws a slab 0.1 high upside
// down, whose edges cross nowhere). "" when none.
std::string OutlineValuesFault(const COrnavObj& t, const CDefaultOutline& defaults) {
    const struct {
        const char* what;
        const std::string* formula;
        double value;
    } outline[] = {{"上端宽度", &t.m_strTopWidth, t.m_dTopWidth},
                   {"下端宽度", &t.m_strBottomWidth, t.m_dBottomWidth},
                   {"整体高度", &t.m_strHeight, t.m_dHeight}};
    for (std::size_t i = 0; i < std::size(outline); ++i)
        if (defaults.outline[i] > 0 && !(outline[i].value > 0))
            return TemplateLabel(t) + "的" + outline[i].what + "（公式" +
                   FormulaLabel(*outline[i].formula) + "）为 " + FormatValue(outline[i].value) +
                   " m，不大于 0";
    for (std::size_t k = 0; k < t.m_listPolygonGeo.size() && k < defaults.turns.size(); ++k) {
        const int turn = Turn(t.m_listPolygonGeo[k].m_listGeoPoint);
        if (turn != 0 && defaults.turns[k] != 0 && turn != defaults.turns[k])
            return "截面轮廓中" + PolygonLabel(t, k) +
                   "翻转了（其顶点的走向与按模板缺省值画出的相反，某一尺寸成了负值）";
    }
    return {};
}

// Template `t` evaluated with the values of `section`, as DeriveTemplateNodeLines leaves it.
void EvaluateWith(COrnavObj& t, const COrnavObj& section) {
    const std::size_t n = std::min(section.m_listParam.size(), t.m_listParam.size());
    for (std::size_t i = 0; i < n; ++i)
        t.m_listParam[i].m_dValue = section.m_listParam[i].m_dValue;
    t.EvaluateGeometry(1.0, true);
}

// The refusal of `section` with its node lines as they stand, its template `t` evaluated with
// its values; "" when it may be saved.
std::string DrawnSectionFault(const COrnavObj& t, const COrnavObj& section,
                              const CDefaultOutline& defaults) {
    std::string fault = FormulaFault(t);
    if (fault.empty())
        fault = GeometryFault(t);
    if (fault.empty())
        fault = OutlineValuesFault(t, defaults);
    if (!fault.empty())
        return fault + "，不能保存。";
    return OutlineRefusal(section, &t);
}

// "%.6g" of a value: a length as the drawing file's refusals write it.
std::string Shortest(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

}  // namespace

std::string TemplateSectionRefusal(CSectionDoc& doc, const COrnavObj& section) {
    COrnavObj* t =
        doc.FindTemplate(static_cast<int>(section.m_nType1), static_cast<int>(section.m_nType2));
    if (!t)
        return {};
    // A template section is kept in the project by its parameters: one without any would be
    // written without a row of 截面类型 and read back as node lines only.
    if (section.m_listParam.empty())
        return TemplateLabel(*t) +
               "没有参数：截面按模板保存时只记其参数值，没有参数的截面不能作为模板截面保存。"
               "请在截面模板库中为该模板定义参数。";
    if (std::string fault = doc.FormulaParameterFault(*t); !fault.empty())
        return fault;
    const CDefaultOutline defaults = DrawnWithDefaults(*t);
    EvaluateWith(*t, section);
    const std::string fault = DrawnSectionFault(*t, section, defaults);
    if (fault.empty())
        return {};
    // The parameters to blame: each typed value that, put back to the template's default,
    // alone gives a section that may be saved.
    std::string blamed;
    bool tried = false;
    for (std::size_t i = 0; i < section.m_listParam.size(); ++i) {
        const CCrossParam& p = section.m_listParam[i];
        const double offered = p.m_dDefault * 0.01;
        if (FormatValue(p.m_dValue) == FormatValue(offered))
            continue;
        COrnavObj trial = section;
        trial.m_listParam[i].m_dValue = offered;
        tried = true;
        doc.DeriveTemplateNodeLines(trial);  // evaluates the template with the trial's values
        if (!DrawnSectionFault(*t, trial, defaults).empty())
            continue;
        // The value once: a fault that names it already (the section as high as H) is not
        // followed by it again in another form.
        const bool named = fault.find(" " + Shortest(p.m_dValue) + " m") != std::string::npos ||
                           fault.find(" " + FormatValue(p.m_dValue) + " m") != std::string::npos;
        blamed += (blamed.empty() ? "" : "或 ") + vantry::GbkToUtf8Lossy(p.m_strName) + "（" +
                  (named ? "" : "现为 " + FormatValue(p.m_dValue) + " m，") + "取缺省值 " +
                  FormatValue(offered) + " m 时截面成立）";
    }
    // The template keeps the values of the section checked, as the derivation leaves it.
    if (tried)
        EvaluateWith(*t, section);
    if (blamed.empty())
        return fault + "请检查截面参数。";
    return fault + "请检查参数 " + blamed + "。";
}

}  // namespace section
