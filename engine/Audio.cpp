/*
 * Plays clips through the engine's audio device and logs each start. A source holds one device
 * handle at a time, with -1 for none.
 */
#include "engine/Audio.h"

#include "engine/Engine.h"

namespace engine {

namespace {
std::vector<std::string>& played() {
    static std::vector<std::string> v;
    return v;
}
}  // namespace

void AudioSource::play() {
    // Stops the old sound first, or its handle would be overwritten and a loop could no longer be
    // stopped.
    stop();
    if (!clip) return;
    // Logged before the device is asked, so the log fills even without one.
    SoundLog::record(clip->path);
    if (auto* dev = Engine::instance().audio()) handle_ = dev->play(*clip, volume, loop);
}

void AudioSource::stop() {
    if (handle_ >= 0)
        if (auto* dev = Engine::instance().audio()) dev->stop(handle_);
    handle_ = -1;
}

bool AudioSource::isPlaying() const {
    if (handle_ < 0) return false;
    auto* dev = Engine::instance().audio();
    return dev && dev->playing(handle_);
}

void AudioSource::setVolume(float v) {
    volume = v;
    if (handle_ >= 0)
        if (auto* dev = Engine::instance().audio()) dev->setVolume(handle_, v);
}

void SoundLog::record(const std::string& path) {
    played().push_back(path);
}
std::vector<std::string> SoundLog::drain() {
    auto out = std::move(played());
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    played().clear();
    return out;
}
void SoundLog::reset() {
    played().clear();
}

}  // namespace engine
