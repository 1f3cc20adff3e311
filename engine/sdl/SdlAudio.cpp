/*
 * Plays sound files through SDL_mixer and returns integer handles for later stop, volume and
 * playing calls. A play takes the file's cached chunk, finds or adds a free channel, and packs
 * that channel with a fresh generation; later calls unpack and check the handle first. Until
 * open() succeeds, play() returns -1 and no handle matches a channel.
 */
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

SdlAudio::SdlAudio(int channels) : channels_(std::clamp(channels, 1, kMaxChannels)) {}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Channels stop before their chunks are freed, since a playing channel reads from its chunk;
    // the mixer closes before the SDL subsystem under it.
    mix_->haltChannel(-1);
    for (auto& [file, c] : chunks_)
        if (c) mix_->freeChunk(c);
    mix_->closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::open() {
    if (open_) return true;
    std::string why;
    mix_ = MixerLibrary::get(why);
    if (!mix_) {
        error_ = "no audio: " + why;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = std::string("no audio: ") + SDL_GetError();
        return false;
    }
    if (mix_->openAudio(kRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error_ = std::string("no audio: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    channels_ = mix_->allocateChannels(channels_);
    // Sized for the largest channel count, so growth in freeChannel() needs no resize.
    generation_.assign(static_cast<size_t>(kMaxChannels), 0);
    open_ = true;
    return true;
}

Mix_Chunk* SdlAudio::chunk(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* c = mix_->loadWavRw(SDL_RWFromFile(file.c_str(), "rb"), 1);
    if (!c) Log::write("unreadable sound: " + file + " (" + SDL_GetError() + ")");
    // A failed load is kept as null too, so the file is tried and logged once.
    chunks_[file] = c;
    return c;
}

int SdlAudio::freeChannel() {
    int ch = mix_->groupAvailable(-1);
    if (ch < 0 && channels_ < kMaxChannels) {
        // All busy: grow rather than cut a sound short.
        int before = channels_;
        // 24 channels become 48, then 64; the first new one's index is the old count.
        channels_ = mix_->allocateChannels(std::min(channels_ * 2, kMaxChannels));
        if (channels_ > before) ch = before;
    }
    return ch;
}

int SdlAudio::play(const Sound& s, float volume, bool loop) {
    if (!open_) return -1;
    Mix_Chunk* c = chunk(s.file);
    if (!c) return -1;
    int ch = freeChannel();
    if (ch < 0) return -1;
    // The volume is set before the channel starts, so no frame plays louder.
    mix_->volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    if (mix_->playChannelTimed(ch, c, loop ? -1 : 0, -1) < 0) return -1;
    // Kept to 22 bits so the handle stays below kHandleLimit: generation 3 on channel 5 gives 3 *
    // 256 + 5 = 773.
    int gen = ++generation_[static_cast<size_t>(ch)] & kGenerationMask;
    generation_[static_cast<size_t>(ch)] = gen;
    return (gen << kChannelBits) | ch;
}

int SdlAudio::channelOf(int handle) const {
    if (!open_ || handle < 0) return -1;
    int ch = handle & ((1 << kChannelBits) - 1);
    if (ch >= channels_ || generation_[static_cast<size_t>(ch)] != (handle >> kChannelBits))
        return -1;
    return ch;
}

void SdlAudio::stop(int handle) {
    if (int ch = channelOf(handle); ch >= 0) mix_->haltChannel(ch);
}

bool SdlAudio::playing(int handle) const {
    int ch = channelOf(handle);
    // A finished sound's handle still matches until its channel is reused, so the mixer is asked
    // too.
    return ch >= 0 && mix_->playing(ch) != 0;
}

void SdlAudio::setVolume(int handle, float volume) {
    if (int ch = channelOf(handle); ch >= 0)
        mix_->volume(ch,
                     static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

}  // namespace engine
