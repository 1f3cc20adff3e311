/*
 * Offers registerAll as the one way in; the private painters it binds are static and get all they
 * need as arguments, so no object of the class is needed.
 */
#pragma once

#include <cairo.h>

namespace artgen {

class ArtCatalog;

// Pictures of the daily missions screen and the free-coins video buttons.
class MissionPainter {
  public:
    static void registerAll(ArtCatalog& catalog);

  private:
    static void board(cairo_t* cr, double w, double h);
    static void slot(cairo_t* cr, double w, double h, bool done);
    // level is 1..3, as in the names of the packs.
    static void pack(cairo_t* cr, double w, double h, int level);
    static void check(cairo_t* cr, double w, double h);
    static void changeButton(cairo_t* cr, double w, double h);
    static void missionIcon(cairo_t* cr, double w, double h, int kind);
    static void cover(cairo_t* cr, double w, double h);
    static void clock(cairo_t* cr, double w, double h);
    static void videoPack(cairo_t* cr, double w, double h);
};

}  // namespace artgen
