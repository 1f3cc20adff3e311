#pragma once

#include <SDL.h>

namespace engine {

// SDL's software renderer: it draws on this thread into memory whose pixels
// stay between frames, and turns or scales pictures at a real cost.
inline bool isSoftwareRenderer(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace engine
