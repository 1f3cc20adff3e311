/*
 * Draws the garden pictures with cairo and files them in an ArtCatalog by name, width, height and
 * drawing function. The painters place most parts as fractions of the width and height they
 * receive, with a few fixed margins and line widths. Stem and leaf serve both the flower and the
 * seedling, wings serves both butterfly poses, and the labelled buttons are left to RewardPainter.
 * The cairo context is the shared state: source colour, line width and current path carry over
 * from step to step, and later paint covers earlier, so the order of the steps is part of each
 * picture.
 */
#include "tools/artgen/GardenPainter.h"

#include <cmath>

#include "tools/artgen/ArtCatalog.h"
#include "tools/artgen/ButtonBase.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/RewardPainter.h"
#include "tools/artgen/Rng.h"
#include "tools/artgen/Shapes.h"

namespace artgen {

namespace {

const Color kLeaf = Color::hex(0x3fa34d);
const Color kLeafDark = Color::hex(0x23702f);
// The bed and the plot use both soil tones, and the mound under the seedling uses the dark one, so
// a change here recolours them together.
const Color kSoil = Color::hex(0x7a4b2a);
const Color kSoilDark = Color::hex(0x4e2e17);
const Color kGold = Color::hex(0xffc83d);

void leaf(cairo_t* cr, double x, double y, double len, double angle, Color c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.35, len * 0.75, -len * 0.3, len, 0);
    cairo_curve_to(cr, len * 0.75, len * 0.3, len * 0.3, len * 0.35, 0, 0);
    cairo_close_path(cr);
    Shapes::verticalGradient(cr, -len * 0.3, len * 0.3, c.shade(0.25), c.shade(-0.2));
    cairo_fill_preserve(cr);
    c.shade(-0.5).set(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The stroke above emptied the path, so the vein starts afresh; it stops short of both tips.
    cairo_move_to(cr, len * 0.1, 0);
    cairo_line_to(cr, len * 0.85, 0);
    c.shade(-0.45).withAlpha(0.7).set(cr);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Strokes one curve twice, first 2 wider in the dark green and then at the asked width, which
// leaves a dark rim of 1 on each side. The control points sit 4 to the left and 4 to the right at
// mid height, which gives a slight S bend even when both ends share the same x. Colour and line
// width stay changed for the caller.
void stem(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0 - 4, (y0 + y1) / 2, x1 + 4, (y0 + y1) / 2, x1, y1);
    kLeafDark.set(cr);
    cairo_set_line_width(cr, width + 2);
    cairo_stroke_preserve(cr);
    kLeaf.set(cr);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A wing pair seen from above, `open` 1 spread flat, towards 0 folded up.
void wings(cairo_t* cr, double cx, double cy, double r, double open, Color top, Color bottom) {
    // One wing pair is described for the right side only; a side of -1 mirrors it through the
    // negative x scale.
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Folding is a horizontal squeeze: open 1 gives a factor of 1, open 0.35 gives 0.5125, and
        // open 0 still gives 0.25. The factor must not reach 0, since cairo puts the context into
        // an error state when its matrix cannot be inverted.
        cairo_scale(cr, side * (0.25 + 0.75 * open), 1);
        // Fore wing.
        cairo_new_path(cr);
        cairo_move_to(cr, 0, -r * 0.1);
        cairo_curve_to(cr, r * 0.4, -r * 1.0, r * 1.15, -r * 0.95, r * 1.0, -r * 0.25);
        cairo_curve_to(cr, r * 0.9, r * 0.05, r * 0.4, r * 0.1, 0, r * 0.05);
        cairo_close_path(cr);
        Shapes::radialGradient(cr, r * 0.3, -r * 0.4, r * 1.1, top.shade(0.35), top);
        cairo_fill_preserve(cr);
        top.shade(-0.55).set(cr);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        // Hind wing.
        cairo_new_path(cr);
        cairo_move_to(cr, 0, r * 0.05);
        cairo_curve_to(cr, r * 0.5, r * 0.05, r * 0.85, r * 0.35, r * 0.65, r * 0.75);
        cairo_curve_to(cr, r * 0.45, r * 0.95, r * 0.1, r * 0.6, 0, r * 0.3);
        cairo_close_path(cr);
        Shapes::radialGradient(cr, r * 0.3, r * 0.4, r * 0.8, bottom.shade(0.3), bottom);
        cairo_fill_preserve(cr);
        bottom.shade(-0.55).set(cr);
        // Uses the line width of 1.6 still set from the fore wing.
        cairo_stroke(cr);
        // Spots.
        Shapes::circle(cr, r * 0.7, -r * 0.45, r * 0.13);
        Color::hex(0xffffff, 0.85).set(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Body and feelers.
    cairo_save(cr);
    // The body is a unit circle stretched to an ellipse. A cairo path survives cairo_restore, so
    // the shape stays stretched while the fill happens in normal coordinates. The feelers below
    // reuse the same brown.
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, r * 0.12, r * 0.55);
    Shapes::circle(cr, 0, 0.15, 1);
    cairo_restore(cr);
    Color::hex(0x3b2a1a).set(cr);
    cairo_fill(cr);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, cx, cy - r * 0.35);
        cairo_curve_to(cr, cx + side * r * 0.1, cy - r * 0.7, cx + side * r * 0.3, cy - r * 0.8,
                       cx + side * r * 0.35, cy - r * 0.85);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        Shapes::circle(cr, cx + side * r * 0.35, cy - r * 0.85, r * 0.06);
        cairo_fill(cr);
    }
}

}  // namespace

