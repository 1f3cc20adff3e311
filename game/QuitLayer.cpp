#include "game/QuitLayer.h"

#include "engine/JsonUtil.h"
#include "engine/Node.h"
#include "game/ButtonBinding.h"
#include "game/GiveUp.h"
#include "platform/AudioManger.h"
#include "platform/Utils.h"

void QuitLayer::configure(const nlohmann::json& d) {
    loseLayerTemplate = engine::jstr(d, "loseLayerTemplate", loseLayerTemplate);
    continueButtons_ = ButtonBinding::paths(d, "continueClick");
    closeButtons_ = ButtonBinding::paths(d, "closeClick");
}

void QuitLayer::awake() {
    engine::Node* root = node();
    engine::Node* bg = root->find("bg");
    Utils::fillBackdrop(bg);
    Utils::popTrans(bg, 0);
    Utils::popScale(root->find("panel"), 0.1f);
    Utils::popScale(root->findDeep("continueBtn"), 0.2f);
    Utils::popScale(root->findDeep("adsBtn"), 0.3f);
    ButtonBinding::bind(root, continueButtons_, [this] { continueClick(); });
    ButtonBinding::bind(root, closeButtons_, [this] { closeClick(); });
}

void QuitLayer::continueClick() {
    if (isClick) return;
    isClick = true;
    AudioManger::getInstance()->PlaySound("button", 0);
    GiveUp::leaveLevel(loseLayerTemplate);
}

void QuitLayer::closeClick() {
    AudioManger::getInstance()->PlaySound("button", 0);
    node()->destroy();
}
