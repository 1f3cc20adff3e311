/*
 * Paints the reward and win-streak pictures, the popup buttons and the small help scenes.
 * registerAll binds each name and size to a lambda, and one painter often serves several pictures:
 * pill and streakBar draw both a bar's background and its fill. Painters also build on one another
 * and are used from MissionPainter, so a change to flame shows in the streak button, the lit
 * medals and a mission icon. Glows come first and lettering or stars last, since later layers
 * cover earlier ones.
 */
#include "tools/artgen/RewardPainter.h"

#include <cmath>
#include <string>

#include "tools/artgen/ArtCatalog.h"
#include "tools/artgen/ButtonBase.h"
#include "tools/artgen/EffectPainter.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Shapes.h"

namespace artgen {

namespace {

const Color kInk = Color::hex(0x5a3412);
const Color kStreakOrange = Color::hex(0xff7a1f);

}  // namespace

void RewardPainter::registerAll(ArtCatalog& catalog) {
    catalog.add("ui/reward_coin", 100, 100, [](cairo_t* cr, int w, int h) { coinPile(cr, w, h); });
    catalog.add("ui/reward_life", 100, 100,
                [](cairo_t* cr, int w, int h) { heart(cr, w / 2.0, h / 2.0 + 2, w * 0.42); });
    catalog.add("ui/reward_tile", 150, 150, [](cairo_t* cr, int w, int h) { itemTile(cr, w, h); });
    catalog.add("ui/starchest_closed", 220, 200,
                [](cairo_t* cr, int w, int h) { starChest(cr, false, w, h); });
    catalog.add("ui/starchest_open", 220, 200,
                [](cairo_t* cr, int w, int h) { starChest(cr, true, w, h); });
    // The fill is 8 px smaller each way than this background, so it leaves a rim of 4 px a side
    // when centred. The streak bar's pair further down leaves 6 px.
    catalog.add("ui/starchest_bar_bg", 150, 26,
                [](cairo_t* cr, int w, int h) { pill(cr, w, h, Color::hex(0x23304a)); });
    catalog.add("ui/starchest_bar_fill", 142, 18,
                [](cairo_t* cr, int w, int h) { pill(cr, w, h, Color::hex(0xffc83d)); });
    catalog.add("ui/streak_btn", 112, 112,
                [](cairo_t* cr, int w, int h) { streakButton(cr, w, h); });
    catalog.add("ui/streak_time_pill", 124, 36,
                [](cairo_t* cr, int w, int h) { pill(cr, w, h, Color::hex(0x23304a, 0.9)); });
    // A flame reaches 1.15r above its cy but only 0.95r below, so cy sits under the middle: with r
    // = 84 and cy = 110 it spans about y 13 to 190 of 200.
    catalog.add("ui/streak_flame", 200, 200,
                [](cairo_t* cr, int w, int h) { flame(cr, w / 2.0, h * 0.55, w * 0.42); });
    catalog.add("ui/streak_bar_bg", 560, 40,
                [](cairo_t* cr, int w, int h) { streakBar(cr, w, h, false); });
    catalog.add("ui/streak_bar_fill", 548, 28,
                [](cairo_t* cr, int w, int h) { streakBar(cr, w, h, true); });
    catalog.add("ui/streak_dot", 44, 44, [](cairo_t* cr, int w, int h) { streakDot(cr, w, h); });
    for (int k = 0; k < 4; ++k) {
        catalog.add("ui/streak_mark_" + std::to_string(k), 120, 120,
                    [k](cairo_t* cr, int w, int h) { streakMark(cr, w, h, k, true); });
        catalog.add("ui/streak_mark_off_" + std::to_string(k), 120, 120,
                    [k](cairo_t* cr, int w, int h) { streakMark(cr, w, h, k, false); });
    }
    // One flat colour looks the same at any scale, so 4 x 4 px is enough to stretch over a larger
    // area.
    catalog.add("ui/dim", 4, 4, [](cairo_t* cr, int, int) {
        Color::hex(0x000000, 0.72).set(cr);
        cairo_paint(cr);
    });
    catalog.add("ui/btn_ok", 280, 96, [](cairo_t* cr, int w, int h) {
        labelButton(cr, w, h, Color::hex(0x2f8cff), "OK", false);
    });
    catalog.add("ui/btn_claim", 280, 96, [](cairo_t* cr, int w, int h) {
        labelButton(cr, w, h, Color::hex(0x35c24a), "Claim", false);
    });
    catalog.add("ui/btn_video", 280, 96, [](cairo_t* cr, int w, int h) {
        labelButton(cr, w, h, Color::hex(0xff9a1f), "Again", true);
    });
    catalog.add("ui/rate_stars", 440, 100, [](cairo_t* cr, int w, int h) { rateStars(cr, w, h); });
    for (int s = 0; s < 3; ++s)
        catalog.add("ui/howto_" + std::to_string(s), 130, 130,
                    [s](cairo_t* cr, int w, int h) { helpStep(cr, w, h, s); });
}

void RewardPainter::heart(cairo_t* cr, double cx, double cy, double r) {
    auto path = [&](double s) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy + r * 0.85 * s);
        cairo_curve_to(cr, cx - r * 1.25 * s, cy - r * 0.05 * s, cx - r * 0.75 * s,
                       cy - r * 1.05 * s, cx, cy - r * 0.45 * s);
        cairo_curve_to(cr, cx + r * 0.75 * s, cy - r * 1.05 * s, cx + r * 1.25 * s,
                       cy - r * 0.05 * s, cx, cy + r * 0.85 * s);
        cairo_close_path(cr);
    };
    path(1.0);
    Color::hex(0x9c0f22).set(cr);
    // The outline is stroked before the fill, which then covers its inner half: with r = 42 the 5
    // px line shows about 2.5 px, all of it outside the shape.
    cairo_set_line_width(cr, std::fmax(2.0, r * 0.12));
    cairo_stroke_preserve(cr);
    Shapes::radialGradient(cr, cx - r * 0.35, cy - r * 0.45, r * 1.5, Color::hex(0xff8a96),
                           Color::hex(0xe3203a));
    cairo_fill(cr);
    // Shine on the upper left lobe.
    cairo_save(cr);
    // Turns a unit circle into a tilted ellipse. The finished path survives the restore, but a
    // colour set before it would be lost, so colour and fill come after.
    cairo_translate(cr, cx - r * 0.42, cy - r * 0.42);
    cairo_rotate(cr, -0.6);
    cairo_scale(cr, r * 0.26, r * 0.14);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    Color::hex(0xffffff, 0.65).set(cr);
    cairo_fill(cr);
}

