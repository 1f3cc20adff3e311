#pragma once
#include <string>

#include "engine/Audio.h"
#include "engine/Behaviour.h"

// The scene's looping music, on the scene object "Audio". It starts with the
// scene when the music switch is on; the settings panel pauses and resumes it.
class SceneMusic : public engine::Behaviour {
  public:
    COMPONENT_TYPE(SceneMusic);
    void configure(const nlohmann::json& desc) override;
    void awake() override;
    void start() override;
    void onDestroy() override;

    engine::AudioSource* source() { return &source_; }

  private:
    std::string clip_ = "Audios/bgm_game";
    float volume_ = 0.6f;
    engine::AudioSource source_;
};
