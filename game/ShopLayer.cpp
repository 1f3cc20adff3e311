#include "game/ShopLayer.h"

#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "game/GameControl.h"
#include "platform/AudioManger.h"
#include "platform/CloudSdk.h"
#include "platform/SDKApiToolClass.h"
#include "platform/Utils.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"

namespace {

void bindButton(engine::Node* root, const char* path, std::function<void()> fn) {
    engine::Node* n = root->find(path);
    auto* b = n ? n->get<engine::Button>() : nullptr;
    if (!b) {
        engine::Log::write(std::string("ShopLayer: no button at ") + path);
        return;
    }
    b->setOnClick(std::move(fn));
}

int level() {
    return DataManager::GetGameData().curlevel;
}

}  // namespace

void ShopLayer::awake() {
    Utils::fitNarrowScreen(node());
    if (engine::Node* bg = node()->find("bg")) Utils::fillBackdrop(bg);
    if (engine::Node* panel = node()->find("panel")) Utils::popScale(panel, 0);
    bindButton(node(), "panel/closeBtn", [this] { close(); });
    bindButton(node(), "panel/videoBtn", [this] { videoClick(); });
}

void ShopLayer::close() {
    AudioManger::getInstance()->PlaySound("button", 0);
    node()->destroy();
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
    gd.coin += kVideoCoins;
    DataManager::SetGameData();
    if (GameControl* gc = ConstValue::gameControl) gc->RefreshCoin();
    AudioManger::getInstance()->PlaySound("flyCoin", 0);
    Utils::showTxt("+" + Utils::FormatMoney(kVideoCoins) + " coins");
    CloudSdk::CloudEvent("video_free_coin_success", "level", level());
}
