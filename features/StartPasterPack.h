#pragma once
#include <string>

#include "platform/Popup.h"

// The free first sticker pack the main-scene tutorial offers at level 13
// ("Prefabs/startPasterPack"): its button opens a level-1 pack.
class StartPasterPack : public Popup {
  public:
    COMPONENT_TYPE(StartPasterPack);
    static constexpr const char* kTemplate = "Prefabs/startPasterPack";
    static constexpr int kPackLevel = 1;

    StartPasterPack();
    void configure(const nlohmann::json& desc) override;
    void awake() override;

    std::string pasterReward;  // the pack popup's template
    // The button: the offer fades out and the pack opens under the same parent.
    void onClick();
};
