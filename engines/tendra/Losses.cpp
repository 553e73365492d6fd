#include "engines/tendra/Losses.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "engines/common/DeckReader.h"

namespace tendra {

namespace {

// u at the place where the table T equals v: the first interval holding v, else the first or
// the last interval extended; equal neighbours give U(i) without dividing.
float Lookup(const float* T, const float* U, int n, float v) {
    int i = -1;
    for (int j = 0; j + 1 < n; ++j)
        if ((v - T[j + 1]) * (v - T[j]) <= 0) {
            i = j;
            break;
        }
    if (i < 0)
        i = v < T[0] ? 0 : n - 2;
    if (std::fabs(T[i + 1] - T[i]) < 1e-8f)
        return U[i];
    return U[i] + (U[i + 1] - U[i]) * (v - T[i]) / (T[i + 1] - T[i]);
}

// Static moment about yr of a strip between y1 (width b1) and y2 (width b2), exact for linear
// widths and without dividing (a strip of zero width has none).
double StripMoment(float y1, float y2, float b1, float b2, float yr) {
    const double h = static_cast<double>(y2) - y1;
    const double area = h * (b1 + b2) / 2;
    return h / 6 * (b1 * (2.0 * y1 + y2) + b2 * (y1 + 2.0 * y2)) - yr * area;
}

std::size_t Index(int t) {
    return static_cast<std::size_t>(t - 1);
}

}  // namespace

LossMaterial LossMaterialFrom(const TendraRun& run) {
    const auto& p = run.deck.prestressMaterial;
    const EngineStrengths& f = run.strengths;
    LossMaterial m;
    m.Ep = f.tendonModulus;
    const float Ec = f.precastModulus;
    m.alphaEp = m.Ep / Ec;
    m.zeta = p.relaxationCoefficient();
    m.mu = p.ductFriction();
    m.kappa = p.ductWobble();
    m.anchorSlip = p.anchorSlip();
    m.creep = p.creepCoefficient();
    m.shrinkage = p.shrinkageStrain();
    m.As = p.tensionBarArea();
    m.as = p.tensionBarHeight();
    m.Asc = p.compressionBarArea();
    m.asc = p.compressionBarDepth();
    m.Asv = p.stirrupArea();
    m.fsv = p.stirrupStrength();
    m.alphaEs = p.barModularRatio();
    m.fpk = f.tendonFpk;
    m.ftk = f.concreteFtk;
    m.deltaT = f.halfTemperatureLoss;
    return m;
}

// ------------------------------------------------------------------ friction, anchor set

AnchorSet FrictionAndAnchorSet(const TendonPath& t, float halfSpan, const LossMaterial& m,
                               const std::function<float(float)>& slopeAt) {
    const auto& x = t.x;
    const float angle[4] = {0, 0, t.theta, t.theta};
    float FL[4], D[4];
    FL[0] = 0;
    D[0] = 0;
    for (int k = 1; k < 4; ++k) {
        FL[k] = (1 - std::exp(-(m.mu * angle[k] + m.kappa * (x[k] - x[0])))) * t.control;
        D[k] = D[k - 1] + (FL[k] - FL[k - 1]) * (x[k] + x[k - 1] - 2 * x[0]) / m.Ep;
    }
    const float lf = Lookup(D, x.data(), 4, m.anchorSlip);
    AnchorSet r;
    float drop = 0;
    if (lf <= halfSpan) {
        r.lf = lf;
        r.zoneEnd = lf;
    } else {
        r.lf = halfSpan - 0.1f;
        r.zoneEnd = halfSpan;
        drop = (m.anchorSlip - D[3]) * 0.5f * m.Ep / (x[3] - x[0]);
    }
    const float phiL = slopeAt(r.lf);
    r.sigLf = t.control * std::exp(-(m.mu * (t.theta - phiL) + m.kappa * (r.lf - x[0]))) - drop;
    return r;
}

float FrictionStress(const TendonPath& t, const AnchorSet& set, float x, float phi,
                     const LossMaterial& m) {
    const float sf = t.control * std::exp(-(m.mu * (t.theta - phi) + m.kappa * (x - t.x[0])));
    return x <= set.zoneEnd ? 2 * set.sigLf - sf : sf;
}

// ------------------------------------------------------------------ after anchoring

void SectionLossState::reset() {
    const std::size_t n = tendons.size();
    TSA.assign(n, 0.0f);
    TSX.assign(n, 0.0f);
    TSE.assign(n, 0.0f);
    TSM.assign(n, 0.0f);
    sigma5m = 0;
}

void AnchorPostTensionedDesign(SectionLossState& s, int bentCount, const LossMaterial& m) {
    const int nt = static_cast<int>(s.tendons.size());
    if (s.TSA.size() != s.tendons.size())
        s.reset();
    const auto& net = s.cat(2);
    std::vector<int> order;
    for (int t = bentCount; t >= 1; --t)
        order.push_back(t);
    for (int t = nt; t > bentCount; --t)
        order.push_back(t);
    double N = 0, M = 0;
    for (int t : order) {
        const SectionTendon& td = s.tendons[Index(t)];
        if (!td.present)
            continue;
        const double e = net.y - td.y;
        const double el = m.alphaEp * (N / net.A + e * M / net.I);
        s.TSA[Index(t)] = static_cast<float>(td.friction - el);
        const double Nt = s.TSA[Index(t)] * td.area * std::cos(td.phi);
        N += Nt;
        M += e * Nt;
    }
}

void AnchorPretensioned(SectionLossState& s, bool checkMode, int strandCount, float strandArea,
                        const LossMaterial& m) {
    const int nt = static_cast<int>(s.tendons.size());
    if (s.TSA.size() != s.tendons.size())
        s.reset();
    const int last = checkMode ? strandCount : nt;
    const auto& net = s.cat(2);
    // Mean height over the present tendons (all of them in check mode), divided by NT.
    double ySum = 0;
    for (const auto& td : s.tendons)
        if (td.present)
            ySum += td.y;
    const double yMean = ySum / nt;
    // Losses, t/m²: σl3 from the temperature difference of the bed (2·Δt), σl2 from the anchor
    // set Δl over the transfer length 8·X5.
    const double s3 = 2.0 * m.deltaT;
    // Nprime: the strands' force after σl2 and σl3 (t); mean, mean1: the sums (then means) of
    // σcon − σl2 and σcon − σl3 − σl2 (t/m²).
    double Nprime = 0, mean = 0, mean1 = 0, s2 = 0;
    int present = 0;
    for (int t = 1; t <= last; ++t) {
        const SectionTendon& td = s.tendons[Index(t)];
        s2 = m.anchorSlip * m.Ep / (8.0 * td.x5);  // that of the last tendon stands
        if (!td.present)
            continue;
        ++present;
        Nprime += (td.control - s3 - s2) * td.area;
        mean += td.control - s2;
        mean1 += td.control - s3 - s2;
    }
    // 1/A + e²/I of the net section at the mean height (1/m²); s4 = σl4, the elastic
    // shortening (t/m²).
    const double shape = 1.0 / net.A + (net.y - yMean) * (net.y - yMean) / net.I;
    double s4 = 0;
    if (checkMode) {
        mean = present > 0 ? mean / present : 0;
        mean1 = present > 0 ? mean1 / present : 0;
        s4 = present * m.alphaEp * mean1 * strandArea * shape;
    } else {
        mean /= nt;
        s4 = m.alphaEp * Nprime * shape;
    }
    // σl5m, the relaxation of the mean stress (t/m²); half of it counts at transfer.
    const double s5m = 0.9 * m.zeta * (0.52 * mean / m.fpk - 0.26) * mean;
    s.sigma5m = static_cast<float>(s5m);
    for (int t = 1; t <= last; ++t) {
        const SectionTendon& td = s.tendons[Index(t)];
        if (td.present)
            s.TSA[Index(t)] = static_cast<float>(td.control - s2 - s3 - s4 - 0.5 * s5m);
    }
}

TensionBatches ReadTensionBatches(const std::filesystem::path& file, int tendonCount) {
    const std::string name = file.filename().string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw engine::EngineError("无法读取张拉批次文件" + name);
    // Two lines as the main program writes them: the batch count alone, then one batch per
    // tendon. The count bounds the batch loop of every section, so it is no larger than the
    // tendons, and a tendon's batch lies within the count: a batch beyond it would never be
    // tensioned.
    engine::DeckReader zl(file);
    const auto count = zl.readIntegers(1, kBatchCountRecord);
    zl.checkValue(kBatchCountRecord, 0, count[0],
                  {"", 1.0, static_cast<double>(std::max(tendonCount, 1)), "不能多于钢束数"});
    const auto batches = zl.readIntegers(static_cast<std::size_t>(tendonCount), kBatchRecord);
    for (std::size_t t = 0; t < batches.size(); ++t)
        zl.checkValue(kBatchRecord, t, batches[t],
                      {"", 1.0, static_cast<double>(count[0]), "不能大于批次数"});
    zl.checkEnd(kBatchRecord);
    TensionBatches b;
    b.count = count[0];
    for (int batch : batches)
        b.batch.push_back(static_cast<float>(batch));
    return b;
}

TendonForce BatchForce(const SectionLossState& s, int strandCount, const TensionBatches& batches,
                       int batch) {
    const auto& net = s.cat(2);
    TendonForce f;
    for (int t = static_cast<int>(s.tendons.size()); t > strandCount; --t) {
        const SectionTendon& td = s.tendons[Index(t)];
        if (!td.present || batches.batch[Index(t)] != static_cast<float>(batch))
            continue;
        const double Nt = s.TSA[Index(t)] * td.ownArea * std::cos(td.phi);
        f.N += Nt;
        f.M += (net.y - td.y) * Nt;
    }
    return f;
}

double ElasticShortening(const SectionLossState& s, const TendonForce& f, int t,
                         const LossMaterial& m) {
    const auto& net = s.cat(2);
    const double e = net.y - s.tendons[Index(t)].y;
    return m.alphaEp * (f.N / net.A + e * f.M / net.I);
}

void AnchorPostTensionedCheck(SectionLossState& s, int strandCount, const TensionBatches* batches,
                              const LossMaterial& m) {
    const int nt = static_cast<int>(s.tendons.size());
    if (s.TSA.size() != s.tendons.size())
        s.reset();
    for (int t = nt; t > strandCount; --t)
        if (s.tendons[Index(t)].present)
            s.TSA[Index(t)] = s.tendons[Index(t)].friction;
    if (!batches)
        return;
    for (int b = batches->count; b >= 1; --b) {
        // Only this batch's force: the batches after it have taken theirs off already.
        const TendonForce f = BatchForce(s, strandCount, *batches, b);
        for (int t = nt; t > strandCount; --t)
            if (s.tendons[Index(t)].present && batches->batch[Index(t)] + 0.1f < b)
                s.TSA[Index(t)] =
                    static_cast<float>(s.TSA[Index(t)] - ElasticShortening(s, f, t, m));
    }
}

// ------------------------------------------------------------------ long-term losses

float BendingStress(float M, float y, float yc, float I) {
    return (y - yc) * M / I;
}

void LongTermLosses(SectionLossState& s, bool pretensioned, bool checkMode, int strandCount,
                    float strandArea, const LossMaterial& m) {
    const int nt = static_cast<int>(s.tendons.size());
    if (s.TSA.size() != s.tendons.size())
        s.reset();
    const auto& net = s.cat(2);
    const auto& comp = s.cat(5);
    double areaSum = 0;
    for (int t = 1; t <= nt; ++t) {
        const SectionTendon& td = s.tendons[Index(t)];
        if (!td.present)
            continue;
        areaSum += (checkMode && t <= strandCount) ? strandArea : td.area;
    }
    // ρ: the ratio of tendon and bar steel to the composite section.
    const double rho = (areaSum + m.As + m.Asc) / comp.A;
    for (int t = 1; t <= nt; ++t) {
        const SectionTendon& td = s.tendons[Index(t)];
        if (!td.present)
            continue;
        const float y = td.y;
        // σpc: the concrete's stress at the tendon from the prestress after anchoring and the
        // moment of load-case row 9 (t/m²); eps: the steel's eccentricity on the composite
        // section (m), and rhoPs = 1 + eps²/i² of it.
        const double spc =
            PrestressNormalStress(s, y, 2, s.TSA) + BendingStress(s.forces.m(9), y, net.y, net.I);
        const double a = td.ownArea;
        const double eps = (m.alphaEp * a * (comp.y - y) + m.alphaEs * m.As * (comp.y - m.as) / nt -
                            m.alphaEs * m.Asc * (comp.y - m.asc) / nt) /
                           (m.alphaEp * a + m.alphaEs * (m.As + m.Asc) / nt);
        const double rhoPs = 1 + eps * eps / (comp.I / comp.A);
        // σl6, creep and shrinkage, and σl5, relaxation of the stress after anchoring (t/m²,
        // negative: losses).
        const double s6 =
            -0.9 * (m.Ep * m.shrinkage + m.alphaEp * spc * m.creep) / (1 + 15 * rho * rhoPs);
        const double tsa = s.TSA[Index(t)];
        const double s5 = -0.9 * m.zeta * (0.52 * tsa / m.fpk - 0.26) * tsa;
        s.TSX[Index(t)] = static_cast<float>(s6 + s5);
        if (pretensioned) {
            s.TSE[Index(t)] = static_cast<float>(tsa + s6 - 0.5 * s.sigma5m);
            s.TSM[Index(t)] =
                s.TSE[Index(t)] - m.alphaEp * BendingStress(s.forces.m(11), y, comp.y, comp.I);
        } else {
            s.TSE[Index(t)] = static_cast<float>(tsa + s6 + s5);
            s.TSM[Index(t)] =
                s.TSE[Index(t)] -
                m.alphaEp * BendingStress(s.forces.m(1) + s.forces.m(6), y, comp.y, comp.I);
        }
    }
}

// ------------------------------------------------------------------ section stresses

float PrincipalTension(float sigma, float tau) {
    return (sigma / 2 - std::sqrt(sigma * sigma / 4 + tau * tau)) * 0.01f;
}

float PrincipalCompression(float sigma, float tau) {
    return sigma / 2 + std::sqrt(sigma * sigma / 4 + tau * tau);
}

float WidthAt(const NodeLines& n, float y) {
    if (n.count < 2)
        return n.count == 1 ? n.width[0] : 0.0f;
    return Lookup(n.height.data(), n.width.data(), n.count, y);
}

float StaticMomentBetween(const SectionLossState& s, const NodeLines& n, float y1, float y2,
                          float yr, float alphaEp) {
    if (y1 >= y2)
        return 0;
    double S = 0;
    float lo = y1;
    float bLo = WidthAt(n, y1);
    for (int k = 0; k < n.count; ++k) {
        const float h = n.height[static_cast<std::size_t>(k)];
        if (h < lo)
            continue;
        if (h == lo) {
            // A node line at the strip's lower edge (a step such as the underside of a flange
            // has two): the area above takes the width of the highest of them.
            bLo = n.width[static_cast<std::size_t>(k)];
            continue;
        }
        if (h >= y2)
            break;
        const float b = n.width[static_cast<std::size_t>(k)];
        S += StripMoment(lo, h, bLo, b, yr);
        lo = h;
        bLo = b;
    }
    S += StripMoment(lo, y2, bLo, WidthAt(n, y2), yr);
    const bool net = yr == s.cat(2).y;
    const bool transformed = yr == s.cat(3).y || yr == s.cat(5).y;
    for (const auto& td : s.tendons) {
        if (!td.present || td.y < y1 || td.y > y2)
            continue;
        if (net)
            S += (yr - td.y) * td.ductArea;
        else if (transformed)
            S -= (alphaEp - 1) * (yr - td.y) * td.area;
    }
    return static_cast<float>(S);
}

float PrestressNormalStress(const SectionLossState& s, float y, int c,
                            const std::vector<float>& sig) {
    const auto& k = s.cat(c);
    double sum = 0;
    for (std::size_t t = 0; t < s.tendons.size(); ++t) {
        const auto& td = s.tendons[t];
        if (!td.present)
            continue;
        sum += td.area * sig[t] * std::cos(td.phi) * (1.0 / k.A + (y - k.y) * (td.y - k.y) / k.I);
    }
    return static_cast<float>(sum);
}

float ShearStressAt(const SectionLossState& s, const NodeLines& n, float y, int c, float V, float b,
                    float alphaEp) {
    const auto& k = s.cat(c);
    const float S = StaticMomentBetween(s, n, 0, y, k.y, alphaEp);
    return std::fabs(S) * V / (k.I * b);
}

SectionStressResult SectionStresses(const SectionLossState& s, const NodeLines& n,
                                    const LossMaterial& m, const CrackRule& rule) {
    const int nn = n.count;
    const auto& net = s.cat(2);
    const auto& comp = s.cat(5);
    const auto& F = s.forces;
    SectionStressResult r;
    r.node.assign(static_cast<std::size_t>(nn + 2), {});
    std::vector<int> order;
    for (int k = nn; k >= 1; --k)
        order.push_back(k);
    order.push_back(nn + 1);
    order.push_back(nn + 2);
    for (int k : order) {
        const float y = n.height[Index(k)];
        NodeLineStresses& o = r.node[Index(k)];
        if (k == 1) {
            r.sigmaPc = PrestressNormalStress(s, 0, 2, s.TSE);
            r.sigmaLt = BendingStress(F.m(17), 0, comp.y, comp.I);
            r.sigmaSt = BendingStress(F.m(14), 0, comp.y, comp.I);
            if (rule.designMode) {
                if (rule.fullyPrestressed)
                    r.crackCheckFails = r.sigmaSt + 0.85f * r.sigmaPc < 0;
                else if (rule.midspan)
                    r.crackCheckFails =
                        -(r.sigmaSt + r.sigmaPc) > 0.7f * m.ftk || r.sigmaLt + r.sigmaPc < 0;
            }
        }
        // Shear: the stress from the shear force less the bent tendons' share.
        const float b = WidthAt(n, y);
        const float Sp = StaticMomentBetween(s, n, y, n.height[Index(nn)], s.y4, m.alphaEp);
        const float bk = n.width[Index(k)];
        double tauP = 0;
        for (std::size_t t = 0; t < s.tendons.size(); ++t) {
            const auto& td = s.tendons[t];
            if (td.present)
                tauP += s.TSE[t] * td.ownArea * std::sin(td.phi) * Sp / (bk * comp.I);
        }
        const auto tau = [&](float V) {
            return static_cast<float>(ShearStressAt(s, n, y, 5, V, b, m.alphaEp) - tauP);
        };
        o.TAUP = tau(F.v(11));
        o.TAUT = tau(F.v(9));
        o.TAUS = tau(F.v(14));
        const float pse = PrestressNormalStress(s, y, 5, s.TSE);
        const float psa = PrestressNormalStress(s, y, 2, s.TSA);
        o.SNP = BendingStress(F.m(11), y, comp.y, comp.I) + pse;
        o.SNT = BendingStress(F.m(9), y, net.y, net.I) + psa;
        // Principal stresses with the moments that go with the shears.
        const float sP = BendingStress(F.vm(11), y, comp.y, comp.I) + pse;
        const float sT = BendingStress(F.vm(9), y, net.y, net.I) + psa;
        const float sS = BendingStress(F.vm(14), y, comp.y, comp.I) + pse;
        o.PTP = PrincipalTension(sP, o.TAUP);
        o.PCP = PrincipalCompression(sP, o.TAUP);
        o.PTT = PrincipalTension(sT, o.TAUT);
        o.PCT = PrincipalCompression(sT, o.TAUT);
        o.PTS = PrincipalTension(sS, o.TAUS);
        o.PCS = PrincipalCompression(sS, o.TAUS);
        if (k > nn)
            continue;
        // Stirrup spacing from the largest principal tension of the node line.
        float bmin = b;
        for (int j = 2; j <= nn - 1; ++j)
            bmin = std::min(bmin, n.width[Index(j)]);
        float smax = 0;
        bool persistent = false;
        const float cand[3] = {-o.PTP * 100, -o.PTT * 100, -o.PTS * 100};
        for (int i = 0; i < 3; ++i)
            if (cand[i] > smax) {
                smax = cand[i];
                persistent = i == 0;
            }
        float sv = smax == 0 ? 50.0f : m.Asv * m.fsv * 10000 / std::fabs(bmin * smax);
        if (sv > 50)
            sv = 50;
        if ((persistent && std::fabs(smax) <= 0.5f * std::fabs(m.ftk)) ||
            (!persistent && std::fabs(smax) <= 0.55f * std::fabs(m.ftk)))
            sv = 50;
        sv = std::min(sv, 0.75f * n.height[Index(nn)] * 100);
        if (sv <= 0 || !std::isfinite(sv))
            sv = 50;
        r.stirrupSpacing = sv;
    }
    return r;
}

void StoreSectionStresses(const SectionLossState& s, const SectionStressResult& r,
                          SectionResult& section) {
    section.shortTermStress = r.sigmaSt;
    section.longTermStress = r.sigmaLt;
    section.prestressStress = r.sigmaPc;
    section.stirrupSpacing = r.stirrupSpacing;
    section.serviceStress.clear();
    section.transientStress.clear();
    section.inclinedPrincipalTension.clear();
    for (const auto& o : r.node) {
        section.serviceStress.push_back({o.SNP, o.TAUP, o.PTP * 100, o.PCP});
        section.transientStress.push_back({o.SNT, o.TAUT, o.PTT * 100, o.PCT});
        section.inclinedPrincipalTension.push_back(o.PTS * 100);
    }
    section.tendons.assign(s.tendons.size(), {});
    for (std::size_t t = 0; t < s.tendons.size(); ++t)
        section.tendons[t] = {s.TSA[t], s.TSE[t], s.TSM[t]};
}

}  // namespace tendra
