#pragma once

#include <cairo.h>

#include <string>

namespace artgen {

class ArtCatalog;

// The 52 normal faces ("card/fang_1" .. "card/hei_13") and the back "card/pai_bg".
class CardFacePainter {
  public:
    static void registerAll(ArtCatalog& catalog);

    static std::string rankLabel(int rank);
    static void face(cairo_t* cr, int suit, int rank, double w, double h);
    static void back(cairo_t* cr, double w, double h);
    // The rank and small suit in the top-left corner, in `ink`.
    static void cornerIndex(cairo_t* cr, int suit, int rank, double scale);

  private:
    static void courtPanel(cairo_t* cr, int suit, int rank, double x, double y, double w, double h);
};

}  // namespace artgen
