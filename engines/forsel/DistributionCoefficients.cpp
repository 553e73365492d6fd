#include "engines/forsel/DistributionCoefficients.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engines/common/DeckLayout.h"
#include "engines/common/EngineError.h"
#include "engines/common/SectionGeometry.h"

namespace forsel {

namespace {

// Grid steps of a length, for the vehicle geometry of the special vehicle: the integer part
// of ten times the value in metres. The deck's ranges keep every length far inside; a
// length beyond 100 km would not fit an int.
int Steps(float metres) {
    const float tenfold = 10.0f * metres;
    if (!(std::abs(tenfold) < 1.0e6f))
        throw engine::EngineError("横向分配系数计算:长度" + std::to_string(metres) + "m超出范围");
    return static_cast<int>(tenfold);
}

// One step of the wheel model, m.
constexpr double kStep = 0.1;

// A point this close to a node (m) lies on it: positions reach the nodes through sums of
// single-precision deck values.
constexpr double kOnNode = 1e-4;

// The deck writes 0.001 m for a sidewalk that is not there.
double Width(float metres) {
    return metres > 0.0f && metres <= 0.001f ? 0.0 : static_cast<double>(metres);
}

}  // namespace

DeckPositions MakeDeckPositions(const CoefficientInput& in) {
    DeckPositions p;
    p.carriageway = static_cast<double>(in.carriagewayWidth);
    p.leftSidewalk = Width(in.leftSidewalkWidth);
    p.rightSidewalk = Width(in.rightSidewalkWidth);
    p.leftRailingAgain = static_cast<double>(in.leftRailingAgain);
    p.leftRailing = static_cast<double>(in.leftRailing);
    p.rightRailing = static_cast<double>(in.rightRailing);
    p.rightRailingBySum = p.leftRailingAgain + p.leftSidewalk + p.carriageway + p.rightSidewalk;
    p.leftKerb = p.leftRailingAgain + p.leftSidewalk;
    p.rightKerb = p.leftKerb + p.carriageway;
    p.halfCarriageway = p.carriageway / 2.0;
    return p;
}

// ------------------------------------------------------------------ the line across the deck

double DeckLine::Piece::y(double t) const {
    if (!kept) {
        return 0.0;
    }
    // The left continuation is anchored at its right end, every other piece at its left.
    return std::isfinite(x0) ? y0 + (t - x0) * slope : y0 + (t - x1) * slope;
}

DeckLine::DeckLine(const engine::RealArray1& eta, const engine::RealArray1& x, bool flatOnly)
    : flatOnly_(flatOnly) {
    const int P = x.extent(1);
    const double inf = std::numeric_limits<double>::infinity();
    auto X = [&x](int i) { return static_cast<double>(x(i)); };
    // Hinged slabs keep only the flat parts of a support line.
    auto piece = [&](double x0, double x1, double y0, double slope) {
        const bool kept = !flatOnly || std::fabs(slope) <= 0.001;
        pieces_.push_back({x0, x1, y0, slope, kept});
    };
    auto slope = [&](int i) {
        return (static_cast<double>(eta(i + 1)) - static_cast<double>(eta(i))) / (X(i + 1) - X(i));
    };
    if (P == 1) {
        piece(-inf, inf, static_cast<double>(eta(1)), 0.0);
        return;
    }
    // Two nodes at one abscissa leave no stretch between them.
    int first = 1;
    while (first < P - 1 && !(x(first + 1) > x(first))) {
        ++first;
    }
    int last = P - 1;
    while (last > 1 && !(x(last + 1) > x(last))) {
        --last;
    }
    piece(-inf, X(1), static_cast<double>(eta(1)), slope(first));
    for (int i = 1; i <= P - 1; ++i) {
        if (x(i + 1) > x(i)) {
            piece(X(i), X(i + 1), static_cast<double>(eta(i)), slope(i));
        }
    }
    piece(X(P), inf, static_cast<double>(eta(P)), slope(last));
}

double DeckLine::at(double t) const {
    // The piece holding t: the last one starting at or left of it.
    auto it = std::upper_bound(pieces_.begin() + 1, pieces_.end(), t,
                               [](double v, const Piece& p) { return v < p.x0; });
    const std::size_t i = static_cast<std::size_t>(it - pieces_.begin()) - 1;
    if (flatOnly_) {
        // On a node between two pieces the point belongs to both alike.
        const Piece& here = pieces_[i];
        if (i + 1 < pieces_.size() && pieces_[i + 1].x0 - t <= kOnNode) {
            const double node = pieces_[i + 1].x0;
            return 0.5 * (here.y(node) + pieces_[i + 1].y(node));
        }
        if (i > 0 && t - here.x0 <= kOnNode) {
            return 0.5 * (pieces_[i - 1].y(here.x0) + here.y(here.x0));
        }
    }
    return pieces_[i].y(t);
}

template <typename F>
void DeckLine::ForEachPiece(double a, double b, F f) const {
    for (const Piece& p : pieces_) {
        const double u = std::max(a, p.x0);
        const double v = std::min(b, p.x1);
        if (v > u) {
            f(u, v, p.y(u), p.y(v));
        }
    }
}

double DeckLine::Integral(double a, double b, bool positivePartOnly) const {
    double sum = 0.0;
    ForEachPiece(a, b, [&](double u, double v, double yu, double yv) {
        if (!positivePartOnly || (yu >= 0.0 && yv >= 0.0)) {
            sum += 0.5 * (yu + yv) * (v - u);
        } else if (yu > 0.0 || yv > 0.0) {
            // The triangle left above 0 where the line crosses it.
            const double top = std::max(yu, yv);
            sum += 0.5 * top * (v - u) * top / (top - std::min(yu, yv));
        }
    });
    return sum;
}

double DeckLine::WeightedIntegral(double a, double b, double wa, double wb) const {
    double sum = 0.0;
    const double dw = b > a ? (wb - wa) / (b - a) : 0.0;
    ForEachPiece(a, b, [&](double u, double v, double yu, double yv) {
        // Simpson's rule is exact for the product of two straight lines.
        const auto weight = [&](double t) { return wa + (t - a) * dw; };
        const double mid = 0.5 * (u + v);
        sum +=
            (v - u) / 6.0 * (yu * weight(u) + 4.0 * 0.5 * (yu + yv) * weight(mid) + yv * weight(v));
    });
    return sum;
}

// ------------------------------------------------------------------ placement

LoadPlacement::LoadPlacement(const CoefficientInput& in) : in_(in), pos_(MakeDeckPositions(in)) {}

bool LoadPlacement::SetParameters(int kind) {
    const int flag = in_.vehicleFamilyFlag;
    const double G2 = pos_.halfCarriageway;
    WheelParameters& p = params_;
    // Least distances of the outer wheel centres from the kerbs, m.
    auto kerbs = [&p](double left, double right) {
        p.CL = left;
        p.CR = right;
    };
    switch (kind) {
        case kVehicle:
        case kVehicleLeft:
        case kVehicleRight:
            if (in_.vehicleClassCode == 30) {
                p = {24, 5, 6, 6, 0.3, 0.3, kind == kVehicle ? 2 : 1};
                if (kind == kVehicleRight) {
                    p.CL = G2 + 0.3;
                }
                if (kind == kVehicleLeft) {
                    p.CR = G2 + 0.3;
                }
            } else {
                p = {18, 2, 6, 13, 0.0, 0.0, in_.laneCount};
                kerbs(flag == 0 ? 0.5 : 0.6, 0.5);
            }
            return true;
        case kTrailer:
        case kTrailerLeft:
        case kTrailerRight: {
            double inset = 0.0;
            if (in_.checkLoadCode == 200) {
                p = {24, 2, 12, 0, 0.9, 0.9, 1};
                inset = 0.9;
            } else if (in_.checkLoadCode == 250) {
                p = {30, 2, 9, 0, 0.6, 0.6, 1};
                inset = 0.6;
            } else if (in_.checkLoadCode < 200) {
                if (flag == 0) {
                    p = {27, 4, 6, 0, 1.0, 1.0, 1};
                    return true;
                }
                p = {27, 4, 6, 0, 2.1, 2.1, 1};
                inset = 2.1;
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
                p = {25, 2, 6, 0, 1.3, 1.3, 1};
            } else {
                // Crawlers side by side: one per 7.0 m of half the carriageway, counted in
                // whole 0.1 m steps (a count, not a position).
                const int wC = Steps(in_.carriagewayWidth);
                p = {25, 2, 6, 0, 2.2, 2.2, ((wC + 1) / 2) / 70};
            }
            return true;
        case kSpecialVehicle: {
            const std::array<float, 7>& gt = in_.specialVehicle;
            // Lengths in whole steps and counts must be representable; a vehicle of more
            // than a kilometre is not one.
            const bool representable = std::all_of(gt.begin(), gt.end(), [](float v) {
                return std::isfinite(v) && std::fabs(v) <= 1000.0f;
            });
            if (!representable) {
                throw engine::EngineError("特载数据有误:车轮尺寸、轮数或车道数超出范围");
            }
            p = {Steps(gt[0]),           static_cast<int>(gt[1]),    Steps(gt[2]),
                 Steps(gt[3]),           static_cast<double>(gt[4]), static_cast<double>(gt[5]),
                 static_cast<int>(gt[6])};
            if (p.NW < 1 || p.KW < 0) {
                throw engine::EngineError("特载数据有误:每轴车轮数至少为1,车轮着地宽度不能为负");
            }
            return true;
        }
        default:
            return false;
    }
}

// The best placement of up to NV vehicles side by side whose left wheel strips start at
// first + i·0.1 m, i = 0 .. positions − 1.
LoadPlacement::Placement LoadPlacement::BestPlacement(const DeckLine& line, double first,
                                                      int positions, int step) {
    const WheelParameters& p = params_;
    const int reach = (p.NW - 1) * step + p.KW;  // last wheel point of a vehicle, in steps
    const std::size_t points = static_cast<std::size_t>(positions + reach);
    y_.resize(points);
    // A wheel beyond a railing stands on nothing: its ordinates count 0 there, not the line
    // carried on past the deck.
    const double lo = std::min(pos_.leftRailingAgain, pos_.leftRailing) - 1e-6;
    const double hi = std::max(pos_.rightRailingBySum, pos_.rightRailing) + 1e-6;
    for (std::size_t k = 0; k < points; ++k) {
        const double t = first + static_cast<double>(k) * kStep;
        y_[k] = t < lo || t > hi ? 0.0 : line.at(t);
    }
    // S(i): one vehicle at position i, summed over its wheel strips; each following sum from
    // the one before by the point entering each strip less the point leaving it.
    S_.assign(static_cast<std::size_t>(positions), 0.0);
    double sum = 0.0;
    for (int w = 0; w < p.NW; ++w) {
        for (int q = 0; q <= p.KW; ++q) {
            sum += y_[static_cast<std::size_t>(w * step + q)];
        }
    }
    S_[0] = sum;
    for (int v = 1; v < positions; ++v) {
        for (int w = 0; w < p.NW; ++w) {
            sum += y_[static_cast<std::size_t>(v + w * step + p.KW)] -
                   y_[static_cast<std::size_t>(v - 1 + w * step)];
        }
        S_[static_cast<std::size_t>(v)] = sum;
    }
    // Vehicles side by side at least the pitch c apart. B(i + 1) holds B_l at position i
    // (B(0) the position before the first); positions left of the l-th vehicle's first keep
    // the values of l − 1 vehicles.
    const int c = p.W + p.A;
    if (p.NV > 1 && c < 1) {
        throw engine::EngineError("特载数据有误:相邻车辆的轮距使车辆重叠");
    }
    B_.assign(static_cast<std::size_t>(positions + 1), 0.0);
    const auto at = [](int i) { return static_cast<std::size_t>(i + 1); };
    Placement best;
    double previousTotal = 0.0;
    for (int l = 1; l <= p.NV; ++l) {
        before_ = B_;  // B_{l−1}
        for (int v = (l - 1) * c; v < positions; ++v) {
            const double others = l == 1 ? 0.0 : before_[at(v - c)];
            B_[at(v)] = std::max(B_[at(v - 1)], S_[static_cast<std::size_t>(v)] + others);
        }
        const double total = B_[at(positions - 1)];
        if (!(total > previousTotal)) {
            break;
        }
        if (l > static_cast<int>(kLaneFactor.size())) {
            throw engine::EngineError("横向分配系数计算:并排车辆数超过8,没有相应的横向折减系数");
        }
        const double reduced =
            static_cast<double>(kLaneFactor[static_cast<std::size_t>(l - 1)]) * total;
        if (reduced > best.total) {
            best = {reduced, l};
        }
        previousTotal = total;
    }
    return best;
}

float LoadPlacement::PlaceWheels(int kind, const DeckLine& line, double deckWidth) {
    SetParameters(kind);
    const WheelParameters& p = params_;
    // Limits of the first point of the left wheel strip: CL inside the left kerb and CR
    // inside the right one for the outer wheel centres (0.3 m is half the usual contact
    // width), and the railings.
    const double W = static_cast<double>(p.W) * kStep;
    const double M = std::max(pos_.leftRailing - W - 0.6, pos_.leftKerb + p.CL - 0.3);
    const double N = std::min(pos_.rightKerb - p.CR - W - 0.3, pos_.rightRailing);
    if (!(N >= M - kOnNode) || p.NV < 1) {
        return 0.0f;
    }
    // Whole steps from M; the positions stay within the deck's reach, so that no deck value
    // far beyond the deck makes the search run long.
    const double range = std::max(0.0, N - M) / kStep;
    if (!engine::rules::WheelRangeWithinReach(std::max(0.0, N - M), deckWidth)) {
        throw engine::EngineError(
            "横向分配系数无法计算:车行道或栏杆位置远在桥面之外,请检查车行道、人行道宽度及栏杆坐标");
    }
    const int whole = static_cast<int>(std::floor(range + 1e-6));
    const int step =
        p.NW > 1 ? static_cast<int>((static_cast<float>(p.W) + 0.1f) / static_cast<float>(p.NW - 1))
                 : 0;
    if (step < 0) {
        throw engine::EngineError("特载数据有误:车轮间距不能为负");
    }
    // A vehicle wider than the deck's reach would have the search read as far.
    const double reach = static_cast<double>((p.NW - 1) * step + p.KW) * kStep;
    if (!(reach <= deckWidth + 40.0)) {
        throw engine::EngineError("特载数据有误:车辆宽度远大于桥面宽度");
    }
    Placement best = BestPlacement(line, M, whole + 1, step);
    // A range that is not a whole number of steps is searched from its right end as well,
    // so that the mirror of a deck gives the mirror of its placements.
    const double fromRight = N - static_cast<double>(whole) * kStep;
    if (fromRight - M > 1e-6) {
        const Placement right = BestPlacement(line, fromRight, whole + 1, step);
        if (right.total > best.total) {
            best = right;
        }
    }
    if (best.total > 0.0) {
        laneCount_ = best.lanes;
    }
    // Mean ordinate under a wheel line, summed over the lines, per wheel line.
    return static_cast<float>(best.total / static_cast<double>(p.NW * (p.KW + 1)));
}

std::array<float, kLoadKinds> LoadPlacement::PlaceLoadOnInfluenceLine(const engine::RealArray1& eta,
                                                                      const engine::RealArray1& x,
                                                                      PlacementMode mode) {
    std::array<float, kLoadKinds> out{};
    auto OUT = [&out](int k) -> float& { return out[static_cast<std::size_t>(k - 1)]; };
    const DeckPositions& d = pos_;
    const int P = eta.extent(1);
    // Hinged slabs: a support line keeps only its flat parts.
    const DeckLine line(eta, x, mode == PlacementMode::SupportLine && in_.sectionCode > 35);
    const double deckWidth = std::fabs(static_cast<double>(x(P)) - static_cast<double>(x(1)));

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
            OUT(j) = PlaceWheels(j, line, deckWidth);
        }
    }

