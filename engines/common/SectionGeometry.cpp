#include "SectionGeometry.h"

#include <algorithm>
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

// Node line j (1-based) of station k (1-based).
float H(const SectionBlock& block, int k, int j) {
    return block.stations[static_cast<size_t>(k - 1)].heights[static_cast<size_t>(j - 1)];
}
float W(const SectionBlock& block, int k, int j) {
    return block.stations[static_cast<size_t>(k - 1)].widths[static_cast<size_t>(j - 1)];
}
float X(const SectionBlock& block, int k) {
    return block.stations[static_cast<size_t>(k - 1)].x;
}
int N1(const SectionBlock& block, int k) {
    return block.stations[static_cast<size_t>(k - 1)].compositeNodeCount;
}

// Width at height h of station k, for node line j of the other station of the interval;
// false when no strip of station k brackets h. Where station k's node line j lies at the same
// height, its width is taken: a section with a step (two node lines at one height, such as
// the underside of a T flange) keeps the width on the correct side of the step. Elsewhere the
// highest bracketing strip stands.
bool WidthAtHeight(const SectionBlock& block, int k, int j, float h, float& width) {
    if (j <= N1(block, k) && H(block, k, j) == h) {
        width = W(block, k, j);
        return true;
    }
    bool found = false;
    for (int i = 1; i <= N1(block, k) - 1; ++i) {
        const float lo = H(block, k, i);
        const float hi = H(block, k, i + 1);
        if ((h - hi) * (h - lo) <= 0.0f) {
            const float wLo = W(block, k, i);
            width = hi == lo ? wLo : wLo + (W(block, k, i + 1) - wLo) / (hi - lo) * (h - lo);
            found = true;
        }
    }
    return found;
}

}  // namespace

