/*
 * Shows a chest popup whose reward slots jump out when it opens. awake() finds and hides the slots
 * and schedules OpenBox(), which animates them back to the places noted in slotAt_. Crediting is
 * separate from that animation: showAndCredit() writes the amounts and changes the game data at
 * once, and SetReward() also saves. awake() has to come first for the amounts to be shown, as it
 * fills the slot list.
 */
#include "features/BoxReward.h"

#include <string>

#include "engine/Node.h"
#include "engine/Skeleton.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "features/RewardCredit.h"
#include "features/RewardHud.h"
#include "platform/AudioManger.h"
#include "platform/Utils.h"
#include "state/DataManager.h"

using engine::Node;

BoxReward::BoxReward() {
    onButton("closeClick", [this] { closeClick(); });
}

void BoxReward::awake() {
    Popup::awake();
    title = part("title");
    okBtn = part("okBtn");
    box = part("box");
    for (int i = 0;; ++i) {
        // Slots are numbered from 0 without gaps; the first missing number ends the search.
        Node* slot = node()->find("rewards/reward" + std::to_string(i));
        if (!slot) break;
        rewards.push_back(slot);
        slotAt_.push_back(slot->position);
        slot->setActive(false);  // they fly out of the chest when it opens
    }
    if (rewards.empty()) part("rewards/reward0");  // logs the missing slots
    if (okBtn) okBtn->setActive(false);
    popTrans("bg", 0);
    Utils::popScale(title, 0);
    Utils::popScale(box, 0.1f);
    invoke("OpenBox", 0.5f, [this] { OpenBox(); });
}

void BoxReward::SetReward(const RewardMap& map) {
    showAndCredit(map);
    DataManager::SetGameData();
}

void BoxReward::showAndCredit(const RewardMap& map) {
    rewardDicts = map;
    GameData& gd = DataManager::GetGameData();
    for (size_t i = 0; i < map.size(); ++i) {
        // Entries beyond the last slot show no amount but are still passed on for crediting.
        if (i < rewards.size())
            if (Node* num = rewards[i]->find("num"))
                if (auto* t = num->get<engine::Text>())
                    t->text = "x" + std::to_string(map[i].amount);
        RewardCredit::credit(gd, map[i], lastKind());
    }
}

engine::Skeleton* BoxReward::chest() const {
    return box ? box->getInChildren<engine::Skeleton>() : nullptr;
}

void BoxReward::OpenBox() {
    opened_ = true;
    play("box_open");
    Utils::popScale(okBtn, 0.8f);
    if (RewardHud* main = RewardHud::mainScene()) {
        const GameData& gd = DataManager::GetGameData();
        main->RefreshCoin(gd.coin);
        main->RefreshLife(gd.life);
    }
    if (engine::Skeleton* s = chest()) s->play("openBox01", false);
    for (size_t i = 0; i < rewards.size(); ++i) {
        Node* slot = rewards[i];
        // The same delay serves the pop and the jump: slot 2 gets 0.2 + 0.2 = 0.4, so its sound
        // and jump start after that interval.
        const float d = 0.2f + 0.1f * static_cast<float>(i);
        // Every slot starts from this one point and lands on its own place from slotAt_.
        slot->position = {0, -200, 0};
        Utils::popScale(slot, d);
        auto jump = engine::tw::localJump(slot, slotAt_[i], 200, 1, 0.5f);
        jump->setEase(engine::Ease::Linear);
        auto seq = engine::tw::sequence(slot);
        seq->appendInterval(d).appendCallback([] { play("chest_card"); }).append(jump);
    }
}

void BoxReward::closeClick() {
    // Stops a repeated tap from starting the closing animations again.
    if (!tapOnce()) return;
    play("button");
    for (size_t i = 0; i < rewards.size(); ++i)
        Utils::hideScale(rewards[i], 0.2f + 0.1f * static_cast<float>(i));
    Utils::hideScale(box, 0.4f);
    Utils::hideScale(title, 0.1f);
    Utils::hideScale(okBtn, 0);
    dismiss(1.f);
}
