// Flexural design of the normal sections at L/8, L/4, 3L/8 and L/2 over the girder's real
// outline, and the outline machinery the crack and shear designs share.
#include <algorithm>
#include <cmath>

#include "rcengine/BeamDesignEngine.h"

namespace armaton {

namespace {

// Width of `station` at height y: linear between the two node lines whose bracket holds y,
// the last such bracket winning. A bracket of zero height (a step in the width) gives the
// width above the step unless a later bracket holds y. A height outside the station takes the
// width of its nearest end node line.
double WidthAt(const engine::SectionStation& station, double y) {
    const auto& H = station.heights;
    const auto& W = station.widths;
    const std::size_t k = H.size();
    std::optional<double> width;
    for (std::size_t j = 0; j + 1 < k; ++j) {
        if ((y - H[j]) * (y - H[j + 1]) > 0.0)
            continue;
        if (H[j + 1] == H[j])
            width = W[j + 1];
        else
            width = W[j] + (W[j + 1] - W[j]) * (y - H[j]) / (H[j + 1] - H[j]);
    }
    if (width)
        return *width;
    return y < H.front() ? W.front() : W.back();
}

}  // namespace

double Interpolate(double p1, double p2, double va, double vb, double x) {
    return va + (vb - va) * (x - p1) / (p2 - p1);
}

double TrapezoidArea(double a, double b, double t) {
    return (a + b) / 2.0 * t;
}

double TrapezoidCentroid(double a, double b, double t) {
    return (a * t / 3.0 + 2.0 * b * t / 3.0) / (a + b);
}

CompressionZoneResult CompressionZone(const Outline& o, double x) {
    CompressionZoneResult r;
    const int n = o.n();
    const double y = o.height(n) - x;  // neutral axis above the bottom
    int k = 1;
    while (k <= n && !(o.height(k) > y))
        ++k;
    if (k > n)
        return r;  // no depth in compression
    k = std::max(k, 2);
    // Partial strip between the axis and node line k, with the widths of node lines k-1, k.
    const double t = o.height(k) - y;
    r.A = TrapezoidArea(o.width(k - 1), o.width(k), t);
    double moment = TrapezoidCentroid(o.width(k - 1), o.width(k), t) * r.A;
    for (int i = k + 1; i <= n; ++i) {
        const double ti = o.height(i) - o.height(i - 1);
        const double a = TrapezoidArea(o.width(i - 1), o.width(i), ti);
        r.A += a;
        moment += (TrapezoidCentroid(o.width(i - 1), o.width(i), ti) + o.height(i - 1) - y) * a;
    }
    r.e = r.A != 0.0 ? moment / r.A : 0.0;
    return r;
}

const engine::SectionBlock& CBeamDesignEngine::BlockOf(int g) const {
    return g == 1 || g == m_control.girderCount() ? m_edge : m_middle;
}

double CBeamDesignEngine::EffectiveDepth(int g) const {
    const engine::SectionStation& last = BlockOf(g).stations.back();
    return static_cast<double>(last.heights.back()) - static_cast<double>(m_fTensCover);
}

Outline CBeamDesignEngine::InterpolateOutline(double x, int g, int c) const {
    const auto& stations = BlockOf(g).stations;
    const engine::SectionStation& sc = stations.at(static_cast<std::size_t>(c - 1));
    const engine::SectionStation& sn = stations.at(static_cast<std::size_t>(c));
    const double pc = sc.x;
    const double pn = sn.x;
    if (pc == pn) {
        // Two stations at one place, a sudden change of section: the later one holds there.
        Outline o;
        o.heights.assign(sn.heights.begin(), sn.heights.end());
        o.widths.assign(sn.widths.begin(), sn.widths.end());
        return o;
    }
    auto lerp = [&](double vc, double vn) { return Interpolate(pc, pn, vc, vn, x); };
    const std::size_t kc = sc.heights.size();
    const std::size_t kn = sn.heights.size();
    Outline o;
    if (sc.heights.back() != sn.heights.back()) {
        // Different heights: node lines paired by number; a node line only one station has
        // keeps that station's values.
        for (std::size_t i = 0; i < std::max(kc, kn); ++i) {
            const double hc = i < kc ? sc.heights[i] : sn.heights[i];
            const double wc = i < kc ? sc.widths[i] : sn.widths[i];
            const double hn = i < kn ? sn.heights[i] : sc.heights[i];
            const double wn = i < kn ? sn.widths[i] : sc.widths[i];
            o.heights.push_back(lerp(hc, hn));
            o.widths.push_back(lerp(wc, wn));
        }
    } else if (kc <= kn) {
        // Equal heights: the station with more node lines is the reference; the other
        // station's width is taken at the reference heights.
        for (std::size_t i = 0; i < kn; ++i) {
            o.heights.push_back(sn.heights[i]);
            o.widths.push_back(lerp(WidthAt(sc, sn.heights[i]), sn.widths[i]));
        }
    } else {
        for (std::size_t i = 0; i < kc; ++i) {
            o.heights.push_back(sc.heights[i]);
            o.widths.push_back(lerp(sc.widths[i], WidthAt(sn, sc.heights[i])));
        }
    }
    return o;
}

Outline CBeamDesignEngine::SectionAt(int g, double x) const {
    const engine::SectionBlock& block = BlockOf(g);
    const auto& stations = block.stations;
    const int count = static_cast<int>(stations.size());
    // When x lies on a station, the later interval gives the outline.
    int found = 0;
    for (int e = 2; e <= count; ++e) {
        const auto& before = stations[static_cast<std::size_t>(e - 2)];
        const auto& after = stations[static_cast<std::size_t>(e - 1)];
        if (before.x <= x && x <= after.x)
            found = e;
    }
    Outline o;
    if (found == 0) {
        // Before the first station or beyond the last: a station's section holds from its
        // position on, and the first one back to the support.
        const auto& station = x < stations.front().x ? stations.front() : stations.back();
        o.heights.assign(station.heights.begin(), station.heights.end());
        o.widths.assign(station.widths.begin(), station.widths.end());
    } else {
        o = InterpolateOutline(x, g, found - 1);
    }
    const std::size_t n = o.heights.size();
    // The computed chord widths of the girder's last station stand for the top two and the
    // bottom two node lines; the bottom width is written last.
    const engine::SectionStation& last = stations.back();
    o.widths[n - 1] = last.topChordWidth;
    o.widths[n - 2] = last.topChordWidth;
    o.widths[0] = last.bottomChordWidth;
    o.widths[1] = last.bottomChordWidth;
    return o;
}

void CBeamDesignEngine::DesignSectionFlexure(int g, int s, CFlexureResult& result) {
    // The grades were checked when input1.dat was read.
    m_dFcd = ConcreteFcd(m_strConcreteGrade).value_or(m_dFcd);
    m_dXiB = LimitXiB(m_strConcreteGrade, m_strSteelGrade);
    m_dCompCover = m_fCompCover;
    m_dTensCover = m_fTensCover;
    m_dFsd = SteelFsd(m_strSteelGrade).value_or(m_dFsd);
    const double M = m_moment(g, kUltimateBasicRow, s);
    result = DesignFlexure(M, m_dFcd, m_dFsd, m_dXiB, m_dCompCover, m_dTensCover, g, s);
}

CFlexureResult CBeamDesignEngine::DesignFlexure(double M, double fcd, double fsd, double xiB,
                                                double compCover, double tensCover, int g, int s) {
    CFlexureResult result;
    const double xs = (s - 1) * static_cast<double>(Span()) / 8.0;
    const Outline outline = SectionAt(g, xs);
    const double H = outline.height(outline.n());
    const double a = tensCover;
    const double h0 = H - a;
    M = std::abs(M);
    const double target = 0.001 * M / fcd;  // m³

    // Whole effective depth in compression and still short: the section is too small.
    const CompressionZoneResult whole = CompressionZone(outline, h0);
    if (whole.A * whole.e < target) {
        result.m_nDesignKind = kSectionTooSmall;
        result.m_dLowerArea = kTooSmallArea;
        result.m_dUpperArea = 0.0;
        return result;
    }

    // Bisection on the compression depth x: A · z = M / fcd with z = H − x + e − a.
    constexpr double kTolerance = 0.00001;
    double lo = kTolerance;
    double hi = h0;
    double x = (h0 + kTolerance) / 2.0;
    CompressionZoneResult zone;
    for (;;) {
        zone = CompressionZone(outline, x);
        const double z = H - x + zone.e - a;
        if (std::abs(zone.A * z - target) < kTolerance || std::abs(hi - lo) < kTolerance)
            break;
        if (zone.A * z > target)
            hi = x;
        else
            lo = x;
        x = (lo + hi) / 2.0;
    }
    result.m_dLowerArea = fcd * 10000.0 * zone.A / fsd;
    result.m_nDesignKind = kSingleReinforcement;

    if (x > xiB * h0) {
        // Double reinforcement: the trial depth with the least total steel.
        result.m_nDesignKind = kDoubleReinforcement;
        result.m_dUpperArea = 0.0;
        double best = kTooSmallArea;
        double bestDepth = 0.0;
        for (double xt = 0.05; xt < xiB * h0; xt += 0.002) {
            const CompressionZoneResult t = CompressionZone(outline, xt);
            const double upper =
                10.0 * (M - 1000.0 * fcd * t.A * (h0 - xt + t.e)) / ((h0 - compCover) * fsd);
            const double lower = (fsd * upper + 10000.0 * fcd * t.A) / fsd;
            if (lower + upper < best) {
                best = lower + upper;
                bestDepth = xt;
                result.m_dLowerArea = lower;
                result.m_dUpperArea = upper;
            }
        }
        if (2.0 * a > bestDepth) {
            // The compression steel would not yield: single reinforcement with the zone at 2a
            // when that takes less.
            const CompressionZoneResult t2 = CompressionZone(outline, 2.0 * a);
            const double t1 = fsd * result.m_dLowerArea * 0.01 * (h0 - 2.0 * a + t2.e);
            const double t2m = fcd * t2.A * (h0 - 2.0 * a + t2.e);
            if (t1 < t2m) {
                result.m_nDesignKind = kSingleReinforcement;
                result.m_dLowerArea = 10000.0 * fcd * t2.A / fsd;
            }
        }
    }
    return result;
}

}  // namespace armaton
