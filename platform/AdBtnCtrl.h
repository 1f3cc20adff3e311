#pragma once
#include <string>

#include "engine/Behaviour.h"

// A free-coins video button: it pulses, and from level 13 on shows the
// sticker pack that today's first video brings until the pack is given.
class AdBtnCtrl : public engine::Behaviour {
  public:
    COMPONENT_TYPE(AdBtnCtrl);
    void configure(const nlohmann::json& desc) override;
    void awake() override;
    void update(float dt) override;

    std::string adSp2 = "ui/btn_video_coins";  // no pack with the video
    bool isDong = true;
    bool isChange = false;

  private:
    void showPlain();
};
