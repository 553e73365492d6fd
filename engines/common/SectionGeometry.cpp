#include "SectionGeometry.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace engine {

float Interpolate(float x1, float x2, float y1, float y2, float x) {
    return y1 + (x - x1) * (y2 - y1) / (x2 - x1);
}

TrapezoidStripResult TrapezoidStrip(float y0, float y1, float y2, float b1, float b2) {
    TrapezoidStripResult r;
    const float h = y2 - y1;
    r.A = (b1 + b2) / 2.0f * h;
    r.yc = y1 + h * (b1 + 2.0f * b2) / (3.0f * (b1 + b2));
    r.S = r.A * (r.yc - y0);
    r.I =
        h * h * h * (b1 * b1 + 4.0f * b1 * b2 + b2 * b2) / (36.0f * (b1 + b2)) + r.S * (r.yc - y0);
    return r;
}

namespace {

std::vector<NodeLine> LinesOf(const SectionStation& s) {
    std::vector<NodeLine> lines;
    for (std::size_t j = 0; j < s.heights.size(); ++j)
        lines.push_back({s.heights[j], s.widths[j]});
    return lines;
}

bool HasHeight(const std::vector<NodeLine>& lines, float h) {
    return std::any_of(lines.begin(), lines.end(), [&](const NodeLine& l) { return l.h == h; });
}

bool SameHeights(const std::vector<NodeLine>& a, const std::vector<NodeLine>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t j = 0; j < a.size(); ++j)
        if (a[j].h != b[j].h)
            return false;
    return true;
}

// Inserts into `to` every height of `from` that `to`'s own lines (`own`) lack and that lies
// strictly between two of them, with the width interpolated between those two; a height
// outside their range is not inserted. Each insertion goes in its place by height, after
// lines of equal height, so that the two sides of a step keep their order. `precast` (the
// precast node-line count of `to`) grows by the insertions below the precast top.
void InsertHeights(const std::vector<NodeLine>& from, const std::vector<NodeLine>& own,
                   std::vector<NodeLine>& to, int& precast) {
    const float precastTop = precast >= 1 && precast <= static_cast<int>(own.size())
                                 ? own[static_cast<std::size_t>(precast - 1)].h
                             : own.empty() ? 0.0f
                                           : own.back().h;
    int below = 0;
    for (const NodeLine& f : from) {
        if (HasHeight(own, f.h))
            continue;
        for (std::size_t l = 0; l + 1 < own.size(); ++l) {
            const NodeLine& lo = own[l];
            const NodeLine& hi = own[l + 1];
            if (lo.h < f.h && f.h < hi.h) {
                const float w = lo.w + (hi.w - lo.w) * (f.h - lo.h) / (hi.h - lo.h);
                const auto at =
                    std::upper_bound(to.begin(), to.end(), f.h,
                                     [](float h, const NodeLine& line) { return h < line.h; });
                to.insert(at, {f.h, w});
                if (f.h < precastTop)
                    ++below;
                break;
            }
        }
    }
    // Every line is already in its place: the sort only confirms the order (stable, so that
    // lines of equal height keep theirs).
    std::stable_sort(to.begin(), to.end(),
                     [](const NodeLine& a, const NodeLine& b) { return a.h < b.h; });
    precast += below;
}

// Lines of equal height (a step) appearing more often in `y` than in `x`: `x` gets the line
// once more, a strip of no height.
void RepeatSteps(std::vector<NodeLine>& x, const std::vector<NodeLine>& y, int& precast) {
    for (std::size_t j = 0; j < y.size(); ++j) {
        const auto want =
            std::count_if(y.begin(), y.end(), [&](const NodeLine& l) { return l.h == y[j].h; });
        auto have =
            std::count_if(x.begin(), x.end(), [&](const NodeLine& l) { return l.h == y[j].h; });
        if (have == 0)
            continue;
        const float precastTop =
            x[static_cast<std::size_t>(std::clamp(precast, 1, static_cast<int>(x.size())) - 1)].h;
        for (; have < want; ++have) {
            const auto last = std::find_if(x.rbegin(), x.rend(),
                                           [&](const NodeLine& l) { return l.h == y[j].h; });
            const NodeLine copy = *last;
            x.insert(last.base(), copy);
            if (copy.h < precastTop)
                ++precast;
        }
    }
}

// A height in metres with three decimals, whatever the process locale.
std::string Metres(float v) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(v),
                                   std::chars_format::fixed, 3)
                         .ptr;
    return std::string(buffer, end);
}

