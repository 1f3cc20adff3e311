/*
 * Paints the pictures of the daily missions screen and two video reward buttons with cairo.
 * registerAll ties a catalog name and pixel size to a lambda, which passes the context and that
 * size on to a painter. Coordinates mix fractions of w and h with fixed pixels, so a size changed
 * in registerAll means checking its painter too. Layers go on from back to front: shadow, face,
 * outline, then detail. The painters keep no state of their own, but colour, line width and path
 * live in the context and carry over from step to step.
 */
#include "tools/artgen/MissionPainter.h"

#include <cmath>
#include <string>

#include "tools/artgen/ArtCatalog.h"
#include "tools/artgen/ButtonBase.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/RewardPainter.h"
#include "tools/artgen/Shapes.h"
#include "tools/artgen/SuitShapes.h"

namespace artgen {

namespace {

const Color kPaper = Color::hex(0xfff6e2);
const Color kEdge = Color::hex(0xc99a52);
// The badge colour of each mission kind, 1..13.
const Color kKindColors[13] = {Color::hex(0xffe1e1), Color::hex(0xe4ecff), Color::hex(0xffe1e8),
                               Color::hex(0xe4e4ee), Color::hex(0xf3e1ff), Color::hex(0xffe9c7),
                               Color::hex(0xfff2b8), Color::hex(0xdff5d8), Color::hex(0xfff2b8),
                               Color::hex(0xfff0c0), Color::hex(0xe0f4ff), Color::hex(0xe3f1ff),
                               Color::hex(0xe6f7e9)};

// The path is inset by 1 so that the 2 px outline, half of it outside the path, ends on the
// picture's edge. The radius is half the path's height, which makes the ends semicircles: at 300 x
// 28 the path is 298 x 26 with radius 13.
void bar(cairo_t* cr, double w, double h, Color top, Color bottom, Color edge) {
    Shapes::roundedRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
    Shapes::verticalGradient(cr, 0, h, top, bottom);
    cairo_fill_preserve(cr);
    edge.set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// One closed outline goes down the right side to the foot and back up the left as its mirror
// image, so change the fractions of r in pairs.
void trophy(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.6, cy - r * 0.7);
    cairo_line_to(cr, cx + r * 0.6, cy - r * 0.7);
    cairo_curve_to(cr, cx + r * 0.6, cy + r * 0.1, cx + r * 0.3, cy + r * 0.3, cx + r * 0.12,
                   cy + r * 0.35);
    cairo_line_to(cr, cx + r * 0.12, cy + r * 0.55);
    cairo_line_to(cr, cx + r * 0.45, cy + r * 0.75);
    cairo_line_to(cr, cx - r * 0.45, cy + r * 0.75);
    cairo_line_to(cr, cx - r * 0.12, cy + r * 0.55);
    cairo_line_to(cr, cx - r * 0.12, cy + r * 0.35);
    cairo_curve_to(cr, cx - r * 0.3, cy + r * 0.3, cx - r * 0.6, cy + r * 0.1, cx - r * 0.6,
                   cy - r * 0.7);
    cairo_close_path(cr);
    Shapes::verticalGradient(cr, cy - r, cy + r, Color::hex(0xfff0a0), Color::hex(0xe59a10));
    cairo_fill_preserve(cr);
    Color::hex(0x9a5a00).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int side : {-1, 1}) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + side * r * 0.62, cy - r * 0.35, r * 0.25, 0, 2 * kPi);
        Color::hex(0x9a5a00).set(cr);
        cairo_set_line_width(cr, r * 0.1);
        cairo_stroke(cr);
    }
}

// The bars share a base line at cy + 0.8r and grow by 0.35r each, from 0.5r to 1.55r. A step of
// 0.48r with a width of 0.36r leaves gaps of 0.12r and keeps the row centred, from -0.9r to +0.9r.
void comboBars(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 4; ++i) {
        const double bh = r * (0.5 + 0.35 * i);
        Shapes::roundedRect(cr, cx - r * 0.9 + i * r * 0.48, cy + r * 0.8 - bh, r * 0.36, bh, 4);
        Shapes::verticalGradient(cr, cy - r, cy + r, Color::hex(0x7fe0ff), Color::hex(0x1f7fe0));
        cairo_fill_preserve(cr);
        Color::hex(0x0f4a8a).set(cr);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void plusFive(cairo_t* cr, double cx, double cy, double r) {
    Icons::miniBack(cr, cx - r * 0.25, cy + r * 0.05, r * 0.8, r * 1.1, -0.2);
    Icons::miniBack(cr, cx + r * 0.15, cy - r * 0.05, r * 0.8, r * 1.1, 0.15);
    Lettering::centred(cr, "+5", cx + r * 0.2, cy + r * 0.45, r * 0.75, Font::SansBold,
                       Color::hex(0xffffff), Color::hex(0x1f5a1f), 4);
}

}  // namespace

