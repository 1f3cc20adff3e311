/*
 * Draws the level screen's pictures with cairo and files them in an ArtCatalog by name, size and
 * drawing function. The combo meter is the one set whose parts must agree in measure: the kind, 0
 * to 2, picks the number of slots and the colour, comboWidth derives the picture's width from the
 * slots, and comboBackground lays them out with the same step. Badges, counters and bars are
 * simpler: a translucent or bright shape, an outline, then a coin or lettering on top. Coins,
 * stars and cards come from Icons.
 */
#include "tools/artgen/HudPainter.h"

#include <cmath>
#include <string>

#include "tools/artgen/ArtCatalog.h"
#include "tools/artgen/ButtonBase.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Shapes.h"

namespace artgen {

namespace {
// Marks sit 25.6 apart on the meter; the reward icon takes the socket at its end.
constexpr double kMarkStep = 25.6;
// Slots per kind. The kind is used directly as an index here and in kComboColors, so it must be 0,
// 1 or 2 and both arrays must keep the same order.
constexpr int kMarks[3] = {6, 5, 4};
// Height of the meter, and so also the space its round socket takes at the right end; the reward
// pictures are 48 square to match.
constexpr double kComboH = 48;
const Color kComboColors[3] = {Color::hex(0x8e4dff), Color::hex(0x2f8cff), Color::hex(0xf5a300)};
}  // namespace

// Adds up the margins, the slots and the socket, then rounds to whole units: kind 0 gives 12 +
// 153.6 + 48 + 4 = 217.6, so 218; kind 1 gives 192; kind 2 gives 166.4, so 166.
int HudPainter::comboWidth(int kind) {
    return static_cast<int>(std::lround(12 + kMarks[kind] * kMarkStep + kComboH + 4));
}

// The loops capture kind by value, so each stored function keeps its own number after the loop
// variable is gone.
void HudPainter::registerAll(ArtCatalog& catalog) {
    for (int kind = 0; kind < 3; ++kind) {
        catalog.add("ui/combo_bg_" + std::to_string(kind), comboWidth(kind),
                    static_cast<int>(kComboH),
                    [kind](cairo_t* cr, int w, int h) { comboBackground(cr, kind, w, h); });
    }
    catalog.add("ui/combo_dot", 22, 22, [](cairo_t* cr, int w, int h) { comboDot(cr, w, h); });
    for (int kind = 0; kind < 3; ++kind) {
        catalog.add("ui/combo_reward_" + std::to_string(kind), 48, 48,
                    [kind](cairo_t* cr, int w, int h) { comboReward(cr, kind, w, h); });
    }
    catalog.add("ui/star_on", 56, 56,
                [](cairo_t* cr, int w, int h) { Icons::goldStar(cr, w / 2.0, h / 2.0, w * 0.47); });
    catalog.add("ui/star_off", 56, 56,
                [](cairo_t* cr, int w, int h) { Icons::greyStar(cr, w / 2.0, h / 2.0, w * 0.47); });
    catalog.add("ui/star_bar_bg", 320, 30,
                [](cairo_t* cr, int w, int h) { starBarBack(cr, w, h); });
    // The fill is 10 smaller than its background both ways, so centred on it a border of 5 is left
    // all round.
    catalog.add("ui/star_bar_fill", 310, 20,
                [](cairo_t* cr, int w, int h) { starBarFill(cr, w, h); });
    catalog.add("ui/booster_wild", 112, 112,
                [](cairo_t* cr, int w, int h) { booster(cr, 0, w, h); });
    catalog.add("ui/booster_add5", 112, 112,
                [](cairo_t* cr, int w, int h) { booster(cr, 1, w, h); });
    catalog.add("ui/booster_undo", 112, 112,
                [](cairo_t* cr, int w, int h) { booster(cr, 2, w, h); });
    catalog.add("ui/coinBg", 100, 36, [](cairo_t* cr, int w, int h) { priceBadge(cr, w, h); });
    catalog.add("ui/numBg", 40, 40, [](cairo_t* cr, int w, int h) { countBadge(cr, w, h); });
    catalog.add("ui/freeBg", 100, 36, [](cairo_t* cr, int w, int h) { freeBadge(cr, w, h); });
    // The coin is lifted by 1 because Icons::coin paints its edge a little below the face; this
    // evens out the space above and below. The small coin does the same with 0.5.
    catalog.add("ui/coin", 48, 48,
                [](cairo_t* cr, int w, int h) { Icons::coin(cr, w / 2.0, h / 2.0 - 1, w * 0.45); });
    catalog.add("ui/coin_small", 24, 24, [](cairo_t* cr, int w, int h) {
        Icons::coin(cr, w / 2.0, h / 2.0 - 0.5, w * 0.45);
    });
    catalog.add("ui/coin_counter_bg", 210, 52,
                [](cairo_t* cr, int w, int h) { counterBack(cr, w, h); });
    catalog.add("ui/top_bar", 720, 120, [](cairo_t* cr, int w, int h) { topBar(cr, w, h); });
    catalog.add("ui/bottom_bar", 720, 230, [](cairo_t* cr, int w, int h) { bottomBar(cr, w, h); });
}

// Relies on w coming from comboWidth for the same kind, as the slots are counted from the left and
// the socket from the right.
void HudPainter::comboBackground(cairo_t* cr, int kind, double w, double h) {
    const Color c = kComboColors[kind];
    const double barH = h * 0.62;
    const double barY = (h - barH) / 2;
    // The bar ends at w - 23, beyond the socket's centre at w - 25, so the socket painted later
    // hides its right end.
    Shapes::roundedRect(cr, 1, barY, w - h * 0.5, barH, barH / 2);
    Shapes::verticalGradient(cr, barY, barY + barH, Color::hex(0x0b1430, 0.75),
                             Color::hex(0x1d2b55, 0.75));
    cairo_fill_preserve(cr);
    c.shade(0.3).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Empty slots where the marks land.
    for (int i = 1; i <= kMarks[kind]; ++i) {
        // Centres of the slots: the first lies at 18.8, and for kind 0 the sixth lies at 146.8.
        // With a radius of 8 it ends at 154.8, clear of the socket, which begins at 170 in a
        // picture 218 wide.
        const double x = 6 + i * kMarkStep - kMarkStep / 2;
        Shapes::circle(cr, x, h / 2, 8);
        Color::hex(0x000000, 0.35).set(cr);
        cairo_fill_preserve(cr);
        Color::hex(0xffffff, 0.22).set(cr);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    // Socket of the reward icon.
    const double sx = w - h / 2 - 1;
    Shapes::circle(cr, sx, h / 2, h / 2 - 1);
    Shapes::verticalGradient(cr, 0, h, c.shade(0.35), c.shade(-0.3));
    cairo_fill_preserve(cr);
    Color::hex(0xffffff, 0.85).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // A darker disc 5 smaller in radius makes the socket look sunken and leaves a coloured ring.
    Shapes::circle(cr, sx, h / 2, h / 2 - 6);
    Color::hex(0x000000, 0.25).set(cr);
    cairo_fill(cr);
}

// At 22 wide the ball has a radius of 7.26, which just fits a slot of radius 8, while the glow
// spreads beyond it to 11.
void HudPainter::comboDot(cairo_t* cr, double w, double h) {
    const double cx = w / 2;
    const double cy = h / 2;
    Shapes::glow(cr, cx, cy, w / 2, Color::hex(0xffb13b, 0.8));
    Shapes::circle(cr, cx, cy, w * 0.33);
    Shapes::radialGradient(cr, cx - 2, cy - 2, w * 0.4, Color::hex(0xfff4b0), Color::hex(0xff5a1f));
    cairo_fill_preserve(cr);
    Color::hex(0xa82400).set(cr);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Shapes::circle(cr, cx - 2.2, cy - 2.5, 2);
    Color::hex(0xffffff, 0.9).set(cr);
    cairo_fill(cr);
}

// Kind 0 shows a card with a rainbow star, kind 1 a card back with a +1, and other values fall
// through to three coins, the upper one last so that it lies in front.
void HudPainter::comboReward(cairo_t* cr, int kind, double w, double h) {
    const double cx = w / 2;
    const double cy = h / 2;
    if (kind == 0) {
        Icons::miniCard(cr, cx, cy, 30, 42, 0.12, Color::hex(0x7b3ff0), Color::hex(0xffffff));
        Icons::rainbowStar(cr, cx + 1, cy, 11);
    } else if (kind == 1) {
        Icons::miniBack(cr, cx - 2, cy + 1, 28, 40, -0.12);
        Lettering::centred(cr, "+1", cx + 9, cy + 12, 17, Font::SansBold, Color::hex(0xffffff),
                           Color::hex(0x123a8a), 4);
    } else {
        Icons::coin(cr, cx - 7, cy + 8, 12);
        Icons::coin(cr, cx + 8, cy + 6, 12);
        Icons::coin(cr, cx, cy - 5, 14);
    }
}

// The inset of 1 keeps the 2 wide outline inside the picture.
void HudPainter::starBarBack(cairo_t* cr, double w, double h) {
    Shapes::roundedRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
    Shapes::verticalGradient(cr, 0, h, Color::hex(0x0b1430, 0.8), Color::hex(0x24335e, 0.8));
    cairo_fill_preserve(cr);
    Color::hex(0xffe28a).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// There is no outline here, so the shape can use the full size without an inset.
void HudPainter::starBarFill(cairo_t* cr, double w, double h) {
    Shapes::roundedRect(cr, 0, 0, w, h, h / 2);
    Shapes::verticalGradient(cr, 0, h, Color::hex(0xfff18a), Color::hex(0xf08a00));
    cairo_fill(cr);
    Shapes::gloss(cr, 0, 0, w, h, h / 2, 0.65);
}

// The face colour is looked up before the branches, so which must be 0, 1 or 2 even though the
// last branch is a plain else.
void HudPainter::booster(cairo_t* cr, int which, double w, double h) {
    const Color faces[3] = {Color::hex(0x8e4dff), Color::hex(0x27b34a), Color::hex(0xff8a1f)};
    const double cx = w / 2;
    const double cy = h / 2;
    ButtonBase::round(cr, cx, cy - 2, w / 2 - 2, faces[which]);
    if (which == 0) {
        Icons::miniCard(cr, cx, cy - 3, 42, 58, -0.1, Color::hex(0x5b24c9), Color::hex(0xffffff));
        Icons::rainbowStar(cr, cx, cy - 3, 15);
        Lettering::centred(cr, "WILD", cx, cy + 18, 11, Font::SansBold, Color::hex(0xffe766),
                           Color::hex(0x2a0f6e), 3);
    } else if (which == 1) {
        Icons::miniBack(cr, cx - 10, cy - 4, 34, 48, -0.25);
        Icons::miniBack(cr, cx + 6, cy - 6, 34, 48, 0.1);
        Lettering::centred(cr, "+5", cx + 4, cy + 14, 30, Font::SansBold, Color::hex(0xffffff),
                           Color::hex(0x0d5a1f), 6);
    } else {
        // The same arrow is drawn first 3 lower in half transparent brown, as a shadow for the
        // white one.
        Icons::undoArrow(cr, cx, cy + 1, 36, Color::hex(0x8a3a00, 0.5));
        Icons::undoArrow(cr, cx, cy - 2, 36, Color::hex(0xffffff));
    }
}

// The pill starts at the coin's centre, h / 2 from the left, so the coin painted last covers its
// left end and sticks out above and below it.
void HudPainter::priceBadge(cairo_t* cr, double w, double h) {
    Shapes::roundedRect(cr, h / 2, 3, w - h / 2 - 1, h - 6, (h - 6) / 2);
    Shapes::verticalGradient(cr, 0, h, Color::hex(0x233a7a), Color::hex(0x101c45));
    cairo_fill_preserve(cr);
    Color::hex(0xffffff, 0.85).set(cr);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    Icons::coin(cr, h / 2, h / 2 - 1, h / 2 - 2);
}

void HudPainter::countBadge(cairo_t* cr, double w, double h) {
    // At 40 wide the radius is 18.5; half of the 2.5 outline brings it to 19.75, just inside the
    // edge at 20.
    Shapes::circle(cr, w / 2, h / 2, w / 2 - 1.5);
    Shapes::verticalGradient(cr, 0, h, Color::hex(0xff6b6b), Color::hex(0xd0142b));
    cairo_fill_preserve(cr);
    Color::hex(0xffffff).set(cr);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void HudPainter::freeBadge(cairo_t* cr, double w, double h) {
    Shapes::roundedRect(cr, 1, 3, w - 2, h - 6, (h - 6) / 2);
    Shapes::verticalGradient(cr, 0, h, Color::hex(0x8bff6a), Color::hex(0x1f9e2f));
    cairo_fill_preserve(cr);
    Color::hex(0xffffff).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Lettering::centred(cr, "FREE", w / 2, h / 2, 17, Font::SansBold, Color::hex(0xffffff),
                       Color::hex(0x0d5a1f), 3.5);
}

// Built like priceBadge, but with a lower pill: at 52 high the pill is 40 high and the coin has a
// radius of 23, so the coin clearly overhangs it.
void HudPainter::counterBack(cairo_t* cr, double w, double h) {
    Shapes::roundedRect(cr, h / 2, 6, w - h / 2 - 2, h - 12, (h - 12) / 2);
    Shapes::verticalGradient(cr, 0, h, Color::hex(0x0b1430, 0.78), Color::hex(0x1d2b55, 0.78));
    cairo_fill_preserve(cr);
    Color::hex(0xffffff, 0.6).set(cr);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    Icons::coin(cr, h / 2, h / 2 - 1, h / 2 - 3);
}

// Begins with a plain move, so the context's path should be empty on entry. The control points
// pull the lower edge from h - 22 down to h - 11.5 in the middle.
void HudPainter::topBar(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, h - 22);
    cairo_curve_to(cr, w * 0.75, h - 8, w * 0.25, h - 8, 0, h - 22);
    cairo_close_path(cr);
    Shapes::verticalGradient(cr, 0, h, Color::hex(0x0b1430, 0.55), Color::hex(0x0b1430, 0.2));
    cairo_fill(cr);
    // The curve is traced again by itself, since stroking the closed shape would also draw a line
    // along the top and the sides.
    cairo_move_to(cr, w, h - 22);
    cairo_curve_to(cr, w * 0.75, h - 8, w * 0.25, h - 8, 0, h - 22);
    Color::hex(0xffffff, 0.35).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Mirrors topBar: the upper edge rises from 30 at the sides to 13.5 in the middle, and the curve
// alone gets the light line.
void HudPainter::bottomBar(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, 0, 30);
    cairo_curve_to(cr, w * 0.25, 8, w * 0.75, 8, w, 30);
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    Shapes::verticalGradient(cr, 0, h, Color::hex(0x0b1430, 0.25), Color::hex(0x0b1430, 0.65));
    cairo_fill(cr);
    cairo_move_to(cr, 0, 30);
    cairo_curve_to(cr, w * 0.25, 8, w * 0.75, 8, w, 30);
    Color::hex(0xffffff, 0.35).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

}  // namespace artgen
