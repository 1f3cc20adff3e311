/*
 * Paints translucent or partly empty pictures meant to be stacked with a card: frost, crossed
 * chains with a padlock, chevrons and a soft shadow. Registration ties a name and size to a
 * callback for each. The larger pictures are assembled from small parts: the frost adds randomly
 * bent cracks, and the chain places links along two diagonals. Soft edges come from drawing on a
 * blurred scratch layer, and order matters, since later parts cover earlier ones.
 */
#include "tools/artgen/CardOverlayPainter.h"

#include <cmath>

#include "tools/artgen/ArtCatalog.h"
#include "tools/artgen/Blur.h"
#include "tools/artgen/CardFrame.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Rng.h"
#include "tools/artgen/Shapes.h"

namespace artgen {

namespace {}

void CardOverlayPainter::registerAll(ArtCatalog& catalog) {
    const int w = CardFrame::kWidth;
    const int h = CardFrame::kHeight;
    catalog.add("card/gongneng_ice1", w, h,
                [](cairo_t* cr, int cw, int ch) { ice(cr, 1, cw, ch); });
    catalog.add("card/gongneng_ice2", w, h,
                [](cairo_t* cr, int cw, int ch) { ice(cr, 2, cw, ch); });
    catalog.add("card/tielian", w, h, [](cairo_t* cr, int cw, int ch) { chain(cr, cw, ch); });
    // A flat link is 17 x 25 pixels with its outline, so it fits this 20 x 28 picture.
    catalog.add("card/tielian_link", 20, 28,
                [](cairo_t* cr, int cw, int ch) { link(cr, cw / 2.0, ch / 2.0, 0, false); });
    catalog.add("card/sha_hongxia", 40, 30,
                [](cairo_t* cr, int cw, int ch) { arrow(cr, true, cw, ch); });
    catalog.add("card/sha_heixia", 40, 30,
                [](cairo_t* cr, int cw, int ch) { arrow(cr, false, cw, ch); });
    catalog.add("card/jiantou_bg", 52, 112,
                [](cairo_t* cr, int cw, int ch) { arrowBacking(cr, cw, ch); });
    // The extra 20 pixels are a 10 pixel margin on each side where the blur can fade out.
    catalog.add("card/shadow", w + 20, h + 20,
                [](cairo_t* cr, int cw, int ch) { shadow(cr, cw, ch); });
}

void CardOverlayPainter::ice(cairo_t* cr, int layers, double w, double h) {
    const double r = CardFrame::cornerRadius(w);
    // Two layers hide more of the card, yet the densest stop is 0.66 + 0.12 = 0.78, so the face
    // still shows through.
    const double alpha = layers == 1 ? 0.42 : 0.66;
    cairo_save(cr);
    CardFrame::clip(cr, w, h);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, w, h);
    Color::hex(0xe8fbff, alpha + 0.1).addStop(body, 0);
    Color::hex(0x9fe3ff, alpha).addStop(body, 0.45);
    Color::hex(0x5cb8f0, alpha + 0.12).addStop(body, 1);
    cairo_set_source(cr, body);
    cairo_paint(cr);
    cairo_pattern_destroy(body);
    // Frosted rim: a blurred white band along the edge.
    Blur::paintBlurred(cr, static_cast<int>(w), static_cast<int>(h), 4, [&](cairo_t* l) {
        // The band is centred 2 pixels in, so part of it falls outside and is lost: a 7 pixel
        // stroke reaches 5.5 pixels inward before blurring, an 11 pixel one 7.5.
        Shapes::roundedRect(l, 2, 2, w - 4, h - 4, r);
        cairo_set_source_rgba(l, 1, 1, 1, layers == 1 ? 0.8 : 1.0);
        cairo_set_line_width(l, layers == 1 ? 7 : 11);
        cairo_stroke(l);
    });
    // Diagonal shine streaks.
    for (int i = 0; i < 2; ++i) {
        // With w = 92 the streaks start at x = 13.8 and 41.4 on the bottom edge and lean 69 pixels
        // right by the top, where the clip cuts the second one.
        const double x = w * (0.15 + 0.3 * i);
        const double bw = i == 0 ? 16 : 7;
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + bw, h);
        cairo_line_to(cr, x + bw + w * 0.75, 0);
        cairo_line_to(cr, x + w * 0.75, 0);
        cairo_close_path(cr);
    }
    Color::hex(0xffffff, 0.28).set(cr);
    cairo_fill(cr);
    crack(cr, w * 0.72, h * 0.18, 30, 2.2, 2, 11);
    crack(cr, w * 0.2, h * 0.78, 26, -0.6, 2, 23);
    if (layers == 2) {
        crack(cr, w * 0.85, h * 0.7, 28, 3.5, 3, 37);
        crack(cr, w * 0.12, h * 0.25, 24, 0.5, 2, 41);
        Icons::snowflake(cr, w / 2, h / 2, 17, Color::hex(0xffffff, 0.85), 2.2);
    }
    cairo_restore(cr);
    // Rim lines: one for a single layer, two for a double.
    CardFrame::innerLine(cr, w, h, 1.0, Color::hex(0xbdefff), 2.0);
    if (layers == 2) CardFrame::innerLine(cr, w, h, 6.0, Color::hex(0xffffff, 0.85), 1.6);
    Icons::snowflake(cr, w - 13, 13, 7, Color::hex(0xffffff), 1.4);
    if (layers == 2) Icons::snowflake(cr, 13, h - 13, 7, Color::hex(0xffffff), 1.4);
}

