/*
 * Opens SDL_mixer through LateLibrary on the first get(), fills a table of its function pointers
 * and hands that out only when every one was found.
 */
#include "engine/sdl/MixerLibrary.h"

#include "engine/sdl/LateLibrary.h"

namespace engine {
namespace {

#if defined(_WIN32)
constexpr const char* kMixerFile = "SDL2_mixer.dll";
#elif defined(__APPLE__)
constexpr const char* kMixerFile = "libSDL2_mixer-2.0.0.dylib";
#else
constexpr const char* kMixerFile = "libSDL2_mixer-2.0.so.0";
#endif

struct LoadedMixer {
    LateLibrary so{kMixerFile};
    MixerLibrary fns{};
    LoadedMixer() {
        // The field gives bind() the pointer type to cast to; one name not found makes get()
        // refuse the whole table.
        so.bind("Mix_OpenAudio", fns.openAudio);
        so.bind("Mix_CloseAudio", fns.closeAudio);
        so.bind("Mix_AllocateChannels", fns.allocateChannels);
        so.bind("Mix_LoadWAV_RW", fns.loadWavRw);
        so.bind("Mix_FreeChunk", fns.freeChunk);
        so.bind("Mix_GroupAvailable", fns.groupAvailable);
        so.bind("Mix_Volume", fns.volume);
        so.bind("Mix_PlayChannelTimed", fns.playChannelTimed);
        so.bind("Mix_HaltChannel", fns.haltChannel);
        so.bind("Mix_Playing", fns.playing);
    }
};

}  // namespace

const MixerLibrary* MixerLibrary::get(std::string& error) {
    // A failed load is kept too: later calls return null with the same error, without trying
    // again.
    static const LoadedMixer lib;  // loaded once, whichever thread asks first
    if (!lib.so.ok()) {
        error = lib.so.error();
        return nullptr;
    }
    return &lib.fns;
}

}  // namespace engine
