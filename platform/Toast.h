#pragma once
#include "engine/Behaviour.h"

// On the toast made by Utils: clears Utils::isLoadAding when the toast goes,
// whether its animation ended or its scene was unloaded under it.
class Toast : public engine::Behaviour {
  public:
    COMPONENT_TYPE(Toast);
    void onDestroy() override;
};
