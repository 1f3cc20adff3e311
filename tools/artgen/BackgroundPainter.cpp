/*
 * Paints the full-screen backgrounds, the logo and the loading bar. registerAll enters each
 * picture with a lambda that calls its painter later. The scenes are built from far to near out of
 * shared helpers: a sky gradient, bokeh spots, ridges from peaks() and a vignette over everything.
 * theme() supplies the colours of the numbered backgrounds, while the seeds passed to the helpers
 * fix their random shapes.
 */
#include "tools/artgen/BackgroundPainter.h"

#include <cmath>
#include <string>

#include "tools/artgen/ArtCatalog.h"
#include "tools/artgen/Blur.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Rng.h"
#include "tools/artgen/Shapes.h"

namespace artgen {

namespace {
constexpr int kScreenW = 720;
constexpr int kScreenH = 1280;
}  // namespace

// The game and main backgrounds both use indices 0 to 5, one for each theme, captured by value
// because the lambdas outlive the loop.
void BackgroundPainter::registerAll(ArtCatalog& catalog) {
    for (int i = 0; i < 6; ++i) {
        catalog.add("bg/game_bg_" + std::to_string(i), kScreenW, kScreenH,
                    [i](cairo_t* cr, int w, int h) { gameBackground(cr, i, w, h); });
    }
    for (int i = 0; i < 6; ++i) {
        catalog.add("bg/main_bg_" + std::to_string(i), kScreenW, kScreenH,
                    [i](cairo_t* cr, int w, int h) { mainBackground(cr, i, w, h); });
    }
    catalog.add("bg/start_bg", kScreenW, kScreenH,
                [](cairo_t* cr, int w, int h) { startBackground(cr, w, h); });
    catalog.add("ui/logo", 560, 260, [](cairo_t* cr, int w, int h) { logo(cr, w, h); });
    catalog.add("ui/loading_bar_bg", 500, 44,
                [](cairo_t* cr, int w, int h) { loadingBarBack(cr, w, h); });
    catalog.add("ui/loading_bar_fill", 488, 32,
                [](cairo_t* cr, int w, int h) { loadingBarFill(cr, w, h); });
}

// Index 5 and every other value outside 0 to 4 fall to the default, so a theme is returned for any
// index.
BackgroundPainter::Theme BackgroundPainter::theme(int index) {
    switch (index) {
        case 0:  // meadow green, the classic card table
            return {Color::hex(0x7fd6a0), Color::hex(0x2f9e6a), Color::hex(0x115a3f),
                    Color::hex(0x1d7a52), Color::hex(0x0d4a33), Color::hex(0xeaffd0)};
        case 1:  // clear sky blue
            return {Color::hex(0x8fd3ff), Color::hex(0x3a8fe0), Color::hex(0x173f99),
                    Color::hex(0x2a66c4), Color::hex(0x14337e), Color::hex(0xe6f6ff)};
        case 2:  // violet dusk
            return {Color::hex(0xc9a3ff), Color::hex(0x7a4fd6), Color::hex(0x2e1a73),
                    Color::hex(0x5b3cb0), Color::hex(0x24155c), Color::hex(0xf3e6ff)};
        case 3:  // warm sunset
            return {Color::hex(0xffd08a), Color::hex(0xf08a4b), Color::hex(0x8e2f3a),
                    Color::hex(0xc45a45), Color::hex(0x6a2233), Color::hex(0xfff1d6)};
        case 4:  // rose
            return {Color::hex(0xffb3d1), Color::hex(0xe0619a), Color::hex(0x7a1f56),
                    Color::hex(0xb8437d), Color::hex(0x5e1744), Color::hex(0xffe8f2)};
        default:  // deep teal night
            return {Color::hex(0x7ee6e0), Color::hex(0x1f8f9a), Color::hex(0x0b3448),
                    Color::hex(0x17707c), Color::hex(0x082a3a), Color::hex(0xdcfffb)};
    }
}

void BackgroundPainter::gameBackground(cairo_t* cr, int index, double w, double h) {
    const Theme t = theme(index);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    t.top.addStop(sky, 0);
    t.middle.addStop(sky, 0.5);
    t.bottom.addStop(sky, 1);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // A broad light from above keeps the board area bright behind the cards.
    Shapes::radialGradient(cr, w / 2, h * 0.3, h * 0.55, Color::hex(0xffffff, 0.28),
                           Color::hex(0xffffff, 0));
    // The light has faded to zero opacity at its radius, so painting the whole surface leaves no
    // visible edge.
    cairo_paint(cr);
    // Each layer adds the index to its own base seed: 100, 200 and 300 here, 400 to 600 in
    // mainBackground. With six themes the ranges do not meet, so no two layers share a seed.
    bokeh(cr, w, h, t.bokeh, 100 + index, 16);
    peaks(cr, w, h, h * 0.86, h * 0.2, t.farHills.withAlpha(0.75), 200 + index);
    peaks(cr, w, h, h * 0.93, h * 0.13, t.nearHills.withAlpha(0.9), 300 + index);
    vignette(cr, w, h, 0.35);
}

void BackgroundPainter::mainBackground(cairo_t* cr, int index, double w, double h) {
    // The level map's home: the section's hue, a sun over far peaks, and open
    // ground low down where the map's road runs.
    const Theme t = theme(index);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    t.top.shade(0.15).addStop(sky, 0);
    t.middle.addStop(sky, 0.55);
    t.bottom.addStop(sky, 1);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    Shapes::glow(cr, w * 0.72, h * 0.3, 300, Color::hex(0xfff4c2, 0.55));
    bokeh(cr, w, h * 0.7, t.bokeh, 400 + index, 14);
    peaks(cr, w, h, h * 0.6, h * 0.2, t.farHills.withAlpha(0.7), 500 + index, true);
    peaks(cr, w, h, h * 0.72, h * 0.14, t.nearHills.withAlpha(0.85), 600 + index);
    Shapes::verticalGradient(cr, h * 0.7, h, t.nearHills.shade(0.1), t.nearHills.shade(-0.35));
    // The ground covers the feet of the near hills. At h = 1280 it starts at y = 896, while that
    // ridge dips no lower than about 921.6 - 179.2 * 0.175 = 890, so no sky shows between them.
    cairo_rectangle(cr, 0, h * 0.7, w, h * 0.3);
    cairo_fill(cr);
    vignette(cr, w, h, 0.3);
}

void BackgroundPainter::startBackground(cairo_t* cr, double w, double h) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    Color::hex(0x2b6fe0).addStop(sky, 0);
    Color::hex(0x6fb7ff).addStop(sky, 0.45);
    Color::hex(0xffd39a).addStop(sky, 0.7);
    Color::hex(0xff8f6b).addStop(sky, 1);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    // Rising sun behind the three peaks.
    Shapes::glow(cr, w / 2, h * 0.66, 420, Color::hex(0xfff4c2, 0.9));
    // The sun is painted before the ridges so that they can cover part of it.
    Shapes::circle(cr, w / 2, h * 0.66, 120);
    Shapes::radialGradient(cr, w / 2, h * 0.66, 120, Color::hex(0xffffff, 0.95),
                           Color::hex(0xffe08a, 0.9));
    cairo_fill(cr);
    bokeh(cr, w, h * 0.6, Color::hex(0xffffff), 77, 22);
    peaks(cr, w, h, h * 0.8, h * 0.3, Color::hex(0x5a78c8), 7, true);
    peaks(cr, w, h, h * 0.9, h * 0.2, Color::hex(0x31488f, 0.95), 8);
    peaks(cr, w, h, h * 0.98, h * 0.12, Color::hex(0x1d2c61), 9);
    vignette(cr, w, h, 0.3);
}