void WriteBack(SectionStation& s, const std::vector<NodeLine>& lines, int precast) {
    s.compositeNodeCount = static_cast<int>(lines.size());
    s.precastNodeCount = precast;
    s.heights.clear();
    s.widths.clear();
    for (const NodeLine& l : lines) {
        s.heights.push_back(l.h);
        s.widths.push_back(l.w);
    }
}

void CheckBlock(const SectionBlock& block, const char* kind) {
    for (size_t k = 0; k < block.stations.size(); ++k) {
        const SectionStation& s = block.stations[k];
        if (s.compositeNodeCount < 0 ||
            static_cast<size_t>(s.compositeNodeCount) != s.heights.size() ||
            s.heights.size() != s.widths.size()) {
            throw SectionGeometryError(std::string(kind) + "第" + std::to_string(k + 1) +
                                       "个截面变化点的节线数与节线高度、宽度的个数不符");
        }
    }
}

}  // namespace

void InterpolateOutline(SectionBlock& block, int i1, int i2, const std::string& blockName) {
    SectionStation& s1 = block.stations.at(static_cast<std::size_t>(i1 - 1));
    SectionStation& s2 = block.stations.at(static_cast<std::size_t>(i2 - 1));
    if (s1.heights == s2.heights && s1.precastNodeCount == s2.precastNodeCount)
        return;  // already corresponding (identical stations, or made to correspond before)
    const std::vector<NodeLine> h1 = LinesOf(s1);
    const std::vector<NodeLine> h2 = LinesOf(s2);
    const bool sameRange =
        !h1.empty() && !h2.empty() && h1.front().h == h2.front().h && h1.back().h == h2.back().h;
    // A girder whose depth changes between the stations: node line j of one station goes
    // over into node line j of the other.
    if (!sameRange && h1.size() == h2.size() && s1.precastNodeCount == s2.precastNodeCount)
        return;

    std::vector<NodeLine> a = h1;
    std::vector<NodeLine> b = h2;
    int p1 = s1.precastNodeCount;
    int p2 = s2.precastNodeCount;
    InsertHeights(h1, h2, b, p2);
    InsertHeights(b, h1, a, p1);
    bool corresponding = SameHeights(a, b);
    if (!corresponding && sameRange) {
        RepeatSteps(a, b, p1);
        RepeatSteps(b, a, p2);
        corresponding = SameHeights(a, b);
    }
    if (!corresponding) {
        const std::string counts =
            h1.size() != h2.size()
                ? "节线数(" + std::to_string(h1.size()) + "与" + std::to_string(h2.size()) + ")"
                : "组合前节线数(" + std::to_string(s1.precastNodeCount) + "与" +
                      std::to_string(s2.precastNodeCount) + ")";
        throw StationsDoNotCorrespond(
            blockName + "第" + std::to_string(i1) + "与第" + std::to_string(i2) +
                "个截面变化点的节线高度范围不同(" + Metres(h1.front().h) + "至" +
                Metres(h1.back().h) + "m与" + Metres(h2.front().h) + "至" + Metres(h2.back().h) +
                "m), " + counts + "也不同, 两截面的节线无法一一对应, 其间的截面无法计算",
            std::move(a), std::move(b));
    }
    WriteBack(s1, a, p1);
    WriteBack(s2, b, p2);
}

