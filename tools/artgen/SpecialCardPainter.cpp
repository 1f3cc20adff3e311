/*
 * Registers each special card under its name and size with a callback that paints it on a cairo
 * context. The full-size kinds share one order of work: a tinted body with its gloss first, then
 * motifs and lettering on top, so the highlight stays beneath the print. The two-rank cards start
 * from paper instead and use a smaller canvas. Light effects that could reach past the card run
 * inside a save, clip and restore, which leaves later drawing unclipped.
 */
#include "tools/artgen/SpecialCardPainter.h"

#include <cmath>
#include <string>

#include "tools/artgen/ArtCatalog.h"
#include "tools/artgen/CardFacePainter.h"
#include "tools/artgen/CardFrame.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Inks.h"
#include "tools/artgen/Lettering.h"
#include "tools/artgen/Shapes.h"
#include "tools/artgen/SuitShapes.h"

namespace artgen {

namespace {
// The board shows two-rank cards scaled by these factors to a card's size.
constexpr double kPlusScaleX = 1.2872341;
constexpr double kPlusScaleY = 1.3239436;
}  // namespace

// Rounds to whole pixels because the catalog is given integer sizes. The rounding error, at most
// half a pixel, grows to about 0.64 when the board multiplies by 1.2872341.
int SpecialCardPainter::plusWidth() {
    return static_cast<int>(std::lround(CardFrame::kWidth / kPlusScaleX));
}

int SpecialCardPainter::plusHeight() {
    return static_cast<int>(std::lround(CardFrame::kHeight / kPlusScaleY));
}

void SpecialCardPainter::registerAll(ArtCatalog& catalog) {
    const int w = CardFrame::kWidth;
    const int h = CardFrame::kHeight;
    for (int rank = 1; rank <= 13; ++rank) {
        // Each callback copies the rank, so it still holds its own number once the loop variable
        // is gone.
        catalog.add("card/red_" + std::to_string(rank), w, h,
                    [rank](cairo_t* cr, int cw, int ch) { colourCard(cr, true, rank, cw, ch); });
    }
    for (int rank = 1; rank <= 13; ++rank) {
        catalog.add("card/black_" + std::to_string(rank), w, h,
                    [rank](cairo_t* cr, int cw, int ch) { colourCard(cr, false, rank, cw, ch); });
    }
    catalog.add("card/wild", w, h, [](cairo_t* cr, int cw, int ch) { wild(cr, 0, cw, ch); });
    catalog.add("card/gongneng_pai1", w, h,
                [](cairo_t* cr, int cw, int ch) { wild(cr, 1, cw, ch); });
    catalog.add("card/gongneng_pai2", w, h,
                [](cairo_t* cr, int cw, int ch) { wild(cr, 2, cw, ch); });
    catalog.add("card/add2", w, h, [](cairo_t* cr, int cw, int ch) { plusTwo(cr, cw, ch); });
    catalog.add("card/gongneng_coincard", w, h,
                [](cairo_t* cr, int cw, int ch) { coinCard(cr, cw, ch); });
    catalog.add("card/gongneng_hammer", w, h,
                [](cairo_t* cr, int cw, int ch) { hammerCard(cr, cw, ch); });
    for (int kind = 1; kind <= 6; ++kind) {
        catalog.add("card/plus_" + std::to_string(kind), plusWidth(), plusHeight(),
                    [kind](cairo_t* cr, int cw, int ch) { plus(cr, kind, cw, ch); });
    }
}

// Body, line and gloss go down in this order, each over the last. Callers must draw their own
// motifs afterwards, or the body would cover them.
void SpecialCardPainter::tintedBody(cairo_t* cr, double w, double h, Color top, Color bottom,
                                    Color border) {
    CardFrame::body(cr, w, h, top, bottom, border);
    CardFrame::innerLine(cr, w, h, 3.5, Color::hex(0xffffff, 0.75), 1.2);
    Shapes::gloss(cr, 0.5, 0.5, w - 1, h - 1, CardFrame::cornerRadius(w), 0.22);
}

void SpecialCardPainter::colourCard(cairo_t* cr, bool red, int rank, double w, double h) {
    const Color top = red ? Color::hex(0xff6f73) : Color::hex(0x5b6274);
    const Color bottom = red ? Color::hex(0xc8162f) : Color::hex(0x171a24);
    const Color border = red ? Color::hex(0x7e0b1c) : Color::hex(0x05060a);
    tintedBody(cr, w, h, top, bottom, border);
    const std::string label = CardFacePainter::rankLabel(rank);
    const Color shadow = red ? Color::hex(0x8a0d20) : Color::hex(0x000000);
    // Rank 10 takes the condensed face and smaller sizes, 25 for 27 in the corner and 46 for 52 in
    // the middle.
    const Font cornerFont = rank == 10 ? Font::CondensedBold : Font::SansBold;
    Lettering::centred(cr, label, 17, 19, rank == 10 ? 25 : 27, cornerFont, Color::hex(0xffffff),
                       shadow.withAlpha(0.6), 3);
    // Big rank in the middle, as the colour card is read by rank and colour only.
    Lettering::centred(cr, label, w / 2 + 1, h / 2 + 10, rank == 10 ? 46 : 52, cornerFont,
                       Color::hex(0xffffff), shadow.withAlpha(0.55), 5);
    // Both suits of its colour at the foot: "any red" or "any black".
    const int s1 = red ? 1 : 2;
    // Suit numbers here, in the wilds and in the two-rank cards are odd for red (1 and 3) and even
    // for black (2 and 4).
    const int s2 = red ? 3 : 4;
    SuitShapes::path(cr, s1, w / 2 - 10, h - 16, 13);
    SuitShapes::path(cr, s2, w / 2 + 10, h - 16, 13);
    Color::hex(0xffffff, 0.9).set(cr);
    cairo_fill(cr);
}

void SpecialCardPainter::wild(cairo_t* cr, int variant, double w, double h) {
    // Variant 0 keeps these violet tones. The suit choices below treat whatever is neither 0 nor 1
    // as black, so a new variant needs its own case at each test.
    Color top = Color::hex(0x9b5cff);
    Color bottom = Color::hex(0x3d1a9e);
    Color border = Color::hex(0x24105e);
    if (variant == 1) {
        top = Color::hex(0xff7a6b);
        bottom = Color::hex(0xc0142e);
        border = Color::hex(0x7e0b1c);
    } else if (variant == 2) {
        top = Color::hex(0x59607a);
        bottom = Color::hex(0x14161f);
        border = Color::hex(0x05060a);
    }
    tintedBody(cr, w, h, top, bottom, border);
    const double cx = w / 2;
    const double cy = h * 0.43;
    // The rays run 90 pixels from the centre whatever the card size, so the clip cuts them at the
    // card's edge.
    cairo_save(cr);
    CardFrame::clip(cr, w, h);
    // Light rays behind the star.
    for (int i = 0; i < 12; ++i) {
        // Twelve rays sit 30 degrees apart, each 0.24 radians or about 14 degrees wide, which
        // leaves gaps of about 16 degrees.
        const double a = i * 3.14159265358979 / 6;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + 90 * std::cos(a - 0.12), cy + 90 * std::sin(a - 0.12));
        cairo_line_to(cr, cx + 90 * std::cos(a + 0.12), cy + 90 * std::sin(a + 0.12));
        cairo_close_path(cr);
    }
    // The twelve triangles are one path here and share one fill. The gradient reaches zero at 70,
    // so the rays fade out before their ends at 90.
    Shapes::radialGradient(cr, cx, cy, 70, Color::hex(0xffffff, 0.35), Color::hex(0xffffff, 0));
    cairo_fill(cr);
    cairo_restore(cr);
    if (variant == 0) {
        Icons::rainbowStar(cr, cx, cy, 30);
    } else {
        Shapes::glow(cr, cx, cy, 40, Color::hex(0xffe27a, 0.6));
        Icons::goldStar(cr, cx, cy, 30);
        // The star carries one suit of the colour, 3 or 4; the corners below show both, 1 and 3 or
        // 2 and 4.
        SuitShapes::path(cr, variant == 1 ? 3 : 4, cx, cy + 3, 16);
        (variant == 1 ? Inks::red() : Inks::black()).set(cr);
        cairo_fill(cr);
    }
    const Color outline = variant == 0 ? Color::hex(0x2a0f6e) : border;
    Lettering::centred(cr, "WILD", cx, h - 24, 19, Font::SansBold, Color::hex(0xffe766), outline,
                       4);
    if (variant != 0) {
        const int s1 = variant == 1 ? 1 : 2;
        const int s2 = variant == 1 ? 3 : 4;
        SuitShapes::path(cr, s1, 13, 14, 12);
        SuitShapes::path(cr, s2, w - 13, 14, 12);
        Color::hex(0xffffff, 0.92).set(cr);
        cairo_fill(cr);
    } else {
        Shapes::star(cr, 13, 14, 7, 3, 5);
        Shapes::star(cr, w - 13, 14, 7, 3, 5);
        Color::hex(0xffe766).set(cr);
        cairo_fill(cr);
    }
}

