#include "platform/AudioManger.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "platform/MonoStub.h"

AudioManger* AudioManger::getInstance() {
    if (!_instance) {
        _instance.reset(new AudioManger());
        _instance->initData();
    }
    return _instance.get();
}

void AudioManger::reset() {
    // Sounds still playing are stopped while their device is still the one
    // that started them, that is while the holder lives.
    if (_instance)
        if (auto* n = _instance->audioPlayObject_.get()) {
            for (auto& s : _instance->sources_) s->stop();
            n->destroy();
        }
    _instance.reset();
}

void AudioManger::initData() {
    _soundSourcesList.clear();
    _audioClips.clear();
    ensurePlayObject();
    isSound = engine::Prefs::getInt("is_sound", 1) == 1;
    isMusic = engine::Prefs::getInt("is_music", 1) == 1;
}

void AudioManger::ensurePlayObject() {
    if (audioPlayObject_) return;
    // The holder went with the overlay (an engine reset): its waits died with
    // it, so the sources it carried are dropped too. Their handles belong to
    // the old session and are not stopped on what may be another device.
    sources_.clear();
    _soundSourcesList.clear();
    engine::Node* holder = engine::Engine::instance().overlay()->createChild("audioPlayObject");
    stub_ = holder->add<MonoStub>();
    audioPlayObject_ = holder->weak();
}

engine::Node* AudioManger::audioPlayObject() {
    return _instance ? _instance->audioPlayObject_.get() : nullptr;
}

void AudioManger::setSound(bool on) {
    isSound = on;
    engine::Prefs::setInt("is_sound", on ? 1 : 0);
}

void AudioManger::setMusic(bool on) {
    isMusic = on;
    engine::Prefs::setInt("is_music", on ? 1 : 0);
}

bool AudioManger::isPooled(const engine::AudioSource* s) const {
    return std::find(_soundSourcesList.begin(), _soundSourcesList.end(), s) !=
           _soundSourcesList.end();
}

engine::AudioSource* AudioManger::PlaySound(const std::string& soundPath, float volume) {
    if (!isSound) return nullptr;
    ensurePlayObject();
    engine::AudioSource* source = GetAudioSource();
    auto it = _audioClips.find(soundPath);
    if (it == _audioClips.end())
        // A missing sound is cached as empty too, so it is looked up only once.
        it = _audioClips.emplace(soundPath, engine::Resources::sound("Audios/" + soundPath)).first;
    source->clip = it->second;
    source->loop = false;
    source->volume = volume > 0 ? volume : 1.0f;
    source->play();
    WaitPlayEnd(source);
    return source;
}

engine::AudioSource* AudioManger::GetAudioSource() {
    if (_soundSourcesList.empty()) {
        sources_.push_back(std::make_unique<engine::AudioSource>());
        return sources_.back().get();
    }
    engine::AudioSource* s = _soundSourcesList.front();
    _soundSourcesList.pop_front();
    return s;
}

void AudioManger::WaitPlayEnd(engine::AudioSource* audioSource) {
    stub_->wait(audioSource);
}

void AudioManger::recoverSource(engine::AudioSource* audioSource) {
    if (static_cast<int>(_soundSourcesList.size()) < maxSourceCount) {
        _soundSourcesList.push_back(audioSource);
        return;
    }
    audioSource->stop();
    std::erase_if(sources_, [audioSource](const auto& s) { return s.get() == audioSource; });
}
