/*
 * Appends one of four suit outlines to the caller's cairo path and leaves filling or stroking to
 * the caller. path() maps the unit box onto the wanted centre and size, then a helper for the suit
 * adds its curves in unit coordinates. The current path is not cleared here, so several suits can
 * be gathered and painted in one go.
 */
#include "tools/artgen/SuitShapes.h"

#include "tools/artgen/Shapes.h"

namespace artgen {

// Each shape is drawn in a unit box centred on the origin, y pointing down.

void SuitShapes::path(cairo_t* cr, int suit, double cx, double cy, double size) {
    // Save and restore cover the transform but not the path: cairo stores points already
    // transformed, so the outline survives the restore, and a later stroke uses the caller's own
    // line width.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // size must not be zero: such a scale has no inverse and puts cr into an error state.
    cairo_scale(cr, size, size);
    switch (suit) {
        case 1:
            diamond(cr);
            break;
        case 2:
            club(cr);
            break;
        case 3:
            heart(cr);
            break;
        // 4 lands here, and so does a code outside 1 to 4.
        default:
            spade(cr);
            break;
    }
    cairo_restore(cr);
}

void SuitShapes::diamond(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, -0.5);
    cairo_curve_to(cr, 0.12, -0.3, 0.26, -0.14, 0.4, 0);
    cairo_curve_to(cr, 0.26, 0.14, 0.12, 0.3, 0, 0.5);
    cairo_curve_to(cr, -0.12, 0.3, -0.26, 0.14, -0.4, 0);
    cairo_curve_to(cr, -0.26, -0.14, -0.12, -0.3, 0, -0.5);
    cairo_close_path(cr);
}

void SuitShapes::heart(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, 0.47);
    cairo_curve_to(cr, -0.16, 0.32, -0.5, 0.1, -0.5, -0.17);
    cairo_curve_to(cr, -0.5, -0.37, -0.36, -0.49, -0.24, -0.49);
    cairo_curve_to(cr, -0.12, -0.49, -0.03, -0.42, 0, -0.3);
    cairo_curve_to(cr, 0.03, -0.42, 0.12, -0.49, 0.24, -0.49);
    cairo_curve_to(cr, 0.36, -0.49, 0.5, -0.37, 0.5, -0.17);
    cairo_curve_to(cr, 0.5, 0.1, 0.16, 0.32, 0, 0.47);
    cairo_close_path(cr);
}

void SuitShapes::spade(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, -0.5);
    cairo_curve_to(cr, 0.14, -0.32, 0.48, -0.14, 0.48, 0.1);
    cairo_curve_to(cr, 0.48, 0.27, 0.36, 0.37, 0.23, 0.37);
    cairo_curve_to(cr, 0.13, 0.37, 0.06, 0.32, 0.03, 0.24);
    cairo_curve_to(cr, 0.05, 0.36, 0.1, 0.44, 0.19, 0.5);
    cairo_line_to(cr, -0.19, 0.5);
    cairo_curve_to(cr, -0.1, 0.44, -0.05, 0.36, -0.03, 0.24);
    cairo_curve_to(cr, -0.06, 0.32, -0.13, 0.37, -0.23, 0.37);
    cairo_curve_to(cr, -0.36, 0.37, -0.48, 0.27, -0.48, 0.1);
    cairo_curve_to(cr, -0.48, -0.14, -0.14, -0.32, 0, -0.5);
    cairo_close_path(cr);
}

// Built from overlapping closed pieces, so it suits a fill; a stroke would also trace the edges
// inside the shape.
void SuitShapes::club(cairo_t* cr) {
    const double r = 0.205;
    Shapes::circle(cr, 0, -0.27, r);
    Shapes::circle(cr, -0.255, 0.07, r);
    Shapes::circle(cr, 0.255, 0.07, r);
    Shapes::circle(cr, 0, 0.0, 0.14);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -0.04, 0.02);
    cairo_line_to(cr, 0.04, 0.02);
    cairo_curve_to(cr, 0.05, 0.28, 0.1, 0.42, 0.2, 0.5);
    cairo_line_to(cr, -0.2, 0.5);
    cairo_curve_to(cr, -0.1, 0.42, -0.05, 0.28, -0.04, 0.02);
    cairo_close_path(cr);
}

}  // namespace artgen
