#pragma once

#include <cairo.h>

namespace artgen {

// The pictures on the album's stickers, one set of twelve per page, commonest
// first (place 0) to rarest (place 11). Each draws in a box of -50..50 around
// the origin.
class StickerSubjects {
  public:
    static void sweets(cairo_t* cr, int id);    // page 1: Sweet Treats
    static void ocean(cairo_t* cr, int id);     // page 2: Ocean Friends
    static void garden(cairo_t* cr, int id);    // page 3: Secret Garden
    static void space(cairo_t* cr, int id);     // page 4: Space Trip
    static void treasure(cairo_t* cr, int id);  // page 5: Royal Treasure
    static void draw(cairo_t* cr, int kind, int id);
};

}  // namespace artgen
