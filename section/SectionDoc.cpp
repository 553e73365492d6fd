#include "section/SectionDoc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <set>
#include <unordered_map>
#include <utility>

#include "platform/Gbk.h"
#include "templates/OrnavDoc.h"

namespace section {
namespace {

constexpr double kEps = 1e-7;

// What one segment adds to the crossing list at a level: nothing, a crossing inside it with
// both tags, or its end point on the level with the tag of the side the segment goes on to;
// an end point is added even when an equal crossing is present (`repeat`).
struct SegmentCrossing {
    int count = 0;
    CGeoTaggedPoint cut[2];
    bool repeat = false;
};

SegmentCrossing CrossSegment(const CGeoPoint& p, const CGeoPoint& q, double level) {
    SegmentCrossing c;
    CGeoPoint x;
    if (CutSegmentAtLevel(p, q, level, x) != 1)
        return c;
    if (x.m_y != p.m_y && x.m_y != q.m_y) {
        c.count = 2;
        c.cut[0] = CGeoTaggedPoint(x.m_x, x.m_y, 0, level);
        c.cut[1] = CGeoTaggedPoint(x.m_x, x.m_y, 1, level);
        return c;
    }
    c.count = 1;
    c.cut[0] = CGeoTaggedPoint(x.m_x, x.m_y, (p.m_y > x.m_y || q.m_y > x.m_y) ? 0 : 1, level);
    c.repeat = true;
    return c;
}

// Numbered points found by position: a point within 1e-7 of another in x and y lies in the
// same cell of 2e-7 or in a neighbouring one. Cells share a chain when their keys collide;
// the caller's test on the position decides.
class PointGrid {
  public:
    void Clear() {
        m_head.clear();
        m_next.clear();
    }
    // Adds point `id`; ids are 0, 1, 2, ... in the order of adding.
    void Add(double x, double y) {
        const auto [it, fresh] = m_head.try_emplace(Key(Cell(x), Cell(y)), -1);
        m_next.push_back(it->second);
        it->second = static_cast<int>(m_next.size()) - 1;
    }
    // Whether `found` holds for an id of the cells around (x, y).
    template <class F>
    bool Any(double x, double y, F found) const {
        const std::int64_t cx = Cell(x);
        const std::int64_t cy = Cell(y);
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const auto it = m_head.find(Key(cx + dx, cy + dy));
                if (it == m_head.end())
                    continue;
                for (int id = it->second; id >= 0; id = m_next[static_cast<std::size_t>(id)])
                    if (found(id))
                        return true;
            }
        return false;
    }

  private:
    static std::int64_t Cell(double v) {
        constexpr double kLimit = 4.0e18;
        if (std::isnan(v))
            return 0;
        return static_cast<std::int64_t>(std::clamp(std::floor(v / (2.0 * kEps)), -kLimit, kLimit));
    }
    static std::uint64_t Key(std::int64_t cx, std::int64_t cy) {
        const auto mix = [](std::uint64_t v) {
            v += 0x9E3779B97F4A7C15ULL;
            v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ULL;
            v = (v ^ (v >> 27)) * 0x94D049BB133111EBULL;
            return v ^ (v >> 31);
        };
        return mix(static_cast<std::uint64_t>(cx)) ^ (mix(static_cast<std::uint64_t>(cy)) << 1);
    }

    std::unordered_map<std::uint64_t, int> m_head;
    std::vector<int> m_next;
};

// Counts by cluster, and the count of the clusters before one (a Fenwick tree).
class ClusterCounts {
  public:
    explicit ClusterCounts(std::size_t clusters) : m_tree(clusters + 1, 0) {}
    void Add(std::size_t cluster) {
        for (std::size_t i = cluster + 1; i < m_tree.size(); i += i & (~i + 1))
            ++m_tree[i];
    }
    std::size_t Before(std::size_t cluster) const {
        std::size_t n = 0;
        for (std::size_t i = cluster; i > 0; i -= i & (~i + 1))
            n += m_tree[i];
        return n;
    }

