#pragma once

#include <cairo.h>

namespace artgen {

class ArtCatalog;

// Pictures laid over or under a card: ice, chain, the rank arrows with their
// backing, the drop shadow.
class CardOverlayPainter {
  public:
    static void registerAll(ArtCatalog& catalog);

  private:
    static void ice(cairo_t* cr, int layers, double w, double h);
    static void crack(cairo_t* cr, double x, double y, double len, double angle, int forks,
                      unsigned seed);
    static void chain(cairo_t* cr, double w, double h);
    static void chainRun(cairo_t* cr, double x0, double y0, double x1, double y1, int links);
    static void link(cairo_t* cr, double cx, double cy, double angle, bool edgeOn);
    static void padlock(cairo_t* cr, double cx, double cy, double s);
    static void arrow(cairo_t* cr, bool red, double w, double h);
    static void arrowBacking(cairo_t* cr, double w, double h);
    static void shadow(cairo_t* cr, double w, double h);
};

}  // namespace artgen
