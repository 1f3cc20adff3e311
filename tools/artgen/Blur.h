#pragma once

#include <cairo.h>

#include <functional>

namespace artgen {

// Soft edges for shadows and glows: a three-pass box blur, close to a Gaussian.
class Blur {
  public:
    static void apply(cairo_surface_t* surface, int radius);
    // Draws with `draw` on a scratch layer of w x h, blurs it and paints it onto cr.
    static void paintBlurred(cairo_t* cr, int w, int h, int radius,
                             const std::function<void(cairo_t*)>& draw);

  private:
    static void pass(unsigned char* data, int width, int height, int stride, int radius,
                     bool horizontal);
};

}  // namespace artgen
