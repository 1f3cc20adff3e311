#pragma once

#include <cairo.h>

namespace artgen {

// The bust on a Jack, Queen or King: told apart by headwear and hair at a glance
// (cap with a feather, tiara with long hair, tall crown with a beard).
class CourtFigure {
  public:
    static void draw(cairo_t* cr, int rank, int suit, double x, double y, double w, double h);

  private:
    static void body(cairo_t* cr, int suit, double cx, double top, double w, double bottom);
    static void face(cairo_t* cr, double cx, double cy, double r);
    static void kingCrown(cairo_t* cr, double cx, double base, double r);
    static void queenTiara(cairo_t* cr, double cx, double base, double r);
    static void jackCap(cairo_t* cr, int suit, double cx, double base, double r);
};

}  // namespace artgen
