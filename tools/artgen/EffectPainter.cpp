/*
 * Registers the effect sprites with the catalogue, each as a path, a size and a callback that
 * paints it, and holds the painting code those callbacks use. Most sprites are built in layers: a
 * soft glow or blurred shape first, then a crisp shape on top. Blurred layers are drawn on the
 * context passed to the inner lambda, not on `cr`, so mixing the two up would lose the blur. Sizes
 * mostly follow the sprite's width, and the scattered pieces take their positions from a seeded
 * generator, where the order of the draws shapes the result.
 */
#include "tools/artgen/EffectPainter.h"

#include <cmath>
#include <initializer_list>

#include "tools/artgen/ArtCatalog.h"
#include "tools/artgen/Blur.h"
#include "tools/artgen/CardFrame.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Rng.h"
#include "tools/artgen/Shapes.h"

namespace artgen {

namespace {
const Color kGoldLight = Color::hex(0xffe680);
const Color kWarmWhite = Color::hex(0xfff6d8);
const Color kConfetti[] = {Color::hex(0xff4d5e), Color::hex(0xffc83d), Color::hex(0x4cd964),
                           Color::hex(0x2fa8ff), Color::hex(0xb36bff), Color::hex(0xff7ac8)};
}  // namespace

void EffectPainter::registerAll(ArtCatalog& catalog) {
    // Makes a painter for a given colour. The inner lambda must capture `c` by copy, as the
    // parameter is gone once the outer lambda returns.
    auto glowSprite = [](Color c) {
        return [c](cairo_t* cr, int w, int h) { Shapes::glow(cr, w / 2.0, h / 2.0, w / 2.0, c); };
    };
    auto sparkle = [](Color c) {
        return [c](cairo_t* cr, int w, int h) { sparkleSprite(cr, w, h, c); };
    };
    catalog.add("Particals/glow1", 128, 128, glowSprite(kWarmWhite));
    catalog.add("Particals/dis", 96, 96, sparkle(kGoldLight));
    catalog.add("Particals/starLizi", 64, 64,
                [](cairo_t* cr, int w, int h) { starSprite(cr, w, h); });
    catalog.add("Particals/wild", 96, 96,
                [](cairo_t* cr, int w, int h) { rainbowSparkle(cr, w, h); });
    catalog.add("Particals/zhuaheng", CardFrame::kWidth, CardFrame::kHeight,
                [](cairo_t* cr, int w, int h) { scratch(cr, w, h); });
    catalog.add("Particals/cardHide", 96, 96, [](cairo_t* cr, int w, int h) { puff(cr, w, h); });
    catalog.add("Particals/carrot", 64, 64, sparkle(Color::hex(0xffd24d)));
    catalog.add("Particals/Emissive01", 256, 256,
                [](cairo_t* cr, int w, int h) { rays(cr, w, h, Color::hex(0xfff2b0), 16); });
    catalog.add("Particals/ProgressBar01", 64, 64, glowSprite(Color::hex(0xfff3a0)));
    catalog.add("Particals/lightMove", 160, 48,
                [](cairo_t* cr, int w, int h) { streak(cr, w, h); });
    catalog.add("Particals/Particles", 48, 48, sparkle(Color::hex(0xffffff)));
    catalog.add("Particals/particles 1", 48, 48, sparkle(Color::hex(0xfff0a0)));
    catalog.add("Particals/startGuang", 200, 200,
                [](cairo_t* cr, int w, int h) { ring(cr, w, h, Color::hex(0xfff0a0)); });
    catalog.add("Particals/cardBagLizi", 48, 48, sparkle(Color::hex(0xbfe8ff)));
    catalog.add("Prefabs/chuizi", 150, 150, [](cairo_t* cr, int w, int h) {
        Icons::hammer(cr, w / 2.0, h / 2.0 + 6, w * 0.92, -0.6);
    });
    // The extra 20 leaves a margin of 10 on each side, the same inset `iceFlash` uses for its card
    // shape.
    catalog.add("Prefabs/iceCard", CardFrame::kWidth + 20, CardFrame::kHeight + 20,
                [](cairo_t* cr, int w, int h) { iceFlash(cr, w, h); });
    catalog.add("Prefabs/icebreak", 160, 160,
                [](cairo_t* cr, int w, int h) { iceShards(cr, w, h); });
    catalog.add("Prefabs/coin_vorn", 64, 64,
                [](cairo_t* cr, int w, int h) { Icons::coin(cr, w / 2.0, h / 2.0 - 1, w * 0.45); });
    catalog.add("Prefabs/winLizi", 160, 160,
                [](cairo_t* cr, int w, int h) { confetti(cr, w, h, 5, 26); });
    catalog.add("Prefabs/jinbiguang", 160, 160,
                [](cairo_t* cr, int w, int h) { rays(cr, w, h, Color::hex(0xffd24d), 12); });
    catalog.add("fx/confetti", 24, 14, [](cairo_t* cr, int w, int h) {
        Shapes::roundedRect(cr, 1, 1, w - 2, h - 2, 3);
        Color::hex(0xffffff).set(cr);
        cairo_fill(cr);
    });
    // The extra 48 leaves 24 on each side of the card; `cardGlow` relies on this figure, so change
    // both together.
    catalog.add("fx/hit_guang", CardFrame::kWidth + 48, CardFrame::kHeight + 48,
                [](cairo_t* cr, int w, int h) { cardGlow(cr, w, h); });
}

// Lays down a soft glow, a long four-way flare in a lightened tint, a smaller white flare turned
// by 45 degrees, and a white core. The middle is brightest because the lightest layers come last.
void EffectPainter::sparkleSprite(cairo_t* cr, double w, double h, Color color) {
    const double cx = w / 2;
    const double cy = h / 2;
    Shapes::glow(cr, cx, cy, w * 0.45, color.withAlpha(0.7));
    Shapes::sparkle(cr, cx, cy, w * 0.48, w * 0.05);
    color.shade(0.5).set(cr);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, kPi / 4);
    Shapes::sparkle(cr, 0, 0, w * 0.26, w * 0.04);
    // The path survives the restore, so the turned flare can be filled with the normal transform
    // back in place.
    cairo_restore(cr);
    Color::hex(0xffffff, 0.9).set(cr);
    cairo_fill(cr);
    Shapes::glow(cr, cx, cy, w * 0.14, Color::hex(0xffffff));
}

