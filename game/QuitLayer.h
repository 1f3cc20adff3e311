#pragma once
#include <string>

#include "platform/Popup.h"

// The give-up prompt of a level while no win streak counts: "continueClick"
// gives up, "closeClick" closes the prompt (buttons named by its template).
class QuitLayer : public Popup {
  public:
    COMPONENT_TYPE(QuitLayer);
    QuitLayer();
    void configure(const nlohmann::json& desc) override;
    void awake() override;

    std::string loseLayerTemplate = "Prefabs/LoseLayer";

    void continueClick();
    void closeClick();
};
