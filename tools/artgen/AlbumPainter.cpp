/*
 * Paints the sticker album's pictures with cairo and enters them in the catalog under "paster/"
 * paths. registerAll pairs each path and pixel size with a lambda, so nothing is drawn until that
 * lambda is called with a context and a size. The painters keep no state between calls and share
 * just the context, so layers go down back to front, and dash patterns and transforms are undone
 * by the painter that set them. Scattered decoration comes from an Rng seeded inside the painter
 * that uses it, so one picture's draws cannot shift another's.
 */
#include "tools/artgen/AlbumPainter.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "tools/artgen/ArtCatalog.h"
#include "tools/artgen/Blur.h"
#include "tools/artgen/ButtonBase.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Rng.h"
#include "tools/artgen/Shapes.h"
#include "tools/artgen/StickerInk.h"
#include "tools/artgen/StickerPainter.h"
#include "tools/artgen/StickerSubjects.h"

namespace artgen {

namespace {

using I = StickerInk;
const Color kPlum = Color::hex(0x3b1a66);
const Color kWhite = Color::hex(0xffffff);

// Pack colours by level 0..4: mint, sky, violet, orange, gold.
Color packColour(int level) {
    // The level indexes this table without a check, so it must stay within 0 to 4; the pack loop
    // in registerAll keeps to that range.
    static const unsigned c[] = {0x2ec4a0, 0x3a8dff, 0x9b5cf0, 0xff8a2a, 0xf5b800};
    return Color::hex(c[level]);
}

// Here w and h are the size of the blur layer, while x, y, bw, bh and r describe the shape that
// casts the shadow. The shape is drawn 4 px lower than asked, so call this before painting the
// object itself. For the 680x1180 page the shadow ends at y = 12 + 1162 = 1174 and the paper's rim
// at 1170, which leaves a thin soft edge below.
void softShadow(cairo_t* cr, double w, double h, double x, double y, double bw, double bh,
                double r) {
    Blur::paintBlurred(cr, static_cast<int>(w), static_cast<int>(h), 5, [&](cairo_t* l) {
        Shapes::roundedRect(l, x, y + 4, bw, bh, r);
        cairo_set_source_rgba(l, 0, 0, 0, 0.35);
        cairo_fill(l);
    });
}

}  // namespace

// Each add throws on a path that is already taken, so these paths must differ from one another and
// from those of the other painters.
void AlbumPainter::registerAll(ArtCatalog& catalog) {
    catalog.add("paster/album_bg", 720, 1280,
                [](cairo_t* cr, int w, int h) { albumBackground(cr, w, h); });
    // Pages count from 1, packs further down from 0. The lambdas capture the number by value
    // because they run after the loop variable is gone.
    for (int k = 1; k <= 5; ++k) {
        const std::string ks = std::to_string(k);
        catalog.add("paster/group_" + ks, 640, 120,
                    [k](cairo_t* cr, int w, int h) { pageBanner(cr, k, w, h); });
        catalog.add("paster/title_" + ks, 480, 100,
                    [k](cairo_t* cr, int w, int h) { pageTitle(cr, k, w, h); });
        catalog.add("paster/page_bg_" + ks, 680, 1180,
                    [k](cairo_t* cr, int w, int h) { pagePaper(cr, k, w, h); });
    }
    catalog.add("paster/xiang", 170, 146,
                [](cairo_t* cr, int w, int h) { chest(cr, false, w, h); });
    catalog.add("paster/xiang_open", 170, 146,
                [](cairo_t* cr, int w, int h) { chest(cr, true, w, h); });
    catalog.add("paster/guang", 250, 250, [](cairo_t* cr, int w, int h) {
        Shapes::glow(cr, w / 2.0, h / 2.0, w / 2.0, Color::hex(0xfff3b0, 0.9));
        for (int i = 0; i < 12; ++i) {
            // Twelve rays at steps of pi/6 fill the circle. Each is 0.2 rad wide against a step of
            // about 0.52, so the gaps are wider than the rays.
            const double a = i * M_PI / 6;
            // Starting at the centre makes cairo_arc add a straight line out to the rim, which
            // turns each arc into a closed wedge. The wedges pile up in one path and are filled
            // together after the loop.
            cairo_move_to(cr, w / 2.0, h / 2.0);
            cairo_arc(cr, w / 2.0, h / 2.0, w / 2.0, a - 0.1, a + 0.1);
            cairo_close_path(cr);
        }
        Shapes::radialGradient(cr, w / 2.0, h / 2.0, w / 2.0, Color::hex(0xffffff, 0.7),
                               Color::hex(0xffe14d, 0));
        cairo_fill(cr);
    });
    for (int level = 0; level < 5; ++level) {
        const std::string ls = std::to_string(level);
        catalog.add("paster/pack_" + ls, 300, 380,
                    [level](cairo_t* cr, int w, int h) { pack(cr, level, false, w, h); });
        catalog.add("paster/pack_torn_" + ls, 300, 380,
                    [level](cairo_t* cr, int w, int h) { pack(cr, level, true, w, h); });
    }
    catalog.add("paster/new", 76, 40, [](cairo_t* cr, int w, int h) {
        // The radius is half the pill's height, 34 / 2 = 17 at this size, which makes both ends
        // full half circles.
        Shapes::roundedRect(cr, 2, 2, w - 4, h - 6, (h - 6) / 2.0);
        Shapes::verticalGradient(cr, 2, h - 4, Color::hex(0xff5a6e), Color::hex(0xd8163a));
        cairo_fill_preserve(cr);
        I::line(cr, 2, kWhite);
        Lettering::centred(cr, "NEW", w / 2.0, h / 2.0 - 1, 18, Font::SansBold, kWhite);
    });
    catalog.add("paster/badge", 56, 56, [](cairo_t* cr, int w, int h) {
        Shapes::circle(cr, w / 2.0, h / 2.0, w / 2.0 - 3);
        Shapes::verticalGradient(cr, 0, h, Color::hex(0xff5a6e), Color::hex(0xd8163a));
        cairo_fill_preserve(cr);
        I::line(cr, 3, kWhite);
    });
    catalog.add("paster/bar_bg", 400, 30, [](cairo_t* cr, int w, int h) { pill(cr, w, h, false); });
    // The fill is 8 px smaller than bar_bg in both directions, so when centred on it the fill
    // leaves a 4 px border all round.
    catalog.add("paster/bar_fill", 392, 22,
                [](cairo_t* cr, int w, int h) { pill(cr, w, h, true); });
    catalog.add("paster/complete_bg", 640, 110,
                [](cairo_t* cr, int w, int h) { prizeStrip(cr, false, w, h); });
    catalog.add("paster/complete_done", 640, 110,
                [](cairo_t* cr, int w, int h) { prizeStrip(cr, true, w, h); });
    catalog.add("paster/recycle_btn", 360, 90,
                [](cairo_t* cr, int w, int h) { recycleButton(cr, w, h); });
    catalog.add("paster/info_btn", 72, 72, [](cairo_t* cr, int w, int h) {
        ButtonBase::round(cr, w / 2.0, h / 2.0 - 1, w / 2.0 - 2, Color::hex(0x2f8cff));
        Lettering::centred(cr, "?", w / 2.0, h / 2.0 - 1, 38, Font::SansBold, kWhite,
                           Color::hex(0x12408f), 3);
    });
    // One flat colour needs no detail, so a 4x4 picture can be stretched to any size without
    // visible loss.
    catalog.add("paster/lock_bg", 4, 4, [](cairo_t* cr, int, int) {
        Color::hex(0x24123f, 0.94).set(cr);
        cairo_paint(cr);
    });
    catalog.add("paster/padlock", 160, 190, [](cairo_t* cr, int w, int h) { padlock(cr, w, h); });
}

void AlbumPainter::albumBackground(cairo_t* cr, double w, double h) {
    Shapes::verticalGradient(cr, 0, h, Color::hex(0x6b3fc4), Color::hex(0xe06aa8));
    cairo_paint(cr);
    Rng rng(1414);
    for (int i = 0; i < 70; ++i) {
        // Every shape takes five numbers from the generator in a fixed order: x, y, r, shape,
        // opacity. Adding, dropping or reordering a draw changes all the shapes that follow.
        const double x = rng.uniform(0, w), y = rng.uniform(0, h), r = rng.uniform(5, 14);
        // The cast cuts 0..3 down to 0, 1 or 2, and the final else also takes anything above 1.
        const int shape = static_cast<int>(rng.uniform(0, 3));
        const Color c = Color::hex(0xffffff, rng.uniform(0.06, 0.16));
        if (shape == 0) {
            Shapes::star(cr, x, y, r, r * 0.45, 5);
            c.set(cr);
            cairo_fill(cr);
        } else if (shape == 1) {
            Shapes::circle(cr, x, y, r * 0.6);
            c.set(cr);
            cairo_fill(cr);
        } else {
            I::twinkle(cr, x, y, r, c);
        }
    }
    // A softer band behind the page list.
    Shapes::roundedRect(cr, 24, 300, w - 48, 700, 36);
    Color::hex(0xffffff, 0.12).set(cr);
    cairo_fill(cr);
}

// Two nested plates make the frame. At 640x120 the white one covers y 3 to 115 and the coloured
// one 9 to 109, so 6 px of white show on every side; the corner radius shrinks with it, from 26 to
// 21.
void AlbumPainter::pageBanner(cairo_t* cr, int kind, double w, double h) {
    const Color light = StickerPainter::pageLight(kind), deep = StickerPainter::pageDeep(kind);
    Shapes::roundedRect(cr, 3, 3, w - 6, h - 8, 26);
    kWhite.set(cr);
    cairo_fill(cr);
    Shapes::roundedRect(cr, 9, 9, w - 18, h - 20, 21);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    deep.addStop(p, 0);
    (kind == 4 ? light : light.shade(-0.1)).addStop(p, 1);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern after cairo_set_source, so ours can be
    // dropped before the fill.
    cairo_pattern_destroy(p);
    cairo_fill(cr);
    Shapes::gloss(cr, 9, 9, w - 18, h - 20, 21, 0.25);
    // The page's rarest sticker as its cover, in a white medallion.
    Shapes::circle(cr, 66, h / 2 - 2, 46);
    kWhite.set(cr);
    cairo_fill_preserve(cr);
    I::line(cr, 3, deep.shade(-0.3));
    // The sticker is drawn around the origin, so the origin is moved to the medallion's centre
    // first and scaled second. In the other order the offset of 66 would shrink to about 51.
    cairo_save(cr);
    cairo_translate(cr, 66, h / 2 - 2);
    cairo_scale(cr, 0.78, 0.78);
    StickerSubjects::draw(cr, kind, 11);
    cairo_restore(cr);
    cairo_save(cr);
    // The current path is not part of what cairo_save and cairo_restore keep, so leftovers from
    // the sticker would otherwise be stroked along with the name.
    cairo_new_path(cr);
    Lettering::leftPath(cr, StickerPainter::pageName(kind), 128, 38, 30, Font::SansBold);
    kPlum.withAlpha(0.9).set(cr);
    // The stroke straddles the letter outline and the white fill then covers its inner half, so a
    // width of 6 shows as a 3 px rim. Filling first would eat into the letters instead.
    cairo_set_line_width(cr, 6);
    // Round joins keep sharp letter corners from growing long spikes.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    kWhite.set(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    Lettering::leftPath(cr, "Page " + std::to_string(kind), 128, 84, 20, Font::SansBold);
    kWhite.withAlpha(0.9).set(cr);
    cairo_fill(cr);
}

// Draws a ribbon: two notched tails first, then the band over their inner ends. At 480x100 the
// left tail runs from x = 0 to 57.6 and the band starts at 36, so about 22 px of the tail are
// tucked behind it.
void AlbumPainter::pageTitle(cairo_t* cr, int kind, double w, double h) {
    const Color deep = StickerPainter::pageDeep(kind);
    const double fold = 36;
    for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? 0 : w;
        // dir mirrors the offsets, so both tails come from the same five points. They stay in one
        // path and share the fill after the loop.
        const double dir = side == 0 ? 1 : -1;
        cairo_move_to(cr, x, h * 0.3);
        cairo_line_to(cr, x + dir * fold * 1.6, h * 0.3);
        cairo_line_to(cr, x + dir * fold * 1.6, h - 6);
        cairo_line_to(cr, x, h - 6);
        // This point, drawn inwards by 0.55 * 36 = 19.8 px, cuts the swallowtail notch into the
        // outer edge.
        cairo_line_to(cr, x + dir * fold * 0.55, h * 0.64);
        cairo_close_path(cr);
    }
    deep.shade(-0.35).set(cr);
    cairo_fill(cr);
    Shapes::roundedRect(cr, fold, 4, w - 2 * fold, h * 0.74, 14);
    Shapes::verticalGradient(cr, 4, h * 0.78, deep.shade(0.25), deep.shade(-0.12));
    cairo_fill_preserve(cr);
    I::line(cr, 2.5, deep.shade(-0.5));
    Shapes::gloss(cr, fold, 4, w - 2 * fold, h * 0.74, 14, 0.4);
    Lettering::centred(cr, StickerPainter::pageName(kind), w / 2, h * 0.4, 38, Font::SansBold,
                       kWhite, deep.shade(-0.55), 5);
}

