/*
 * Asks a player for a rating and handles the two answers. ShowRate creates the popup from its
 * template when isDue agrees; from then on the two buttons drive it, and both handlers end by
 * dismissing it.
 */
#include "platform/RateLayer.h"

#include <string>

#include "engine/Node.h"
#include "engine/Templates.h"
#include "platform/AudioManger.h"
#include "platform/StatsSdk.h"
#include "state/TimeManger.h"

RateLayer::RateLayer() {
    onButton("goodRate", [this] { goodRate(); });
    onButton("badRate", [this] { badRate(); });
}

void RateLayer::awake() {
    Popup::awake();
    fitNarrowScreen();
    popScale("bg", 0);
    playButton();
}

void RateLayer::goodRate() {
    if (!tapOnce()) return;
    // badRate leaves this flag alone, so that player is asked again at the next due level.
    TimeManger::GetTimeInfo().isRate = true;
    TimeManger::SetTimeInfo();
    playButton();
    StatsSdk::openAPPinMarket();
    dismiss();
}

void RateLayer::badRate() {
    if (!tapOnce()) return;
    playButton();
    dismiss();
}

bool RateLayer::isDue(int curLevel, bool isRate) {
    // Reaching level 21 passes both tests (21 % 20 is 1); level 1 has the same remainder but fails
    // the first.
    return !isRate && curLevel > 20 && curLevel % 20 == 1;
}

bool RateLayer::ShowRate(engine::Node* parent, int curLevel) {
    if (!parent || !isDue(curLevel, TimeManger::GetTimeInfo().isRate)) return false;
    return engine::Templates::instantiate(std::string(kTemplate), parent) != nullptr;
}
