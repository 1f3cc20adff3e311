#pragma once
#include "engine/Behaviour.h"

// Removes its object `time` seconds after it is made (time comes from the
// template entry); with time <= 0 it does nothing and the object lives until
// something else removes it.
class AutoDestroy : public engine::Behaviour {
  public:
    COMPONENT_TYPE(AutoDestroy);
    void configure(const nlohmann::json& desc) override;
    void awake() override;

    float time = -1;
};
