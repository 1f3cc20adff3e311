// Page 4, Space Trip.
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

// The centre is at y = 4 and the points reach 44, so the top one lies at y = -40, where the
// shading starts.
void star(cairo_t* cr) {
    Shapes::star(cr, 0, 4, 44, 21, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    I::inkShaded(cr, C(0xffd84d), -40, 40, 3);
    I::face(cr, 0, 6, 16, 3.4);
    I::blush(cr, 0, 14, 28, 4.5);
    I::glint(cr, -10, -14, 5, 2.5);
}

void moon(cairo_t* cr) {
    // A crescent: the big disc less a disc shifted to the upper right.
    const double R = 42, r = 34, bx = 20, by = -12;
    const double d = std::hypot(bx, by);
    // The two circles cross on a line at distance a from the big centre, measured towards the
    // small one. Here d is about 23.3 and a about 24.7, so open is about 0.94 radians. This holds
    // only while the circles cross, that is while d lies between R - r = 8 and R + r = 76.
    const double a = (R * R - r * r + d * d) / (2 * d);
    const double base = std::atan2(by, bx);
    const double open = std::acos(a / R);  // half the angle of A inside B
    const double px = a * std::cos(base), py = a * std::sin(base);
    // hb and ha are the same two crossing points, now as angles seen from the small circle's
    // centre, which the second arc needs.
    const double hb = std::atan2(std::sin(base + open) * R - by, std::cos(base + open) * R - bx);
    const double ha = std::atan2(std::sin(base - open) * R - by, std::cos(base - open) * R - bx);
    (void)px;
    (void)py;
    cairo_new_path(cr);
    // The outer arc goes the long way round, past the bottom and the left, to the upper crossing.
    // The inner arc then has to run with falling angles to come back along the small circle's left
    // side. A plain cairo_arc would take its other side and lose the hollow.
    cairo_arc(cr, 0, 0, R, base + open, base - open + 2 * M_PI);
    cairo_arc_negative(cr, bx, by, r, ha, hb);
    cairo_close_path(cr);
    Shapes::verticalGradient(cr, -42, 42, C(0xfff3b0), C(0xffcf3d));
    cairo_fill_preserve(cr);
    I::line(cr, 3);
    for (auto [x, y, cr2] :
         {std::tuple{-24, 10, 5}, std::tuple{-12, 28, 4}, std::tuple{-30, -14, 3}}) {
        Shapes::circle(cr, x, y, cr2);
        C(0xe8b030).set(cr);
        cairo_fill(cr);
    }
    // At y = -12 the crescent reaches from about x = -40 to -14, so the face is put at its middle,
    // with the two eyes merged into one.
    I::face(cr, -27, -4, 0.1, 3.4);
    I::twinkle(cr, 26, 26, 7, C(0xffffff));
    I::twinkle(cr, 34, -36, 5, C(0xffffff));
}

void comet(cairo_t* cr) {
    // The three streaks get thinner, 10, 7.5 and 5 wide, and shorter. Their lower ends lie inside
    // the head's circle, which is drawn afterwards and covers them.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 6 - i * 6, -6 + i * 8);
        cairo_line_to(cr, 46 - i * 10, -44 + i * 6);
        I::line(cr, 10 - i * 2.5, (i == 0 ? C(0x7fd6ff) : i == 1 ? C(0xb59cff) : C(0xff9ec7)));
    }
    Shapes::circle(cr, -8, 10, 24);
    Shapes::radialGradient(cr, -14, 4, 28, C(0xfffbe0), C(0xffc629));
    cairo_fill_preserve(cr);
    I::line(cr);
    I::face(cr, -10, 10, 14, 3);
    I::glint(cr, -18, 0, 5, 2.5);
}