void SpecialCardPainter::plusTwo(cairo_t* cr, double w, double h) {
    tintedBody(cr, w, h, Color::hex(0x4fe0b6), Color::hex(0x0f8f7a), Color::hex(0x075446));
    // Two card backs fanned above the label.
    Icons::miniBack(cr, w / 2 - 9, h * 0.36, 30, 42, -0.22);
    // Painted second, so this back overlaps the first; the opposite tilts, -0.22 and 0.18 radians,
    // open the fan.
    Icons::miniBack(cr, w / 2 + 9, h * 0.34, 30, 42, 0.18);
    Lettering::centred(cr, "+2", w / 2, h * 0.74, 36, Font::SansBold, Color::hex(0xffffff),
                       Color::hex(0x064a3d), 5);
}

void SpecialCardPainter::coinCard(cairo_t* cr, double w, double h) {
    tintedBody(cr, w, h, Color::hex(0xffd45a), Color::hex(0xe27c00), Color::hex(0x8a4a00));
    cairo_save(cr);
    // The glow's radius of 46 is fixed, so the clip holds it inside the card, and the restore
    // frees the coins from that clip.
    CardFrame::clip(cr, w, h);
    Shapes::glow(cr, w / 2, h * 0.42, 46, Color::hex(0xfff6c8, 0.85));
    cairo_restore(cr);
    Icons::coin(cr, w / 2 - 8, h * 0.48, 17);
    Icons::coin(cr, w / 2 + 9, h * 0.46, 17);
    // The largest coin comes last, so it lies in front of the other two.
    Icons::coin(cr, w / 2, h * 0.38, 20);
    Lettering::centred(cr, "+40", w / 2, h - 20, 20, Font::SansBold, Color::hex(0xffffff),
                       Color::hex(0x8a4a00), 4);
    Shapes::sparkle(cr, 16, 18, 7, 1.2);
    Shapes::sparkle(cr, w - 16, h * 0.62, 5, 1);
    Color::hex(0xffffff, 0.95).set(cr);
    cairo_fill(cr);
}

