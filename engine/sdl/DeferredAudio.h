#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/Audio.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/sdl/SdlAudio.h"

namespace engine {

// The window's sound. Opening an audio device can take long (and failing to
// open one longer still: SDL then waits for its device-watching thread), so
// it opens on a worker thread while the game runs. Until it is up, and for
// good when there is none, sounds play silently with their lengths kept;
// a looping sound (the music) still playing when the device comes up moves
// onto it. Handles keep their meaning across the change.
class DeferredAudio : public AudioDevice {
  public:
    DeferredAudio() = default;
    ~DeferredAudio() override;
    DeferredAudio(const DeferredAudio&) = delete;
    DeferredAudio& operator=(const DeferredAudio&) = delete;

    // Starts opening the device (once).
    void open();
    // On the main thread, once a frame: takes the device into use once it is open.
    void poll();
    // Opening has started and its outcome is not taken up yet.
    bool opening() const { return started_ && !settled_; }
    // Sounds go to the device.
    bool live() const { return live_; }
    // Why there is no device (empty while opening or once live).
    const std::string& error() const { return error_; }

    int play(const Sound& s, float volume, bool loop) override;
    void stop(int handle) override;
    bool playing(int handle) const override;
    void setVolume(int handle, float volume) override;

  private:
    static constexpr int kLive = SdlAudio::kHandleLimit;  // handles from here on are the device's
    // Whether a handle's sound is on the device, and its own handle where it is.
    bool onDevice(int handle, int& inner) const;

    HeadlessAudio silent_;
    std::unique_ptr<SdlAudio> device_;
    std::thread opener_;
    std::atomic<bool> done_{false};
    bool started_ = false, settled_ = false, live_ = false;
    std::string error_;
    struct Early {
        Sound sound;
        float volume;
        bool loop;
    };
    std::unordered_map<int, Early> early_;  // silent handles of sounds started while opening
    std::unordered_map<int, int> moved_;    // silent handle -> device handle
};

}  // namespace engine
