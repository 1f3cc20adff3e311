/*
 * Runs a popup that turns 20 stars into coins, a life and a booster, with a second helping for a
 * watched video. setStarBox picks the start from the saved star count, and from there status
 * steers both what the main button does and whether OpenBox pays. A full chest goes from Opened
 * through showAdReward to VideoOffered, and through onCompleteCallBack to OpenedByVideo; OpenBox
 * runs in both rounds. Timed calls and tweens are matched by their delays alone, so changing one
 * duration means checking the others.
 */
#include "main/StarReward.h"

#include "engine/Button.h"
#include "engine/Ease.h"
#include "engine/Image.h"
#include "engine/JsonUtil.h"
#include "engine/Node.h"
#include "engine/Skeleton.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "features/RewardCredit.h"
#include "features/RewardHud.h"
#include "main/MainScene.h"
#include "platform/AudioManger.h"
#include "platform/CloudSdk.h"
#include "platform/GameEffects.h"
#include "platform/SDKApiToolClass.h"
#include "platform/Utils.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"

using engine::Node;

namespace {

void starEvent(const char* name) {
    CloudSdk::CloudEvent(name, "level", DataManager::GetGameData().curlevel);
}

}  // namespace

RewardMap StarReward::contents() {
    return {{RewardKind::Coin, 500}, {RewardKind::Life, 1}, {RewardKind::Add5, 1}};
}

std::string StarReward::missingText(int stars) {
    return "Collect " + std::to_string(kFull - stars) + " more Stars to open the chest!";
}

StarReward::StarReward() {
    onButton("closeClick", [this] { closeClick(); });
    onButton("OnClose", [this] { OnClose(); });
}

void StarReward::configure(const nlohmann::json& d) {
    Popup::configure(d);
    claimSp = engine::jstr(d, "claimSp", claimSp);
    videoSp = engine::jstr(d, "videoSp", videoSp);
}

void StarReward::awake() {
    Popup::awake();
    fitNarrowScreen("root");
    title = part("root/title");
    if (Node* d = part("root/detailTxt")) detailTxt = d->get<engine::Text>();
    okBtn = part("root/okBtn");
    closeBtn = part("root/closeBtn");
    box = part("root/box");
    for (size_t k = 0; k < rewards.size(); ++k) {
        rewards[k] = part("root/rewards/reward" + std::to_string(k));
        if (rewards[k]) {
            // OpenBox moves the items away from their laid-out places, so these are kept here as
            // the targets of the jumps.
            rewardAt_[k] = rewards[k]->position;
            rewards[k]->setActive(false);
        }
    }
    if (closeBtn) closeBtn->setActive(false);
    if (Node* bg = part("bg")) Utils::popTrans(bg->get<engine::Image>(), 0);
    Utils::popScale(title, 0);
    Utils::popScale(box, 0.1f);
    setStarBox();
}

engine::Skeleton* StarReward::chest() const {
    return box ? box->getInChildren<engine::Skeleton>() : nullptr;
}

void StarReward::setStarBox() {
    const int stars = DataManager::GetGameData().stars;
    if (stars < kFull) {
        if (detailTxt) detailTxt->text = missingText(stars);
        status = NotFull;
        return;
    }
    if (detailTxt) detailTxt->node()->setActive(false);
    if (okBtn) okBtn->setActive(false);
    dropChest();
    // The drop waits 0.4 s and takes 0.3 s, so the chest has been down for 0.3 s when it opens at
    // 1 s. Status is set before then because OpenBox reads it to decide on payment.
    invoke("OpenBox", 1.f, [this] { OpenBox(); });
    status = Opened;
    play("chest_land");
}

void StarReward::dropChest() {
    if (!box) return;
    auto drop = engine::tw::localMoveY(box, -150, 0.3f);
    drop->setEase(engine::Ease::InSine);
    engine::tw::sequence(box)->appendInterval(0.4f).append(drop);
}

void StarReward::OpenBox() {
    GameEffects::place("Particals/particles 1", part("root"), {-2, -155, 0}, 1);
    offerButton(claimSp, 0.8f);
    // The video's opening was paid the moment the video completed.
    if (status != OpenedByVideo) pay(true);

    if (engine::Skeleton* s = chest()) s->play("openBox02", false);
    for (size_t k = 0; k < rewards.size(); ++k) {
        Node* item = rewards[k];
        if (!item) continue;
        // The items come out one after another, at 0.2, 0.3 and 0.4 s. They start from the same
        // spot and land 0.5 s later where awake found them, the last at 0.9 s, before the button
        // takes taps at 1.2 s.
        const float d = 0.2f + 0.1f * static_cast<float>(k);
        item->position = {0, -200, 0};
        Utils::popScale(item, d);
        auto jump = engine::tw::localJump(item, rewardAt_[k], 200, 1, 0.5f);
        jump->setEase(engine::Ease::Linear);
        engine::tw::sequence(item)
            ->appendInterval(d)
            .appendCallback([] { play("chest_card"); })
            .append(jump);
    }
}

