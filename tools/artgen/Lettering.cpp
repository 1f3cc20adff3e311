/*
 * Turns strings into cairo outlines placed by their inked box, then paints them if asked. The path
 * helpers choose the face, measure the text and append to the current path, leaving colour and
 * painting to the caller. The full drawing call clears the path first and wraps the centred helper
 * in a save and restore.
 */
#include "tools/artgen/Lettering.h"

namespace artgen {

void Lettering::select(cairo_t* cr, double size, Font font) {
    const char* family = "DejaVu Sans";
    cairo_font_weight_t weight = CAIRO_FONT_WEIGHT_BOLD;
    switch (font) {
        case Font::Sans:
            weight = CAIRO_FONT_WEIGHT_NORMAL;
            break;
        case Font::SansBold:
            break;
        case Font::CondensedBold:
            family = "DejaVu Sans Condensed";
            break;
        case Font::SerifBold:
            family = "DejaVu Serif";
            break;
    }
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, weight);
    cairo_set_font_size(cr, size);
    // Outlines without hinting keep small text smooth and the bytes stable.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void Lettering::centredPath(cairo_t* cr, const std::string& text, double cx, double cy, double size,
                            Font font) {
    select(cr, size, font);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Bearings run from the text origin to the ink box, so subtracting them puts the box itself in
    // place. With cx 100, x_bearing 2 and width 40 the origin goes to 78 and the ink covers 80 to
    // 120.
    cairo_move_to(cr, cx - e.x_bearing - e.width / 2, cy - e.y_bearing - e.height / 2);
    cairo_text_path(cr, text.c_str());
}

void Lettering::leftPath(cairo_t* cr, const std::string& text, double x, double cy, double size,
                         Font font) {
    select(cr, size, font);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_move_to(cr, x - e.x_bearing, cy - e.y_bearing - e.height / 2);
    cairo_text_path(cr, text.c_str());
}

double Lettering::inkWidth(cairo_t* cr, const std::string& text, double size, Font font) {
    // Measuring changes the font on cr, so the caller's font is put back afterwards.
    cairo_save(cr);
    select(cr, size, font);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_restore(cr);
    return e.width;
}

void Lettering::centred(cairo_t* cr, const std::string& text, double cx, double cy, double size,
                        Font font, Color fill, Color outline, double outlineWidth) {
    cairo_save(cr);
    cairo_new_path(cr);
    centredPath(cr, text, cx, cy, size, font);
    if (outlineWidth > 0) {
        outline.set(cr);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The stroke straddles the letter edge and the fill then covers its inner half, so an
        // outlineWidth of 4 shows about 2 outside the letters.
        cairo_stroke_preserve(cr);
    }
    fill.set(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace artgen
