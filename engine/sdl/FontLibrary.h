#pragma once
#include <SDL_ttf.h>

#include <string>

namespace engine {

// SDL_ttf, opened at run time rather than by the dynamic loader at exec: it
// brings FreeType, HarfBuzz, GLib and more, and loading them on a worker
// thread while the window is made (SdlBackend::preload) takes them off the
// first frame's path.
struct FontLibrary {
    decltype(&TTF_Init) init;
    decltype(&TTF_Quit) quit;
    decltype(&TTF_OpenFont) openFont;
    decltype(&TTF_CloseFont) closeFont;
    decltype(&TTF_SetFontSize) setFontSize;
    decltype(&TTF_FontHeight) fontHeight;
    decltype(&TTF_FontLineSkip) fontLineSkip;
    decltype(&TTF_GlyphIsProvided32) glyphIsProvided32;
    decltype(&TTF_RenderUTF8_Blended) renderUtf8Blended;
    decltype(&TTF_SetFontOutline) setFontOutline;
    decltype(&TTF_SizeUTF8) sizeUtf8;

    // The library, loaded on the first call from any thread (a later caller
    // waits for it) and kept for the program's life; null with `error` set
    // when it is missing or lacks a function.
    static const FontLibrary* get(std::string& error);
};

}  // namespace engine