// Draws one ridge across the full width, filled down to the bottom edge, so a nearer ridge must be
// drawn after a farther one. height is measured upwards from baseY, and the seed moves the shape
// sideways and alters its ripples.
void BackgroundPainter::peaks(cairo_t* cr, double w, double h, double baseY, double height,
                              Color color, unsigned seed, bool snow) {
    Rng rng(seed);
    const double phase = rng.uniform(0, 6.28);
    const double shift = rng.uniform(-0.08, 0.08) * w;
    cairo_move_to(cr, 0, h);
    for (double x = 0; x <= w; x += 3) {
        // Three sharp peaks across the width with rounded valleys and rippled slopes.
        const double u = (x - shift) / w;
        // 1 - |sin| has a sharp tip where the sine is zero and a round valley where it is 1 or -1.
        // Three half waves fit across the width, which puts the tips near u = 0.28, 0.61 and 0.95.
        // The base is never negative, so the fractional power is defined.
        const double ridge = std::pow(1 - std::fabs(std::sin(u * 3.14159 * 3 + 0.5)), 1.4);
        const double ripple = 0.05 * std::sin(x * 0.045 + phase) + 0.025 * std::sin(x * 0.11);
        // Without ripple the outline moves between 0.25 and 1.0 of height above baseY: with baseY
        // 1024 and height 384, valleys lie at y = 928 and tips at 640. The ripple adds at most
        // 0.075 of height either way.
        cairo_line_to(cr, x, baseY - height * (0.25 + 0.75 * ridge + ripple));
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    Shapes::verticalGradient(cr, baseY - height, h, color.shade(0.12), color.shade(-0.25));
    if (!snow) {
        cairo_fill(cr);
        return;
    }
    // The mountain's path is kept so that it can serve as the clip for the snow; the save before
    // the clip lets the restore at the end remove it.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // A ragged snow line rather than a ruled one.
    cairo_move_to(cr, 0, 0);
    // The snow area is everything above a wavy line at 0.72 of height, cut to the mountain by the
    // clip. Leaving ripples aside, only slopes with ridge above (0.72 - 0.25) / 0.75, about 0.63,
    // get a cap.
    for (double x = 0; x <= w; x += 6) {
        cairo_line_to(cr, x,
                      baseY - height * 0.72 + 7 * std::sin(x * 0.09) + 4 * std::sin(x * 0.23));
    }
    cairo_line_to(cr, w, 0);
    cairo_close_path(cr);
    Shapes::verticalGradient(cr, baseY - height, baseY - height * 0.72, Color::hex(0xffffff, 0.95),
                             Color::hex(0xffffff, 0.55));
    cairo_fill(cr);
    cairo_restore(cr);
}

// Places count soft spots, with four draws each in the order x, y, radius, opacity. The centres
// stay within w by h, but a spot may reach up to 90 px beyond.
void BackgroundPainter::bokeh(cairo_t* cr, double w, double h, Color color, unsigned seed,
                              int count) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double x = rng.uniform(0, w);
        const double y = rng.uniform(0, h);
        const double r = rng.uniform(18, 90);
        const double a = rng.uniform(0.07, 0.2);
        Shapes::glow(cr, x, y, r, color.withAlpha(a));
    }
}