  private:
    std::vector<std::size_t> m_tree;
};

// The crossings inserted one by one, each after every entry that does not come after it
// (std::upper_bound on the whole list), as the list was first built. The heights chained by
// steps below 1e-7 form clusters that lie apart by 1e-7 or more: an entry compares by height
// with every entry of another cluster, so the list is the clusters in order and the search
// passes every entry below its cluster and stops before every one above. Its steps are
// followed index by index as on the whole list, those within the cluster on the cluster's
// own entries, so each insertion moves the entries of one cluster only (the whole list, once
// per crossing, froze the designer for half a minute on a circle of 50,000 vertices).
// Every coordinate is a finite number.
std::vector<CGeoTaggedPoint> InsertedByCluster(const std::vector<CGeoTaggedPoint>& added,
                                               const std::vector<double>& ys) {
    std::vector<std::size_t> clusterOf(ys.size(), 0);
    for (std::size_t i = 1; i < ys.size(); ++i)
        clusterOf[i] = clusterOf[i - 1] + (std::fabs(ys[i] - ys[i - 1]) < kEps ? 0 : 1);
    const std::size_t clusters = ys.empty() ? 0 : clusterOf.back() + 1;
    std::vector<std::vector<CGeoTaggedPoint>> lists(clusters);
    ClusterCounts counts(clusters);
    std::size_t n = 0;  // entries inserted so far
    for (const CGeoTaggedPoint& c : added) {
        const std::size_t k = clusterOf[static_cast<std::size_t>(
            std::lower_bound(ys.begin(), ys.end(), c.m_y) - ys.begin())];
        std::vector<CGeoTaggedPoint>& list = lists[k];
        const std::size_t first = counts.Before(k);  // where the cluster begins in the list
        std::size_t low = 0;
        std::size_t count = n;
        while (count > 0) {
            const std::size_t step = count / 2;
            const std::size_t at = low + step;
            const bool after = at < first || (at < first + list.size() && !(c < list[at - first]));
            if (after) {
                low = at + 1;
                count -= step + 1;
            } else {
                count = step;
            }
        }
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(low - first), c);
        counts.Add(k);
        ++n;
    }
    std::vector<CGeoTaggedPoint> sorted;
    sorted.reserve(n);
    for (const auto& list : lists)
        sorted.insert(sorted.end(), list.begin(), list.end());
    return sorted;
}

// The crossings in the order of the list, equal ones in the order they were added: what
// inserting them one by one after every entry that does not come after it gives. Where the
// heights within 1e-7 of each other form groups narrower than 1e-7 and every coordinate is
// a finite number, that order is a strict weak one and one stable sort by group, then x,
// gives it; where groups are wider and every coordinate is finite, the insertions are
// followed cluster by cluster (InsertedByCluster); otherwise they are inserted one by one.
std::vector<CGeoTaggedPoint> SortedCuts(const std::vector<CGeoTaggedPoint>& added) {
    std::vector<double> ys;
    ys.reserve(added.size());
    bool sortable = true;
    for (const CGeoTaggedPoint& c : added) {
        sortable = sortable && std::isfinite(c.m_x) && std::isfinite(c.m_y);
        ys.push_back(c.m_y);
    }
    std::vector<std::size_t> group;
    const bool finite = sortable;
    if (sortable) {
        std::sort(ys.begin(), ys.end());
        ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
        group.resize(ys.size());
        std::size_t first = 0;
        for (std::size_t i = 1; i < ys.size() && sortable; ++i) {
            if (std::fabs(ys[i] - ys[i - 1]) < kEps) {
                sortable = std::fabs(ys[i] - ys[first]) < kEps;
                group[i] = group[i - 1];
            } else {
                first = i;
                group[i] = group[i - 1] + 1;
            }
        }
    }
    if (!sortable && finite)
        return InsertedByCluster(added, ys);
    std::vector<CGeoTaggedPoint> sorted;
    sorted.reserve(added.size());
    if (!sortable) {
        for (const CGeoTaggedPoint& c : added)
            sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), c), c);
        return sorted;
    }
    std::vector<std::size_t> groupOf(added.size());
    for (std::size_t i = 0; i < added.size(); ++i)
        groupOf[i] = group[static_cast<std::size_t>(
            std::lower_bound(ys.begin(), ys.end(), added[i].m_y) - ys.begin())];
    std::vector<std::size_t> order(added.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (groupOf[a] != groupOf[b])
            return groupOf[a] < groupOf[b];
        return added[a].m_x < added[b].m_x;
    });
    for (std::size_t i : order)
        sorted.push_back(added[i]);
    return sorted;
}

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
    const SegmentCrossing c = CrossSegment(p, q, level);
    for (int i = 0; i < c.count; ++i)
        InsertCut(c.cut[i], c.repeat);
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

