/*
 * Registers the sticker pictures with a catalogue as drawing callbacks and paints them in layers.
 * A sticker's front is a white die-cut edge with a shadow, a patterned tile, the subject and a row
 * of rarity stars, while its back puts stripes and a question mark on the same edge. Pages and
 * levels count from 1 and sticker ids from 0, so the colour and level tables are read at one less
 * than the page or level. Each layer sets its own source and relies on the one before having left
 * no clip, dash or path behind.
 */
#include "tools/artgen/StickerPainter.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "tools/artgen/ArtCatalog.h"
#include "tools/artgen/Blur.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Shapes.h"
#include "tools/artgen/StickerInk.h"
#include "tools/artgen/StickerSubjects.h"

namespace artgen {

namespace {

// The rarity levels of a new album, by page and place (the game's table).
constexpr int kLevels[5][12] = {
    {1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 4}, {1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4},
    {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 5}, {1, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5},
    {1, 2, 2, 2, 3, 3, 4, 4, 5, 5, 5, 5},
};

constexpr double kInset = 7;  // the white die-cut edge
constexpr double kTile = 15;  // the coloured tile inside it
constexpr double kRadius = 30;

}  // namespace

// kind must be 1 to 5. It is used as an index unchecked, as are the page and level arguments of
// the next lookups.
Color StickerPainter::pageLight(int kind) {
    static const unsigned c[] = {0xffd3e6, 0xc9efff, 0xdff5c0, 0x8f86e8, 0xffe6a8};
    return Color::hex(c[kind - 1]);
}

Color StickerPainter::pageDeep(int kind) {
    static const unsigned c[] = {0xf26da6, 0x2f9fdc, 0x59b34a, 0x2a1f6e, 0xd9891c};
    return Color::hex(c[kind - 1]);
}

Color StickerPainter::rarity(int level) {
    static const unsigned c[] = {0xb9c3cf, 0x4cc46a, 0x3a8dff, 0xa55cf0, 0xffb71a};
    return Color::hex(c[level - 1]);
}

const char* StickerPainter::pageName(int kind) {
    static const char* n[] = {"Sweet Treats", "Ocean Friends", "Secret Garden", "Space Trip",
                              "Royal Treasure"};
    return n[kind - 1];
}

void StickerPainter::registerAll(ArtCatalog& catalog) {
    for (int k = 1; k <= 5; ++k) {
        // dir ends in the page number again, so it is a prefix and not just a folder: page 2 gives
        // "paster/2/2", and from it "paster/2/2ka1" and "paster/2/2back_1". The callbacks capture
        // the loop variables by value, so each keeps its own page, id and level.
        const std::string dir = "paster/" + std::to_string(k) + "/" + std::to_string(k);
        for (int id = 0; id < 12; ++id)
            catalog.add(dir + "ka" + std::to_string(id + 1), kSize, kSize,
                        [k, id](cairo_t* cr, int, int) { face(cr, k, id, kLevels[k - 1][id]); });
        for (int level = 1; level <= 5; ++level)
            catalog.add(dir + "back_" + std::to_string(level), kSize, kSize,
                        [k, level](cairo_t* cr, int, int) { back(cr, k, level); });
    }
    for (int level = 1; level <= 5; ++level) {
        catalog.add("paster/kuang_" + std::to_string(level), kSize, kSize,
                    [level](cairo_t* cr, int, int) { emptyFrame(cr, level); });
        catalog.add("paster/rarity_" + std::to_string(level), 96, 96,
                    [level](cairo_t* cr, int w, int h) { rarityBadge(cr, level, w, h); });
    }
}

void StickerPainter::rarityStars(cairo_t* cr, double cx, double cy, int level, double r) {
    const double step = r * 2.1;
    for (int i = 0; i < level; ++i) {
        // Dividing by 2.0 keeps the half steps that centre an even row. With r = 6.2 the step is
        // 13.02, so two stars sit at -6.51 and +6.51, three at -13.02, 0 and 13.02. Level 0 draws
        // nothing.
        const double x = cx + (i - (level - 1) / 2.0) * step;
        Shapes::star(cr, x, cy, r, r * 0.45, 5);
        Color::hex(0xffd23a).set(cr);
        cairo_fill_preserve(cr);
        StickerInk::line(cr, 1.4, Color::hex(0x7a4a00));
    }
}

// The white sticker edge with its soft shadow.
void StickerPainter::dieCut(cairo_t* cr, double w, double h) {
    // For a height of 176 the shadow spans y = 10 to 172 and the white edge 7 to 167, so the
    // shadow shows mainly below the sticker.
    Blur::paintBlurred(cr, static_cast<int>(w), static_cast<int>(h), 4, [&](cairo_t* l) {
        Shapes::roundedRect(l, kInset, kInset + 3, w - 2 * kInset, h - 2 * kInset, kRadius);
        cairo_set_source_rgba(l, 0, 0, 0, 0.35);
        cairo_fill(l);
    });
    Shapes::roundedRect(cr, kInset, kInset, w - 2 * kInset, h - 2 * kInset - 2, kRadius);
    Color::hex(0xffffff).set(cr);
    cairo_fill_preserve(cr);
    StickerInk::line(cr, 1.2, Color::hex(0xc9cfdb));
}

void StickerPainter::tile(cairo_t* cr, int kind, int level, double w, double h) {
    const double x = kTile, y = kTile, tw = w - 2 * kTile, th = h - 2 * kTile - 2;
    Shapes::roundedRect(cr, x, y, tw, th, kRadius - 8);
    Shapes::radialGradient(cr, w / 2, h * 0.42, w * 0.62, pageLight(kind).shade(0.35),
                           pageLight(kind).shade(-0.12));
    // Only the last source set before the fill counts, so on page 4 this gradient replaces the one
    // above.
    if (kind == 4) Shapes::radialGradient(cr, w / 2, h * 0.42, w * 0.62, pageLight(4), pageDeep(4));
    cairo_fill(cr);
    // A light pattern of the page: dots, bubbles, petals, stars, diamonds.
    cairo_save(cr);
    // The fill has cleared the path, so the tile's shape is laid again as a clip. For a width of
    // 176, odd rows are shifted by 10 and their last mark is centred at x = 161, right on the
    // tile's edge, where the clip cuts it.
    Shapes::roundedRect(cr, x, y, tw, th, kRadius - 8);
    cairo_clip(cr);
    const Color mark = kind == 4 ? Color::hex(0xffffff, 0.6) : Color::hex(0xffffff, 0.45);
    for (int i = 0; i < 16; ++i) {
        const double px = x + 10 + (i % 4) * (tw - 20) / 3 + ((i / 4) % 2) * 10;
        const double py = y + 10 + (i / 4) * (th - 20) / 3;
        mark.set(cr);
        if (kind == 4)
            StickerInk::twinkle(cr, px, py, 3.5, mark);
        else {
            Shapes::circle(cr, px, py, kind == 2 ? 4 : 3);
            if (kind == 2) {
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
            } else {
                cairo_fill(cr);
            }
        }
    }
    // The clip ends before the rim is stroked. The rim is centred on the tile's edge and would
    // otherwise lose its outer half.
    cairo_restore(cr);
    // The rim tells the rarity; the rarest get a glow and sparkles.
    Shapes::roundedRect(cr, x, y, tw, th, kRadius - 8);
    StickerInk::line(cr, level >= 4 ? 5 : 4, rarity(level));
    if (level == 5) {
        for (auto [sx, sy] : {std::pair{x + 12.0, y + 12.0}, std::pair{x + tw - 12, y + 14.0},
                              std::pair{x + tw - 14, y + th - 30}})
            StickerInk::twinkle(cr, sx, sy, 8, Color::hex(0xfff3b0));
    }
}

void StickerPainter::face(cairo_t* cr, int kind, int id, int level) {
    const double w = kSize, h = kSize;
    dieCut(cr, w, h);
    tile(cr, kind, level, w, h);
    cairo_save(cr);
    // Subjects are drawn around (0, 0) in a box of -50 to 50. At a scale of 1.22 that is 122
    // across, from x = 27 to 149, inside the tile's 15 to 161. The restore brings back sticker
    // coordinates for the pill and stars.
    cairo_translate(cr, w / 2, h * 0.45);
    cairo_scale(cr, 1.22, 1.22);
    StickerSubjects::draw(cr, kind, id);
    cairo_restore(cr);
    // The rarity stars on a little pill at the foot of the tile.
    const double pw = 16 + level * 15;
    Shapes::roundedRect(cr, w / 2 - pw / 2, h - kTile - 24, pw, 18, 9);
    Color::hex(0x3b2440, 0.55).set(cr);
    cairo_fill(cr);
    rarityStars(cr, w / 2, h - kTile - 15, level, 6.2);
}

void StickerPainter::back(cairo_t* cr, int kind, int level) {
    const double w = kSize, h = kSize;
    dieCut(cr, w, h);
    const double x = kTile, y = kTile, tw = w - 2 * kTile, th = h - 2 * kTile - 2;
    Shapes::roundedRect(cr, x, y, tw, th, kRadius - 8);
    Shapes::radialGradient(cr, w / 2, h / 2, w * 0.6, pageDeep(kind).shade(0.25),
                           pageDeep(kind).shade(-0.3));
    cairo_fill(cr);
    cairo_save(cr);
    Shapes::roundedRect(cr, x, y, tw, th, kRadius - 8);
    cairo_clip(cr);
    // Each stripe runs down at 45 degrees over the full height. Starting at x = -176 lets the
    // first ones reach the lower left corner. All share one path and are stroked once, cut to the
    // tile by the clip.
    for (int i = -8; i < 8; ++i) {
        cairo_move_to(cr, i * 22, 0);
        cairo_line_to(cr, i * 22 + h, h);
    }
    StickerInk::line(cr, 6, Color::hex(0xffffff, 0.12));
    cairo_restore(cr);
    Shapes::circle(cr, w / 2, h * 0.44, 38);
    Color::hex(0xffffff, 0.2).set(cr);
    cairo_fill(cr);
    Lettering::centred(cr, "?", w / 2, h * 0.44, 56, Font::SansBold, Color::hex(0xffffff),
                       StickerInk::outline(), 5);
    Shapes::roundedRect(cr, x, y, tw, th, kRadius - 8);
    StickerInk::line(cr, level >= 4 ? 5 : 4, rarity(level));
    rarityStars(cr, w / 2, h - kTile - 17, level, 7);
}

void StickerPainter::emptyFrame(cairo_t* cr, int level) {
    const double w = kSize, h = kSize;
    Shapes::roundedRect(cr, kInset + 2, kInset + 2, w - 2 * kInset - 4, h - 2 * kInset - 4,
                        kRadius);
    Color::hex(0xffffff, 0.35).set(cr);
    cairo_fill_preserve(cr);
    const double dash[] = {10, 7};
    cairo_set_dash(cr, dash, 2, 0);
    StickerInk::line(cr, 4, rarity(level).shade(-0.15));
    // StickerInk::line does not touch the dash, so it has to be switched off here or the outlines
    // of the stars would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
    Lettering::centred(cr, "?", w / 2, h * 0.44, 60, Font::SansBold,
                       rarity(level).shade(-0.2).withAlpha(0.55));
    rarityStars(cr, w / 2, h - kTile - 20, level, 7);
}

// A sticker of one rarity, for recycling's count of spares by level.
void StickerPainter::rarityBadge(cairo_t* cr, int level, double w, double h) {
    // The box is 10 shorter than the picture, not 8, which leaves a little more room at the foot.
    // The coloured plate inside keeps a white border of 6 on all sides.
    Shapes::roundedRect(cr, 4, 4, w - 8, h - 10, 18);
    Color::hex(0xffffff).set(cr);
    cairo_fill(cr);
    Shapes::roundedRect(cr, 10, 10, w - 20, h - 22, 13);
    Shapes::verticalGradient(cr, 10, h - 12, rarity(level).shade(0.3), rarity(level).shade(-0.2));
    cairo_fill(cr);
    Shapes::star(cr, w / 2, h * 0.4, 22, 10, 5);
    Color::hex(0xffffff, 0.9).set(cr);
    cairo_fill(cr);
    rarityStars(cr, w / 2, h - 24, level, 5.5);
}

// Any kind other than 1 to 4 is drawn as page 5. The save and restore undo what a subject does to
// the transform, clip and line settings, but cairo does not keep the path in that state, so it is
// cleared separately.
void StickerSubjects::draw(cairo_t* cr, int kind, int id) {
    cairo_save(cr);
    switch (kind) {
        case 1:
            sweets(cr, id);
            break;
        case 2:
            ocean(cr, id);
            break;
        case 3:
            garden(cr, id);
            break;
        case 4:
            space(cr, id);
            break;
        default:
            treasure(cr, id);
            break;
    }
    cairo_restore(cr);
    cairo_new_path(cr);
}

}  // namespace artgen
