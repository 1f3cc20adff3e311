/*
 * Draws the playing cards: 52 faces and their shared back. Registration stores a callback per
 * picture name, which receives the context and size when the picture is drawn. A face is layered
 * from paper, the corner index, and then either a framed court panel for ranks 11 to 13 or a
 * single suit stamp for lower ranks. Suit and rank count from 1, and the suit picks both ink and
 * tint.
 */
#include "tools/artgen/CardFacePainter.h"

#include <cmath>

#include "tools/artgen/ArtCatalog.h"
#include "tools/artgen/CardFrame.h"
#include "tools/artgen/CourtFigure.h"
#include "tools/artgen/Inks.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Shapes.h"
#include "tools/artgen/SuitShapes.h"

namespace artgen {

namespace {
// Indexed by suit - 1, so the order here fixes which suit number gets which name: suit 2 with rank
// 10 becomes card/mei_10.
const char* const kPrefixes[] = {"card/fang_", "card/mei_", "card/ai_", "card/hei_"};
}

void CardFacePainter::registerAll(ArtCatalog& catalog) {
    for (int suit = 1; suit <= 4; ++suit) {
        for (int rank = 1; rank <= 13; ++rank) {
            // Suit and rank are captured by copy, so the callback stays valid after the loop
            // variables are gone.
            catalog.add(kPrefixes[suit - 1] + std::to_string(rank), CardFrame::kWidth,
                        CardFrame::kHeight,
                        [suit, rank](cairo_t* cr, int w, int h) { face(cr, suit, rank, w, h); });
        }
    }
    catalog.add("card/pai_bg", CardFrame::kWidth, CardFrame::kHeight,
                [](cairo_t* cr, int w, int h) { back(cr, w, h); });
}

std::string CardFacePainter::rankLabel(int rank) {
    switch (rank) {
        case 1:
            return "A";
        case 11:
            return "J";
        case 12:
            return "Q";
        case 13:
            return "K";
        default:
            return std::to_string(rank);
    }
}

void CardFacePainter::cornerIndex(cairo_t* cr, int suit, int rank, double scale) {
    // Only the rank and the colour matter in play, and cards lie over each
    // other's lower part: a large rank and suit across the top read at a
    // glance on a phone.
    const Color ink = Inks::suitInk(suit);
    const std::string label = rankLabel(rank);
    cairo_save(cr);
    // Positions below are in units of a 92 pixel wide card: a picture 184 wide gives scale 2 and
    // moves the suit centre from (73, 27) to (146, 54).
    cairo_scale(cr, scale, scale);
    cairo_new_path(cr);
    // "10" needs the condensed face, narrowed a little more, to stand as high
    // as the other ranks beside the suit.
    if (rank == 10) {
        cairo_save(cr);
        // Moving the origin to the label's centre first lets the narrowing squeeze it in place
        // instead of shifting it left.
        cairo_translate(cr, 28, 29);
        cairo_scale(cr, 0.8, 1);
        Lettering::centredPath(cr, label, 0, 0, 50, Font::CondensedBold);
        cairo_restore(cr);
    } else {
        Lettering::centredPath(cr, label, 27, 29, 50, Font::SansBold);
    }
    ink.set(cr);
    cairo_fill(cr);
    SuitShapes::path(cr, suit, 73, 27, 28);
    cairo_fill(cr);
    cairo_restore(cr);
}

void CardFacePainter::face(cairo_t* cr, int suit, int rank, double w, double h) {
    CardFrame::paper(cr, w, h);
    cornerIndex(cr, suit, rank, w / CardFrame::kWidth);
    const Color ink = Inks::suitInk(suit);
    if (rank >= 11) {
        // On the 92 x 126 card this panel is 56 x 62 pixels, from (18, 56) to (74, 118).
        courtPanel(cr, suit, rank, 18, 56, w - 36, h - 64);
        return;
    }
    // Below the index, one suit stamp.
    const double cx = 46, cy = 89;
    const double size = rank == 1 ? 34 : 40;
    cairo_new_path(cr);
    if (rank == 1) {
        // The ace carries its suit inside a fine ring.
        Shapes::circle(cr, cx, cy, 25);
        Inks::suitTint(suit).set(cr);
        cairo_fill(cr);
        Shapes::circle(cr, cx, cy, 25);
        ink.withAlpha(0.35).set(cr);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    SuitShapes::path(cr, suit, cx, cy, size);
    // The gradient spans the stamp: from 69 to 109 at size 40, from 72 to 106 for the ace.
    Shapes::verticalGradient(cr, cy - size / 2, cy + size / 2, ink.shade(0.18), ink.shade(-0.12));
    cairo_fill(cr);
    // A small highlight makes the suit read as a glossy stamp.
    cairo_save(cr);
    SuitShapes::path(cr, suit, cx, cy, size);
    cairo_clip(cr);
    cairo_new_path(cr);
    Shapes::glow(cr, cx - 6, cy - 10, 13, Color::hex(0xffffff, 0.35));
    cairo_restore(cr);
}

void CardFacePainter::courtPanel(cairo_t* cr, int suit, int rank, double x, double y, double w,
                                 double h) {
    const Color ink = Inks::suitInk(suit);
    cairo_save(cr);
    Shapes::roundedRect(cr, x, y, w, h, 6);
    Shapes::verticalGradient(cr, y, y + h, Inks::suitTint(suit).shade(0.4),
                             Inks::suitTint(suit).shade(-0.05));
    cairo_fill_preserve(cr);
    cairo_clip_preserve(cr);
    CourtFigure::draw(cr, rank, suit, x, y, w, h);
    // With the clip gone, the border strokes show at full width, half of it outside the panel
    // edge. cairo_reset_clip also drops a clip set by the caller, which the final restore brings
    // back.
    cairo_reset_clip(cr);
    Shapes::roundedRect(cr, x, y, w, h, 6);
    Inks::gold().set(cr);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    Shapes::roundedRect(cr, x + 2.5, y + 2.5, w - 5, h - 5, 4);
    ink.withAlpha(0.45).set(cr);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void CardFacePainter::back(cairo_t* cr, double w, double h) {
    CardFrame::body(cr, w, h, Color::hex(0xffffff), Color::hex(0xeeeae0), Color::hex(0x2b3470));
    const double inset = 5;
    const double iw = w - 2 * inset;
    const double ih = h - 2 * inset;
    cairo_save(cr);
    Shapes::roundedRect(cr, inset, inset, iw, ih, 5);
    cairo_clip_preserve(cr);
    cairo_pattern_t* bg = cairo_pattern_create_radial(w / 2, h * 0.45, 4, w / 2, h / 2, h * 0.7);
    Color::hex(0x4f7df0).addStop(bg, 0);
    Color::hex(0x2849c0).addStop(bg, 0.55);
    Color::hex(0x172a7a).addStop(bg, 1);
    cairo_set_source(cr, bg);
    cairo_fill(cr);
    cairo_pattern_destroy(bg);
    // Diamond lattice.
    cairo_set_line_width(cr, 1.0);
    Color::hex(0x9fc0ff, 0.28).set(cr);
    // Starting h to the left lets the slanted lines cover the left edge too: the first falling
    // line ends at x = 0. One stroke for the whole lattice keeps crossings from doubling the
    // translucent colour.
    for (double d = -h; d < w + h; d += 11) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + h, h);
        cairo_move_to(cr, d, h);
        cairo_line_to(cr, d + h, 0);
    }
    cairo_stroke(cr);
    // Odd columns drop by half a row: gx = 10.5 gives 0.5, cut to 0, and no shift, while gx = 21.5
    // gives 1.5, cut to 1, and a shift of 5.5.
    for (double gx = inset + 5.5; gx < w; gx += 11) {
        for (double gy = inset; gy < h; gy += 11) {
            Shapes::circle(cr, gx, gy + (static_cast<int>((gx - inset) / 11) % 2) * 5.5, 1.1);
        }
    }
    Color::hex(0xc9dbff, 0.45).set(cr);
    cairo_fill(cr);
    // Central emblem: three snowy peaks in a gold medallion.
    const double cx = w / 2;
    const double cy = h / 2;
    Shapes::circle(cr, cx, cy, 25);
    Shapes::radialGradient(cr, cx, cy - 6, 26, Color::hex(0x3d6be8), Color::hex(0x1b2f86));
    cairo_fill_preserve(cr);
    Inks::gold().set(cr);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Shapes::circle(cr, cx, cy, 20.5);
    Color::hex(0xffe7a0, 0.7).set(cr);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 18, cy + 10);
    cairo_line_to(cr, cx - 9, cy - 3);
    cairo_line_to(cr, cx - 4, cy + 3);
    cairo_line_to(cr, cx + 2, cy - 12);
    cairo_line_to(cr, cx + 9, cy + 1);
    cairo_line_to(cr, cx + 12, cy - 3);
    cairo_line_to(cr, cx + 18, cy + 10);
    cairo_close_path(cr);
    Shapes::verticalGradient(cr, cy - 12, cy + 10, Color::hex(0xfff1c2), Inks::gold());
    cairo_fill(cr);
    cairo_restore(cr);
    // This line sits 3.5 pixels in, outside the field clipped at 5, so the clip has to be lifted
    // first.
    CardFrame::innerLine(cr, w, h, inset - 1.5, Color::hex(0xf3c94c), 1.2);
    Shapes::gloss(cr, 0.5, 0.5, w - 1, h - 1, CardFrame::cornerRadius(w), 0.18);
}

}  // namespace artgen
