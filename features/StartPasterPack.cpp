/*
 * Shows the free pack offer and, on the first tap, hides it and opens the pack in its place.
 */
#include "features/StartPasterPack.h"

#include "engine/JsonUtil.h"
#include "engine/Node.h"
#include "features/PasterReward.h"
#include "platform/AudioManger.h"

StartPasterPack::StartPasterPack() : pasterReward(PasterReward::kTemplate) {
    onButton("onClick", [this] { onClick(); });
}

void StartPasterPack::configure(const nlohmann::json& d) {
    // The template set by the constructor stays when the description names none.
    Popup::configure(d);
    pasterReward = engine::jstr(d, "pasterReward", pasterReward);
}

void StartPasterPack::awake() {
    Popup::awake();
    fitNarrowScreen();
    fillBackdrop("bg");
    popTrans("bg", 0);
    popScale("panel", 0);
    popScale("freeBtn", 0.2f);
}

void StartPasterPack::onClick() {
    if (!tapOnce()) return;  // one free pack, however fast the taps come
    AudioManger::getInstance()->PlaySound("button", 0);
    hideTransAll("panel", 0);
    hideScale("freeBtn", 0);
    engine::Node* parent = node()->parent();
    const std::string pack = pasterReward;
    // The 0.3 s wait lets the panel start hiding first. The pack goes under the parent, not under
    // this popup, which is dismissed right after.
    invoke("openPack", 0.3f, [this, parent, pack] {
        PasterReward::open(parent, kPackLevel, nullptr, pack);
        dismiss();
    });
}