// The same crossings, in the same order, as visiting every point with IsLevelCut and
// CutElementsAtLevel, without their cost (each visit scanned all crossings, each level all
// segments and each insertion moved the list): the heights are sorted once, each segment is
// listed under the heights it can cross, positions are found in a grid, and the list is
// sorted once at the end.
bool CSectionDoc::CutAtVertexLevels(const COrnavObj& t, std::size_t limit) {
    ClearCuts();
    // The segments in the order CutElementsAtLevel cuts them, and the points whose heights
    // are cut in the order they are visited.
    std::vector<std::pair<CGeoPoint, CGeoPoint>> segments;
    std::vector<CGeoPoint> visits;
    for (const CLineGeometry& line : t.m_listLineGeo) {
        segments.emplace_back(line.m_ptStart, line.m_ptEnd);
        visits.push_back(line.m_ptEnd);
        visits.push_back(line.m_ptStart);
    }
    for (std::size_t i = 0; i < t.m_listArc.size(); ++i) {
        const std::vector<CGeoPoint> points = t.ArcPoints(i);
        for (std::size_t k = 1; k < points.size(); ++k)
            segments.emplace_back(points[k - 1], points[k]);
        visits.insert(visits.end(), points.begin(), points.end());
    }
    for (const CPolygonGeometry& polygon : t.m_listPolygonGeo) {
        const auto& points = polygon.m_listGeoPoint;
        for (std::size_t k = 1; k < points.size(); ++k)
            segments.emplace_back(points[k - 1], points[k]);
        visits.insert(visits.end(), points.begin(), points.end());
    }

    // The distinct heights of the visited points and, per height, the segments that may
    // cross it (their heights widened by a margin; CutSegmentAtLevel decides), in order.
    std::vector<double> heights;
    for (const CGeoPoint& v : visits)
        if (!std::isnan(v.m_y))
            heights.push_back(v.m_y);
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    const auto spanOf = [&](const std::pair<CGeoPoint, CGeoPoint>& s) {
        double lo = s.first.m_y;
        double hi = s.second.m_y;
        if (std::isnan(lo))
            lo = hi;
        if (std::isnan(hi))
            hi = lo;
        if (std::isnan(lo))
            return std::pair<std::size_t, std::size_t>(0, 0);
        if (hi < lo)
            std::swap(lo, hi);
        const auto first = std::lower_bound(heights.begin(), heights.end(), lo - 4.0 * kEps);
        const auto last = std::upper_bound(first, heights.end(), hi + 4.0 * kEps);
        return std::pair<std::size_t, std::size_t>(first - heights.begin(), last - heights.begin());
    };
    // start[h]: where the list of height h begins (counted first: a segment enters at its
    // first height and leaves after its last).
    std::vector<std::size_t> start(heights.size() + 1, 0);
    {
        std::vector<std::ptrdiff_t> change(heights.size() + 1, 0);
        for (const auto& s : segments) {
            const auto [first, last] = spanOf(s);
            ++change[first];
            --change[last];
        }
        std::ptrdiff_t spanning = 0;
        for (std::size_t h = 0; h < heights.size(); ++h) {
            spanning += change[h];
            start[h + 1] = start[h] + static_cast<std::size_t>(spanning);
        }
    }
    if (start[heights.size()] > limit)
        return false;
    std::vector<std::size_t> listed(start[heights.size()]);
    {
        std::vector<std::size_t> fill(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const auto [first, last] = spanOf(segments[i]);
            for (std::size_t h = first; h < last; ++h)
                listed[fill[h]++] = i;
        }
    }

    std::vector<CGeoTaggedPoint> added;  // in the order of insertion
    PointGrid addedAt;
    std::set<double> levels;
    PointGrid endingAt;
    std::vector<const std::pair<CGeoPoint, CGeoPoint>*> endingHere;
    for (const CGeoPoint& v : visits) {
        if (addedAt.Any(v.m_x, v.m_y, [&](int id) {
                return CGeoPoint(added[static_cast<std::size_t>(id)]) == v;
            }))
            continue;
        const double level = v.m_y;
        if (std::isnan(level)) {
            m_listLevelsCut.push_back(level);  // nothing crosses it
            continue;
        }
        bool cut = false;
        for (auto it = levels.lower_bound(level - 2.0 * kEps);
             it != levels.end() && *it <= level + 2.0 * kEps && !cut; ++it)
            cut = std::fabs(*it - level) < kEps;
        if (cut)
            continue;
        levels.insert(level);
        m_listLevelsCut.push_back(level);

        endingAt.Clear();
        endingHere.clear();
        const std::size_t h =
            std::lower_bound(heights.begin(), heights.end(), level) - heights.begin();
        for (std::size_t k = start[h]; k < start[h + 1]; ++k) {
            const auto& s = segments[listed[k]];
            const CGeoPoint& p = s.first;
            const CGeoPoint& q = s.second;
            if (std::fabs(p.m_y - level) < kEps || std::fabs(q.m_y - level) < kEps) {
                const auto drawn = [&](const CGeoPoint& a, const CGeoPoint& b) {
                    return endingAt.Any(a.m_x, a.m_y, [&](int id) {
                        const auto& e = *endingHere[static_cast<std::size_t>(id)];
                        return e.first == a && e.second == b;
                    });
                };
                if (drawn(p, q) || drawn(q, p))
                    continue;
                endingHere.push_back(&s);
                endingAt.Add(p.m_x, p.m_y);
            }
            const SegmentCrossing c = CrossSegment(p, q, level);
            for (int i = 0; i < c.count; ++i) {
                const CGeoTaggedPoint& x = c.cut[i];
                if (!c.repeat && addedAt.Any(x.m_x, x.m_y, [&](int id) {
                        return added[static_cast<std::size_t>(id)] == x;
                    }))
                    continue;
                added.push_back(x);
                addedAt.Add(x.m_x, x.m_y);
            }
        }
    }
    m_listCuts = SortedCuts(added);
    return true;
}

