#pragma once

#include <cairo.h>

#include "tools/artgen/Color.h"

namespace artgen {

class ArtCatalog;

// Pictures of the effects: particle sprites for the "Particals/" effects, the
// hammer and ice-break animations, the win banner, ribbons, fireworks, the
// video box, the card glow and the result screens' chest.
class EffectPainter {
  public:
    static void registerAll(ArtCatalog& catalog);

  private:
    static void sparkleSprite(cairo_t* cr, double w, double h, Color color);
    static void starSprite(cairo_t* cr, double w, double h);
    static void rays(cairo_t* cr, double w, double h, Color color, int count);
    static void ring(cairo_t* cr, double w, double h, Color color);
    static void puff(cairo_t* cr, double w, double h);
    static void streak(cairo_t* cr, double w, double h);
    static void scratch(cairo_t* cr, double w, double h);
    static void rainbowSparkle(cairo_t* cr, double w, double h);
    static void confetti(cairo_t* cr, double w, double h, unsigned seed, int count);
    static void iceFlash(cairo_t* cr, double w, double h);
    static void iceShards(cairo_t* cr, double w, double h);
    static void banner(cairo_t* cr, double w, double h, const char* text, Color band);
    static void ribbons(cairo_t* cr, double w, double h, unsigned seed);
    static void firework(cairo_t* cr, double w, double h);
    static void videoBox(cairo_t* cr, double w, double h);
    static void cardGlow(cairo_t* cr, double w, double h);
    static void chest(cairo_t* cr, bool open, double w, double h);
};

}  // namespace artgen
