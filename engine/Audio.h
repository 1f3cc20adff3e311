#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Resources.h"

namespace engine {

// What plays sounds: SDL_mixer channels in the window, a silent timer headless.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Returns a handle (>= 0) or -1 when nothing could play.
    virtual int play(const Sound& s, float volume, bool loop) = 0;
    virtual void stop(int handle) = 0;
    virtual bool playing(int handle) const = 0;
    virtual void setVolume(int handle, float volume) = 0;
};

// One sound source: a clip, a volume, a loop flag.
class AudioSource {
  public:
    std::shared_ptr<const Sound> clip;
    float volume = 1.f;
    bool loop = false;

    void play();
    void stop();
    bool isPlaying() const;
    void setVolume(float v);

  private:
    int handle_ = -1;
};

// Every sound started, for the driver's "sounds" command and tests.
class SoundLog {
  public:
    static void record(const std::string& path);
    static std::vector<std::string> drain();
    static void reset();
};

}  // namespace engine
