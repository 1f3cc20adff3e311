#include "engine/sdl/MixerLibrary.h"

#include <SDL.h>

#include <mutex>

namespace engine {
namespace {

#if defined(_WIN32)
constexpr const char* kFile = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* kFile = "libSDL2_mixer-2.0.0.dylib";
#else
constexpr const char* kFile = "libSDL2_mixer-2.0.so.0";
#endif

template <typename F>
bool bind(void* lib, const char* name, F& fn, std::string& error) {
    fn = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
    if (!fn && error.empty()) error = std::string(kFile) + " has no " + name;
    return fn != nullptr;
}

}  // namespace

const MixerLibrary* MixerLibrary::get(std::string& error) {
    static std::once_flag once;
    static MixerLibrary lib;
    static const MixerLibrary* loaded = nullptr;
    static std::string why;
    std::call_once(once, [] {
        // Never unloaded: its threads and atexit handlers may outlive any owner.
        void* so = SDL_LoadObject(kFile);
        if (!so) {
            why = std::string("cannot load ") + kFile + " (" + SDL_GetError() + ")";
            return;
        }
        bool ok = bind(so, "Mix_OpenAudio", lib.openAudio, why);
        ok = bind(so, "Mix_CloseAudio", lib.closeAudio, why) && ok;
        ok = bind(so, "Mix_AllocateChannels", lib.allocateChannels, why) && ok;
        ok = bind(so, "Mix_LoadWAV_RW", lib.loadWavRw, why) && ok;
        ok = bind(so, "Mix_FreeChunk", lib.freeChunk, why) && ok;
        ok = bind(so, "Mix_GroupAvailable", lib.groupAvailable, why) && ok;
        ok = bind(so, "Mix_Volume", lib.volume, why) && ok;
        ok = bind(so, "Mix_PlayChannelTimed", lib.playChannelTimed, why) && ok;
        ok = bind(so, "Mix_HaltChannel", lib.haltChannel, why) && ok;
        ok = bind(so, "Mix_Playing", lib.playing, why) && ok;
        if (ok) loaded = &lib;
    });
    if (!loaded) error = why;
    return loaded;
}

}  // namespace engine
