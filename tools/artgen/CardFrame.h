#pragma once

#include <cairo.h>

#include "tools/artgen/Color.h"

namespace artgen {

// The card's body: rounded corners, a paper or tinted face and a thin border.
// Every card picture (faces, back, special kinds) starts from it.
class CardFrame {
  public:
    static constexpr int kWidth = 92;
    static constexpr int kHeight = 126;

    static double cornerRadius(double w) { return w * 0.09; }
    // Paints the body filling the picture of size w x h.
    static void body(cairo_t* cr, double w, double h, Color top, Color bottom, Color border);
    // A plain paper face.
    static void paper(cairo_t* cr, double w, double h);
    // An inset decorative line `inset` pixels inside the edge.
    static void innerLine(cairo_t* cr, double w, double h, double inset, Color color, double width);
    // Clips to the card's outline.
    static void clip(cairo_t* cr, double w, double h);
};

}  // namespace artgen
