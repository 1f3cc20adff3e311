#include "features/RecoveryLayer.h"

#include <algorithm>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "features/MyReward.h"
#include "features/NodeFill.h"
#include "features/PasterManager.h"
#include "features/PasterPage.h"
#include "platform/AudioManger.h"
#include "platform/Utils.h"
#include "state/DataManager.h"
#include "state/StorageUtil.h"
#include "state/TimeManger.h"

using engine::Node;

RecoveryLayer::RecoveryLayer() {
    onButton("RecycleClick", [this] { RecycleClick(); });
    onButton("closeClick", [this] { closeClick(); });
}

RecoveryLayer::Result RecoveryLayer::convert(int stars, int bar) {
    const long long sum = static_cast<long long>(std::max(stars, 0)) + std::max(bar, 0);
    return {static_cast<int>(sum / kStarsPerLife), static_cast<int>(sum % kStarsPerLife)};
}

void RecoveryLayer::awake() {
    Popup::awake();
    fitNarrowScreen();
    fillBackdrop("Panel");
    popScale("bg", 0);
    popScale("bg/recoveryBtn", 0.2f);
    recoveryBtn = part("bg/recoveryBtn");
    starObject = part("bg/star");
    barImage = node()->need<engine::Image>("bg/bar");
    barText = node()->need<engine::Text>("bg/barText");

    for (const auto& page : PasterManager::album().pasters)
        for (const Paster& p : page)
            if (p.num > 1) lvNums[static_cast<size_t>(p.level - 1)] += p.num - 1;
    for (int level = 1; level <= 5; ++level) {
        const int count = lvNums[static_cast<size_t>(level - 1)];
        Node* badge = part("bg/addbtn" + std::to_string(level));
        if (badge) badge->setActive(count > 0);
        setText(badge ? badge->find("Text") : nullptr, Utils::FormatMoney(count));
        totalNum += level * count;
    }
    setText(node()->find("bg/totalText"), Utils::FormatMoney(totalNum));
    starNum = std::max(TimeManger::GetTimeInfo().recoveryStar, 0);
    showBar();
    setText(node()->find("bg/freeText"), "+0");
    Utils::setButtonEnabled(recoveryBtn, totalNum > 0);
}

void RecoveryLayer::showBar() {
    if (barText) barText->text = Utils::FormatCount(starNum, 40);
    if (barImage) barImage->fillAmount = static_cast<float>(starNum) / kStarsPerLife;
}

void RecoveryLayer::RecycleClick() {
    if (totalNum <= 0 || !tapOnce()) return;
    converting_ = true;
    AudioManger::getInstance()->PlaySound("button", 0);
    Utils::setButtonEnabled(recoveryBtn, false);
    for (int level = 1; level <= 5; ++level)
        if (Node* badge = node()->find("bg/addbtn" + std::to_string(level)))
            badge->setActive(false);
    invokeRepeating("createStar", 0.1f, kStarStep, [this] { createStar(); });
}

void RecoveryLayer::createStar() {
    if (totalNum <= 0) return;
    totalNum -= 1;
    setText(node()->find("bg/totalText"), Utils::FormatMoney(totalNum));
    starNum += 1;
    if (starNum >= kStarsPerLife) {
        starNum -= kStarsPerLife;
        lifeNum += 1;
        setText(node()->find("bg/freeText"), "+" + std::to_string(lifeNum));
        if (Node* free = node()->find("bg/free"))
            engine::tw::punchScale(free, {0.3f, 0.3f, 0}, 0.5f, 5, 1);
    }
    showBar();
    if (totalNum == 0) finish();
}

void RecoveryLayer::finish() {
    cancelInvoke("createStar");
    TimeInfo& ti = TimeManger::GetTimeInfo();
    ti.recoveryStar = starNum;
    PasterGrid& album = PasterManager::album();
    for (auto& page : album.pasters)
        for (Paster& p : page)
            if (p.num > 1) p.num = 1;
    converting_ = false;
    // The spares, the stars they became and the lives they bought are one
    // commit: a crash keeps the spares or what they turned into, never both
    // and never neither. The lives' popup is made first, as it credits them.
    MyReward* reward = nullptr;
    if (lifeNum > 0) {
        Node* n =
            engine::Templates::instantiate(std::string(MyReward::kTemplate), node()->parent());
        reward = n ? n->get<MyReward>() : nullptr;
        if (reward) reward->showAndCredit({{RewardKind::Life, lifeNum}});
    }
    StorageUtil::Batch()
        .add(PasterManager::kFileName, album)
        .add(TimeManger::kFileName, ti)
        .add(StorageUtil::kFileName, DataManager::GetGameData())
        .commit();
    if (PasterPage* page = PasterPage::current()) page->Refresh();
    if (lifeNum <= 0) return;  // the screen stays, showing the new bar
    if (Node* shade = node()->find("Panel")) shade->setActive(false);
    dismiss();
}

void RecoveryLayer::closeClick() {
    if (converting_) return;  // the stars are still counting onto the bar
    AudioManger::getInstance()->PlaySound("button", 0);
    dismiss();
}
