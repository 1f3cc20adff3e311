// Page 3, Secret Garden.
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

void petalRing(cairo_t* cr, double cx, double cy, int n, double len, double wid, Color c,
               double turn = 0) {
    for (int i = 0; i < n; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, turn + i * 2 * M_PI / n);
        I::ellipse(cr, 0, -len * 0.6, wid, len * 0.55);
        // Restoring drops the rotation but keeps the path, so the petal is inked in the sticker's
        // own coordinates.
        cairo_restore(cr);
        I::ink(cr, c, 2);
    }
}

// Strokes one curve twice, 6.4 wide and then 3.6 in green, which leaves a border of 1.4 on either
// side. Keep both copies of the curve alike, or the border turns uneven.
void stem(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0 + 4, (y0 + y1) / 2, x1 - 4, (y0 + y1) / 2, x1, y1);
    I::line(cr, 6.4);
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0 + 4, (y0 + y1) / 2, x1 - 4, (y0 + y1) / 2, x1, y1);
    I::line(cr, 3.6, C(0x5cb85c));
}

// The leaf grows from (x, y) along its angle in radians: 0 points right and small negative angles
// turn upward, so -2.2 in the tulip points up and left.
void leafShape(cairo_t* cr, double x, double y, double len, double angle, Color c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.4, len * 0.8, -len * 0.3, len, 0);
    cairo_curve_to(cr, len * 0.8, len * 0.3, len * 0.3, len * 0.4, 0, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
    I::ink(cr, c, 2.2);
}

void leaf(cairo_t* cr) {
    cairo_move_to(cr, -34, 38);
    cairo_curve_to(cr, -46, -10, -10, -44, 40, -42);
    cairo_curve_to(cr, 44, 8, 10, 40, -34, 38);
    cairo_close_path(cr);
    I::inkShaded(cr, C(0x6cc04a), -44, 40);
    cairo_move_to(cr, -40, 44);
    cairo_curve_to(cr, -14, 10, 10, -16, 36, -38);
    I::line(cr, 2.6, C(0x3f8a2c));
    for (int i = 1; i <= 4; ++i) {
        const double t = i / 5.0;
        const double x = -40 + 76 * t, y = 44 - 82 * t;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - 10, y - 12);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 12, y + 8);
        I::line(cr, 1.8, C(0x3f8a2c));
    }
    Shapes::circle(cr, 18, 18, 4);
    C(0xbfeaff).set(cr);
    cairo_fill(cr);
    I::glint(cr, -16, -10, 8, 3);
}

void tulip(cairo_t* cr) {
    stem(cr, 0, 46, 0, 0);
    leafShape(cr, 0, 38, 30, -2.2, C(0x6cc04a));
    cairo_move_to(cr, -22, -30);
    cairo_line_to(cr, -10, -16);
    cairo_line_to(cr, 0, -36);
    cairo_line_to(cr, 10, -16);
    cairo_line_to(cr, 22, -30);
    cairo_curve_to(cr, 26, 0, 14, 8, 0, 8);
    cairo_curve_to(cr, -14, 8, -26, 0, -22, -30);
    cairo_close_path(cr);
    I::inkShaded(cr, C(0xff5a7a), -36, 8);
    I::glint(cr, -10, -14, 5, 3);
}

void daisy(cairo_t* cr) {
    stem(cr, 0, 46, 0, 10);
    petalRing(cr, 0, -6, 12, 34, 7, C(0xffffff));
    Shapes::circle(cr, 0, -6, 13);
    // The last two numbers match the disc's top and bottom, -6 - 13 and -6 + 13, and must move
    // with it.
    I::inkShaded(cr, C(0xffc629), -19, 7);
    I::face(cr, 0, -8, 10, 2.4);
}

