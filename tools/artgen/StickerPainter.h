#pragma once

#include <cairo.h>

#include "tools/artgen/Color.h"

namespace artgen {

class ArtCatalog;

// The album's stickers: the 60 sticker faces "paster/k/kkaN", their card backs
// by page and rarity "paster/k/kback_L" and the empty frames of the album
// pages by rarity "paster/kuang_L".
class StickerPainter {
  public:
    static constexpr int kSize = 176;
    static void registerAll(ArtCatalog& catalog);

    // Page colours: the light and the deep shade of page `kind`.
    static Color pageLight(int kind);
    static Color pageDeep(int kind);
    // Rarity colours, level 1 (plain) to 5 (gold).
    static Color rarity(int level);
    static const char* pageName(int kind);
    // `level` small stars in a row centred on (cx, cy).
    static void rarityStars(cairo_t* cr, double cx, double cy, int level, double r);

  private:
    static void face(cairo_t* cr, int kind, int id, int level);
    static void back(cairo_t* cr, int kind, int level);
    static void emptyFrame(cairo_t* cr, int level);
    static void rarityBadge(cairo_t* cr, int level, double w, double h);
    static void dieCut(cairo_t* cr, double w, double h);
    static void tile(cairo_t* cr, int kind, int level, double w, double h);
};

}  // namespace artgen
