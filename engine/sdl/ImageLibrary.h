#pragma once
#include <SDL_image.h>

#include <string>

namespace engine {

// SDL_image, loaded the first time a picture is not QOI (a PNG dropped into
// an --assets folder) or a screenshot is written: it brings the JPEG, TIFF
// and WebP libraries, which cost the dynamic loader more than the first
// frame's own decoding.
struct ImageLibrary {
    decltype(&IMG_Load) load;
    decltype(&IMG_SavePNG) savePng;

    // The library, loaded on the first call from any thread and kept for the
    // program's life; null with `error` set when it is missing or lacks a
    // function.
    static const ImageLibrary* get(std::string& error);
};

}  // namespace engine
