#pragma once
#include <SDL_mixer.h>

#include <string>

namespace engine {

// SDL_mixer, loaded when sound first opens instead of when the program
// starts: the library and the decoders it brings (FluidSynth with GLib,
// JACK, libsndfile and the rest) cost the dynamic loader about as much as
// everything else the first frame needs, and sound starts after that frame.
struct MixerLibrary {
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_LoadWAV_RW) loadWavRw;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_GroupAvailable) groupAvailable;
    decltype(&Mix_Volume) volume;
    decltype(&Mix_PlayChannelTimed) playChannelTimed;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_Playing) playing;

    // The library, loaded on the first call from any thread and kept for the
    // program's life; null with `error` set when it is missing or lacks a
    // function.
    static const MixerLibrary* get(std::string& error);
};

}  // namespace engine