void planet(cairo_t* cr) {
    // The whole ring is stroked first in the dark colour. The planet then covers its middle, and
    // the front half is laid over the planet again further down.
    cairo_save(cr);
    cairo_rotate(cr, -0.35);
    I::ellipse(cr, 0, 0, 50, 14);
    I::line(cr, 8, I::outline());
    cairo_restore(cr);
    Shapes::circle(cr, 0, 0, 28);
    I::inkShaded(cr, C(0xff9a5c), -28, 28);
    cairo_save(cr);
    // The clip is 1 smaller than the planet, so the bands, which are plain rectangles 60 wide, end
    // at the round edge and leave nearly all of the outline uncovered.
    Shapes::circle(cr, 0, 0, 27);
    cairo_clip(cr);
    for (double y : {-12.0, 4.0, 16.0}) {
        cairo_rectangle(cr, -30, y, 60, 5);
        C(0xffc89a).set(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The ring's front half, over the planet.
    cairo_save(cr);
    cairo_rotate(cr, -0.35);
    cairo_new_path(cr);
    // The inner save and restore limit the 50 by 14 scale to the path. If it still held during the
    // stroke, the pen would be stretched as well. Angles 0 to pi are the lower half, since y grows
    // downwards.
    cairo_save(cr);
    cairo_scale(cr, 50, 14);
    cairo_arc(cr, 0, 0, 1, 0, M_PI);
    cairo_restore(cr);
    I::line(cr, 8, I::outline());
    // The stroke has cleared the half ring, so it is laid again. The 4 wide colour over the 8 wide
    // dark line leaves a rim of 2 on each side.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_scale(cr, 50, 14);
    cairo_arc(cr, 0, 0, 1, 0, M_PI);
    cairo_restore(cr);
    I::line(cr, 4, C(0xffe08a));
    cairo_restore(cr);
    cairo_save(cr);
    cairo_rotate(cr, -0.35);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_scale(cr, 50, 14);
    cairo_arc(cr, 0, 0, 1, M_PI, 2 * M_PI);
    cairo_restore(cr);
    cairo_restore(cr);
    I::glint(cr, -10, -14, 7, 3.5);
}

void rocket(cairo_t* cr) {
    // Flame and fins come before the hull, which ends at y = 34 and so covers the flame's top at y
    // = 30 and the fins' inner edges.
    cairo_move_to(cr, -8, 30);
    cairo_curve_to(cr, -12, 44, 0, 52, 0, 52);
    cairo_curve_to(cr, 0, 52, 12, 44, 8, 30);
    I::ink(cr, C(0xffa23d), 2);
    for (int s : {-1, 1}) {
        cairo_move_to(cr, s * 12, 6);
        cairo_line_to(cr, s * 28, 28);
        cairo_line_to(cr, s * 26, 38);
        cairo_line_to(cr, s * 12, 30);
        cairo_close_path(cr);
        I::ink(cr, C(0xe8333a));
    }
    cairo_move_to(cr, 0, -48);
    cairo_curve_to(cr, 22, -30, 20, 10, 14, 34);
    cairo_line_to(cr, -14, 34);
    cairo_curve_to(cr, -20, 10, -22, -30, 0, -48);
    cairo_close_path(cr);
    I::inkShaded(cr, C(0xf2f4fa), -48, 34);
    // This curved sliver and the nose cone below share one path but run round in opposite
    // directions. Under cairo's default winding rule their overlap stays unfilled, so the hull
    // shows through there.
    cairo_move_to(cr, -9, -34);
    cairo_curve_to(cr, -4, -40, 4, -40, 9, -34);
    cairo_curve_to(cr, 4, -44, -4, -44, -9, -34);
    cairo_move_to(cr, 0, -48);
    cairo_curve_to(cr, 10, -40, 12, -36, 12, -32);
    cairo_line_to(cr, -12, -32);
    cairo_curve_to(cr, -12, -36, -10, -40, 0, -48);
    I::ink(cr, C(0xe8333a));
    Shapes::circle(cr, 0, -8, 10);
    I::ink(cr, C(0x7fd6ff), 3);
    I::glint(cr, -3, -11, 3.5, 2);
    cairo_move_to(cr, 0, 30);
    cairo_line_to(cr, 0, 34);
    I::line(cr, 2);
}

// The layers run beam, dome, pilot, saucer. The beam has no outline and is half clear. The
// saucer's top at y = -8 hides the dome's foot and the lowest part of the pilot, who seems to sit
// inside.
void ufo(cairo_t* cr) {
    cairo_move_to(cr, -18, 10);
    cairo_line_to(cr, -30, 46);
    cairo_line_to(cr, 30, 46);
    cairo_line_to(cr, 18, 10);
    cairo_close_path(cr);
    C(0xfff3b0).withAlpha(0.45).set(cr);
    cairo_fill(cr);
    I::ellipse(cr, 0, -12, 20, 22);
    I::ink(cr, C(0xcff4ff).withAlpha(0.9));
    Shapes::circle(cr, 0, -14, 10);
    I::ink(cr, C(0x8be07a), 2);
    I::face(cr, 0, -15, 8, 2);
    I::ellipse(cr, 0, 6, 46, 14);
    I::inkShaded(cr, C(0xb0b8c8), -8, 20);
    for (int i = -2; i <= 2; ++i) {
        Shapes::circle(cr, i * 16, 8, 3.6);
        // In C++ -1 % 2 is -1, which still counts as true, so the lamps at i = -1 and 1 are yellow
        // and those at -2, 0 and 2 pink.
        C(i % 2 ? 0xffd84d : 0xff7ab8).set(cr);
        cairo_fill(cr);
    }
    I::glint(cr, -8, -24, 4, 6, 0.3);
}

void satellite(cairo_t* cr) {
    for (int s : {-1, 1}) {
        cairo_move_to(cr, s * 12, 0);
        cairo_line_to(cr, s * 20, 0);
        I::line(cr, 3);
        // A rectangle is given by its left corner, so multiplying by s would not mirror it: the
        // right panel spans 20 to 48 and the left one -48 to -20.
        Shapes::roundedRect(cr, s > 0 ? 20 : -48, -14, 28, 28, 3);
        I::ink(cr, C(0x3a6ff0));
        cairo_move_to(cr, s * 34, -14);
        cairo_line_to(cr, s * 34, 14);
        cairo_move_to(cr, s > 0 ? 20 : -48, 0);
        cairo_line_to(cr, s > 0 ? 48 : -20, 0);
        I::line(cr, 1.6, C(0xa8c8ff));
    }
    Shapes::roundedRect(cr, -13, -18, 26, 36, 6);
    I::inkShaded(cr, C(0xe8ecf4), -18, 18);
    cairo_move_to(cr, 0, -18);
    cairo_line_to(cr, 0, -30);
    I::line(cr, 2.4);
    cairo_new_path(cr);
    // Only the lower part of the circle is drawn. The fill closes it with a straight chord, while
    // the stroke leaves the dish's upper edge open.
    cairo_arc(cr, 0, -36, 10, 0.1 * M_PI, 0.9 * M_PI);
    I::ink(cr, C(0xd0d6e2), 2.4);
    Shapes::circle(cr, 0, -30, 3);
    I::ink(cr, C(0xff5a5a), 1.6);
    I::face(cr, 0, -2, 10, 2.4);
    I::twinkle(cr, -34, 32, 6, C(0xffffff));
    I::twinkle(cr, 30, -34, 5, C(0xffffff));
}

void alien(cairo_t* cr) {
    // Antennae and body are drawn before the head, which then covers the places where they join
    // it.
    for (int s : {-1, 1}) {
        cairo_move_to(cr, s * 10, -28);
        cairo_line_to(cr, s * 18, -46);
        I::line(cr, 2.6);
        Shapes::circle(cr, s * 18, -46, 4.5);
        I::ink(cr, C(0xff7ab8), 2);
    }
    cairo_move_to(cr, -20, 20);
    cairo_curve_to(cr, -30, 46, 30, 46, 20, 20);
    I::ink(cr, C(0x8be07a));
    cairo_move_to(cr, 0, -34);
    cairo_curve_to(cr, 36, -34, 40, 0, 14, 22);
    cairo_curve_to(cr, 6, 28, -6, 28, -14, 22);
    cairo_curve_to(cr, -40, 0, -36, -34, 0, -34);
    cairo_close_path(cr);
    I::inkShaded(cr, C(0x8be07a), -34, 26);
    for (int s : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, s * 12, -4);
        // The tilt is mirrored by s, so the eyes lean symmetrically. The ellipse keeps its tilt
        // after the restore, because the path is already fixed when the transform goes back.
        cairo_rotate(cr, s * 0.5);
        I::ellipse(cr, 0, 0, 8, 12);
        cairo_restore(cr);
        I::outline().set(cr);
        cairo_fill(cr);
        // The highlight is moved 3 to the left in both eyes, not mirrored, so the light seems to
        // come from one side.
        Shapes::circle(cr, s * 12 - 3, -8, 3);
        C(0xffffff).set(cr);
        cairo_fill(cr);
    }
    cairo_arc(cr, 0, 10, 5, 0.2 * M_PI, 0.8 * M_PI);
    I::line(cr, 2.4);
    I::glint(cr, -14, -24, 6, 3);
}

void astronaut(cairo_t* cr) {
    Shapes::roundedRect(cr, -30, 14, 60, 34, 14);
    I::inkShaded(cr, C(0xf2f4fa), 14, 48);
    Shapes::roundedRect(cr, -10, 24, 20, 12, 3);
    I::ink(cr, C(0x3a8dff), 2);
    // The helmet reaches down to y = 26 and overlaps the suit, which starts at 14, so it has to be
    // drawn after it.
    Shapes::circle(cr, 0, -10, 36);
    I::inkShaded(cr, C(0xf2f4fa), -46, 26);
    Shapes::roundedRect(cr, -26, -30, 52, 38, 18);
    Shapes::verticalGradient(cr, -30, 8, C(0x3a4aa0), C(0x1a1f4a));
    cairo_fill_preserve(cr);
    I::line(cr, 3);
    I::face(cr, 0, -12, 18, 3.4);
    I::blush(cr, 0, -4, 30, 4);
    I::glint(cr, -14, -22, 7, 3.5, -0.4, 0.85);
    I::twinkle(cr, 16, -22, 4, C(0xffffff));
}

void sun(cairo_t* cr) {
    // Twelve rays, one each 30 degrees, take turns in two colours. Their bases at radius 30
    // disappear under the disc of 32, which is painted next.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, 30 * std::cos(a - 0.18), 30 * std::sin(a - 0.18));
        cairo_line_to(cr, 48 * std::cos(a), 48 * std::sin(a));
        cairo_line_to(cr, 30 * std::cos(a + 0.18), 30 * std::sin(a + 0.18));
        cairo_close_path(cr);
        I::ink(cr, C(i % 2 ? 0xff9a3d : 0xffc629), 2);
    }
    Shapes::circle(cr, 0, 0, 32);
    Shapes::radialGradient(cr, -8, -8, 38, C(0xfff3b0), C(0xffb21a));
    cairo_fill_preserve(cr);
    I::line(cr);
    // Sunglasses.
    for (int s : {-1, 1}) {
        // As with any rectangle the left corner is given: the lenses span 2 to 20 and -20 to -2,
        // and the short line below bridges the 4 between them.
        Shapes::roundedRect(cr, s > 0 ? 2 : -20, -10, 18, 12, 5);
        I::ink(cr, C(0x3b2440), 2);
        I::glint(cr, s * 11 - 3, -7, 3, 1.5, 0, 0.6);
    }
    cairo_move_to(cr, -2, -6);
    cairo_line_to(cr, 2, -6);
    I::line(cr, 2);
    // The smile is drawn by hand, since I::face would put eyes on top of the glasses.
    cairo_new_path(cr);
    cairo_arc(cr, 0, 8, 10, 0.15 * M_PI, 0.85 * M_PI);
    I::line(cr, 2.6);
    I::blush(cr, 0, 8, 38, 4.5);
}

