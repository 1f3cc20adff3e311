#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"

// The give-up prompt while a win streak counts: giving up cuts the streak,
// then leaves as the plain prompt does. Its template binds the buttons.
class QuitStreak : public engine::Behaviour {
  public:
    COMPONENT_TYPE(QuitStreak);
    void configure(const nlohmann::json& desc) override;
    void awake() override;

    std::string loseLayerTemplate = "Prefabs/LoseLayer";
    bool isClick = false;

    void continueClick();
    void closeClick();

    // The streak left after giving up with `winCount` wins counted.
    static int cutStreak(int winCount);

  private:
    std::vector<std::string> continueButtons_;
    std::vector<std::string> closeButtons_;
};