void MissionPainter::registerAll(ArtCatalog& catalog) {
    catalog.add("task/board", 680, 960, [](cairo_t* cr, int w, int h) { board(cr, w, h); });
    catalog.add("task/slot", 640, 136, [](cairo_t* cr, int w, int h) { slot(cr, w, h, false); });
    catalog.add("task/slot_done", 640, 136,
                [](cairo_t* cr, int w, int h) { slot(cr, w, h, true); });
    // Each fill is smaller than its background, to leave a rim when centred in it: 4 px a side
    // here, and 8 px at the ends and 6 px above and below for the day bar. Change the sizes of a
    // pair together.
    catalog.add("task/bar_bg", 300, 28, [](cairo_t* cr, int w, int h) {
        bar(cr, w, h, Color::hex(0x6e4a2a), Color::hex(0x8a633d), Color::hex(0x4a2e14));
    });
    catalog.add("task/bar_fill", 292, 20, [](cairo_t* cr, int w, int h) {
        bar(cr, w, h, Color::hex(0x9cf06a), Color::hex(0x36b23e), Color::hex(0x1f7a25));
    });
    catalog.add("task/day_bar_bg", 556, 40, [](cairo_t* cr, int w, int h) {
        bar(cr, w, h, Color::hex(0x3a2a55), Color::hex(0x5a4480), Color::hex(0x22163a));
    });
    catalog.add("task/day_bar_fill", 540, 28, [](cairo_t* cr, int w, int h) {
        bar(cr, w, h, Color::hex(0xffe27a), Color::hex(0xf29a12), Color::hex(0xa85a00));
    });
    // The loop variable is captured by value, so each lambda keeps its own level however late it
    // is called.
    for (int level = 1; level <= 3; ++level)
        catalog.add("task/pack_" + std::to_string(level), 76, 92,
                    [level](cairo_t* cr, int w, int h) { pack(cr, w, h, level); });
    catalog.add("task/check", 72, 72, [](cairo_t* cr, int w, int h) { check(cr, w, h); });
    catalog.add("task/btn_change", 150, 84,
                [](cairo_t* cr, int w, int h) { changeButton(cr, w, h); });
    for (int kind = 1; kind <= 13; ++kind)
        catalog.add("task/icon_" + std::to_string(kind), 90, 90,
                    [kind](cairo_t* cr, int w, int h) { missionIcon(cr, w, h, kind); });
    catalog.add("task/cover", 640, 440, [](cairo_t* cr, int w, int h) { cover(cr, w, h); });
    catalog.add("task/clock", 40, 40, [](cairo_t* cr, int w, int h) { clock(cr, w, h); });
    catalog.add("ui/btn_video_coins", 280, 96, [](cairo_t* cr, int w, int h) {
        RewardPainter::labelButton(cr, w, h, Color::hex(0x35c24a), "+1,000", true);
    });
    catalog.add("ui/btn_video_pack", 280, 96,
                [](cairo_t* cr, int w, int h) { videoPack(cr, w, h); });
}

// The shadow has the panel's shape moved down 8 px and is painted first, so only a strip of it
// shows below: at 680 x 960 the panel ends at y 948 and the shadow at 956.
void MissionPainter::board(cairo_t* cr, double w, double h) {
    Shapes::roundedRect(cr, 4, 12, w - 8, h - 16, 40);
    Color::hex(0x000000, 0.3).set(cr);
    cairo_fill(cr);
    Shapes::roundedRect(cr, 4, 4, w - 8, h - 16, 40);
    Shapes::verticalGradient(cr, 0, h, Color::hex(0x6a4fb0), Color::hex(0x3b2a77));
    cairo_fill_preserve(cr);
    Color::hex(0xb9a6ff).set(cr);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Shapes::roundedRect(cr, 22, 150, w - 44, h - 190, 28);
    Color::hex(0x2a1d57, 0.55).set(cr);
    cairo_fill(cr);
    Shapes::gloss(cr, 4, 4, w - 8, 140, 40, 0.25);
}