// The contents are credited to the shared game data first, so the counters refreshed afterwards
// show the new totals. With spendStars false, as after a video, the star count stays untouched.
void StarReward::pay(bool spendStars) {
    GameData& gd = DataManager::GetGameData();
    for (const RewardEntry& e : contents()) RewardCredit::credit(gd, e);
    if (RewardHud* main = RewardHud::mainScene()) {
        main->RefreshCoin(gd.coin);
        main->RefreshLife(gd.life);
    }
    // The stars go in the same save as the contents: closing the game now
    // can neither pay the chest twice nor lose the stars.
    if (spendStars) {
        // Through the main scene's counter, which redraws the chest button.
        if (MainScene* m = ConstValue::main)
            m->addStarChest(-kFull);
        else
            gd.stars -= kFull;
    }
    DataManager::SetGameData();
}

void StarReward::offerButton(const std::string& face, float delay) {
    if (!okBtn) return;
    if (auto* img = okBtn->get<engine::Image>()) {
        img->setPicture(face);
        img->setNativeSize();
    }
    Utils::popScale(okBtn, delay);
    // closeClick ignores taps while this is false. With a delay of 0.8 s the button answers from
    // 1.2 s on.
    buttonReady_ = false;
    invoke("buttonReady", delay + 0.4f, [this] { buttonReady_ = true; });
}

void StarReward::closeClick() {
    if (!buttonReady_ || dismissing()) return;
    play("button");
    switch (status) {
        // The offer stays open: status changes when the video completes, not on the tap, so after
        // a video that was broken off the button can be tapped again.
        case VideoOffered:
            SDKApiToolClass::getInstance()->showRewardedAds(this);
            starEvent("video_starReward_click");
            break;
        case Opened:
            showAdReward();
            break;
        // NotFull and OpenedByVideo end here: there is nothing left to claim, so the tap closes
        // the popup.
        default:
            if (tapOnce()) dismiss();
            break;
    }
}

// Clears the first round away and prepares the video offer. The items collect at 0, 0.2 and 0.4 s
// and start to fade 0.2 s after that. The chest has shrunk to nothing by 0.4 s, is reset unseen at
// 1 s and is back at full size at 1.4 s, just when the text and the button pop in.
void StarReward::showAdReward() {
    status = VideoOffered;
    buttonReady_ = false;
    Node* root = part("root");
    for (size_t k = 0; k < rewards.size(); ++k) {
        Node* item = rewards[k];
        if (!item) continue;
        const float t = 0.2f * static_cast<float>(k);
        invoke("collect" + std::to_string(k), t, [item, root] {
            play("collect");
            GameEffects::place("Particals/cardBagLizi", root, item->position, 1);
        });
        Utils::hideTransAll(item, t + 0.2f);
    }
    if (box) {
        auto seq = engine::tw::sequence(box);
        seq->append(engine::tw::scale(box, 1.2f, 0.2f))
            .append(engine::tw::scale(box, 0.f, 0.2f))
            .appendInterval(0.6f)
            .appendCallback([this] {
                if (engine::Skeleton* s = chest()) s->play("staticBox02", false);
                // dropChest moves to a fixed height of -150, so without this reset the second drop
                // would start where it ends.
                box->position = {0, 0, 0};
                for (Node* item : rewards) {
                    if (!item) continue;
                    // Opaque again for the next opening, hidden till then; the
                    // last item's fade may still be running.
                    engine::tw::killDeep(item);
                    item->color.a = 1;
                    for (auto& c : item->children()) c->color.a = 1;
                    item->setActive(false);
                }
            })
            .append(engine::tw::scale(box, 1.2f, 0.2f))
            .append(engine::tw::scale(box, 1.f, 0.2f));
    }
    if (detailTxt) {
        detailTxt->text = "Watch a video to open the chest once more!";
        Utils::popScale(detailTxt->node(), 1.4f);
    }
    offerButton(videoSp, 1.4f);
    Utils::popScale(closeBtn, 1.6f);
}

void StarReward::onCompleteCallBack() {
    // One video per opening.
    if (status != VideoOffered) return;
    // The video has been watched: its contents are owed from now on, so they
    // are paid and saved before the chest opens for them, and a game closed
    // in between has them all the same.
    status = OpenedByVideo;
    pay(false);
    invoke("videoClick", 0.1f, [this] { videoClick(); });
}

// The second round repeats the drop and opening of setStarBox, but status is already
// OpenedByVideo, so OpenBox plays without paying and the claim button it offers then closes the
// popup.
void StarReward::videoClick() {
    starEvent("video_starReward_success");
    if (detailTxt) detailTxt->node()->setActive(false);
    if (okBtn) okBtn->setActive(false);
    if (closeBtn) closeBtn->setActive(false);
    dropChest();
    invoke("OpenBox", 1.f, [this] { OpenBox(); });
    play("chest_land");
}

void StarReward::OnClose() {
    if (!tapOnce()) return;
    play("button");
    dismiss();
}