bool SectionAt(SectionBlock& block, float x, float modularRatio, const std::string& blockName,
               SectionAtPosition& out) {
    const int stations = static_cast<int>(block.stations.size());
    bool found = false;
    SectionAtPosition o;
    for (int i = 2; i <= stations; ++i) {
        if (!(block.stations[static_cast<std::size_t>(i - 2)].x <= x &&
              x <= block.stations[static_cast<std::size_t>(i - 1)].x))
            continue;
        InterpolateOutline(block, i - 1, i, blockName);
        const SectionStation& lo = block.stations[static_cast<std::size_t>(i - 2)];
        const SectionStation& up = block.stations[static_cast<std::size_t>(i - 1)];
        found = true;

        const int n = lo.compositeNodeCount;
        const int p = up.precastNodeCount;
        // Strips 1 .. p − 1 form the precast girder, strips p .. n − 1 the cast-in-place part;
        // the joint is taken out of the top precast strip, so that strip must exist.
        if (p < 2 || p > n)
            throw SectionGeometryError(blockName + "组合前节线数" + std::to_string(p) +
                                       "不在2与组合后节线数" + std::to_string(n) + "之间");
        o = SectionAtPosition{};
        o.x = x;
        o.count = n;
        o.precastCount = p;
        o.lowerPrecastCount = lo.precastNodeCount;
        o.height = RealArray1(n);
        o.width = RealArray1(n);
        o.runningArea = RealArray1(n);
        o.runningMoment = RealArray1(n);
        for (int j = 1; j <= n; ++j) {
            const auto k = static_cast<std::size_t>(j - 1);
            o.height(j) = Interpolate(lo.x, up.x, lo.heights[k], up.heights[k], x);
            o.width(j) = Interpolate(lo.x, up.x, lo.widths[k], up.widths[k], x);
        }
        float ip0 = 0.0f;  // precast strips' moment of inertia about the bottom edge, m⁴
        float it0 = 0.0f;  // all strips', the cast-in-place part weighted, m⁴
        for (int j = 1; j <= n - 1; ++j) {
            const TrapezoidStripResult s =
                TrapezoidStrip(0.0f, o.height(j), o.height(j + 1), o.width(j), o.width(j + 1));
            const float f = j < p ? 1.0f : modularRatio;
            o.runningArea(j + 1) = o.runningArea(j) + f * s.A;
            o.runningMoment(j + 1) = o.runningMoment(j) + f * s.S;
            o.plainArea += s.A;
            if (j < p) {
                o.precastArea += s.A;
                ip0 += s.I;
            }
            it0 += f * s.I;
        }
        // Precast girder: the joint strip of width bj over the top precast strip taken off.
        const float bj = block.jointWidth;
        const float hj = o.height(p) - o.height(p - 1);
        const float ym = (o.height(p) + o.height(p - 1)) / 2.0f;
        o.precastArea -= bj * hj;
        SectionPropertyBlock& pr = o.properties;
        pr.Ap = o.runningArea(p) - bj * hj;
        pr.yp = (o.runningMoment(p) - bj * hj * ym) / pr.Ap;
        pr.Ip = ip0 - pr.Ap * pr.yp * pr.yp - bj * hj * hj * hj / 12.0f - bj * hj * ym * ym;
        // Composite section: the cast-in-place part weighted by the modular ratio.
        pr.At = o.runningArea(n);
        pr.yt = o.runningMoment(n) / pr.At;
        pr.It = it0 - pr.yt * o.runningMoment(n);
        o.topChordWidth = up.topChordWidth;
        o.bottomChordWidth = up.bottomChordWidth;
    }
    if (found)
        out = std::move(o);
    return found;
}

GirderSections::GirderSections(SectionBlock edge, SectionBlock middle, int girderCount,
                               float modularRatio)
    : edge_(std::move(edge)),
      middle_(std::move(middle)),
      girderCount_(girderCount),
      modularRatio_(modularRatio) {
    CheckBlock(edge_, "边梁");
    CheckBlock(middle_, "中梁");
}

const SectionBlock& GirderSections::BlockOf(int g) const {
    return (g == 1 || g == girderCount_) ? edge_ : middle_;
}

SectionBlock& GirderSections::BlockFor(int g) {
    return (g == 1 || g == girderCount_) ? edge_ : middle_;
}

bool GirderSections::SectionAt(float x, int g, SectionAtPosition& out) {
    SectionBlock& b = BlockFor(g);
    return engine::SectionAt(b, x, modularRatio_, &b == &edge_ ? "边梁" : "中梁", out);
}

bool GirderSections::SectionPropertiesAt(float x, float& apOut, float& aOut, int g) {
    if (!SectionAt(x, g, section_))
        return false;
    apOut = section_.precastArea;
    aOut = section_.plainArea;
    return true;
}

std::array<MidSpanSection, 2> MidSpanSections(GirderSections& sections, float span) {
    std::array<MidSpanSection, 2> found;
    for (int girder = 1; girder <= 2; ++girder) {
        float precastArea = 0.0f;
        float wholeArea = 0.0f;
        sections.SectionPropertiesAt(span / 2.0f, precastArea, wholeArea, girder);
        MidSpanSection& s = found[static_cast<size_t>(girder - 1)];
        s.inertia = sections.Properties().It;
        s.topHeight =
            sections.OutlineCount() > 0 ? sections.OutlineHeight(sections.OutlineCount()) : 0.0f;
    }
    return found;
}

}  // namespace engine
