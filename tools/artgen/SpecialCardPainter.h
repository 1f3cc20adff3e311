#pragma once

#include <cairo.h>

#include "tools/artgen/Color.h"

namespace artgen {

class ArtCatalog;

// Pictures of the special card kinds: colour cards, the three wilds, +2, coin,
// hammer and the two-rank cards.
class SpecialCardPainter {
  public:
    static void registerAll(ArtCatalog& catalog);

    // Width and height of the two-rank cards; the board scales them back to card size.
    static int plusWidth();
    static int plusHeight();

  private:
    static void tintedBody(cairo_t* cr, double w, double h, Color top, Color bottom, Color border);
    static void colourCard(cairo_t* cr, bool red, int rank, double w, double h);
    // variant 0: any colour, 1: red, 2: black.
    static void wild(cairo_t* cr, int variant, double w, double h);
    static void plusTwo(cairo_t* cr, double w, double h);
    static void coinCard(cairo_t* cr, double w, double h);
    static void hammerCard(cairo_t* cr, double w, double h);
    static void plus(cairo_t* cr, int kind, double w, double h);
};

}  // namespace artgen
