#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Tween.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// The countdown badge on the main scene's garden button
// ("Prefabs/harvestTimer"): the time left while the garden grows, read from
// the clock every second; once ripe a pulsing "ready" bar with a sparkle.
class HarvestTimer : public engine::Behaviour {
  public:
    COMPONENT_TYPE(HarvestTimer);
    static constexpr const char* kTemplate = "Prefabs/harvestTimer";

    void configure(const nlohmann::json& desc) override;
    void awake() override;
    void onDestroy() override;

    engine::Text* harvestTxt = nullptr;
    engine::Image* tiaoImage = nullptr;
    std::string tiaoSp1 = "garden/badge_grow";  // growing
    std::string tiaoSp2 = "garden/badge_ripe";  // ripe
    int totalTime = 3600;
    int curSecond = 0;
    engine::TweenPtr pulse;

    // A collection: the countdown starts again from an hour.
    void refresh();
    bool ripeLook() const { return pulse != nullptr; }

  private:
    void Timer();
    void showRipe();
    void stopPulse();
};