void mushroom(cairo_t* cr) {
    cairo_move_to(cr, -14, 0);
    cairo_curve_to(cr, -18, 30, -16, 42, 0, 42);
    cairo_curve_to(cr, 16, 42, 18, 30, 14, 0);
    cairo_close_path(cr);
    I::ink(cr, C(0xfff3dc));
    I::face(cr, 0, 22, 12, 2.8);
    // The cap comes after the stalk, and its lower edge sags to about 8.5, so it covers the
    // stalk's flat top at 0.
    cairo_move_to(cr, -44, 4);
    cairo_curve_to(cr, -44, -46, 44, -46, 44, 4);
    cairo_curve_to(cr, 20, 10, -20, 10, -44, 4);
    cairo_close_path(cr);
    I::inkShaded(cr, C(0xe8333a), -40, 8);
    // The tuples must share one type for the list to compile, so a radius of 4.5 in one needs
    // doubles in that place throughout.
    for (auto [x, y, r] : {std::tuple{-20, -16, 7}, std::tuple{8, -26, 8}, std::tuple{26, -6, 6},
                           std::tuple{-4, -4, 5}}) {
        Shapes::circle(cr, x, y, r);
        C(0xffffff).set(cr);
        cairo_fill(cr);
    }
    I::glint(cr, -28, -20, 6, 3);
}

void ladybug(cairo_t* cr) {
    Shapes::circle(cr, 0, -26, 16);
    I::ink(cr, C(0x3b2440));
    for (int s : {-1, 1}) {
        cairo_move_to(cr, s * 6, -38);
        cairo_curve_to(cr, s * 10, -48, s * 18, -48, s * 20, -44);
        I::line(cr, 2.6);
        Shapes::circle(cr, s * 20, -44, 3);
        I::outline().set(cr);
        cairo_fill(cr);
    }
    Shapes::circle(cr, 0, 6, 36);
    I::inkShaded(cr, C(0xe8333a), -30, 42);
    cairo_move_to(cr, 0, -30);
    cairo_line_to(cr, 0, 42);
    I::line(cr, 2.6);
    for (auto [x, y, r] : {std::tuple{-18, -8, 6}, std::tuple{16, -10, 7}, std::tuple{-20, 18, 7},
                           std::tuple{18, 16, 6}, std::tuple{-6, 32, 4}, std::tuple{8, 30, 5}}) {
        Shapes::circle(cr, x, y, r);
        I::outline().set(cr);
        cairo_fill(cr);
    }
    // The eyes wait until now because the body, whose top is at -30, would cover most of them if
    // they were drawn with the head.
    Shapes::circle(cr, -5, -28, 3);
    Shapes::circle(cr, 5, -28, 3);
    C(0xffffff).set(cr);
    cairo_fill(cr);
    I::glint(cr, -20, -14, 7, 3);
}

void snail(cairo_t* cr) {
    cairo_move_to(cr, -44, 38);
    cairo_line_to(cr, 30, 38);
    cairo_curve_to(cr, 40, 38, 44, 30, 40, 14);
    cairo_line_to(cr, 30, 10);
    cairo_line_to(cr, 22, 28);
    cairo_line_to(cr, -40, 28);
    cairo_curve_to(cr, -48, 30, -48, 38, -44, 38);
    cairo_close_path(cr);
    I::ink(cr, C(0xc9e88a));
    for (int s : {0, 1}) {
        cairo_move_to(cr, 32 + s * 6, 14);
        cairo_line_to(cr, 30 + s * 12, -4);
        I::line(cr, 2.4);
        Shapes::circle(cr, 30 + s * 12, -4, 3.2);
        I::outline().set(cr);
        cairo_fill(cr);
    }
    I::face(cr, 36, 22, 0.1, 2.6);
    Shapes::circle(cr, -8, 4, 28);
    I::inkShaded(cr, C(0xd89a5a), -24, 32);
    // With no current point, the first cairo_line_to only sets the start of the spiral.
    cairo_new_path(cr);
    for (double t = 0; t < 4.2 * M_PI; t += 0.1) {
        // The radius shrinks from 24 to about 1.7 over just more than two turns. Past t = 14.1 it
        // would go negative and the spiral would open again.
        const double r = 24 - t * 1.7;
        cairo_line_to(cr, -8 + r * std::cos(t), 4 + r * std::sin(t));
    }
    I::line(cr, 2.6, C(0x8a5426));
    I::glint(cr, -22, -10, 7, 3);
}

