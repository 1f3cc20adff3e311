#include "engine/sdl/ImageLibrary.h"

#include "engine/sdl/LateLibrary.h"

namespace engine {
namespace {

#if defined(_WIN32)
constexpr const char* kFile = "SDL2_image.dll";
#elif defined(__APPLE__)
constexpr const char* kFile = "libSDL2_image-2.0.0.dylib";
#else
constexpr const char* kFile = "libSDL2_image-2.0.so.0";
#endif

struct Loaded {
    LateLibrary so{kFile};
    ImageLibrary fns{};
    Loaded() {
        decltype(&IMG_Init) init = nullptr;
        so.bind("IMG_Init", init);
        so.bind("IMG_Load", fns.load);
        so.bind("IMG_SavePNG", fns.savePng);
        // SDL_image sets up its decoders on first use; that must not race.
        if (so.ok()) init(IMG_INIT_PNG | IMG_INIT_JPG);
    }
};

}  // namespace

const ImageLibrary* ImageLibrary::get(std::string& error) {
    static const Loaded lib;  // loaded once, whichever thread asks first
    if (!lib.so.ok()) {
        error = lib.so.error();
        return nullptr;
    }
    return &lib.fns;
}

}  // namespace engine