// Layers from back to front: shadow, deep rim, pale paper, faint twinkles, stitching. The rim
// starts at 6 and the paper at 16, so 10 px of the page's deep colour frame the paper on all
// sides.
void AlbumPainter::pagePaper(cairo_t* cr, int kind, double w, double h) {
    const Color light = StickerPainter::pageLight(kind), deep = StickerPainter::pageDeep(kind);
    softShadow(cr, w, h, 8, 8, w - 16, h - 18, 30);
    Shapes::roundedRect(cr, 6, 6, w - 12, h - 16, 30);
    deep.set(cr);
    cairo_fill(cr);
    Shapes::roundedRect(cr, 16, 16, w - 32, h - 36, 22);
    Shapes::verticalGradient(cr, 16, h, Color::hex(0xfffaf0), light.shade(0.55));
    cairo_fill(cr);
    // Twinkle centres come within 4 px of the paper's edge, and at the bottom right up to it, so
    // without the clip their arms could spill onto the rim. The restore below lifts the clip
    // again.
    cairo_save(cr);
    Shapes::roundedRect(cr, 16, 16, w - 32, h - 36, 22);
    cairo_clip(cr);
    // Adding the page number gives each page its own scatter.
    Rng rng(900 + kind);
    for (int i = 0; i < 40; ++i) {
        const double x = rng.uniform(20, w - 20), y = rng.uniform(20, h - 20);
        I::twinkle(cr, x, y, rng.uniform(5, 10), deep.withAlpha(0.12));
    }
    cairo_restore(cr);
    // Photo corners where the stickers sit, and a stitched edge.
    const double dash[] = {8, 6};
    // The dash pattern stays on the context until it is changed, hence the reset after the stroke;
    // without it, later lines would be dashed too.
    cairo_set_dash(cr, dash, 2, 0);
    Shapes::roundedRect(cr, 28, 28, w - 56, h - 60, 16);
    I::line(cr, 2.4, deep.withAlpha(0.45));
    cairo_set_dash(cr, nullptr, 0, 0);
}

