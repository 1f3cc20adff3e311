// Page 5, Royal Treasure.
#include <cmath>
#include <initializer_list>
#include <tuple>
#include <utility>

#include "tools/artgen/Shapes.h"
#include "tools/artgen/StickerInk.h"
#include "tools/artgen/StickerSubjects.h"

namespace artgen {

namespace {

using I = StickerInk;

// Draws twelve treasures as small vector pictures, chosen by number through a table at the end.
// Two helpers serve the others: one fills and outlines whatever path the caller has just built in
// gold, and one draws a complete cut gem at a given place and scale. A picture is layered back to
// front on the one shared cairo context. Path, fill rule, dash, clip and transform persist in that
// context between calls, so the order of setting, drawing and resetting them matters.
void goldFill(cairo_t* cr, double y0, double y1) {
    Shapes::verticalGradient(cr, y0, y1, C(0xfff0a0), C(0xe8a317));
    // Keeps the path alive, since a plain fill would clear it and leave nothing for the outline.
    cairo_fill_preserve(cr);
    I::line(cr);
}

// At scale s the gem is 40 * s wide and reaches from 20 * s above cy to 22 * s below it. Scale 2
// at cy = 4, for example, covers y from -36 to 48.
void gemShape(cairo_t* cr, double cx, double cy, double s, Color c) {
    cairo_move_to(cr, cx - 20 * s, cy - 8 * s);
    cairo_line_to(cr, cx - 10 * s, cy - 20 * s);
    cairo_line_to(cr, cx + 10 * s, cy - 20 * s);
    cairo_line_to(cr, cx + 20 * s, cy - 8 * s);
    cairo_line_to(cr, cx, cy + 22 * s);
    cairo_close_path(cr);
    // The width shrinks with the gem only down to scale 0.6, so small gems keep a visible outline:
    // at 0.35 it is 1.56 instead of 0.91.
    I::inkShaded(cr, c, cy - 20 * s, cy + 22 * s, 2.6 * std::fmax(s, 0.6));
    // The facets are a bar across the widest level and a V down to the tip, gathered as two
    // subpaths for one stroke.
    cairo_move_to(cr, cx - 20 * s, cy - 8 * s);
    cairo_line_to(cr, cx + 20 * s, cy - 8 * s);
    cairo_move_to(cr, cx - 7 * s, cy - 8 * s);
    cairo_line_to(cr, cx, cy + 22 * s);
    cairo_line_to(cr, cx + 7 * s, cy - 8 * s);
    I::line(cr, 1.4 * std::fmax(s, 0.6), c.shade(-0.45));
    I::glint(cr, cx - 8 * s, cy - 14 * s, 4 * s, 2 * s, -0.4, 0.9);
}

void coin(cairo_t* cr) {
    // A darker disc shifted right and down, drawn first so that only a crescent shows behind the
    // face and gives the coin its thickness.
    I::ellipse(cr, 4, 6, 38, 38);
    I::ink(cr, C(0xc98a10));
    Shapes::circle(cr, 0, 0, 38);
    goldFill(cr, -38, 38);
    Shapes::circle(cr, 0, 0, 28);
    I::line(cr, 2.4, C(0xc98a10));
    Shapes::star(cr, 0, 2, 18, 8, 5);
    C(0xffe36b).set(cr);
    cairo_fill_preserve(cr);
    I::line(cr, 2, C(0xc98a10));
    I::glint(cr, -16, -18, 9, 4);
}

void key(cairo_t* cr) {
    cairo_save(cr);
    // Lets the key be laid out flat along the x axis and tilted as a whole, its gradients
    // included. The glint after the restore uses untilted coordinates.
    cairo_rotate(cr, -0.6);
    Shapes::roundedRect(cr, -6, -8, 56, 12, 5);
    goldFill(cr, -8, 4);
    for (double x : {34.0, 44.0}) {
        cairo_rectangle(cr, x - 4, 2, 8, 14);
        goldFill(cr, 2, 16);
    }
    // The two circles form one path, so even-odd cuts the opening. They follow the shaft to cover
    // its left end, which starts at -6 while the ring reaches 0.
    Shapes::circle(cr, -22, -2, 22);
    Shapes::circle(cr, -22, -2, 10);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    goldFill(cr, -24, 20);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // At scale 0.35 the gem is 7 to either side and fits inside the opening of radius 10.
    gemShape(cr, -22, -3, 0.35, C(0xff4d6a));
    cairo_restore(cr);
    I::glint(cr, -18, -6, 7, 3);
}

void potion(cairo_t* cr) {
    Shapes::roundedRect(cr, -9, -46, 18, 12, 3);
    I::ink(cr, C(0xc28a5a));
    cairo_move_to(cr, -10, -36);
    cairo_line_to(cr, -10, -20);
    cairo_curve_to(cr, -44, -8, -40, 44, 0, 44);
    cairo_curve_to(cr, 40, 44, 44, -8, 10, -20);
    cairo_line_to(cr, 10, -36);
    cairo_close_path(cr);
    I::ink(cr, C(0xe4f6ff).withAlpha(0.95));
    cairo_save(cr);
    // The bottle's outline appears three times: to paint the glass, to clip the liquid and to
    // stroke the edge at the end. The copies have to stay the same or the liquid will not meet the
    // glass.
    cairo_move_to(cr, -10, -36);
    cairo_line_to(cr, -10, -20);
    cairo_curve_to(cr, -44, -8, -40, 44, 0, 44);
    cairo_curve_to(cr, 40, 44, 44, -8, 10, -20);
    cairo_line_to(cr, 10, -36);
    cairo_close_path(cr);
    cairo_clip(cr);
    // Only the wavy top edge needs care; the sides and the bottom run past the bottle and are cut
    // off by the clip.
    cairo_move_to(cr, -44, 4);
    cairo_curve_to(cr, -20, -2, 20, 10, 44, 2);
    cairo_line_to(cr, 44, 50);
    cairo_line_to(cr, -44, 50);
    cairo_close_path(cr);
    Shapes::verticalGradient(cr, 0, 44, C(0xd46cff), C(0x7a2ad0));
    cairo_fill(cr);
    // Every entry must have the same type, here int, int, double, or the list does not compile.
    // That is why the radii are written as 4.0 and 3.0.
    for (auto [x, y, r] :
         {std::tuple{-10, 20, 4.0}, std::tuple{8, 28, 3.0}, std::tuple{4, 12, 2.5}}) {
        Shapes::circle(cr, x, y, r);
        C(0xffffff).withAlpha(0.55).set(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // Strokes the edge again over the liquid. This copy is not closed, so no line crosses the neck
    // in front of the cork.
    cairo_move_to(cr, -10, -36);
    cairo_line_to(cr, -10, -20);
    cairo_curve_to(cr, -44, -8, -40, 44, 0, 44);
    cairo_curve_to(cr, 40, 44, 44, -8, 10, -20);
    cairo_line_to(cr, 10, -36);
    I::line(cr, 3);
    I::face(cr, 0, 24, 16, 3);
    I::glint(cr, -18, 0, 4, 10, 0.3, 0.7);
}

void gem(cairo_t* cr) {
    gemShape(cr, 0, 4, 2.0, C(0x3ad0ff));
    I::twinkle(cr, 30, -34, 8, C(0xffffff));
    I::twinkle(cr, -34, 30, 5, C(0xffffff));
}

void ring(cairo_t* cr) {
    Shapes::circle(cr, 0, 12, 32);
    Shapes::circle(cr, 0, 12, 23);
    // Turns the inner circle into the finger hole. Nothing here saves the context, so the winding
    // rule has to be set back before the setting and the gem are drawn.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    goldFill(cr, -20, 44);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_move_to(cr, -14, -16);
    cairo_line_to(cr, -8, -26);
    cairo_line_to(cr, 8, -26);
    cairo_line_to(cr, 14, -16);
    cairo_close_path(cr);
    goldFill(cr, -26, -16);
    // Comes after the setting so that the gem's lower part lies in front of it; its tip ends at
    // about y = -14.
    gemShape(cr, 0, -34, 0.9, C(0xff4d8a));
    I::glint(cr, -22, 0, 6, 3);
}

void mapScroll(cairo_t* cr) {
    cairo_move_to(cr, -34, -30);
    cairo_line_to(cr, 34, -30);
    cairo_line_to(cr, 34, 30);
    cairo_line_to(cr, -34, 30);
    cairo_close_path(cr);
    I::inkShaded(cr, C(0xf5deb0), -30, 30);
    // The rollers cover the sheet's side edges: they span 29 to 43 from the centre, while the
    // sheet stops at 34.
    for (int s : {-1, 1}) {
        Shapes::roundedRect(cr, s * 36 - 7, -38, 14, 76, 7);
        I::inkShaded(cr, C(0xe0b878), -38, 38);
    }
    cairo_move_to(cr, -24, 18);
    cairo_curve_to(cr, -14, 0, -4, 22, 4, 4);
    cairo_curve_to(cr, 10, -10, 16, -4, 16, -8);
    const double dash[] = {4, 4};
    // Dashes apply to later strokes too, so a count of 0 switches them off before the cross is
    // drawn.
    cairo_set_dash(cr, dash, 2, 0);
    I::line(cr, 2.4, C(0xc84a2a));
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_move_to(cr, 12, -20);
    cairo_line_to(cr, 24, -8);
    cairo_move_to(cr, 24, -20);
    cairo_line_to(cr, 12, -8);
    I::line(cr, 3.4, C(0xe8333a));
    Shapes::circle(cr, -18, -14, 7);
    I::ink(cr, C(0x8fd46a), 1.6);
    I::glint(cr, -22, 8, 4, 2, 0, 0.5);
}

void chest(cairo_t* cr) {
    Shapes::roundedRect(cr, -42, -4, 84, 44, 6);
    I::inkShaded(cr, C(0xa8612a), -4, 40);
    cairo_move_to(cr, -42, -4);
    cairo_curve_to(cr, -42, -40, 42, -40, 42, -4);
    cairo_close_path(cr);
    I::inkShaded(cr, C(0xc0753a), -34, -4);
    for (double x : {-30.0, 30.0}) {
        cairo_rectangle(cr, x - 5, -30, 10, 70);
        goldFill(cr, -30, 40);
    }
    // Lies over the seam at y = -4 where lid and body meet, so it has to follow both of them and
    // the bands.
    cairo_rectangle(cr, -42, -8, 84, 8);
    goldFill(cr, -8, 0);
    Shapes::roundedRect(cr, -10, -8, 20, 22, 4);
    goldFill(cr, -8, 14);
    Shapes::circle(cr, 0, 2, 3);
    I::outline().set(cr);
    cairo_fill(cr);
    // Each coin gets a gradient of its own, from 7 above its centre to 7 below. Being drawn late,
    // they lie in front of the lid.
    for (auto [x, y] : {std::pair{-16, -38}, std::pair{4, -44}, std::pair{22, -36}}) {
        Shapes::circle(cr, x, y, 7);
        goldFill(cr, y - 7, y + 7);
    }
    I::twinkle(cr, 34, -44, 7, C(0xffffff));
    I::glint(cr, -24, -22, 8, 3);
}

void trophy(cairo_t* cr) {
    Shapes::roundedRect(cr, -20, 34, 40, 12, 3);
    I::ink(cr, C(0x8a5a3a));
    cairo_rectangle(cr, -6, 14, 12, 22);
    goldFill(cr, 14, 36);
    for (int s : {-1, 1}) {
        // An arc is joined by a straight line to any current point, so the path is emptied first.
        // The angles choose the half that faces outwards: right for s = 1, left for s = -1.
        cairo_new_path(cr);
        cairo_arc(cr, s * 30, -18, 12, s > 0 ? -0.5 * M_PI : 0.5 * M_PI,
                  s > 0 ? 0.5 * M_PI : 1.5 * M_PI);
        I::line(cr, 9, I::outline());
        cairo_new_path(cr);
        // Repeats the arc at width 5 over the stroke of 9, leaving a dark border of 2 on both
        // sides.
        cairo_arc(cr, s * 30, -18, 12, s > 0 ? -0.5 * M_PI : 0.5 * M_PI,
                  s > 0 ? 0.5 * M_PI : 1.5 * M_PI);
        I::line(cr, 5, C(0xf5c542));
    }
    cairo_move_to(cr, -32, -38);
    cairo_line_to(cr, 32, -38);
    cairo_curve_to(cr, 32, 0, 14, 16, 0, 16);
    cairo_curve_to(cr, -14, 16, -32, 0, -32, -38);
    cairo_close_path(cr);
    goldFill(cr, -38, 16);
    Shapes::star(cr, 0, -16, 13, 6, 5);
    C(0xffffff).withAlpha(0.9).set(cr);
    cairo_fill(cr);
    I::glint(cr, -18, -26, 4, 9, 0.2, 0.7);
}

void crown(cairo_t* cr) {
    cairo_move_to(cr, -42, 26);
    cairo_line_to(cr, -46, -22);
    cairo_line_to(cr, -22, -2);
    cairo_line_to(cr, 0, -36);
    cairo_line_to(cr, 22, -2);
    cairo_line_to(cr, 46, -22);
    cairo_line_to(cr, 42, 26);
    cairo_close_path(cr);
    // The join style takes effect when a path is stroked, so it has to be set before the gold
    // outline is drawn.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    goldFill(cr, -36, 26);
    Shapes::roundedRect(cr, -44, 22, 88, 14, 5);
    goldFill(cr, 22, 36);
    // Each bead is centred 2 above a point of the crown and, with radius 6, covers it.
    for (auto [x, y] : {std::pair{-46, -24}, std::pair{0, -38}, std::pair{46, -24}}) {
        Shapes::circle(cr, x, y, 6);
        I::ink(cr, C(0xfff6d0), 2);
    }
    // All three scales are at or below 0.6, so the gems share the same outline width despite their
    // sizes.
    gemShape(cr, 0, 6, 0.6, C(0xff3d5a));
    gemShape(cr, -26, 10, 0.42, C(0x3ad0ff));
    gemShape(cr, 26, 10, 0.42, C(0x5cd65c));
    I::glint(cr, -30, -4, 3, 7, 0.2, 0.7);
}

void crystalBall(cairo_t* cr) {
    cairo_move_to(cr, -26, 46);
    cairo_line_to(cr, -18, 24);
    cairo_line_to(cr, 18, 24);
    cairo_line_to(cr, 26, 46);
    cairo_close_path(cr);
    goldFill(cr, 24, 46);
    // The ball reaches down to y = 28 and hides the top of the stand at 24, so the stand goes
    // first.
    Shapes::circle(cr, 0, -8, 36);
    Shapes::radialGradient(cr, -10, -18, 44, C(0xf0e0ff), C(0x7a4ad8));
    cairo_fill_preserve(cr);
    I::line(cr, 3);
    cairo_save(cr);
    Shapes::circle(cr, 0, -8, 34);
    cairo_clip(cr);
    cairo_new_path(cr);
    // Makes 1.2 turns while the radius grows from 4 to about 31, within the clip of 34. Only the
    // height is scaled by 0.6, which flattens the spiral. The first line_to starts the path
    // because there is no current point yet.
    for (double t = 0; t < 2.4 * M_PI; t += 0.1) {
        const double r = 4 + t * 3.6;
        cairo_line_to(cr, r * std::cos(t), -8 + r * std::sin(t) * 0.6);
    }
    I::line(cr, 3, C(0xffffff).withAlpha(0.55));
    cairo_restore(cr);
    I::twinkle(cr, 12, -20, 8, C(0xffffff));
    I::twinkle(cr, -14, 6, 5, C(0xfff3b0));
    I::glint(cr, -16, -28, 9, 5, -0.6, 0.85);
}

void sword(cairo_t* cr) {
    // A shield with a sword across it.
    cairo_move_to(cr, 0, -42);
    cairo_curve_to(cr, 18, -34, 34, -36, 38, -34);
    cairo_curve_to(cr, 40, 6, 24, 30, 0, 44);
    cairo_curve_to(cr, -24, 30, -40, 6, -38, -34);
    cairo_curve_to(cr, -34, -36, -18, -34, 0, -42);
    cairo_close_path(cr);
    I::inkShaded(cr, C(0x3a6ff0), -42, 44);
    cairo_move_to(cr, 0, -32);
    cairo_curve_to(cr, 14, -26, 26, -28, 28, -26);
    cairo_curve_to(cr, 28, 2, 18, 20, 0, 32);
    cairo_curve_to(cr, -18, 20, -28, 2, -28, -26);
    cairo_curve_to(cr, -26, -28, -14, -26, 0, -32);
    cairo_close_path(cr);
    I::line(cr, 3, C(0xf5c542));
    cairo_save(cr);
    // The sword is laid out upright and then turned about the origin. Its tip at (0, -58) ends up
    // near (40, -42), within the drawing box.
    cairo_rotate(cr, 0.75);
    cairo_move_to(cr, -4, -50);
    cairo_line_to(cr, 0, -58);
    cairo_line_to(cr, 4, -50);
    cairo_line_to(cr, 4, 26);
    cairo_line_to(cr, -4, 26);
    cairo_close_path(cr);
    I::inkShaded(cr, C(0xe8eef7), -58, 26, 2.2);
    // Guard, grip and pommel each overlap the part before by 1 or 2, so no gap opens along the
    // sword.
    Shapes::roundedRect(cr, -16, 24, 32, 7, 3);
    goldFill(cr, 24, 31);
    Shapes::roundedRect(cr, -3.5, 30, 7, 16, 2);
    I::ink(cr, C(0x8a5a3a), 2);
    Shapes::circle(cr, 0, 48, 4);
    goldFill(cr, 44, 52);
    cairo_restore(cr);
    I::glint(cr, -20, -22, 4, 8, 0.2, 0.5);
}

void dragonEgg(cairo_t* cr) {
    cairo_move_to(cr, 0, -46);
    cairo_curve_to(cr, 30, -46, 38, 6, 34, 20);
    cairo_curve_to(cr, 30, 40, 14, 46, 0, 46);
    cairo_curve_to(cr, -14, 46, -30, 40, -34, 20);
    cairo_curve_to(cr, -38, 6, -30, -46, 0, -46);
    cairo_close_path(cr);
    Shapes::radialGradient(cr, -10, -14, 56, C(0xb8f58a), C(0x2f9a5a));
    cairo_fill_preserve(cr);
    I::line(cr, 3);
    cairo_save(cr);
    // The same egg outline again, now as a clip, so scales near the rim are cut off by the shell's
    // curve.
    cairo_move_to(cr, 0, -46);
    cairo_curve_to(cr, 30, -46, 38, 6, 34, 20);
    cairo_curve_to(cr, 30, 40, 14, 46, 0, 46);
    cairo_curve_to(cr, -14, 46, -30, 40, -34, 20);
    cairo_curve_to(cr, -38, 6, -30, -46, 0, -46);
    cairo_clip(cr);
    for (int row = 0; row < 5; ++row)
        for (int i = -3; i <= 3; ++i) {
            // Odd rows move by half the spacing of 14, so the scales interlock: row 1, i = 0 is at
            // (7, -14). Radius 7 makes neighbours in a row meet end to end.
            const double x = i * 14 + (row % 2) * 7, y = -30 + row * 16;
            // Without an empty path the arc would be linked to any point still left in it.
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 7, 0, M_PI);
            I::line(cr, 1.8, C(0x1f6a3a).withAlpha(0.7));
        }
    cairo_restore(cr);
    // A crack with light inside: it is about to hatch.
    cairo_move_to(cr, -18, -6);
    cairo_line_to(cr, -8, -14);
    cairo_line_to(cr, 0, -4);
    cairo_line_to(cr, 8, -16);
    cairo_line_to(cr, 18, -8);
    I::line(cr, 5, C(0xfff3b0));
    // The zigzag must match the one above point for point: the stroke of 2 over the light one of 5
    // leaves a glow of 1.5 along both sides.
    cairo_move_to(cr, -18, -6);
    cairo_line_to(cr, -8, -14);
    cairo_line_to(cr, 0, -4);
    cairo_line_to(cr, 8, -16);
    cairo_line_to(cr, 18, -8);
    I::line(cr, 2);
    I::glint(cr, -16, -28, 6, 10, 0.3, 0.6);
    I::twinkle(cr, 30, -36, 8, C(0xfff3b0));
}

}  // namespace

// Calls the table entry at id without adjusting it, so id has to be 0 to 11. A new picture needs
// its place here as well as its function.
void StickerSubjects::treasure(cairo_t* cr, int id) {
    static void (*const kDraw[])(cairo_t*) = {coin,  key,    potion, gem,         ring,  mapScroll,
                                              chest, trophy, crown,  crystalBall, sword, dragonEgg};
    kDraw[id](cr);
}

}  // namespace artgen
