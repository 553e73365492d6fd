#include "engines/tendra/Shear.h"

#include <algorithm>
#include <cmath>

#include "engines/tendra/Deflection.h"
#include "engines/tendra/Stages.h"

#include "engines/common/SectionGeometry.h"

namespace tendra {

float ShearResistance(float b, float h0, float P, float grade, float stirrupArea, float spacing,
                      float fsv, float fpd, float sumAsin) {
    const double rhoSv = stirrupArea * 1e6 / (spacing * 10.0 * b * 1000.0);
    return static_cast<float>(0.061875 * b * h0 * 10000.0 *
                                  std::sqrt((2 + 0.6 * P) * std::sqrt(grade) * rhoSv * fsv) +
                              0.75 * (fpd / 100.0) * 1000.0 * sumAsin);
}

std::optional<ShearPosition> ShearAtPosition(const ShearInputs& in, float xv,
                                             const std::vector<ShearTendon>& tendons,
                                             ShearCarry& carry) {
    const float L = in.span;
    float x = xv + 1.0f;
    if (x > L / 4)
        return std::nullopt;
    float XQ[5];
    for (int c = 0; c < 5; ++c)
        XQ[c] = static_cast<float>(c) * L / 8;

    // Tendons at the position: the bent share and, per yb, the tension-zone sums.
    double sumAsin = 0;
    for (const auto& t : tendons)
        if (t.present)
            sumAsin += t.area * std::sin(t.phi);

    float h = 0, h0 = 0, web = 0;
    double sumA = 0, sumAs = 0;
    int ns = 0;
    bool settled = false;
    for (int step = 0; step < kShearIterations; ++step) {
        for (int c = 0; c < 4; ++c)
            if ((XQ[c + 1] - x) * (XQ[c] - x) <= 0) {
                carry.Vd = engine::Interpolate(XQ[c], XQ[c + 1], in.shear[c], in.shear[c + 1], x);
                carry.M = engine::Interpolate(XQ[c], XQ[c + 1], in.moment[c], in.moment[c + 1], x);
            }
        const ShearSection sec = in.sectionAt(x);
        h = sec.height;
        web = sec.web;
        for (std::size_t i = 0; i + 1 < in.sectionX.size(); ++i)
            if ((in.sectionX[i + 1] - x) * (in.sectionX[i] - x) <= 0) {
                carry.xc = engine::Interpolate(in.sectionX[i], in.sectionX[i + 1],
                                               in.compression[i], in.compression[i + 1], x);
                break;
            }
        const float yb = h - carry.xc;
        double sumYA = 0, sumYAs = 0, sumYs = 0;
        sumA = sumAs = 0;
        ns = 0;
        for (const auto& t : tendons) {
            if (!t.present || t.y > yb)
                continue;
            sumYA += t.y * t.area;
            sumA += t.area;
            if (t.strand) {
                ++ns;
                sumYs += t.y;
                sumYAs += t.y * t.area;
                sumAs += t.area;
            }
        }
        const double num =
            in.As * in.as * in.fsd * 100.0 + (sumYA - sumYAs + in.strandArea * sumYs) * in.fpd;
        const double den = in.As * in.fsd * 100.0 + (sumA - sumAs + ns * in.strandArea) * in.fpd;
        // No tension steel at all leaves its centroid at the bottom edge.
        const double asPrime = den != 0 ? num / den : 0.0;
        h0 = static_cast<float>(h - asPrime);
        float m = carry.M / (carry.Vd * h0);
        if (!(m <= 3.0f))  // also a NaN from a zero shear
            m = 3.0f;
        if (m < 1.7f)
            m = 1.7f;
        const float c = 0.6f * m * h0;
        const float d = x - xv;
        if (1.01f * d < c || 0.99f * d > c) {
            x += 0.75f * (c - d);
            continue;
        }
        settled = true;
        break;
    }
    if (!settled)
        throw engine::EngineError("斜截面抗剪验算：距支点" + std::to_string(xv) +
                                  "m处的斜裂缝投影长度迭代" + std::to_string(kShearIterations) +
                                  "次仍未收敛，计算中止");

    const double At = (sumA - sumAs) + ns * in.strandArea + in.As;
    double P = 100.0 * At / (web * h0);
    if (P > 2.5)
        P = 2.5;
    ShearPosition r;
    r.x = xv;
    r.designShear = carry.Vd;
    float spacing = 50;
    int areas = 1;
    for (;;) {
        const float stirrups = in.Asv * static_cast<float>(areas);
        r.resistance = ShearResistance(web, h0, static_cast<float>(P), in.grade, stirrups, spacing,
                                       in.fsv, in.fpd, static_cast<float>(sumAsin));
        if (r.resistance / (10 * carry.Vd) >= 1)
            break;
        if (spacing > 10) {
            spacing -= 5;
            continue;
        }
        if (++areas > kMaxStirrupAreas)
            throw engine::EngineError(
                "斜截面抗剪验算：距支点" + std::to_string(xv) + "m处箍筋间距10cm、箍筋面积增至" +
                std::to_string(kMaxStirrupAreas) + "倍仍不满足抗剪要求，计算中止");
    }
    r.stirrupSpacing = spacing;
    r.stirrupArea = in.Asv * static_cast<float>(areas) * 10000;
    return r;
}

}  // namespace tendra

