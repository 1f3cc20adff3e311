#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Text.h"
#include "engine/sdl/FontLibrary.h"

namespace engine {

// Labels rendered with SDL_ttf into textures, cached per string, pixel size,
// weight, colours and wrap width. Entries unused for a while are dropped, so a
// counting label or a colour tween does not grow the cache for ever.
class TextCache {
  public:
    struct Request {
        std::string text;
        int pixelSize = 32;
        bool bold = false;
        SDL_Color color{255, 255, 255, 255};
        SDL_Color outline{0, 0, 0, 0};  // alpha 0: none
        int outlinePx = 0;
        int wrapPx = 0;       // 0: break only at newlines
        bool shrink = false;  // one line: smaller rather than wrapped past wrapPx
        TextAlign align = TextAlign::Center;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };

    explicit TextCache(SDL_Renderer* r);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null for empty text or when the font cannot be had.
    const Entry* get(const Request& req);
    // Called once per drawn frame; drops what has not been drawn lately.
    void endFrame();
    size_t size() const { return entries_.size(); }

    static constexpr uint64_t kKeepFrames = 120;

  private:
    TTF_Font* font(bool bold, int px);
    SDL_Surface* rasterize(TTF_Font* f, const Request& req);
    // Lines one under the other, each aligned in the widest one's width.
    SDL_Surface* block(TTF_Font* f, const std::vector<std::string>& lines, SDL_Color c,
                       TextAlign align, int skip) const;
    static std::string keyOf(const Request& req);
    void reportOnce(const std::string& line);

    SDL_Renderer* renderer_;
    const FontLibrary* ttf_ = nullptr;
    bool ttfReady_ = false;
    struct Font {
        TTF_Font* font = nullptr;
        int px = 0;
        bool tried = false;
    };
    Font fonts_[2];  // regular, bold
    std::unordered_map<std::string, Entry> entries_;
    uint64_t frame_ = 0;
    std::set<std::string> reported_;
};

}  // namespace engine