void RewardPainter::flame(cairo_t* cr, double cx, double cy, double r) {
    // Builds the outline scaled by s and sets its gradient but paints nothing; the caller fills
    // it. The left side is not a mirror of the right: it rises to a second, lower tip at (-0.35r,
    // -0.75r).
    auto tongue = [&](double s, Color top, Color bottom) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy - r * 1.15 * s);
        cairo_curve_to(cr, cx + r * 0.25 * s, cy - r * 0.6 * s, cx + r * 0.95 * s,
                       cy - r * 0.35 * s, cx + r * 0.8 * s, cy + r * 0.3 * s);
        cairo_curve_to(cr, cx + r * 0.7 * s, cy + r * 0.8 * s, cx + r * 0.25 * s, cy + r * 0.95 * s,
                       cx, cy + r * 0.95 * s);
        cairo_curve_to(cr, cx - r * 0.25 * s, cy + r * 0.95 * s, cx - r * 0.7 * s, cy + r * 0.8 * s,
                       cx - r * 0.8 * s, cy + r * 0.3 * s);
        cairo_curve_to(cr, cx - r * 0.9 * s, cy - r * 0.2 * s, cx - r * 0.45 * s, cy - r * 0.35 * s,
                       cx - r * 0.35 * s, cy - r * 0.75 * s);
        cairo_curve_to(cr, cx - r * 0.1 * s, cy - r * 0.55 * s, cx - r * 0.05 * s, cy - r * 0.9 * s,
                       cx, cy - r * 1.15 * s);
        cairo_close_path(cr);
        Shapes::verticalGradient(cr, cy - r * 1.15 * s, cy + r * 0.95 * s, top, bottom);
    };
    tongue(1.0, Color::hex(0xffb21f), Color::hex(0xe2381a));
    cairo_fill_preserve(cr);
    Color::hex(0x9a2108).set(cr);
    // The lower limit keeps small flames outlined: a mission icon's r of about 23.8 would give
    // 1.43, which is raised to 1.5.
    cairo_set_line_width(cr, std::fmax(1.5, r * 0.06));
    cairo_stroke(cr);
    cairo_save(cr);
    // Lowers the core so that it sits at the foot of the flame: at scale 0.6 it spans -0.39r to
    // 0.87r, just inside the outer bottom at 0.95r.
    cairo_translate(cr, 0, r * 0.3);
    tongue(0.6, Color::hex(0xfff6a0), Color::hex(0xffa51f));
    cairo_fill(cr);
    cairo_restore(cr);
}