void CardOverlayPainter::crack(cairo_t* cr, double x, double y, double len, double angle, int forks,
                               unsigned seed) {
    Rng rng(seed);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int f = 0; f < forks; ++f) {
        double px = x;
        double py = y;
        // Forks fan out evenly around angle, 0.7 radians apart: two give -0.35 and +0.35, three
        // give -0.7, 0 and +0.7.
        double a = angle + (f - (forks - 1) / 2.0) * 0.7;
        cairo_move_to(cr, px, py);
        for (int s = 0; s < 4; ++s) {
            // The turn carries over from step to step, so a fork wanders. Its four steps add up to
            // between 0.7 and 1.2 times len, or 21 to 36 pixels for len 30. Reordering the random
            // draws would change the picture.
            a += rng.uniform(-0.45, 0.45);
            const double step = len / 4 * rng.uniform(0.7, 1.2);
            px += step * std::cos(a);
            py += step * std::sin(a);
            cairo_line_to(cr, px, py);
        }
    }
    // One stroke for the forks keeps their shared start from turning denser, as the white is
    // translucent.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void CardOverlayPainter::chain(cairo_t* cr, double w, double h) {
    // Two chains crossed over the card, locked in the middle.
    Blur::paintBlurred(cr, static_cast<int>(w), static_cast<int>(h), 2, [&](cairo_t* l) {
        cairo_translate(l, 1.5, 2.5);
        cairo_set_line_width(l, 5);
        cairo_set_source_rgba(l, 0, 0, 0, 0.45);
        cairo_move_to(l, 2, 6);
        cairo_line_to(l, w - 2, h - 6);
        cairo_move_to(l, w - 2, 6);
        cairo_line_to(l, 2, h - 6);
        cairo_stroke(l);
        Shapes::roundedRect(l, w / 2 - 14, h / 2 - 10, 28, 26, 5);
        cairo_fill(l);
    });
    chainRun(cr, 2, 4, w - 2, h - 4, 9);
    chainRun(cr, w - 2, 4, 2, h - 4, 9);
    // The lock goes last to cover the point where the runs cross, at the card's centre.
    padlock(cr, w / 2, h / 2 + 2, 1.0);
}

void CardOverlayPainter::chainRun(cairo_t* cr, double x0, double y0, double x1, double y1,
                                  int links) {
    // Links are drawn upright, so a run straight down, where atan2 gives pi / 2, needs no turn.
    const double angle = std::atan2(y1 - y0, x1 - x0) - kPi / 2;
    for (int i = 0; i < links; ++i) {
        // Half steps centre the links on the run: with 9 the middle one, i = 4, lies at t = 0.5.
        // On a 92 x 126 card they are about 16 pixels apart but 21 tall, so neighbours overlap.
        const double t = (i + 0.5) / links;
        link(cr, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, angle, i % 2 == 1);
    }
}

