/*
 * Fills the art catalog with named pictures of fixed size and draws them with cairo when their
 * callbacks run. registerAll pairs a path and a pixel size with a lambda, which mostly hands the
 * canvas size on to a painter, so the layouts work from w and h plus a few fixed insets. The
 * painters stack layers from back to front: blurred shadow or glow, filled body, outline, then
 * gloss or symbol. They share no state beyond the cairo context, whose path is emptied by a plain
 * fill or stroke and kept by the _preserve calls.
 */
#include "tools/artgen/WidgetPainter.h"

#include <cmath>

#include "tools/artgen/ArtCatalog.h"
#include "tools/artgen/Blur.h"
#include "tools/artgen/ButtonBase.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Shapes.h"

namespace artgen {

namespace {
// Passed to iconButton as a plain int; kQuit has no case of its own there and is drawn by the
// default branch.
enum Icon { kGear, kMusic, kSound, kQuit };
}

// The lambdas capture nothing, so they can run long after this returns. Being written inside a
// member function, they may call the private painters.
void WidgetPainter::registerAll(ArtCatalog& catalog) {
    catalog.add("ui/btn_round", 100, 100, [](cairo_t* cr, int w, int h) {
        // At 100 x 100 the centre is (50, 49) and the radius 48, so the disc spans y 1 to 97 and
        // leaves more room below than above.
        ButtonBase::round(cr, w / 2.0, h / 2.0 - 1, w / 2.0 - 2, Color::hex(0x2f8cff));
    });
    catalog.add("ui/btn_rect", 280, 96, [](cairo_t* cr, int w, int h) {
        ButtonBase::rect(cr, 2, 2, w - 4, h - 4, 26, Color::hex(0x35c24a));
    });
    catalog.add("ui/btn_rect_blue", 280, 96, [](cairo_t* cr, int w, int h) {
        ButtonBase::rect(cr, 2, 2, w - 4, h - 4, 26, Color::hex(0x2f8cff));
    });
    catalog.add("ui/btn_rect_orange", 280, 96, [](cairo_t* cr, int w, int h) {
        ButtonBase::rect(cr, 2, 2, w - 4, h - 4, 26, Color::hex(0xff9a1f));
    });
    catalog.add("ui/gear", 84, 84,
                [](cairo_t* cr, int w, int h) { iconButton(cr, kGear, false, w, h); });
    catalog.add("ui/btn_music_on", 84, 84,
                [](cairo_t* cr, int w, int h) { iconButton(cr, kMusic, false, w, h); });
    catalog.add("ui/btn_music_off", 84, 84,
                [](cairo_t* cr, int w, int h) { iconButton(cr, kMusic, true, w, h); });
    catalog.add("ui/btn_sound_on", 84, 84,
                [](cairo_t* cr, int w, int h) { iconButton(cr, kSound, false, w, h); });
    catalog.add("ui/btn_sound_off", 84, 84,
                [](cairo_t* cr, int w, int h) { iconButton(cr, kSound, true, w, h); });
    catalog.add("ui/btn_quit", 84, 84,
                [](cairo_t* cr, int w, int h) { iconButton(cr, kQuit, false, w, h); });
    catalog.add("ui/panel", 620, 760, [](cairo_t* cr, int w, int h) { panel(cr, w, h); });
    catalog.add("ui/panel_title", 480, 96,
                [](cairo_t* cr, int w, int h) { titleRibbon(cr, w, h); });
    catalog.add("ui/btn_close", 72, 72, [](cairo_t* cr, int w, int h) { closeButton(cr, w, h); });
    catalog.add("Prefabs/noadtxt", 560, 96, [](cairo_t* cr, int w, int h) { toast(cr, w, h); });
    catalog.add("ui/white", 4, 4, [](cairo_t* cr, int, int) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    });
    catalog.add("ui/grade_window", 128, 128,
                [](cairo_t* cr, int w, int h) { tutorialWindow(cr, w, h); });
    catalog.add("ui/grade_text_bg", 620, 130,
                [](cairo_t* cr, int w, int h) { tutorialTextBack(cr, w, h); });
    catalog.add("ui/jiantou", 80, 100, [](cairo_t* cr, int w, int h) { tutorialArrow(cr, w, h); });
    catalog.add("ui/hand", 96, 112, [](cairo_t* cr, int w, int h) { hand(cr, w, h); });
}

