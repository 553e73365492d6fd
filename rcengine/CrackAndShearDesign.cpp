// Crack-control design at mid-span and shear design from the support towards mid-span.
#include <algorithm>
#include <cmath>

#include <string>

#include "engines/common/DeckReader.h"
#include "engines/common/DeckRecords.h"
#include "rcengine/BeamDesignEngine.h"

namespace armaton {

namespace {

namespace rules = engine::deck;

// The least spacing of bent bars (m).
constexpr double kLeastBentSpacing = 0.1;

double SmallestWidth(const Outline& o) {
    return *std::min_element(o.widths.begin(), o.widths.end());
}

}  // namespace

CrackResult CBeamDesignEngine::DesignCrack(int g) const {
    // Wfk = C1 · C2 · C3 · (σs / Es) · (30 + d) / (0.28 + 10ρ), solved for As with
    // Wfk = Wmax and σs = 10 · Ms / (0.87 · As · h0) (MPa, As in cm²).
    constexpr double C1 = 1.0;
    constexpr double C3 = 1.0;
    constexpr double Es = 200000.0;  // MPa
    CrackResult r;
    const double h0 = EffectiveDepth(g);
    const double Ms = m_moment(g, kShortTermRow, kMidSpanSection);
    const double Ml = m_moment(g, kLongTermRow, kMidSpanSection);
    const double C2 = 1.0 + 0.5 * Ml / Ms;

    const Outline o = SectionAt(g, static_cast<double>(Span()) / 2.0);
    const int n = o.n();
    const double b = SmallestWidth(o);
    // Flange thickness hf from the top three node lines: half the haunch, or the full
    // thickness above a step.
    double hf = 0.0;
    if (n >= 3)
        hf = o.height(n - 1) != o.height(n - 2) ? (o.height(n) - o.height(n - 2)) / 2.0
                                                : o.height(n) - o.height(n - 1);
    // Tension-flange width bf: the bottom chord width of the girder at mid-span.
    const double bf = BlockOf(g).stations.back().bottomChordWidth;
    const double D = h0 * b + (bf - b) * hf;  // m²

    const double d = m_nBarDiameter;
    const double Wmax = m_fMaxCrackWidth;
    const double k = 10.0 / (D * 10000.0);  // k · As = 10ρ
    const double t = -10.0 * C1 * C2 * C3 * Ms * (30.0 + d) / (0.87 * h0 * Wmax * Es);
    r.area = (std::sqrt(0.28 * 0.28 - 4.0 * k * t) - 0.28) / (2.0 * k);
    r.ratio = r.area / D / 10000.0;
    if (r.ratio > 0.02)
        r.flag = kRatioAboveMaximum;
    else if (r.ratio < 0.006)
        r.flag = kRatioBelowMinimum;
    return r;
}

double CBeamDesignEngine::ShearAt(double x, int g) const {
    const double L = Span();
    for (int i = 1; i < kForceSections; ++i) {
        const double p1 = (i - 1) * L / 8.0;
        const double p2 = i * L / 8.0;
        if (p1 <= x && x <= p2)
            return Interpolate(p1, p2, m_shear(g, kUltimateBasicRow, i),
                               m_shear(g, kUltimateBasicRow, i + 1), x);
    }
    return 0.0;
}

ShearResult CBeamDesignEngine::DesignShear(int g, double As) const {
    constexpr double alpha1 = 1.0;
    constexpr double alpha2 = 1.0;
    constexpr double alpha3 = 1.1;
    const double sin45 = std::sin(M_PI / 4.0);
    ShearResult r;
    const double h0 = EffectiveDepth(g);
    const double b = SmallestWidth(SectionAt(g, h0 / 2.0));
    const double ftd = ConcreteFtd(m_strConcreteGrade);
    // The grades were checked when input1.dat was read.
    const double fsd = SteelFsd(m_strSteelGrade).value_or(0.0);
    const double fcuk = std::atoi(m_strConcreteGrade.c_str() + 1);  // "C30" gives 30

    const double Vu = 510.0 * std::sqrt(fcuk) * b * h0;  // upper limit, kN
    const double Vl = 500.0 * alpha2 * ftd * b * h0;     // lower limit, kN
    const double V0 = m_shear(g, kUltimateBasicRow, 1);
    if (V0 >= Vu) {
        r.outcome = kSectionInsufficient;
        return r;
    }
    if (V0 <= Vl) {
        r.outcome = kNoShearDesignNeeded;
        return r;
    }
    const double xi = m_fShearShare;
    const double Vd = ShearAt(h0 / 2.0, g);
    const double Vcs = xi * Vd;
    if (!(Vcs > 0.0))
        throw engine::DeckError("DR 第" + std::to_string(DrLine(2, g, kUltimateBasicRow)) +
                                "行: 第" + std::to_string(g) + "号梁距支点" +
                                GeneralNumber(h0 / 2.0) + " m处的设计剪力为" + GeneralNumber(Vd) +
                                " kN(支点剪力" + GeneralNumber(V0) +
                                " kN),应大于0,箍筋间距无法计算");
    double P = 100.0 * As / (10000.0 * b * h0);
    if (P >= 2.5)
        P = 2.5;
    const double Asv = m_fStirrupArea;
    const double fsv = m_fStirrupFsv;
    // Sv in cm for Asv in cm², b and h0 in m, Vcs in kN.
    r.spacing = alpha1 * alpha1 * alpha3 * alpha3 * 0.002 * (2.0 + 0.6 * P) * std::sqrt(fcuk) *
                Asv * fsv * b * h0 * h0 * 1000000.0 / (Vcs * Vcs);

    if (xi < 1.0) {
        // Bent bars at 45° from h0/2 on, one every h0 − s, while the shear exceeds what
        // concrete and stirrups carry; the positions pass mid-span, where the shear is taken
        // as 0. Bent bars closer than kLeastBentSpacing are no layout anyone would build (an
        // overlap of 490 mm on h0 505 mm put one every 15 mm): the overlap is refused.
        const double step = h0 - static_cast<double>(m_fBentOverlap);
        // The spacing as typed may come out a hair short of it in single precision.
        if (!(step >= kLeastBentSpacing - 1e-6))
            throw engine::DeckError(
                std::string(rules::kRebarFile) + " 第" +
                std::to_string(rules::RebarLineOf(&rules::RebarFile::bentOverlap)) +
                "行: " + std::string(rules::RebarNameOf(&rules::RebarFile::bentOverlap)) + "为" +
                GeneralNumber(m_fBentOverlap * 1000.0) + ",第" + std::to_string(g) +
                "号梁的有效高度" + GeneralNumber(h0 * 1000.0) + "mm减去重叠宽后斜筋间距只有" +
                GeneralNumber(step * 1000.0) + "mm,应不小于" +
                GeneralNumber(kLeastBentSpacing * 1000.0) + "mm");
        for (int i = 0;; ++i) {
            const double x = h0 / 2.0 + i * step;
            const double V = ShearAt(x, g);
            if (V < Vl || V < Vcs)
                break;
            r.bentPositions.push_back(x);
            r.bentAreas.push_back(10.0 * (1.0 - xi) * V / (0.75 * fsd * sin45));
        }
    }
    return r;
}

}  // namespace armaton
