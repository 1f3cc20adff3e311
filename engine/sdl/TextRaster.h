#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Text.h"
#include "engine/sdl/FontLibrary.h"

namespace engine {

// What a label looks like, as TextCache keys and draws it.
struct TextRequest {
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

// Draws labels into ARGB surfaces with fonts of its own. SDL_ttf's fonts are
// not safe to use from two threads at once, so each thread that draws
// labels has one of these; opening and closing a font (and its outline
// stroker) go through one lock, as FreeType's shared library asks.
class TextRaster {
  public:
    using Report = std::function<void(const std::string&)>;
    TextRaster(const FontLibrary& ttf, Report report);
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    // The label's pixels; null for nothing to draw or when the font cannot be had.
    SDL_Surface* draw(const TextRequest& req);

  private:
    TTF_Font* font(bool bold, int px);
    SDL_Surface* rasterize(TTF_Font* f, const TextRequest& req);
    // Lines one under the other, each aligned in the widest one's width.
    SDL_Surface* block(TTF_Font* f, const std::vector<std::string>& lines, SDL_Color c,
                       TextAlign align, int skip) const;

    const FontLibrary& ttf_;
    Report report_;
    struct Font {
        TTF_Font* font = nullptr;
        int px = 0;
        bool tried = false;
    };
    Font fonts_[2];  // regular, bold
};

}  // namespace engine