// The lid and, when open, the stickers are painted before the box so that its front hides their
// lower parts. At 170x146 the box runs from y = 61.3 to 136 and from x = 14 to 156.
void AlbumPainter::chest(cairo_t* cr, bool open, double w, double h) {
    const Color body = Color::hex(0x8a4fd6), trim = Color::hex(0xf5c542);
    const double x = 14, bw = w - 28, top = h * 0.42, bottom = h - 10;
    if (open) {
        Shapes::glow(cr, w / 2, top, w * 0.5, Color::hex(0xfff3b0, 0.9));
        // The lid thrown back.
        cairo_move_to(cr, x + 6, top - 4);
        cairo_line_to(cr, x + 18, 8);
        cairo_line_to(cr, x + bw - 18, 8);
        cairo_line_to(cr, x + bw - 6, top - 4);
        cairo_close_path(cr);
        I::ink(cr, body.shade(-0.2));
        cairo_move_to(cr, x + 18, 8);
        cairo_line_to(cr, x + bw - 18, 8);
        I::line(cr, 5, trim);
        // Stickers peeking out.
        for (int i = 0; i < 3; ++i) {
            cairo_save(cr);
            // For i = 0, 1, 2 the cards stand at -32, 0 and +32 px and tilt by -0.3, 0 and 0.3
            // rad, a fan that opens upwards with the middle card 10 px higher. The outer ones
            // reach about 10 px below the box's top edge, which the box covers later.
            cairo_translate(cr, w / 2 + (i - 1) * 32, top - 6 - (i == 1 ? 10 : 0));
            cairo_rotate(cr, (i - 1) * 0.3);
            Shapes::roundedRect(cr, -16, -18, 32, 34, 6);
            I::ink(cr, kWhite, 2);
            Shapes::roundedRect(cr, -12, -14, 24, 26, 4);
            StickerPainter::rarity(3 + i).set(cr);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    } else {
        cairo_move_to(cr, x, top + 4);
        cairo_curve_to(cr, x, 10, x + bw, 10, x + bw, top + 4);
        cairo_close_path(cr);
        I::inkShaded(cr, body, 10, top);
        cairo_move_to(cr, w / 2 - 9, 14);
        cairo_line_to(cr, w / 2 - 9, top);
        cairo_move_to(cr, w / 2 + 9, 14);
        cairo_line_to(cr, w / 2 + 9, top);
        I::line(cr, 5, trim);
    }
    // Both branches leave the lower edge to this box; the closed lid reaches 4 px below top so
    // that no gap shows at the seam.
    Shapes::roundedRect(cr, x, top, bw, bottom - top, 8);
    I::inkShaded(cr, body, top, bottom);
    cairo_rectangle(cr, x, top, bw, 12);
    I::ink(cr, trim);
    for (double cx : {x + 18, x + bw - 18}) {
        cairo_rectangle(cr, cx - 6, top, 12, bottom - top);
        I::ink(cr, trim, 2);
    }
    Shapes::star(cr, w / 2, top + (bottom - top) * 0.58, 20, 9, 5);
    I::ink(cr, Color::hex(0xffe14d), 2.4);
    if (!open) Shapes::gloss(cr, x, top, bw, bottom - top, 8, 0.3);
}

// The intact and the torn pack share one layout and differ in where the wrapper starts. At 300x380
// that is y0 = 18 when intact and tear = 62 when torn, while the front keeps its place, so the two
// pictures line up when one replaces the other.
void AlbumPainter::pack(cairo_t* cr, int level, bool torn, double w, double h) {
    const Color c = packColour(level);
    const double x = 26, pw = w - 52, y0 = 18, y1 = h - 18;
    const double tear = y0 + 44;
    // Leaves the closed outline as the current path for the caller to fill and stroke. The top
    // edge runs left to right and the bottom edge right to left, which keeps the outline from
    // crossing itself.
    auto body = [&](double top) {
        cairo_new_path(cr);
        // Crimped ends: a zigzag along the top (or the tear) and the bottom.
        const int teeth = 12;
        cairo_move_to(cr, x, top);
        for (int i = 0; i < teeth; ++i) {
            const double tx = x + (i + 0.5) * pw / teeth;
            // An intact top has even teeth that rise 8 px. A torn one cuts down into the pack by
            // 10 * ((i * 7) % 3), which gives 0, 10, 20, 0, 10, 20 and so on: ragged, yet the same
            // on every run.
            cairo_line_to(cr, tx, top + (torn && top > y0 ? 10 * ((i * 7) % 3) : -8));
            cairo_line_to(cr, x + (i + 1) * pw / teeth, top);
        }
        cairo_line_to(cr, x + pw, y1);
        for (int i = teeth - 1; i >= 0; --i) {
            cairo_line_to(cr, x + (i + 0.5) * pw / teeth, y1 + 8);
            cairo_line_to(cr, x + i * pw / teeth, y1);
        }
        cairo_close_path(cr);
    };
    // The shadow sits 8 px lower than the wrapper and is painted first. Its plain rounded top is
    // good enough because the blur hides the missing teeth.
    Blur::paintBlurred(cr, static_cast<int>(w), static_cast<int>(h), 6, [&](cairo_t* l) {
        const double top = torn ? tear : y0;
        Shapes::roundedRect(l, x, top + 8, pw, y1 - top, 12);
        cairo_set_source_rgba(l, 0, 0, 0, 0.4);
        cairo_fill(l);
    });
    body(torn ? tear : y0);
    cairo_pattern_t* foil = cairo_pattern_create_linear(x, 0, x + pw, 0);
    c.shade(-0.2).addStop(foil, 0);
    c.shade(0.35).addStop(foil, 0.35);
    c.addStop(foil, 0.6);
    c.shade(-0.3).addStop(foil, 1);
    cairo_set_source(cr, foil);
    cairo_pattern_destroy(foil);
    // The path is kept so that the outline below follows the very same teeth.
    cairo_fill_preserve(cr);
    I::line(cr, 3, c.shade(-0.55));
    if (torn) {
        Shapes::glow(cr, w / 2, tear, pw * 0.45, Color::hex(0xffffff, 0.9));
    } else {
        // The dashed line marks the height at which the torn version begins.
        cairo_move_to(cr, x + 6, tear);
        cairo_line_to(cr, x + pw - 6, tear);
        const double dash[] = {6, 5};
        cairo_set_dash(cr, dash, 2, 0);
        I::line(cr, 2, Color::hex(0xffffff, 0.7));
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    // The front: a fan of sticker cards and the pack's size.
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, w / 2 + (i - 1) * 40, h * 0.46 + std::abs(i - 1) * 8);
        cairo_rotate(cr, (i - 1) * 0.28);
        Shapes::roundedRect(cr, -34, -40, 68, 76, 12);
        I::ink(cr, kWhite, 2.4);
        Shapes::roundedRect(cr, -27, -33, 54, 62, 8);
        // The modulo wraps the page number into 1 to 5, so a pack shows three different page
        // colours. Level 4 gives pages 5, 1 and 2.
        StickerPainter::pageDeep(1 + (i + level) % 5).set(cr);
        cairo_fill(cr);
        Lettering::centred(cr, "?", 0, -2, 34, Font::SansBold, kWhite);
        cairo_restore(cr);
    }
    Shapes::star(cr, x + pw - 30, y0 + 84, 30, 16, 8);
    I::ink(cr, Color::hex(0xffe14d), 2.4);
    // The number printed in the star is 3, 5, 7, 9 or 11 for levels 0 to 4. It is part of the
    // picture, so a change of pack size needs the picture drawn again.
    Lettering::centred(cr, std::to_string(3 + 2 * level), x + pw - 30, y0 + 84, 22, Font::SansBold,
                       Color::hex(0x7a2a00));
    Lettering::centred(cr, "STICKERS", w / 2, h * 0.72, 36, Font::SansBold, kWhite, c.shade(-0.6),
                       5);
    // Levels count from 0 but stars from 1, so level 0 shows one star.
    StickerPainter::rarityStars(cr, w / 2, h * 0.82, level + 1, 9);
    Shapes::gloss(cr, x, y0 + 50, pw, (y1 - y0) * 0.35, 12, 0.18);
}

