// Page 2, Ocean Friends.
#include <cmath>
#include <initializer_list>
#include <utility>

#include "tools/artgen/Shapes.h"
#include "tools/artgen/StickerInk.h"
#include "tools/artgen/StickerSubjects.h"

namespace artgen {

namespace {

using I = StickerInk;

// The fill keeps the path for the white line, whose stroke then clears it, so the caller can start
// its next shape at once.
void bubble(cairo_t* cr, double x, double y, double r) {
    Shapes::circle(cr, x, y, r);
    C(0xffffff).withAlpha(0.35).set(cr);
    cairo_fill_preserve(cr);
    I::line(cr, 1.6, C(0xffffff));
}

// Drawn from back to front: the tail goes down first so that the body covers its root, then the
// fin, scales and face lie on top.
void fish(cairo_t* cr) {
    cairo_move_to(cr, 22, 0);
    cairo_line_to(cr, 46, -20);
    cairo_curve_to(cr, 40, -6, 40, 6, 46, 20);
    cairo_close_path(cr);
    I::ink(cr, C(0xff9a3d));
    I::ellipse(cr, -4, 0, 32, 24);
    I::inkShaded(cr, C(0xffa94d), -24, 24);
    // The fin's path stays open. cairo closes it for the fill but not for the stroke, so no line
    // is drawn where the fin meets the body.
    cairo_move_to(cr, -8, -22);
    cairo_curve_to(cr, 0, -36, 14, -32, 18, -18);
    I::ink(cr, C(0xff7a1f));
    // Each arc turns 0.6 radians either side of due right. The centres at x = 6, 14 and 22 put the
    // bulges at 22, 30 and 38.
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, 6 + i * 8, 0, 16, -0.6, 0.6);
        I::line(cr, 2, C(0xe0661a));
        cairo_new_path(cr);
    }
    // A fish in profile: with a gap of 0.1 the eyes sit at x = -18.05 and -17.95 and read as one.
    I::face(cr, -18, -4, 0.1, 4.5);
    I::glint(cr, -16, -14, 7, 3);
    bubble(cr, -38, -30, 5);
    bubble(cr, -30, -42, 3.5);
}

void shell(cairo_t* cr) {
    cairo_move_to(cr, -6, 40);
    cairo_curve_to(cr, -48, 20, -46, -30, 0, -36);
    cairo_curve_to(cr, 46, -30, 48, 20, 6, 40);
    cairo_close_path(cr);
    I::inkShaded(cr, C(0xffb8a8), -36, 40);
    cairo_save(cr);
    // inkShaded has used up the outline, so it is laid again, this time as a clip that holds the
    // ribs inside the shell.
    cairo_move_to(cr, -6, 40);
    cairo_curve_to(cr, -48, 20, -46, -30, 0, -36);
    cairo_curve_to(cr, 46, -30, 48, 20, 6, 40);
    cairo_close_path(cr);
    cairo_clip(cr);
    // The ribs fan out from (0, 38) and get lower towards the sides: i = 0 ends at (0, -30), i = 3
    // at (36, -18).
    for (int i = -3; i <= 3; ++i) {
        cairo_move_to(cr, 0, 38);
        cairo_line_to(cr, i * 12, -30 + std::abs(i) * 4);
        I::line(cr, 2, C(0xe07a6a));
    }
    // The clip has to go before the hinge is drawn, since the hinge reaches down to y = 46, past
    // the shell's edge at 40. The hinge also hides the point where the ribs meet.
    cairo_restore(cr);
    Shapes::roundedRect(cr, -12, 34, 24, 12, 4);
    I::ink(cr, C(0xffc8bb));
    I::glint(cr, -20, -16, 8, 3.5);
}

