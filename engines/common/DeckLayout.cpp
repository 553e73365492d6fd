#include "engines/common/DeckLayout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

namespace engine::rules {

namespace {

// Saint-Venant torsion constant of a b × t rectangle, t the shorter side. A rectangle
// without length contributes nothing.
float RectangleTorsion(float t, float b) {
    if (b == 0.0f) {
        return 0.0f;
    }
    const float r = t / b;
    return (b * t * t * t / 3.0f) * (1.0f - 0.63f * r + 0.052f * r * r * r * r * r);
}

// Sets x(b + 1) .. x(b + 2m) of girder k from x(b), x(p) at x[p − 1].
void LayoutGirderNodes(const DeckNodeLayout& d, int k, float cellWidth, std::vector<float>& x) {
    const int n = d.girderCount;
    const int m = d.nodesPerGirder;
    const float sm = d.middleSpacing;
    const float ee = d.edgeOverhang;
    const float se = d.edgeSpacing;
    const bool flag = d.equalSidewalks;
    auto X = [&x](int p) -> float& { return x.at(static_cast<std::size_t>(p - 1)); };
    // Distances from the girder's left boundary to its axis (dL) and on to its right
    // boundary (dR); the first rule that holds.
    float dL = sm / 2.0f;
    float dR = sm / 2.0f;
    if (k == 1) {
        dL = ee;
        dR = se / 2.0f;
    } else if (k == 2) {
        dL = se / 2.0f;
        dR = sm / 2.0f;
    } else if (k == n - 1) {
        dR = flag ? se / 2.0f : sm / 2.0f;
    } else if (k == n) {
        dL = flag ? se / 2.0f : sm / 2.0f;
        dR = flag ? ee : sm / 2.0f;
    }
    const int b = 2 * m * (k - 1) + 1;
    // The 2m − 1 inner nodes cover the cell width evenly, centred on the axis x(b) + dL;
    // with one node per girder that node lies half the cell width left of the axis.
    X(b + 1) = X(b) + dL - cellWidth / 2.0f;
    if (m > 1) {
        const float h = (cellWidth / 2.0f) / static_cast<float>(m - 1);
        for (int node = b + 2; node <= b + 2 * m - 1; ++node) {
            X(node) = X(node - 1) + h;
        }
    }
    X(b + 2 * m) = X(b) + dL + dR;
}

}  // namespace

std::vector<float> LayoutDeckNodes(const DeckNodeLayout& d) {
    const int P = 2 * d.girderCount * d.nodesPerGirder + 1;
    std::vector<float> x(static_cast<std::size_t>(P), 0.0f);
    for (int k = 1; k <= d.girderCount; ++k) {
        LayoutGirderNodes(d, k, k == 1 ? d.edgeCellWidth : d.middleCellWidth, x);
    }
    if (d.equalSidewalks) {
        const float centre = x[static_cast<std::size_t>(P / 2)];
        for (int i = 0; i <= 2 * d.nodesPerGirder - 1; ++i) {
            x[static_cast<std::size_t>(P - 1 - i)] = 2.0f * centre - x[static_cast<std::size_t>(i)];
        }
    }
    return x;
}

double LayoutWidth(const DeckNodeLayout& deck) {
    const std::vector<float> x = LayoutDeckNodes(deck);
    return std::fabs(static_cast<double>(x.back()) - static_cast<double>(x.front()));
}

std::string CarriagewayBeyondLayout(double carriagewayWidth, const DeckNodeLayout& deck) {
    const double width = LayoutWidth(deck);
    if (WheelRangeWithinReach(carriagewayWidth, width)) {
        return {};
    }
    char text[256];
    std::snprintf(text, sizeof text,
                  "车行道宽度%gm比主梁横向布置宽度%gm宽出%.0fm以上，车轮无法布载，"
                  "请检查车行道宽度及主梁间距",
                  carriagewayWidth, width, kWheelReachBeyondLayout);
    return text;
}

float WebAsTaken(float middleSpacing, float cellWidth, float web) {
    return std::abs(middleSpacing - (cellWidth + web)) < 0.00001f ? web - 0.005f : web;
}

GirderMember MemberOf(const DeckNodeLayout& deck, const std::array<float, 8>& edgeTorsion,
                      const std::array<float, 8>& middleTorsion, int girder) {
    GirderMember g;
    const bool edge = girder == 1 || (deck.equalSidewalks && girder == deck.girderCount);
    const std::array<float, 8>& t = edge ? edgeTorsion : middleTorsion;
    std::copy(t.begin(), t.end(), g.dimensions.begin());
    float& left = g.dimensions[8];   // D(9)
    float& right = g.dimensions[9];  // D(10)
    if (edge) {
        g.kind = 1;
        left = deck.edgeSpacing / 2.0f;
        right = deck.edgeSpacing / 2.0f;
        if (girder == 1) {
            left = deck.edgeOverhang;
        } else {
            right = deck.edgeOverhang;
        }
    } else {
        g.kind = 2;
        left = deck.middleSpacing / 2.0f;
        right = deck.middleSpacing / 2.0f;
    }
    return g;
}

float GirderTorsionConstant(int sectionCode, const std::array<float, 10>& values, float topHeight) {
    const auto D = [&values](int i) { return values.at(static_cast<std::size_t>(i - 1)); };
    if (sectionCode >= 20 && sectionCode <= 49) {
        // Flange over the girder's whole width; then, for T girders, web and bottom bulb.
        float jt = RectangleTorsion(D(5), D(9) + D(10));
        if (sectionCode < 30) {
            const float hw = topHeight - D(5) - D(2);
            jt += RectangleTorsion(std::min(hw, D(6)), std::max(hw, D(6)));
            jt += RectangleTorsion(std::min(D(2), D(7)), std::max(D(2), D(7)));
        }
        return jt;
    }
    // One closed cell: depth D(1), top and bottom widths D(3), D(4), top, web and bottom
    // wall thicknesses D(5), D(6), D(8).
    const float area = D(1) * (D(3) + D(4)) / 2.0f;
    const float dw = D(3) - D(4);
    const float sw = std::sqrt(D(1) * D(1) + dw * dw / 4.0f);
    return 4.0f * area * area / (D(3) / D(5) + D(4) / D(8) + 2.0f * sw / D(6));
}

bool HasTorsionalStiffness(float torsionConstant, float modulus, float span) {
    if (!(torsionConstant > 0.0f) || !std::isfinite(torsionConstant))
        return false;
    const float twist =
        GirderTwist(GirderShearModulus(modulus), torsionConstant, kHarmonicPi / span);
    return std::isfinite(twist * twist);
}

}  // namespace engine::rules
