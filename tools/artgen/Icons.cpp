/*
 * Draws small symbols with cairo around a given centre, with parts measured as fractions of the
 * radius or size so that they scale as a whole. Shapes are stacked from back to front, and the
 * same path is often filled and then stroked through the preserve calls. Each function saves the
 * context first and restores it last, so line width, caps, joins, colour, clip and rotation do not
 * leak to the caller. The path is not covered by that: the functions add to whatever path is
 * current and leave it empty when they finish, so callers should come with an empty one.
 */
#include "tools/artgen/Icons.h"

#include <cmath>
#include <initializer_list>

#include "tools/artgen/Shapes.h"

namespace artgen {

namespace {}

// The edge disc is a little larger than the face and sits 0.08 of r lower, so it shows as a rim
// about 0.11 of r thick at the bottom and disappears behind the face at the top.
void Icons::coin(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    // Edge thickness below, then the face.
    Shapes::circle(cr, cx, cy + r * 0.08, r);
    Color::hex(0xb86e00).set(cr);
    cairo_fill(cr);
    Shapes::circle(cr, cx, cy, r * 0.97);
    // The bright centre is moved up and left, the same side as the glint added at the end.
    Shapes::radialGradient(cr, cx - r * 0.3, cy - r * 0.35, r * 1.3, Color::hex(0xfff3a6),
                           Color::hex(0xf0a410));
    cairo_fill(cr);
    Shapes::circle(cr, cx, cy, r * 0.74);
    Color::hex(0xc98100).set(cr);
    // The lower limit keeps the ring visible on small coins: a radius of 10.8 would give 0.97 and
    // is raised to 1, while 21.6 gives 1.94. The star's outline below has its own limit of 0.6.
    cairo_set_line_width(cr, std::fmax(1.0, r * 0.09));
    cairo_stroke(cr);
    Shapes::star(cr, cx, cy + r * 0.03, r * 0.5, r * 0.22, 5);
    Shapes::verticalGradient(cr, cy - r * 0.5, cy + r * 0.5, Color::hex(0xfffbe0),
                             Color::hex(0xffd34d));
    cairo_fill_preserve(cr);
    Color::hex(0xc98100).set(cr);
    cairo_set_line_width(cr, std::fmax(0.6, r * 0.05));
    cairo_stroke(cr);
    // Glint.
    cairo_new_path(cr);
    Shapes::sparkle(cr, cx - r * 0.5, cy - r * 0.5, r * 0.28, r * 0.05);
    Color::hex(0xffffff, 0.9).set(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Everything is laid out upright around the origin and turned as a whole by angle. The drawing
// spans 0.8 of size across and about 0.99 from top to bottom.
void Icons::hammer(cairo_t* cr, double cx, double cy, double size, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    const double s = size;
    // Handle.
    Shapes::roundedRect(cr, -s * 0.06, -s * 0.22, s * 0.12, s * 0.7, s * 0.05);
    // A gradient across the handle with three stops, made by hand because Shapes::verticalGradient
    // runs downwards between two colours.
    cairo_pattern_t* wood = cairo_pattern_create_linear(-s * 0.06, 0, s * 0.06, 0);
    Color::hex(0xc07a3a).addStop(wood, 0);
    Color::hex(0xe9a766).addStop(wood, 0.45);
    Color::hex(0x8c5224).addStop(wood, 1);
    cairo_set_source(cr, wood);
    cairo_fill_preserve(cr);
    // Drops this function's own reference; the context holds another for as long as the pattern is
    // its source, so this is the point where the local one must be released.
    cairo_pattern_destroy(wood);
    Color::hex(0x5e3516).set(cr);
    cairo_set_line_width(cr, s * 0.018);
    cairo_stroke(cr);
    Shapes::roundedRect(cr, -s * 0.075, s * 0.36, s * 0.15, s * 0.13, s * 0.04);
    Color::hex(0xd23b2f).set(cr);
    cairo_fill(cr);
    // Head.
    Shapes::roundedRect(cr, -s * 0.34, -s * 0.48, s * 0.68, s * 0.27, s * 0.06);
    Shapes::verticalGradient(cr, -s * 0.48, -s * 0.21, Color::hex(0xe9eef5), Color::hex(0x7b8597));
    cairo_fill_preserve(cr);
    Color::hex(0x3f4656).set(cr);
    cairo_set_line_width(cr, s * 0.02);
    cairo_stroke(cr);
    // Both end caps go into one path and share one fill and one gradient.
    Shapes::roundedRect(cr, -s * 0.4, -s * 0.5, s * 0.1, s * 0.31, s * 0.03);
    Shapes::roundedRect(cr, s * 0.3, -s * 0.5, s * 0.1, s * 0.31, s * 0.03);
    Shapes::verticalGradient(cr, -s * 0.5, -s * 0.19, Color::hex(0xffd65a), Color::hex(0xd08a00));
    cairo_fill(cr);
    Shapes::roundedRect(cr, -s * 0.28, -s * 0.45, s * 0.56, s * 0.06, s * 0.03);
    Color::hex(0xffffff, 0.7).set(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Same layering as the coin: a dark star slightly lower, the bright face, a translucent inner
// star, then a glint.
void Icons::goldStar(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    Shapes::star(cr, cx, cy + r * 0.06, r, r * 0.48, 5);
    Color::hex(0xc66a00).set(cr);
    cairo_fill(cr);
    Shapes::star(cr, cx, cy, r * 0.94, r * 0.45, 5);
    Shapes::radialGradient(cr, cx - r * 0.2, cy - r * 0.3, r * 1.2, Color::hex(0xfff6b0),
                           Color::hex(0xf5a300));
    cairo_fill(cr);
    Shapes::star(cr, cx, cy - r * 0.02, r * 0.55, r * 0.26, 5);
    Color::hex(0xffffff, 0.3).set(cr);
    cairo_fill(cr);
    Shapes::sparkle(cr, cx - r * 0.28, cy - r * 0.32, r * 0.2, r * 0.04);
    Color::hex(0xffffff, 0.95).set(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Repeats the two outer star shapes of goldStar with the same offsets and radii, so one can
// replace the other without a change of outline.
void Icons::greyStar(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    Shapes::star(cr, cx, cy + r * 0.06, r, r * 0.48, 5);
    Color::hex(0x3b3f55, 0.8).set(cr);
    cairo_fill(cr);
    Shapes::star(cr, cx, cy, r * 0.94, r * 0.45, 5);
    Shapes::verticalGradient(cr, cy - r, cy + r, Color::hex(0x8e94ab), Color::hex(0x5c6179));
    cairo_fill(cr);
    Shapes::star(cr, cx, cy + r * 0.04, r * 0.6, r * 0.28, 5);
    Color::hex(0x4b5068, 0.6).set(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Icons::rainbowStar(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    Shapes::star(cr, cx, cy, r, r * 0.48, 5);
    Color::hex(0xffffff).set(cr);
    cairo_set_line_width(cr, r * 0.16);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The white outline is stroked before clipping to the same path. The colours then cover its
    // inner half, and 0.08 of r stays white outside the star.
    cairo_stroke_preserve(cr);
    cairo_clip(cr);
    const Color bands[] = {Color::hex(0xff4d5e), Color::hex(0xff9f1c), Color::hex(0xffe23d),
                           Color::hex(0x4cd964), Color::hex(0x2fa8ff), Color::hex(0x9b59ff)};
    // Six wedges of 60 degrees, starting at the top and going clockwise, one per colour in bands.
    // Their radius of 1.2 times r passes the star's tips, and the clip cuts them to shape.
    for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r * 1.2, -kPi / 2 + i * kPi / 3, -kPi / 2 + (i + 1) * kPi / 3);
        cairo_close_path(cr);
        bands[i].set(cr);
        cairo_fill(cr);
    }
    Shapes::radialGradient(cr, cx, cy, r * 0.8, Color::hex(0xffffff, 0.85),
                           Color::hex(0xffffff, 0));
    // Paints the whole clip area, which is just the star, with a white glow fading outwards.
    // Without the clip it would not be limited to the star.
    cairo_paint(cr);
    cairo_restore(cr);
}

// The card turns about its centre, which is why the rectangle is placed around the origin. Its
// outline is 0.04 of the width but at least 0.8: 30 wide gives 1.2, 18 wide would give 0.72 and
// gets 0.8.
void Icons::miniCard(cairo_t* cr, double cx, double cy, double w, double h, double angle,
                     Color face, Color edge) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    Shapes::roundedRect(cr, -w / 2, -h / 2, w, h, w * 0.12);
    face.set(cr);
    cairo_fill_preserve(cr);
    edge.set(cr);
    cairo_set_line_width(cr, std::fmax(0.8, w * 0.04));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Icons::miniBack(cairo_t* cr, double cx, double cy, double w, double h, double angle) {
    miniCard(cr, cx, cy, w, h, angle, Color::hex(0xffffff), Color::hex(0x2b3470));
    // miniCard has already restored the context, so the same move and turn are applied again to
    // line the panel up with the card.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // The white margin is taken from the width on all four sides, so it is equally broad along the
    // long and short edges: 34 by 48 leaves a panel of 25.84 by 39.84.
    const double in = w * 0.12;
    Shapes::roundedRect(cr, -w / 2 + in, -h / 2 + in, w - 2 * in, h - 2 * in, w * 0.08);
    Shapes::verticalGradient(cr, -h / 2, h / 2, Color::hex(0x4f7df0), Color::hex(0x1c318c));
    cairo_fill(cr);
    Shapes::star(cr, 0, 0, w * 0.22, w * 0.1, 4);
    Color::hex(0xf3c94c).set(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Icons::undoArrow(cairo_t* cr, double cx, double cy, double r, Color color) {
    cairo_save(cr);
    // The ring is open between these two angles, about -101 and 130 degrees, and the arrowhead
    // sits at the first.
    const double a0 = -kPi * 0.56;
    const double a1 = kPi * 0.72;
    const double ring = r * 0.58;
    cairo_set_line_width(cr, r * 0.3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The line starts 0.25 radians after the head's position. That is 0.145 of r along the ring,
    // about the 0.15 radius of the round cap, so the cap ends beneath the head.
    cairo_arc(cr, cx, cy, ring, a0 + 0.25, a1);
    color.set(cr);
    cairo_stroke(cr);
    // Head at the start of the arc, pointing back along it.
    const double px = cx + ring * std::cos(a0);
    const double py = cy + ring * std::sin(a0);
    // The t pair is the ring's tangent towards smaller angles, anticlockwise on screen; the n pair
    // points outwards from the centre. At this angle the head points left.
    const double tx = std::sin(a0);
    const double ty = -std::cos(a0);
    const double nx = std::cos(a0);
    const double ny = std::sin(a0);
    const double len = r * 0.5;
    const double half = r * 0.36;
    // The tip lies one len ahead and the base a fifth of len behind. With r at 36 that is 18 and
    // 3.6, and the base reaches 12.96 to each side.
    cairo_move_to(cr, px + tx * len, py + ty * len);
    cairo_line_to(cr, px + nx * half - tx * len * 0.2, py + ny * half - ty * len * 0.2);
    cairo_line_to(cr, px - nx * half - tx * len * 0.2, py - ny * half - ty * len * 0.2);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, r * 0.08);
    // A thin stroke with round joins in the same colour softens the head's corners before the
    // fill.
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Icons::gear(cairo_t* cr, double cx, double cy, double r, Color color) {
    cairo_save(cr);
    const int teeth = 8;
    cairo_new_sub_path(cr);
    // Each tooth adds four points: up from the inner radius, across the outer one and down again.
    // For the first tooth they lie at about -19, -10, 10 and 19 degrees; the next begins at 26,
    // and the straight line between forms the gap.
    for (int i = 0; i < teeth; ++i) {
        const double a = i * 2 * kPi / teeth;
        const double d = kPi / teeth;
        const double ro = r;
        const double ri = r * 0.76;
        cairo_line_to(cr, cx + ri * std::cos(a - d * 0.85), cy + ri * std::sin(a - d * 0.85));
        cairo_line_to(cr, cx + ro * std::cos(a - d * 0.45), cy + ro * std::sin(a - d * 0.45));
        cairo_line_to(cr, cx + ro * std::cos(a + d * 0.45), cy + ro * std::sin(a + d * 0.45));
        cairo_line_to(cr, cx + ri * std::cos(a + d * 0.85), cy + ri * std::sin(a + d * 0.85));
    }
    cairo_close_path(cr);
    // Starting a new sub path avoids a line from the rim to the hole.
    cairo_new_sub_path(cr);
    // The hole runs in the opposite direction to the teeth, so under cairo's default winding rule
    // the two cancel and the middle stays open. An arc in the same direction would be filled.
    cairo_arc_negative(cr, cx, cy, r * 0.34, 2 * kPi, 0);
    cairo_close_path(cr);
    color.set(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Here width is an absolute line width and does not grow with r.
void Icons::snowflake(cairo_t* cr, double cx, double cy, double r, Color color, double width) {
    cairo_save(cr);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    color.set(cr);
    for (int i = 0; i < 6; ++i) {
        const double a = i * kPi / 3 - kPi / 2;
        const double ex = cx + r * std::cos(a);
        const double ey = cy + r * std::sin(a);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, ex, ey);
        // Two pairs of twigs on each arm, the outer pair shorter. Its tips reach about 0.9 of r
        // along the arm, so the arm's own end stays the outermost point.
        for (double t : {0.55, 0.78}) {
            const double bx = cx + r * t * std::cos(a);
            const double by = cy + r * t * std::sin(a);
            const double len = r * (t > 0.6 ? 0.18 : 0.26);
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + len * std::cos(a + 0.8), by + len * std::sin(a + 0.8));
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + len * std::cos(a - 0.8), by + len * std::sin(a - 0.8));
        }
    }
    // All arms and twigs are stroked as one path, so a translucent colour stays even where they
    // meet.
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Icons::playTriangle(cairo_t* cr, double cx, double cy, double r, Color color) {
    cairo_save(cr);
    // The corners lie 0.45 left and 0.85 right of the centre, which puts the triangle's centre of
    // mass almost exactly on cx.
    cairo_move_to(cr, cx - r * 0.45, cy - r * 0.75);
    cairo_line_to(cr, cx + r * 0.85, cy);
    cairo_line_to(cr, cx - r * 0.45, cy + r * 0.75);
    cairo_close_path(cr);
    color.set(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, r * 0.18);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Icons::note(cairo_t* cr, double cx, double cy, double r, Color color) {
    cairo_save(cr);
    color.set(cr);
    // The inner save and restore drop the stretch after each head while keeping its path, so both
    // ellipses are still there for the single fill below.
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.45, cy + r * 0.55);
    cairo_scale(cr, 1.3, 1.0);
    Shapes::circle(cr, 0, 0, r * 0.25);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, cx + r * 0.5, cy + r * 0.38);
    cairo_scale(cr, 1.3, 1.0);
    Shapes::circle(cr, 0, 0, r * 0.25);
    cairo_restore(cr);
    cairo_fill(cr);
    // One open line forms the left stem, the top of the beam and the right stem. The stems stand
    // at the right edge of their heads, and the filled slanted bar below thickens the beam.
    cairo_move_to(cr, cx - r * 0.2, cy + r * 0.55);
    cairo_line_to(cr, cx - r * 0.2, cy - r * 0.6);
    cairo_line_to(cr, cx + r * 0.75, cy - r * 0.8);
    cairo_line_to(cr, cx + r * 0.75, cy + r * 0.38);
    cairo_set_line_width(cr, r * 0.16);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - r * 0.2, cy - r * 0.6);
    cairo_line_to(cr, cx + r * 0.75, cy - r * 0.8);
    cairo_line_to(cr, cx + r * 0.75, cy - r * 0.5);
    cairo_line_to(cr, cx - r * 0.2, cy - r * 0.3);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Icons::speaker(cairo_t* cr, double cx, double cy, double r, Color color) {
    cairo_save(cr);
    color.set(cr);
    cairo_move_to(cr, cx - r * 0.85, cy - r * 0.3);
    cairo_line_to(cr, cx - r * 0.45, cy - r * 0.3);
    cairo_line_to(cr, cx + r * 0.1, cy - r * 0.8);
    cairo_line_to(cr, cx + r * 0.1, cy + r * 0.8);
    cairo_line_to(cr, cx - r * 0.45, cy + r * 0.3);
    cairo_line_to(cr, cx - r * 0.85, cy + r * 0.3);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, r * 0.1);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, r * 0.13);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The path is empty after the fill, so the arc starts without a connecting line. Both waves
    // share the cone's mouth as centre and span 45 degrees up and down.
    cairo_arc(cr, cx + r * 0.1, cy, r * 0.45, -kPi / 4, kPi / 4);
    cairo_stroke(cr);
    cairo_arc(cr, cx + r * 0.1, cy, r * 0.8, -kPi / 4, kPi / 4);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Meant to go over a finished icon: the wide white line leaves 0.08 of r on each side of the red
// one, which separates it from what lies below.
void Icons::strike(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - r * 0.8, cy - r * 0.8);
    cairo_line_to(cr, cx + r * 0.8, cy + r * 0.8);
    Color::hex(0xffffff).set(cr);
    cairo_set_line_width(cr, r * 0.34);
    cairo_stroke_preserve(cr);
    Color::hex(0xe2313e).set(cr);
    cairo_set_line_width(cr, r * 0.18);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace artgen