void starfish(cairo_t* cr) {
    cairo_new_path(cr);
    // Ten points lie alternately 46 and 18 from the centre (0, 4). Angle -pi/2 is straight up
    // because y grows downwards, so the first tip is at (0, -42), where the shading starts.
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 ? 18 : 46;
        cairo_line_to(cr, r * std::cos(a), 4 + r * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    I::inkShaded(cr, C(0xff8a5c), -42, 46, 3);
    // Steps of a fifth of a turn from the same start angle hit the long points only, so each arm
    // gets two dots along its middle.
    for (int i = 0; i < 5; ++i) {
        const double a = -M_PI / 2 + i * 2 * M_PI / 5;
        for (double r : {22.0, 32.0}) {
            Shapes::circle(cr, r * std::cos(a), 4 + r * std::sin(a), 2.4);
            C(0xffe0c2).set(cr);
            cairo_fill(cr);
        }
    }
    I::face(cr, 0, 2, 14, 3);
}

void crab(cairo_t* cr) {
    // Both sides are drawn from one set of numbers, with s mirroring x. Legs, claws and eyes come
    // before the body, which is then painted over their inner ends.
    for (int s : {-1, 1}) {
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, s * 20, 12 + i * 6);
            cairo_line_to(cr, s * 40, 20 + i * 8);
            cairo_line_to(cr, s * 44, 30 + i * 6);
            I::line(cr, 3.2, C(0xc8321e));
        }
        cairo_move_to(cr, s * 24, -4);
        cairo_line_to(cr, s * 34, -24);
        I::line(cr, 4, C(0xc8321e));
        cairo_move_to(cr, s * 34, -20);
        // The arc sweeps 1.8 pi and leaves a gap of 0.2 pi. Straight edges from the point (s * 34,
        // -20) run to both ends of the arc and close the claw.
        cairo_arc(cr, s * 36, -32, 12, s > 0 ? 0.9 * M_PI : -0.1 * M_PI,
                  s > 0 ? 2.7 * M_PI : 1.7 * M_PI);
        cairo_close_path(cr);
        I::ink(cr, C(0xef4a32));
        cairo_move_to(cr, s * 8, -14);
        cairo_line_to(cr, s * 12, -30);
        I::line(cr, 3);
        Shapes::circle(cr, s * 12, -32, 6);
        I::ink(cr, C(0xffffff), 2);
        // The pupil sits 1 further out than the eyeball, so the eyes look slightly apart.
        Shapes::circle(cr, s * 13, -32, 2.8);
        I::outline().set(cr);
        cairo_fill(cr);
    }
    I::ellipse(cr, 0, 6, 30, 20);
    I::inkShaded(cr, C(0xef4a32), -14, 26);
    // The smile is drawn by hand, because I::face would add a second pair of eyes.
    cairo_arc(cr, 0, 8, 7, 0.2 * M_PI, 0.8 * M_PI);
    I::line(cr, 2.4);
    I::blush(cr, 0, 8, 30, 5);
    I::glint(cr, -14, -4, 7, 3);
}

void jellyfish(cairo_t* cr) {
    // The tentacles go first, so the bell drawn later covers their upper ends at y = 6.
    for (int i = 0; i < 5; ++i) {
        const double x = -20 + i * 10;
        cairo_move_to(cr, x, 6);
        cairo_curve_to(cr, x - 8, 18, x + 8, 30, x - 2, 46);
        I::line(cr, 3.4, C(0xc78cff));
    }
    cairo_move_to(cr, -36, 8);
    cairo_curve_to(cr, -38, -44, 38, -44, 36, 8);
    // The hem runs back from right to left in six scallops of 12, which together span the bell's
    // 72. The last one ends at x = -36, exactly where the outline began, so a changed count needs
    // a changed width.
    for (int i = 0; i < 6; ++i) {
        const double x0 = 36 - i * 12;
        cairo_curve_to(cr, x0 - 3, 14, x0 - 9, 14, x0 - 12, 8);
    }
    cairo_close_path(cr);
    I::inkShaded(cr, C(0xe4b8ff), -34, 12);
    I::face(cr, 0, -8, 20, 3.6);
    I::blush(cr, 0, -1, 34, 5);
    I::glint(cr, -18, -22, 8, 4);
}

void puffer(cairo_t* cr) {
    // Each spike is a triangle with its base at radius 32 and its tip at 44. The body of radius
    // 35, drawn afterwards, hides the bases and leaves about 9 of each spike showing.
    for (int i = 0; i < 16; ++i) {
        const double a = i * 2 * M_PI / 16;
        cairo_move_to(cr, 32 * std::cos(a - 0.12), 32 * std::sin(a - 0.12));
        cairo_line_to(cr, 44 * std::cos(a), 44 * std::sin(a));
        cairo_line_to(cr, 32 * std::cos(a + 0.12), 32 * std::sin(a + 0.12));
        cairo_close_path(cr);
        I::ink(cr, C(0xf5c542), 2);
    }
    Shapes::circle(cr, 0, 0, 35);
    I::inkShaded(cr, C(0xffd75e), -35, 35);
    I::ellipse(cr, 0, 16, 22, 14);
    C(0xfff3c4).set(cr);
    cairo_fill(cr);
    I::face(cr, 0, -6, 26, 4.5);
    I::ellipse(cr, 0, 12, 5, 4);
    I::ink(cr, C(0xff8a7a), 2);
    I::glint(cr, -18, -20, 8, 4);
}

