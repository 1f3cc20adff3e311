#pragma once

#include <array>
#include <numbers>

namespace levelgen {

inline constexpr double kPi = std::numbers::pi;

// Board geometry in design units: the board area's origin is the screen centre
// of the 720 x 1280 design screen, y up. Cards are 92 x 126.
struct CardGeometry {
    static constexpr double kWidth = 92;
    static constexpr double kHeight = 126;
    // Cards must lie wholly inside this box: above the stock fan and discard pile
    // (y -470, cards reaching -407) with room for their flight, and below the top
    // bar.
    static constexpr double kLeft = -356;
    static constexpr double kRight = 356;
    static constexpr double kBottom = -378;
    static constexpr double kTop = 515;
    // The in-level settings button hangs below the top bar at the right, at
    // (305, 470), 84 units square: cards keep clear of it (and 4 units more).
    static constexpr double kGearLeft = 259;
    static constexpr double kGearBottom = 424;
    static constexpr double kGearRight = 351;
    static constexpr double kGearTop = 516;
    // Two cards overlapping by more than this area (about 2% of a card) lie one on
    // the other; below it they only touch.
    static constexpr double kCoverArea = 240;
    // Overlaps between 0 and this are ambiguous to the eye and never generated.
    static constexpr double kClearArea = 900;
    // Turned cards may overlap at a corner by less than this and still not lie
    // on one another; past it they must overlap by kTurnedClearArea at least.
    static constexpr double kCornerArea = 120;
    static constexpr double kTurnedClearArea = 600;

    struct Pose {
        double x = 0;
        double y = 0;
        double rotate = 0;  // degrees, counter-clockwise as the engine turns about z
    };

    static std::array<std::array<double, 2>, 4> corners(const Pose& p);
    // Area of the intersection of two card rectangles.
    static double overlapArea(const Pose& a, const Pose& b);
    // Half extents of the axis-aligned box around a turned card.
    static double halfWidth(double rotate);
    static double halfHeight(double rotate);
    // Wholly inside the box and clear of the settings button.
    static bool onBoard(const Pose& p);
    static bool coversGear(const Pose& p);
};

}  // namespace levelgen
