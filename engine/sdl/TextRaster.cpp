#include "engine/sdl/TextRaster.h"

#include <algorithm>
#include <mutex>

#include "engine/Resources.h"
#include "engine/sdl/TextLayout.h"

namespace engine {
namespace {

const char* fontPath(bool bold) {
    return bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf";
}

// FreeType's library object is shared by every font: what creates or frees
// its objects goes one at a time.
std::mutex& libraryLock() {
    static std::mutex m;
    return m;
}

// Straight-alpha "over": SDL's own blend darkens the edges of antialiased
// glyphs when the destination is transparent.
void blendOver(const SDL_Surface* src, SDL_Surface* dst, int x0, int y0) {
    for (int y = 0; y < src->h; ++y) {
        int dy = y + y0;
        if (dy < 0 || dy >= dst->h) continue;
        auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                  y * src->pitch);
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            int dx = x + x0;
            if (dx < 0 || dx >= dst->w) continue;
            Uint32 sp = s[x], dp = d[dx];
            int sa = int(sp >> 24), da = int(dp >> 24) * (255 - sa) / 255, oa = sa + da;
            if (oa == 0) continue;
            auto mix = [&](int shift) {
                int c = (int((sp >> shift) & 255) * sa + int((dp >> shift) & 255) * da) / oa;
                return Uint32(c) << shift;
            };
            d[dx] = (Uint32(oa) << 24) | mix(16) | mix(8) | mix(0);
        }
    }
}

// Full-width punctuation and letters (U+FF01..U+FF5E) that the font has no
// glyph for are drawn as their ASCII forms, not as empty boxes; the text
// itself keeps them.
std::string withDrawableForms(const FontLibrary& ttf, TTF_Font* f, const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0xEF && i + 2 < text.size()) {
            const auto b1 = static_cast<unsigned char>(text[i + 1]);
            const auto b2 = static_cast<unsigned char>(text[i + 2]);
            const Uint32 cp = ((c & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
            if (cp >= 0xFF01 && cp <= 0xFF5E && !ttf.glyphIsProvided32(f, cp)) {
                out += static_cast<char>(cp - 0xFEE0);
                i += 3;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace

TextRaster::TextRaster(const FontLibrary& ttf, Report report)
    : ttf_(ttf), report_(std::move(report)) {}

TextRaster::~TextRaster() {
    std::lock_guard<std::mutex> lock(libraryLock());
    for (auto& f : fonts_)
        if (f.font) ttf_.closeFont(f.font);
}

TTF_Font* TextRaster::font(bool bold, int px) {
    // One font per weight, resized as needed: a window being resized asks
    // for every size in turn, and each open font holds its file.
    Font& slot = fonts_[bold ? 1 : 0];
    if (!slot.tried) {
        slot.tried = true;
        if (auto file = Resources::locate(fontPath(bold), {""})) {
            std::lock_guard<std::mutex> lock(libraryLock());
            slot.font = ttf_.openFont(file->c_str(), px);
            slot.px = px;
            if (!slot.font) report_("unreadable font: " + *file + " (" + SDL_GetError() + ")");
        } else {
            report_(std::string("missing font resource: ") + fontPath(bold));
        }
    }
    if (slot.font && slot.px != px && ttf_.setFontSize(slot.font, px) == 0) slot.px = px;
    return slot.font && slot.px == px ? slot.font : nullptr;
}

SDL_Surface* TextRaster::block(TTF_Font* f, const std::vector<std::string>& lines, SDL_Color c,
                               TextAlign align, int skip) const {
    std::vector<SDL_Surface*> rows(lines.size(), nullptr);
    int w = 0, h = static_cast<int>(lines.size() - 1) * skip + ttf_.fontHeight(f);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface* s = ttf_.renderUtf8Blended(f, lines[i].c_str(), c);
        if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            s = conv;
        }
        if (!s) continue;
        rows[i] = s;
        w = std::max(w, s->w);
        h = std::max(h, static_cast<int>(i) * skip + s->h);
    }
    SDL_Surface* out =
        w > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i]) continue;
        int x = align == TextAlign::Left    ? 0
                : align == TextAlign::Right ? w - rows[i]->w
                                            : (w - rows[i]->w) / 2;
        if (out) blendOver(rows[i], out, x, static_cast<int>(i) * skip);
        SDL_FreeSurface(rows[i]);
    }
    return out;
}

SDL_Surface* TextRaster::rasterize(TTF_Font* f, const TextRequest& r) {
    auto measure = [this, f](const std::string& s) {
        int w = 0;
        ttf_.sizeUtf8(f, s.c_str(), &w, nullptr);
        return w;
    };
    const int skip = ttf_.fontLineSkip(f);
    auto lines = TextLayout::wrap(withDrawableForms(ttf_, f, r.text), r.wrapPx, measure);
    if (lines.empty()) return nullptr;
    SDL_Color fillColor = r.color;
    fillColor.a = 255;
    SDL_Surface* fill = block(f, lines, fillColor, r.align, skip);
    if (!fill || r.outline.a == 0 || r.outlinePx <= 0) return fill;

    // The outline is the same lines drawn thicker by outlinePx on every side;
    // the fill goes on top of it, offset by that much. The first outline
    // makes the font's stroker in the shared library.
    {
        std::lock_guard<std::mutex> lock(libraryLock());
        ttf_.setFontOutline(f, r.outlinePx);
    }
    SDL_Surface* out = block(f, lines, r.outline, r.align, skip);
    ttf_.setFontOutline(f, 0);
    if (!out) return fill;
    blendOver(fill, out, r.outlinePx, r.outlinePx);
    SDL_FreeSurface(fill);
    return out;
}

SDL_Surface* TextRaster::draw(const TextRequest& r) {
    if (r.text.empty()) return nullptr;
    TTF_Font* f = font(r.bold, std::clamp(r.pixelSize, 1, 512));
    if (!f) return nullptr;
    TextRequest fitted = r;
    if (r.shrink && r.wrapPx > 0) {
        int w = 0;
        ttf_.sizeUtf8(f, r.text.c_str(), &w, nullptr);
        // One line: a little under the ratio, as hinting widens small sizes.
        fitted.wrapPx = 0;
        if (w > r.wrapPx) {
            const int px = std::max(r.pixelSize * 2 / 5, r.pixelSize * r.wrapPx * 19 / (w * 20));
            f = font(r.bold, std::clamp(px, 1, 512));
            if (!f) return nullptr;
            fitted.pixelSize = px;
            fitted.outlinePx = std::max(1, r.outlinePx * px / std::max(1, r.pixelSize));
        }
    }
    return rasterize(f, fitted);
}

}  // namespace engine