void CardOverlayPainter::link(cairo_t* cr, double cx, double cy, double angle, bool edgeOn) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    const double lw = edgeOn ? 6 : 13;
    const double lh = 21;
    Shapes::roundedRect(cr, -lw / 2, -lh / 2, lw, lh, lw / 2);
    // The metal shine runs across the link's width and turns with it, because the pattern is set
    // while the context is rotated.
    cairo_pattern_t* metal = cairo_pattern_create_linear(-lw / 2, 0, lw / 2, 0);
    Color::hex(0x5d6470).addStop(metal, 0);
    Color::hex(0xe9edf3).addStop(metal, 0.4);
    Color::hex(0x9aa3b1).addStop(metal, 0.7);
    Color::hex(0x3f4550).addStop(metal, 1);
    cairo_set_source(cr, metal);
    // Stroked and not filled, so the link stays open: a gap of 9 pixels when flat, 1.2 when
    // edge-on.
    cairo_set_line_width(cr, edgeOn ? 4.8 : 4.0);
    cairo_stroke_preserve(cr);
    cairo_pattern_destroy(metal);
    Color::hex(0x2e333c, 0.8).set(cr);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void CardOverlayPainter::padlock(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // Shackle.
    cairo_arc(cr, 0, -8, 8, kPi, 2 * kPi);
    // The legs run down to -2, below the body's top at -5, so the body painted next hides their
    // ends.
    cairo_line_to(cr, 8, -2);
    cairo_move_to(cr, -8, -2);
    cairo_line_to(cr, -8, -8);
    Color::hex(0x7b8494).set(cr);
    cairo_set_line_width(cr, 4.4);
    cairo_stroke_preserve(cr);
    Color::hex(0xd9dee6).set(cr);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // Body.
    Shapes::roundedRect(cr, -13, -5, 26, 21, 4.5);
    Shapes::verticalGradient(cr, -5, 16, Color::hex(0xffd866), Color::hex(0xc47d00));
    cairo_fill_preserve(cr);
    Color::hex(0x7a4a00).set(cr);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    Shapes::roundedRect(cr, -10.5, -3, 21, 5, 2.5);
    Color::hex(0xffffff, 0.45).set(cr);
    cairo_fill(cr);
    Shapes::circle(cr, 0, 4.5, 3);
    cairo_move_to(cr, -1.4, 5.5);
    cairo_line_to(cr, 1.4, 5.5);
    cairo_line_to(cr, 2, 11.5);
    cairo_line_to(cr, -2, 11.5);
    cairo_close_path(cr);
    Color::hex(0x4a2c00).set(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void CardOverlayPainter::arrow(cairo_t* cr, bool red, double w, double h) {
    // A chevron pointing up; the rank-down card turns it over.
    cairo_move_to(cr, w / 2, 2.5);
    cairo_line_to(cr, w - 3, h - 9);
    cairo_line_to(cr, w - 10, h - 3);
    cairo_line_to(cr, w / 2, h - 14);
    cairo_line_to(cr, 10, h - 3);
    cairo_line_to(cr, 3, h - 9);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Color::hex(0xffffff).set(cr);
    cairo_set_line_width(cr, 3.5);
    // The white stroke comes first; the fill then hides its inner half and leaves a rim of 1.75
    // pixels.
    cairo_stroke_preserve(cr);
    if (red) {
        Shapes::verticalGradient(cr, 0, h, Color::hex(0xff6a5c), Color::hex(0xc4102a));
    } else {
        Shapes::verticalGradient(cr, 0, h, Color::hex(0x6a7289), Color::hex(0x151823));
    }
    cairo_fill(cr);
}

void CardOverlayPainter::arrowBacking(cairo_t* cr, double w, double h) {
    Shapes::roundedRect(cr, 1, 1, w - 2, h - 2, w / 2 - 1);
    Shapes::verticalGradient(cr, 0, h, Color::hex(0xfff2b0, 0.0), Color::hex(0xffd34d, 0.0));
    // Fades in over the top 30 percent and out over the bottom 30: at height 112 it is steady from
    // 33.6 to 78.4.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    Color::hex(0xffe680, 0.0).addStop(p, 0);
    Color::hex(0xffe680, 0.55).addStop(p, 0.3);
    Color::hex(0xffe680, 0.55).addStop(p, 0.7);
    Color::hex(0xffe680, 0.0).addStop(p, 1);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_pattern_t* edge = cairo_pattern_create_linear(0, 0, 0, h);
    Color::hex(0xffffff, 0.0).addStop(edge, 0);
    Color::hex(0xffffff, 0.9).addStop(edge, 0.5);
    Color::hex(0xffffff, 0.0).addStop(edge, 1);
    cairo_set_source(cr, edge);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_pattern_destroy(edge);
}

void CardOverlayPainter::shadow(cairo_t* cr, double w, double h) {
    Blur::paintBlurred(cr, static_cast<int>(w), static_cast<int>(h), 4, [&](cairo_t* l) {
        // A 112 x 146 picture holds a 92 x 126 shadow with the card's own corner radius; placed 10
        // pixels up and left of the card, the two line up.
        Shapes::roundedRect(l, 10, 10, w - 20, h - 20, CardFrame::cornerRadius(w - 20));
        cairo_set_source_rgba(l, 0, 0, 0, 0.55);
        cairo_fill(l);
    });
}

}  // namespace artgen
