/*
 * Softens ARGB pictures by averaging pixels with their neighbours along rows, then along columns,
 * three times over. A caller hands in either a finished surface or a drawing callback, which is
 * run on a scratch layer that is then blurred and painted onto the target. Both ways end in the
 * same one-direction pass, which rewrites the pixel bytes in place.
 */
#include "tools/artgen/Blur.h"

#include <algorithm>
#include <vector>

namespace artgen {

void Blur::apply(cairo_surface_t* surface, int radius) {
    if (radius <= 0) return;
    // Cairo has to finish pending drawing before the bytes are touched directly, and be told
    // afterwards that they changed.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int i = 0; i < 3; ++i) {
        pass(data, w, h, stride, radius, true);
        pass(data, w, h, stride, radius, false);
    }
    cairo_surface_mark_dirty(surface);
}

void Blur::paintBlurred(cairo_t* cr, int w, int h, int radius,
                        const std::function<void(cairo_t*)>& draw) {
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* lcr = cairo_create(layer);
    draw(lcr);
    cairo_destroy(lcr);
    apply(layer, radius);
    cairo_save(cr);
    cairo_set_source_surface(cr, layer, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(layer);
}

void Blur::pass(unsigned char* data, int width, int height, int stride, int radius,
                bool horizontal) {
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    // An unblurred copy of the line is kept, because the window still needs old values at places
    // already overwritten.
    std::vector<int> line(static_cast<size_t>(length) * 4);
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> unsigned char* {
            return horizontal ? data + l * stride + i * 4 : data + i * stride + l * 4;
        };
        for (int i = 0; i < length; ++i) {
            for (int c = 0; c < 4; ++c) line[i * 4 + c] = at(i)[c];
        }
        // Premultiplied channels blur independently; outside the picture is transparent.
        for (int c = 0; c < 4; ++c) {
            int sum = 0;
            for (int i = -radius; i <= radius; ++i) {
                if (i >= 0 && i < length) sum += line[i * 4 + c];
            }
            for (int i = 0; i < length; ++i) {
                at(i)[c] = static_cast<unsigned char>(std::clamp(sum / window, 0, 255));
                const int out = i - radius;
                const int in = i + radius + 1;
                if (out >= 0) sum -= line[out * 4 + c];
                if (in < length) sum += line[in * 4 + c];
            }
        }
    }
}

}  // namespace artgen
