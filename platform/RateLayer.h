#pragma once
#include "platform/Popup.h"

// The rating prompt ("Prefabs/rate"), offered after wins that make the
// current level 21, 41, 61 ... until the player rates the game. Rating opens
// the game's store page.
class RateLayer : public Popup {
  public:
    COMPONENT_TYPE(RateLayer);
    static constexpr const char* kTemplate = "Prefabs/rate";

    RateLayer();
    void awake() override;

    void goodRate();
    void badRate();

    // Whether the prompt is due with `curLevel` the new current level.
    static bool isDue(int curLevel, bool isRate);
    // The main scene's ShowRate: opens the prompt under `parent` when due.
    static bool ShowRate(engine::Node* parent, int curLevel);
};
