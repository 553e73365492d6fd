#include "engines/forsel/DistributionCoefficients.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engines/common/EngineError.h"
#include "engines/common/SectionGeometry.h"

namespace forsel {

namespace {

// Grid steps of a length: the integer part of ten times the value in metres. The deck's
// ranges keep every length far inside; a length beyond 100 km would not fit an int.
int Steps(float metres) {
    const float tenfold = 10.0f * metres;
    if (!(std::abs(tenfold) < 1.0e6f))
        throw engine::EngineError("横向分配系数计算:长度" + std::to_string(metres) + "m超出范围");
    return static_cast<int>(tenfold);
}

// The load grid never needs more points than a deck of 10 km.
constexpr int kMaxGridPoints = 100000;

}  // namespace

DeckPositions MakeDeckPositions(const CoefficientInput& in) {
    DeckPositions p;
    p.wC = Steps(in.carriagewayWidth);
    p.wL = Steps(in.leftSidewalkWidth);
    p.wR = Steps(in.rightSidewalkWidth);
    p.h = Steps(in.leftRailingAgain);
    p.D = Steps(in.leftRailing);
    p.r = Steps(in.rightRailing);
    p.o = p.h + p.wL + p.wC + p.wR;
    p.kL = p.h + p.wL;
    p.kR = p.kL + p.wC;
    p.G2 = p.wC / 2;
    return p;
}

LoadPlacement::LoadPlacement(const CoefficientInput& in)
    : in_(in), pos_(MakeDeckPositions(in)), grid_(1201, 0.0f) {}

// The grid covers −20.0 m to 100.0 m and grows, with zero ordinates, for a deck beyond.
void LoadPlacement::Ensure(int k) {
    if (std::max(k, gridLow_ + static_cast<int>(grid_.size())) - std::min(k, gridLow_) >
        kMaxGridPoints)
        throw engine::EngineError("横向分配系数计算:荷载网格超过" + std::to_string(kMaxGridPoints) +
                                  "点");
    if (k < gridLow_) {
        grid_.insert(grid_.begin(), static_cast<std::size_t>(gridLow_ - k), 0.0f);
        gridLow_ = k;
    } else if (k >= gridLow_ + static_cast<int>(grid_.size())) {
        grid_.resize(static_cast<std::size_t>(k - gridLow_ + 1), 0.0f);
    }
}

float LoadPlacement::grid(int k) {
    Ensure(k);
    return grid_[static_cast<std::size_t>(k - gridLow_)];
}

void LoadPlacement::setGrid(int k, float value) {
    Ensure(k);
    grid_[static_cast<std::size_t>(k - gridLow_)] = value;
}

bool LoadPlacement::SetParameters(int kind) {
    const int flag = in_.vehicleFamilyFlag;
    const int G2 = pos_.G2;
    WheelParameters& p = params_;
    switch (kind) {
        case kVehicle:
        case kVehicleLeft:
        case kVehicleRight:
            if (in_.vehicleClassCode == 30) {
                p = {24, 5, 6, 6, 3, 3, kind == kVehicle ? 2 : 1};
                if (kind == kVehicleRight) {
                    p.CL = G2 + 3;
                }
                if (kind == kVehicleLeft) {
                    p.CR = G2 + 3;
                }
            } else {
                p = {18, 2, 6, 13, flag == 0 ? 5 : 6, 5, in_.laneCount};
            }
            return true;
        case kTrailer:
        case kTrailerLeft:
        case kTrailerRight: {
            int inset = 0;
            if (in_.checkLoadCode == 200) {
                p = {24, 2, 12, 0, 9, 9, 1};
                inset = 9;
            } else if (in_.checkLoadCode == 250) {
                p = {30, 2, 9, 0, 6, 6, 1};
                inset = 6;
            } else if (in_.checkLoadCode < 200) {
                if (flag == 0) {
                    p = {27, 4, 6, 0, 10, 10, 1};
                    return true;
                }
                p = {27, 4, 6, 0, 21, 21, 1};
                inset = 21;
            } else {
                // Other codes above 200 set nothing: the previous kind's values remain.
                return true;
            }
            if (kind == kTrailerRight) {
                p.CL = G2 + inset;
            }
            if (kind == kTrailerLeft) {
                p.CR = G2 + inset;
            }
            return true;
        }
        case kCrawler:
            if (flag == 0) {
                p = {25, 2, 6, 0, 13, 13, 1};
            } else {
                p = {25, 2, 6, 0, 22, 22, ((pos_.wC + 1) / 2) / 70};
            }
            return true;
        case kSpecialVehicle: {
            const std::array<float, 7>& gt = in_.specialVehicle;
            p = {Steps(gt[0]), static_cast<int>(gt[1]), Steps(gt[2]), Steps(gt[3]), Steps(gt[4]),
                 Steps(gt[5]), static_cast<int>(gt[6])};
            if (p.NW < 1 || p.KW < 0) {
                throw engine::EngineError("特载数据有误:每轴车轮数至少为1,车轮着地宽度不能为负");
            }
            return true;
        }
        default:
            return false;
    }
}

float LoadPlacement::PlaceWheels(int kind) {
    SetParameters(kind);
    const WheelParameters p = params_;
    const int M = std::max(pos_.D - p.W - 6, pos_.kL + p.CL - 3);
    const int N = std::min(pos_.kR - p.CR - p.W - 3, pos_.r);
    if (N < M || p.NV < 1) {
        return 0.0f;
    }
    const int step =
        p.NW > 1 ? static_cast<int>((static_cast<float>(p.W) + 0.1f) / static_cast<float>(p.NW - 1))
                 : 0;
    // S(p): one vehicle whose left wheel strip starts at p, summed over its wheel strips.
    const auto at = [](int first, int p0) { return static_cast<std::size_t>(p0 - first); };
    std::vector<float> S(static_cast<std::size_t>(N - M + 1), 0.0f);
    float sum = 0.0f;
    for (int w = 0; w < p.NW; ++w) {
        for (int q = 0; q <= p.KW; ++q) {
            sum += grid(M + w * step + q);
        }
    }
    S[0] = sum;
    for (int v = M + 1; v <= N; ++v) {
        for (int w = 0; w < p.NW; ++w) {
            sum += grid(v + w * step + p.KW) - grid(v - 1 + w * step);
        }
        S[at(M, v)] = sum;
    }
    // Vehicles side by side at least the pitch c apart. B holds B_l(p) for p = M − 1 .. N;
    // positions left of M_l keep the values of l − 1 vehicles.
    const int c = p.W + p.A;
    if (p.NV > 1 && c < 1) {
        throw engine::EngineError("特载数据有误:相邻车辆的轮距使车辆重叠");
    }
    std::vector<float> B(static_cast<std::size_t>(N - M + 2), 0.0f);
    const auto bAt = [M](int p0) { return static_cast<std::size_t>(p0 - (M - 1)); };
    float best = 0.0f;
    float previousTotal = 0.0f;
    for (int l = 1; l <= p.NV; ++l) {
        const std::vector<float> before = B;  // B_{l−1}
        for (int v = M + (l - 1) * c; v <= N; ++v) {
            const float others = l == 1 ? 0.0f : before[bAt(v - c)];
            B[bAt(v)] = std::max(B[bAt(v - 1)], S[at(M, v)] + others);
        }
        const float total = B[bAt(N)];
        if (!(total > previousTotal)) {
            break;
        }
        if (l > static_cast<int>(kLaneFactor.size())) {
            throw engine::EngineError("横向分配系数计算:并排车辆数超过8,没有相应的横向折减系数");
        }
        const float reduced = kLaneFactor[static_cast<std::size_t>(l - 1)] * total;
        if (reduced > best) {
            best = reduced;
            laneCount_ = l;
        }
        previousTotal = total;
    }
    // Mean ordinate under a wheel line, summed over the lines, per wheel line.
    return best / static_cast<float>(p.NW * (p.KW + 1));
}

std::array<float, kLoadKinds> LoadPlacement::PlaceLoadOnInfluenceLine(const engine::RealArray1& eta,
                                                                      const engine::RealArray1& x,
                                                                      PlacementMode mode) {
    std::array<float, kLoadKinds> out{};
    auto OUT = [&out](int k) -> float& { return out[static_cast<std::size_t>(k - 1)]; };
    const DeckPositions& d = pos_;
    const int P = eta.extent(1);

    for (int k = d.h; k <= d.o; ++k) {
        setGrid(k, 0.0f);
    }
    if (d.h <= 0) {
        setGrid(0, eta(1));
    }
    // Hinged slabs: a support line keeps only its flat parts.
    const bool flatOnly = mode == PlacementMode::SupportLine && in_.sectionCode > 35;
    auto slope = [&](int i) { return (eta(i + 1) - eta(i)) / (x(i + 1) - x(i)); };
    for (int i = 1; i <= P - 1; ++i) {
        const int first = Steps(x(i)) + 1;
        const int last = Steps(x(i + 1));
        if (first > last) {
            continue;
        }
        const float s = slope(i);
        for (int k = first; k <= last; ++k) {
            if (d.h > 0 && (k < d.h || k > d.o)) {
                continue;
            }
            float y = eta(i) + (0.1f * static_cast<float>(k) - x(i)) * s;
            if (flatOnly && std::fabs(s) > 0.001f) {
                y = 0.0f;
            }
            setGrid(k, y);
        }
    }
    if (d.D < 0) {
        const float s = slope(1);
        for (int k = -1; k >= d.D; --k) {
            setGrid(k, eta(1) + 0.1f * static_cast<float>(k) * s);
        }
    }
    if (d.r >= Steps(x(P)) + 1) {
        const float s = slope(P - 1);
        for (int k = Steps(x(P)) + 1; k <= d.r; ++k) {
            setGrid(k, eta(P) + (0.1f * static_cast<float>(k) - x(P)) * s);
        }
    }

    // Wheel loads.
    for (int j = kVehicle; j <= kSpecialVehicle; ++j) {
        if (j == kSpecialVehicle && in_.specialAxleCount == 1) {
            continue;
        }
        const bool skip =
            (j == kVehicle && in_.vehicleClassCode == 0) ||
            (j == kTrailer && in_.checkLoadCode == 0) || (j == kCrawler && in_.crawlerCode == 0) ||
            ((j == kVehicleLeft || j == kVehicleRight || j == kTrailerLeft || j == kTrailerRight) &&
             in_.vehicleFamilyFlag == 0);
        if (!skip) {
            OUT(j) = PlaceWheels(j);
        }
    }

    // Railings, sidewalks and carriageway.
    OUT(kRailingDeadLoad) = grid(d.h) + grid(d.o);
    auto sidewalkStrip = [&](int k) {
        const float v = 0.05f * (grid(k) + grid(k + 1));
        OUT(kSidewalkDeadLoad) += v;
        if (v > 0.0f) {
            OUT(kSidewalkCrowd) += v;
            OUT(kDeckCrowd) += v;
        }
    };
    for (int k = d.h; k <= d.kL - 1; ++k) {
        sidewalkStrip(k);
    }
    for (int k = d.o - d.wR; k <= d.o - 1; ++k) {
        sidewalkStrip(k);
    }
    const float t11 = in_.kerbThickness;
    const float t12 = in_.centreThickness;
    // Strips from both kerbs towards the centre; with an odd width the middle strip is
    // counted from both sides.
    for (int i = 0; i <= (d.wC + 1) / 2 - 1; ++i) {
        const float vL = 0.05f * (grid(d.kL + i) + grid(d.kL + i + 1));
        const float vR = 0.05f * (grid(d.kR - i - 1) + grid(d.kR - i));
        const float tau =
            t11 + (static_cast<float>(i) + 0.5f) * 2.0f * (t12 - t11) / static_cast<float>(d.wC);
        OUT(kSurfacing) += (vL + vR) * tau;
        if (vL > 0.0f) {
            OUT(kDeckCrowd) += vL;
        }
        if (vR > 0.0f) {
            OUT(kDeckCrowd) += vR;
        }
    }
    // Carriageway width times the mean surfacing thickness; without surfacing (or without
    // carriageway) there is no surfacing load to distribute.
    const float surfacingArea = 0.05f * static_cast<float>(d.wC) * (t11 + t12);
    OUT(kSurfacing) = surfacingArea == 0.0f ? 0.0f : OUT(kSurfacing) / surfacingArea;
    return out;
}

engine::RealArray1 SupportLine(const CoefficientInput& in, const engine::RealArray1& x, int g,
                               int computedGirders) {
    const int m = in.nodesPerGirder;
    const int n = in.girderCount;
    const int P = 2 * n * m + 1;
    const int b = 2 * m * (g - 1) + 1;
    engine::RealArray1 eta(P);
    for (int p = b + 1; p <= b + 2 * m - 1; ++p) {
        eta(p) = 1.0f;
    }
    const float boundary = in.sectionCode < 30 ? 0.5f : 1.0f;
    eta(b) = boundary;
    eta(b + 2 * m) = boundary;
    if (in.sectionCode < 30) {
        // Box girders carry the deck edge whole; a T girder's line runs on from its own
        // node through its other boundary, so beyond 1.0 when the node lies inside the edge.
        if (g == 1) {
            eta(1) = in.sectionCode < 20 ? 1.0f
                                         : engine::Interpolate(x(b + 1), x(b + 2 * m), eta(b + 1),
                                                               eta(b + 2 * m), 0.0f);
        }
        if (g == n && computedGirders == n) {
            eta(P) = in.sectionCode < 20
                         ? 1.0f
                         : engine::Interpolate(x(b), x(P - 1), eta(b), eta(P - 1), x(P));
        }
    }
    return eta;
}

void ComputeCoefficients(const CoefficientInput& in, const engine::RealArray1& x,
                         const engine::RealArray3& influence, const engine::RealArray3& diaphragm,
                         engine::RealArray3& CF, engine::RealArray4& DC, engine::IntArray1& lanes) {
    const int m = in.nodesPerGirder;
    const int P = x.extent(1);
    const int NB = CF.extent(1);
    CF.fill(0.0f);
    DC.fill(0.0f);
    LoadPlacement placement(in);
    engine::RealArray1 eta(P);

    // Mid-span: the largest effect over the girder's nodes, never below 0.
    for (int g = 1; g <= NB; ++g) {
        for (int j = 1; j <= m; ++j) {
            for (int p = 1; p <= P; ++p) {
                eta(p) = influence(g, j, p);
            }
            const auto out =
                placement.PlaceLoadOnInfluenceLine(eta, x, PlacementMode::InfluenceLine);
            for (int k = 1; k <= kLoadKinds; ++k) {
                CF(g, 1, k) = std::max(CF(g, 1, k), out[static_cast<std::size_t>(k - 1)]);
            }
            lanes(g) = placement.laneCountVariable();
        }
    }
    // Support: the lever rule; a negative value keeps its sign.
    for (int g = 1; g <= NB; ++g) {
        const engine::RealArray1 line = SupportLine(in, x, g, NB);
        const auto out = placement.PlaceLoadOnInfluenceLine(line, x, PlacementMode::SupportLine);
        for (int k = 1; k <= kLoadKinds; ++k) {
            CF(g, 2, k) = out[static_cast<std::size_t>(k - 1)];
        }
    }
    // Diaphragm moments: the largest positive effect and the largest negative one (the
    // reversed line loaded, the sign given back).
    for (int t = 1; t <= DC.extent(1); ++t) {
        for (int s = 1; s <= DC.extent(2); ++s) {
            for (int e = 1; e <= 2; ++e) {
                const float sigma = e == 1 ? 1.0f : -1.0f;
                for (int p = 1; p <= P; ++p) {
                    eta(p) = sigma * diaphragm(t, s, p);
                }
                const auto out =
                    placement.PlaceLoadOnInfluenceLine(eta, x, PlacementMode::InfluenceLine);
                for (int k = 1; k <= kLoadKinds; ++k) {
                    DC(t, s, e, k) = sigma * out[static_cast<std::size_t>(k - 1)];
                }
            }
        }
    }
    auto finite = [](const std::vector<float>& v) {
        return std::all_of(v.begin(), v.end(), [](float a) { return std::isfinite(a); });
    };
    if (!finite(CF.values()) || !finite(DC.values())) {
        throw engine::EngineError(
            "横向分配系数无法计算:请检查主梁间距、车行道和人行道宽度及栏杆坐标");
    }
}

}  // namespace forsel
