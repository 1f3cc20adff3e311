#pragma once

#include <cairo.h>

#include "tools/artgen/Color.h"

namespace artgen {

// The glossy "candy" body shared by every button: a darker lip under a
// gradient face with a shine on top.
class ButtonBase {
  public:
    static void round(cairo_t* cr, double cx, double cy, double r, Color face);
    static void rect(cairo_t* cr, double x, double y, double w, double h, double radius,
                     Color face);
};

}  // namespace artgen
