#include "platform/MonoStub.h"

#include "platform/AudioManger.h"

void MonoStub::wait(engine::AudioSource* source) {
    waiting_.push_back(source);
}

void MonoStub::update(float) {
    if (waiting_.empty()) return;
    // A holder left behind by a reset instance must not touch its freed
    // sources nor feed the new instance.
    AudioManger* audio = AudioManger::_instance.get();
    if (!audio || audio->stub_ != this) {
        waiting_.clear();
        return;
    }
    // Collect first: recovering may free a source.
    std::vector<engine::AudioSource*> ended;
    std::erase_if(waiting_, [&ended](engine::AudioSource* s) {
        if (s->isPlaying()) return false;
        ended.push_back(s);
        return true;
    });
    for (auto* s : ended) audio->recoverSource(s);
}
