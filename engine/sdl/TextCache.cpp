#include "engine/sdl/TextCache.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Resources.h"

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
    ttfReady_ = TTF_Init() == 0;  // counted: every init has its quit
    if (!ttfReady_) reportOnce(std::string("text disabled: ") + TTF_GetError());
}

TextCache::~TextCache() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::font(bool bold, int px) {
    auto key = std::make_pair(bold, px);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    if (auto file = Resources::locate(fontPath(bold), {""})) {
        f = TTF_OpenFont(file->c_str(), px);
        if (!f) reportOnce("unreadable font: " + *file + " (" + TTF_GetError() + ")");
    } else {
        reportOnce(std::string("missing font resource: ") + fontPath(bold));
    }
    fonts_[key] = f;
    return f;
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
    return k;
}

SDL_Surface* TextCache::rasterize(TTF_Font* f, const Request& r) {
    int wrapAlign = r.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                    : r.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                  : TTF_WRAPPED_ALIGN_CENTER;
    TTF_SetFontWrappedAlign(f, wrapAlign);
    SDL_Color fillColor = r.color;
    fillColor.a = 255;
    SDL_Surface* fill =
        TTF_RenderUTF8_Blended_Wrapped(f, r.text.c_str(), fillColor, static_cast<Uint32>(r.wrapPx));
    if (!fill || r.outline.a == 0 || r.outlinePx <= 0) return fill;

    TTF_SetFontOutline(f, r.outlinePx);
    Uint32 outlineWrap = r.wrapPx > 0 ? static_cast<Uint32>(r.wrapPx + 2 * r.outlinePx) : 0;
    SDL_Surface* out = TTF_RenderUTF8_Blended_Wrapped(f, r.text.c_str(), r.outline, outlineWrap);
    TTF_SetFontOutline(f, 0);
    if (!out) return fill;
    // The outline is drawn larger by its thickness on each side; the fill goes on top.
    SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
    SDL_Rect at{(out->w - fill->w) / 2, (out->h - fill->h) / 2, fill->w, fill->h};
    SDL_BlitSurface(fill, nullptr, out, &at);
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
    SDL_Surface* s = rasterize(f, r);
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