void galaxy(cairo_t* cr) {
    Shapes::circle(cr, 0, 0, 44);
    // The outer colour has alpha 0, so the glow fades into the tile behind it, and the disc gets
    // no outline.
    Shapes::radialGradient(cr, 0, 0, 46, C(0xb59cff).withAlpha(0.9), C(0x2a1f6e).withAlpha(0));
    cairo_fill(cr);
    const unsigned arms[] = {0xff9ec7, 0x9fd8ff};
    for (int k = 0; k < 2; ++k) {
        cairo_new_path(cr);
        // Short straight steps trace a spiral whose radius grows from 4 to about 44.8 over 1.3
        // turns. The second arm is turned by pi, and the factor 0.8 flattens both as if seen at a
        // slant.
        for (double t = 0; t < 2.6 * M_PI; t += 0.08) {
            const double r = 4 + t * 5;
            const double a = t + k * M_PI;
            cairo_line_to(cr, r * std::cos(a), r * std::sin(a) * 0.8);
        }
        I::line(cr, 7, C(arms[k]).withAlpha(0.9));
    }
    Shapes::circle(cr, 0, 0, 10);
    Shapes::radialGradient(cr, 0, 0, 12, C(0xffffff), C(0xfff3b0));
    cairo_fill(cr);
    const double dots[][3] = {{-30, -24, 3},  {26, 24, 3.5}, {34, -14, 2.5},
                              {-20, 30, 2.5}, {8, -34, 2},   {-38, 6, 2}};
    // The third number is a size that becomes a twinkle's radius: 3 gives 7.2.
    for (auto& d : dots) I::twinkle(cr, d[0], d[1], d[2] * 2.4, C(0xffffff));
}

