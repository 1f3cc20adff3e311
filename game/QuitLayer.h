#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"

// The give-up prompt of a level while no win streak counts. Its template
// names which buttons give up and which close the prompt.
class QuitLayer : public engine::Behaviour {
  public:
    COMPONENT_TYPE(QuitLayer);
    void configure(const nlohmann::json& desc) override;
    void awake() override;

    std::string loseLayerTemplate = "Prefabs/LoseLayer";
    bool isClick = false;

    void continueClick();
    void closeClick();

  private:
    std::vector<std::string> continueButtons_;
    std::vector<std::string> closeButtons_;
};