// Darkening starts 0.35 h from the centre and would reach full strength at 0.8 h, which lies
// outside the picture. At 720x1280 the corners are about 734 px away, (734 - 448) / 576 or half of
// strength, and the middle of each side stays clear. Paint it last so that it dims all layers.
void BackgroundPainter::vignette(cairo_t* cr, double w, double h, double strength) {
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, h * 0.35, w / 2, h / 2, h * 0.8);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, strength);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

void BackgroundPainter::logo(cairo_t* cr, double w, double h) {
    const double cx = w / 2;
    // Three peaks crowned with a card fan.
    Icons::miniCard(cr, cx - 34, 58, 46, 64, -0.35, Color::hex(0xffffff), Color::hex(0x7d8191));
    Icons::miniBack(cr, cx + 34, 58, 46, 64, 0.35);
    // The middle card follows the two side cards so that it overlaps both.
    Icons::miniCard(cr, cx, 50, 46, 64, 0, Color::hex(0xffffff), Color::hex(0x7d8191));
    Lettering::centred(cr, "A", cx, 44, 28, Font::SansBold, Color::hex(0xd41f3c));
    Icons::goldStar(cr, cx, 94, 16);
    Blur::paintBlurred(cr, static_cast<int>(w), static_cast<int>(h), 5, [&](cairo_t* l) {
        Lettering::centredPath(l, "Tri Peaks", cx, 170 + 6, 92, Font::SansBold);
        cairo_set_source_rgba(l, 0, 0, 0, 0.45);
        cairo_set_line_width(l, 16);
        cairo_set_line_join(l, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(l);
        cairo_fill(l);
    });
    cairo_new_path(cr);
    Lettering::centredPath(cr, "Tri Peaks", cx, 170, 92, Font::SansBold);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Color::hex(0x7a2a00).set(cr);
    cairo_set_line_width(cr, 14);
    // Strokes are nested from wide to narrow over one kept path. Outside the letters 7 px of brown
    // and then 3 px of white are laid down, so 4 px of brown stay visible around the white, and
    // the gold fill covers the inner halves.
    cairo_stroke_preserve(cr);
    Color::hex(0xffffff).set(cr);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    Shapes::verticalGradient(cr, 130, 205, Color::hex(0xfff2a0), Color::hex(0xf08a00));
    cairo_fill(cr);
    // Shine across the upper half of the letters.
    cairo_save(cr);
    // The gold fill used up the path, so the letters are laid out again as a clip for the shine.
    Lettering::centredPath(cr, "Tri Peaks", cx, 170, 92, Font::SansBold);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 130, w, 30);
    Shapes::verticalGradient(cr, 130, 160, Color::hex(0xffffff, 0.7), Color::hex(0xffffff, 0.1));
    cairo_fill(cr);
    cairo_restore(cr);
    Lettering::centred(cr, "SOLITAIRE", cx, 235, 26, Font::SansBold, Color::hex(0xffffff),
                       Color::hex(0x1d3a8a), 6);
}