void earth(cairo_t* cr) {
    Shapes::circle(cr, 0, 0, 40);
    Shapes::radialGradient(cr, -12, -12, 50, C(0x7fd6ff), C(0x2a74d8));
    cairo_fill(cr);
    // The land shapes share one path and run past the globe's edge, where the clip cuts them. The
    // edge itself is stroked after the restore, so that it lies over land and clouds at its full
    // width.
    cairo_save(cr);
    Shapes::circle(cr, 0, 0, 40);
    cairo_clip(cr);
    cairo_move_to(cr, -30, -30);
    cairo_curve_to(cr, -10, -40, 4, -24, -6, -12);
    cairo_curve_to(cr, -14, -2, -2, 8, -16, 14);
    cairo_curve_to(cr, -30, 20, -44, 0, -30, -30);
    cairo_move_to(cr, 12, 0);
    cairo_curve_to(cr, 30, -10, 44, 10, 34, 26);
    cairo_curve_to(cr, 24, 40, 8, 30, 14, 18);
    cairo_curve_to(cr, 18, 10, 4, 8, 12, 0);
    cairo_move_to(cr, -4, 30);
    cairo_curve_to(cr, 2, 26, 8, 34, 2, 42);
    cairo_line_to(cr, -10, 40);
    cairo_close_path(cr);
    I::ink(cr, C(0x5cc24a), 2);
    // These are whole numbers, so w / 2 is an integer division. It is exact for 14 and 12, while
    // an odd width would shift its cloud by half a unit.
    for (auto [x, y, w] : {std::tuple{-16, -28, 14}, std::tuple{18, -16, 12}}) {
        Shapes::roundedRect(cr, x - w / 2, y - 3, w, 6, 3);
        C(0xffffff).withAlpha(0.85).set(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    Shapes::circle(cr, 0, 0, 40);
    I::line(cr, 3);
    I::face(cr, 0, 4, 20, 3.4);
    I::blush(cr, 0, 11, 32, 4.5);
    I::glint(cr, -20, -20, 8, 4);
    cairo_new_path(cr);
    // A thin arc of air at radius 47, outside the globe's 40, from the left over the upper left to
    // just past the top.
    cairo_arc(cr, 0, 0, 47, 1.1 * M_PI, 1.6 * M_PI);
    I::line(cr, 2.4, C(0xffffff).withAlpha(0.8));
}

}  // namespace

// The place in the table gives the picture its number and its rarity: star, id 0, becomes
// "paster/4/4ka1" at level 1, and earth, id 11, "paster/4/4ka12" at level 5. id must be 0 to 11.
void StickerSubjects::space(cairo_t* cr, int id) {
    static void (*const kDraw[])(cairo_t*) = {star,      moon,  comet,     planet, rocket, ufo,
                                              satellite, alien, astronaut, sun,    galaxy, earth};
    kDraw[id](cr);
}

}  // namespace artgen