void bee(cairo_t* cr) {
    for (int s : {-1, 1}) {
        I::ellipse(cr, s * 12, -24, 14, 18);
        I::ink(cr, C(0xe8f6ff).withAlpha(0.95), 2);
    }
    I::ellipse(cr, 0, 6, 36, 26);
    I::inkShaded(cr, C(0xffc629), -20, 32);
    cairo_save(cr);
    // The clip is one unit inside the body on each side, so the stripes, taller than the body,
    // stop short of its outline.
    I::ellipse(cr, 0, 6, 35, 25);
    cairo_clip(cr);
    for (double x : {-2.0, 16.0}) {
        cairo_rectangle(cr, x, -30, 8, 80);
        I::outline().set(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_move_to(cr, 36, 6);
    cairo_line_to(cr, 46, 6);
    I::line(cr, 3);
    I::face(cr, -20, 2, 14, 3);
    I::blush(cr, -20, 10, 24, 4);
    I::glint(cr, -12, -10, 6, 3, 0);
}

void sunflower(cairo_t* cr) {
    stem(cr, 0, 48, 0, 20);
    leafShape(cr, 0, 40, 26, -0.4, C(0x6cc04a));
    petalRing(cr, 0, -8, 14, 40, 7, C(0xffc629));
    Shapes::circle(cr, 0, -8, 18);
    I::inkShaded(cr, C(0x8a5426), -26, 10);
    for (int i = 0; i < 10; ++i) {
        // Each seed turns 2.4 radians, about 137.5 degrees, from the last while its distance
        // cycles through 3, 7 and 11, which scatters the ten inside the disc of radius 18.
        const double a = i * 2.4, r = 3 + (i % 3) * 4;
        Shapes::circle(cr, r * std::cos(a), -8 + r * std::sin(a), 1.6);
        C(0x5a3112).set(cr);
        cairo_fill(cr);
    }
    I::face(cr, 0, -10, 12, 2.6);
}

void cactus(cairo_t* cr) {
    cairo_move_to(cr, -26, 18);
    cairo_line_to(cr, 26, 18);
    cairo_line_to(cr, 20, 46);
    cairo_line_to(cr, -20, 46);
    cairo_close_path(cr);
    I::inkShaded(cr, C(0xe07a4a), 18, 46);
    Shapes::roundedRect(cr, -30, 12, 60, 10, 4);
    I::ink(cr, C(0xf09a6a));
    Shapes::roundedRect(cr, -40, -14, 14, 26, 7);
    I::ink(cr, C(0x4fb13b));
    Shapes::roundedRect(cr, 24, -26, 14, 28, 7);
    I::ink(cr, C(0x4fb13b));
    Shapes::roundedRect(cr, -16, -40, 32, 54, 16);
    I::inkShaded(cr, C(0x5cc24a), -40, 14);
    // These two bars join the arms to the trunk. Each overlaps both by 2, as the left one runs
    // from -28 to -14 between edges at -26 and -16, and its plain fill hides the outlines there.
    cairo_rectangle(cr, -28, 4, 14, 8);
    cairo_rectangle(cr, 14, -6, 12, 8);
    C(0x5cc24a).set(cr);
    cairo_fill(cr);
    for (auto [x, y] : {std::pair{-8, -28}, std::pair{8, -18}, std::pair{-6, 0}, std::pair{30, -16},
                        std::pair{-34, -4}}) {
        cairo_move_to(cr, x - 3, y);
        cairo_line_to(cr, x + 3, y);
        cairo_move_to(cr, x, y - 3);
        cairo_line_to(cr, x, y + 3);
        I::line(cr, 1.4, C(0xffffff));
    }
    petalRing(cr, 0, -44, 5, 14, 4, C(0xff7ab8));
    Shapes::circle(cr, 0, -44, 3);
    C(0xffe14d).set(cr);
    cairo_fill(cr);
    I::face(cr, 0, -14, 12, 2.6);
}

void butterfly(cairo_t* cr) {
    // Multiplying x by s gives the mirrored wings, and both sides meet at x 0, where the body
    // drawn after the loop hides the seam.
    for (int s : {-1, 1}) {
        cairo_move_to(cr, 0, -4);
        cairo_curve_to(cr, s * 20, -48, s * 54, -36, s * 40, -6);
        cairo_curve_to(cr, s * 34, 4, s * 14, 4, 0, -4);
        I::inkShaded(cr, C(0x7fb6ff), -40, 4);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, s * 34, 4, s * 40, 34, s * 22, 38);
        cairo_curve_to(cr, s * 10, 40, s * 4, 20, 0, 0);
        I::inkShaded(cr, C(0xc78cff), 0, 40);
        Shapes::circle(cr, s * 28, -20, 6);
        C(0xffffff).withAlpha(0.8).set(cr);
        cairo_fill(cr);
        Shapes::circle(cr, s * 18, 22, 4.5);
        C(0xffe14d).set(cr);
        cairo_fill(cr);
        cairo_move_to(cr, s * 2, -28);
        cairo_curve_to(cr, s * 4, -40, s * 12, -46, s * 16, -44);
        I::line(cr, 2.2);
    }
    I::ellipse(cr, 0, 4, 6, 30);
    I::ink(cr, C(0x5a3a72));
    I::face(cr, 0, -16, 6, 1.8);
}

void rose(cairo_t* cr) {
    stem(cr, 0, 48, 0, 14);
    leafShape(cr, 0, 34, 24, -2.6, C(0x4fb13b));
    leafShape(cr, 0, 28, 24, -0.5, C(0x4fb13b));
    Shapes::circle(cr, 0, -10, 30);
    I::inkShaded(cr, C(0xe8284a), -40, 20);
    for (int i = 0; i < 3; ++i) {
        // Three petal edges with radii 24, 17 and 10, each an arc of 1.2 pi. The start angle grows
        // by 0.3 pi and the centre drops by 2 each time, so they wind inward.
        const double r = 24 - i * 7;
        cairo_arc(cr, 0, -10 + i * 2, r, M_PI * (0.1 + i * 0.3), M_PI * (1.3 + i * 0.3));
        I::line(cr, 2.4, C(0x9e1230));
        cairo_new_path(cr);
    }
    cairo_new_path(cr);
    for (double t = 0; t < 3 * M_PI; t += 0.1) {
        const double r = 9 - t * 0.9;
        cairo_line_to(cr, r * std::cos(t), -12 + r * std::sin(t));
    }
    I::line(cr, 2.2, C(0x9e1230));
    I::glint(cr, -14, -24, 7, 3);
    I::twinkle(cr, 26, -34, 7, C(0xffffff));
}

void rainbow(cairo_t* cr) {
    const unsigned bands[] = {0xff4d5e, 0xff9a3d, 0xffd84d, 0x5cc24a, 0x3a8dff, 0x9b6cf0};
    for (int i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        // Angles pi to 2 pi trace the upper half, as y grows downward. Radii step by 6 from 44 to
        // 14 under a width of 6.5, so neighbours overlap by 0.5 and leave no gap.
        cairo_arc(cr, 0, 18, 44 - i * 6, M_PI, 2 * M_PI);
        I::line(cr, 6.5, C(bands[i]));
    }
    cairo_new_path(cr);
    // The rims at 47 and 11 cover the outer and inner band edges, 44 + 3.25 and 14 - 3.25.
    cairo_arc(cr, 0, 18, 47, M_PI, 2 * M_PI);
    I::line(cr, 2.2);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 18, 11, M_PI, 2 * M_PI);
    I::line(cr, 2.2);
    for (int s : {-1, 1}) {
        cairo_new_path(cr);
        Shapes::circle(cr, s * 34, 24, 13);
        Shapes::circle(cr, s * 22, 28, 11);
        Shapes::circle(cr, s * 46, 30, 9);
        I::ink(cr, C(0xffffff), 2.2);
        // The same three puffs again, each 1 smaller and without an outline, wipe out the lines
        // where they overlap and leave one cloud contour.
        Shapes::circle(cr, s * 34, 24, 12);
        Shapes::circle(cr, s * 22, 28, 10);
        Shapes::circle(cr, s * 46, 30, 8);
        C(0xffffff).set(cr);
        cairo_fill(cr);
    }
    I::face(cr, -34, 26, 10, 2.2);
    I::face(cr, 34, 26, 10, 2.2);
    for (auto [x, y] : {std::pair{-30, -30}, std::pair{32, -34}, std::pair{0, -40}})
        I::twinkle(cr, x, y, 6, C(0xfff3b0));
}

}  // namespace

void StickerSubjects::garden(cairo_t* cr, int id) {
    // The id is used directly as the index, so it must be from 0 (leaf) to 11 (rainbow). A drawing
    // inserted in the middle shifts the ids after it.
    static void (*const kDraw[])(cairo_t*) = {leaf, tulip,     daisy,  mushroom,  ladybug, snail,
                                              bee,  sunflower, cactus, butterfly, rose,    rainbow};
    kDraw[id](cr);
}

}  // namespace artgen
