/*
 * Builds closed outlines on the current cairo path and sets gradients as the source, leaving the
 * fill or stroke to the caller. Several outlines can therefore gather in one path and be painted
 * by a single fill. The glow and the gloss do paint: each fills its own outline, so they need an
 * empty path on entry, or a pending outline would join theirs.
 */
#include "tools/artgen/Shapes.h"

#include <cmath>

namespace artgen {

namespace {}

void Shapes::roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Opposite arcs would overlap if the radius passed half the shorter side. A 60 by 10 box asked
    // for radius 8 gets 5 and ends in half circles.
    r = std::fmin(r, std::fmin(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void Shapes::circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

void Shapes::star(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Steps half a tip's spacing from straight up, as y grows downward: 5 points give 36
        // degree steps, with the outer radius on even i and the inner on odd.
        const double a = -kPi / 2 + i * kPi / points;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void Shapes::sparkle(cairo_t* cr, double cx, double cy, double radius, double waist) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - radius);
    cairo_curve_to(cr, cx + waist, cy - waist, cx + waist, cy - waist, cx + radius, cy);
    cairo_curve_to(cr, cx + waist, cy + waist, cx + waist, cy + waist, cx, cy + radius);
    cairo_curve_to(cr, cx - waist, cy + waist, cx - waist, cy + waist, cx - radius, cy);
    cairo_curve_to(cr, cx - waist, cy - waist, cx - waist, cy - waist, cx, cy - radius);
    cairo_close_path(cr);
}

void Shapes::verticalGradient(cairo_t* cr, double y0, double y1, Color top, Color bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    top.addStop(p, 0);
    bottom.addStop(p, 1);
    cairo_set_source(cr, p);
    // The context keeps its own reference to the source, so this drops only the local one.
    cairo_pattern_destroy(p);
}

void Shapes::radialGradient(cairo_t* cr, double cx, double cy, double r, Color inner, Color outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    inner.addStop(p, 0);
    outer.addStop(p, 1);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void Shapes::glow(cairo_t* cr, double cx, double cy, double r, Color color) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    color.addStop(p, 0);
    color.withAlpha(color.a * 0.45).addStop(p, 0.35);
    color.withAlpha(color.a * 0.12).addStop(p, 0.7);
    color.withAlpha(0).addStop(p, 1);
    cairo_set_source(cr, p);
    circle(cr, cx, cy, r);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Shapes::gloss(cairo_t* cr, double x, double y, double w, double h, double r, double strength) {
    cairo_save(cr);
    roundedRect(cr, x, y, w, h, r);
    cairo_clip(cr);
    // The fade ends at 0.55 h and the lit shape at 0.53 h, so its lower edge is almost invisible.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, strength);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    roundedRect(cr, x + w * 0.04, y + h * 0.03, w * 0.92, h * 0.5, r * 0.9);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

}  // namespace artgen
