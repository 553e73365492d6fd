#include "engines/tendra/SectionProperties.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engines/common/ReportText.h"

namespace tendra {

float LookupInterpolate(int lo, int hi, float v, const engine::RealArray1& t,
                        const engine::RealArray1& u) {
    if (hi <= lo)
        return u(lo);
    int i = 0;
    for (int k = lo; k <= hi - 1; ++k) {
        if ((v - t(k + 1)) * (v - t(k)) <= 0.0f) {
            i = k;
            break;
        }
    }
    if (i == 0)
        i = v < t(lo) ? lo : hi - 1;
    if (std::fabs(t(i + 1) - t(i)) < 1e-8f)
        return u(i);
    return u(i) + (u(i + 1) - u(i)) * (v - t(i)) / (t(i + 1) - t(i));
}

namespace {

// A station's node lines as one list of (height, width), bottom first.
struct NodeLine {
    float h;  // height above the bottom edge, m
    float w;  // width, m
};

std::vector<NodeLine> LinesOf(const engine::SectionStation& s) {
    std::vector<NodeLine> lines;
    for (std::size_t j = 0; j < s.heights.size(); ++j)
        lines.push_back({s.heights[j], s.widths[j]});
    return lines;
}

bool HasHeight(const std::vector<NodeLine>& lines, float h) {
    return std::any_of(lines.begin(), lines.end(), [&](const NodeLine& l) { return l.h == h; });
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

// The node lines of two stations as a diagnostic: the first station's lines (F10.4), two
// lines of zeros, the second station's lines (F10.2), each line after an empty one.
void DumpLines(const std::filesystem::path& file, const std::vector<NodeLine>& a,
               const std::vector<NodeLine>& b) {
    engine::EngineTextFile dump(file);
    for (const NodeLine& l : a) {
        dump.line();
        dump.line(engine::Blanks(5) + engine::FormatF(l.h, 10, 4) + engine::FormatF(l.w, 10, 4));
    }
    for (int k = 0; k < 2; ++k) {
        dump.line();
        dump.line(engine::Blanks(5) + engine::FormatF(0.0, 10, 4) + engine::FormatF(0.0, 10, 4));
    }
    for (const NodeLine& l : b) {
        dump.line();
        dump.line(engine::Blanks(5) + engine::FormatF(l.h, 10, 2) + engine::FormatF(l.w, 10, 2));
    }
    dump.close();
}

std::string Metres(float v) {
    std::string s = engine::FormatF(v, 12, 3);
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

void CheckBlock(const engine::SectionBlock& block, const char* kind) {
    for (std::size_t k = 0; k < block.stations.size(); ++k) {
        const engine::SectionStation& s = block.stations[k];
        if (s.compositeNodeCount < 0 ||
            static_cast<std::size_t>(s.compositeNodeCount) != s.heights.size() ||
            s.heights.size() != s.widths.size())
            throw engine::SectionGeometryError(std::string(kind) + "第" + std::to_string(k + 1) +
                                               "个截面变化点的节线数与节线高度、宽度的个数不符");
    }
}

}  // namespace

TendraSections::TendraSections(const TendraRun& run)
    : TendraSections(
          engine::deck::GeometryBlockOf(run.deck.edgeSections, run.deck.geometry.edgeJointWidth()),
          engine::deck::GeometryBlockOf(run.deck.middleSections,
                                        run.deck.geometry.middleJointWidth()),
          run.deck.control.girderCount(),
          run.strengths.castModulus / run.strengths.precastModulus) {}

TendraSections::TendraSections(engine::SectionBlock edge, engine::SectionBlock middle,
                               int girderCount, float modularRatio, std::filesystem::path dumpFile)
    : edge_(std::move(edge)),
      middle_(std::move(middle)),
      girderCount_(girderCount),
      modularRatio_(modularRatio),
      dumpFile_(std::move(dumpFile)) {
    CheckBlock(edge_, "边梁");
    CheckBlock(middle_, "中梁");
}

const engine::SectionBlock& TendraSections::BlockOf(int kind) const {
    return (kind == 1 || kind == girderCount_) ? edge_ : middle_;
}

engine::SectionBlock& TendraSections::BlockFor(int kind) {
    return (kind == 1 || kind == girderCount_) ? edge_ : middle_;
}

std::string TendraSections::BlockName(const engine::SectionBlock& block) const {
    return &block == &edge_ ? "边梁" : "中梁";
}

void TendraSections::InterpolateOutline(engine::SectionBlock& block, int i1, int i2) {
    engine::SectionStation& s1 = block.stations.at(static_cast<std::size_t>(i1 - 1));
    engine::SectionStation& s2 = block.stations.at(static_cast<std::size_t>(i2 - 1));
    if (s1.heights == s2.heights && s1.precastNodeCount == s2.precastNodeCount)
        return;  // already corresponding (identical stations, or harmonised before)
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

    bool corresponding = a.size() == b.size();
    for (std::size_t j = 0; corresponding && j < a.size(); ++j)
        corresponding = a[j].h == b[j].h;
    // Lines of equal height (a step) appearing more often at one station than at the other:
    // the other gets the line once more, a strip of no height.
    if (!corresponding && sameRange) {
        auto pad = [](std::vector<NodeLine>& x, const std::vector<NodeLine>& y, int& precast) {
            for (std::size_t j = 0; j < y.size(); ++j) {
                const auto want = std::count_if(y.begin(), y.end(),
                                                [&](const NodeLine& l) { return l.h == y[j].h; });
                auto have = std::count_if(x.begin(), x.end(),
                                          [&](const NodeLine& l) { return l.h == y[j].h; });
                if (have == 0)
                    continue;
                const float precastTop =
                    x[static_cast<std::size_t>(std::clamp(precast, 1, static_cast<int>(x.size())) -
                                               1)]
                        .h;
                for (; have < want; ++have) {
                    const auto last = std::find_if(
                        x.rbegin(), x.rend(), [&](const NodeLine& l) { return l.h == y[j].h; });
                    const NodeLine copy = *last;
                    x.insert(last.base(), copy);
                    if (copy.h < precastTop)
                        ++precast;
                }
            }
        };
        pad(a, b, p1);
        pad(b, a, p2);
        corresponding = a.size() == b.size();
        for (std::size_t j = 0; corresponding && j < a.size(); ++j)
            corresponding = a[j].h == b[j].h;
    }
    if (!corresponding) {
        DumpLines(dumpFile_, a, b);
        const std::string counts =
            h1.size() != h2.size()
                ? "节线数(" + std::to_string(h1.size()) + "与" + std::to_string(h2.size()) + ")"
                : "组合前节线数(" + std::to_string(s1.precastNodeCount) + "与" +
                      std::to_string(s2.precastNodeCount) + ")";
        throw engine::SectionGeometryError(
            BlockName(block) + "第" + std::to_string(i1) + "与第" + std::to_string(i2) +
            "个截面变化点的节线高度范围不同(" + Metres(h1.front().h) + "至" + Metres(h1.back().h) +
            "m与" + Metres(h2.front().h) + "至" + Metres(h2.back().h) + "m), " + counts +
            "也不同, 两截面的节线无法一一对应, 其间的截面无法计算; 两截面的节线已写入" +
            dumpFile_.filename().string());
    }
    auto writeBack = [](engine::SectionStation& s, const std::vector<NodeLine>& lines,
                        int precast) {
        s.compositeNodeCount = static_cast<int>(lines.size());
        s.precastNodeCount = precast;
        s.heights.clear();
        s.widths.clear();
        for (const NodeLine& l : lines) {
            s.heights.push_back(l.h);
            s.widths.push_back(l.w);
        }
    };
    writeBack(s1, a, p1);
    writeBack(s2, b, p2);
}

bool TendraSections::At(float x, int kind, SectionOutline& out) {
    engine::SectionBlock& b = BlockFor(kind);
    const int stations = static_cast<int>(b.stations.size());
    bool found = false;
    SectionOutline o;
    // Every interval holding x, in order: at an inner station both neighbouring pairs are made
    // to correspond, and the upper interval's section stands.
    for (int i = 2; i <= stations; ++i) {
        if (!(b.stations[static_cast<std::size_t>(i - 2)].x <= x &&
              x <= b.stations[static_cast<std::size_t>(i - 1)].x))
            continue;
        InterpolateOutline(b, i - 1, i);
        const engine::SectionStation& lo = b.stations[static_cast<std::size_t>(i - 2)];
        const engine::SectionStation& up = b.stations[static_cast<std::size_t>(i - 1)];
        found = true;

        const int n = lo.compositeNodeCount;
        const int p = up.precastNodeCount;
        // The joint is taken out of the top precast strip, so that strip must exist.
        if (p < 2 || p > n)
            throw engine::SectionGeometryError(BlockName(b) + "组合前节线数" + std::to_string(p) +
                                               "不在2与组合后节线数" + std::to_string(n) + "之间");
        o = SectionOutline{};
        o.x = x;
        o.count = n;
        o.precastCount = p;
        o.lowerPrecastCount = lo.precastNodeCount;
        o.height = engine::RealArray1(n + 2);
        o.width = engine::RealArray1(n + 2);
        o.calcWidth = engine::RealArray1(n + 2);
        o.runningArea = engine::RealArray1(n);
        o.runningMoment = engine::RealArray1(n);
        for (int j = 1; j <= n; ++j) {
            const auto k = static_cast<std::size_t>(j - 1);
            o.height(j) = engine::Interpolate(lo.x, up.x, lo.heights[k], up.heights[k], x);
            o.width(j) = engine::Interpolate(lo.x, up.x, lo.widths[k], up.widths[k], x);
            o.calcWidth(j) = o.width(j);
        }
        float i1 = 0.0f;  // precast strips' moment of inertia about the bottom edge, m⁴
        float i4 = 0.0f;  // all strips', the cast-in-place part weighted, m⁴
        for (int j = 1; j <= n - 1; ++j) {
            const engine::TrapezoidStripResult s = engine::TrapezoidStrip(
                0.0f, o.height(j), o.height(j + 1), o.calcWidth(j), o.calcWidth(j + 1));
            const float f = j < p ? 1.0f : modularRatio_;
            o.runningArea(j + 1) = o.runningArea(j) + f * s.A;
            o.runningMoment(j + 1) = o.runningMoment(j) + f * s.S;
            o.plainArea += s.A;
            if (j < p) {
                o.precastArea += s.A;
                i1 += s.I;
            }
            i4 += f * s.I;
        }
        // Precast girder: the joint strip of width b over the top precast strip taken off.
        const float bj = b.jointWidth;
        const float dh = o.height(p) - o.height(p - 1);
        const float ym = (o.height(p) + o.height(p - 1)) / 2.0f;
        o.precastArea -= bj * dh;
        const float a1 = o.runningArea(p) - bj * dh;
        const float y1 = (o.runningMoment(p) - bj * dh * ym) / a1;
        o.properties[kAreaRow][0] = a1;
        o.properties[kCentroidRow][0] = y1;
        o.properties[kInertiaRow][0] =
            i1 - a1 * y1 * y1 - bj * dh * dh * dh / 12.0f - bj * dh * ym * ym;
        // Composite section: the cast-in-place part weighted by the modular ratio.
        const float a4 = o.runningArea(n);
        const float y4 = o.runningMoment(n) / a4;
        o.properties[kAreaRow][3] = a4;
        o.properties[kCentroidRow][3] = y4;
        o.properties[kInertiaRow][3] = i4 - y4 * o.runningMoment(n);
        o.castInPlaceWeight = modularRatio_;
        o.calcWidth(n) = up.topChordWidth;
        o.calcWidth(1) = up.bottomChordWidth;
    }
    if (found)
        out = std::move(o);
    return found;
}

float OutlineStaticMoment(const SectionOutline& o, float y1, float y2, float yr) {
    if (y1 >= y2 || o.count < 2)
        return 0.0f;
    engine::RealArray1 h(o.count);
    engine::RealArray1 w(o.count);
    for (int j = 1; j <= o.count; ++j) {
        h(j) = o.height(j);
        w(j) = o.width(j);
    }
    // Cut points: y1, the node lines strictly between, y2.
    std::vector<float> ys{y1};
    for (int j = 1; j <= o.count; ++j)
        if (h(j) > y1 && h(j) < y2)
            ys.push_back(h(j));
    ys.push_back(y2);
    float s = 0.0f;
    for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
        const float lo = ys[k];
        const float hi = ys[k + 1];
        if (hi <= lo)
            continue;
        // Widths just above lo and just below hi, so a step keeps its side.
        const float mid = 0.5f * (lo + hi);
        int i = 1;
        while (i < o.count - 1 && h(i + 1) < mid)
            ++i;
        auto widthAt = [&](float y) {
            if (h(i + 1) == h(i))
                return w(i);
            return w(i) + (w(i + 1) - w(i)) * (y - h(i)) / (h(i + 1) - h(i));
        };
        // Strip i weighs as in the running area: 1 on the precast girder, the modular ratio
        // above it.
        const float f = i < o.precastCount ? 1.0f : o.castInPlaceWeight;
        s += f * engine::TrapezoidStrip(yr, lo, hi, widthAt(lo), widthAt(hi)).S;
    }
    return s;
}

}  // namespace tendra