// The lambdas are written inside this member function, which is what lets them call the private
// painters. Their int sizes become double on the way in, so the divisions inside the painters keep
// their fractions.
void GardenPainter::registerAll(ArtCatalog& catalog) {
    catalog.add("garden/bg", 720, 1280, [](cairo_t* cr, int w, int h) { background(cr, w, h); });
    catalog.add("garden/soil", 660, 470, [](cairo_t* cr, int w, int h) { soil(cr, w, h); });
    catalog.add("garden/plot", 96, 70, [](cairo_t* cr, int w, int h) { plot(cr, w, h); });
    catalog.add("garden/flower", 76, 96, [](cairo_t* cr, int w, int h) { flower(cr, w, h); });
    catalog.add("garden/seedling", 56, 64, [](cairo_t* cr, int w, int h) { seedling(cr, w, h); });
    catalog.add("garden/butterfly_fly", 72, 64,
                [](cairo_t* cr, int w, int h) { butterfly(cr, w, h, true); });
    catalog.add("garden/butterfly_rest", 56, 64,
                [](cairo_t* cr, int w, int h) { butterfly(cr, w, h, false); });
    catalog.add("garden/basket", 240, 160, [](cairo_t* cr, int w, int h) { basket(cr, w, h); });
    catalog.add("garden/btn_collect", 280, 96, [](cairo_t* cr, int w, int h) {
        RewardPainter::labelButton(cr, w, h, Color::hex(0x35c24a), "Collect", false);
    });
    // Differs from the button above in its colour only, so the two can be swapped in place.
    catalog.add("garden/btn_collect_off", 280, 96, [](cairo_t* cr, int w, int h) {
        RewardPainter::labelButton(cr, w, h, Color::hex(0x9aa3ad), "Collect", false);
    });
    catalog.add("garden/btn_bonus", 280, 96, [](cairo_t* cr, int w, int h) {
        RewardPainter::labelButton(cr, w, h, Color::hex(0xff9a1f), "+300", true);
    });
    catalog.add("garden/btn_speed", 280, 96, [](cairo_t* cr, int w, int h) {
        RewardPainter::labelButton(cr, w, h, Color::hex(0x2f8cff), "Ripen", true);
    });
    catalog.add("garden/timer_bg", 300, 64,
                [](cairo_t* cr, int w, int h) { pill(cr, w, h, Color::hex(0x2d1a0c, 0.78)); });
    catalog.add("garden/badge_grow", 124, 36,
                [](cairo_t* cr, int w, int h) { pill(cr, w, h, Color::hex(0x23304a, 0.9)); });
    catalog.add("garden/badge_ripe", 124, 36,
                [](cairo_t* cr, int w, int h) { ripeBadge(cr, w, h); });
    catalog.add("garden/sparkle", 48, 48, [](cairo_t* cr, int w, int h) {
        // Here w and h are still ints, hence the division by 2.0 to keep a half for odd sizes.
        Shapes::glow(cr, w / 2.0, h / 2.0, w / 2.0, Color::hex(0xfff3a6, 0.8));
        Shapes::sparkle(cr, w / 2.0, h / 2.0, w * 0.45, w * 0.07);
        Color::hex(0xffffff).set(cr);
        cairo_fill(cr);
    });
}

