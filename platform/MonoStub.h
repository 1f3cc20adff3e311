#pragma once
#include <vector>

#include "engine/Audio.h"
#include "engine/Behaviour.h"

// Sits on "audioPlayObject" and runs the end-of-sound waits: once a frame it
// hands every source that has stopped back to AudioManger.
class MonoStub : public engine::Behaviour {
  public:
    COMPONENT_TYPE(MonoStub);
    void update(float dt) override;

    void wait(engine::AudioSource* source);
    size_t waitingCount() const { return waiting_.size(); }

  private:
    std::vector<engine::AudioSource*> waiting_;
};
