/*
 * Builds the art catalogue, keeps the items whose paths match the wanted prefixes, and paints
 * their PNG files into one grid image. The catalogue supplies only order, path and size; the
 * pixels are read from `assetDir`, so the pictures have to be there beforehand. Every cell takes
 * the largest chosen width and height, and smaller pictures are centred in it.
 */
#include "tools/artgen/ContactSheet.h"

#include <cairo.h>

#include <algorithm>

#include "tools/artgen/ArtCatalog.h"
#include "tools/artgen/Canvas.h"

namespace artgen {

bool ContactSheet::write(const std::filesystem::path& assetDir, const std::filesystem::path& out,
                         const std::vector<std::string>& prefixes, int columns, double scale) {
    // These point into `catalog`, which must stay alive and unchanged until the drawing loop ends.
    std::vector<const ArtItem*> chosen;
    const ArtCatalog catalog = ArtCatalog::build();
    for (const ArtItem& item : catalog.items()) {
        const bool wanted =
            prefixes.empty() || std::any_of(prefixes.begin(), prefixes.end(),
                                            [&](auto& p) { return item.path.rfind(p, 0) == 0; });
        if (wanted) chosen.push_back(&item);
    }
    // No match counts as failure, before a sheet of zero rows is created.
    if (chosen.empty()) return false;
    int cellW = 0;
    int cellH = 0;
    for (const ArtItem* item : chosen) {
        cellW = std::max(cellW, item->width);
        cellH = std::max(cellH, item->height);
    }
    const int gap = 10;
    // Rounds up: 7 pictures in 3 columns give (7 + 2) / 3 = 3 rows. `columns` is a divisor, so it
    // must be at least 1.
    const int rows = (static_cast<int>(chosen.size()) + columns - 1) / columns;
    Canvas sheet(static_cast<int>((columns * (cellW + gap) + gap) * scale),
                 static_cast<int>((rows * (cellH + gap) + gap) * scale));
    cairo_t* cr = sheet.cr();
    cairo_scale(cr, scale, scale);
    cairo_set_source_rgb(cr, 0.13, 0.42, 0.25);
    cairo_paint(cr);
    for (size_t i = 0; i < chosen.size(); ++i) {
        const ArtItem& item = *chosen[i];
        const int col = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const std::string file = (assetDir / (item.path + ".png")).string();
        cairo_surface_t* pic = cairo_image_surface_create_from_png(file.c_str());
        // An unreadable file leaves its cell green; later pictures keep their places.
        if (cairo_surface_status(pic) == CAIRO_STATUS_SUCCESS) {
            const double x = gap + col * (cellW + gap) + (cellW - item.width) / 2.0;
            const double y = gap + row * (cellH + gap) + (cellH - item.height) / 2.0;
            cairo_set_source_surface(cr, pic, x, y);
            cairo_paint(cr);
        }
        cairo_surface_destroy(pic);
    }
    return sheet.writePng(out);
}

}  // namespace artgen
