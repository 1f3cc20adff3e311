/*
 * Shows the give-up prompt with its parts popping in one after another, then either hands the lose
 * screen's template to GiveUp::leaveLevel, behind the tapOnce guard, or just dismisses itself.
 */
#include "game/QuitLayer.h"

#include "engine/JsonUtil.h"
#include "game/GiveUp.h"
#include "platform/AudioManger.h"

QuitLayer::QuitLayer() {
    onButton("continueClick", [this] { continueClick(); });
    onButton("closeClick", [this] { closeClick(); });
}

void QuitLayer::configure(const nlohmann::json& d) {
    Popup::configure(d);
    // The current value is the fallback, so a description without the key keeps the default.
    loseLayerTemplate = engine::jstr(d, "loseLayerTemplate", loseLayerTemplate);
}

void QuitLayer::awake() {
    Popup::awake();
    fillBackdrop();
    popTrans("bg", 0);
    popScale("panel", 0.1f);
    popScale("panel/continueBtn", 0.2f);
    popScale("panel/adsBtn", 0.3f);
}

void QuitLayer::continueClick() {
    if (!tapOnce()) return;
    AudioManger::getInstance()->PlaySound("button", 0);
    GiveUp::leaveLevel(loseLayerTemplate);
}

void QuitLayer::closeClick() {
    AudioManger::getInstance()->PlaySound("button", 0);
    dismiss();
}
