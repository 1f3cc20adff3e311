#pragma once
#include <string>

#include "platform/Popup.h"

// The give-up prompt while a win streak counts: giving up ("continueClick")
// cuts the streak, then leaves as the plain prompt does; "closeClick" closes.
class QuitStreak : public Popup {
  public:
    COMPONENT_TYPE(QuitStreak);
    QuitStreak();
    void configure(const nlohmann::json& desc) override;
    void awake() override;

    std::string loseLayerTemplate = "Prefabs/LoseLayer";

    void continueClick();
    void closeClick();

    // The streak left after giving up with `winCount` wins counted.
    static int cutStreak(int winCount);
};
