#pragma once

#include <cairo.h>

#include <numbers>

#include "tools/artgen/Color.h"

namespace artgen {

inline constexpr double kPi = std::numbers::pi;

// Path and paint helpers shared by the painters.
class Shapes {
  public:
    static void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
    static void circle(cairo_t* cr, double cx, double cy, double r);
    // A star with `points` tips, the first pointing up.
    static void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points);
    // A four-point sparkle with slightly concave arms.
    static void sparkle(cairo_t* cr, double cx, double cy, double radius, double waist);

    // Sets a vertical linear gradient from `top` at y0 to `bottom` at y1 as the source.
    static void verticalGradient(cairo_t* cr, double y0, double y1, Color top, Color bottom);
    // Sets a radial gradient from `inner` at the centre to `outer` at radius r.
    static void radialGradient(cairo_t* cr, double cx, double cy, double r, Color inner,
                               Color outer);
    // Fills a soft round glow that fades to nothing at radius r.
    static void glow(cairo_t* cr, double cx, double cy, double r, Color color);

    // Glossy highlight on the upper half of a rounded shape.
    static void gloss(cairo_t* cr, double x, double y, double w, double h, double r,
                      double strength);
};

}  // namespace artgen
