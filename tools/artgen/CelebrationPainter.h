#pragma once

#include <cairo.h>

#include "tools/artgen/Color.h"

namespace artgen {

class ArtCatalog;

// Pictures of the win and reward moments: banners, ribbons, fireworks, the
// video box and the result screens' chest.
class CelebrationPainter {
  public:
    static void registerAll(ArtCatalog& catalog);

  private:
    static void banner(cairo_t* cr, double w, double h, const char* text, Color band);
    static void ribbons(cairo_t* cr, double w, double h, unsigned seed);
    static void firework(cairo_t* cr, double w, double h);
    static void videoBox(cairo_t* cr, double w, double h);
    static void chest(cairo_t* cr, bool open, double w, double h);
};

}  // namespace artgen
