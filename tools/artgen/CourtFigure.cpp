/*
 * Draws a court card's bust with cairo, layer by layer from back to front: queen's hair, body,
 * king's beard, jack's hair, face, and last the moustache and headwear. `draw` derives the head's
 * radius and centre from the box it is given and hands them to the helpers, which place their
 * shapes as multiples of that radius. Later layers hide the rough edges of earlier ones, so the
 * order of the calls is part of the picture. The suit colours the body and the jack's cap, while
 * the rank picks hair and headwear.
 */
#include "tools/artgen/CourtFigure.h"

#include <initializer_list>

#include "tools/artgen/Inks.h"
#include "tools/artgen/Shapes.h"
#include "tools/artgen/SuitShapes.h"

namespace artgen {

namespace {
const Color kSkin = Color::hex(0xf8d7b8);
const Color kSkinLine = Color::hex(0xc98e6a);
}  // namespace

// Ranks 11, 12 and 13 are jack, queen and king; another rank would get the cap without the hair.
// Nothing is clipped to the box, so the proportions decide what fits: the feather tip is the
// highest point, 2.85 r above the head's centre, which is 0.57 w and stays inside only if h is at
// least 1.425 w.
void CourtFigure::draw(cairo_t* cr, int rank, int suit, double x, double y, double w, double h) {
    const double cx = x + w / 2;
    const double r = w * 0.2;
    // In a box of 60 by 90 the radius is 12 and the head's centre lies 36 below the top edge,
    // which puts the top of the body at 36 + 18.6 = 54.6.
    const double headY = y + h * 0.40;
    cairo_save(cr);
    // The current path is not part of what cairo_save stores, so a path left by the caller would
    // otherwise join the first fill.
    cairo_new_path(cr);
    if (rank == 12) {
        // The queen's long hair falls behind her shoulders.
        cairo_move_to(cr, cx - r * 1.25, headY + r * 2.3);
        cairo_curve_to(cr, cx - r * 1.6, headY, cx - r * 1.3, headY - r * 1.3, cx, headY - r * 1.2);
        cairo_curve_to(cr, cx + r * 1.3, headY - r * 1.3, cx + r * 1.6, headY, cx + r * 1.25,
                       headY + r * 2.3);
        cairo_close_path(cr);
        Shapes::verticalGradient(cr, headY - r, headY + r * 2.3, Color::hex(0xf4c653),
                                 Color::hex(0xc98a1e));
        cairo_fill(cr);
    }
    // Starts at 1.55 r, above the hem of the queen's hair at 2.3 r, so the shoulders cover the
    // hair's lower middle.
    body(cr, suit, cx, headY + r * 1.55, w, y + h);
    if (rank == 13) {
        // The king's beard, drawn before the face so the chin overlaps it.
        cairo_move_to(cr, cx - r * 1.0, headY + r * 0.1);
        // Reaches down to 2.2 r while the face ends at r, so the beard hangs over the collar,
        // which is why it follows the body.
        cairo_curve_to(cr, cx - r * 1.05, headY + r * 1.6, cx - r * 0.3, headY + r * 2.1, cx,
                       headY + r * 2.2);
        cairo_curve_to(cr, cx + r * 0.3, headY + r * 2.1, cx + r * 1.05, headY + r * 1.6,
                       cx + r * 1.0, headY + r * 0.1);
        cairo_close_path(cr);
        Color::hex(0x8a5a36).set(cr);
        cairo_fill(cr);
    }
    if (rank == 11) {
        // The jack's short hair shows below his cap.
        cairo_save(cr);
        // Stretches the circle to 1.32 r by 0.95 r, so hair shows at the sides of the face but its
        // lowest point, 0.05 r + 0.95 r, is level with the chin.
        cairo_translate(cr, cx, headY + r * 0.05);
        cairo_scale(cr, 1.32, 0.95);
        Shapes::circle(cr, 0, 0, r * 1.0);
        // Restoring before the fill is fine: cairo has already transformed the path's points, and
        // restore leaves the path alone.
        cairo_restore(cr);
        Color::hex(0x7a4a2a).set(cr);
        cairo_fill(cr);
    }
    face(cr, cx, headY, r);
    if (rank == 13) {
        // Moustache over the beard.
        cairo_move_to(cr, cx, headY + r * 0.45);
        // Runs out to the left tip, back beneath to the centre, then mirrors this on the right. At
        // the centre it spans 0.45 r to 0.6 r and so covers the middle of the mouth drawn by
        // `face`.
        cairo_curve_to(cr, cx - r * 0.3, headY + r * 0.3, cx - r * 0.8, headY + r * 0.55,
                       cx - r * 0.8, headY + r * 0.75);
        cairo_curve_to(cr, cx - r * 0.5, headY + r * 0.65, cx - r * 0.2, headY + r * 0.7, cx,
                       headY + r * 0.6);
        cairo_curve_to(cr, cx + r * 0.2, headY + r * 0.7, cx + r * 0.5, headY + r * 0.65,
                       cx + r * 0.8, headY + r * 0.75);
        cairo_curve_to(cr, cx + r * 0.8, headY + r * 0.55, cx + r * 0.3, headY + r * 0.3, cx,
                       headY + r * 0.45);
        cairo_close_path(cr);
        Color::hex(0x6d4326).set(cr);
        cairo_fill(cr);
        // Each headwear gets its own base line above the head's centre, low enough to overlap the
        // top of the face and hide its outline there.
        kingCrown(cr, cx, headY - r * 0.55, r);
    } else if (rank == 12) {
        queenTiara(cr, cx, headY - r * 0.7, r);
    } else {
        jackCap(cr, suit, cx, headY - r * 0.45, r);
    }
    cairo_restore(cr);
}

// A bell shape 0.96 w wide, running down to the box's bottom edge. The shoulder drop, collar and
// badge use fixed distances instead of fractions of `w`, so they keep their size when the box
// changes.
void CourtFigure::body(cairo_t* cr, int suit, double cx, double top, double w, double bottom) {
    const Color ink = Inks::suitInk(suit);
    const double half = w * 0.48;
    cairo_move_to(cr, cx - half, bottom);
    cairo_curve_to(cr, cx - half, top + 6, cx - half * 0.55, top, cx, top);
    cairo_curve_to(cr, cx + half * 0.55, top, cx + half, top + 6, cx + half, bottom);
    cairo_close_path(cr);
    // Lighter at the shoulders, darker below: a channel of 0.8 becomes 0.83 at the top and 0.6 at
    // the bottom.
    Shapes::verticalGradient(cr, top, bottom, ink.shade(0.15), ink.shade(-0.25));
    cairo_fill(cr);
    // Gold collar and a white suit badge on the chest.
    cairo_move_to(cr, cx - half * 0.5, top + 1.5);
    cairo_line_to(cr, cx, top + 10);
    cairo_line_to(cr, cx + half * 0.5, top + 1.5);
    Inks::gold().set(cr);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    SuitShapes::path(cr, suit, cx, top + 17, 9);
    Color::hex(0xffffff, 0.92).set(cr);
    cairo_fill(cr);
}

void CourtFigure::face(cairo_t* cr, double cx, double cy, double r) {
    Shapes::circle(cr, cx, cy, r);
    kSkin.set(cr);
    // Keeps the circle as the current path so that the outline can reuse it; the stroke then
    // clears it for the eyes.
    cairo_fill_preserve(cr);
    kSkinLine.set(cr);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    Shapes::circle(cr, cx - r * 0.38, cy - r * 0.05, r * 0.12);
    Shapes::circle(cr, cx + r * 0.38, cy - r * 0.05, r * 0.12);
    Color::hex(0x3a2a22).set(cr);
    cairo_fill(cr);
    Shapes::circle(cr, cx - r * 0.6, cy + r * 0.35, r * 0.18);
    Shapes::circle(cr, cx + r * 0.6, cy + r * 0.35, r * 0.18);
    Color::hex(0xf08a8a, 0.55).set(cr);
    cairo_fill(cr);
    cairo_move_to(cr, cx - r * 0.25, cy + r * 0.42);
    // The control points lie lower than the ends, and y grows downwards, so the mouth curves into
    // a smile.
    cairo_curve_to(cr, cx - r * 0.1, cy + r * 0.58, cx + r * 0.1, cy + r * 0.58, cx + r * 0.25,
                   cy + r * 0.42);
    Color::hex(0xa0503a).set(cr);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
}

// `base` is the crown's lower edge. The middle point rises 1.35 r above it, the outer two 1.05 r,
// and the notches between them drop back to 0.55 r; the outer points also lean out by a tenth of
// the half width.
void CourtFigure::kingCrown(cairo_t* cr, double cx, double base, double r) {
    const double hw = r * 1.05;
    const double top = base - r * 1.35;
    cairo_move_to(cr, cx - hw, base);
    cairo_line_to(cr, cx - hw * 1.1, top + r * 0.3);
    cairo_line_to(cr, cx - hw * 0.5, base - r * 0.55);
    cairo_line_to(cr, cx, top);
    cairo_line_to(cr, cx + hw * 0.5, base - r * 0.55);
    cairo_line_to(cr, cx + hw * 1.1, top + r * 0.3);
    cairo_line_to(cr, cx + hw, base);
    cairo_close_path(cr);
    Shapes::verticalGradient(cr, top, base, Color::hex(0xffe27a), Color::hex(0xd8920c));
    cairo_fill_preserve(cr);
    Color::hex(0x9a6308).set(cr);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    for (double dx : {-hw * 1.1, 0.0, hw * 1.1}) {
        // Comparing with 0 is exact here because the middle offset is the literal 0.0. Each ball's
        // centre sits 1.2 above its point.
        Shapes::circle(cr, cx + dx, (dx == 0 ? top : top + r * 0.3) - 1.2, 1.7);
    }
    Color::hex(0xfff4c4).set(cr);
    cairo_fill(cr);
    Shapes::circle(cr, cx, base - r * 0.32, 1.8);
    Color::hex(0xe0243c).set(cr);
    cairo_fill(cr);
}

void CourtFigure::queenTiara(cairo_t* cr, double cx, double base, double r) {
    const double hw = r * 0.95;
    cairo_move_to(cr, cx - hw, base + 1);
    for (int i = 0; i <= 4; ++i) {
        // Five spikes spaced half of `hw` apart, from the left edge to the right. Their heights
        // are 0.7, 0.55, 0.95, 0.55 and 0.7 r, so the tiara is symmetric with its tallest spike in
        // the middle.
        const double px = cx - hw + i * hw / 2;
        const double peak = (i == 2) ? r * 0.95 : (i % 2 ? r * 0.55 : r * 0.7);
        cairo_line_to(cr, px - hw / 8, base - peak * 0.35);
        cairo_line_to(cr, px, base - peak);
        cairo_line_to(cr, px + hw / 8, base - peak * 0.35);
    }
    cairo_line_to(cr, cx + hw, base + 1);
    // Closes the outline with a lower edge that bows upwards, following the roundness of the
    // forehead.
    cairo_curve_to(cr, cx + hw * 0.5, base - 1.5, cx - hw * 0.5, base - 1.5, cx - hw, base + 1);
    cairo_close_path(cr);
    Shapes::verticalGradient(cr, base - r, base, Color::hex(0xfff0a8), Color::hex(0xdca11c));
    cairo_fill_preserve(cr);
    Color::hex(0x9a6308).set(cr);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    Shapes::circle(cr, cx, base - r * 0.55, 1.6);
    Color::hex(0x2f7de0).set(cr);
    cairo_fill(cr);
}

// The feather comes first so that the beret covers its root.
void CourtFigure::jackCap(cairo_t* cr, int suit, double cx, double base, double r) {
    const Color ink = Inks::suitInk(suit);
    // A feather curling up from the cap's side.
    cairo_move_to(cr, cx + r * 0.5, base - r * 0.5);
    cairo_curve_to(cr, cx + r * 1.4, base - r * 1.0, cx + r * 1.7, base - r * 2.0, cx + r * 1.2,
                   base - r * 2.4);
    cairo_curve_to(cr, cx + r * 1.1, base - r * 1.7, cx + r * 0.9, base - r * 1.1, cx + r * 0.2,
                   base - r * 0.7);
    cairo_close_path(cr);
    Shapes::verticalGradient(cr, base - r * 2.4, base, Color::hex(0xffffff), Color::hex(0xf1c64a));
    cairo_fill(cr);
    // Beret.
    cairo_move_to(cr, cx - r * 1.25, base + r * 0.15);
    cairo_curve_to(cr, cx - r * 1.3, base - r * 1.2, cx + r * 1.3, base - r * 1.3, cx + r * 1.25,
                   base + r * 0.15);
    cairo_curve_to(cr, cx + r * 0.5, base - r * 0.15, cx - r * 0.5, base - r * 0.15, cx - r * 1.25,
                   base + r * 0.15);
    cairo_close_path(cr);
    Shapes::verticalGradient(cr, base - r * 1.2, base, ink.shade(0.25), ink.shade(-0.2));
    cairo_fill(cr);
    cairo_move_to(cr, cx - r * 1.2, base + r * 0.1);
    // The gold band follows the beret's lower rim, slightly inside both ends.
    cairo_curve_to(cr, cx - r * 0.5, base - r * 0.2, cx + r * 0.5, base - r * 0.2, cx + r * 1.2,
                   base + r * 0.1);
    Inks::gold().set(cr);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

}  // namespace artgen