// Both states share the frame, the gold panel and the trophy; paid selects the text and the mark
// at the right. The amount is written out in both branches, so change them together.
void AlbumPainter::prizeStrip(cairo_t* cr, bool paid, double w, double h) {
    Shapes::roundedRect(cr, 3, 3, w - 6, h - 8, 28);
    kWhite.set(cr);
    cairo_fill(cr);
    Shapes::roundedRect(cr, 9, 9, w - 18, h - 20, 22);
    Shapes::verticalGradient(cr, 9, h - 11, Color::hex(0xffe27a), Color::hex(0xf5a623));
    cairo_fill(cr);
    Shapes::gloss(cr, 9, 9, w - 18, h - 20, 22, 0.3);
    // A trophy at the left.
    cairo_save(cr);
    cairo_translate(cr, 62, h / 2 - 2);
    cairo_scale(cr, 0.8, 0.8);
    StickerSubjects::draw(cr, 5, 7);
    cairo_restore(cr);
    // Text starts at x = 128, clear of the trophy. The brown stroke goes under the white fill, so
    // half of its 5 px width remains as a rim.
    auto left = [&](const std::string& s, double y, double size) {
        cairo_new_path(cr);
        Lettering::leftPath(cr, s, 128, y, size, Font::SansBold);
        Color::hex(0x8a4a00).set(cr);
        cairo_set_line_width(cr, 5);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        kWhite.set(cr);
        cairo_fill(cr);
    };
    if (paid) {
        left("Album complete!", 40, 30);
        left("1,000,000 coins collected", 78, 22);
        Shapes::circle(cr, w - 56, h / 2 - 2, 28);
        I::ink(cr, Color::hex(0x35c24a), 3);
        // Relative to the disc's centre the tick runs through (-14, 0), (-4, 10) and (14, -10),
        // well inside the radius of 28.
        cairo_move_to(cr, w - 70, h / 2 - 2);
        cairo_line_to(cr, w - 60, h / 2 + 8);
        cairo_line_to(cr, w - 42, h / 2 - 12);
        I::line(cr, 6, kWhite);
    } else {
        left("Fill the album:", 34, 26);
        Icons::coin(cr, w - 196, 34, 15);
        cairo_new_path(cr);
        // The coin is centred at w - 196 with a size of 15, and the amount begins 22 px to the
        // right of that centre; move the two together.
        Lettering::leftPath(cr, "1,000,000", w - 174, 34, 28, Font::SansBold);
        Color::hex(0x8a4a00).set(cr);
        cairo_set_line_width(cr, 5);
        cairo_stroke_preserve(cr);
        Color::hex(0xfff6c2).set(cr);
        cairo_fill(cr);
    }
}

