#pragma once

#include <cairo.h>

namespace artgen {

class ArtCatalog;

// The sticker album's screens: the overview's background, page banners and
// progress strips, the page screens' paper and titles, the page chest, the
// sticker packs by level, and the small marks (new, count badge, bars).
class AlbumPainter {
  public:
    static void registerAll(ArtCatalog& catalog);

  private:
    static void albumBackground(cairo_t* cr, double w, double h);
    static void pageBanner(cairo_t* cr, int kind, double w, double h);
    static void pageTitle(cairo_t* cr, int kind, double w, double h);
    static void pagePaper(cairo_t* cr, int kind, double w, double h);
    static void chest(cairo_t* cr, bool open, double w, double h);
    static void pack(cairo_t* cr, int level, bool torn, double w, double h);
    static void prizeStrip(cairo_t* cr, bool paid, double w, double h);
    static void recycleButton(cairo_t* cr, double w, double h);
    static void padlock(cairo_t* cr, double w, double h);
    static void pill(cairo_t* cr, double w, double h, bool fill);
};

}  // namespace artgen
