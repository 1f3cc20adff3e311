/*
 * Loads SDL_ttf by its platform file name and fills a table of function pointers, which callers
 * use in place of linked functions. The table is handed out only if the library and its functions
 * were all found.
 */
#include "engine/sdl/FontLibrary.h"

#include "engine/sdl/LateLibrary.h"

namespace engine {
namespace {

#if defined(_WIN32)
constexpr const char* kTtfFile = "SDL2_ttf.dll";
#elif defined(__APPLE__)
constexpr const char* kTtfFile = "libSDL2_ttf-2.0.0.dylib";
#else
constexpr const char* kTtfFile = "libSDL2_ttf-2.0.so.0";
#endif

struct LoadedTtf {
    // Declared before the table and kept in the same static object, so the library stays loaded as
    // long as the pointers into it are in use.
    LateLibrary so{kTtfFile};
    FontLibrary fns{};
    LoadedTtf() {
        so.bind("TTF_Init", fns.init);
        so.bind("TTF_Quit", fns.quit);
        so.bind("TTF_OpenFont", fns.openFont);
        so.bind("TTF_CloseFont", fns.closeFont);
        so.bind("TTF_SetFontSize", fns.setFontSize);
        so.bind("TTF_FontHeight", fns.fontHeight);
        so.bind("TTF_FontLineSkip", fns.fontLineSkip);
        so.bind("TTF_GlyphIsProvided32", fns.glyphIsProvided32);
        so.bind("TTF_RenderUTF8_Blended", fns.renderUtf8Blended);
        so.bind("TTF_SetFontOutline", fns.setFontOutline);
        so.bind("TTF_SizeUTF8", fns.sizeUtf8);
    }
};

}  // namespace

const FontLibrary* FontLibrary::get(std::string& error) {
    // C++ runs a local static's initialiser once and makes other threads wait. A failed load is
    // therefore not tried again; later calls report the same error.
    static const LoadedTtf lib;  // loaded once, whichever thread asks first
    if (!lib.so.ok()) {
        error = lib.so.error();
        return nullptr;
    }
    return &lib.fns;
}

}  // namespace engine
