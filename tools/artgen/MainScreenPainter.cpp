/*
 * Draws the pictures of the main screen and its pages, from the navigation bar and feature buttons
 * to avatars, club emblems and page backgrounds. One registration call gives the catalog a name, a
 * pixel size and a lambda for each picture, and the lambda leads to a drawing method here or
 * straight to a shared button base. Page, feature and avatar numbers index colour tables directly,
 * so they must stay within those tables. Page icons, hearts and chests are separate helpers sized
 * by their arguments, which lets several pictures reuse them. Colours and line widths stay set on
 * the context between steps, so the order of calls matters.
 */
#include "tools/artgen/MainScreenPainter.h"

#include <cmath>
#include <string>

#include "tools/artgen/ArtCatalog.h"
#include "tools/artgen/ButtonBase.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Shapes.h"

namespace artgen {

namespace {
// The values index the features list in registerAll and the faces table in featureButton, so all
// three must keep the same order.
enum Feature { kGarden, kMissions, kVideo };
// Indexed by page number, in step with kPageNames and with the cases of pageIcon; a page added or
// moved in one has to change in all three.
const Color kPageColors[4] = {Color::hex(0xff9a1f), Color::hex(0x35c24a), Color::hex(0xe0619a),
                              Color::hex(0x2f8cff)};
const char* const kPageNames[4] = {"Shop", "Home", "Album", "Clubs"};
}  // namespace

// Adds every picture of this painter to the catalog. Loop variables are captured by value, so each
// entry keeps its own page, feature or index after the loop moves on.
void MainScreenPainter::registerAll(ArtCatalog& catalog) {
    catalog.add("ui/nav_bar", 720, 140, [](cairo_t* cr, int w, int h) { navBar(cr, w, h); });
    for (int page = 0; page < 4; ++page) {
        const std::string base = "ui/nav_" + std::to_string(page);
        catalog.add(base, 130, 110,
                    [page](cairo_t* cr, int w, int h) { navButton(cr, page, false, w, h); });
        // The selected version is a separate, larger picture: page 0 gives ui/nav_0 at 130 by 110
        // and ui/nav_0_on at 160 by 130.
        catalog.add(base + "_on", 160, 130,
                    [page](cairo_t* cr, int w, int h) { navButton(cr, page, true, w, h); });
    }
    // Listed in the order of Feature, because the loop index is passed on as the feature number.
    const char* const features[3] = {"ui/btn_garden", "ui/btn_missions", "ui/btn_free_coins"};
    for (int f = 0; f < 3; ++f)
        catalog.add(features[f], 112, 112,
                    [f](cairo_t* cr, int w, int h) { featureButton(cr, f, w, h); });
    // The free-coins video while today's first one still brings a sticker pack.
    catalog.add("ui/btn_free_coins_pack", 112, 112, [](cairo_t* cr, int w, int h) {
        // Starts from the ordinary video button, so a change to that button shows in both
        // pictures; the pack is then laid over its top right corner.
        featureButton(cr, kVideo, w, h);
        cairo_save(cr);
        // The pack is drawn around a local origin so that it turns about its own middle. At w 112
        // that is (88, 24), and the 30 by 38 card turned by 0.25 radians reaches about 22 up and
        // 19 sideways, which still fits the picture.
        cairo_translate(cr, w - 24, 24);
        cairo_rotate(cr, 0.25);
        Shapes::roundedRect(cr, -15, -19, 30, 38, 5);
        Shapes::verticalGradient(cr, -19, 19, Color::hex(0xd08cff), Color::hex(0x7a2fd0));
        cairo_fill_preserve(cr);
        Color::hex(0xffffff).set(cr);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        Icons::goldStar(cr, 0, 2, 9);
        cairo_restore(cr);
    });
    catalog.add("ui/star_chest", 130, 120,
                [](cairo_t* cr, int w, int h) { starChestButton(cr, false, w, h); });
    catalog.add("ui/star_chest_open", 130, 120,
                [](cairo_t* cr, int w, int h) { starChestButton(cr, true, w, h); });
    catalog.add("ui/star_chest_bar_bg", 150, 28,
                [](cairo_t* cr, int w, int h) { starChestBarBack(cr, w, h); });
    catalog.add("ui/star_chest_bar_fill", 140, 18,
                [](cairo_t* cr, int w, int h) { starChestBarFill(cr, w, h); });
    catalog.add("ui/start_btn", 360, 140, [](cairo_t* cr, int w, int h) {
        startButton(cr, Color::hex(0x35c24a), false, false, w, h);
    });
    catalog.add("ui/start_btn_hard", 360, 140, [](cairo_t* cr, int w, int h) {
        startButton(cr, Color::hex(0xe8394d), true, false, w, h);
    });
    catalog.add("ui/start_btn_champ", 360, 140, [](cairo_t* cr, int w, int h) {
        startButton(cr, Color::hex(0x8e4dff), false, true, w, h);
    });
    // Dividing by 2.0 keeps the half pixel for an odd size, where dividing the int by 2 would drop
    // it.
    catalog.add("ui/life", 48, 48,
                [](cairo_t* cr, int w, int h) { heart(cr, w / 2.0, h / 2.0, w * 0.46); });
    for (int i = 0; i < 3; ++i)
        catalog.add("teamPrfab/touxianp" + std::to_string(i), 96, 96,
                    [i](cairo_t* cr, int w, int h) { avatar(cr, i, w, h); });
    // Club emblems 0..6 (0 stands for a club written before it chose one).
    for (int i = 0; i <= 6; ++i)
        catalog.add("teamPrfab/clubIcon/touxiang" + std::to_string(i), 110, 110,
                    [i](cairo_t* cr, int w, int h) { clubEmblem(cr, i, w, h); });
    // The club chat's ask button waiting and ready, and a help already given.
    catalog.add("teamPrfab/send_wait", 320, 96, [](cairo_t* cr, int w, int h) {
        ButtonBase::rect(cr, 2, 2, w - 4, h - 4, 26, Color::hex(0x8a93a6));
    });
    catalog.add("teamPrfab/send_ready", 320, 96, [](cairo_t* cr, int w, int h) {
        ButtonBase::rect(cr, 2, 2, w - 4, h - 4, 26, Color::hex(0x35c24a));
    });
    catalog.add("teamPrfab/help_given", 150, 64, [](cairo_t* cr, int w, int h) {
        ButtonBase::rect(cr, 2, 2, w - 4, h - 4, 20, Color::hex(0x8a93a6));
    });
    catalog.add("ui/avatar_frame", 108, 108,
                [](cairo_t* cr, int w, int h) { avatarFrame(cr, w, h); });
    // Page 1 is left out on purpose of the list, so this painter registers no bg/page_1.
    for (int page : {0, 2, 3})
        catalog.add("bg/page_" + std::to_string(page), 720, 1280,
                    [page](cairo_t* cr, int w, int h) { pageFrame(cr, page, w, h); });
    catalog.add("ui/main_top", 720, 130, [](cairo_t* cr, int w, int h) { topPanel(cr, w, h); });
}

void MainScreenPainter::navBar(cairo_t* cr, double w, double h) {
    // The shape is wider and lower than the picture: at 720 by 140 it spans -20 to 740 and ends at
    // 154. Its side and bottom outlines fall outside, and only the top edge with part of its
    // rounded corners shows.
    Shapes::roundedRect(cr, -20, 14, w + 40, h, 34);
    Shapes::verticalGradient(cr, 14, h, Color::hex(0x2a3f86), Color::hex(0x121d48));
    cairo_fill_preserve(cr);
    Color::hex(0x8fb3ff, 0.8).set(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Shapes::roundedRect(cr, 10, 20, w - 20, 26, 13);
    // The sheen fades to fully transparent at 46, exactly the bottom of its rectangle, so it has
    // no visible lower edge.
    Shapes::verticalGradient(cr, 20, 46, Color::hex(0xffffff, 0.22), Color::hex(0xffffff, 0));
    cairo_fill(cr);
}

// Draws the page's symbol around (cx, cy). Every offset and line width is a multiple of r, so the
// same code serves the small navigation buttons, where r is about 29 or 34, and the page
// background, where it is 90.
void MainScreenPainter::pageIcon(cairo_t* cr, int page, double cx, double cy, double r) {
    const Color white = Color::hex(0xffffff);
    // The outline is a dark shade of the page's own colour, so it follows any change to
    // kPageColors.
    const Color ink = kPageColors[page].shade(-0.55);
    switch (page) {
        case 0: {  // a coin bag
            cairo_move_to(cr, cx - r * 0.35, cy - r * 0.55);
            cairo_line_to(cr, cx + r * 0.35, cy - r * 0.55);
            // The right side bulges down to the bottom middle and the next curve mirrors it back
            // up to the neck, so control points must be changed in pairs to keep the bag
            // symmetrical.
            cairo_curve_to(cr, cx + r * 1.05, cy - r * 0.1, cx + r * 0.95, cy + r * 0.8, cx,
                           cy + r * 0.8);
            cairo_curve_to(cr, cx - r * 0.95, cy + r * 0.8, cx - r * 1.05, cy - r * 0.1,
                           cx - r * 0.35, cy - r * 0.55);
            cairo_close_path(cr);
            Shapes::verticalGradient(cr, cy - r, cy + r, Color::hex(0xffe08a),
                                     Color::hex(0xd08a1a));
            cairo_fill_preserve(cr);
            ink.set(cr);
            cairo_set_line_width(cr, r * 0.09);
            cairo_stroke(cr);
            Icons::coin(cr, cx, cy + r * 0.2, r * 0.38);
            // The tie goes on last because it hides the bag's flat top: it covers 0.8 to 0.5 of r
            // above the centre, and the top edge lies at 0.55.
            Shapes::roundedRect(cr, cx - r * 0.42, cy - r * 0.8, r * 0.84, r * 0.3, r * 0.12);
            Color::hex(0xc06a10).set(cr);
            cairo_fill(cr);
            break;
        }
        case 1: {  // a house
            // Clockwise from the roof's peak. The eaves reach 0.95 of r while the walls stand at
            // 0.7, which makes the roof overhang on both sides.
            cairo_move_to(cr, cx, cy - r * 0.9);
            cairo_line_to(cr, cx + r * 0.95, cy - r * 0.05);
            cairo_line_to(cr, cx + r * 0.7, cy - r * 0.05);
            cairo_line_to(cr, cx + r * 0.7, cy + r * 0.8);
            cairo_line_to(cr, cx - r * 0.7, cy + r * 0.8);
            cairo_line_to(cr, cx - r * 0.7, cy - r * 0.05);
            cairo_line_to(cr, cx - r * 0.95, cy - r * 0.05);
            cairo_close_path(cr);
            white.set(cr);
            cairo_fill_preserve(cr);
            ink.set(cr);
            cairo_set_line_width(cr, r * 0.09);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
            Shapes::roundedRect(cr, cx - r * 0.2, cy + r * 0.2, r * 0.4, r * 0.6, r * 0.08);
            Color::hex(0xff8a1f).set(cr);
            cairo_fill(cr);
            break;
        }
        case 2: {  // an album with a star
            Shapes::roundedRect(cr, cx - r * 0.75, cy - r * 0.85, r * 1.5, r * 1.7, r * 0.15);
            Shapes::verticalGradient(cr, cy - r, cy + r, Color::hex(0xffb3d1),
                                     Color::hex(0xb8437d));
            cairo_fill_preserve(cr);
            ink.set(cr);
            cairo_set_line_width(cr, r * 0.09);
            cairo_stroke(cr);
            // The spine is a darker strip over the left third of the cover, 0.25 of r wide on a
            // cover of 1.5. It is half covering and painted after the outline, so it also tints
            // the outline's inner half there.
            cairo_rectangle(cr, cx - r * 0.75, cy - r * 0.85, r * 0.25, r * 1.7);
            Color::hex(0x7a1f56, 0.6).set(cr);
            cairo_fill(cr);
            Icons::goldStar(cr, cx + r * 0.12, cy, r * 0.45);
            break;
        }
        default: {  // two people
            // The person behind, k 1, is drawn first so that the one in front overlaps it. The
            // rear one is smaller, at scale 0.8, and stands to the right.
            for (int k : {1, 0}) {
                const double x = cx + (k ? r * 0.38 : -r * 0.25);
                const double s = k ? 0.8 : 1.0;
                const Color body = k ? Color::hex(0x8fd3ff) : white;
                Shapes::circle(cr, x, cy - r * 0.38 * s, r * 0.3 * s);
                body.set(cr);
                cairo_fill_preserve(cr);
                ink.set(cr);
                cairo_set_line_width(cr, r * 0.08);
                cairo_stroke(cr);
                // The path must be empty here, since cairo_arc draws a line to its start from any
                // current point.
                cairo_new_path(cr);
                // From pi to two pi is the upper half of the circle with y pointing down; closing
                // the path adds the flat base of the shoulders.
                cairo_arc(cr, x, cy + r * 0.55, r * 0.55 * s, kPi, 2 * kPi);
                cairo_close_path(cr);
                body.set(cr);
                cairo_fill_preserve(cr);
                ink.set(cr);
                cairo_stroke(cr);
            }
            break;
        }
    }
}

// Draws icon and label in both states; only the selected one gets a coloured button behind them.
// Positions are fractions of h, so at heights of 130 and 110 the icon centre falls at 52 and 44.
void MainScreenPainter::navButton(cairo_t* cr, int page, bool selected, double w, double h) {
    const double cx = w / 2;
    if (selected) {
        ButtonBase::rect(cr, 4, 4, w - 8, h - 8, 28, kPageColors[page]);
        pageIcon(cr, page, cx, h * 0.4, h * 0.26);
        // The outline is a dark shade of the button's own colour, while the unselected label uses
        // one fixed dark blue for every page.
        Lettering::centred(cr, kPageNames[page], cx, h * 0.77, 22, Font::SansBold,
                           Color::hex(0xffffff), kPageColors[page].shade(-0.6), 4);
    } else {
        pageIcon(cr, page, cx, h * 0.4, h * 0.26);
        Lettering::centred(cr, kPageNames[page], cx, h * 0.8, 19, Font::SansBold,
                           Color::hex(0xdfe8ff), Color::hex(0x0d1638), 3);
    }
}

// Draws a round button in the feature's colour with its symbol on top. The feature must be 0 to 2,
// as it indexes faces unchecked.
void MainScreenPainter::featureButton(cairo_t* cr, int feature, double w, double h) {
    const Color faces[3] = {Color::hex(0x27b34a), Color::hex(0x2f8cff), Color::hex(0xff8a1f)};
    const double cx = w / 2, cy = h / 2 - 2, r = w / 2 - 3;
    ButtonBase::round(cr, cx, cy, r, faces[feature]);
    const Color ink = faces[feature].shade(-0.6);
    // Set once for all symbols below; it rounds the corner of the clipboard's tick.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (feature) {
        case kGarden: {  // a little tree hung with coins
            // The trunk comes before the crown, which hides most of it. At w 112, r is 53 and the
            // crown reaches about 23 below cy, so roughly 7 of the trunk's 26 pixels remain
            // visible.
            cairo_rectangle(cr, cx - 5, cy + 4, 10, 26);
            Color::hex(0x8a4b1a).set(cr);
            cairo_fill(cr);
            Shapes::circle(cr, cx, cy - 6, r * 0.55);
            Shapes::verticalGradient(cr, cy - r * 0.6, cy + r * 0.4, Color::hex(0xa8f07a),
                                     Color::hex(0x1f8a3a));
            cairo_fill_preserve(cr);
            ink.set(cr);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            Icons::coin(cr, cx - 14, cy - 10, 9);
            Icons::coin(cr, cx + 13, cy - 2, 9);
            Icons::coin(cr, cx + 2, cy - 24, 8);
            break;
        }
        case kMissions: {  // a clipboard with a tick
            Shapes::roundedRect(cr, cx - 24, cy - 28, 48, 58, 7);
            Color::hex(0xffffff).set(cr);
            cairo_fill_preserve(cr);
            ink.set(cr);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            Shapes::roundedRect(cr, cx - 12, cy - 34, 24, 12, 4);
            Color::hex(0xffc23a).set(cr);
            cairo_fill(cr);
            cairo_move_to(cr, cx - 13, cy);
            cairo_line_to(cr, cx - 3, cy + 11);
            cairo_line_to(cr, cx + 15, cy - 12);
            Color::hex(0x27b34a).set(cr);
            cairo_set_line_width(cr, 6);
            // Round caps extend the tick by half its line width, 3 pixels, at both ends.
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            break;
        }
        // The kVideo case lands here. The coin is drawn last so that it overlaps the lower right
        // corner of the screen.
        default: {  // the free-coins video: a screen playing, with a coin
            Shapes::roundedRect(cr, cx - 28, cy - 20, 56, 40, 8);
            Color::hex(0x1f2538).set(cr);
            cairo_fill_preserve(cr);
            Color::hex(0xffffff).set(cr);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            Icons::playTriangle(cr, cx - 2, cy, 12, Color::hex(0xffffff));
            Icons::coin(cr, cx + 22, cy + 20, 11);
            break;
        }
    }
}

// Draws a chest centred on (cx, cy) in a box of w by h, open or closed. Body, bands and lock are
// the same in both states; only the lid moves and a glow is added. Apart from the fixed line
// widths, all sizes are fractions of the box.
void MainScreenPainter::chest(cairo_t* cr, double cx, double cy, double w, double h, bool open) {
    const double x = cx - w / 2, y = cy - h / 2;
    const Color wood = Color::hex(0xb8651f), rim = Color::hex(0xffd23a);
    const Color ink = Color::hex(0x4a2000);
    // Body
    Shapes::roundedRect(cr, x, y + h * 0.42, w, h * 0.58, h * 0.08);
    Shapes::verticalGradient(cr, y + h * 0.42, y + h, wood.shade(0.15), wood.shade(-0.3));
    cairo_fill_preserve(cr);
    ink.set(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    if (open) {
        // The glow lies over the body but under the lid. The raised lid ends at 0.28 of the height
        // and the body starts at 0.42, so the light shows in the gap between them.
        Shapes::glow(cr, cx, y + h * 0.4, w * 0.6, Color::hex(0xfff4a0, 0.95));
        // Lid thrown back
        Shapes::roundedRect(cr, x + w * 0.04, y - h * 0.02, w * 0.92, h * 0.3, h * 0.1);
    } else {
        // The closed lid reaches down to 0.46 of the height, past the body's top at 0.42, so the
        // two join without a gap.
        Shapes::roundedRect(cr, x, y + h * 0.1, w, h * 0.36, h * 0.16);
    }
    // Shared by both lids, so it spans the lowest point either reaches, 0.46 of the height; the
    // raised lid uses only the upper part of the shading.
    Shapes::verticalGradient(cr, y, y + h * 0.46, wood.shade(0.3), wood.shade(-0.1));
    cairo_fill_preserve(cr);
    ink.set(cr);
    cairo_stroke(cr);
    // Gold bands and lock
    for (double bx : {x + w * 0.2, x + w * 0.8}) {
        // The bands cover the body alone, from 0.42 down, so they need no change when the lid
        // opens.
        cairo_rectangle(cr, bx - w * 0.05, y + h * 0.42, w * 0.1, h * 0.58);
        rim.set(cr);
        cairo_fill(cr);
    }
    // The lock starts at 0.36, above the body's top edge, so on a closed chest it bridges the seam
    // with the lid.
    Shapes::roundedRect(cr, cx - w * 0.1, y + h * 0.36, w * 0.2, h * 0.24, w * 0.04);
    rim.set(cr);
    cairo_fill_preserve(cr);
    ink.set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void MainScreenPainter::starChestButton(cairo_t* cr, bool open, double w, double h) {
    if (open) Shapes::glow(cr, w / 2, h / 2, w * 0.55, Color::hex(0xfff07a, 0.8));
    chest(cr, w / 2, h * 0.55, w * 0.72, h * 0.62, open);
    // Painted last, in front of the lid. At h 120 the star's centre moves from about 31 up to 24
    // when the chest opens, and its radius of 24 then just reaches the top of the picture.
    Icons::goldStar(cr, w / 2, open ? h * 0.2 : h * 0.26, open ? 24 : 20);
}

void MainScreenPainter::starChestBarBack(cairo_t* cr, double w, double h) {
    // The radius is half the inner height, 13 for a height of 26, which makes both ends full half
    // circles. The inset of 1 leaves room for half of the 2 wide outline.
    Shapes::roundedRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
    Shapes::verticalGradient(cr, 0, h, Color::hex(0x0c1a3a, 0.85), Color::hex(0x22386b, 0.85));
    cairo_fill_preserve(cr);
    Color::hex(0xffffff, 0.85).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void MainScreenPainter::starChestBarFill(cairo_t* cr, double w, double h) {
    // The fill takes up its whole picture with no margin. At 140 by 18 it leaves 5 pixels on every
    // side when centred in the 150 by 28 background.
    Shapes::roundedRect(cr, 0, 0, w, h, h / 2);
    Shapes::verticalGradient(cr, 0, h, Color::hex(0xfff07a), Color::hex(0xf0a000));
    cairo_fill(cr);
    Shapes::gloss(cr, 0, 0, w, h, h / 2, 0.6);
}

// Draws the button's face and at most one decoration: if both flags are set, hard wins and the
// stars are left out.
void MainScreenPainter::startButton(cairo_t* cr, Color face, bool hard, bool champion, double w,
                                    double h) {
    // The face starts at y 10, which leaves room above it for the hard band. That band covers 0 to
    // 30, so it sticks out by 10 and overlaps the face by 20.
    ButtonBase::rect(cr, 4, 10, w - 8, h - 14, 40, face);
    if (hard) {
        // Two little skulls' worth of warning: a bold band across the top.
        Shapes::roundedRect(cr, w / 2 - 60, 0, 120, 30, 15);
        Color::hex(0x2a0710).set(cr);
        cairo_fill(cr);
        Lettering::centred(cr, "HARD", w / 2, 15, 18, Font::SansBold, Color::hex(0xffd23a));
    } else if (champion) {
        // In the top corners, clear of the heart and of the level's title.
        Icons::goldStar(cr, 26, 36, 15);
        Icons::goldStar(cr, w - 26, 36, 15);
    }
}

// Draws a heart with a white rim and a highlight, sized by r. The outline runs from the bottom tip
// up the left side to the notch and back down the right, with mirrored control points. It serves
// both the life icon and one of the club emblems.
void MainScreenPainter::heart(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx, cy + r * 0.85);
    cairo_curve_to(cr, cx - r * 1.3, cy, cx - r * 0.9, cy - r * 1.05, cx, cy - r * 0.45);
    cairo_curve_to(cr, cx + r * 0.9, cy - r * 1.05, cx + r * 1.3, cy, cx, cy + r * 0.85);
    cairo_close_path(cr);
    Shapes::verticalGradient(cr, cy - r, cy + r, Color::hex(0xff7a8a), Color::hex(0xd0142b));
    cairo_fill_preserve(cr);
    Color::hex(0xffffff).set(cr);
    cairo_set_line_width(cr, r * 0.12);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.38, cy - r * 0.3);
    // Squashes the highlight into an ellipse, 0.22 of r wide and 0.132 high from its centre. Cairo
    // transforms points as they join the path and restoring does not undo that, so the fill after
    // the restore still gets the ellipse.
    cairo_scale(cr, 1, 0.6);
    Shapes::circle(cr, 0, 0, r * 0.22);
    cairo_restore(cr);
    Color::hex(0xffffff, 0.7).set(cr);
    cairo_fill(cr);
}

// Draws a head and shoulders on a round background. The index picks a background and a hair colour
// from three-entry tables without a check, so it must be 0 to 2.
void MainScreenPainter::avatar(cairo_t* cr, int index, double w, double h) {
    const Color backs[3] = {Color::hex(0x8fd3ff), Color::hex(0xffd08a), Color::hex(0xc9a3ff)};
    const Color hair[3] = {Color::hex(0x5a3418), Color::hex(0x1f1a17), Color::hex(0xd9a441)};
    const double cx = w / 2, cy = h / 2, r = w / 2 - 2;
    Shapes::circle(cr, cx, cy, r);
    Shapes::verticalGradient(cr, 0, h, backs[index].shade(0.3), backs[index].shade(-0.2));
    cairo_fill(cr);
    cairo_save(cr);
    Shapes::circle(cr, cx, cy, r);
    // Everything up to the restore is cut to the disc, which keeps the shoulders from spilling
    // past its edge. Clipping uses up the path, so the next shape starts fresh.
    cairo_clip(cr);
    // Shoulders, face, hair
    Shapes::circle(cr, cx, h + r * 0.25, r * 0.85);
    // The clothes take the next background colour, darkened, so they differ from the disc behind
    // them; index 2 wraps round to colour 0.
    backs[(index + 1) % 3].shade(-0.35).set(cr);
    cairo_fill(cr);
    Shapes::circle(cr, cx, cy - r * 0.05, r * 0.45);
    Color::hex(0xffd9b8).set(cr);
    cairo_fill(cr);
    cairo_new_path(cr);
    // The arc covers the top of the head, and closing it cuts straight across the brow. Its radius
    // of 0.48 against the face's 0.45 lets the hair stand out slightly.
    cairo_arc(cr, cx, cy - r * 0.1, r * 0.48, kPi * 1.05, kPi * 1.95);
    cairo_close_path(cr);
    hair[index].set(cr);
    cairo_fill(cr);
    for (double ex : {cx - r * 0.16, cx + r * 0.16}) {
        Shapes::circle(cr, ex, cy, r * 0.05);
        Color::hex(0x2a1d17).set(cr);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // With y pointing down, these angles pass through the bottom of the circle, so the open arc
    // curves into a smile.
    cairo_arc(cr, cx, cy + r * 0.12, r * 0.15, 0.15 * kPi, 0.85 * kPi);
    Color::hex(0xb83a3a).set(cr);
    cairo_set_line_width(cr, r * 0.05);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Draws a shield in the club's colour with a symbol on it. The remainder by 7 maps larger numbers
// back onto the seven designs, so 7 looks like 0; a negative index would not be brought into
// range.
void MainScreenPainter::clubEmblem(cairo_t* cr, int index, double w, double h) {
    const Color fields[7] = {Color::hex(0x9aa4b8), Color::hex(0xe8394d), Color::hex(0x2f8cff),
                             Color::hex(0x35c24a), Color::hex(0x8e4dff), Color::hex(0xff9a1f),
                             Color::hex(0x18b7b0)};
    const Color field = fields[index % 7];
    // A shield
    cairo_move_to(cr, w * 0.12, h * 0.12);
    cairo_line_to(cr, w * 0.88, h * 0.12);
    // The two side curves mirror each other and meet in the point at the bottom, (0.5, 0.95) of
    // the size.
    cairo_curve_to(cr, w * 0.9, h * 0.6, w * 0.75, h * 0.8, w * 0.5, h * 0.95);
    cairo_curve_to(cr, w * 0.25, h * 0.8, w * 0.1, h * 0.6, w * 0.12, h * 0.12);
    cairo_close_path(cr);
    Shapes::verticalGradient(cr, 0, h, field.shade(0.35), field.shade(-0.3));
    cairo_fill_preserve(cr);
    Color::hex(0xffd23a).set(cr);
    cairo_set_line_width(cr, w * 0.06);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // Its charge: a star, a heart, a crown, a spade, a diamond or a club's clover
    const double cx = w / 2, cy = h * 0.47, r = w * 0.22;
    const Color white = Color::hex(0xffffff);
    switch (index % 7) {
        case 1:
            // The heart sets its own colours and rim, so the white chosen above is not used here.
            heart(cr, cx, cy, r * 1.1);
            break;
        case 2:
            Shapes::star(cr, cx, cy, r * 1.1, r * 0.45, 5);
            white.set(cr);
            cairo_fill(cr);
            break;
        case 3:
            for (double dx : {-0.45, 0.45}) Shapes::circle(cr, cx + dx * r, cy + 0.1 * r, r * 0.45);
            Shapes::circle(cr, cx, cy - 0.4 * r, r * 0.45);
            white.set(cr);
            cairo_fill(cr);
            // The stem reuses the white already set for the leaves and overlaps them, so the parts
            // read as one shape.
            cairo_rectangle(cr, cx - r * 0.1, cy, r * 0.2, r * 0.9);
            cairo_fill(cr);
            break;
        case 4:
            cairo_move_to(cr, cx - r, cy + r * 0.6);
            cairo_line_to(cr, cx - r, cy - r * 0.5);
            cairo_line_to(cr, cx - r * 0.5, cy);
            // The middle spike rises to 0.8 of r and the outer two only to 0.5, with valleys at
            // the centre line between them.
            cairo_line_to(cr, cx, cy - r * 0.8);
            cairo_line_to(cr, cx + r * 0.5, cy);
            cairo_line_to(cr, cx + r, cy - r * 0.5);
            cairo_line_to(cr, cx + r, cy + r * 0.6);
            cairo_close_path(cr);
            Color::hex(0xffd23a).set(cr);
            cairo_fill(cr);
            break;
        case 5:
            cairo_move_to(cr, cx, cy - r);
            cairo_line_to(cr, cx + r * 0.75, cy);
            cairo_line_to(cr, cx, cy + r);
            cairo_line_to(cr, cx - r * 0.75, cy);
            cairo_close_path(cr);
            white.set(cr);
            cairo_fill(cr);
            break;
        case 6:
            Shapes::circle(cr, cx, cy, r);
            white.set(cr);
            // A ring rather than a disc: the stroke covers 0.85 to 1.15 of r.
            cairo_set_line_width(cr, r * 0.3);
            cairo_stroke(cr);
            break;
        // Index 0 ends here and gets a plain disc.
        default:
            Shapes::circle(cr, cx, cy, r * 0.7);
            white.set(cr);
            cairo_fill(cr);
    }
}

void MainScreenPainter::avatarFrame(cairo_t* cr, double w, double h) {
    // At w 108 the gold stroke is 6 wide at radius 51 and so covers 48 to 54, right up to the
    // picture's edge. The dark line below covers 46 to 48 and borders it on the inside; 46 is also
    // the radius of the 96 pixel avatar disc.
    Shapes::circle(cr, w / 2, h / 2, w / 2 - 3);
    Color::hex(0xffd23a).set(cr);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    Shapes::circle(cr, w / 2, h / 2, w / 2 - 7);
    Color::hex(0x7a4a00).set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Paints a full page background: a dark gradient of the page's colour, faint stripes, the content
// panel and the page's icon on top.
void MainScreenPainter::pageFrame(cairo_t* cr, int page, double w, double h) {
    const Color base = kPageColors[page];
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    base.shade(-0.35).addStop(p, 0);
    base.shade(-0.6).addStop(p, 0.6);
    base.shade(-0.75).addStop(p, 1);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    // The context holds its own reference to the pattern once it is the source, so this only gives
    // up ours.
    cairo_pattern_destroy(p);
    // Faint diagonal pattern behind the page's own content.
    cairo_save(cr);
    // Each stripe leans right by the full height, so the first has to start at -h for its top to
    // reach the left edge. At 720 by 1280 x runs from -1280 to 700, giving 34 stripes, each 24
    // wide with gaps of 36.
    for (double x = -h; x < w; x += 60) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + 24, h);
        cairo_line_to(cr, x + 24 + h, 0);
        cairo_line_to(cr, x + h, 0);
        cairo_close_path(cr);
    }
    Color::hex(0xffffff, 0.04).set(cr);
    // All stripes are filled as one path after the loop, in a single pass of the faint white.
    cairo_fill(cr);
    cairo_restore(cr);
    // The content panel of the page
    Shapes::roundedRect(cr, 40, 200, w - 80, h - 460, 30);
    // At 720 by 1280 the panel spans 40 to 680 across and 200 to 1020 down. Black at 0.22 only
    // darkens it, so gradient and stripes still show through.
    Color::hex(0x000000, 0.22).set(cr);
    cairo_fill_preserve(cr);
    Color::hex(0xffffff, 0.3).set(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    pageIcon(cr, page, w / 2, h * 0.42, 90);
}

void MainScreenPainter::topPanel(cairo_t* cr, double w, double h) {
    // The counterpart of navBar at the top edge: the shape starts at -40 and is wider than the
    // picture, so only its lower edge shows. It ends at h - 6, which leaves room below for the
    // outline.
    Shapes::roundedRect(cr, -20, -40, w + 40, h + 40 - 6, 34);
    Shapes::verticalGradient(cr, 0, h, Color::hex(0x1d2b66, 0.92), Color::hex(0x0f1840, 0.92));
    cairo_fill_preserve(cr);
    Color::hex(0x8fb3ff, 0.7).set(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

}  // namespace artgen
