#include "engines/tendra/TendonArrangement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engines/common/ReportText.h"
#include "engines/tendra/SectionProperties.h"
#include "platform/ExitCode.h"

namespace tendra {

namespace {

constexpr float kArcPi = 3.1415925f;

std::string TendonName(const std::string& girderKey, int t) {
    return girderKey + "第" + std::to_string(t) + "号钢束";
}

// The least bend angle, in hundredths of a degree as the deck gives it, whose inclined part
// rising by `rise` (m) stays short of half the span: atan(rise / half span) rounded up, and
// the next hundredth while the angle the deck's hundredths make still runs too far.
float LeastBendAngleHundredths(float rise, float halfSpan) {
    float hundredths = std::ceil(std::atan(rise / halfSpan) * 18000.0f / kPi);
    for (int k = 0; k < 10 && !(rise / std::tan(hundredths * kPi / 18000.0f) < halfSpan); ++k)
        hundredths += 1.0f;
    return hundredths;
}

// The refusal of a layer's bend angle β (radians) that is too flat for the span: rising by
// `rise` (m) from the layer to its anchor, the inclined part runs `run` = rise / tan β (m)
// along the span, not less than half the span. It names the least angle with two decimals
// that fits, as the user enters it.
std::string FlatBendMessage(const std::string& girderKey, int layer, float beta, float rise,
                            float run, float halfSpan) {
    const float degrees = 180.0f / kArcPi;
    return girderKey + "第" + std::to_string(layer) + "层钢束的起弯角" +
           FixedText(beta * degrees, 2) + "°对此跨径过小: 从锚点按此角弯下" + FixedText(rise, 3) +
           "m, 弯起段长" + FixedText(run, 3) + "m, 不短于半跨" + FixedText(halfSpan, 3) +
           "m, 无法布置; 请将该层的起弯角加大到" +
           FixedText(LeastBendAngleHundredths(rise, halfSpan) / 100.0f, 2) + "°以上";
}

}  // namespace

std::string FixedText(float value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    return text;
}

float LayerTable::anchorOf(int t) const {
    return t >= 1 && static_cast<std::size_t>(t) <= anchor.size()
               ? anchor[static_cast<std::size_t>(t - 1)]
               : 0.0f;
}

float LayerTable::areaOf(int t) const {
    return t >= 1 && static_cast<std::size_t>(t) <= area.size()
               ? area[static_cast<std::size_t>(t - 1)]
               : meanArea;
}

TendonPoint TendonOrdinateAt(const Tendon& t, float x) {
    TendonPoint p;
    if (x < t.x[1] || x > t.x[4])
        return p;
    int j = 0;
    for (int k = 1; k <= 3; ++k) {
        if ((t.x[static_cast<std::size_t>(k + 1)] - x) * (t.x[static_cast<std::size_t>(k)] - x) <=
            0.0f) {
            j = k;
            break;
        }
    }
    if (j == 0)
        return p;
    p.present = true;
    // An arc without a radius is taken as the straight line between its ends.
    if (j == 2 && t.radius > 0.0f) {
        const float xc = t.x[2] + t.radius * std::sin(t.theta);
        const float yc = t.y[2] + t.radius * std::cos(t.theta);
        const float root = std::sqrt(t.radius * t.radius - (x - xc) * (x - xc));
        p.y = yc - root;
        p.slope = std::atan((xc - x) / root);
    } else {
        const auto J = static_cast<std::size_t>(j);
        const float dx = t.x[J + 1] - t.x[J];
        p.y = dx == 0.0f ? t.y[J] : t.y[J] + (x - t.x[J]) * (t.y[J + 1] - t.y[J]) / dx;
        p.slope = dx == 0.0f ? 0.0f : std::atan((t.y[J] - t.y[J + 1]) / dx);
    }
    return p;
}

void PlaceArcs(std::vector<Tendon>& tendons) {
    for (Tendon& t : tendons) {
        if (t.radius <= 0.0f)
            continue;
        const float T = t.radius * std::tan(t.theta / 2.0f);
        t.x[2] = t.x[5] - T * std::cos(t.theta);
        t.x[3] = t.x[5] + T;
        t.y[2] = t.y[5] + T * std::sin(t.theta);
    }
}

void CheckTendonGeometry(const std::vector<Tendon>& tendons, const std::string& girderKey) {
    for (std::size_t i = 0; i < tendons.size(); ++i) {
        const Tendon& t = tendons[i];
        const int n = static_cast<int>(i) + 1;
        if (!std::isfinite(t.theta) || t.theta < 0.0f || !std::isfinite(t.radius) ||
            t.radius < 0.0f)
            throw engine::EngineError(TendonName(girderKey, n) + "的弯起角或半径不能为负");
        if (t.theta > 0.0f && t.radius <= 0.0f)
            throw engine::EngineError(TendonName(girderKey, n) + "为弯起钢束, 但其弯曲半径" +
                                      FixedText(t.radius, 3) + "不大于0, 无法布置");
        if (t.theta > 0.0f) {
            for (int k = 1; k <= 3; ++k) {
                const float a = t.x[static_cast<std::size_t>(k)];
                const float b = t.x[static_cast<std::size_t>(k + 1)];
                if (!std::isfinite(a) || !std::isfinite(b) || b < a)
                    throw engine::EngineError(TendonName(girderKey, n) + "的导线点X" +
                                              std::to_string(k) + "=" + FixedText(a, 3) + "与X" +
                                              std::to_string(k + 1) + "=" + FixedText(b, 3) +
                                              "次序颠倒, 无法布置");
            }
            // The arc must fit under its radius between its end points.
            const float chord = std::fabs(t.x[3] - t.x[2]);
            if (chord > t.radius * std::sin(t.theta) * 1.0001f + 1e-4f)
                throw engine::EngineError(TendonName(girderKey, n) +
                                          "的圆弧与其半径不符, 无法布置");
        }
    }
}

namespace {

// Repeat counter and trial history: the 1002 ending.
void CountTrial(Arrangement& a) {
    a.trials += 1;
    const bool repeat = !a.history.empty() && a.history.back() == a.tendonCount;
    a.history.push_back(a.tendonCount);
    if (repeat) {
        a.repeats += 1;
        std::printf("k12--ic(k12) %d %d %d %d\n", a.trials, a.tendonCount, a.tendonCount,
                    a.repeats);
        std::fflush(stdout);
        if (a.repeats >= 5)
            throw TendonStop("简支梁钢束面积不够!", vantry::kTendonAreaShort);
    }
}

void CommonEnd(const ArrangeInput& in, Arrangement& a) {
    a.shearPositions.assign(1, in.firstStationTop / 2.0f);
    for (float x : in.innerStations) {
        a.checkSections.push_back(x);
        a.shearPositions.push_back(x);
    }
    CountTrial(a);
}

}  // namespace

void ArrangeTendons(const TendraRun& run, const LayerTable& layers, const ArrangeInput& in,
                    Arrangement& a) {
    const PrestressControlRecords& pc = run.deck.prestressControl;
    const PrestressMaterialRecord& pm = run.deck.prestressMaterial;
    const float halfSpan = in.halfSpan;
    const int deckLayers = std::min(layers.layerCount(), kMaxLayers);

    // 1. Layer filling.
    for (auto& l : a.layers)
        l = UsedLayer{};
    a.layersUsed = 0;
    a.lastLayerFull = false;
    int c = 0;
    for (int i = 1; i <= deckLayers; ++i) {
        c += layers.tendons(i);
        auto& used = a.layers[static_cast<std::size_t>(i)];
        if (c < a.tendonCount) {
            used = {layers.heightMm(i), layers.tendons(i), layers.bent(i)};
            continue;
        }
        a.layersUsed = i;
        int r = a.tendonCount + layers.tendons(i) - c;
        if ((layers.parityRule(i) == 1 && r % 2 == 0) ||
            (layers.parityRule(i) == 2 && r % 2 != 0)) {
            r += 1;
            a.tendonCount += 1;
        }
        used = {layers.heightMm(i), r, std::min(r, layers.bent(i))};
        a.lastLayerFull =
            a.layers[static_cast<std::size_t>(deckLayers)].tendons == layers.tendons(deckLayers);
        break;
    }
    // 3. The layers cannot hold the tendons.
    if (a.layersUsed == 0)
        throw TendonStop("钢束根数不够!", vantry::kTooFewTendons);

    // 2 and 4. The tendon table: bent tendons layer by layer, then the straight ones.
    a.tendons.assign(static_cast<std::size_t>(a.tendonCount), Tendon{});
    int n = 0;
    auto append = [&](int i) {
        n += 1;
        Tendon& t = a.tendons.at(static_cast<std::size_t>(n - 1));
        t.theta = 0;
        t.radius = 0;
        for (int k = 1; k <= 5; ++k) {
            t.x[static_cast<std::size_t>(k)] = halfSpan + 1.0f;
            t.y[static_cast<std::size_t>(k)] =
                static_cast<float>(a.layers[static_cast<std::size_t>(i)].heightMm) / 1000.0f;
        }
        t.x[1] = in.overhangFlag ? layers.anchorOf(n) : 0.0f;
        t.x[2] = halfSpan;
    };
    for (int i = 1; i <= a.layersUsed; ++i)
        for (int k = 0; k < a.layers[static_cast<std::size_t>(i)].bent; ++k)
            append(i);
    a.bentCount = n;
    for (int i = 1; i <= a.layersUsed; ++i) {
        const auto& l = a.layers[static_cast<std::size_t>(i)];
        for (int k = 0; k < l.tendons - l.bent; ++k)
            append(i);
    }

    // 5. Check sections.
    a.checkSections = {0.0f, in.xq[2], in.xq[3], in.xq[4], in.xq[5]};

    // 6. Early-ending strands.
    const int rate = pc.strandCutRate();
    const int perCut = pc.strandsCutEachTime();
    if (rate != 0 && perCut > 0) {
        const int straight = a.tendonCount - a.bentCount;
        const int nc =
            perCut * static_cast<int>(static_cast<float>(straight) * static_cast<float>(rate) /
                                      100.0f / static_cast<float>(perCut));
        engine::RealArray1 moments(5);
        engine::RealArray1 places(5);
        for (int k = 1; k <= 5; ++k) {
            moments(k) = in.mu[static_cast<std::size_t>(k)];
            places(k) = in.xq[static_cast<std::size_t>(k)];
        }
        for (int k = a.tendonCount - perCut; k >= a.tendonCount - nc && k >= 0; k -= perCut) {
            const float m = static_cast<float>(k) * in.mu[5] / static_cast<float>(a.tendonCount);
            float x = LookupInterpolate(1, 5, m, moments, places);
            x = std::floor(10.0f * x) / 10.0f - 0.1f;
            a.checkSections.push_back(x - 0.01f);
            a.checkSections.push_back(x + 0.01f);
            for (int t = k + 1; t <= k + perCut && t <= a.tendonCount; ++t)
                a.tendons[static_cast<std::size_t>(t - 1)].radius = x;
        }
    }

    // 7. Bending (post-tensioned girders with tendons bent up in groups).
    const int together = pc.tendonsBentTogether();
    const bool bend =
        !pc.pretensioned() && !(pc.tendonsBentTogether() == 0 && pc.secondBendValue9() == 0 &&
                                pc.secondBendValue5() == 0);
    if (bend && together > 0) {
        int u = a.bentCount + 1;
        int anchorNo = 0;
        float offset = 0.0f;
        const bool spacingList = pm.firstSpacingListPresent();
        const std::vector<float>& spacings = run.deck.firstSpacings;
        for (int i = a.layersUsed; i >= 1; --i) {
            const float beta = layers.angle(1, i);
            const int bent = a.layers[static_cast<std::size_t>(i)].bent;
            if (!(beta > 0.0f) || bent <= 0)
                continue;
            const int groups = (bent - 1) / together + 1;
            for (int g = groups; g >= 1; --g) {
                const int size = g == groups ? bent - (groups - 1) * together : together;
                anchorNo += 1;
                if (spacingList) {
                    const int idx = anchorNo - 1;
                    if (idx >= 1 && static_cast<std::size_t>(idx) <= spacings.size())
                        offset += spacings[static_cast<std::size_t>(idx - 1)];
                } else {
                    offset = static_cast<float>(anchorNo - 1) * pm.anchorSpacing();
                }
                const float ya = in.precastTopAtMidspan - pm.leastAnchorToTop() - offset;
                const float layerHeight =
                    static_cast<float>(a.layers[static_cast<std::size_t>(i)].heightMm) / 1000.0f;
                const float w = (ya - layerHeight) / std::tan(beta);
                // Too flat a bend for the span: the inclined part from the anchor down to the
                // layer would reach mid-span, leaving no room for the arc. The radius is the
                // program's here, so the message names the angle the user chose.
                if (u > 1 && size > 0 && w >= halfSpan)
                    throw engine::EngineError(FlatBendMessage(GirderKey(in.kind), i, beta,
                                                              ya - layerHeight, w, halfSpan));
                for (int k = 0; k < size && u > 1; ++k) {
                    u -= 1;
                    Tendon& t = a.tendons[static_cast<std::size_t>(u - 1)];
                    t.theta = beta;
                    t.y[1] = ya;
                    t.x[5] = w;
                    t.x[4] = halfSpan;
                }
            }
        }
        const float leastRadius = static_cast<float>(pc.leastBendRadiusTimes100()) / 100.0f;
        for (std::size_t i = 0; i < a.tendons.size(); ++i) {
            Tendon& t = a.tendons[i];
            if (!(t.x[5] < halfSpan))
                continue;
            if (t.x[1] < 0.0f)
                t.x[5] += layers.anchorOf(static_cast<int>(i) + 1);
            bool placed = false;
            for (int step = 0; step <= kMaxVertexSteps; ++step) {
                const float C = std::sqrt((t.y[5] - t.y[1]) * (t.y[5] - t.y[1]) +
                                          (t.x[5] - t.x[1]) * (t.x[5] - t.x[1]));
                const float H = t.x[4] - t.x[5];
                const float T = std::min(H, C);
                t.radius = std::floor((T - 1.0f) / std::tan(t.theta / 2.0f));
                if (t.radius >= leastRadius && std::isfinite(t.radius)) {
                    placed = true;
                    break;
                }
                const float delta = H < C ? -0.1f : 0.1f;
                const float D = std::tan(t.theta) * t.x[5];
                t.x[5] += delta;
                t.theta = std::atan(D / t.x[5]);
                if (!(t.x[5] > 0.0f) || !(t.x[5] < halfSpan) || !std::isfinite(t.theta))
                    break;
            }
            if (!placed)
                throw engine::EngineError(TendonName(GirderKey(in.kind), static_cast<int>(i) + 1) +
                                          "的弯起点移动后仍达不到最小弯曲半径" +
                                          FixedText(leastRadius, 2) + "m, 无法布置");
        }
        PlaceArcs(a.tendons);
        for (std::size_t i = 0; i < a.tendons.size(); ++i) {
            Tendon& t = a.tendons[i];
            const float d = layers.anchorOf(static_cast<int>(i) + 1);
            if (d > 0.0f) {
                t.x[5] += d;
                t.x[3] += d;
                t.x[2] += d;
            }
        }
    }
    CommonEnd(in, a);
}

void ArrangeGivenTendons(const TendraRun& run, const ArrangeInput& in, Arrangement& a) {
    const TendonGeometryBlock* g = nullptr;
    if (in.kind == 1) {
        if (run.deck.edgeGeometry)
            g = &*run.deck.edgeGeometry;
    } else if (run.deck.middle && run.deck.middle->geometry) {
        g = &*run.deck.middle->geometry;
    }
    if (g == nullptr)
        throw engine::EngineError(GirderKey(in.kind) + "的钢束验算数据缺失");
    a.tendonCount = g->tendonCount;
    a.layersUsed = static_cast<int>(g->levelCount.size());
    a.bentCount = 0;
    for (auto& l : a.layers)
        l = UsedLayer{};
    for (int i = 1; i <= a.layersUsed; ++i) {
        a.bentCount += g->levelBent(i);
        if (i <= kMaxLayers)
            a.layers[static_cast<std::size_t>(i)] = {
                static_cast<int>(std::lround(g->levelHeight(i) * 1000.0f)), g->levelCount(i),
                g->levelBent(i)};
    }
    a.tendons.assign(static_cast<std::size_t>(a.tendonCount), Tendon{});
    for (int t = 1; t <= a.tendonCount; ++t) {
        Tendon& d = a.tendons[static_cast<std::size_t>(t - 1)];
        d.theta = g->angle(t) * kArcPi / 180.0f;
        d.radius = g->radius(t);
        for (int k = 1; k <= 5; ++k) {
            d.x[static_cast<std::size_t>(k)] = g->x(k, t);
            d.y[static_cast<std::size_t>(k)] = g->y(k, t);
        }
    }
    a.checkSections = g->checkSection.values();
    a.strandCount = g->strandCount;
    a.strandArea = g->strandArea;
    CommonEnd(in, a);
}

LayerTable EdgeLayerTable(const TendraRun& run) {
    LayerTable l;
    l.rows = run.deck.edgeTendons.layers;
    l.angle = run.layerAngle;
    l.anchor = run.deck.edgeTendons.anchor.values();
    l.area = run.tendonArea.values();
    l.meanArea = run.meanTendonArea;
    return l;
}

LayerTable MiddleLayerTable(TendraRun& run) {
    if (!run.deck.middle)
        throw engine::EngineError("中梁的钢束数据缺失");
    MiddleTendonRecords& m = *run.deck.middle;
    run.deck.firstSpacings = m.header.firstSpacings;
    run.deck.secondSpacings = m.header.secondSpacings;
    const TendonBlock& b = m.block;
    LayerTable l;
    l.rows = b.layers;
    const int layers = l.layerCount();
    run.deck.prestressControl.layerCount() = layers;
    l.angle = engine::RealArray2(2, layers);
    for (int i = 1; i <= layers; ++i) {
        l.angle(1, i) = b.bendAngle(i) * kPi / 18000.0f;
        l.angle(2, i) = b.secondBendAngle(i) * kPi / 18000.0f;
    }
    l.anchor = b.anchor.values();
    engine::EngineTextFile& fort36 = run.files->fort36;
    fort36.line();
    fort36.line(engine::Blanks(35) + "XY1");
    std::string text;
    for (std::size_t i = 0; i < l.anchor.size(); ++i) {
        text += engine::FormatF(l.anchor[i], 15, 4);
        if (i % 5 == 4 || i + 1 == l.anchor.size()) {
            fort36.line(engine::Blanks(2) + text);
            text.clear();
        }
    }
    if (!b.area.empty()) {
        l.area = b.area.values();
        float sum = 0;
        for (float a : l.area)
            sum += a;
        if (!l.area.empty())
            run.meanTendonArea = sum / static_cast<float>(l.area.size());
    }
    l.meanArea = run.meanTendonArea;
    run.deck.prestressMaterial.anchorSpacing() = 100.0f;
    run.deck.prestressMaterial.secondSpacingMark() = 100.0f;
    return l;
}

}  // namespace tendra
