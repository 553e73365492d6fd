#include "engines/tendra/SectionProperties.h"

#include <algorithm>
#include <cmath>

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

TendraSections::TendraSections(const TendraRun& run)
    : sections_(
          engine::deck::GeometryBlockOf(run.deck.edgeSections, run.deck.geometry.edgeJointWidth()),
          engine::deck::GeometryBlockOf(run.deck.middleSections,
                                        run.deck.geometry.middleJointWidth()),
          run.deck.control.girderCount(),
          run.deck.material.castModulus() / run.deck.material.precastModulus()),
      modularRatio_(run.deck.material.castModulus() / run.deck.material.precastModulus()) {}

bool TendraSections::At(float x, int kind, SectionOutline& out) {
    float precast = 0;
    float plain = 0;
    if (!sections_.SectionPropertiesAt(x, precast, plain, kind))
        return false;
    const engine::SectionBlock& b = sections_.BlockOf(kind);
    // The upper station of the last interval holding x gives the calculation widths.
    std::size_t upper = 1;
    for (std::size_t i = 1; i < b.stations.size(); ++i)
        if (b.stations[i - 1].x <= x && x <= b.stations[i].x)
            upper = i;
    const engine::SectionStation& top = b.stations[upper];

    const int n = sections_.OutlineCount();
    // The precast strips are those the shared geometry takes for the precast girder.
    const int p = b.stations.back().precastNodeCount;
    SectionOutline o;
    o.x = x;
    o.count = n;
    o.precastCount = p;
    o.height = engine::RealArray1(n + 2);
    o.width = engine::RealArray1(n + 2);
    o.calcWidth = engine::RealArray1(n + 2);
    o.runningArea = engine::RealArray1(n);
    o.runningMoment = engine::RealArray1(n);
    for (int j = 1; j <= n; ++j) {
        o.height(j) = sections_.OutlineHeight(j);
        o.width(j) = sections_.OutlineWidth(j);
        o.calcWidth(j) = o.width(j);
    }
    for (int j = 1; j <= n - 1; ++j) {
        const engine::TrapezoidStripResult s =
            engine::TrapezoidStrip(0.0f, o.height(j), o.height(j + 1), o.width(j), o.width(j + 1));
        const float f = j < p ? 1.0f : modularRatio_;
        o.runningArea(j + 1) = o.runningArea(j) + f * s.A;
        o.runningMoment(j + 1) = o.runningMoment(j) + f * s.S;
    }
    const engine::SectionPropertyBlock& g = sections_.Properties();
    o.properties[kAreaRow][0] = g.Ap;
    o.properties[kCentroidRow][0] = g.yp;
    o.properties[kInertiaRow][0] = g.Ip;
    o.properties[kAreaRow][3] = g.At;
    o.properties[kCentroidRow][3] = g.yt;
    o.properties[kInertiaRow][3] = g.It;
    o.precastArea = precast;
    o.plainArea = plain;
    o.castInPlaceWeight = modularRatio_;
    if (n >= 1) {
        o.calcWidth(n) = top.topChordWidth;
        o.calcWidth(1) = top.bottomChordWidth;
    }
    out = std::move(o);
    return true;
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
