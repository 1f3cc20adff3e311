/*
 * Takes a free-coins video from tap to payout: videoClick asks for it with this object as
 * listener, completion schedules videoSuccess, and closing only lets the button work again.
 */
#include "main/BuyGoods.h"

#include "engine/Node.h"
#include "platform/AudioManger.h"
#include "platform/CloudSdk.h"
#include "platform/SDKApiToolClass.h"
#include "state/DataManager.h"

BuyGoods::BuyGoods() {
    onButton("videoClick", [this] { videoClick(); });
}

void BuyGoods::videoClick() {
    if (videoPending_) return;
    AudioManger::getInstance()->PlaySound("button", 0);
    // Set before showRewardedAds, so that a callback arriving during that call is not overwritten.
    // A false result leaves the button live.
    videoPending_ = SDKApiToolClass::getInstance()->isRewardedAds();
    SDKApiToolClass::getInstance()->showRewardedAds(this);
    CloudSdk::CloudEvent("video_free_coin_click", "level", DataManager::GetGameData().curlevel);
}

void BuyGoods::onCompleteCallBack() {
    videoPending_ = false;
    invoke("videoSuccess", 0.1f, [this] { videoSuccess(); });
}

void BuyGoods::onCloseCallBack() {
    videoPending_ = false;
}

void BuyGoods::videoSuccess() {
    // Over the whole main scene, not inside the page.
    video.videoSuccess(node()->root());
}
