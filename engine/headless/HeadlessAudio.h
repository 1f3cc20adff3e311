#pragma once
#include <map>

#include "engine/Audio.h"

namespace engine {

// Silent sources that still take their clip's length: a sound "plays" from
// its start until its length of game time has passed (for ever when looping).
class HeadlessAudio : public AudioDevice {
  public:
    int play(const Sound& s, float volume, bool loop) override;
    void stop(int handle) override;
    bool playing(int handle) const override;
    void setVolume(int handle, float volume) override;

  private:
    struct Voice {
        double start, seconds;
        bool loop;
    };
    std::map<int, Voice> voices_;
    int next_ = 0;
};

}  // namespace engine
