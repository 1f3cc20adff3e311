#pragma once

#include <cairo.h>

namespace artgen {

class ArtCatalog;

// The level screen's heads-up pictures: combo meter, stars and star bar,
// booster buttons with their badges, coins, top and bottom bars.
class HudPainter {
  public:
    static void registerAll(ArtCatalog& catalog);

    // Width of the combo meter background of a kind (6, 5 or 4 marks).
    static int comboWidth(int kind);

  private:
    static void comboBackground(cairo_t* cr, int kind, double w, double h);
    static void comboDot(cairo_t* cr, double w, double h);
    static void comboReward(cairo_t* cr, int kind, double w, double h);
    static void starBarBack(cairo_t* cr, double w, double h);
    static void starBarFill(cairo_t* cr, double w, double h);
    static void booster(cairo_t* cr, int which, double w, double h);
    static void priceBadge(cairo_t* cr, double w, double h);
    static void countBadge(cairo_t* cr, double w, double h);
    static void freeBadge(cairo_t* cr, double w, double h);
    static void counterBack(cairo_t* cr, double w, double h);
    static void topBar(cairo_t* cr, double w, double h);
    static void bottomBar(cairo_t* cr, double w, double h);
};

}  // namespace artgen
