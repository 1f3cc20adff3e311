#include "game/ShopLayer.h"

#include "engine/Node.h"
#include "engine/Text.h"
#include "game/GameControl.h"
#include "platform/AudioManger.h"
#include "platform/CloudSdk.h"
#include "platform/SDKApiToolClass.h"
#include "platform/Utils.h"
#include "state/ConstValue.h"
#include "state/Credit.h"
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
    AudioManger::getInstance()->PlaySound("button", 0);
    SDKApiToolClass::getInstance()->showRewardedAds(this);
    CloudSdk::CloudEvent("video_free_coin_click", "level", level());
}

void ShopLayer::onCompleteCallBack() {
    invoke("videoSuccess", 0.1f, [this] { videoSuccess(); });
}

void ShopLayer::onCloseCallBack() {}

void ShopLayer::videoSuccess() {
    // Until the reward popup exists the coins are credited here, saved at once,
    // and the level's counter shows them.
    GameData& gd = DataManager::GetGameData();
    Credit::add(gd.coin, kVideoCoins);
    DataManager::SetGameData();
    if (GameControl* gc = ConstValue::gameControl) gc->RefreshCoin();
    paid_ = true;
    refreshMessage();
    AudioManger::getInstance()->PlaySound("flyCoin", 0);
    Utils::showTxt("+" + Utils::FormatMoney(kVideoCoins) + " coins");
    CloudSdk::CloudEvent("video_free_coin_success", "level", level());
}