void EffectPainter::starSprite(cairo_t* cr, double w, double h) {
    Shapes::glow(cr, w / 2, h / 2, w / 2, Color::hex(0xffe680, 0.8));
    Icons::goldStar(cr, w / 2, h / 2, w * 0.3);
}

// The radius comes from the width alone, so the fan fits square sprites best. With a `count` of 0
// no ray is added and only the central glow is painted.
void EffectPainter::rays(cairo_t* cr, double w, double h, Color color, int count) {
    const double cx = w / 2;
    const double cy = h / 2;
    const double r = w / 2;
    cairo_save(cr);
    for (int i = 0; i < count; ++i) {
        const double a = i * 2 * kPi / count;
        // Half a ray's angle, so rays fill 45% of the circle. With 12 rays the step is 30 degrees
        // and each ray is 13.5 degrees wide.
        const double spread = kPi / count * 0.45;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(a - spread), cy + r * std::sin(a - spread));
        cairo_line_to(cr, cx + r * std::cos(a + spread), cy + r * std::sin(a + spread));
        cairo_close_path(cr);
    }
    // One gradient serves the whole fan, and it reaches zero alpha at the radius, so the straight
    // outer ends of the triangles do not show.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    color.withAlpha(0.95).addStop(p, 0);
    color.withAlpha(0.5).addStop(p, 0.5);
    color.withAlpha(0).addStop(p, 1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so only the creator's reference is
    // dropped here.
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    Shapes::glow(cr, cx, cy, r * 0.5, Color::hex(0xffffff, 0.9));
}

