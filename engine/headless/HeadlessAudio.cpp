/*
 * Plays nothing but tracks each voice's start and length against the engine's clock, so playing()
 * answers as a real device would.
 */
#include "engine/headless/HeadlessAudio.h"

#include "engine/Engine.h"

namespace engine {

int HeadlessAudio::play(const Sound& s, float, bool loop) {
    // Drop voices that have ended so the table stays small.
    for (auto it = voices_.begin(); it != voices_.end();)
        it = playing(it->first) ? std::next(it) : voices_.erase(it);
    // Handles count up from 0 and are not reused, so an old one cannot name a newer sound.
    int h = next_++;
    voices_[h] = {Engine::instance().time(), s.seconds, loop};
    return h;
}

void HeadlessAudio::stop(int handle) {
    voices_.erase(handle);
}

bool HeadlessAudio::playing(int handle) const {
    auto it = voices_.find(handle);
    if (it == voices_.end()) return false;
    if (it->second.loop) return true;
    // The small margin keeps rounding in summed frame times from stretching a sound by a frame.
    return Engine::instance().time() < it->second.start + it->second.seconds - 1e-9;
}

void HeadlessAudio::setVolume(int, float) {}

}  // namespace engine
