#include "platform/RateLayer.h"

#include <string>

#include "engine/Templates.h"
#include "state/TimeManger.h"

bool RateLayer::isDue(int curLevel, bool isRate) {
    return !isRate && curLevel > 20 && curLevel % 20 == 1;
}

bool RateLayer::ShowRate(engine::Node* parent, int curLevel) {
    if (!parent || !isDue(curLevel, TimeManger::GetTimeInfo().isRate)) return false;
    return engine::Templates::instantiate(std::string(kTemplate), parent) != nullptr;
}
