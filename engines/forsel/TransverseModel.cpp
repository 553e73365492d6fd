/*
 * Builds and solves the transverse joint model one harmonic at a time. NodeLayoutOf and MemberData
 * give each girder its node abscissae and member data from the shared deck rules. For one
 * harmonic, TransverseFlexibility turns these into flexibility terms per girder.
 * BuildTransverseModel assembles those terms into the banded SkylineMatrix of joint moments and
 * shears. It factors the matrix once per harmonic and solves it once per load position,
 * accumulating girder shares and diaphragm moments. CompleteInfluenceLines must run afterwards: it
 * mirrors symmetric decks, normalises the shares and rejects results that are not finite.
 */
#include "engines/forsel/TransverseModel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engines/common/EngineError.h"

namespace forsel {

// Only the member dimensions and kind are kept. The kind later indexes the two-entry IB and JT
// arrays as kind − 1, so it has to be 1 or 2.
MemberDataValues MemberData(const TransverseInput& in, int girder) {
    // The layout the main program's data check takes the girders' torsion constants by too.
    const engine::rules::GirderMember member =
        engine::rules::MemberOf(NodeLayoutOf(in), in.edgeTorsion, in.middleTorsion, girder);
    MemberDataValues d;
    d.values = member.dimensions;
    d.kind = member.kind;
    return d;
}

// Braced initialisation fills DeckNodeLayout's members in declaration order, so reordering either
// side would swap values of the same type without a compile error.
engine::rules::DeckNodeLayout NodeLayoutOf(const TransverseInput& in) {
    return {in.girderCount,  in.nodesPerGirder, in.equalSidewalkFlag == 1, in.middleSpacing,
            in.edgeOverhang, in.edgeSpacing,    in.edgeTorsion[2],         in.middleTorsion[2]};
}

engine::RealArray1 LayoutNodes(const TransverseInput& in) {
    // The loop reads influencePointCount() = 2nm + 1 entries of this vector (13 for n = 3, m = 2),
    // so the shared layout has to supply at least that many.
    const std::vector<float> nodes = engine::rules::LayoutDeckNodes(NodeLayoutOf(in));
    engine::RealArray1 x(in.influencePointCount());
    for (int p = 1; p <= in.influencePointCount(); ++p) {
        x(p) = nodes[static_cast<std::size_t>(p - 1)];
    }
    return x;
}

float TorsionConstant(int sectionCode, const MemberDataValues& d, float topHeight) {
    // The rule the main program's data check holds the deck to as well.
    return engine::rules::GirderTorsionConstant(sectionCode, d.values, topHeight);
}

// ------------------------------------------------------------------ skyline matrix

SkylineMatrix::SkylineMatrix(int order)
    : order_(order), entries_(order > 0 ? SkylineIndex(order, order) : 0) {}

// Columns 1 to 4 hold 1, 2, 3 and 4 entries and every later column holds 4, so the diagonals sit
// at 1, 3, 6, 10, 14, …. For example, entry (3, 5) is at 14 − 2 = 12. The constructor sizes the
// storage by the last diagonal.
int SkylineMatrix::SkylineIndex(int column, int row) {
    int diagonal = 1;
    if (column == 2) {
        diagonal = 3;
    } else if (column >= 3) {
        diagonal = 6 + 4 * (column - 3);
    }
    return diagonal - (column - row);
}

float& SkylineMatrix::at(int row, int column) {
    if (row > column) {
        std::swap(row, column);
    }
    // Entries above the band have no storage. The swap lets callers name either triangle of the
    // symmetric matrix.
    if (row < Top(column)) {
        throw std::out_of_range("entry (" + std::to_string(row) + ", " + std::to_string(column) +
                                ") outside the band");
    }
    return entries_(SkylineIndex(column, row));
}

// Active-column LDLᵀ: afterwards each column holds the unit upper factor U above its diagonal and
// the pivot D on it, so K = UᵀDU. A zero pivot is not caught here.
void SkylineMatrix::SkylineFactor() {
    auto A = [this](int i, int j) -> float& { return entries_(SkylineIndex(j, i)); };
    for (int j = 1; j <= order_; ++j) {
        const int top = Top(j);
        // First pass: each entry below the column top is reduced against the finished columns to
        // its left (g = a − Σ u·g); the top entry needs no reduction.
        for (int i = top + 1; i <= j - 1; ++i) {
            float sum = 0.0f;
            for (int k = std::max(Top(i), top); k <= i - 1; ++k) {
                sum += A(k, i) * A(k, j);
            }
            A(i, j) -= sum;
        }
        // Second pass: divide by the earlier pivots to get U and subtract g·u from this column's
        // pivot. It must follow the first pass, which reads the undivided g values.
        for (int i = top; i <= j - 1; ++i) {
            const float g = A(i, j);
            A(i, j) = g / A(i, i);
            A(j, j) -= g * A(i, j);
        }
    }
}

// Three sweeps over one right-hand side: forward with Uᵀ, division by the pivots, then back
// substitution with U. The factors are only read, so one factorisation serves every load position.
void SkylineMatrix::SkylineSolve(engine::RealArray1& r) const {
    auto A = [this](int i, int j) { return entries_(SkylineIndex(j, i)); };
    for (int j = 1; j <= order_; ++j) {
        for (int k = Top(j); k <= j - 1; ++k) {
            r(j) -= A(k, j) * r(k);
        }
    }
    for (int j = 1; j <= order_; ++j) {
        r(j) /= A(j, j);
    }
    for (int j = order_; j >= 2; --j) {
        for (int k = Top(j); k <= j - 1; ++k) {
            r(k) -= A(k, j) * r(j);
        }
    }
}

// ------------------------------------------------------------------ flexibility

TransverseFlexibility::TransverseFlexibility(const TransverseInput& in, const SectionValues& sv,
                                             float a, const engine::RealArray1& x)
    : in_(in),
      sv_(sv),
      harmonic_(a),
      x_(x),
      shearModulus_(engine::rules::GirderShearModulus(in.E)),
      flangeRigidity_(in.phi * in.Ec * in.diaphragmStiffness) {}

// Twist of the girder under a unit torque.
float TransverseFlexibility::hT(const MemberDataValues& d) const {
    return engine::rules::GirderTwist(shearModulus_, sv_.JT[static_cast<std::size_t>(d.kind - 1)],
                                      harmonic_);
}

// Deflection of the girder under a unit load.
float TransverseFlexibility::eB(const MemberDataValues& d) const {
    const float a = harmonic_;
    return 1.0f / (in_.phi * in_.E * sv_.IB[static_cast<std::size_t>(d.kind - 1)] * a * a * a * a);
}

BeamTerms TransverseFlexibility::BeamFlexibility(const MemberDataValues& d) const {
    const float c = (d.D(3) + d.D(6)) / 2.0f;
    const float lamL = d.D(9) - c;   // λL, left flange cantilever
    const float lamR = d.D(10) - c;  // λR, right flange cantilever
    const float h = hT(d);
    BeamTerms t;
    // b1 and b2 pair the left joint's moment with itself and with its shear. b5 and b6 do the same
    // for the right joint. b3 and b4 couple the two joints through the girder's twist alone.
    t.b1 = lamL / flangeRigidity_ + h;
    t.b2 = -(h * d.D(9) + lamL * lamL / (2.0f * flangeRigidity_));
    t.b3 = -h;
    t.b4 = -h * d.D(10);
    t.b5 = lamR / flangeRigidity_ + h;
    t.b6 = lamR * lamR / (2.0f * flangeRigidity_) + h * d.D(10);
    return t;
}

FlangeTerms TransverseFlexibility::FlangeFlexibility(int node, float sigma, int girder,
                                                     const MemberDataValues& d) const {
    const int m = in_.nodesPerGirder;
    const int b = LeftBoundaryNode(girder, m);
    const float c = (d.D(3) + d.D(6)) / 2.0f;
    const float lamL = d.D(9) - c;
    const float lamR = d.D(10) - c;
    // F is the twist times the lever from the girder's axis node b + m to the loaded node; for m =
    // 2 and girder 2, b = 5 and the axis is node 7.
    const float F = (x_(b + m) - x_(node)) * hT(d);
    // Cantilever deflections enter only when the force acts at the left boundary node b or the
    // right boundary node b + 2m.
    const float wL = node == b ? lamL * lamL * lamL / (3.0f * flangeRigidity_) : 0.0f;
    const float wR = node == b + 2 * m ? lamR * lamR * lamR / (3.0f * flangeRigidity_) : 0.0f;
    // The rotation terms 1.5·w/λ vanish with the deflection w (a flange without cantilever).
    const float rotL = wL == 0.0f ? 0.0f : 1.5f * wL / lamL;
    const float rotR = wR == 0.0f ? 0.0f : 1.5f * wR / lamR;
    const float e = eB(d);
    FlangeTerms f;
    // σ scales all four terms: +1 and −1 for the unit joint forces at the two boundaries, and 2/L
    // for a load position.
    f.f1 = -(F + rotL) * sigma;
    f.f2 = (e + wL + F * d.D(9)) * sigma;
    f.f3 = (F - rotR) * sigma;
    f.f4 = (F * d.D(10) - e - wR) * sigma;
    return f;
}

// ------------------------------------------------------------------ the model

void BuildTransverseModel(const TransverseInput& in, const SectionValues& sv,
                          const engine::RealArray1& x, int loadPositions,
                          engine::RealArray3& influence, engine::RealArray3& diaphragm) {
    // Zeroing is required because influence lines accumulate over harmonics with +=, while
    // diaphragm lines are assigned per harmonic slice.
    influence.fill(0.0f);
    diaphragm.fill(0.0f);
    const int n = in.girderCount;
    const int m = in.nodesPerGirder;
    const int N = in.jointForceCount();
    const float L = in.span;
    const int harmonics = std::max(in.harmonicCount, in.diaphragmHarmonicCount);
    // Joints are hinged only for slab sections (code 40 and above) whose ρ is exactly 1.
    const bool hinged = in.sectionCode >= 40 && in.diaphragmStiffness == 1.0f;

    for (int t = 1; t <= harmonics; ++t) {
        // S = sin(tπ/2), which is 1, 0, −1, 0 for t = 1, 2, 3, 4.
        const float a = static_cast<float>(t) * kHarmonicPi / L;
        const float S = std::sin(a * L * 0.5f);
        if (std::fabs(S) < 0.00001f &&
            std::fabs(in.governingDiaphragmPosition - L / 2.0f) < 0.00001f) {
            continue;
        }
        // ψ weights each harmonic: 1 for t = 1, 1/9 for t = 3, and near 0 for even t.
        const float psi = S * S / static_cast<float>(t * t);
        const TransverseFlexibility flex(in, sv, a, x);

        // Unknowns 2i − 1 and 2i are the moment and shear of joint i, between girders i and i + 1.
        // Girder C touches joints C − 1 and C, so for C = 2 it fills unknowns 1 to 4, which fixes
        // the band at three entries above the diagonal.
        SkylineMatrix K(N);
        for (int C = 1; C <= n; ++C) {
            const MemberDataValues d = MemberData(in, C);
            const BeamTerms bt = flex.BeamFlexibility(d);
            const FlangeTerms f = flex.FlangeFlexibility(LeftBoundaryNode(C, m), 1.0f, C, d);
            const FlangeTerms g = flex.FlangeFlexibility(2 * m * C + 1, -1.0f, C, d);
            const int u1 = 2 * C - 3, u2 = 2 * C - 2, u3 = 2 * C - 1, u4 = 2 * C;
            // Edge girders have a single joint: girder 1 fills only its right joint and girder n
            // only its left.
            if (C > 1) {
                K.add(u1, u1, bt.b1);
                K.add(u1, u2, bt.b2);
                K.add(u2, u2, f.f2);
            }
            if (C > 1 && C < n) {
                K.add(u1, u3, bt.b3);
                K.add(u1, u4, bt.b4);
                K.add(u2, u3, f.f3);
                K.add(u2, u4, f.f4);
            }
            if (C < n) {
                K.add(u3, u3, bt.b5);
                K.add(u3, u4, bt.b6);
                K.add(u4, u4, g.f4);
            }
        }
        if (hinged) {
            // A huge flexibility of the joint moments makes them vanish.
            for (int i = 1; i <= n - 1; ++i) {
                // This assigns rather than adds, replacing whatever the girders contributed.
                K.at(2 * i - 1, 2 * i - 1) = 1.0E15f;
            }
        }
        K.SkylineFactor();

        engine::RealArray1 r(N);
        for (int p = 1; p <= loadPositions; ++p) {
            r.fill(0.0f);
            // Node 1 belongs to girder 1, a joint node to the girder on its left.
            const int g = ((p - 2) / 2) / m + 1;
            const MemberDataValues d = MemberData(in, g);
            const FlangeTerms f = flex.FlangeFlexibility(p, 2.0f / L, g, d);
            if (g > 1) {
                r(2 * g - 3) = -f.f1;
                r(2 * g - 2) = -f.f2;
            }
            if (g < n) {
                r(2 * g - 1) = -f.f3;
                r(2 * g) = -f.f4;
            }
            K.SkylineSolve(r);
            // r(2i − 1) is now the moment and r(2i) the shear force of joint i.
            if (t <= in.harmonicCount) {
                for (int c = 1; c <= n; ++c) {
                    // A girder's share is 2/L if it carries the load, plus the shear of its left
                    // joint, minus that of its right. The same share goes to all m nodes of the
                    // girder.
                    float share = c == g ? 2.0f / L : 0.0f;
                    if (c > 1) {
                        share += r(2 * c - 2);
                    }
                    if (c < n) {
                        share -= r(2 * c);
                    }
                    for (int j = 1; j <= m; ++j) {
                        influence(c, j, p) += share * psi;
                    }
                }
            }
            if (t <= in.diaphragmHarmonicCount) {
                const float J = (L / 2.0f) / S;
                for (int i = 1; i <= n - 1; ++i) {
                    const int q = 2 * m * i + 1;
                    const float Mo = J * r(2 * i - 1);
                    const float V = J * r(2 * i);
                    const float N0 = p == q ? 1.0f : 0.0f;
                    // Joint i gives three rows: the moment just left of the joint (3i − 2), at it
                    // (3i − 1) and just right of it (3i). The side rows are shifted by the shear
                    // times the distance to the neighbouring node. N0 removes the unit load when
                    // it stands on the joint node q.
                    diaphragm(t, 3 * i - 2, p) = Mo + (x(q) - x(q - 1)) * (V - N0);
                    diaphragm(t, 3 * i - 1, p) = Mo;
                    diaphragm(t, 3 * i, p) = Mo - (x(q + 1) - x(q)) * V;
                }
            }
        }
    }
}

void CompleteInfluenceLines(const TransverseInput& in, engine::RealArray3& influence,
                            engine::RealArray3& diaphragm) {
    const int n = in.girderCount;
    const int m = in.nodesPerGirder;
    const int P = in.influencePointCount();
    const int rows = 3 * (n - 1);
    if (in.equalSidewalkFlag == 1) {
        // The right half mirrors the left; at the middle point the left half wins.
        for (int p = 1; p <= in.middlePoint(); ++p) {
            for (int c = 1; c <= n; ++c) {
                for (int j = 1; j <= m; ++j) {
                    // Girder c maps to n + 1 − c, node j to m + 1 − j and position p to P + 1 − p;
                    // for n = 3, m = 2, P = 13, entry (1, 1, 2) goes to (3, 2, 12).
                    influence(n + 1 - c, m + 1 - j, P + 1 - p) = influence(c, j, p);
                }
            }
            for (int t = 1; t <= diaphragm.extent(1); ++t) {
                for (int r = 1; r <= rows; ++r) {
                    diaphragm(t, rows + 1 - r, P + 1 - p) = diaphragm(t, r, p);
                }
            }
        }
    }
    for (int p = 1; p <= P; ++p) {
        float sum = 0.0f;
        for (int c = 1; c <= n; ++c) {
            for (int j = 1; j <= m; ++j) {
                sum += influence(c, j, p);
            }
        }
        for (int c = 1; c <= n; ++c) {
            for (int j = 1; j <= m; ++j) {
                // Scaling by m/sum makes the entries at each position add to m. With m = 2 and
                // girder shares 0.3, 0.2 and 0.1 (sum 1.2), the factor 1.667 gives 0.5, 0.333 and
                // 0.167. A zero sum gives values that are not finite.
                influence(c, j, p) = influence(c, j, p) * static_cast<float>(m) / sum;
            }
        }
    }
    auto finite = [](const engine::RealArray3& a) {
        return std::all_of(a.values().begin(), a.values().end(),
                           [](float v) { return std::isfinite(v); });
    };
    // The check comes last, so it also sees what a zero pivot or a zero sum left behind.
    if (!finite(influence) || !finite(diaphragm)) {
        throw engine::EngineError(
            "横向分配影响线无法计算:请检查计算跨径、主梁截面(抗弯惯矩、抗扭尺寸)"
            "、弹性模量和主梁间距");
    }
}

}  // namespace forsel
