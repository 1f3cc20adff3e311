/*
 * Schedules the node's removal in awake, the one place `time` is read, so later changes have no
 * effect.
 */
#include "platform/AutoDestroy.h"

#include "engine/Node.h"

void AutoDestroy::configure(const nlohmann::json& desc) {
    if (auto it = desc.find("time"); it != desc.end() && it->is_number()) time = it->get<float>();
}

void AutoDestroy::awake() {
    if (time > 0) invoke("AutoDestroy", time, [this] { node()->destroy(); });
}