void BackgroundPainter::loadingBarBack(cairo_t* cr, double w, double h) {
    // The 1 px inset leaves room for the outer half of the 2 px border, which would be cut off at
    // the picture's edge.
    Shapes::roundedRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
    Shapes::verticalGradient(cr, 0, h, Color::hex(0x0c1a3a, 0.85), Color::hex(0x22386b, 0.85));
    cairo_fill_preserve(cr);
    Color::hex(0xffffff, 0.85).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void BackgroundPainter::loadingBarFill(cairo_t* cr, double w, double h) {
    Shapes::roundedRect(cr, 0, 0, w, h, h / 2);
    Shapes::verticalGradient(cr, 0, h, Color::hex(0xb6ff6a), Color::hex(0x2fae2f));
    cairo_fill(cr);
    Shapes::gloss(cr, 0, 0, w, h, h / 2, 0.6);
    // Diagonal stripes, as on a candy progress bar.
    cairo_save(cr);
    Shapes::roundedRect(cr, 0, 0, w, h, h / 2);
    cairo_clip(cr);
    // Each stripe leans right by h on its way up, so the first starts at -h to reach the top left
    // corner. Stripes are 12 px wide every 28 px, and the clip trims them to the rounded ends.
    for (double x = -h; x < w; x += 28) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + 12, h);
        cairo_line_to(cr, x + 12 + h, 0);
        cairo_line_to(cr, x + h, 0);
        cairo_close_path(cr);
    }
    Color::hex(0xffffff, 0.16).set(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace artgen
