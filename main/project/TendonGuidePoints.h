#pragma once
// The geometry the deck gives a tendon of a post-tensioned check, from its row of the check
// table: one rule for the deck writer and for the data check, which refuses before anything is
// written a tendon whose guide points the prestressed engine cannot take.

#include <array>
#include <cmath>

namespace vantry {

// π of the deck writer's angle formulas.
inline constexpr double kDeckAnglePi = 3.1415926;

// The bend angle θ = atan((Y1 − Y2) / (X2 − X1)) of a tendon anchored at (X1, Y1) whose level
// Y2 begins at X2, in degrees. X1 = X2 gives no angle: the caller refuses it first.
inline double BendAngleDegrees(double x1, double y1, double x2, double y2) {
    return std::atan((y1 - y2) / (x2 - x1)) * 180 / kDeckAnglePi;
}

// The five guide points of a bent tendon (m): the anchor (X1, Y1), the start and the end of
// its arc of radius R, mid-span (L/2) and the vertex (X2, Y2), for the bend angle θ in degrees.
// T = R·tan(θ/2) is the arc's tangent length.
struct GuidePoints {
    std::array<double, 5> x;
    std::array<double, 5> y;
};
inline GuidePoints BentTendonGuidePoints(double x1, double y1, double x2, double y2, double radius,
                                         double thetaDegrees, double span) {
    const double theta = thetaDegrees * kDeckAnglePi / 180;  // rad
    const double t = radius * std::tan(theta / 2);
    return {{x1, x2 - t * std::cos(theta), x2 + t, span / 2, x2},
            {y1, y2 + t * std::sin(theta), y2, y2, y2}};
}

}  // namespace vantry
