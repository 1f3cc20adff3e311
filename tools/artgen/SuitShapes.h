#pragma once

#include <cairo.h>

namespace artgen {

// The four suits as vector paths. Suit codes follow the game: 1 Diamond,
// 2 Club, 3 Heart, 4 Spade.
class SuitShapes {
  public:
    // Adds the suit's outline to the current path, `size` high, centred on (cx, cy).
    static void path(cairo_t* cr, int suit, double cx, double cy, double size);
    static bool isRed(int suit) { return suit == 1 || suit == 3; }

  private:
    static void diamond(cairo_t* cr);
    static void club(cairo_t* cr);
    static void heart(cairo_t* cr);
    static void spade(cairo_t* cr);
};

}  // namespace artgen
