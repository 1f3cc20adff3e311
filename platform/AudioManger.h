#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Weak.h"

namespace engine {
class Node;
}
class MonoStub;

// Plays the game's short sounds by name ("Audios/" + name) from a small pool
// of reusable sources, and holds the two sound switches kept in the prefs
// "is_sound" and "is_music". Background music is not played here: the scene's
// own "Audio" object loops it, following isMusic.
class AudioManger {
  public:
    static AudioManger* getInstance();
    // Drops the instance, its sources and "audioPlayObject" (tests).
    static void reset();

    // Plays the sound once; volume 0 (what callers pass) means full volume.
    // Returns the playing source, or null when sound effects are off. The
    // source stays the caller's to stop only while its sound plays: once it
    // has ended it goes back to the pool (reused) or is freed.
    engine::AudioSource* PlaySound(const std::string& soundPath, float volume);

    // Read from the prefs when the instance is made; the settings panel may
    // assign them directly, or use the setters, which also store the prefs.
    bool isSound = true;
    bool isMusic = true;
    const int maxSourceCount = 5;
    void setSound(bool on);
    void setMusic(bool on);

    // The object that carries the sources; it lives under the engine's
    // overlay, so it survives scene loads.
    static engine::Node* audioPlayObject();

    // For tests and the driver.
    size_t idleSourceCount() const { return _soundSourcesList.size(); }
    size_t sourceCount() const { return sources_.size(); }
    size_t clipCount() const { return _audioClips.size(); }
    bool isPooled(const engine::AudioSource* s) const;

  private:
    friend class MonoStub;
    AudioManger() = default;
    void initData();
    void ensurePlayObject();
    engine::AudioSource* GetAudioSource();
    void WaitPlayEnd(engine::AudioSource* audioSource);
    void recoverSource(engine::AudioSource* audioSource);

    static inline std::unique_ptr<AudioManger> _instance;
    engine::Weak<engine::Node> audioPlayObject_;
    MonoStub* stub_ = nullptr;                                   // valid while audioPlayObject_ is
    std::vector<std::unique_ptr<engine::AudioSource>> sources_;  // every live source
    std::deque<engine::AudioSource*> _soundSourcesList;          // the idle ones
    std::map<std::string, std::shared_ptr<const engine::Sound>> _audioClips;
};

// What the screens play: a sound once at full volume, and a button's click.
inline void play(const std::string& sound) {
    AudioManger::getInstance()->PlaySound(sound, 0);
}
inline void playButton() {
    play("button");
}
