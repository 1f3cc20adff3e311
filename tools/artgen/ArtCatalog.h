#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace artgen {

// Every picture the game loads: its resource path (no extension), its size in
// design pixels and the code that draws it onto a cleared surface of that size.
struct ArtItem {
    std::string path;
    int width;
    int height;
    std::function<void(cairo_t*, int, int)> draw;
};

class ArtCatalog {
  public:
    using DrawFn = std::function<void(cairo_t*, int, int)>;

    void add(std::string path, int width, int height, DrawFn draw);
    const std::vector<ArtItem>& items() const { return items_; }

    // The full list of the game's pictures.
    static ArtCatalog build();

  private:
    std::vector<ArtItem> items_;
};

}  // namespace artgen