void GirderSections::Check(const SectionBlock& block, const char* kind) {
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

GirderSections::GirderSections(SectionBlock edge, SectionBlock middle, int girderCount,
                               float modularRatio)
    : edge_(std::move(edge)),
      middle_(std::move(middle)),
      girderCount_(girderCount),
      modularRatio_(modularRatio) {
    Check(edge_, "边梁");
    Check(middle_, "中梁");
    size_t most = 1;
    for (const SectionBlock* b : {&edge_, &middle_}) {
        for (const SectionStation& s : b->stations) {
            most = std::max(most, s.heights.size());
        }
    }
    outlineHeight_.assign(most, 0.0f);
    outlineWidth_.assign(most, 0.0f);
}

const SectionBlock& GirderSections::BlockOf(int g) const {
    return (g == 1 || g == girderCount_) ? edge_ : middle_;
}

float GirderSections::OutlineHeight(int j) const {
    return outlineHeight_.at(static_cast<size_t>(j - 1));
}

float GirderSections::OutlineWidth(int j) const {
    return outlineWidth_.at(static_cast<size_t>(j - 1));
}

void GirderSections::InterpolateOutline(float x, int g, int k) {
    const SectionBlock& b = BlockOf(g);
    const int nk = N1(b, k);
    const int nk1 = N1(b, k + 1);
    const float xk = X(b, k);
    const float xk1 = X(b, k + 1);
    auto set = [&](int j, float y, float w) {
        outlineHeight_[static_cast<size_t>(j - 1)] = y;
        outlineWidth_[static_cast<size_t>(j - 1)] = w;
    };
    // Top node lines compared exactly: any difference means a girder of varying depth,
    // whose node lines are paired by index.
    if (nk >= 1 && nk1 >= 1 && H(b, k, nk) != H(b, k + 1, nk1)) {
        for (int j = 1; j <= nk; ++j) {
            // Node lines station k + 1 lacks keep the outline's earlier values there.
            if (j > nk1) {
                continue;
            }
            set(j, Interpolate(xk, xk1, H(b, k, j), H(b, k + 1, j), x),
                Interpolate(xk, xk1, W(b, k, j), W(b, k + 1, j), x));
        }
        return;
    }
    if (nk1 < nk) {
        // Equal depth: station k's node lines, with station k + 1's width at each height.
        for (int j = 1; j <= nk; ++j) {
            const float h = H(b, k, j);
            float wk1 = 0;
            if (WidthAtHeight(b, k + 1, j, h, wk1)) {
                set(j, h, Interpolate(xk, xk1, W(b, k, j), wk1, x));
            }
        }
    } else {
        for (int j = 1; j <= nk1; ++j) {
            const float h = H(b, k + 1, j);
            float wk = 0;
            if (WidthAtHeight(b, k, j, h, wk)) {
                set(j, h, Interpolate(xk, xk1, wk, W(b, k + 1, j), x));
            }
        }
    }
}

bool GirderSections::SectionPropertiesAt(float x, float& apOut, float& aOut, int g) {
    const SectionBlock& b = BlockOf(g);
    const int stations = static_cast<int>(b.stations.size());
    bool found = false;
    for (int k = 1; k <= stations - 1; ++k) {
        if (!(X(b, k) <= x && x <= X(b, k + 1))) {
            continue;
        }
        found = true;
        const int n = std::max(N1(b, k + 1), N1(b, k));
        // Strips 1 .. m - 1 form the precast girder, strips m .. n - 1 the cast-in-place part;
        // the joint is taken out of the top precast strip, so that strip must exist.
        const int m = b.stations.back().precastNodeCount;
        if (m < 2 || m > n) {
            throw SectionGeometryError(std::string(&b == &edge_ ? "边梁" : "中梁") +
                                       "组合前节线数" + std::to_string(m) + "不在2与组合后节线数" +
                                       std::to_string(n) + "之间");
        }
        InterpolateOutline(x, g, k);
        outlineCount_ = n;

        apOut = 0;
        aOut = 0;
        properties_ = SectionPropertyBlock{};
        // Running sums of area and static moment up to node line j (entry 0 is node line 1).
        std::vector<float> sumA(static_cast<size_t>(n), 0.0f);
        std::vector<float> sumS(static_cast<size_t>(n), 0.0f);
        float ip0 = 0;
        float it0 = 0;
        for (int j = 1; j <= n - 1; ++j) {
            const TrapezoidStripResult s = TrapezoidStrip(
                0.0f, OutlineHeight(j), OutlineHeight(j + 1), OutlineWidth(j), OutlineWidth(j + 1));
            float f = modularRatio_;
            if (j < m) {
                f = 1.0f;
                apOut += s.A;
                ip0 += s.I;
            }
            aOut += s.A;
            sumA[static_cast<size_t>(j)] = sumA[static_cast<size_t>(j - 1)] + f * s.A;
            sumS[static_cast<size_t>(j)] = sumS[static_cast<size_t>(j - 1)] + f * s.S;
            it0 += f * s.I;
        }
        // Joint: the cast-in-place strip of width bj over the height of the top precast strip.
        const float bj = b.jointWidth;
        const float hj = OutlineHeight(m) - OutlineHeight(m - 1);
        const float ym = (OutlineHeight(m) + OutlineHeight(m - 1)) / 2.0f;
        const float aj = bj * hj;
        apOut -= aj;
        SectionPropertyBlock& p = properties_;
        p.Ap = sumA[static_cast<size_t>(m - 1)] - aj;
        p.yp = (sumS[static_cast<size_t>(m - 1)] - aj * ym) / p.Ap;
        p.Ip = ip0 - p.Ap * p.yp * p.yp - bj * hj * hj * hj / 12.0f - aj * ym * ym;
        p.At = sumA[static_cast<size_t>(n - 1)];
        p.yt = sumS[static_cast<size_t>(n - 1)] / p.At;
        p.It = it0 - p.yt * sumS[static_cast<size_t>(n - 1)];
    }
    return found;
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
