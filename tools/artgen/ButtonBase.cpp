/*
 * Builds glossy button bodies from stacked fills: a dark shape set slightly lower, the gradient
 * face above it, a white outline and a fading white shine. The round and the rectangular form both
 * take their shades from one face colour and their lip from their size.
 */
#include "tools/artgen/ButtonBase.h"

#include "tools/artgen/Shapes.h"

namespace artgen {

void ButtonBase::round(cairo_t* cr, double cx, double cy, double r, Color face) {
    const double lip = r * 0.08;
    Shapes::circle(cr, cx, cy + lip, r - 1);
    face.shade(-0.45).set(cr);
    cairo_fill(cr);
    // With r = 50 the lip is 4: this face ends at cy + 47 and the dark disc at cy + 53.
    Shapes::circle(cr, cx, cy, r - 1 - lip * 0.5);
    Shapes::verticalGradient(cr, cy - r, cy + r, face.shade(0.25), face.shade(-0.15));
    cairo_fill(cr);
    Shapes::circle(cr, cx, cy, r - 1 - lip * 0.5);
    Color::hex(0xffffff, 0.55).set(cr);
    cairo_set_line_width(cr, r * 0.05);
    cairo_stroke(cr);
    // Shine: an ellipse over the upper part.
    cairo_save(cr);
    // The squash is undone before filling: the path stays elliptical while the gradient uses
    // unscaled coordinates.
    cairo_translate(cr, cx, cy - r * 0.42);
    cairo_scale(cr, 1.0, 0.55);
    Shapes::circle(cr, 0, 0, r * 0.68);
    cairo_restore(cr);
    Shapes::verticalGradient(cr, cy - r * 0.85, cy, Color::hex(0xffffff, 0.55),
                             Color::hex(0xffffff, 0.0));
    cairo_fill(cr);
}

void ButtonBase::rect(cairo_t* cr, double x, double y, double w, double h, double radius,
                      Color face) {
    // Face and lip share h: at 100 the face takes the top 92 and 8 dark pixels show below.
    const double lip = h * 0.08;
    Shapes::roundedRect(cr, x, y + lip, w, h - lip, radius);
    face.shade(-0.45).set(cr);
    cairo_fill(cr);
    Shapes::roundedRect(cr, x, y, w, h - lip, radius);
    Shapes::verticalGradient(cr, y, y + h - lip, face.shade(0.25), face.shade(-0.12));
    cairo_fill_preserve(cr);
    Color::hex(0xffffff, 0.5).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Shapes::roundedRect(cr, x + radius * 0.5, y + 4, w - radius, (h - lip) * 0.42, radius * 0.7);
    Shapes::verticalGradient(cr, y + 4, y + (h - lip) * 0.5, Color::hex(0xffffff, 0.5),
                             Color::hex(0xffffff, 0.05));
    cairo_fill(cr);
}

}  // namespace artgen
