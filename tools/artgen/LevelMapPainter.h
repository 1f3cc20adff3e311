#pragma once

#include <cairo.h>

namespace artgen {

class ArtCatalog;

// The level map's pictures: the road the level buttons sit on, the two
// button backgrounds, the current-level tip and the six reward icons.
class LevelMapPainter {
  public:
    static void registerAll(ArtCatalog& catalog);

  private:
    static void road(cairo_t* cr, double w, double h);
    static void levelButton(cairo_t* cr, bool reward, double w, double h);
    static void tip(cairo_t* cr, double w, double h);
    static void rewardIcon(cairo_t* cr, int kind, double w, double h);
    static void sectionChest(cairo_t* cr, double w, double h);
};

}  // namespace artgen