// Strokes the same circle twice, wide and blurred, then thin and sharp. At 200 wide the radius is
// 72 and the soft band covers 64 to 80 before blurring.
void EffectPainter::ring(cairo_t* cr, double w, double h, Color color) {
    Blur::paintBlurred(cr, static_cast<int>(w), static_cast<int>(h), 6, [&](cairo_t* l) {
        Shapes::circle(l, w / 2, h / 2, w * 0.36);
        color.set(l);
        cairo_set_line_width(l, w * 0.08);
        cairo_stroke(l);
    });
    Shapes::circle(cr, w / 2, h / 2, w * 0.36);
    Color::hex(0xffffff, 0.9).set(cr);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void EffectPainter::puff(cairo_t* cr, double w, double h) {
    Rng rng(31);
    Blur::paintBlurred(cr, static_cast<int>(w), static_cast<int>(h), 3, [&](cairo_t* l) {
        for (int i = 0; i < 7; ++i) {
            const double a = i * 2 * kPi / 7 + rng.uniform(-0.3, 0.3);
            // The farthest lobe reaches 0.2 + 0.2 = 0.4 of the width from the centre, leaving a
            // tenth, 9.6 of 96, for the blur to fade out.
            const double d = w * rng.uniform(0.12, 0.2);
            Shapes::circle(l, w / 2 + d * std::cos(a), h / 2 + d * std::sin(a),
                           w * rng.uniform(0.14, 0.2));
        }
        // Fills the hole between the lobes. One fill paints the whole cluster, so the 0.85 alpha
        // does not build up where circles overlap.
        Shapes::circle(l, w / 2, h / 2, w * 0.2);
        cairo_set_source_rgba(l, 1, 1, 1, 0.85);
        cairo_fill(l);
    });
}

void EffectPainter::streak(cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // Widens a round glow into an ellipse that fills the sprite: at 160 by 48 the factor is 3.33,
    // and a radius of 24 becomes 80 sideways.
    cairo_scale(cr, w / h, 1);
    Shapes::glow(cr, 0, 0, h / 2, Color::hex(0xfff6c0, 0.9));
    cairo_restore(cr);
    cairo_move_to(cr, 4, h / 2);
    // A thin lens with pointed ends. The curves reach three quarters of the way to their control
    // points, 2.25 each way, so it is 4.5 thick in the middle.
    cairo_curve_to(cr, w * 0.3, h / 2 - 3, w * 0.7, h / 2 - 3, w - 4, h / 2);
    cairo_curve_to(cr, w * 0.7, h / 2 + 3, w * 0.3, h / 2 + 3, 4, h / 2);
    Color::hex(0xffffff).set(cr);
    cairo_fill(cr);
}

void EffectPainter::scratch(cairo_t* cr, double w, double h) {
    // Three claw marks torn across the card.
    auto marks = [&](cairo_t* c, double width) {
        for (int i = 0; i < 3; ++i) {
            const double dx = (i - 1) * 20;
            cairo_move_to(c, w * 0.78 + dx, h * 0.12);
            cairo_curve_to(c, w * 0.62 + dx, h * 0.4, w * 0.42 + dx, h * 0.62, w * 0.22 + dx,
                           h * 0.88);
        }
        cairo_set_line_width(c, width);
        cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(c);
    };
    // The wide orange pass glows behind the narrow white one, giving the marks hot edges.
    Blur::paintBlurred(cr, static_cast<int>(w), static_cast<int>(h), 4, [&](cairo_t* l) {
        cairo_set_source_rgba(l, 1, 0.55, 0.1, 0.9);
        marks(l, 10);
    });
    Color::hex(0xffffff).set(cr);
    marks(cr, 3.5);
}

void EffectPainter::rainbowSparkle(cairo_t* cr, double w, double h) {
    const double cx = w / 2;
    const double cy = h / 2;
    for (int i = 0; i < 6; ++i) {
        // Starts at the top, since y grows downwards, and goes clockwise in steps of 60 degrees.
        // The six steps match the six colours in `kConfetti`.
        const double a = i * kPi / 3 - kPi / 2;
        const double d = w * 0.3;
        Shapes::glow(cr, cx + d * std::cos(a), cy + d * std::sin(a), w * 0.16, kConfetti[i]);
        Shapes::sparkle(cr, cx + d * std::cos(a), cy + d * std::sin(a), w * 0.1, w * 0.015);
        Color::hex(0xffffff).set(cr);
        cairo_fill(cr);
    }
    // Comes last so that the white sparkle lies over the inner edges of the coloured glows.
    sparkleSprite(cr, w, h, Color::hex(0xffffff));
}

void EffectPainter::confetti(cairo_t* cr, double w, double h, unsigned seed, int count) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double a = rng.uniform(0, 2 * kPi);
        // Scaled by the width on both axes, so the scatter is a round band with an empty middle.
        const double d = rng.uniform(0.1, 0.45) * w;
        cairo_save(cr);
        cairo_translate(cr, w / 2 + d * std::cos(a), h / 2 + d * std::sin(a));
        // Half a turn is enough, because a rectangle looks the same after 180 degrees.
        cairo_rotate(cr, rng.uniform(0, kPi));
        const double s = rng.uniform(5, 10);
        // Every third piece is a disc: 26 pieces give 9 discs and 17 rectangles. As the colours
        // repeat every six, discs only get entries 0 and 3 of `kConfetti`; changing either cycle
        // changes that pairing.
        if (i % 3 == 0) {
            Shapes::circle(cr, 0, 0, s * 0.45);
        } else {
            cairo_rectangle(cr, -s / 2, -s * 0.25, s, s * 0.5);
        }
        kConfetti[i % 6].set(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void EffectPainter::iceFlash(cairo_t* cr, double w, double h) {
    Blur::paintBlurred(cr, static_cast<int>(w), static_cast<int>(h), 6, [&](cairo_t* l) {
        // The inset of 10 undoes the margin added at registration, so the shape is exactly card
        // sized and the blur spreads into the margin.
        Shapes::roundedRect(l, 10, 10, w - 20, h - 20, 9);
        cairo_set_source_rgba(l, 0.75, 0.95, 1, 0.95);
        cairo_fill(l);
    });
    Icons::snowflake(cr, w / 2, h / 2, w * 0.3, Color::hex(0xffffff), 3);
    Shapes::glow(cr, w / 2, h / 2, w * 0.35, Color::hex(0xffffff, 0.8));
}

void EffectPainter::iceShards(cairo_t* cr, double w, double h) {
    Rng rng(53);
    for (int i = 0; i < 11; ++i) {
        // Shards are about 32.7 degrees apart and shift by at most 11.5 either way, so neighbours
        // keep their order round the circle.
        const double a = i * 2 * kPi / 11 + rng.uniform(-0.2, 0.2);
        const double d = rng.uniform(0.18, 0.4) * w;
        const double s = rng.uniform(10, 20);
        cairo_save(cr);
        cairo_translate(cr, w / 2 + d * std::cos(a), h / 2 + d * std::sin(a));
        // Turning by the shard's own angle points its long corner, at 0.7 s, away from the centre,
        // give or take 0.6 radians, so the pieces seem to fly outwards.
        cairo_rotate(cr, a + rng.uniform(-0.6, 0.6));
        cairo_move_to(cr, -s * 0.5, -s * 0.3);
        cairo_line_to(cr, s * 0.7, -s * 0.1);
        cairo_line_to(cr, s * 0.2, s * 0.45);
        cairo_line_to(cr, -s * 0.4, s * 0.25);
        cairo_close_path(cr);
        // Set inside the rotated space, so the shading tilts with each shard.
        Shapes::verticalGradient(cr, -s * 0.3, s * 0.45, Color::hex(0xf4fdff, 0.95),
                                 Color::hex(0x7fd3ff, 0.85));
        cairo_fill_preserve(cr);
        Color::hex(0xffffff).set(cr);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // The loop gathers five small sparkles into the path, and the single fill after it paints them
    // white over the shards.
    for (int i = 0; i < 5; ++i) {
        Shapes::sparkle(cr, rng.uniform(0.2, 0.8) * w, rng.uniform(0.2, 0.8) * h, 6, 1);
    }
    Color::hex(0xffffff).set(cr);
    cairo_fill(cr);
}

void EffectPainter::cardGlow(cairo_t* cr, double w, double h) {
    Blur::paintBlurred(cr, static_cast<int>(w), static_cast<int>(h), 7, [&](cairo_t* l) {
        // With a margin of 24 round the card, this outline runs 6 outside the card's edge. The 12
        // wide stroke covers 12 to 24 from the sprite's border, so before blurring its inner side
        // just meets the card.
        Shapes::roundedRect(l, 18, 18, w - 36, h - 36, 12);
        cairo_set_source_rgba(l, 1, 0.9, 0.35, 1);
        cairo_set_line_width(l, 12);
        cairo_stroke(l);
    });
}

}  // namespace artgen
