#include "game/QuitStreak.h"

#include "engine/JsonUtil.h"
#include "engine/Node.h"
#include "game/ButtonBinding.h"
#include "game/GiveUp.h"
#include "platform/AudioManger.h"
#include "platform/Utils.h"
#include "state/TimeManger.h"

void QuitStreak::configure(const nlohmann::json& d) {
    loseLayerTemplate = engine::jstr(d, "loseLayerTemplate", loseLayerTemplate);
    continueButtons_ = ButtonBinding::paths(d, "continueClick");
    closeButtons_ = ButtonBinding::paths(d, "closeClick");
}

void QuitStreak::awake() {
    engine::Node* root = node();
    Utils::fitNarrowScreen(root);
    Utils::popScale(root->find("bg"), 0);
    Utils::popScale(root->find("bg/continueBtn"), 0.2f);
    Utils::popScale(root->find("bg/adsBtn"), 0.1f);
    ButtonBinding::bind(root, continueButtons_, [this] { continueClick(); });
    ButtonBinding::bind(root, closeButtons_, [this] { closeClick(); });
}

int QuitStreak::cutStreak(int winCount) {
    if (winCount < 2) return 0;
    if (winCount <= 7) return winCount - 2;
    return 5;
}

void QuitStreak::continueClick() {
    if (isClick) return;
    isClick = true;
    AudioManger::getInstance()->PlaySound("button", 0);
    TimeInfo& ti = TimeManger::GetTimeInfo();
    ti.winCount = cutStreak(ti.winCount);
    TimeManger::SetTimeInfo();
    GiveUp::leaveLevel(loseLayerTemplate);
}

void QuitStreak::closeClick() {
    AudioManger::getInstance()->PlaySound("button", 0);
    node()->destroy();
}
