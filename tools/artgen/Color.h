#pragma once

#include <cairo.h>

#include <cstdint>

namespace artgen {

// An sRGB colour with alpha, written as 0xRRGGBB in the palettes.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    static Color hex(std::uint32_t rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0,
                alpha};
    }
    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // Mixes towards white (t > 0) or black (t < 0).
    Color shade(double t) const {
        const double target = t > 0 ? 1.0 : 0.0;
        const double k = t > 0 ? t : -t;
        return {r + (target - r) * k, g + (target - g) * k, b + (target - b) * k, a};
    }
    void set(cairo_t* cr) const { cairo_set_source_rgba(cr, r, g, b, a); }
    void addStop(cairo_pattern_t* p, double offset) const {
        cairo_pattern_add_color_stop_rgba(p, offset, r, g, b, a);
    }
};

}  // namespace artgen