void RewardPainter::coinPile(cairo_t* cr, double w, double h) {
    const double r = w * 0.2;
    Icons::coin(cr, w * 0.3, h * 0.66, r);
    Icons::coin(cr, w * 0.7, h * 0.66, r);
    Icons::coin(cr, w * 0.5, h * 0.58, r);
    Icons::coin(cr, w * 0.4, h * 0.36, r);
    Icons::coin(cr, w * 0.62, h * 0.32, r);
}

void RewardPainter::itemTile(cairo_t* cr, double w, double h) {
    // The glow goes first and is wider than the tile, which stops 14 px short of the edges, so a
    // halo shows around it. Drawn later it would wash over the tile.
    Shapes::glow(cr, w / 2, h / 2, w * 0.5, Color::hex(0xfff0a0, 0.9));
    Shapes::roundedRect(cr, 14, 14, w - 28, h - 28, 22);
    Shapes::verticalGradient(cr, 14, h - 14, Color::hex(0xfff8e8), Color::hex(0xf2d9a8));
    cairo_fill_preserve(cr);
    Color::hex(0xc99a52).set(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// Both states share the body, bands and lock plate, so the closed and open pictures line up. At
// 220 x 200 the body runs from y 96 to 188, and the lid takes the space above.
void RewardPainter::starChest(cairo_t* cr, bool open, double w, double h) {
    const double bx = 20, bw = w - 40, by = h * 0.48, bh = h * 0.46;
    const Color body = Color::hex(0x7a3fd1);
    if (open) {
        Shapes::glow(cr, w / 2, by, w * 0.5, Color::hex(0xfff0a0));
        EffectPainter::rays(cr, w, h * 0.9, Color::hex(0xffe680, 0.8), 12);
    }
    Shapes::roundedRect(cr, bx, by, bw, bh, 12);
    Shapes::verticalGradient(cr, by, by + bh, body.shade(0.25), body.shade(-0.35));
    cairo_fill_preserve(cr);
    body.shade(-0.6).set(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The bands mirror each other, 22 px in from either side and 16 px wide; hence 22 + 16 = 38 on
    // the right.
    for (double x : {bx + 22.0, bx + bw - 38.0}) cairo_rectangle(cr, x, by, 16, bh);
    Shapes::verticalGradient(cr, by, by + bh, Color::hex(0xffe27a), Color::hex(0xd8920c));
    cairo_fill(cr);
    if (open) {
        cairo_move_to(cr, bx + 6, by);
        cairo_line_to(cr, bx + 24, by - h * 0.36);
        cairo_line_to(cr, bx + bw - 24, by - h * 0.36);
        cairo_line_to(cr, bx + bw - 6, by);
        cairo_close_path(cr);
        Shapes::verticalGradient(cr, by - h * 0.36, by, body.shade(-0.5), body.shade(-0.2));
        cairo_fill_preserve(cr);
        body.shade(-0.6).set(cr);
        cairo_stroke(cr);
        // Spreads five stars evenly over bw - 68: at bw = 180 they stand 28 px apart, from x 54 to
        // 166, with every other one 10 px higher.
        for (int i = 0; i < 5; ++i)
            Icons::goldStar(cr, bx + 34 + i * (bw - 68) / 4.0, by - 6 - (i % 2) * 10, 15);
        Icons::goldStar(cr, w / 2, by - 24, 20);
    } else {
        // lidH places the curve's control points, not its top: a curve like this rises three
        // quarters of the way to them. With by = 96 and lidH = 52 it starts at y 100, the control
        // points lie at 44 and the lid peaks at 58.
        const double lidH = h * 0.26;
        cairo_move_to(cr, bx, by + 4);
        cairo_curve_to(cr, bx, by - lidH, bx + bw, by - lidH, bx + bw, by + 4);
        cairo_close_path(cr);
        Shapes::verticalGradient(cr, by - lidH, by, body.shade(0.35), body.shade(-0.15));
        cairo_fill_preserve(cr);
        body.shade(-0.6).set(cr);
        cairo_stroke(cr);
        Shapes::gloss(cr, bx + 10, by - lidH * 0.75, bw - 20, lidH * 0.7, 20, 0.4);
    }
    // A star on the lock plate.
    Shapes::circle(cr, w / 2, by + 12, 20);
    // The plate comes after the lid so that it covers the seam between lid and body.
    Shapes::verticalGradient(cr, by - 8, by + 32, Color::hex(0xfff0a0), Color::hex(0xd8920c));
    cairo_fill_preserve(cr);
    Color::hex(0x7a4a00).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Icons::goldStar(cr, w / 2, by + 12, 14);
}

void RewardPainter::streakButton(cairo_t* cr, double w, double h) {
    ButtonBase::round(cr, w / 2, h / 2 - 1, w / 2 - 3, Color::hex(0xffb03a));
    // The flame's middle lies 0.1r above its cy, about 3.4 px at r = 33.6, and the added 4 px
    // roughly makes up for that.
    flame(cr, w / 2, h / 2 + 4, w * 0.3);
}

// The radius is half the inset height, which rounds the ends fully. Shading and outline are
// derived from fill, so a caller picks a single colour.
void RewardPainter::pill(cairo_t* cr, double w, double h, Color fill) {
    Shapes::roundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
    Shapes::verticalGradient(cr, 1, h - 1, fill.shade(0.15), fill.shade(-0.15));
    cairo_fill_preserve(cr);
    fill.shade(-0.45).set(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Shapes::gloss(cr, 4, 2, w - 8, h * 0.45, h * 0.3, 0.25);
}

void RewardPainter::streakBar(cairo_t* cr, double w, double h, bool fill) {
    if (fill) {
        pill(cr, w, h, kStreakOrange);
        return;
    }
    pill(cr, w, h, Color::hex(0x3a2a1e));
    // Seven sockets where the dots light.
    for (int k = 0; k < 7; ++k) {
        // w - 12 is the fill's width, 548 of 560, taken as starting 6 px in. Each socket sits 14
        // px before the end of its seventh, at x 70.3 for the first and 540 for the last, so a
        // fill grown to that seventh covers the socket, whose radius is 11.2.
        const double x = 6 + (w - 12) * (k + 1) / 7.0 - 14;
        Shapes::circle(cr, x, h / 2, h * 0.28);
        Color::hex(0x000000, 0.35).set(cr);
        cairo_fill(cr);
    }
}

void RewardPainter::streakDot(cairo_t* cr, double w, double h) {
    Shapes::circle(cr, w / 2, h / 2, w / 2 - 3);
    Shapes::radialGradient(cr, w * 0.4, h * 0.35, w * 0.6, Color::hex(0xfff0a0),
                           Color::hex(0xff8a1f));
    cairo_fill_preserve(cr);
    Color::hex(0x9a3a08).set(cr);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void RewardPainter::streakMark(cairo_t* cr, double w, double h, int mark, bool lit) {
    // A medal with the step that reaches it and a flame: as a dot on the bar
    // and as the mark in the popup's window.
    static constexpr int kStep[4] = {1, 3, 6, 7};
    // mark must be 0..3, the range of the step table. Unlit, the medal turns grey and loses its
    // glow and flame but keeps its geometry, so the two versions can be swapped in place.
    const double cx = w / 2, cy = h / 2, r = w / 2 - 4;
    if (lit) Shapes::glow(cr, cx, cy, r + 4, Color::hex(0xfff0a0, 0.8));
    const Color rim = lit ? Color::hex(0xd8920c) : Color::hex(0x8f8a82);
    const Color face = lit ? Color::hex(0xffd24d) : Color::hex(0xcfcac2);
    Shapes::circle(cr, cx, cy, r);
    rim.set(cr);
    cairo_fill(cr);
    Shapes::circle(cr, cx, cy, r * 0.84);
    Shapes::radialGradient(cr, cx - r * 0.3, cy - r * 0.35, r * 1.4, face.shade(0.55), face);
    cairo_fill(cr);
    if (lit) flame(cr, cx, cy + r * 0.05, r * 0.62);
    Lettering::centred(cr, std::to_string(kStep[mark]), cx, cy + r * 0.12, r * 0.8, Font::SansBold,
                       Color::hex(0xffffff), lit ? kInk : Color::hex(0x6f6a62), r * 0.12);
}

// The lettering's outline is derived from face, so a new button colour needs no second one.
// MissionPainter's video buttons are drawn here as well and follow any change.
void RewardPainter::labelButton(cairo_t* cr, double w, double h, Color face, const char* label,
                                bool video) {
    ButtonBase::rect(cr, 2, 2, w - 4, h - 4, 26, face);
    const Color ink = Color::hex(0xffffff);
    const Color edge = face.shade(-0.5);
    if (!video) {
        Lettering::centred(cr, label, w / 2, h / 2 - 2, 40, Font::SansBold, ink, edge, 5);
        return;
    }
    // A film badge with a play sign before the label.
    const double bx = w * 0.2, by = h / 2 - 2;
    // At a width of 280 the badge covers x 26 to 86; the label makes room by moving its centre to
    // x 168 and shrinking from 40 to 38.
    Shapes::roundedRect(cr, bx - 30, by - 22, 60, 44, 10);
    edge.set(cr);
    cairo_fill(cr);
    Icons::playTriangle(cr, bx + 2, by, 15, ink);
    Lettering::centred(cr, label, w * 0.6, by, 38, Font::SansBold, ink, edge, 5);
}

// The row forms an arch: the inner three are lifted by 4, 10 and 4, and the middle star is larger.
// At 440 px the centres are 88 px apart, from x 44 to 396.
void RewardPainter::rateStars(cairo_t* cr, double w, double h) {
    for (int i = 0; i < 5; ++i) {
        const double lift = i == 2 ? 10 : (i == 1 || i == 3 ? 4 : 0);
        Icons::goldStar(cr, w * (0.1 + 0.2 * i), h / 2 + 4 - lift, i == 2 ? 42 : 36);
    }
}

void RewardPainter::helpStep(cairo_t* cr, double w, double h, int step) {
    Shapes::circle(cr, w / 2, h / 2, w / 2 - 4);
    Shapes::verticalGradient(cr, 4, h - 4, Color::hex(0xfff8e8), Color::hex(0xf2d9a8));
    cairo_fill_preserve(cr);
    Color::hex(0xc99a52).set(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    switch (step) {
        case 0:  // a pack of stickers
            Shapes::roundedRect(cr, w * 0.3, h * 0.22, w * 0.4, h * 0.56, 8);
            Shapes::verticalGradient(cr, h * 0.22, h * 0.78, Color::hex(0x4cc9ff),
                                     Color::hex(0x1f6fd1));
            cairo_fill(cr);
            Icons::goldStar(cr, w / 2, h / 2, 18);
            break;
        case 1:  // a page filling up
            for (int i = 0; i < 6; ++i) {
                // i % 3 is the column and i / 3, an integer division, is the row: i = 4 is column
                // 1 of row 1, at about x 57, y 83. The first four places are coloured and the last
                // two stay grey.
                const double x = w * 0.28 + (i % 3) * w * 0.16, y = h * 0.34 + (i / 3) * h * 0.3;
                Shapes::roundedRect(cr, x, y, w * 0.13, h * 0.22, 4);
                (i < 4 ? Color::hex(0xff7a8a) : Color::hex(0xcfc6b8)).set(cr);
                cairo_fill(cr);
            }
            break;
        default:  // spare stickers turned into a life
            heart(cr, w / 2, h / 2 + 4, w * 0.26);
            break;
    }
}

}  // namespace artgen
