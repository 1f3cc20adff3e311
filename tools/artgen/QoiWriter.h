#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace artgen {

// The "Quite OK Image" format: lossless like PNG, and several times faster
// to decode (a 720 x 1280 background in about a quarter of PNG's time, a
// mostly flat panel in a tenth), which is what the game's first frame and
// every screen that opens wait for.
class QoiWriter {
  public:
    // The picture's pixels, straight (not premultiplied) alpha, as QOI bytes:
    // three channels when no pixel is transparent, four otherwise.
    static std::vector<uint8_t> encode(cairo_surface_t* argb32);
    static bool write(cairo_surface_t* argb32, const std::filesystem::path& file);
};

}  // namespace artgen
