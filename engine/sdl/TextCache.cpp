#include "engine/sdl/TextCache.h"

#include <algorithm>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/sdl/TextLayout.h"

namespace engine {
namespace {

const char* fontPath(bool bold) {
    return bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf";
}

}  // namespace

void TextCache::reportOnce(const std::string& line) {
    if (reported_.insert(line).second) Log::write(line);
}

TextCache::TextCache(SDL_Renderer* r) : renderer_(r) {
    std::string error;
    ttf_ = FontLibrary::get(error);
    ttfReady_ = ttf_ && ttf_->init() == 0;  // counted: every init has its quit
    if (!ttfReady_) reportOnce("text disabled: " + (ttf_ ? std::string(SDL_GetError()) : error));
}

TextCache::~TextCache() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
    for (auto& f : fonts_)
        if (f.font) ttf_->closeFont(f.font);
    if (ttfReady_) ttf_->quit();
}

TTF_Font* TextCache::font(bool bold, int px) {
    // One font per weight, resized as needed: a window being resized asks
    // for every size in turn, and each open font holds its file.
    Font& slot = fonts_[bold ? 1 : 0];
    if (!slot.tried) {
        slot.tried = true;
        if (auto file = Resources::locate(fontPath(bold), {""})) {
            slot.font = ttf_->openFont(file->c_str(), px);
            slot.px = px;
            if (!slot.font) reportOnce("unreadable font: " + *file + " (" + SDL_GetError() + ")");
        } else {
            reportOnce(std::string("missing font resource: ") + fontPath(bold));
        }
    }
    if (slot.font && slot.px != px && ttf_->setFontSize(slot.font, px) == 0) slot.px = px;
    return slot.font && slot.px == px ? slot.font : nullptr;
}

std::string TextCache::keyOf(const Request& r) {
    std::string k = r.text;
    k.push_back('\0');
    auto add = [&k](int v) { k.append(reinterpret_cast<const char*>(&v), sizeof v); };
    auto addColor = [&add](SDL_Color c) { add((c.r << 24) | (c.g << 16) | (c.b << 8) | c.a); };
    add(r.pixelSize);
    add(r.bold);
    addColor(r.color);
    addColor(r.outline);
    add(r.outlinePx);
    add(r.wrapPx);
    add(static_cast<int>(r.align));
    add(r.shrink);
    return k;
}

namespace {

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

}  // namespace

SDL_Surface* TextCache::block(TTF_Font* f, const std::vector<std::string>& lines, SDL_Color c,
                              TextAlign align, int skip) const {
    std::vector<SDL_Surface*> rows(lines.size(), nullptr);
    int w = 0, h = static_cast<int>(lines.size() - 1) * skip + ttf_->fontHeight(f);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface* s = ttf_->renderUtf8Blended(f, lines[i].c_str(), c);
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

namespace {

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

SDL_Surface* TextCache::rasterize(TTF_Font* f, const Request& r) {
    auto measure = [this, f](const std::string& s) {
        int w = 0;
        ttf_->sizeUtf8(f, s.c_str(), &w, nullptr);
        return w;
    };
    const int skip = ttf_->fontLineSkip(f);
    auto lines = TextLayout::wrap(withDrawableForms(*ttf_, f, r.text), r.wrapPx, measure);
    if (lines.empty()) return nullptr;
    SDL_Color fillColor = r.color;
    fillColor.a = 255;
    SDL_Surface* fill = block(f, lines, fillColor, r.align, skip);
    if (!fill || r.outline.a == 0 || r.outlinePx <= 0) return fill;

    // The outline is the same lines drawn thicker by outlinePx on every side;
    // the fill goes on top of it, offset by that much.
    ttf_->setFontOutline(f, r.outlinePx);
    SDL_Surface* out = block(f, lines, r.outline, r.align, skip);
    ttf_->setFontOutline(f, 0);
    if (!out) return fill;
    blendOver(fill, out, r.outlinePx, r.outlinePx);
    SDL_FreeSurface(fill);
    return out;
}

const TextCache::Entry* TextCache::get(const Request& r) {
    if (r.text.empty() || !ttfReady_) return nullptr;
    std::string key = keyOf(r);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = font(r.bold, std::clamp(r.pixelSize, 1, 512));
    if (!f) return nullptr;
    Request fitted = r;
    if (r.shrink && r.wrapPx > 0) {
        int w = 0;
        ttf_->sizeUtf8(f, r.text.c_str(), &w, nullptr);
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
    SDL_Surface* s = rasterize(f, fitted);
    if (!s) return nullptr;
    Entry e;
    e.texture = SDL_CreateTextureFromSurface(renderer_, s);
    e.width = s->w;
    e.height = s->h;
    e.lastUsed = frame_;
    SDL_FreeSurface(s);
    if (!e.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    return &entries_.emplace(std::move(key), e).first->second;
}

void TextCache::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed + kKeepFrames < frame_) {
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
