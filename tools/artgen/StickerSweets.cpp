// Page 1, Sweet Treats.
#include <cmath>
#include <initializer_list>
#include <utility>

#include "tools/artgen/Shapes.h"
#include "tools/artgen/StickerInk.h"
#include "tools/artgen/StickerSubjects.h"

namespace artgen {

namespace {

using I = StickerInk;

// Draws twelve sweets as small vector pictures and picks one of them by number. The entry point at
// the end looks the number up in a table of functions and calls the match; the drawing functions
// do not call each other and share only the cairo context they are given. They paint back to
// front, so the order of the blocks decides what hides what. Clip and transform changes sit
// between a save and a restore, while the fill rule is put back by hand.
void cherry(cairo_t* cr) {
    cairo_move_to(cr, -14, 18);
    cairo_curve_to(cr, -10, -10, 0, -30, 8, -40);
    // Starts a second subpath, so a single line call strokes both stems. They meet at (8, -40),
    // the point where the leaf also begins.
    cairo_move_to(cr, 18, 14);
    cairo_curve_to(cr, 16, -10, 10, -28, 8, -40);
    I::line(cr, 3.4, C(0x5d7a2a));
    cairo_move_to(cr, 8, -40);
    cairo_curve_to(cr, 20, -50, 36, -44, 40, -34);
    cairo_curve_to(cr, 28, -28, 16, -30, 8, -40);
    I::ink(cr, C(0x6cc04a));
    // The fruit must follow the stems to hide their lower ends: the left stem starts at (-14, 18),
    // inside the circle of radius 19 around (-16, 26). The shading spans the circle from top to
    // bottom, here 7 to 45.
    for (auto [x, y] : {std::pair{-16, 26}, std::pair{18, 22}}) {
        Shapes::circle(cr, x, y, 19);
        I::inkShaded(cr, C(0xe0203a), y - 19, y + 19);
        I::glint(cr, x - 7, y - 7, 6, 3.5);
    }
}

void strawberry(cairo_t* cr) {
    cairo_move_to(cr, 0, 44);
    cairo_curve_to(cr, -30, 30, -42, 0, -36, -14);
    cairo_curve_to(cr, -30, -30, 30, -30, 36, -14);
    cairo_curve_to(cr, 42, 0, 30, 30, 0, 44);
    cairo_close_path(cr);
    I::inkShaded(cr, C(0xf0334f), -28, 44);
    // Integer division gives the row and the remainder the column, so the rows hold 4, 4 and 3
    // seeds. The middle row shifts by half a column: seed 5 lands at x = -22 + 14 + 7 = -1, y = 8.
    for (int i = 0; i < 11; ++i) {
        const double x = -22 + (i % 4) * 14 + (i / 4 % 2) * 7;
        const double y = -6 + (i / 4) * 14;
        I::ellipse(cr, x, y, 1.8, 3);
        C(0xfff1a8).set(cr);
        cairo_fill(cr);
    }
    // The angles run from pi to 2 pi, where the sine is zero or negative, so the leaves fan out
    // sideways and upwards from (0, -24). The middle one (i = 2) ends at (-4, -38) and (4, -32).
    for (int i = 0; i < 5; ++i) {
        const double a = M_PI + i * M_PI / 4;
        cairo_move_to(cr, 0, -24);
        cairo_line_to(cr, 22 * std::cos(a) - 4, -24 + 12 * std::sin(a) - 2);
        cairo_line_to(cr, 22 * std::cos(a) + 4, -24 + 12 * std::sin(a) + 4);
        cairo_close_path(cr);
        I::ink(cr, C(0x4fb13b), 2);
    }
    I::glint(cr, -18, -6, 7, 4);
}

void lollipop(cairo_t* cr) {
    cairo_rectangle(cr, -3.5, 8, 7, 42);
    I::ink(cr, C(0xfaf3e8));
    Shapes::circle(cr, 0, -12, 32);
    I::ink(cr, C(0xff7ab8));
    // A clip can only shrink, so the save and restore pair is what lifts it again after the swirl.
    cairo_save(cr);
    Shapes::circle(cr, 0, -12, 30);
    cairo_clip(cr);
    // The radius grows by 1.6 per radian, about 10 per turn, so a stroke of 7 leaves roughly 3 of
    // pink between turns. It stops after 2.8 turns at a radius near 30, the edge of the clip.
    for (double t = 0; t < 5.6 * M_PI; t += 0.08) {
        const double r = 2.0 + t * 1.6;
        const double x = r * std::cos(t), y = -12 + r * std::sin(t);
        if (t == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    I::line(cr, 7, C(0xfff4fb));
    cairo_restore(cr);
    // The swirl paints right up to radius 30, so the rim is stroked again on top of it.
    Shapes::circle(cr, 0, -12, 32);
    I::line(cr);
    I::glint(cr, -14, -26, 8, 4);
}

// The wrapper ends come first because their inner points at x = -22 and 22 have to vanish under
// the body, which reaches 28 to either side.
void candy(cairo_t* cr) {
    for (int s : {-1, 1}) {
        cairo_move_to(cr, s * 22, 0);
        cairo_line_to(cr, s * 46, -18);
        cairo_line_to(cr, s * 40, 0);
        cairo_line_to(cr, s * 46, 18);
        cairo_close_path(cr);
        I::ink(cr, C(0x7fd6ff));
    }
    I::ellipse(cr, 0, 0, 28, 22);
    I::inkShaded(cr, C(0x3aa8f0), -22, 22);
    cairo_save(cr);
    I::ellipse(cr, 0, 0, 27, 21);
    cairo_clip(cr);
    // Each stripe leans 24 across over a height of 48 and crosses the middle at i * 12. The ends
    // overshoot the body on purpose of the clip, which trims them to its curve.
    for (int i = -3; i <= 3; ++i) {
        cairo_move_to(cr, i * 12 - 12, -24);
        cairo_line_to(cr, i * 12 + 12, 24);
        I::line(cr, 5, C(0xffffff).withAlpha(0.8));
    }
    cairo_restore(cr);
    I::ellipse(cr, 0, 0, 28, 22);
    I::line(cr);
    I::glint(cr, -10, -10, 8, 4);
}

// The hole works only while both circles are in one path: under the even-odd rule the inner one is
// counted twice and stays empty.
void donut(cairo_t* cr) {
    Shapes::circle(cr, 0, 4, 40);
    Shapes::circle(cr, 0, 4, 13);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    I::ink(cr, C(0xe3a25a));
    cairo_new_path(cr);
    // Odd points sit at radius 38 and even ones at 33, which makes the wavy edge. Point 24 is even
    // and falls back on point 0, so the outline closes without a step.
    for (int i = 0; i <= 24; ++i) {
        const double a = i * 2 * M_PI / 24;
        const double r = 34 + (i % 2 ? 4 : -1);
        cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    Shapes::circle(cr, 0, 0, 16);
    I::ink(cr, C(0xff8fc4));
    // The fill rule belongs to the context and there is no save around it here, so leaving it on
    // even-odd would affect whatever is filled next.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    const unsigned colours[] = {0xffffff, 0xffe14d, 0x6fd3ff, 0x7de07a};
    // The centres cycle through radii 22, 26 and 30, between the icing's hole at 16 and its inner
    // dips at 33. The save and restore keep one sprinkle's shift and turn from adding to the next.
    for (int i = 0; i < 14; ++i) {
        const double a = i * 2.3;
        const double r = 22 + (i % 3) * 4;
        cairo_save(cr);
        cairo_translate(cr, r * std::cos(a), r * std::sin(a));
        cairo_rotate(cr, a * 1.7);
        Shapes::roundedRect(cr, -4, -1.5, 8, 3, 1.5);
        C(colours[i % 4]).set(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    I::glint(cr, -20, -20, 8, 4);
}

void cookie(cairo_t* cr) {
    cairo_new_path(cr);
    for (int i = 0; i < 36; ++i) {
        const double a = i * 2 * M_PI / 36;
        // The test holds when i is a multiple of 5, pulling those points in from 40 to 37. Points
        // 35 and 0 are neighbours and both qualify, so the bite at angle 0 is wider than the
        // others.
        const double r = 40 + ((i * 7) % 5 == 0 ? -3 : 0);
        cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    I::inkShaded(cr, C(0xdba25c), -40, 40);
    const double chips[][2] = {{-18, -16}, {10, -22}, {20, 4},  {-4, 2},
                               {-22, 14},  {4, 24},   {24, 22}, {-8, -30}};
    for (auto& c : chips) {
        I::ellipse(cr, c[0], c[1], 6, 5);
        I::ink(cr, C(0x5a3112), 1.5);
    }
    I::glint(cr, -22, -24, 6, 3, -0.8, 0.45);
}

void cupcake(cairo_t* cr) {
    cairo_move_to(cr, -30, 6);
    cairo_line_to(cr, 30, 6);
    cairo_line_to(cr, 22, 46);
    cairo_line_to(cr, -22, 46);
    cairo_close_path(cr);
    I::ink(cr, C(0x6fc7f2));
    // The pleats lean inwards with the tapering cup: the outermost goes from x = 22 at the top to
    // 17 at the bottom.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, i * 11, 8);
        cairo_line_to(cr, i * 8.5, 44);
        I::line(cr, 2, C(0x3d8fc0));
    }
    cairo_move_to(cr, -36, 8);
    cairo_curve_to(cr, -46, -6, -30, -20, -22, -16);
    cairo_curve_to(cr, -22, -36, 0, -42, 6, -30);
    cairo_curve_to(cr, 20, -40, 40, -26, 30, -12);
    cairo_curve_to(cr, 46, -8, 44, 8, 36, 8);
    cairo_close_path(cr);
    I::inkShaded(cr, C(0xffc1dc), -40, 8);
    Shapes::circle(cr, 4, -38, 8);
    I::ink(cr, C(0xe0203a));
    I::glint(cr, 1, -41, 3, 2);
    I::glint(cr, -18, -18, 8, 3.5);
    I::face(cr, 0, 24, 22, 3.2);
}

void iceCream(cairo_t* cr) {
    cairo_move_to(cr, -24, 2);
    cairo_line_to(cr, 24, 2);
    cairo_line_to(cr, 0, 50);
    cairo_close_path(cr);
    I::ink(cr, C(0xe8b068));
    cairo_save(cr);
    // Repeats the cone's outline as a clip for the waffle pattern; change both copies together or
    // the lines will no longer fit the cone.
    cairo_move_to(cr, -24, 2);
    cairo_line_to(cr, 24, 2);
    cairo_line_to(cr, 0, 50);
    cairo_close_path(cr);
    cairo_clip(cr);
    // Collects both diagonals of the lattice in one path and strokes it once after the loop. For i
    // = 0 they cross at (0, 25).
    for (int i = -4; i <= 4; ++i) {
        cairo_move_to(cr, i * 10 - 20, 0);
        cairo_line_to(cr, i * 10 + 20, 50);
        cairo_move_to(cr, i * 10 + 20, 0);
        cairo_line_to(cr, i * 10 - 20, 50);
    }
    I::line(cr, 1.6, C(0xb07a3a));
    cairo_restore(cr);
    Shapes::circle(cr, 0, -2, 22);
    I::inkShaded(cr, C(0xfff3d6), -24, 20);
    Shapes::circle(cr, 0, -30, 19);
    I::inkShaded(cr, C(0xff9ec7), -49, -11);
    Shapes::circle(cr, 3, -50, 6);
    I::ink(cr, C(0xe0203a));
    I::glint(cr, -8, -36, 6, 3);
    I::face(cr, 0, -2, 18, 3);
}

void macaron(cairo_t* cr) {
    const unsigned shells[] = {0xb8e986, 0xffb3d1, 0xa8d8ff};
    // Runs from the bottom macaron (y = 22) to the top one (y = -26), so a higher one overlaps the
    // one below by 8. The cream is drawn before its shells, which leave a band of 4 visible.
    for (int i = 2; i >= 0; --i) {
        const double y = -26 + i * 24;
        Shapes::roundedRect(cr, -34, y - 3, 68, 8, 4);
        I::ink(cr, C(0xfff6e6), 2);
        Shapes::roundedRect(cr, -36, y - 14, 72, 14, 7);
        I::inkShaded(cr, C(shells[i]), y - 14, y);
        Shapes::roundedRect(cr, -36, y + 4, 72, 14, 7);
        I::inkShaded(cr, C(shells[i]), y + 4, y + 18);
        I::glint(cr, -18, y - 9, 7, 2.4, 0);
    }
}

void cakeSlice(cairo_t* cr) {
    // A wedge seen from the side: sponge, cream, sponge, icing, a berry.
    cairo_move_to(cr, -42, 0);
    cairo_line_to(cr, 40, -18);
    cairo_line_to(cr, 40, 36);
    cairo_line_to(cr, -42, 36);
    cairo_close_path(cr);
    I::ink(cr, C(0xf7d28a));
    cairo_move_to(cr, -42, 14);
    cairo_line_to(cr, 40, 8);
    I::line(cr, 6, C(0xfff6ec));
    // The same line again but thinner, so 1.8 of cream shows on either side of the jam.
    cairo_move_to(cr, -42, 14);
    cairo_line_to(cr, 40, 8);
    I::line(cr, 2.4, C(0xff7aa8));
    cairo_move_to(cr, -46, 0);
    cairo_line_to(cr, 42, -20);
    cairo_curve_to(cr, 46, -26, 38, -30, 32, -28);
    cairo_line_to(cr, -44, -10);
    cairo_curve_to(cr, -50, -8, -50, -2, -46, 0);
    I::ink(cr, C(0xff9ec7));
    // Restores the cut edge on the right, where the filling's strokes end on it.
    cairo_move_to(cr, 40, -18);
    cairo_line_to(cr, 40, 36);
    I::line(cr);
    cairo_move_to(cr, 8, -36);
    cairo_curve_to(cr, -6, -30, -4, -14, 8, -14);
    cairo_curve_to(cr, 20, -14, 22, -30, 8, -36);
    I::ink(cr, C(0xf0334f));
    cairo_move_to(cr, 8, -36);
    cairo_line_to(cr, 2, -44);
    cairo_move_to(cr, 8, -36);
    cairo_line_to(cr, 14, -44);
    I::line(cr, 3, C(0x4fb13b));
    I::glint(cr, 4, -28, 3, 2);
}

void sundae(cairo_t* cr) {
    cairo_move_to(cr, -36, -4);
    cairo_curve_to(cr, -34, 26, 34, 26, 36, -4);
    cairo_close_path(cr);
    I::ink(cr, C(0xd6f1ff).withAlpha(0.95));
    cairo_rectangle(cr, -4, 18, 8, 20);
    I::ink(cr, C(0xd6f1ff));
    I::ellipse(cr, 0, 42, 20, 6);
    I::ink(cr, C(0xd6f1ff));
    Shapes::circle(cr, -16, -12, 16);
    I::inkShaded(cr, C(0xfff3d6), -28, 4);
    Shapes::circle(cr, 16, -12, 16);
    I::inkShaded(cr, C(0x9be07a), -28, 4);
    Shapes::circle(cr, 0, -28, 17);
    I::inkShaded(cr, C(0xff9ec7), -45, -11);
    cairo_move_to(cr, -20, -34);
    cairo_curve_to(cr, -6, -22, 8, -22, 20, -32);
    I::line(cr, 4.5, C(0x7a3f1c));
    cairo_move_to(cr, 18, -26);
    cairo_line_to(cr, 36, -52);
    cairo_line_to(cr, 42, -48);
    cairo_line_to(cr, 26, -22);
    cairo_close_path(cr);
    I::ink(cr, C(0xe8b068), 2);
    Shapes::circle(cr, -2, -47, 7);
    I::ink(cr, C(0xe0203a));
    I::glint(cr, -4, -49, 2.5, 1.6);
    I::glint(cr, -26, 2, 3, 8, 0.2, 0.5);
}

void birthdayCake(cairo_t* cr) {
    Shapes::roundedRect(cr, -40, 8, 80, 34, 6);
    I::inkShaded(cr, C(0xffb3d1), 8, 42);
    Shapes::roundedRect(cr, -28, -18, 56, 28, 6);
    I::inkShaded(cr, C(0xfff3d6), -18, 10);
    // Dollops of half-width 6 set 12 apart just touch. Seven of them reach from -42 to 42,
    // slightly past the tier on both sides.
    for (double x = -36; x <= 36; x += 12) {
        I::ellipse(cr, x, 10, 6, 4);
        C(0xffffff).set(cr);
        cairo_fill(cr);
    }
    for (double x = -24; x <= 24; x += 12) {
        I::ellipse(cr, x, -17, 6, 4);
        C(0xff7ab8).set(cr);
        cairo_fill(cr);
    }
    const unsigned candles[] = {0x6fc7f2, 0xffe14d, 0x9be07a};
    for (int i = 0; i < 3; ++i) {
        const double x = -16 + i * 16;
        Shapes::roundedRect(cr, x - 3.5, -40, 7, 22, 2);
        I::ink(cr, C(candles[i]), 2);
        cairo_move_to(cr, x, -54);
        cairo_curve_to(cr, x + 7, -46, x + 5, -42, x, -42);
        cairo_curve_to(cr, x - 5, -42, x - 7, -46, x, -54);
        I::ink(cr, C(0xffb21a), 1.8);
    }
    // The plate goes on after the tiers and covers the lower one's bottom edge, which ends at 42.
    Shapes::roundedRect(cr, -46, 40, 92, 8, 4);
    I::ink(cr, C(0xe8eef7), 2);
    I::face(cr, 0, 24, 26, 3.4);
    I::blush(cr, 0, 30, 40, 5);
}

}  // namespace

// The id indexes the table directly and must be 0 to 11. Its order is the order of the places on
// the page, so moving an entry changes which picture an id shows.
void StickerSubjects::sweets(cairo_t* cr, int id) {
    static void (*const kDraw[])(cairo_t*) = {cherry,  strawberry, lollipop, candy,
                                              donut,   cookie,     cupcake,  iceCream,
                                              macaron, cakeSlice,  sundae,   birthdayCake};
    kDraw[id](cr);
}

}  // namespace artgen
