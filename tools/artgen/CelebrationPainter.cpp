/*
 * Draws reward pictures: ribbon banners with lettering, streamers, a firework burst, a gift box
 * with a play badge and a treasure chest. Registration binds names to sizes and callbacks, and
 * variants share one method through an argument such as the text, the seed or the open flag.
 * Pictures are painted back to front, so moving a block changes what covers what. Some outlines
 * set no line width and rely on the one left by an earlier stroke.
 */
#include "tools/artgen/CelebrationPainter.h"

#include <cmath>
#include <initializer_list>

#include "tools/artgen/ArtCatalog.h"
#include "tools/artgen/EffectPainter.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Rng.h"
#include "tools/artgen/Shapes.h"

namespace artgen {

namespace {
// The code below picks colours with % 6, so the number of entries and that divisor must change
// together.
const Color kRibbons[] = {Color::hex(0xff4d5e), Color::hex(0xffc83d), Color::hex(0x4cd964),
                          Color::hex(0x2fa8ff), Color::hex(0xb36bff), Color::hex(0xff7ac8)};
}  // namespace

void CelebrationPainter::registerAll(ArtCatalog& catalog) {
    catalog.add("Prefabs/bringToolBg", 600, 240, [](cairo_t* cr, int w, int h) {
        banner(cr, w, h, "Win Streak!", Color::hex(0xff7a1f));
    });
    catalog.add("ui/level_complete", 620, 230, [](cairo_t* cr, int w, int h) {
        banner(cr, w, h, "Level Complete!", Color::hex(0xd11f3b));
    });
    catalog.add("fx/caidai1", 240, 480, [](cairo_t* cr, int w, int h) { ribbons(cr, w, h, 1); });
    catalog.add("fx/caidai2", 240, 480, [](cairo_t* cr, int w, int h) { ribbons(cr, w, h, 2); });
    catalog.add("fx/firework", 256, 256, [](cairo_t* cr, int w, int h) { firework(cr, w, h); });
    catalog.add("ui/adbox", 140, 140, [](cairo_t* cr, int w, int h) { videoBox(cr, w, h); });
    catalog.add("ui/chest_closed", 220, 200,
                [](cairo_t* cr, int w, int h) { chest(cr, false, w, h); });
    catalog.add("ui/chest_open", 220, 200,
                [](cairo_t* cr, int w, int h) { chest(cr, true, w, h); });
}

void CelebrationPainter::banner(cairo_t* cr, double w, double h, const char* text, Color band) {
    // At height 230 the band runs from 87.4 to 184 at its ends, leaving room above for the stars
    // and below for the tails, which hang 18 pixels lower.
    const double bandY = h * 0.38;
    const double bandH = h * 0.42;
    // Rays behind, then the ribbon with folded tails.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_translate(cr, 0, 0);
    EffectPainter::rays(cr, w, h * 1.0, Color::hex(0xfff0a0, 0.8), 18);
    cairo_restore(cr);
    for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? 4 : w - 4;
        // The sign mirrors the tail. The left one runs from x = 4 to 94 with its notch at 34, so
        // 34 pixels of it slip behind the band that starts at 60.
        const double dir = side == 0 ? 1 : -1;
        cairo_move_to(cr, x, bandY + 18);
        cairo_line_to(cr, x + dir * 90, bandY + 18);
        cairo_line_to(cr, x + dir * 90, bandY + bandH + 18);
        cairo_line_to(cr, x, bandY + bandH + 18);
        cairo_line_to(cr, x + dir * 30, bandY + 18 + bandH / 2);
        cairo_close_path(cr);
    }
    band.shade(-0.35).set(cr);
    cairo_fill(cr);
    cairo_move_to(cr, 60, bandY);
    // Both long edges use the same arch, so the band keeps its height; control points 14 pixels up
    // lift the middle by 10.5.
    cairo_curve_to(cr, w * 0.35, bandY - 14, w * 0.65, bandY - 14, w - 60, bandY);
    cairo_line_to(cr, w - 60, bandY + bandH);
    cairo_curve_to(cr, w * 0.65, bandY + bandH - 14, w * 0.35, bandY + bandH - 14, 60,
                   bandY + bandH);
    cairo_close_path(cr);
    Shapes::verticalGradient(cr, bandY - 14, bandY + bandH, band.shade(0.3), band.shade(-0.15));
    cairo_fill_preserve(cr);
    band.shade(-0.5).set(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The text shrinks in steps of 2 until it fits w - 170, which is 450 on a 620 wide banner, but
    // stops at 20 even if it is still wider.
    double size = 56;
    while (size > 20 && Lettering::inkWidth(cr, text, size, Font::SansBold) > w - 170) size -= 2;
    Lettering::centred(cr, text, w / 2, bandY + bandH / 2 - 6, size, Font::SansBold,
                       Color::hex(0xffffff), band.shade(-0.6), 7);
    Icons::goldStar(cr, w / 2 - 70, bandY - 26, 22);
    Icons::goldStar(cr, w / 2, bandY - 40, 30);
    Icons::goldStar(cr, w / 2 + 70, bandY - 26, 22);
}

void CelebrationPainter::ribbons(cairo_t* cr, double w, double h, unsigned seed) {
    Rng rng(seed * 17 + 3);
    EffectPainter::confetti(cr, w, h * 0.6, seed + 40, 20);
    for (int i = 0; i < 5; ++i) {
        const double x0 = rng.uniform(0.1, 0.9) * w;
        const double phase = rng.uniform(0, 2 * kPi);
        const double amp = rng.uniform(14, 26);
        // Top and length together reach at most 0.3 + 0.65 = 0.95 of the height, so a ribbon ends
        // above the picture's lower edge.
        const double top = rng.uniform(0, 0.3) * h;
        const double len = rng.uniform(0.4, 0.65) * h;
        cairo_move_to(cr, x0 + amp * std::sin(phase), top);
        for (double t = 0; t <= len; t += 6) {
            // A full wave takes 2 * pi / 0.04, about 157 pixels, so points 6 pixels apart are
            // close enough to look smooth.
            cairo_line_to(cr, x0 + amp * std::sin(phase + t * 0.04), top + t);
        }
        // Five ribbons take neighbouring entries of six, so no colour repeats within a picture:
        // seed 1 uses entries 1 to 5, seed 2 uses 2 to 5 and then 0.
        kRibbons[(i + seed) % 6].set(cr);
        cairo_set_line_width(cr, 7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

void CelebrationPainter::firework(cairo_t* cr, double w, double h) {
    const double cx = w / 2;
    const double cy = h / 2;
    Rng rng(71);
    Shapes::glow(cr, cx, cy, w * 0.3, Color::hex(0xfff0c0, 0.7));
    for (int i = 0; i < 24; ++i) {
        // Rays are 15 degrees apart with at most 0.05 radians of jitter, about 3 degrees, so
        // neighbours can't swap places.
        const double a = i * 2 * kPi / 24 + rng.uniform(-0.05, 0.05);
        const double r0 = w * 0.08;
        // At w = 256 a ray ends at most 118 pixels from the centre, so the 7 pixel glow on its tip
        // stays within the 128 available.
        const double r1 = w * rng.uniform(0.36, 0.46);
        const Color c = kRibbons[i % 6];
        // The gradient is built per ray, since the fade follows that ray's own line from clear
        // near the centre to bright at the tip.
        cairo_pattern_t* p =
            cairo_pattern_create_linear(cx + r0 * std::cos(a), cy + r0 * std::sin(a),
                                        cx + r1 * std::cos(a), cy + r1 * std::sin(a));
        c.withAlpha(0).addStop(p, 0);
        c.shade(0.3).addStop(p, 1);
        cairo_set_source(cr, p);
        cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
        cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        cairo_pattern_destroy(p);
        Shapes::glow(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a), 7, c.shade(0.5));
    }
}

void CelebrationPainter::videoBox(cairo_t* cr, double w, double h) {
    const double cx = w / 2;
    Shapes::glow(cr, cx, h / 2, w / 2, Color::hex(0xfff0a0, 0.7));
    // A gift box with a play badge: watch a video for three cards.
    const double bx = 22;
    const double by = 52;
    const double bw = w - 44;
    // On the 140 x 140 picture the box covers 22 to 118 across and 52 to 122 down, and the lid
    // overhangs it by 6 pixels on both sides.
    const double bh = h - 70;
    Shapes::roundedRect(cr, bx, by, bw, bh, 8);
    Shapes::verticalGradient(cr, by, by + bh, Color::hex(0xb36bff), Color::hex(0x5b24c9));
    cairo_fill_preserve(cr);
    Color::hex(0x2a0f6e).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Shapes::roundedRect(cr, bx - 6, by - 14, bw + 12, 24, 6);
    Shapes::verticalGradient(cr, by - 14, by + 10, Color::hex(0xc995ff), Color::hex(0x7a3ff0));
    cairo_fill_preserve(cr);
    Color::hex(0x2a0f6e).set(cr);
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - 8, by - 14, 16, bh + 14);
    Shapes::verticalGradient(cr, by, by + bh, Color::hex(0xffe27a), Color::hex(0xe8a817));
    cairo_fill(cr);
    // Bow.
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * 14, by - 22);
        cairo_rotate(cr, side * 0.5);
        cairo_scale(cr, 1.5, 1);
        // The circle becomes a tilted ellipse of 27 x 18. Undoing the transform before the stroke
        // keeps the outline evenly wide, and both loops gather in one path.
        Shapes::circle(cr, 0, 0, 9);
        cairo_restore(cr);
    }
    Color::hex(0xf5b81f).set(cr);
    cairo_fill_preserve(cr);
    Color::hex(0x9a6308).set(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Shapes::circle(cr, w - 30, h - 30, 22);
    Shapes::verticalGradient(cr, h - 52, h - 8, Color::hex(0x5fe06a), Color::hex(0x1f9e2f));
    cairo_fill_preserve(cr);
    Color::hex(0xffffff).set(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Icons::playTriangle(cr, w - 28, h - 30, 11, Color::hex(0xffffff));
    Lettering::centred(cr, "+3", 38, h - 28, 26, Font::SansBold, Color::hex(0xffffff),
                       Color::hex(0x2a0f6e), 5);
}

void CelebrationPainter::chest(cairo_t* cr, bool open, double w, double h) {
    const double bx = 20;
    const double bw = w - 40;
    const double by = h * 0.48;
    const double bh = h * 0.46;
    if (open) {
        Shapes::glow(cr, w / 2, by, w * 0.5, Color::hex(0xfff0a0));
        EffectPainter::rays(cr, w, h * 0.9, Color::hex(0xffe680, 0.8), 12);
    }
    // Body with wooden planks and gold bands.
    Shapes::roundedRect(cr, bx, by, bw, bh, 10);
    Shapes::verticalGradient(cr, by, by + bh, Color::hex(0xc77a3a), Color::hex(0x7a4118));
    cairo_fill_preserve(cr);
    Color::hex(0x4a2408).set(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Both bands are 16 wide and sit 24 in from their side: 44 to 60 and 160 to 176 on a chest
    // from 20 to 200.
    for (double x : {bx + 24.0, bx + bw - 40.0}) {
        cairo_rectangle(cr, x, by, 16, bh);
    }
    Shapes::verticalGradient(cr, by, by + bh, Color::hex(0xffe27a), Color::hex(0xd8920c));
    cairo_fill(cr);
    if (open) {
        // Lid thrown back, coins heaped inside.
        cairo_move_to(cr, bx + 6, by);
        cairo_line_to(cr, bx + 24, by - h * 0.36);
        cairo_line_to(cr, bx + bw - 24, by - h * 0.36);
        cairo_line_to(cr, bx + bw - 6, by);
        cairo_close_path(cr);
        Shapes::verticalGradient(cr, by - h * 0.36, by, Color::hex(0x5a2e10), Color::hex(0x8a4a1c));
        cairo_fill_preserve(cr);
        Color::hex(0x4a2408).set(cr);
        cairo_stroke(cr);
        for (int i = 0; i < 6; ++i) {
            // At width 220 the six coins stand 24 pixels apart with radius 15, so they overlap,
            // and the odd ones sit 8 higher to look heaped.
            Icons::coin(cr, bx + 30 + i * (bw - 60) / 5.0, by - 4 - (i % 2) * 8, 15);
        }
        Icons::coin(cr, w / 2, by - 20, 17);
    } else {
        const double lidH = h * 0.26;
        cairo_move_to(cr, bx, by + 4);
        // A curve stays below its control points: with lidH = 52 the lid's top is 38 above by,
        // about three quarters of lidH, which is where the gloss begins.
        cairo_curve_to(cr, bx, by - lidH, bx + bw, by - lidH, bx + bw, by + 4);
        cairo_close_path(cr);
        Shapes::verticalGradient(cr, by - lidH, by, Color::hex(0xe09050), Color::hex(0x9a5524));
        cairo_fill_preserve(cr);
        Color::hex(0x4a2408).set(cr);
        cairo_stroke(cr);
        Shapes::gloss(cr, bx + 10, by - lidH * 0.75, bw - 20, lidH * 0.7, 20, 0.4);
    }
    // Lock plate.
    Shapes::roundedRect(cr, w / 2 - 16, by - 6, 32, 36, 6);
    // The plate reaches from 6 above the seam to 30 below it, so it has to follow the lid or coins
    // to lie on top.
    Shapes::verticalGradient(cr, by - 6, by + 30, Color::hex(0xfff0a0), Color::hex(0xd8920c));
    cairo_fill_preserve(cr);
    Color::hex(0x7a4a00).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Shapes::circle(cr, w / 2, by + 10, 4.5);
    Color::hex(0x4a2c00).set(cr);
    cairo_fill(cr);
}

}  // namespace artgen