void AlbumPainter::recycleButton(cairo_t* cr, double w, double h) {
    ButtonBase::rect(cr, 4, 4, w - 8, h - 10, 28, Color::hex(0x35c24a));
    // Two arrows chasing round.
    const double cx = 58, cy = h / 2 - 4, r = 20;
    for (int k = 0; k < 2; ++k) {
        // Each arc covers pi - 0.6, about 2.54 rad, and the second starts half a turn later. The
        // 0.6 rad left between them makes room for the arrowheads.
        const double a0 = k * M_PI + 0.3, a1 = a0 + M_PI - 0.6;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, a0, a1);
        I::line(cr, 6, kWhite);
        const double ax = cx + r * std::cos(a1), ay = cy + r * std::sin(a1);
        // (tx, ty) is the unit tangent at the arc's end, pointing the way the arc was drawn. The
        // tip lies 10 px ahead along it and the base corners 8 px to either side, so the head
        // turns with a1.
        const double tx = -std::sin(a1), ty = std::cos(a1);
        cairo_move_to(cr, ax + tx * 10, ay + ty * 10);
        cairo_line_to(cr, ax - ty * 8, ay + tx * 8);
        cairo_line_to(cr, ax + ty * 8, ay - tx * 8);
        cairo_close_path(cr);
        kWhite.set(cr);
        cairo_fill(cr);
    }
    // The label is centred 28 px right of the middle to balance the arrows on the left.
    Lettering::centred(cr, "Recycle", w / 2 + 28, cy, 34, Font::SansBold, kWhite,
                       Color::hex(0x1f6a2a), 4);
}

