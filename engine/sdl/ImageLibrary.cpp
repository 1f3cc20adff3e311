#include "engine/sdl/ImageLibrary.h"

#include "engine/sdl/LateLibrary.h"

namespace engine {
namespace {

#if defined(_WIN32)
constexpr const char* kImageFile = "SDL2_image.dll";
#elif defined(__APPLE__)
constexpr const char* kImageFile = "libSDL2_image-2.0.0.dylib";
#else
constexpr const char* kImageFile = "libSDL2_image-2.0.so.0";
#endif

struct LoadedImage {
    LateLibrary so{kImageFile};
    ImageLibrary fns{};
    LoadedImage() {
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
    static const LoadedImage lib;  // loaded once, whichever thread asks first
    if (!lib.so.ok()) {
        error = lib.so.error();
        return nullptr;
    }
    return &lib.fns;
}

}  // namespace engine
