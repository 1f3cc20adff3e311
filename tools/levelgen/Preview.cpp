/*
 * Paints a contact sheet of layouts with cairo and saves it as a PNG. Each level gets one tile,
 * and inside it the coordinate system is moved and scaled so that board positions can be used
 * directly, with y negated because cairo's y axis points down. The board graph decides which cards
 * show their face, and the kind of a card sets its colour and label.
 */
#include "tools/levelgen/Preview.h"

#include <cairo.h>

#include <cmath>
#include <string>

#include "game/rules/CardKinds.h"
#include "game/rules/LevelRules.h"
#include "tools/levelgen/BoardGraph.h"
#include "tools/levelgen/CardGeometry.h"

namespace levelgen {

namespace {

// Starts from a near-white card with no label, which is what a kind without its own case keeps;
// the caller then prints the card's index instead. Plus kinds are recognised by isPlus in the
// default branch.
void kindColour(int kind, double& r, double& g, double& b, std::string& label) {
    r = 0.97, g = 0.97, b = 0.94;
    label.clear();
    switch (kind) {
        case rules::Wild:
            r = 0.95, g = 0.75, b = 0.2, label = "W";
            break;
        case rules::Give:
            r = 0.5, g = 0.85, b = 0.5, label = "+2";
            break;
        case rules::Coin:
            r = 1.0, g = 0.85, b = 0.1, label = "$";
            break;
        case rules::Red:
            r = 1.0, g = 0.7, b = 0.7, label = "R";
            break;
        case rules::Black:
            r = 0.6, g = 0.6, b = 0.6, label = "B";
            break;
        case rules::Cane:
            r = 0.75, g = 0.6, b = 0.45, label = "ch";
            break;
        case rules::Red_Wild:
            r = 1.0, g = 0.45, b = 0.45, label = "RW";
            break;
        case rules::Black_Wild:
            r = 0.4, g = 0.4, b = 0.45, label = "BW";
            break;
        case rules::Ice:
            r = 0.7, g = 0.9, b = 1.0, label = "ice";
            break;
        case rules::Ice_Double:
            r = 0.5, g = 0.75, b = 1.0, label = "ice2";
            break;
        case rules::Hammer:
            r = 0.8, g = 0.55, b = 0.9, label = "H";
            break;
        case rules::Rank_Up:
            r = 0.8, g = 1.0, b = 0.8, label = "up";
            break;
        case rules::Rank_Down:
            r = 1.0, g = 0.9, b = 0.7, label = "dn";
            break;
        default:
            if (rules::isPlus(kind)) r = 0.85, g = 0.8, b = 1.0, label = "A/K";
            break;
    }
}

// Takes the card's centre in board units, y upwards. Both y and the angle change sign for cairo,
// and the rectangle is laid out around the origin so that the card turns about its centre.
void card(cairo_t* cr, double x, double y, double rot, double r, double g, double b, bool up) {
    cairo_save(cr);
    cairo_translate(cr, x, -y);
    cairo_rotate(cr, -rot * M_PI / 180);
    cairo_rectangle(cr, -46, -63, 92, 126);
    // A covered card keeps a hint of its kind's colour in a blue tone: the near-white 0.97, 0.97,
    // 0.94 becomes about 0.54, 0.54, 0.79.
    if (up)
        cairo_set_source_rgb(cr, r, g, b);
    else
        cairo_set_source_rgb(cr, 0.25 + 0.3 * r, 0.35 + 0.2 * g, 0.6 + 0.2 * b);
    // The path is kept after filling so that the outline can follow the same rectangle.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.2);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

bool Preview::writeSheet(const std::vector<std::pair<int, rules::MapData>>& levels,
                         const std::string& path) {
    const double scale = 0.4;
    // Up to five tiles a row, rows rounded up: seven levels give 5 columns and (7 + 4) / 5 = 2
    // rows. An empty list still gets a surface of one blank tile.
    const int cols = std::min<int>(5, std::max<size_t>(1, levels.size()));
    const int rows = (static_cast<int>(levels.size()) + cols - 1) / cols;
    const int cw = static_cast<int>(720 * scale), ch = static_cast<int>(1280 * scale);
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * cw, std::max(1, rows) * ch);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (size_t k = 0; k < levels.size(); ++k) {
        const auto& [level, map] = levels[k];
        cairo_save(cr);
        // The tile offset is in pixels and must come before the scale. The shift by (360, 640)
        // after it is in board units and puts the origin in the middle of the 720 by 1280 screen.
        cairo_translate(cr, (k % cols) * cw, (k / cols) * ch);
        cairo_rectangle(cr, 2, 2, cw - 4, ch - 4);
        cairo_set_source_rgb(cr, 0.12, 0.45, 0.3);
        cairo_fill(cr);
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, 360, 640);
        // Top bar and the allowed board box.
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        // The bar runs from the screen's top edge at -640 down to the board's top limit.
        cairo_rectangle(cr, -360, -640, 720, 640 - CardGeometry::kTop);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
        cairo_rectangle(cr, CardGeometry::kLeft, -CardGeometry::kTop,
                        CardGeometry::kRight - CardGeometry::kLeft,
                        CardGeometry::kTop - CardGeometry::kBottom);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The settings button the board keeps clear of.
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_rectangle(cr, CardGeometry::kGearLeft, -CardGeometry::kGearTop,
                        CardGeometry::kGearRight - CardGeometry::kGearLeft,
                        CardGeometry::kGearTop - CardGeometry::kGearBottom);
        cairo_fill(cr);
        const BoardGraph g(map.gameCardList);
        // Cards are painted in list order, so a later card hides what it overlaps of an earlier
        // one.
        for (int i = 0; i < g.size(); ++i) {
            const auto& c = map.gameCardList[i];
            double r, gg, b;
            std::string label;
            kindColour(c.specialType, r, gg, b, label);
            card(cr, c.position.x, c.position.y, c.rotate, r, gg, b, g.uncovered(i));
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
            cairo_set_font_size(cr, 26);
            // The label stays upright even on a turned card, since the rotation ended with the
            // card's own restore.
            cairo_move_to(cr, c.position.x - 40, -c.position.y - 30);
            cairo_show_text(cr, label.empty() ? std::to_string(i).c_str() : label.c_str());
        }
        // Stock fan and discard pile.
        const int m = std::max(1, map.drawCardSize);
        for (int i = 0; i < m; ++i)
            card(cr, rules::LevelRules::fanX(i, m), -470, 0, 0.5, 0.5, 0.6, false);
        card(cr, 50, -470, 0, 0.97, 0.97, 0.94, true);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_font_size(cr, 40);
        cairo_move_to(cr, -340, -580);
        cairo_show_text(
            cr, ("Level " + std::to_string(level) + "  stock " + std::to_string(map.drawCardSize))
                    .c_str());
        cairo_restore(cr);
    }
    // The surface has its own reference and outlives the context, so it can still be saved.
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace levelgen