// Paints from far to near, each layer covering the lower part of the one before. The clouds and
// the tufts draw from one Rng in turn, so an extra draw for the clouds also moves the grass.
void GardenPainter::background(cairo_t* cr, double w, double h) {
    // Sky, sun, two bands of hills, then the meadow.
    Shapes::verticalGradient(cr, 0, h * 0.45, Color::hex(0x7fd0ff), Color::hex(0xd8f3ff));
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    Shapes::glow(cr, w * 0.8, h * 0.1, 170, Color::hex(0xfff6b0, 0.9));
    Shapes::circle(cr, w * 0.8, h * 0.1, 58);
    Shapes::radialGradient(cr, w * 0.78, h * 0.09, 60, Color::hex(0xfffbe0), Color::hex(0xffd64d));
    cairo_fill(cr);
    Rng rng(0x6a7d3e);
    for (int i = 0; i < 4; ++i) {
        const double cx = rng.uniform(40.0, w - 40), cy = rng.uniform(h * 0.05, h * 0.28);
        // Four circles at offsets -45, -15, 15 and 45, the odd ones 12 higher, gather in one path.
        // Filling them once keeps the translucent white even where they overlap.
        for (int k = 0; k < 4; ++k) Shapes::circle(cr, cx + (k - 1.5) * 30, cy + (k % 2) * -12, 28);
        Color::hex(0xffffff, 0.85).set(cr);
        cairo_fill(cr);
    }
    // Fills everything from a wavy ridge down to the bottom edge. The two sines together stray at
    // most 52 from top, and the phase shifts only the longer wave, so the two bands do not run
    // parallel.
    auto hills = [&](double top, Color c0, Color c1, double phase) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, h);
        // The steps of 8 land exactly on the right edge when w is a multiple of 8, as with 720;
        // otherwise the last stretch would slope down to the corner before reaching the edge.
        for (double x = 0; x <= w; x += 8)
            cairo_line_to(cr, x, top + 34 * std::sin(x / 130 + phase) + 18 * std::sin(x / 51));
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        Shapes::verticalGradient(cr, top - 50, h, c0, c1);
        cairo_fill(cr);
    };
    // The farther band must come first, because the nearer one paints over its lower part. At a
    // height of 1280 their mean ridges lie at 422.4 and 537.6.
    hills(h * 0.33, Color::hex(0x8fd96b), Color::hex(0x3f9a3a), 0.4);
    hills(h * 0.42, Color::hex(0x6cc851), Color::hex(0x2f8a31), 2.1);
    // Tufts of grass scattered on the meadow.
    for (int i = 0; i < 70; ++i) {
        // The nearer ridge dips to 589.6 at most for a height of 1280, and the tufts start at
        // 601.6, so their feet stand on the meadow and not in the sky.
        const double x = rng.uniform(0.0, w), y = rng.uniform(h * 0.47, h * 0.98);
        // Three blades spread from feet 4 apart to tips 8 apart; the middle one rises 14, the
        // outer ones 10.
        for (int b = -1; b <= 1; ++b) {
            cairo_move_to(cr, x + b * 4, y);
            cairo_line_to(cr, x + b * 8, y - 14 - std::abs(b) * -4);
        }
        Color::hex(0x257a29, 0.55).set(cr);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

// The first rectangle is the frame's own shape moved down by 8 and serves as its shadow, so it has
// to be painted before the frame.
void GardenPainter::soil(cairo_t* cr, double w, double h) {
    // A tilled bed in a wooden frame.
    Shapes::roundedRect(cr, 6, 14, w - 12, h - 20, 36);
    Color::hex(0x000000, 0.25).set(cr);
    cairo_fill(cr);
    Shapes::roundedRect(cr, 6, 6, w - 12, h - 20, 36);
    Shapes::verticalGradient(cr, 6, h, Color::hex(0xb07a45), Color::hex(0x7a4d26));
    cairo_fill_preserve(cr);
    Color::hex(0x5a3414).set(cr);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Shapes::roundedRect(cr, 26, 24, w - 52, h - 56, 24);
    Shapes::verticalGradient(cr, 24, h - 30, kSoil.shade(0.1), kSoilDark);
    cairo_fill(cr);
    Rng rng(0x501);
    // Crumbs are at most 3 in radius and their centres keep 8 from the sides of the bed and at
    // least 6 from its top and bottom, so none crosses a straight edge onto the wood.
    for (int i = 0; i < 260; ++i) {
        Shapes::circle(cr, rng.uniform(34.0, w - 34), rng.uniform(30.0, h - 40),
                       rng.uniform(1.0, 3.0));
        Color::hex(0x2e1a0b, rng.uniform(0.2, 0.5)).set(cr);
        cairo_fill(cr);
    }
    // Planks' grain on the frame.
    for (double y : {12.0, h - 22}) {
        // Both heights fall on the wood: the frame shows from 6 to 24 at the top and from h - 32
        // to h - 14 at the bottom.
        cairo_move_to(cr, 40, y);
        cairo_line_to(cr, w - 40, y);
        Color::hex(0xe0a868, 0.6).set(cr);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

// Both ellipses are unit circles under a scale. Restoring before the stroke keeps the path but
// drops the scale, so the outline is equally thick all round.
void GardenPainter::plot(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.58);
    cairo_scale(cr, w * 0.46, h * 0.36);
    Shapes::circle(cr, 0, 0, 1);
    cairo_restore(cr);
    Shapes::radialGradient(cr, w * 0.42, h * 0.45, w * 0.5, kSoil.shade(0.25), kSoilDark);
    cairo_fill_preserve(cr);
    kSoilDark.shade(-0.4).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // A faint, flatter ellipse set higher than the mound's centre acts as a sheen.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.5);
    cairo_scale(cr, w * 0.3, h * 0.12);
    Shapes::circle(cr, 0, 0, 1);
    cairo_restore(cr);
    Color::hex(0xffffff, 0.12).set(cr);
    cairo_fill(cr);
}

// Works from back to front: stem, leaves, petals, coin. The stem ends at 0.42 of the height, below
// the flower's centre at 0.34, where petals and coin hide its end.
void GardenPainter::flower(cairo_t* cr, double w, double h) {
    // A golden flower whose heart is a coin.
    stem(cr, w / 2, h - 4, w / 2, h * 0.42, 5);
    leaf(cr, w / 2, h * 0.78, w * 0.38, -0.5, kLeaf);
    leaf(cr, w / 2, h * 0.7, w * 0.36, -kPi + 0.55, kLeaf);
    // Petals reach 0.62 + 0.52 = 1.14 times r from the centre. At 76 wide r is 25.08, so they
    // extend 28.6 and stay inside the picture.
    const double cx = w / 2, cy = h * 0.34, r = w * 0.33;
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        cairo_save(cr);
        cairo_translate(cr, cx + std::cos(a) * r * 0.62, cy + std::sin(a) * r * 0.62);
        cairo_rotate(cr, a);
        cairo_scale(cr, r * 0.52, r * 0.32);
        Shapes::circle(cr, 0, 0, 1);
        cairo_restore(cr);
        // Centred on the flower and not on the petal, so the petals all shade outwards from the
        // heart.
        Shapes::radialGradient(cr, cx, cy, r * 1.2, Color::hex(0xfff3a6), Color::hex(0xf59b12));
        cairo_fill_preserve(cr);
        Color::hex(0xb86e00).set(cr);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // Comes last to cover the inner ends of the petals, which reach in to 0.1 of r.
    Icons::coin(cr, cx, cy, r * 0.5);
}

void GardenPainter::seedling(cairo_t* cr, double w, double h) {
    stem(cr, w / 2, h - 6, w / 2, h * 0.45, 4);
    leaf(cr, w / 2, h * 0.48, w * 0.46, -0.45, kLeaf);
    leaf(cr, w / 2, h * 0.48, w * 0.42, -kPi + 0.45, kLeaf.shade(0.1));
    // The mound is drawn after the stem to bury its foot; it is centred on the stem's lower end
    // and 5 high each way.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h - 6);
    cairo_scale(cr, w * 0.3, 5);
    Shapes::circle(cr, 0, 0, 1);
    cairo_restore(cr);
    kSoilDark.set(cr);
    cairo_fill(cr);
}

void GardenPainter::butterfly(cairo_t* cr, double w, double h, bool flying) {
    const Color top = Color::hex(0xff9ad1), bottom = Color::hex(0x9c7bff);
    wings(cr, w / 2, h * 0.55, std::fmin(w, h) * 0.42, flying ? 1.0 : 0.35, top, bottom);
}

void GardenPainter::basket(cairo_t* cr, double w, double h) {
    // Handle behind, then the woven body.
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h * 0.45, w * 0.36, kPi, 2 * kPi);
    Color::hex(0x8a5523).set(cr);
    cairo_set_line_width(cr, 12);
    // The wide dark stroke stays visible 2.5 on each side of the lighter one.
    cairo_stroke_preserve(cr);
    Color::hex(0xc98a4a).set(cr);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.06, h * 0.45);
    cairo_line_to(cr, w * 0.94, h * 0.45);
    cairo_line_to(cr, w * 0.82, h - 6);
    cairo_line_to(cr, w * 0.18, h - 6);
    cairo_close_path(cr);
    Shapes::verticalGradient(cr, h * 0.45, h, Color::hex(0xe3a35a), Color::hex(0x9c6228));
    cairo_fill_preserve(cr);
    Color::hex(0x6b3d14).set(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The body's outline is built again because the stroke consumed it. As a clip it trims the
    // weave to the slanted sides, and the restore below is what lifts the clip.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.06, h * 0.45);
    cairo_line_to(cr, w * 0.94, h * 0.45);
    cairo_line_to(cr, w * 0.82, h - 6);
    cairo_line_to(cr, w * 0.18, h - 6);
    cairo_close_path(cr);
    cairo_clip(cr);
    // Rows and slanted strands collect in one path and are stroked once, so the translucent brown
    // does not darken at the crossings.
    for (double y = h * 0.5; y < h; y += 14) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    for (double x = 0; x < w; x += 18) {
        cairo_move_to(cr, x, h * 0.45);
        cairo_line_to(cr, x + 10, h);
    }
    Color::hex(0x6b3d14, 0.45).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The rim goes on after the clip is gone, since it is wider than the body; it covers the
    // body's top edge and the ends of the handle.
    Shapes::roundedRect(cr, w * 0.03, h * 0.4, w * 0.94, 14, 7);
    Shapes::verticalGradient(cr, h * 0.4, h * 0.4 + 14, Color::hex(0xf0b86f), Color::hex(0xa8692c));
    cairo_fill(cr);
}

// The inset of 1 makes room for the outer half of the 2 wide outline, and the radius is half the
// inset height, which gives fully round ends.
void GardenPainter::pill(cairo_t* cr, double w, double h, Color fill) {
    Shapes::roundedRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
    fill.set(cr);
    cairo_fill_preserve(cr);
    Color::hex(0xffffff, 0.35).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Has the same outline as pill but needs a gradient, where pill takes one flat colour.
void GardenPainter::ripeBadge(cairo_t* cr, double w, double h) {
    Shapes::roundedRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
    Shapes::verticalGradient(cr, 0, h, kGold.shade(0.3), Color::hex(0xf08a00));
    cairo_fill_preserve(cr);
    Color::hex(0x8a4a00).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Lettering::centred(cr, "Ready!", w / 2, h / 2, 20, Font::SansBold, Color::hex(0xffffff),
                       Color::hex(0x8a4a00), 3);
}

}  // namespace artgen