void SpecialCardPainter::hammerCard(cairo_t* cr, double w, double h) {
    tintedBody(cr, w, h, Color::hex(0x7fd0ff), Color::hex(0x2a74d6), Color::hex(0x123e80));
    cairo_save(cr);
    CardFrame::clip(cr, w, h);
    Shapes::glow(cr, w / 2, h * 0.45, 48, Color::hex(0xffffff, 0.5));
    cairo_restore(cr);
    Icons::hammer(cr, w / 2 + 2, h * 0.5, 70, -0.55);
    // Ice chips flying off the blow.
    Shapes::sparkle(cr, 18, 26, 7, 1.3);
    Shapes::sparkle(cr, 27, 15, 4, 0.8);
    Shapes::sparkle(cr, w - 16, h - 22, 6, 1.1);
    Color::hex(0xffffff).set(cr);
    cairo_fill(cr);
}

void SpecialCardPainter::plus(cairo_t* cr, int kind, double w, double h) {
    static const char* const kRanks[3][2] = {{"A", "K"}, {"Q", "K"}, {"J", "Q"}};
    // Kinds 1 to 3 are black and 4 to 6 red, with the same three rank pairs in each colour. Kind 5
    // gives index (5 - 1) % 3 = 1, a red Q and K. Kinds start at 1, as 0 would give index -1,
    // outside the table.
    const bool red = kind >= 4;
    const Color ink = red ? Inks::red() : Inks::black();
    const char* first = kRanks[(kind - 1) % 3][0];
    const char* second = kRanks[(kind - 1) % 3][1];
    CardFrame::paper(cr, w, h);
    cairo_save(cr);
    CardFrame::clip(cr, w, h);
    // Two halves split on the diagonal, one per rank the card stands for.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    (red ? Color::hex(0xffe3e3) : Color::hex(0xe2e7f2)).set(cr);
    cairo_fill(cr);
    // The dividing line starts and ends 2 pixels beyond the corners, so the clip trims its ends
    // and no blunt tip shows.
    cairo_move_to(cr, w + 2, -2);
    cairo_line_to(cr, -2, h + 2);
    ink.withAlpha(0.6).set(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
    CardFrame::innerLine(cr, w, h, 2.5, ink, 1.6);
    Lettering::centred(cr, first, w * 0.3, h * 0.26, 30, Font::SansBold, ink, Color::hex(0xffffff),
                       3);
    Lettering::centred(cr, second, w * 0.7, h * 0.74, 30, Font::SansBold, ink, Color::hex(0xffffff),
                       3);
    // The "+" medallion where the halves meet.
    Shapes::circle(cr, w / 2, h / 2, 9);
    Shapes::verticalGradient(cr, h / 2 - 9, h / 2 + 9, Color::hex(0xffe27a), Inks::gold());
    // Keeps the circle in the path, so the white rim is stroked on the same outline. The gradient
    // above spans exactly its 18 pixel height.
    cairo_fill_preserve(cr);
    Color::hex(0xffffff).set(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Lettering::centred(cr, "+", w / 2, h / 2, 14, Font::SansBold, ink);
    // Small suits of its colour in the free corners.
    SuitShapes::path(cr, red ? 3 : 4, w * 0.78, h * 0.2, 11);
    SuitShapes::path(cr, red ? 1 : 2, w * 0.22, h * 0.8, 11);
    ink.set(cr);
    cairo_fill(cr);
}

}  // namespace artgen
