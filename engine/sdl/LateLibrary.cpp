/*
 * Opens a shared library through SDL and looks up its functions by name, keeping a message when
 * either fails.
 */
#include "engine/sdl/LateLibrary.h"

#include <SDL.h>

namespace engine {

LateLibrary::LateLibrary(const char* file) : file_(file), handle_(SDL_LoadObject(file)) {
    if (!handle_) error_ = std::string("cannot load ") + file + " (" + SDL_GetError() + ")";
}

void* LateLibrary::find(const char* name) {
    void* fn = handle_ ? SDL_LoadFunction(handle_, name) : nullptr;
    // Only the first failure is kept, so a failed load is not masked by the lookups after it.
    if (!fn && error_.empty()) error_ = std::string(file_) + " has no " + name;
    return fn;
}

}  // namespace engine
