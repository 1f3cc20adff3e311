/*
 * Offers one entry point that hands a catalogue the garden's named pictures; the private painters
 * behind it are static, hold no state, and draw into the cairo context they are given at the width
 * and height passed in.
 */
#pragma once

#include <cairo.h>

#include "tools/artgen/Color.h"

namespace artgen {

class ArtCatalog;

// Pictures of the golden garden and its badge on the main scene.
class GardenPainter {
  public:
    static void registerAll(ArtCatalog& catalog);

  private:
    static void background(cairo_t* cr, double w, double h);
    static void soil(cairo_t* cr, double w, double h);
    static void plot(cairo_t* cr, double w, double h);
    static void flower(cairo_t* cr, double w, double h);
    static void seedling(cairo_t* cr, double w, double h);
    static void butterfly(cairo_t* cr, double w, double h, bool flying);
    static void basket(cairo_t* cr, double w, double h);
    static void pill(cairo_t* cr, double w, double h, Color fill);
    static void ripeBadge(cairo_t* cr, double w, double h);
};

}  // namespace artgen