    // Railings: the two points.
    OUT(kRailingDeadLoad) =
        static_cast<float>(line.at(d.leftRailingAgain) + line.at(d.rightRailingBySum));
    // Sidewalks: the whole line for the dead load, its positive part for the crowds.
    const double leftWhole = line.Integral(d.leftRailingAgain, d.leftKerb, false);
    const double rightWhole =
        line.Integral(d.rightRailingBySum - d.rightSidewalk, d.rightRailingBySum, false);
    const double sidewalkCrowd =
        line.Integral(d.leftRailingAgain, d.leftKerb, true) +
        line.Integral(d.rightRailingBySum - d.rightSidewalk, d.rightRailingBySum, true);
    OUT(kSidewalkDeadLoad) = static_cast<float>(leftWhole + rightWhole);
    OUT(kSidewalkCrowd) = static_cast<float>(sidewalkCrowd);
    OUT(kDeckCrowd) =
        static_cast<float>(sidewalkCrowd + line.Integral(d.leftKerb, d.rightKerb, true));
    // Surfacing: the line weighted by the thickness, which runs straight from the kerb value
    // at both kerbs to the centre value in the middle of the carriageway; divided by the
    // carriageway width times the mean thickness. Without surfacing (or without
    // carriageway) there is no surfacing load to distribute.
    const double t11 = static_cast<double>(in_.kerbThickness);
    const double t12 = static_cast<double>(in_.centreThickness);
    const double centre = d.leftKerb + d.halfCarriageway;
    const double weighted = line.WeightedIntegral(d.leftKerb, centre, t11, t12) +
                            line.WeightedIntegral(centre, d.rightKerb, t12, t11);
    const double surfacingArea = d.carriageway * 0.5 * (t11 + t12);
    OUT(kSurfacing) = surfacingArea == 0.0 ? 0.0f : static_cast<float>(weighted / surfacingArea);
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