// Both states share one geometry and differ in colour alone, so one picture can replace the other
// without a shift. The face runs from y 3 to h - 7, which puts its middle at h / 2 - 2, and the
// icon's socket is centred there: y 66 at a height of 136.
void MissionPainter::slot(cairo_t* cr, double w, double h, bool done) {
    Shapes::roundedRect(cr, 3, 6, w - 6, h - 8, 22);
    Color::hex(0x000000, 0.25).set(cr);
    cairo_fill(cr);
    Shapes::roundedRect(cr, 3, 3, w - 6, h - 10, 22);
    if (done)
        Shapes::verticalGradient(cr, 0, h, Color::hex(0xd9f7c9), Color::hex(0x9ad97e));
    else
        Shapes::verticalGradient(cr, 0, h, kPaper, Color::hex(0xf1ddb4));
    cairo_fill_preserve(cr);
    (done ? Color::hex(0x3f8f2a) : kEdge).set(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The icon's socket.
    Shapes::circle(cr, 68, h / 2 - 2, 50);
    (done ? Color::hex(0xffffff, 0.5) : Color::hex(0xffffff, 0.7)).set(cr);
    cairo_fill(cr);
}

// level must be 1..3: it indexes the three face colours and is also the number of stars.
void MissionPainter::pack(cairo_t* cr, double w, double h, int level) {
    const Color faces[3] = {Color::hex(0x2fb5ff), Color::hex(0xb05cff), Color::hex(0xff7a1f)};
    const Color face = faces[level - 1];
    // The darker back pack is drawn first and the front one over it. Save and restore confine each
    // shift and turn to its own pack; without them the second would add to the first, and the seal
    // and stars would be tilted too.
    for (int k = 1; k >= 0; --k) {
        cairo_save(cr);
        cairo_translate(cr, w / 2 + k * 6, h / 2 + k * 2);
        cairo_rotate(cr, k ? 0.16 : -0.06);
        Shapes::roundedRect(cr, -w * 0.38, -h * 0.42, w * 0.76, h * 0.84, 8);
        Shapes::verticalGradient(cr, -h * 0.42, h * 0.42, face.shade(k ? 0.0 : 0.3),
                                 face.shade(k ? -0.45 : -0.15));
        cairo_fill_preserve(cr);
        face.shade(-0.6).set(cr);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // Zig-zag seal across the top, then the level's stars.
    cairo_new_path(cr);
    // Nine points alternate between 1 px above and 5 px below h * 0.2. The first line_to finds no
    // current point after new_path, so cairo treats it as a move_to.
    for (int i = 0; i <= 8; ++i)
        cairo_line_to(cr, w * 0.14 + i * w * 0.09, h * 0.2 + (i % 2 ? 5 : -1));
    Color::hex(0xffffff, 0.85).set(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int s = 0; s < level; ++s) {
        // Centres the row for each level: level 2 gives offsets of -10 and +10, level 3 gives -20,
        // 0 and +20. The 2.0 matters, since integer division would put level 2 at 0 and +20.
        const double sx = w / 2 + (s - (level - 1) / 2.0) * 20;
        Icons::goldStar(cr, sx, h * 0.58, 11);
    }
}

void MissionPainter::check(cairo_t* cr, double w, double h) {
    Shapes::circle(cr, w / 2, h / 2, w / 2 - 3);
    Shapes::radialGradient(cr, w * 0.4, h * 0.35, w * 0.6, Color::hex(0x8ff07a),
                           Color::hex(0x25a032));
    cairo_fill_preserve(cr);
    Color::hex(0xffffff).set(cr);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.27, h * 0.52);
    cairo_line_to(cr, w * 0.44, h * 0.7);
    cairo_line_to(cr, w * 0.75, h * 0.32);
    Color::hex(0x145a1a).set(cr);
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The tick is stroked twice along one path, 10 px dark and then 6 px white, which leaves a 2
    // px dark border on either side. Preserve keeps the path for the second stroke.
    cairo_stroke_preserve(cr);
    Color::hex(0xffffff).set(cr);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void MissionPainter::changeButton(cairo_t* cr, double w, double h) {
    ButtonBase::rect(cr, 2, 2, w - 4, h - 4, 20, Color::hex(0x2f8cff));
    // The text is placed high, at about y 24 of 84, to leave room below it for the coin.
    Lettering::centred(cr, "Change", w / 2, h * 0.28, 22, Font::SansBold, Color::hex(0xffffff),
                       Color::hex(0x0f3f80), 3);
    // The price is a text child, after this coin.
    Icons::coin(cr, w * 0.2, h * 0.62, 13);
}

// Paints a tinted disc and then one emblem, sized mostly from r. kind must be 1..13, since the
// tint is read at kind - 1 before the switch is reached.
void MissionPainter::missionIcon(cairo_t* cr, double w, double h, int kind) {
    const double cx = w / 2, cy = h / 2, r = w * 0.44;
    Shapes::circle(cr, cx, cy, r);
    Shapes::radialGradient(cr, cx - r * 0.3, cy - r * 0.3, r * 1.4, Color::hex(0xffffff),
                           kKindColors[kind - 1]);
    cairo_fill_preserve(cr);
    kKindColors[kind - 1].shade(-0.45).set(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    switch (kind) {
        // Kinds 1 to 4 double as the suit number handed to SuitShapes, so their order must follow
        // the suits there.
        case 1:
        case 2:
        case 3:
        case 4: {
            Icons::miniCard(cr, cx - 6, cy + 2, 40, 54, -0.18, Color::hex(0xffffff),
                            Color::hex(0x8a8a8a));
            SuitShapes::path(cr, kind, cx + 8, cy + 4, 38);
            (SuitShapes::isRed(kind) ? Color::hex(0xe3203a) : Color::hex(0x20242c)).set(cr);
            cairo_fill(cr);
            break;
        }
        case 5:
            Icons::rainbowStar(cr, cx, cy, r * 0.62);
            break;
        case 6:  // a win streak
            RewardPainter::flame(cr, cx, cy + 4, r * 0.6);
            break;
        case 7:
            Icons::goldStar(cr, cx, cy + 2, r * 0.66);
            break;
        case 8:
            trophy(cr, cx, cy + 2, r * 0.62);
            break;
        case 9:
            Icons::goldStar(cr, cx - r * 0.42, cy + r * 0.15, r * 0.3);
            Icons::goldStar(cr, cx + r * 0.42, cy + r * 0.15, r * 0.3);
            Icons::goldStar(cr, cx, cy - r * 0.15, r * 0.38);
            break;
        case 10:
            Icons::coin(cr, cx - r * 0.22, cy + r * 0.18, r * 0.38);
            Icons::coin(cr, cx + r * 0.22, cy + r * 0.08, r * 0.38);
            Icons::coin(cr, cx, cy - r * 0.2, r * 0.38);
            break;
        case 11:
            comboBars(cr, cx, cy, r * 0.62);
            break;
        case 12:
            Icons::undoArrow(cr, cx, cy, r * 0.58, Color::hex(0x1f7fe0));
            break;
        // registerAll stops at 13, so this is kind 13. A further kind needs its own case, a colour
        // in kKindColors and a longer loop in registerAll.
        default:
            plusFive(cr, cx, cy, r * 0.62);
            break;
    }
}

void MissionPainter::cover(cairo_t* cr, double w, double h) {
    Shapes::roundedRect(cr, 2, 2, w - 4, h - 4, 26);
    Color::hex(0x1c1436, 0.88).set(cr);
    cairo_fill_preserve(cr);
    Color::hex(0xb9a6ff, 0.8).set(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void MissionPainter::clock(cairo_t* cr, double w, double h) {
    Shapes::circle(cr, w / 2, h / 2, w / 2 - 3);
    Color::hex(0xffffff).set(cr);
    cairo_fill_preserve(cr);
    Color::hex(0x3b2a77).set(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The ring's stroke has cleared the path, so the hands start afresh, but its colour and 3 px
    // width still apply. The second move_to returns to the middle; without it the second hand
    // would start at the tip of the first.
    cairo_move_to(cr, w / 2, h / 2);
    cairo_line_to(cr, w / 2, h * 0.22);
    cairo_move_to(cr, w / 2, h / 2);
    cairo_line_to(cr, w * 0.72, h * 0.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void MissionPainter::videoPack(cairo_t* cr, double w, double h) {
    RewardPainter::labelButton(cr, w, h, Color::hex(0xff9a1f), "+1,000", true);
    // A sticker pack tucked in the corner: today's first video brings one.
    cairo_save(cr);
    // Kept in the corner, clear of the label.
    cairo_translate(cr, w - 18, 20);
    // Turned by 0.25 rad, the 26 x 32 pack with its outline reaches about 16.5 px sideways and
    // 18.6 px up from its middle, so the offsets of 18 and 20 just keep it inside the picture.
    cairo_rotate(cr, 0.25);
    Shapes::roundedRect(cr, -13, -16, 26, 32, 5);
    Shapes::verticalGradient(cr, -16, 16, Color::hex(0xd08cff), Color::hex(0x7a2fd0));
    cairo_fill_preserve(cr);
    Color::hex(0xffffff).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Icons::goldStar(cr, 0, 1, 7);
    cairo_restore(cr);
}

}  // namespace artgen
