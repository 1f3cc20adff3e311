#include "engine/sdl/DeferredAudio.h"

#include <SDL.h>

#include "engine/Log.h"

namespace engine {

DeferredAudio::~DeferredAudio() {
    // The worker uses device_, so it must finish before the device is destroyed.
    if (opener_.joinable()) opener_.join();
    // Sounds stop before their device closes.
    device_.reset();
}

void DeferredAudio::open() {
    if (started_) return;
    started_ = true;
    device_ = std::make_unique<SdlAudio>();
    opener_ = std::thread([this] {
        device_->open();
        // What SDL keeps for this thread (its error text) goes with it.
        SDL_TLSCleanup();
        // Pairs with the acquire load in poll, which makes all that open() wrote visible to the
        // main thread.
        done_.store(true, std::memory_order_release);
    });
}

void DeferredAudio::poll() {
    if (!started_ || settled_ || !done_.load(std::memory_order_acquire)) return;
    opener_.join();
    settled_ = true;
    if (!device_->isOpen()) {
        // Copied out before the device that holds it is destroyed.
        error_ = device_->error();
        Log::write(error_ + "; playing silently");
        device_.reset();
        early_.clear();
        return;
    }
    live_ = true;
    for (auto& [h, e] : early_)
        if (e.loop && silent_.playing(h)) {
            int moved = device_->play(e.sound, e.volume, true);
            // A loop the device turns down stays a silent voice under its old handle.
            if (moved < 0) continue;
            moved_[h] = moved;
            silent_.stop(h);
        }
    early_.clear();
}

// Device handles are shifted up by kLive and so stay apart from silent ones: device handle 3 is
// given out as kLive + 3. Moved loops keep their small handle and are looked up.
bool DeferredAudio::onDevice(int handle, int& inner) const {
    inner = handle;
    if (handle >= kLive) {
        inner = handle - kLive;
        return true;
    }
    if (auto it = moved_.find(handle); it != moved_.end()) {
        inner = it->second;
        return true;
    }
    return false;
}

int DeferredAudio::play(const Sound& s, float volume, bool loop) {
    if (live_) {
        int h = device_->play(s, volume, loop);
        return h < 0 ? -1 : h + kLive;
    }
    int h = silent_.play(s, volume, loop);
    if (h >= kLive) return -1;  // never in practice: a billion sounds before the device
    if (!settled_) {
        // Kept while the device may still come: only what still plays matters then.
        for (auto it = early_.begin(); it != early_.end();)
            it = silent_.playing(it->first) ? std::next(it) : early_.erase(it);
        early_[h] = {s, volume, loop};
    }
    return h;
}

void DeferredAudio::stop(int handle) {
    if (handle < 0) return;
    int h;
    if (!onDevice(handle, h))
        silent_.stop(h);
    else if (device_)
        device_->stop(h);
    early_.erase(handle);
    moved_.erase(handle);
}

bool DeferredAudio::playing(int handle) const {
    if (handle < 0) return false;
    int h;
    if (!onDevice(handle, h)) return silent_.playing(h);
    return device_ && device_->playing(h);
}

void DeferredAudio::setVolume(int handle, float volume) {
    if (handle < 0) return;
    int h;
    if (!onDevice(handle, h))
        silent_.setVolume(h, volume);
    else if (device_)
        device_->setVolume(h, volume);
    // Remembers the latest volume, so a loop moved to the device later starts with it.
    if (auto it = early_.find(handle); it != early_.end()) it->second.volume = volume;
}

}  // namespace engine
