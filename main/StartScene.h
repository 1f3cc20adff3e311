#pragma once
#include <memory>

#include "engine/Behaviour.h"
#include "engine/SceneManager.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

// The loading screen the app opens in: starts the platform services once per
// process and loads the next scene in the background ("GameScene" for a new
// player, "MainScene" otherwise) behind a loading bar and a Play button.
class StartScene : public engine::Behaviour {
  public:
    COMPONENT_TYPE(StartScene);
    void awake() override;
    void start() override;
    void update(float dt) override;

    void OnPlayClick();

    engine::Image* LoadBar = nullptr;
    std::shared_ptr<engine::AsyncSceneLoad> async;
    engine::Node* playBtn = nullptr;
    engine::Node* loginBtn = nullptr;
    int shownPercent() const { return shown_; }

  private:
    int shown_ = 0;
    bool finished_ = false;
    bool levelOne_ = false;
};
