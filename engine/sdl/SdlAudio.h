#pragma once
#include <SDL_mixer.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Audio.h"
#include "engine/sdl/MixerLibrary.h"

namespace engine {

// Sounds through SDL_mixer channels. A handle packs the channel with the
// channel's generation, so once a channel is reused for another sound an old
// handle neither reads as playing nor stops the newcomer.
class SdlAudio : public AudioDevice {
  public:
    static constexpr int kRate = 44100;
    static constexpr int kMaxChannels = 64;
    // Every handle is below this.
    static constexpr int kHandleLimit = 1 << 30;

    explicit SdlAudio(int channels = 24);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the audio device; false with error() when there is none.
    bool open();
    bool isOpen() const { return open_; }
    const std::string& error() const { return error_; }

    int play(const Sound& s, float volume, bool loop) override;
    void stop(int handle) override;
    bool playing(int handle) const override;
    void setVolume(int handle, float volume) override;

  private:
    static constexpr int kChannelBits = 8;
    static constexpr int kGenerationMask = (kHandleLimit >> kChannelBits) - 1;
    Mix_Chunk* chunk(const std::string& file);
    // The channel a handle names while it still holds that handle's sound, else -1.
    int channelOf(int handle) const;
    int freeChannel();

    const MixerLibrary* mix_ = nullptr;  // set once open() got the library
    int channels_;
    bool open_ = false;
    std::string error_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<int> generation_;
};

}  // namespace engine