// The icon's size follows from the button's radius: at 84 x 84, cx is 42, cy 41 and r 40, which
// gives the gear 22 and the note 20.
void WidgetPainter::iconButton(cairo_t* cr, int icon, bool off, double w, double h) {
    const double cx = w / 2;
    const double cy = h / 2 - 1;
    const double r = w / 2 - 2;
    const Color face = icon == kQuit ? Color::hex(0xf0504a) : Color::hex(0x2f8cff);
    // Off wins over the face colour, so a switched-off button is grey whatever its icon.
    ButtonBase::round(cr, cx, cy, r, off ? Color::hex(0x8a93a8) : face);
    const Color shade = Color::hex(0x000000, 0.25);
    const Color white = Color::hex(0xffffff);
    switch (icon) {
        case kGear:
            // The same shape goes down twice, first dark and two pixels lower, then white; in the
            // other order the shadow would cover the icon.
            Icons::gear(cr, cx, cy + 2, r * 0.55, shade);
            Icons::gear(cr, cx, cy, r * 0.55, white);
            break;
        case kMusic:
            Icons::note(cr, cx, cy + 2, r * 0.5, shade);
            Icons::note(cr, cx, cy, r * 0.5, white);
            break;
        case kSound:
            Icons::speaker(cr, cx, cy + 2, r * 0.5, shade);
            Icons::speaker(cr, cx, cy, r * 0.5, white);
            break;
        default: {
            // An open door with an arrow leaving through it.
            Shapes::roundedRect(cr, cx - r * 0.45, cy - r * 0.5, r * 0.55, r * 1.0, 3);
            // This white stays the source for the door, the shaft and the arrowhead below.
            white.set(cr);
            cairo_set_line_width(cr, r * 0.12);
            cairo_stroke(cr);
            // With r at 40 the shaft runs from x 36 to 60 and the head from 54.8 to 66.8, so the
            // shaft's round end is hidden under the head.
            cairo_move_to(cr, cx - r * 0.15, cy);
            cairo_line_to(cr, cx + r * 0.45, cy);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            cairo_move_to(cr, cx + r * 0.62, cy);
            cairo_line_to(cr, cx + r * 0.32, cy - r * 0.26);
            cairo_line_to(cr, cx + r * 0.32, cy + r * 0.26);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        }
    }
    // Drawn last so that the strike lies over the icon.
    if (off) Icons::strike(cr, cx, cy, r * 0.6);
}

