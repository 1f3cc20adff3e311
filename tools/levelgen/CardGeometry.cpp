/*
 * Treats cards as turned rectangles and computes their corners, extents and shared area, and
 * whether they fit on the board. Overlap of turned cards and the settings button test both clip
 * one convex polygon by another and measure what is left. The clip polygon must run
 * counter-clockwise, an order corners() keeps at any angle.
 */
#include "tools/levelgen/CardGeometry.h"

#include <cmath>
#include <vector>

namespace levelgen {

namespace {

using Pt = std::array<double, 2>;

// Positive when b lies left of the line from o through a, zero on it; clipping counts both as
// inside.
double cross(const Pt& o, const Pt& a, const Pt& b) {
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

// Clips the convex polygon `subject` by the convex counter-clockwise polygon
// `clip` (Sutherland-Hodgman).
std::vector<Pt> clipPolygon(std::vector<Pt> subject, const std::array<Pt, 4>& clip) {
    for (size_t e = 0; e < clip.size() && !subject.empty(); ++e) {
        const Pt& a = clip[e];
        const Pt& b = clip[(e + 1) % clip.size()];
        std::vector<Pt> out;
        for (size_t i = 0; i < subject.size(); ++i) {
            const Pt& p = subject[i];
            const Pt& q = subject[(i + 1) % subject.size()];
            const double cp = cross(a, b, p);
            const double cq = cross(a, b, q);
            if (cp >= 0) out.push_back(p);
            // The ends lie on different sides, so cp - cq cannot be zero. With cp 3 and cq -1, t
            // is 0.75: the crossing is three quarters of the way to q.
            if ((cp >= 0) != (cq >= 0)) {
                const double t = cp / (cp - cq);
                out.push_back({p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])});
            }
        }
        // Replaced only after the inner loop, since p and q refer into the old polygon.
        subject = std::move(out);
    }
    return subject;
}

// Shoelace sum; the empty polygon left by clipping disjoint cards gives 0.
double area(const std::vector<Pt>& poly) {
    double s = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Pt& p = poly[i];
        const Pt& q = poly[(i + 1) % poly.size()];
        s += p[0] * q[1] - q[0] * p[1];
    }
    return std::fabs(s) / 2;
}

}  // namespace

std::array<std::array<double, 2>, 4> CardGeometry::corners(const Pose& p) {
    const double a = p.rotate * kPi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const double hw = kWidth / 2, hh = kHeight / 2;
    const double local[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    std::array<Pt, 4> out{};
    for (int i = 0; i < 4; ++i)
        out[i] = {p.x + local[i][0] * c - local[i][1] * s, p.y + local[i][0] * s + local[i][1] * c};
    return out;
}

double CardGeometry::overlapArea(const Pose& a, const Pose& b) {
    // Cheap rejection on the circumscribed circles.
    const double dx = a.x - b.x, dy = a.y - b.y;
    // About 156 units, twice the circumscribed radius: centres that far apart share no area at any
    // angle.
    const double diag = std::sqrt(kWidth * kWidth + kHeight * kHeight);
    if (dx * dx + dy * dy >= diag * diag) return 0;
    if (a.rotate == 0 && b.rotate == 0) {
        // Upright cards need no clipping: dx 80 and dy 100 leave 12 by 26, an area of 312.
        const double ox = kWidth - std::fabs(dx);
        const double oy = kHeight - std::fabs(dy);
        return ox > 0 && oy > 0 ? ox * oy : 0;
    }
    const auto ca = corners(a);
    const auto cb = corners(b);
    return area(clipPolygon(std::vector<Pt>(ca.begin(), ca.end()), cb));
}

double CardGeometry::halfWidth(double rotate) {
    const double a = rotate * kPi / 180.0;
    // At 90 degrees the sides swap, so the half width is 63 instead of 46.
    return kWidth / 2 * std::fabs(std::cos(a)) + kHeight / 2 * std::fabs(std::sin(a));
}

double CardGeometry::halfHeight(double rotate) {
    const double a = rotate * kPi / 180.0;
    return kWidth / 2 * std::fabs(std::sin(a)) + kHeight / 2 * std::fabs(std::cos(a));
}

bool CardGeometry::onBoard(const Pose& p) {
    const double hw = halfWidth(p.rotate), hh = halfHeight(p.rotate);
    // Lets a card placed exactly on an edge pass despite rounding in the sine and cosine.
    constexpr double eps = 1e-6;
    return p.x - hw >= kLeft - eps && p.x + hw <= kRight + eps && p.y - hh >= kBottom - eps &&
           p.y + hh <= kTop + eps && !coversGear(p);
}

bool CardGeometry::coversGear(const Pose& p) {
    const double hw = halfWidth(p.rotate), hh = halfHeight(p.rotate);
    if (p.x + hw <= kGearLeft || p.y + hh <= kGearBottom) return false;
    // Counter-clockwise, as the clip wants it.
    const std::array<Pt, 4> gear = {Pt{kGearLeft, kGearBottom}, Pt{kGearRight, kGearBottom},
                                    Pt{kGearRight, kGearTop}, Pt{kGearLeft, kGearTop}};
    const auto c = corners(p);
    return area(clipPolygon(std::vector<Pt>(c.begin(), c.end()), gear)) > 1e-6;
}

}  // namespace levelgen
