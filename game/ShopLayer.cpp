/*
 * Asks for a rewarded video and turns its outcome into coins and a new panel message. A tap passes
 * this object to showRewardedAds; completion clears videoPending_ and schedules the payout, while
 * a close only clears it. The payout sets paid_, which lets the message change.
 */
#include "game/ShopLayer.h"

#include "engine/Node.h"
#include "engine/Text.h"
#include "platform/AudioManger.h"
#include "platform/CloudSdk.h"
#include "platform/SDKApiToolClass.h"
#include "platform/Utils.h"
#include "state/DataManager.h"

namespace {

int level() {
    return DataManager::GetGameData().curlevel;
}

}  // namespace

ShopLayer::ShopLayer() {
    onButton("close", [this] { close(); });
    onButton("videoClick", [this] { videoClick(); });
}

void ShopLayer::awake() {
    Popup::awake();
    fitNarrowScreen();
    fillBackdrop();
    popScale("panel", 0);
}

void ShopLayer::refreshMessage() {
    auto* text = node()->need<engine::Text>("panel/Text");
    if (!text || !paid_) return;
    const int coins = DataManager::GetGameData().coin;
    const std::string have = "You have " + Utils::FormatMoney(coins) + " coins now.";
    // With price 0 no balance counts as enough; at price 80, exactly 80 coins does.
    if (price > 0 && coins >= price)
        text->text = have + "\nEnough for your booster!";
    else
        text->text = have + "\nWatch another video for more!";
}

void ShopLayer::close() {
    AudioManger::getInstance()->PlaySound("button", 0);
    dismiss();
}

void ShopLayer::videoClick() {
    if (videoPending_) return;
    AudioManger::getInstance()->PlaySound("button", 0);
    // Set before the video is asked for, so a callback arriving inside showRewardedAds clears it
    // for good. If isRewardedAds returns false, the next tap is let through.
    videoPending_ = SDKApiToolClass::getInstance()->isRewardedAds();
    SDKApiToolClass::getInstance()->showRewardedAds(this);
    CloudSdk::CloudEvent("video_free_coin_click", "level", level());
}

void ShopLayer::onCompleteCallBack() {
    videoPending_ = false;
    invoke("videoSuccess", 0.1f, [this] { videoSuccess(); });
}

void ShopLayer::onCloseCallBack() {
    videoPending_ = false;
}

void ShopLayer::videoSuccess() {
    // The reward popup opens over the level, credits and saves the coins; the
    // level's counter follows them as they fly.
    video.videoSuccess(node()->parent() ? node()->parent() : node());
    paid_ = true;
    refreshMessage();
}
