/*
 * Supplies the card outline that other painters build on: a filled and bordered body, inset lines
 * that follow its corners, and a clip of the same shape.
 */
#include "tools/artgen/CardFrame.h"

#include "tools/artgen/Shapes.h"

namespace artgen {

void CardFrame::body(cairo_t* cr, double w, double h, Color top, Color bottom, Color border) {
    const double r = cornerRadius(w);
    // Half a pixel in, the 1 pixel border lies on whole pixels and stays sharp.
    Shapes::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, r);
    Shapes::verticalGradient(cr, 0, h, top, bottom);
    cairo_fill_preserve(cr);
    border.set(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

void CardFrame::paper(cairo_t* cr, double w, double h) {
    body(cr, w, h, Color::hex(0xffffff), Color::hex(0xf1ede2), Color::hex(0x7d8191));
    // A faint bevel keeps the white face from looking flat on light boards.
    innerLine(cr, w, h, 2.0, Color::hex(0xffffff, 0.9), 1.0);
}

void CardFrame::innerLine(cairo_t* cr, double w, double h, double inset, Color color,
                          double width) {
    // The corner tightens with the inset: width 92 and inset 3.5 give 8.28 - 2.1 = 6.18. An inset
    // of 13.8 would use up the radius.
    Shapes::roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset,
                        cornerRadius(w) - inset * 0.6);
    color.set(cr);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void CardFrame::clip(cairo_t* cr, double w, double h) {
    // Narrows the clip in force, so callers wrap it in cairo_save and cairo_restore.
    Shapes::roundedRect(cr, 0.5, 0.5, w - 1, h - 1, cornerRadius(w));
    cairo_clip(cr);
}

}  // namespace artgen