void AlbumPainter::padlock(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    // Cairo's y axis points down, so the angles from pi to 2 pi run over the top from left to
    // right.
    cairo_arc(cr, w / 2, h * 0.4, w * 0.28, M_PI, 2 * M_PI);
    cairo_line_to(cr, w / 2 + w * 0.28, h * 0.5);
    I::line(cr, 20, I::outline());
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h * 0.4, w * 0.28, M_PI, 2 * M_PI);
    cairo_line_to(cr, w / 2 + w * 0.28, h * 0.5);
    cairo_move_to(cr, w / 2 - w * 0.28, h * 0.4);
    cairo_line_to(cr, w / 2 - w * 0.28, h * 0.5);
    I::line(cr, 13, Color::hex(0xc9d2e0));
    // The body comes after the shackle and starts at 0.46 h, above the legs' ends at 0.5 h, so it
    // hides where they stop.
    Shapes::roundedRect(cr, 14, h * 0.46, w - 28, h * 0.5, 18);
    Shapes::verticalGradient(cr, h * 0.46, h * 0.96, Color::hex(0xffe27a), Color::hex(0xe8a317));
    cairo_fill_preserve(cr);
    I::line(cr, 4);
    Shapes::circle(cr, w / 2, h * 0.66, 12);
    I::outline().set(cr);
    cairo_fill(cr);
    // The slot starts inside the circle above it, so the two fills join into one keyhole.
    cairo_rectangle(cr, w / 2 - 5, h * 0.68, 10, 22);
    cairo_fill(cr);
    Shapes::gloss(cr, 14, h * 0.46, w - 28, h * 0.5, 18, 0.35);
}

// Both bars use a radius of half their height, which rounds the ends fully: 14 px for the 30 px
// track and 10 px for the 22 px fill. The fill gets a highlight strip in its upper half, the track
// a pale border.
void AlbumPainter::pill(cairo_t* cr, double w, double h, bool fill) {
    Shapes::roundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
    if (fill) {
        Shapes::verticalGradient(cr, 0, h, Color::hex(0x9cf06a), Color::hex(0x35b84a));
        cairo_fill(cr);
        Shapes::roundedRect(cr, 4, 3, w - 8, (h - 4) * 0.4, (h - 4) * 0.2);
        Color::hex(0xffffff, 0.45).set(cr);
        cairo_fill(cr);
    } else {
        Color::hex(0x2a1846, 0.75).set(cr);
        cairo_fill_preserve(cr);
        I::line(cr, 2, Color::hex(0xffffff, 0.8));
    }
}

}  // namespace artgen
