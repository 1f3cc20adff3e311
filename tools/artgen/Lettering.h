#pragma once

#include <cairo.h>

#include <string>

#include "tools/artgen/Color.h"

namespace artgen {

enum class Font { Sans, SansBold, CondensedBold, SerifBold };

// Text drawn with the DejaVu faces through cairo, placed by its inked box so
// that glyphs sit visually centred whatever their side bearings.
class Lettering {
  public:
    // Adds the text's outline to the current path, its ink box centred on (cx, cy).
    static void centredPath(cairo_t* cr, const std::string& text, double cx, double cy, double size,
                            Font font);
    // Adds the outline with the ink box's left edge at x and its vertical centre at cy.
    static void leftPath(cairo_t* cr, const std::string& text, double x, double cy, double size,
                         Font font);
    // Ink width of the text.
    static double inkWidth(cairo_t* cr, const std::string& text, double size, Font font);

    // Centred text filled with `fill`, with an optional outline of `outlineWidth` under it.
    static void centred(cairo_t* cr, const std::string& text, double cx, double cy, double size,
                        Font font, Color fill, Color outline = {}, double outlineWidth = 0);

  private:
    static void select(cairo_t* cr, double size, Font font);
};

}  // namespace artgen
