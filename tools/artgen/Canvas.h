#pragma once

#include <cairo.h>

#include <filesystem>

namespace artgen {

// One picture being drawn: an ARGB image surface with its cairo context.
class Canvas {
  public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Writes the picture, creating the folders on the way. Returns false on failure.
    bool writePng(const std::filesystem::path& file) const;

  private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace artgen