void WidgetPainter::panel(cairo_t* cr, double w, double h) {
    // The shadow has to come before the body. At 620 x 760 it ends at y 754 and the frame at 748,
    // so a strip shows along the bottom even before the blur widens it.
    Blur::paintBlurred(cr, static_cast<int>(w), static_cast<int>(h), 6, [&](cairo_t* l) {
        Shapes::roundedRect(l, 10, 16, w - 20, h - 22, 36);
        cairo_set_source_rgba(l, 0, 0, 0, 0.45);
        cairo_fill(l);
    });
    Shapes::roundedRect(cr, 8, 8, w - 16, h - 20, 36);
    Shapes::verticalGradient(cr, 0, h, Color::hex(0x5aa8ff), Color::hex(0x2553c9));
    // Keeps the outline so that the border below can be stroked on it; that stroke then empties
    // the path for the inner sheet.
    cairo_fill_preserve(cr);
    Color::hex(0x173580).set(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Leaves an even rim of 16 pixels inside the frame: x 8 against 24, and at height 760 a bottom
    // edge of 748 against 732. The gradient's stops match the sheet's top and bottom.
    Shapes::roundedRect(cr, 24, 24, w - 48, h - 52, 24);
    Shapes::verticalGradient(cr, 24, h - 28, Color::hex(0xfffaf0), Color::hex(0xf1e6cf));
    cairo_fill_preserve(cr);
    Color::hex(0x1d4aa8, 0.5).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Shapes::gloss(cr, 8, 8, w - 16, 60, 36, 0.35);
}

void WidgetPainter::titleRibbon(cairo_t* cr, double w, double h) {
    const double fold = 34;
    // Tails behind the band.
    for (int side = 0; side < 2; ++side) {
        // The right tail mirrors the left by starting at w and stepping backwards. At width 480
        // the left one reaches x 54.4 with its notch at 18.7, the right one 425.6 and 461.3.
        const double x = side == 0 ? 0 : w;
        const double dir = side == 0 ? 1 : -1;
        cairo_move_to(cr, x, h * 0.3);
        cairo_line_to(cr, x + dir * fold * 1.6, h * 0.3);
        cairo_line_to(cr, x + dir * fold * 1.6, h - 6);
        cairo_line_to(cr, x, h - 6);
        cairo_line_to(cr, x + dir * fold * 0.55, h * 0.64);
        cairo_close_path(cr);
    }
    Color::hex(0xb01530).set(cr);
    cairo_fill(cr);
    // The band starts at x 34 while the tail reaches 54.4, so about 20 pixels of tail are tucked
    // under it and no gap can show.
    Shapes::roundedRect(cr, fold, 4, w - 2 * fold, h * 0.72, 12);
    Shapes::verticalGradient(cr, 4, h * 0.76, Color::hex(0xff6b6b), Color::hex(0xd11f3b));
    cairo_fill_preserve(cr);
    Color::hex(0x7e0b1c).set(cr);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    Shapes::gloss(cr, fold, 4, w - 2 * fold, h * 0.72, 12, 0.45);
}

void WidgetPainter::closeButton(cairo_t* cr, double w, double h) {
    const double cx = w / 2;
    const double cy = h / 2 - 1;
    ButtonBase::round(cr, cx, cy, w / 2 - 2, Color::hex(0xf0504a));
    const double d = w * 0.17;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The first pass draws the cross dark and two pixels lower, the second draws it white on top.
    // The stroke empties the path, so the passes do not mix.
    for (int pass = 0; pass < 2; ++pass) {
        const double off = pass == 0 ? 2 : 0;
        cairo_move_to(cr, cx - d, cy - d + off);
        cairo_line_to(cr, cx + d, cy + d + off);
        cairo_move_to(cr, cx + d, cy - d + off);
        cairo_line_to(cr, cx - d, cy + d + off);
        (pass == 0 ? Color::hex(0x7e0b1c, 0.6) : Color::hex(0xffffff)).set(cr);
        cairo_set_line_width(cr, w * 0.12);
        cairo_stroke(cr);
    }
}

void WidgetPainter::toast(cairo_t* cr, double w, double h) {
    // A radius of half the height makes the ends full half circles: at h 96 the bar is 92 high and
    // the radius 46.
    Shapes::roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
    Shapes::verticalGradient(cr, 0, h, Color::hex(0x1a2446, 0.9), Color::hex(0x0b1228, 0.9));
    cairo_fill_preserve(cr);
    Color::hex(0xffffff, 0.55).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void WidgetPainter::tutorialWindow(cairo_t* cr, double w, double h) {
    // A glowing frame; the scene stretches it over the lit window.
    Blur::paintBlurred(cr, static_cast<int>(w), static_cast<int>(h), 4, [&](cairo_t* l) {
        // The glow and the crisp line below use the same rectangle, so the two must be changed
        // together. Neither is filled, which leaves the middle unpainted.
        Shapes::roundedRect(l, 10, 10, w - 20, h - 20, 16);
        cairo_set_source_rgba(l, 1, 0.9, 0.4, 1);
        cairo_set_line_width(l, 8);
        cairo_stroke(l);
    });
    Shapes::roundedRect(cr, 10, 10, w - 20, h - 20, 16);
    Color::hex(0xffffff).set(cr);
    cairo_set_line_width(cr, 3);
    // A dash count of zero means a solid line, whatever dash cr had before.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_stroke(cr);
}

void WidgetPainter::tutorialTextBack(cairo_t* cr, double w, double h) {
    Shapes::roundedRect(cr, 3, 3, w - 6, h - 6, 24);
    Shapes::verticalGradient(cr, 0, h, Color::hex(0xfffaf0), Color::hex(0xf1e2c0));
    cairo_fill_preserve(cr);
    Color::hex(0xe09a1a).set(cr);
    // The stroke is centred on the outline, so 2 of its 4 pixels fall outside it; with the inset
    // of 3 the border still ends 1 pixel short of the canvas edge.
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void WidgetPainter::tutorialArrow(cairo_t* cr, double w, double h) {
    // Points down at what the tutorial wants tapped.
    auto shape = [&](cairo_t* c) {
        cairo_move_to(c, w * 0.33, 6);
        cairo_line_to(c, w * 0.67, 6);
        cairo_line_to(c, w * 0.67, h * 0.5);
        cairo_line_to(c, w - 6, h * 0.5);
        cairo_line_to(c, w / 2, h - 6);
        cairo_line_to(c, 6, h * 0.5);
        cairo_line_to(c, w * 0.33, h * 0.5);
        cairo_close_path(c);
    };
    Blur::paintBlurred(cr, static_cast<int>(w), static_cast<int>(h), 3, [&](cairo_t* l) {
        shape(l);
        cairo_set_source_rgba(l, 1, 0.85, 0.2, 0.9);
        cairo_set_line_width(l, 8);
        cairo_set_line_join(l, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(l);
    });
    shape(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Color::hex(0xffffff).set(cr);
    cairo_set_line_width(cr, 4);
    // The fill that follows covers the inner half of this line, leaving 2 white pixels around the
    // arrow.
    cairo_stroke_preserve(cr);
    Shapes::verticalGradient(cr, 0, h, Color::hex(0xfff27a), Color::hex(0xff9500));
    cairo_fill(cr);
}

void WidgetPainter::hand(cairo_t* cr, double w, double h) {
    // A pointing hand, fingertip at the top left, drawn on a 96 x 112 grid.
    cairo_scale(cr, w / 96.0, h / 112.0);
    // From here h is in grid units, because the scale already accounts for the real height. On a
    // canvas 224 high, h - 6 is 106 and lands at pixel 212; with h left at 224 it would land at
    // 436.
    h = 112;
    auto shape = [&](cairo_t* c) {
        cairo_move_to(c, 22, 14);
        cairo_curve_to(c, 22, 4, 36, 4, 36, 14);
        cairo_line_to(c, 36, 46);
        cairo_curve_to(c, 38, 38, 52, 38, 52, 48);
        cairo_curve_to(c, 54, 40, 68, 40, 68, 52);
        cairo_curve_to(c, 70, 46, 84, 46, 84, 58);
        cairo_line_to(c, 84, 78);
        cairo_curve_to(c, 84, 96, 74, h - 6, 56, h - 6);
        cairo_line_to(c, 42, h - 6);
        cairo_curve_to(c, 30, h - 6, 24, 98, 16, 88);
        cairo_line_to(c, 6, 70);
        cairo_curve_to(c, 2, 62, 12, 56, 20, 64);
        cairo_line_to(c, 22, 66);
        cairo_close_path(c);
    };
    shape(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Color::hex(0x5a3a2a).set(cr);
    cairo_set_line_width(cr, 5);
    // Wide brown, then narrow white, then the fill over both inner halves: outside the hand this
    // leaves 1 unit of white and 1.5 of brown.
    cairo_stroke_preserve(cr);
    Color::hex(0xffffff).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke_preserve(cr);
    Shapes::verticalGradient(cr, 0, h, Color::hex(0xfff1e0), Color::hex(0xf6c9a0));
    cairo_fill(cr);
    // The finger creases start where the outline's knuckle curves meet, at (36, 46), (52, 48) and
    // (68, 52), so moving those points means moving these. They follow the fill, which would
    // otherwise hide them.
    cairo_move_to(cr, 36, 46);
    cairo_line_to(cr, 36, 60);
    cairo_move_to(cr, 52, 48);
    cairo_line_to(cr, 52, 62);
    cairo_move_to(cr, 68, 52);
    cairo_line_to(cr, 68, 64);
    Color::hex(0xc98e6a).set(cr);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    Shapes::roundedRect(cr, 25, 9, 8, 8, 3);
    Color::hex(0xffffff, 0.8).set(cr);
    cairo_fill(cr);
}

}  // namespace artgen
