#include "engines/tendra/TendonDesign.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engines/common/DeckRecords.h"
#include "engines/common/ReportText.h"
#include "engines/tendra/Losses.h"
#include "engines/tendra/Stages.h"
#include "platform/ExitCode.h"

namespace tendra {

int FirstTendonEstimate(float midspanMoment, float height, float fpd, float meanArea) {
    const float quotient = midspanMoment / (0.9f * height * fpd * meanArea);
    if (!std::isfinite(quotient))
        throw engine::EngineError(
            "跨中设计弯矩、梁高、钢束设计强度或钢束面积有误, 无法估算钢束根数");
    // No layer table holds more than kMaxTendons tendons: an estimate beyond them ends the
    // design with too few tendons however far beyond it lies, and a moment that asks for
    // none starts from none.
    const float most = static_cast<float>(engine::deck::kMaxTendons + 1);
    return static_cast<int>(std::clamp(quotient, 0.0f, most));
}

void AddTendonArea(SectionProperties& p, int c1, int c2, float dA, float yg) {
    const auto i1 = static_cast<std::size_t>(c1 - 1);
    const auto i2 = static_cast<std::size_t>(c2 - 1);
    const float a1 = p[kAreaRow][i1];
    const float y1 = p[kCentroidRow][i1];
    const float in1 = p[kInertiaRow][i1];
    const float a2 = a1 + dA;
    const float y2 = (dA * yg + a1 * y1) / a2;
    p[kAreaRow][i2] = a2;
    p[kCentroidRow][i2] = y2;
    p[kInertiaRow][i2] = (y2 - y1) * (y2 - y1) * a1 + in1 + (yg - y2) * (yg - y2) * dA;
}

namespace {

// The height at which the running area from the bottom leaves `area` above it. Within a
// strip the running area grows with the square of the height where the width changes (a
// haunch), so the height is solved from the strip's trapezoid rather than read off linearly:
// the zone above then holds exactly `area`. Outside the section the lookup extends the first
// or last interval.
float BoundaryBelow(const SectionOutline& o, float area) {
    const float target = o.runningArea(o.count) - area;
    for (int i = 1; i + 1 <= o.count; ++i) {
        const float a0 = o.runningArea(i);
        const float a1 = o.runningArea(i + 1);
        if ((target - a1) * (target - a0) > 0.0f)
            continue;
        const float dh = o.height(i + 1) - o.height(i);
        if (std::fabs(a1 - a0) < 1e-8f || dh <= 0.0f)
            return o.height(i);
        const float f = i < o.precastCount ? 1.0f : o.castInPlaceWeight;
        const float w0 = o.width(i);
        const float k = (o.width(i + 1) - w0) / dh;
        // w0·d + k·d²/2 = a, the plain area between node line i and the boundary.
        const float a = (target - a0) / f;
        if (a <= 0.0f)
            return o.height(i);
        const float root = std::sqrt(std::max(w0 * w0 + 2.0f * k * a, 0.0f));
        return o.height(i) + 2.0f * a / (w0 + root);
    }
    engine::RealArray1 acc(o.count);
    engine::RealArray1 h(o.count);
    for (int j = 1; j <= o.count; ++j) {
        acc(j) = o.runningArea(j);
        h(j) = o.height(j);
    }
    return LookupInterpolate(1, o.count, o.runningArea(o.count) - area, acc, h);
}

}  // namespace

FlexureResult FlexuralResistance(const SectionOutline& o, float fcd,
                                 const std::vector<SteelForce>& tension,
                                 const std::vector<SteelForce>& compression) {
    FlexureResult r;
    const float h = o.top();
    float T = 0, sumTy = 0, C = 0, sumCy = 0;
    for (const SteelForce& s : tension) {
        T += s.force;
        sumTy += s.force * s.y;
    }
    for (const SteelForce& s : compression) {
        C += s.force;
        sumCy += s.force * s.y;
    }
    r.boundary = BoundaryBelow(o, T / fcd);
    const float yb2 = BoundaryBelow(o, (T - C) / fcd);
    r.compressionDepth = h - yb2;
    if (T <= 0.00001f)
        T = 1.0f;
    const float yT = sumTy / T;
    r.resistance = fcd * OutlineStaticMoment(o, yb2, h, yT);
    if (std::fabs(C) >= 0.00001f) {
        r.resistance += C * (sumCy / C - yT);
        const float aPrime = h - sumCy / C;
        if (2.0f * aPrime > r.compressionDepth) {
            const float m1 = T * (h - yT - aPrime);
            const float m2 = fcd * OutlineStaticMoment(o, r.boundary, h, yT);
            if (m2 > m1) {
                r.resistance = m2;
                r.compressionDepth = h - r.boundary;
            } else {
                r.resistance = m1;
                r.compressionDepth = 2.0f * aPrime;
            }
        }
    }
    return r;
}

namespace {

enum class SectionOutcome { Passed, FlexureFailed, CrackFailed };

float ForceAt(const Envelope& e, int r, const DesignState& st, float x) {
    engine::RealArray1 xq(5);
    engine::RealArray1 u(5);
    for (int c = 1; c <= 5; ++c) {
        xq(c) = st.xq[static_cast<std::size_t>(c)];
        u(c) = e(r, c);
    }
    return LookupInterpolate(1, 5, x, xq, u);
}

// Width of a centroid line at height y: interpolated in the calculation widths between the
// node lines enclosing it; a centroid on a node line takes that line's width.
float WidthAtHeight(const SectionOutline& o, float y) {
    float w = o.calcWidth(o.count);
    bool found = false;
    for (int i = 2; i <= o.count; ++i) {
        const float lo = o.height(i - 1);
        const float hi = o.height(i);
        if (lo < y && y < hi) {
            w = o.calcWidth(i) + (o.calcWidth(i - 1) - o.calcWidth(i)) * (hi - y) / (hi - lo);
            found = true;
        }
    }
    if (!found)
        for (int i = 1; i <= o.count; ++i)
            if (o.height(i) == y)
                w = o.calcWidth(i);
    return w;
}

SectionOutcome CheckSection(DesignState& st, TendraSections& sections, int s, float x,
                            SectionResult& res, RowStore& rows) {
    TendraRun& run = *st.run;
    const EngineStrengths& sr = run.strengths;
    const PrestressMaterialRecord& pm = run.deck.prestressMaterial;
    Arrangement& a = st.arrangement;
    st.section = s;
    res = SectionResult{};
    res.section = s;
    res.x = x;

    // 1. Outline at x (outside the stations the previous outline stands; the first section
    // checked has none before it).
    if (!sections.At(x, st.kind, st.outline) && st.outline.count == 0)
        throw engine::EngineError(GirderKey(st.kind) + "的验算截面" + SectionLabel(s) + "位置" +
                                  FixedText(x, 3) + "m不在截面变化点之间, 无法取得截面");
    SectionOutline& o = st.outline;
    // The precast top at the lower station around x (NNPRE).
    const int pre = std::min(std::max(o.lowerPrecastCount, 1), o.count);
    st.precastDrop = st.precastTopAtMidspan - o.height(pre);
    res.nodeCount = o.count;
    res.jointNode = pre;

    // 2. Tendon heights and slopes.
    st.tendonAt.assign(static_cast<std::size_t>(a.tendonCount), DesignState::TendonAtSection{});
    for (int t = 1; t <= a.tendonCount; ++t) {
        const TendonPoint p = TendonOrdinateAt(a.tendons[static_cast<std::size_t>(t - 1)], x);
        DesignState::TendonAtSection& ta = st.tendonAt[static_cast<std::size_t>(t - 1)];
        ta.area = st.checkMode && t <= a.strandCount ? a.strandArea : st.layers.areaOf(t);
        float y = p.y;
        if (y < 99.99f)
            y -= st.precastDrop;
        ta.y = y;
        if (std::fabs(y - 100.0f) >= 0.00001f && p.present) {
            ta.present = true;
            ta.slope = p.slope;
            ta.sinSlope = std::sin(p.slope);
            ta.cosSlope = std::cos(p.slope);
        }
    }

    // 3. Internal forces.
    for (int r = 1; r <= engine::kLoadCaseRows; ++r) {
        st.mx[static_cast<std::size_t>(r)] = ForceAt(st.em, r, st, x);
        st.vx[static_cast<std::size_t>(r)] = ForceAt(st.ev, r, st, x);
        st.vmx[static_cast<std::size_t>(r)] = ForceAt(st.evm, r, st, x);
    }

    // 4. Tension and compression steel.
    const float h = o.top();
    const float fcd = sr.concreteFcd;
    const float fpd = sr.tendonDesignStrength;
    const float xib = pm.compressionDepthLimit();
    std::vector<SteelForce> tension;
    float T = 0;
    for (const auto& ta : st.tendonAt)
        if (ta.present && ta.y <= (1.0f - xib) * h) {
            tension.push_back({ta.y, fpd * ta.area * ta.cosSlope});
            T += tension.back().force;
        }
    if (pm.tensionBarArea() != 0.0f) {
        tension.push_back(
            {pm.tensionBarHeight(), pm.tensionBarArea() * pm.tensionBarStrength() * 100.0f});
        T += tension.back().force;
    }
    const float yb = BoundaryBelow(o, T / fcd);
    std::vector<SteelForce> compression;
    for (std::size_t t = 0; t < st.tendonAt.size(); ++t) {
        const auto& ta = st.tendonAt[t];
        if (!ta.present || !(ta.y > yb))
            continue;
        if (s == 5)
            throw TendonStop("简支梁钢束布置过高!", vantry::kTendonsTooHigh);
        compression.push_back(
            {ta.y, (sr.compressionTendonStrength - 0.6f * sr.tendonFpk) * ta.area * ta.cosSlope});
    }
    if (pm.compressionBarArea() != 0.0f)
        compression.push_back({h - pm.compressionBarDepth(),
                               pm.compressionBarArea() * pm.compressionBarStrength() * 100.0f});

    // 5. Flexural resistance and check.
    const FlexureResult f = FlexuralResistance(o, fcd, tension, compression);
    res.resistance = f.resistance;
    res.compressionDepth = f.compressionDepth;
    res.designMoment = st.mx[engine::row::UltimateBasic];
    bool flexureFailed = false;
    for (int r : {engine::row::UltimateBasic, engine::row::SpecialCombination}) {
        const float ratio = f.resistance / st.mx[static_cast<std::size_t>(r)];
        if (ratio < st.gamma0)
            flexureFailed = true;
    }
    if (flexureFailed && !st.checkMode)
        return SectionOutcome::FlexureFailed;

    // 6. Sections with ducts and tendons.
    SectionProperties p = o.properties;
    int np = 0, npre = 0;
    float sumAp = 0, sumApy = 0, sumYpre = 0;
    for (int t = 1; t <= a.tendonCount; ++t) {
        const auto& ta = st.tendonAt[static_cast<std::size_t>(t - 1)];
        if (!ta.present)
            continue;
        if (st.checkMode && t <= a.strandCount) {
            npre += 1;
            sumYpre += ta.y;
        } else {
            np += 1;
            sumAp += ta.area;
            sumApy += ta.area * ta.y;
        }
    }
    float steel = 0, duct = 0, yg = 0;
    if (st.checkMode) {
        steel = static_cast<float>(npre) * a.strandArea + sumAp;
        if (steel > 0.0f)
            yg = (a.strandArea * sumYpre + sumApy) / steel;
        duct = static_cast<float>(np) * pm.meanDuctArea() + static_cast<float>(npre) * a.strandArea;
    } else {
        steel = sumAp;
        if (steel > 0.0f)
            yg = sumApy / steel;
        duct = static_cast<float>(np) * pm.meanDuctArea();
    }
    const float transformed = st.alphaEp * steel;
    AddTendonArea(p, 1, 2, -duct, yg);
    AddTendonArea(p, 4, 3, -duct, yg);
    AddTendonArea(p, 3, 5, transformed, yg);
    AddTendonArea(p, 2, 3, transformed, yg);
    res.tendonCentroid = yg;
    res.properties = p;

    // 7. The centroid node lines.
    const int nn = o.count;
    o.height(nn + 1) = p[kCentroidRow][2];
    o.height(nn + 2) = p[kCentroidRow][4];
    for (int j = nn + 1; j <= nn + 2; ++j) {
        o.calcWidth(j) = WidthAtHeight(o, o.height(j));
        o.width(j) = o.calcWidth(j);
    }

    // 8. Node-line rows.
    for (int j = 1; j <= nn + 2; ++j)
        rows.nodeLines.push_back(
            NodeLineRow{GirderKey(st.kind), SectionLabel(s), j, o.height(j), o.calcWidth(j)});

    // 9. Losses and stresses.
    if (!SectionStressSteps(st, res) && !st.checkMode)
        return SectionOutcome::CrackFailed;
    return SectionOutcome::Passed;
}

}  // namespace

void DesignTendons(TendraRun& run, int kind, GirderKindResult& result, RowStore& rows) {
    DesignState st;
    st.run = &run;
    st.kind = kind;
    st.checkMode = run.deck.checkMode();
    // From here on a first stage of 6 marks the check of given tendons.
    if (st.checkMode)
        run.deck.control.firstStage() = 6;
    const ControlRecord& cr = run.deck.control;
    const PrestressControlRecords& pc = run.deck.prestressControl;
    st.span = run.deck.geometry.span();
    const float half = st.span / 2.0f;

    // 1. Preparation.
    st.alphaEp = run.strengths.tendonModulus / run.strengths.precastModulus;
    st.layers = kind == 1 ? EdgeLayerTable(run) : MiddleLayerTable(run);
    // γ0 from the importance factor × 100 (100, 110 and 90 give 1.0, 1.1 and 0.9).
    st.gamma0 = cr.importanceFactorTimes100() / 100.0f;
    if (!(st.gamma0 > 0.0f))
        throw engine::EngineError("结构重要性系数" + FixedText(cr.importanceFactorTimes100(), 1) +
                                  "不大于0");
    st.em.fill(-10.0f);
    st.ev.fill(-10.0f);
    st.evm.fill(-10.0f);
    const engine::GirderForces& F = run.forces;
    const int nb = std::min(run.computedGirderCount, F.girderCount());
    for (int g = 1; g <= nb; ++g) {
        if (g > static_cast<int>(run.deck.girderKind.size()) ||
            run.deck.girderKind[static_cast<std::size_t>(g - 1)] != kind)
            continue;
        for (int r = 1; r <= engine::kLoadCaseRows; ++r)
            for (int c = 1; c <= engine::kForceSections; ++c) {
                if (F.moment(g, r, c) > st.em(r, c))
                    st.em(r, c) = F.moment(g, r, c);
                if (F.shear(g, r, c) > st.ev(r, c)) {
                    st.ev(r, c) = F.shear(g, r, c);
                    st.evm(r, c) = F.shearMoment(g, r, c);
                    if (c == 1)
                        st.supportShearGirder = g;
                }
            }
    }
    if (st.supportShearGirder > 0)
        for (int r = 1; r <= engine::kLoadCaseRows; ++r)
            if (std::fabs(st.ev(r, 5)) < 1.0f) {
                st.ev(r, 5) = F.shear(st.supportShearGirder, r, 5);
                st.evm(r, 5) = F.shearMoment(st.supportShearGirder, r, 5);
            }
    const int groups = cr.reinforcementGroups();
    st.blockSelector = ((groups >= 2 && kind == 1) ||
                        (cr.equalSidewalkFlag() == 1 && groups >= 3 && kind == groups))
                           ? 1
                           : 2;
    for (int c = 1; c <= 5; ++c) {
        st.xq[static_cast<std::size_t>(c)] = static_cast<float>(c - 1) * st.span / 8.0f;
        st.mu[static_cast<std::size_t>(c)] = st.em(engine::row::UltimateBasic, c);
    }

    TendraSections sections(run);
    SectionOutline mid;
    if (!sections.At(half, kind, mid))
        throw engine::EngineError(GirderKey(kind) + "的截面变化点不包括跨中截面");
    const DeckSectionBlock& own = kind == 1 ? run.deck.edgeSections : run.deck.middleSections;
    // hm: the precast top at mid-span, at the node line numbered by the precast count of the
    // block's last station as the stations stand after the mid-span section.
    const engine::SectionBlock& ownNow = kind == 1 ? sections.EdgeBlock() : sections.MiddleBlock();
    const int p = ownNow.stations.empty() ? mid.count : ownNow.stations.back().precastNodeCount;
    st.precastTopAtMidspan = mid.height(std::min(std::max(p, 1), mid.count));
    int nt = FirstTendonEstimate(st.mu[5], mid.top(), run.strengths.tendonDesignStrength,
                                 run.meanTendonArea);

    ArrangeInput in;
    in.kind = kind;
    in.halfSpan = half;
    in.xq = st.xq;
    in.mu = st.mu;
    in.precastTopAtMidspan = st.precastTopAtMidspan;
    in.blockSelector = st.blockSelector;
    in.overhangFlag = run.overhangFlag;
    for (int m = 2; m <= own.stationCount() - 1; ++m)
        in.innerStations.push_back(own.station(m).abscissa);
    const DeckSectionBlock& first =
        st.blockSelector == 1 ? run.deck.edgeSections : run.deck.middleSections;
    if (!first.stations.empty() && first.station(1).nodeLineCount > 0)
        in.firstStationTop = first.station(1).nodeHeight(first.station(1).nodeLineCount);

    // 2. Trials.
    Arrangement& a = st.arrangement;
    std::vector<SectionResult> results;
    bool done = false;
    for (int trial = 1; trial <= kMaxTrials && !done; ++trial) {
        const std::size_t rowsBefore = rows.nodeLines.size();
        if (st.checkMode) {
            ArrangeGivenTendons(run, in, a);
        } else {
            a.tendonCount = nt;
            ArrangeTendons(run, st.layers, in, a);
        }
        nt = a.tendonCount;
        PlaceArcs(a.tendons);
        CheckTendonGeometry(a.tendons, GirderKey(kind));
        st.controlStress.assign(static_cast<std::size_t>(nt), run.strengths.controlStress);
        PrepareTrialLosses(st);

        const int nsec = static_cast<int>(a.checkSections.size());
        if (nsec < 5 || nsec > 20)
            throw engine::EngineError(GirderKey(kind) + "的验算截面数" + std::to_string(nsec) +
                                      "不在5与20之间");
        results.assign(static_cast<std::size_t>(nsec), SectionResult{});
        SectionOutcome outcome = SectionOutcome::Passed;
        for (int s : DesignOrder(nsec)) {
            outcome =
                CheckSection(st, sections, s, a.checkSections[static_cast<std::size_t>(s - 1)],
                             results[static_cast<std::size_t>(s - 1)], rows);
            if (outcome != SectionOutcome::Passed)
                break;
        }
        if (outcome == SectionOutcome::Passed) {
            done = true;
            break;
        }
        // 3. Abandon the trial: only the rows of the trial that stands are kept.
        rows.nodeLines.resize(rowsBefore);
        if (outcome == SectionOutcome::FlexureFailed)
            nt += a.lastLayerFull ? 0 : pc.tendonsAddedPerTrial();
        else
            nt += 1;
    }
    if (!done)
        throw engine::EngineError(GirderKey(kind) + "经过" + std::to_string(kMaxTrials) +
                                  "次试算仍未找到满足全部验算的钢束根数, 计算中止");

    // 5. Results of the trial that passed.
    result.sections = std::move(results);
    result.shearPositionCount = static_cast<int>(a.shearPositions.size());
    result.midspanLayerCount = a.layersUsed;
    result.controlStress = st.controlStress;
    result.tendons.clear();
    for (int t = 1; t <= a.tendonCount; ++t) {
        const Tendon& d = a.tendons[static_cast<std::size_t>(t - 1)];
        TendonGuide g;
        for (std::size_t k = 0; k < 5; ++k) {
            g.px[k] = d.x[k + 1];
            g.py[k] = d.y[k + 1];
        }
        g.radius = d.radius;
        g.angle = d.theta;
        g.strand = st.checkMode && t <= a.strandCount;
        g.area = g.strand ? a.strandArea : st.layers.areaOf(t);
        g.anchor = st.layers.anchorOf(t);
        result.tendons.push_back(g);
    }
    result.midspanLayers.clear();
    for (int i = 1; i <= a.layersUsed; ++i) {
        const auto& l = a.layers[static_cast<std::size_t>(i)];
        result.midspanLayers.push_back({l.tendons, static_cast<float>(l.heightMm)});
    }
    result.precastSupportShear = st.ev(engine::row::PrecastGirder, 1);
    result.castSupportShear = st.ev(engine::row::CastInPlace, 1);
    for (int r = 1; r <= engine::kLoadCaseRows; ++r)
        for (int c = 1; c <= engine::kForceSections; ++c) {
            const auto ri = static_cast<std::size_t>(r - 1);
            const auto ci = static_cast<std::size_t>(c - 1);
            result.momentEnvelope[ri][ci] = st.em(r, c);
            result.shearEnvelope[ri][ci] = st.ev(r, c);
            result.shearMomentEnvelope[ri][ci] = st.evm(r, c);
        }
    result.shearPositionX = a.shearPositions;
    result.blockSelector = st.blockSelector;
    result.bentTendonCount = a.bentCount;
    result.importanceFactor = st.gamma0;
    result.strandCount = st.checkMode ? a.strandCount : 0;
    result.strandArea = st.checkMode ? a.strandArea : 0.0f;
    // Tendon t at x as the arrangement places it, and the girder kind's section at x (an x
    // outside the stations keeps the section last found, mid-span at first).
    result.tendonAt = [tendons = a.tendons](int t, float x) {
        if (t < 1 || static_cast<std::size_t>(t) > tendons.size())
            return TendonPoint{};
        return TendonOrdinateAt(tendons[static_cast<std::size_t>(t - 1)], x);
    };
    struct SectionLookup {
        TendraSections sections;
        SectionOutline last;
    };
    auto lookup = std::make_shared<SectionLookup>(SectionLookup{sections, mid});
    result.sectionAt = [lookup, kind](float x) {
        lookup->sections.At(x, kind, lookup->last);
        const SectionOutline& o = lookup->last;
        SectionAtX at;
        at.precastArea = o.precastArea;
        at.fullArea = o.plainArea;
        at.height = o.count > 0 ? o.top() : 0.0f;
        at.narrowestWeb = o.count > 0 ? o.calcWidth(1) : 0.0f;
        for (int j = 2; j <= o.count - 1; ++j)
            at.narrowestWeb = std::min(at.narrowestWeb, o.calcWidth(j));
        return at;
    };
    run.tendonCount = a.tendonCount;
}

}  // namespace tendra
