#pragma once

#include <cairo.h>

#include "tools/artgen/Color.h"

namespace artgen {

class ArtCatalog;

// Pictures of the effects: particle sprites for the "Particals/" effects, the
// hammer and ice-break animations, the animated coin and the card glow.
class EffectPainter {
  public:
    static void registerAll(ArtCatalog& catalog);

    // Light rays fanning out from the centre, fading outwards.
    static void rays(cairo_t* cr, double w, double h, Color color, int count);
    // Coloured paper bits scattered round the centre.
    static void confetti(cairo_t* cr, double w, double h, unsigned seed, int count);

  private:
    static void sparkleSprite(cairo_t* cr, double w, double h, Color color);
    static void starSprite(cairo_t* cr, double w, double h);
    static void ring(cairo_t* cr, double w, double h, Color color);
    static void puff(cairo_t* cr, double w, double h);
    static void streak(cairo_t* cr, double w, double h);
    static void scratch(cairo_t* cr, double w, double h);
    static void rainbowSparkle(cairo_t* cr, double w, double h);
    static void iceFlash(cairo_t* cr, double w, double h);
    static void iceShards(cairo_t* cr, double w, double h);
    static void cardGlow(cairo_t* cr, double w, double h);
};

}  // namespace artgen
