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

// The node lines of two stations as a diagnostic: the first station's lines (F10.4), two
// lines of zeros, the second station's lines (F10.2), each line after an empty one.
void DumpLines(const std::filesystem::path& file, const std::vector<engine::NodeLine>& a,
               const std::vector<engine::NodeLine>& b) {
    engine::EngineTextFile dump(file);
    for (const engine::NodeLine& l : a) {
        dump.line();
        dump.line(engine::Blanks(5) + engine::FormatF(l.h, 10, 4) + engine::FormatF(l.w, 10, 4));
    }
    for (int k = 0; k < 2; ++k) {
        dump.line();
        dump.line(engine::Blanks(5) + engine::FormatF(0.0, 10, 4) + engine::FormatF(0.0, 10, 4));
    }
    for (const engine::NodeLine& l : b) {
        dump.line();
        dump.line(engine::Blanks(5) + engine::FormatF(l.h, 10, 2) + engine::FormatF(l.w, 10, 2));
    }
    dump.close();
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
    : sections_(std::move(edge), std::move(middle), girderCount, modularRatio),
      dumpFile_(std::move(dumpFile)) {}

const engine::SectionBlock& TendraSections::BlockOf(int kind) const {
    return sections_.BlockOf(kind);
}

engine::SectionGeometryError TendraSections::Dumped(
    const engine::StationsDoNotCorrespond& e) const {
    DumpLines(dumpFile_, e.first(), e.second());
    return engine::SectionGeometryError(std::string(e.what()) + "; 两截面的节线已写入" +
                                        dumpFile_.filename().string());
}

bool TendraSections::At(float x, int kind, SectionOutline& out) {
    engine::SectionAtPosition s;
    try {
        if (!sections_.SectionAt(x, kind, s))
            return false;
    } catch (const engine::StationsDoNotCorrespond& e) {
        throw Dumped(e);
    }
    const int n = s.count;
    SectionOutline o;
    o.x = x;
    o.count = n;
    o.precastCount = s.precastCount;
    o.lowerPrecastCount = s.lowerPrecastCount;
    o.height = engine::RealArray1(n + 2);
    o.width = engine::RealArray1(n + 2);
    o.calcWidth = engine::RealArray1(n + 2);
    for (int j = 1; j <= n; ++j) {
        o.height(j) = s.height(j);
        o.width(j) = s.width(j);
        o.calcWidth(j) = s.width(j);
    }
    o.runningArea = std::move(s.runningArea);
    o.runningMoment = std::move(s.runningMoment);
    o.properties[kAreaRow][0] = s.properties.Ap;
    o.properties[kCentroidRow][0] = s.properties.yp;
    o.properties[kInertiaRow][0] = s.properties.Ip;
    o.properties[kAreaRow][3] = s.properties.At;
    o.properties[kCentroidRow][3] = s.properties.yt;
    o.properties[kInertiaRow][3] = s.properties.It;
    o.precastArea = s.precastArea;
    o.plainArea = s.plainArea;
    o.castInPlaceWeight = sections_.ModularRatio();
    o.calcWidth(n) = s.topChordWidth;
    o.calcWidth(1) = s.bottomChordWidth;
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
