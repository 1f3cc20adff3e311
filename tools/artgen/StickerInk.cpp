/*
 * Draws cartoon shapes on a cairo context in steps that share its current path. The caller lays a
 * path, ink or inkShaded fills it and keeps it, and line strokes it and so clears it for the next
 * shape. ellipse only adds to the path, while glint, face, blush and twinkle add their own shapes
 * and paint them at once.
 */
#include "tools/artgen/StickerInk.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "tools/artgen/Shapes.h"

namespace artgen {

void StickerInk::ink(cairo_t* cr, Color fill, double width) {
    fill.set(cr);
    cairo_fill_preserve(cr);
    line(cr, width);
}

void StickerInk::inkShaded(cairo_t* cr, Color fill, double y0, double y1, double width) {
    Shapes::verticalGradient(cr, y0, y1, fill.shade(0.22), fill.shade(-0.18));
    cairo_fill_preserve(cr);
    line(cr, width);
}

void StickerInk::line(cairo_t* cr, double width, Color c) {
    c.set(cr);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// The circle is laid in scaled space, but the path outlives cairo_restore, so a later stroke keeps
// an even pen width. Neither rx nor ry may be 0, which cairo_scale rejects.
void StickerInk::ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void StickerInk::glint(cairo_t* cr, double cx, double cy, double rx, double ry, double angle,
                       double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    ellipse(cr, 0, 0, rx, ry);
    cairo_restore(cr);
    Color::hex(0xffffff, alpha).set(cr);
    cairo_fill(cr);
}

// A gap of 0.1 nearly merges the eyes and shrinks the smile to a dot, which gives a face seen from
// the side.
void StickerInk::face(cairo_t* cr, double cx, double cy, double gap, double eye) {
    for (int s : {-1, 1}) {
        ellipse(cr, cx + s * gap / 2, cy, eye, eye * 1.2);
        outline().set(cr);
        cairo_fill(cr);
        Shapes::circle(cr, cx + s * gap / 2 - eye * 0.35, cy - eye * 0.45, eye * 0.4);
        Color::hex(0xffffff).set(cr);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + eye * 1.1, gap * 0.22, 0.25 * M_PI, 0.75 * M_PI);
    line(cr, eye * 0.55);
}

void StickerInk::blush(cairo_t* cr, double cx, double cy, double gap, double r) {
    for (int s : {-1, 1}) {
        ellipse(cr, cx + s * gap / 2, cy, r, r * 0.6);
        Color::hex(0xff6f91, 0.45).set(cr);
        cairo_fill(cr);
    }
}

void StickerInk::twinkle(cairo_t* cr, double cx, double cy, double r, Color c) {
    Shapes::sparkle(cr, cx, cy, r, r * 0.18);
    c.set(cr);
    cairo_fill(cr);
}

}  // namespace artgen