void turtle(cairo_t* cr) {
    // Flippers and head are inked before the shell, so the shell overlaps them and they seem to
    // come out from under it.
    for (auto [x, y] :
         {std::pair{-30, 22}, std::pair{30, 22}, std::pair{-26, -16}, std::pair{26, -16}}) {
        I::ellipse(cr, x, y, 11, 8);
        I::ink(cr, C(0x8fd46a));
    }
    Shapes::circle(cr, 40, 0, 13);
    I::ink(cr, C(0x8fd46a));
    I::face(cr, 42, -2, 10, 2.6);
    cairo_move_to(cr, -36, 14);
    cairo_curve_to(cr, -40, -34, 32, -34, 30, 14);
    cairo_close_path(cr);
    I::inkShaded(cr, C(0x4f9a3a), -26, 14);
    const double cells[][2] = {{-16, -6}, {4, -12}, {20, 0}, {-2, 6}};
    // Each cell is a hexagon around its listed centre, 8 wide and 7 high from the middle. With no
    // current point, the first cairo_line_to acts as a move.
    for (auto& c : cells) {
        cairo_new_path(cr);
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3;
            cairo_line_to(cr, c[0] + 8 * std::cos(a), c[1] + 7 * std::sin(a));
        }
        cairo_close_path(cr);
        I::ink(cr, C(0x7cc25a), 2);
    }
    I::glint(cr, -20, -18, 8, 3);
}

void octopus(cairo_t* cr) {
    for (int i = 0; i < 4; ++i) {
        const double x = -24 + i * 16;
        // The two left arms curl to the left and the two right arms to the right.
        const double s = i < 2 ? -1 : 1;
        cairo_move_to(cr, x, 10);
        cairo_curve_to(cr, x, 34, x + s * 18, 40, x + s * 14, 28);
        I::line(cr, 9, C(0x3b2440));
        // A stroke clears its path, so the same curve is laid twice: 9 wide in the dark colour,
        // then 6 wide in pink, which leaves a rim of 1.5 on each side.
        cairo_move_to(cr, x, 10);
        cairo_curve_to(cr, x, 34, x + s * 18, 40, x + s * 14, 28);
        I::line(cr, 6, C(0xff7aa8));
    }
    cairo_move_to(cr, -32, 14);
    cairo_curve_to(cr, -40, -48, 40, -48, 32, 14);
    cairo_close_path(cr);
    I::inkShaded(cr, C(0xff7aa8), -40, 14);
    for (auto [x, y] : {std::pair{-16, -26}, std::pair{14, -30}, std::pair{20, -12}}) {
        Shapes::circle(cr, x, y, 3);
        C(0xffb3d1).set(cr);
        cairo_fill(cr);
    }
    I::face(cr, 0, -6, 22, 4);
    I::blush(cr, 0, 2, 36, 5);
    I::glint(cr, -20, -24, 7, 4);
}

void seahorse(cairo_t* cr) {
    // Head and snout up top, belly forward, the tail curling under.
    cairo_move_to(cr, -6, -40);
    cairo_curve_to(cr, 12, -46, 26, -36, 22, -22);
    cairo_line_to(cr, 38, -20);
    cairo_line_to(cr, 38, -12);
    cairo_line_to(cr, 18, -12);
    cairo_curve_to(cr, 24, 4, 20, 20, 8, 26);
    cairo_curve_to(cr, -4, 32, -6, 46, 8, 44);
    cairo_curve_to(cr, 16, 42, 14, 34, 8, 36);
    cairo_curve_to(cr, -16, 42, -16, 22, -6, 12);
    cairo_curve_to(cr, -14, 0, -20, -26, -6, -40);
    cairo_close_path(cr);
    I::inkShaded(cr, C(0xffc23d), -44, 44);
    // The fins step down the back by 9 and are 8 high, so 1 is left between neighbours. They also
    // drift right by 1 each time.
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, -14 + i, -26 + i * 9);
        cairo_line_to(cr, -24 + i, -22 + i * 9);
        cairo_line_to(cr, -13 + i, -18 + i * 9);
        cairo_close_path(cr);
        I::ink(cr, C(0xff9a1f), 1.8);
    }
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, -2, -2 + i * 6);
        cairo_line_to(cr, 14, -4 + i * 6);
        I::line(cr, 1.6, C(0xe0941a));
    }
    I::face(cr, 8, -28, 0.1, 3.4);
    I::glint(cr, 0, -36, 5, 2.5);
    bubble(cr, 40, -38, 4);
}

