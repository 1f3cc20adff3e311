/*
 * Declares a painter without state of its own: its methods are static and outsiders can reach just
 * the registration call. The catalogue is passed by reference, so a forward declaration is enough
 * here.
 */
#pragma once

#include <cairo.h>

#include "tools/artgen/Color.h"

namespace artgen {

class ArtCatalog;

// Full-screen backgrounds (720 x 1280), the logo and the loading bar.
class BackgroundPainter {
  public:
    static void registerAll(ArtCatalog& catalog);

  private:
    // Six colours that theme() hands back by value, so a drawing method works on its own copy and
    // can't alter another background's palette.
    struct Theme {
        Color top, middle, bottom;  // sky gradient
        Color farHills, nearHills;  // peak silhouettes
        Color bokeh;                // soft floating lights
    };
    static Theme theme(int index);
    static void gameBackground(cairo_t* cr, int index, double w, double h);
    static void mainBackground(cairo_t* cr, int index, double w, double h);
    static void startBackground(cairo_t* cr, double w, double h);
    static void peaks(cairo_t* cr, double w, double h, double baseY, double height, Color color,
                      unsigned seed, bool snow = false);
    static void bokeh(cairo_t* cr, double w, double h, Color color, unsigned seed, int count);
    static void vignette(cairo_t* cr, double w, double h, double strength);
    static void logo(cairo_t* cr, double w, double h);
    static void loadingBarBack(cairo_t* cr, double w, double h);
    static void loadingBarFill(cairo_t* cr, double w, double h);
};

}  // namespace artgen
