#pragma once

#include <cairo.h>

#include "tools/artgen/Color.h"

namespace artgen {

// Small pictures drawn inside cards, buttons and effects.
class Icons {
  public:
    static void coin(cairo_t* cr, double cx, double cy, double r);
    // A hammer `size` long, its head up, turned by `angle` radians about (cx, cy).
    static void hammer(cairo_t* cr, double cx, double cy, double size, double angle);
    // A gold star with a soft edge and a glint.
    static void goldStar(cairo_t* cr, double cx, double cy, double r);
    static void greyStar(cairo_t* cr, double cx, double cy, double r);
    // A star whose fill is a rainbow sweep: the sign of a wild card.
    static void rainbowStar(cairo_t* cr, double cx, double cy, double r);
    // A little card, face colour `face`, turned by `angle` radians.
    static void miniCard(cairo_t* cr, double cx, double cy, double w, double h, double angle,
                         Color face, Color edge);
    // A little card back with the game's blue pattern.
    static void miniBack(cairo_t* cr, double cx, double cy, double w, double h, double angle);
    static void undoArrow(cairo_t* cr, double cx, double cy, double r, Color color);
    static void gear(cairo_t* cr, double cx, double cy, double r, Color color);
    static void snowflake(cairo_t* cr, double cx, double cy, double r, Color color, double width);
    static void playTriangle(cairo_t* cr, double cx, double cy, double r, Color color);
    // A musical note and a loudspeaker for the settings buttons.
    static void note(cairo_t* cr, double cx, double cy, double r, Color color);
    static void speaker(cairo_t* cr, double cx, double cy, double r, Color color);
    // A diagonal bar across an icon: the "off" state.
    static void strike(cairo_t* cr, double cx, double cy, double r);
};

}  // namespace artgen
