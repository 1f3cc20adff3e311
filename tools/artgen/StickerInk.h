#pragma once

#include <cairo.h>

#include "tools/artgen/Color.h"

namespace artgen {

// The palettes' shorthand for a colour written 0xRRGGBB.
inline Color C(unsigned rgb) {
    return Color::hex(rgb);
}

// The drawing kit of the sticker pictures: cartoon shapes with one dark
// outline, a soft shading and a white glint, drawn in a box of -50..50.
class StickerInk {
  public:
    static Color outline() { return Color::hex(0x3b2440); }
    static constexpr double kLine = 2.6;

    // Fills the current path with `fill` and strokes it with the outline.
    static void ink(cairo_t* cr, Color fill, double line = kLine);
    // The same with a top-to-bottom shading of the fill between y0 and y1.
    static void inkShaded(cairo_t* cr, Color fill, double y0, double y1, double line = kLine);
    // Only the outline of the current path (lines, stems, whiskers).
    static void line(cairo_t* cr, double width = kLine, Color c = outline());

    static void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
    // A white glint, an ellipse turned by `angle` radians.
    static void glint(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = -0.6,
                      double alpha = 0.75);
    // Two shiny eyes `gap` apart and a small smile under them.
    static void face(cairo_t* cr, double cx, double cy, double gap, double eye);
    // Pink cheeks beside a face.
    static void blush(cairo_t* cr, double cx, double cy, double gap, double r);
    // A thin star-shaped twinkle.
    static void twinkle(cairo_t* cr, double cx, double cy, double r, Color c);
};

}  // namespace artgen