// Walks the crossings level by level, bottom up. A level is the crossings within the node
// lines' tolerance (NearlyEqual) of its lowest crossing; those within it of the topmost
// crossing make the top level. Per level the width above is the sum of the intervals between
// the first and second, third and fourth, ... crossings of tag 0 from left to right, and the
// width below that of tag 1. A dense outline has vertex heights closer together than the
// tolerance, so that one level holds the crossings of several cuts: the width below is then
// that of its lowest cut and the width above that of its highest (summed over the cuts, the
// widths of a circle's lowest level would add up to metres). Closing a level appends one node
// line when both widths agree; otherwise the width below and then the width above (a step
// gives two node lines at one height), except at the bottom, which has nothing below. After
// the last level the width below the top is appended.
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

    // The width of one tag among the crossings [first, last) of the cut at `level`.
    const auto widthOf = [&](std::size_t first, std::size_t last, int tag, double level) {
        double width = 0.0;
        const CGeoTaggedPoint* pending = nullptr;
        for (std::size_t i = first; i < last; ++i) {
            const CGeoTaggedPoint& cut = m_listCuts[i];
            if ((cut.m_nTag == 0 ? 0 : 1) != tag || !(std::fabs(cut.m_dLevel - level) < kEps))
                continue;
            if (pending) {
                width += cut.m_x - pending->m_x;
                pending = nullptr;
            } else {
                pending = &cut;
            }
        }
        return width;
    };
    // The widths above and below the level of crossings [first, last).
    const auto widthsOf = [&](std::size_t first, std::size_t last, double& above, double& below) {
        double lowest = m_listCuts[first].m_dLevel;
        double highest = lowest;
        for (std::size_t i = first; i < last; ++i) {
            lowest = std::min(lowest, m_listCuts[i].m_dLevel);
            highest = std::max(highest, m_listCuts[i].m_dLevel);
        }
        above = widthOf(first, last, 0, highest);
        below = widthOf(first, last, 1, lowest);
    };

    double h0 = 0.0;
    double above = 0.0;
    double below = 0.0;
    const double y0 = m_listCuts.empty() ? 0.0 : m_listCuts.front().m_y;
    double top = 0.0;
    for (const CGeoTaggedPoint& cut : m_listCuts)
        top = std::max(top, cut.m_y - y0);
    std::size_t first = 0;  // the first crossing of the level being walked
    double start = 0.0;     // its height
    for (std::size_t i = 0; i < m_listCuts.size(); ++i) {
        const double h = m_listCuts[i].m_y - y0;
        const bool topBegins = NearlyEqual(h, top) && !NearlyEqual(start, top);
        if (i > first && (!NearlyEqual(start, h) || topBegins)) {
            widthsOf(first, i, above, below);
            if (NearlyEqual(above, below)) {
                append(h0, above);
            } else {
                if (!NearlyEqual(h0, 0.0))
                    append(h0, below);
                append(h0, above);
            }
            first = i;
            start = h;
        }
        h0 = h;
    }
    below = 0.0;
    if (first < m_listCuts.size())
        widthsOf(first, m_listCuts.size(), above, below);
    append(h0, below);

    s->m_strComposite = "否";
    s->m_nNodeCountBefore = 0;
    s->m_nNodeCountAfter = k - 1;
    s->m_dTopWidth = s->m_dTopCalcWidth = below;
    s->m_dHeight = h0;
    s->m_dBottomWidth = s->m_dBottomCalcWidth = s->m_listNodeLines.front().m_dWidth;
}

std::string CSectionDoc::FormulaParameterFault(const COrnavObj& t) const {
    const templates::CParamSubstitution substitute(t.m_listParam, true);
    for (const std::string* formula : templates::TemplateFormulas(t)) {
        // A reference to no parameter stays in the text between its "#" signs.
        const std::string text = substitute(*formula);
        const std::size_t open = text.find('#');
        const std::size_t close = open == std::string::npos ? open : text.find('#', open + 1);
        if (close == std::string::npos)
            continue;
        return "截面模板库 " + m_strLibraryPath + " 中模板 " + vantry::GbkToUtf8Lossy(t.m_strName) +
               " 的公式 \"" + vantry::GbkToUtf8Lossy(*formula) + "\" 引用了模板中没有的参数 " +
               vantry::GbkToUtf8Lossy(text.substr(open + 1, close - open - 1)) +
               "：该模板的参数已被改名或删除，截面不能按它保存。请在截面模板库中修正该模板。";
    }
    return "";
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