// ------------------------------------------------------------------ the stage

namespace tendra {

void ShearAndDeflection(TendraRun& run, int, GirderKindResult& result) {
    if (!result.sectionAt || !result.tendonAt || result.sections.size() < 5)
        throw engine::EngineError(
            "钢束设计未给出验算截面、截面特性或钢束位置，"
            "无法计算斜截面抗剪与挠度");
    const auto& pm = run.deck.prestressMaterial;
    ShearInputs in;
    in.span = run.deck.geometry.span();
    for (std::size_t c = 0; c < 5; ++c) {
        in.shear[c] = result.shearEnvelope[11][c];         // UltimateBasic
        in.moment[c] = result.shearMomentEnvelope[11][c];  // the moment with it
    }
    for (const SectionResult& s : result.sections) {
        in.sectionX.push_back(s.x);
        in.compression.push_back(s.compressionDepth);
    }
    in.sectionAt = [&result](float x) {
        const SectionAtX a = result.sectionAt(x);
        return ShearSection{a.height, a.narrowestWeb};
    };
    in.strandArea = result.strandArea;
    in.As = pm.tensionBarArea();
    in.as = pm.tensionBarHeight();
    in.fsd = pm.tensionBarStrength();
    in.fpd = run.strengths.tendonDesignStrength;
    // The grade goes through the × 100 and / 100 of the t/m² scale, whose rounding reaches
    // √grade and the resistance's last digit.
    in.grade = run.deck.strength.concreteGradeNumber() * 100.0f / 100;
    in.Asv = pm.stirrupArea();
    in.fsv = pm.stirrupStrength();

    result.shear.clear();
    ShearCarry carry;
    const std::size_t positions =
        std::min(static_cast<std::size_t>(result.shearPositionCount), result.shearPositionX.size());
    for (std::size_t p = 0; p < positions; ++p) {
        const float xv = result.shearPositionX[p];
        std::vector<ShearTendon> tendons;
        for (std::size_t t = 0; t < result.tendons.size(); ++t) {
            const TendonPoint pt = result.tendonAt(static_cast<int>(t) + 1, xv);
            ShearTendon st;
            st.present = std::fabs(pt.y - kOutsideTendon) >= 0.00001f;
            st.strand = result.tendons[t].strand;
            st.y = pt.y;
            st.phi = pt.slope;
            st.area = result.tendons[t].area;
            tendons.push_back(st);
        }
        const auto r = ShearAtPosition(in, xv, tendons, carry);
        if (!r)
            break;
        result.shear.push_back(*r);
    }

    // Deflections from the support, L/8, L/4, 3L/8 and mid-span sections.
    DeflectionInputs d;
    d.span = in.span;
    d.Ec = run.strengths.precastModulus;
    d.creep = pm.creepCoefficient();
    for (std::size_t i = 0; i < 5; ++i) {
        const SectionResult& s = result.sections[i];
        d.x[i] = s.x;
        d.initialMoment[i] = s.initialPrestressMoment;
        d.effectiveMoment[i] = s.effectivePrestressMoment;
        d.I2[i] = s.properties[2][1];
        d.I5[i] = s.properties[2][4];
    }
    const SectionResult& mid = result.sections[4];
    d.midI2 = mid.properties[2][1];
    d.midI3 = mid.properties[2][2];
    d.midI5 = mid.properties[2][4];
    for (std::size_t r = 0; r < 17; ++r)
        d.midMoment[r] = result.momentEnvelope[r][4];
    result.deflections = Deflections(d);
}

}  // namespace tendra
