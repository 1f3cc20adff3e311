#pragma once

#include <cairo.h>

#include "tools/artgen/Color.h"

namespace artgen {

class ArtCatalog;

// Pictures of the reward popups, the star chest, the win streak, the rating
// prompt and the help page.
class RewardPainter {
  public:
    static void registerAll(ArtCatalog& catalog);

    static void heart(cairo_t* cr, double cx, double cy, double r);
    static void flame(cairo_t* cr, double cx, double cy, double r);
    // A rectangular button with its label; `video` adds a play badge before it.
    static void labelButton(cairo_t* cr, double w, double h, Color face, const char* label,
                            bool video);

  private:
    static void coinPile(cairo_t* cr, double w, double h);
    static void itemTile(cairo_t* cr, double w, double h);
    static void starChest(cairo_t* cr, bool open, double w, double h);
    static void streakButton(cairo_t* cr, double w, double h);
    static void pill(cairo_t* cr, double w, double h, Color fill);
    static void streakBar(cairo_t* cr, double w, double h, bool fill);
    static void streakDot(cairo_t* cr, double w, double h);
    static void streakMark(cairo_t* cr, double w, double h, int mark, bool lit);
    static void rateStars(cairo_t* cr, double w, double h);
    static void helpStep(cairo_t* cr, double w, double h, int step);
};

}  // namespace artgen
