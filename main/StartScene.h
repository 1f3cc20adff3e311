#pragma once
#include "engine/Behaviour.h"

namespace engine {
class Image;
}

// The loading screen the app opens in. Until the main scene is part of the
// game this shows the background and fills the loading bar.
class StartScene : public engine::Behaviour {
public:
    const char* typeName() const override { return "StartScene"; }
    void awake() override;
    void start() override;
    void update(float dt) override;

    engine::Image* LoadBar = nullptr;
    float progress() const { return progress_; }

private:
    float progress_ = 0;
};
