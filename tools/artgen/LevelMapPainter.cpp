/*
 * Registers the level map's pictures with the art catalog and draws them with cairo. Each entry
 * pairs a name and a pixel size with a lambda that passes its context and size to one drawing
 * method. The methods share no state beyond that context and build on the common shapes, icons,
 * button bases and lettering. Within a method the order of calls is the order of layers, later
 * ones covering earlier ones.
 */
#include "tools/artgen/LevelMapPainter.h"

#include <string>

#include "tools/artgen/ArtCatalog.h"
#include "tools/artgen/ButtonBase.h"
#include "tools/artgen/Color.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Shapes.h"

namespace artgen {

void LevelMapPainter::registerAll(ArtCatalog& catalog) {
    catalog.add("ui/map_road", 64, 56, [](cairo_t* cr, int w, int h) { road(cr, w, h); });
    catalog.add("ui/level_btn", 72, 72,
                [](cairo_t* cr, int w, int h) { levelButton(cr, false, w, h); });
    catalog.add("ui/level_btn_reward", 72, 72,
                [](cairo_t* cr, int w, int h) { levelButton(cr, true, w, h); });
    catalog.add("ui/lv_tip", 56, 76, [](cairo_t* cr, int w, int h) { tip(cr, w, h); });
    // The kind is captured by value, so each entry keeps its own number. The range has to match
    // the cases in rewardIcon, where 5 is reached through the default branch.
    for (int kind = 1; kind <= 5; ++kind)
        catalog.add("ui/map_reward_" + std::to_string(kind), 96, 96,
                    [kind](cairo_t* cr, int w, int h) { rewardIcon(cr, kind, w, h); });
    catalog.add("ui/map_chest", 92, 80, [](cairo_t* cr, int w, int h) { sectionChest(cr, w, h); });
}

void LevelMapPainter::road(cairo_t* cr, double w, double h) {
    // Uniform along its length: the map stretches it under every button.
    cairo_rectangle(cr, 0, 6, w, h - 12);
    Shapes::verticalGradient(cr, 6, h - 6, Color::hex(0xf3dca0), Color::hex(0xc99a55));
    cairo_fill(cr);
    // Both strips lie inside the band: at h 56 the band runs from 6 to 50 and the strips cover 6
    // to 9 and 47 to 50.
    for (double y : {6.0, h - 9.0}) {
        cairo_rectangle(cr, 0, y, w, 3);
        Color::hex(0x7a5020, 0.8).set(cr);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, h / 2 - 2, w, 4);
    Color::hex(0xffffff, 0.45).set(cr);
    cairo_fill(cr);
}

void LevelMapPainter::levelButton(cairo_t* cr, bool reward, double w, double h) {
    // At 72 by 72 the centre is (36, 35) and the radius 33. The reward rim, 4 wide at radius 32,
    // reaches out to 34 and so stays inside the picture.
    const double cx = w / 2, cy = h / 2 - 1, r = w / 2 - 3;
    ButtonBase::round(cr, cx, cy, r, reward ? Color::hex(0xf5a300) : Color::hex(0x2f8cff));
    Shapes::circle(cr, cx, cy, r - 1);
    (reward ? Color::hex(0xfff2a0) : Color::hex(0xffffff, 0.85)).set(cr);
    cairo_set_line_width(cr, reward ? 4 : 2.5);
    cairo_stroke(cr);
}

void LevelMapPainter::tip(cairo_t* cr, double w, double h) {
    // A pin pointing down at the current level, a star in its head.
    const double cx = w / 2, r = w / 2 - 3;
    cairo_move_to(cr, cx, h - 2);
    cairo_curve_to(cr, cx - r * 0.35, h - r * 0.9, cx - r, r * 1.55, cx - r, r + 2);
    // Cairo sweeps towards larger angles, so pi to 0 runs on to two pi, the top half when y points
    // down. The arc starts where the first curve ended, at (cx - r, r + 2), so no joining line
    // appears.
    cairo_arc(cr, cx, r + 2, r, 3.14159265358979, 0);
    cairo_curve_to(cr, cx + r, r * 1.55, cx + r * 0.35, h - r * 0.9, cx, h - 2);
    cairo_close_path(cr);
    Shapes::verticalGradient(cr, 0, h, Color::hex(0xff6b6b), Color::hex(0xb5102a));
    cairo_fill_preserve(cr);
    Color::hex(0xffffff).set(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Icons::goldStar(cr, cx, r + 2, r * 0.62);
}

void LevelMapPainter::rewardIcon(cairo_t* cr, int kind, double w, double h) {
    const double cx = w / 2, cy = h / 2;
    Shapes::glow(cr, cx, cy, w * 0.5, Color::hex(0xfff4c2, 0.7));
    switch (kind) {
        case 1:  // coins
            Icons::coin(cr, cx - 14, cy + 10, 24);
            Icons::coin(cr, cx + 14, cy + 6, 24);
            Icons::coin(cr, cx, cy - 12, 26);
            break;
        case 2:  // five more cards
            Icons::miniBack(cr, cx - 12, cy, 44, 62, -0.25);
            Icons::miniBack(cr, cx + 10, cy - 2, 44, 62, 0.12);
            Lettering::centred(cr, "+5", cx + 6, cy + 20, 34, Font::SansBold, Color::hex(0xffffff),
                               Color::hex(0x0d5a1f), 7);
            break;
        case 3:  // undo
            ButtonBase::round(cr, cx, cy, 38, Color::hex(0xff8a1f));
            Icons::undoArrow(cr, cx, cy, 40, Color::hex(0xffffff));
            break;
        case 4:  // wild card
            Icons::miniCard(cr, cx, cy, 54, 74, -0.1, Color::hex(0x5b24c9), Color::hex(0xffffff));
            Icons::rainbowStar(cr, cx, cy, 20);
            break;
        default: {  // a life
            const double r = 36;
            // One closed path: from the bottom tip up the left side to the notch, then mirrored
            // down the right. With r 36 the tip is 30.6 below the centre and the notch 16.2 above
            // it.
            cairo_move_to(cr, cx, cy + r * 0.85);
            cairo_curve_to(cr, cx - r * 1.3, cy, cx - r * 0.9, cy - r * 1.05, cx, cy - r * 0.45);
            cairo_curve_to(cr, cx + r * 0.9, cy - r * 1.05, cx + r * 1.3, cy, cx, cy + r * 0.85);
            cairo_close_path(cr);
            Shapes::verticalGradient(cr, cy - r, cy + r, Color::hex(0xff7a8a),
                                     Color::hex(0xd0142b));
            cairo_fill_preserve(cr);
            Color::hex(0xffffff).set(cr);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            break;
        }
    }
}

void LevelMapPainter::sectionChest(cairo_t* cr, double w, double h) {
    Shapes::glow(cr, w / 2, h / 2, w * 0.55, Color::hex(0xfff07a, 0.8));
    const double x = 8, y = 12, cw = w - 16, ch = h - 18;
    const Color wood = Color::hex(0x8e4dff), rim = Color::hex(0xffd23a);
    const Color ink = Color::hex(0x2a0f6e);
    Shapes::roundedRect(cr, x, y + ch * 0.4, cw, ch * 0.6, 6);
    Shapes::verticalGradient(cr, y + ch * 0.4, y + ch, wood.shade(0.2), wood.shade(-0.35));
    cairo_fill_preserve(cr);
    ink.set(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The lid ends at 0.44 of the chest's height while the body starts at 0.4, so no gap opens
    // between them. At h 80, ch is 62 and the overlap about 2.5 pixels.
    Shapes::roundedRect(cr, x, y, cw, ch * 0.44, 12);
    Shapes::verticalGradient(cr, y, y + ch * 0.44, wood.shade(0.4), wood.shade(-0.1));
    cairo_fill_preserve(cr);
    ink.set(cr);
    // The line width of 3 set for the body still applies here.
    cairo_stroke(cr);
    // The bands run the full height of the chest and are painted after both outlines, so the dark
    // seam does not cross them.
    for (double bx : {x + cw * 0.2, x + cw * 0.8}) {
        cairo_rectangle(cr, bx - 5, y, 10, ch);
        rim.set(cr);
        cairo_fill(cr);
    }
    Shapes::roundedRect(cr, w / 2 - 9, y + ch * 0.3, 18, 22, 4);
    rim.set(cr);
    cairo_fill_preserve(cr);
    ink.set(cr);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

}  // namespace artgen