void whale(cairo_t* cr) {
    // Both jets start at the same point and share one path, so a single stroke draws the spout.
    cairo_move_to(cr, -10, -30);
    cairo_curve_to(cr, -14, -40, -22, -42, -26, -36);
    cairo_move_to(cr, -10, -30);
    cairo_curve_to(cr, -6, -40, 2, -42, 6, -36);
    I::line(cr, 3.4, C(0x6fd3ff));
    cairo_move_to(cr, -44, 4);
    cairo_curve_to(cr, -44, -30, 20, -34, 30, -2);
    cairo_curve_to(cr, 36, -10, 44, -22, 48, -18);
    cairo_curve_to(cr, 46, -6, 42, 6, 36, 12);
    cairo_curve_to(cr, 20, 36, -44, 38, -44, 4);
    cairo_close_path(cr);
    I::inkShaded(cr, C(0x4a8fe7), -32, 32);
    cairo_move_to(cr, -42, 10);
    cairo_curve_to(cr, -30, 32, 14, 32, 26, 12);
    cairo_curve_to(cr, 4, 22, -24, 22, -42, 10);
    I::ink(cr, C(0xcfe6ff), 2);
    I::face(cr, -22, -4, 0.1, 3.8);
    // The two cheeks nearly coincide here. Their 0.45 alphas add up to about 0.70, so this cheek
    // is stronger than those of a face seen from the front.
    I::blush(cr, -14, 4, 0.1, 5);
    I::glint(cr, -26, -18, 8, 3.5);
}

void pearlOyster(cairo_t* cr) {
    cairo_move_to(cr, -42, 6);
    cairo_curve_to(cr, -40, -44, 40, -44, 42, 6);
    cairo_close_path(cr);
    I::inkShaded(cr, C(0xb39ddb), -34, 6);
    // The ribs meet at (0, 4), which the flesh and the pearl cover later. The outer ones end
    // lower, at y = -18 against -28 in the middle.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, 0, 4);
        cairo_line_to(cr, i * 14, -28 + std::abs(i) * 5);
        I::line(cr, 1.8, C(0x8a74c0));
    }
    cairo_move_to(cr, -44, 8);
    cairo_curve_to(cr, -40, 44, 40, 44, 44, 8);
    cairo_close_path(cr);
    I::inkShaded(cr, C(0x9e86d0), 8, 40);
    I::ellipse(cr, 0, 14, 34, 12);
    I::ink(cr, C(0xff9ec7), 2);
    Shapes::circle(cr, 0, 6, 14);
    // The gradient's centre is moved up and left of the pearl's own centre (0, 6), and the glint
    // below uses the same point, so the light agrees.
    Shapes::radialGradient(cr, -5, 1, 16, C(0xffffff), C(0xd8d0ff));
    cairo_fill_preserve(cr);
    I::line(cr);
    I::glint(cr, -5, 1, 4, 2.5, -0.6, 0.95);
    I::twinkle(cr, 20, -6, 7, C(0xffffff));
}

void dolphin(cairo_t* cr) {
    cairo_move_to(cr, -40, 30);
    cairo_curve_to(cr, -44, -10, -10, -40, 26, -30);
    cairo_line_to(cr, 44, -32);
    cairo_line_to(cr, 30, -22);
    cairo_curve_to(cr, 24, -6, 0, 4, -24, 26);
    cairo_line_to(cr, -18, 40);
    cairo_line_to(cr, -32, 32);
    cairo_line_to(cr, -46, 42);
    cairo_close_path(cr);
    I::inkShaded(cr, C(0x5fa8e8), -34, 40);
    // Both fins are open paths: the fill closes them, but the outline skips the side that joins
    // the body.
    cairo_move_to(cr, -6, -30);
    cairo_line_to(cr, -4, -46);
    cairo_line_to(cr, 8, -32);
    I::ink(cr, C(0x4a8fe7));
    cairo_move_to(cr, -8, -4);
    cairo_line_to(cr, -2, 14);
    cairo_line_to(cr, 8, -2);
    I::ink(cr, C(0x4a8fe7), 2);
    I::face(cr, 16, -26, 0.1, 3);
    I::glint(cr, -20, -14, 9, 3.5);
    for (auto [x, y] : {std::pair{24, 30}, std::pair{36, 18}, std::pair{10, 40}})
        bubble(cr, x, y, 4);
}

}  // namespace

// The order of the table is the sticker's number: fish, id 0, is registered as "paster/2/2ka1".
// Moving an entry also changes the rarity it is shown with, which goes by place. id is used as an
// index unchecked and must be 0 to 11.
void StickerSubjects::ocean(cairo_t* cr, int id) {
    static void (*const kDraw[])(cairo_t*) = {fish,      shell,  starfish,    crab,
                                              jellyfish, puffer, turtle,      octopus,
                                              seahorse,  whale,  pearlOyster, dolphin};
    kDraw[id](cr);
}

}  // namespace artgen
