/*
 * Shows the amounts of a finished level, pays for one video and leaves through the chest. awake
 * binds the template's nodes, so it has to run before showAmounts fills them. The video's path is
 * askVideo, videoWatched, the subclass's freeCoin and then payVideo; videoPaid_ lets it through
 * once. The saved coins and the shown total are kept apart: the credit is made at once, while the
 * number on screen climbs as each coin lands.
 */
#include "game/ResultLayer.h"

#include <cstdint>

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Skeleton.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "features/RewardHud.h"
#include "game/GameControl.h"
#include "platform/AudioManger.h"
#include "platform/CloudSdk.h"
#include "platform/GameEffects.h"
#include "platform/SDKApiToolClass.h"
#include "platform/Utils.h"
#include "state/ConstValue.h"
#include "state/Credit.h"
#include "state/DataManager.h"

using engine::Node;

namespace {

void setNumber(engine::Text* t, int v) {
    if (t) t->text = Utils::FormatMoney(v);
}

}  // namespace

void ResultLayer::awake() {
    Popup::awake();
    Node* root = node();
    // The panel and its buttons are 720 wide: a narrower screen shrinks them.
    fitNarrowScreen();
    fillBackdrop();
    TextMatch = root->needDeep<engine::Text>("TextMatch");
    TextStar = root->needDeep<engine::Text>("TextStar");
    TextClear = root->needDeep<engine::Text>("TextClear");
    TextTotal = root->needDeep<engine::Text>("TextTotal");
    TextVideo = root->needDeep<engine::Text>("TextVideo");
    adBtn = root->needDeep<engine::Button>("adBtn");
    claimBtn = root->needDeep<engine::Button>("claimBtn");
    chest_ = root->need<engine::Skeleton>("bg/box1/boxAni");
}

void ResultLayer::showAmounts(int matches, int stars, int clear) {
    setNumber(TextMatch, matches);
    setNumber(TextStar, stars);
    setNumber(TextClear, clear);
    // Widening the first operand makes the whole addition 64-bit, so large amounts cannot overflow
    // before Credit::sum gets them.
    total = Credit::sum(0, int64_t{matches} + stars + clear);
    setShownTotal(total);
}

void ResultLayer::setShownTotal(int v) {
    // Only the display follows the landing coins; `total` keeps the amount set by showAmounts.
    shownTotal_ = v;
    setNumber(TextTotal, v);
}

void ResultLayer::askVideo(const std::string& clickEvent) {
    AudioManger::getInstance()->PlaySound("button", 0);
    // One video pays per screen; its button is on its way out.
    if (videoPaid_) return;
    SDKApiToolClass::getInstance()->showRewardedAds(this);
    CloudSdk::CloudEvent(clickEvent, "level", DataManager::GetGameData().curlevel);
}

void ResultLayer::videoWatched() {
    if (videoPaid_) return;
    // Set before the delay, so a second completion within the 0.1 s schedules no second payment.
    videoPaid_ = true;
    invoke("freeCoin", 0.1f, [this] { freeCoin(); });
}

void ResultLayer::payVideo(const std::string& successEvent, int coins, int flights) {
    GameData& gd = DataManager::GetGameData();
    CloudSdk::CloudEvent(successEvent, "level", gd.curlevel);
    if (adBtn) {
        // Switched off at once, because the button stays visible while it shrinks.
        adBtn->interactable = false;
        Utils::hideScale(adBtn->node(), 0);
        // Shrunk to nothing it would still be hit-tested; it is gone for good.
        invoke("adBtnGone", 0.4f, [this] {
            if (adBtn) adBtn->node()->setActive(false);
        });
    }
    // Starts 0.1 s after the video button is deactivated at 0.4 s, so the claim button slides into
    // a space already free.
    invoke("claimToMiddle", 0.5f, [this] {
        if (claimBtn) engine::tw::localMoveX(claimBtn->node(), 0, 0.2f);
    });
    // Credited and saved before any coin flies, so leaving in mid-flight cuts short only the
    // animation.
    Credit::add(gd.coin, coins);
    DataManager::SetGameData();
    if (RewardHud* hud = RewardHud::level()) hud->RefreshCoin(gd.coin);
    if (TextVideo) {
        setNumber(TextVideo, coins);
        if (Node* row = TextVideo->node()->parent()) {
            row->setActive(true);
            Utils::popScale(row, 0);
        }
    }
    AudioManger::getInstance()->PlaySound("flyCoin", 0);
    // 200 coins in 5 flights raise the total by 40 each. The division drops any remainder, so
    // `coins` should be a multiple of `flights` for the shown total to reach the full sum.
    const int step = flights > 0 ? coins / flights : 0;
    for (int i = 0; i < flights; ++i) flyCoin(i, step);
}

// Flies one coin, started 0.1 s after the one before it. Coin i lands at 0.1 * i + 0.7 s, so five
// coins land between 0.7 and 1.1 s.
void ResultLayer::flyCoin(int i, int step) {
    Node* coin = engine::Templates::instantiate(std::string("Prefabs/coin_vorn"), node());
    if (!coin) {
        // No coin to show: the total still rises as if it had landed.
        invoke("coinLanded", 0.1f * static_cast<float>(i) + 0.7f,
               [this, step] { setShownTotal(Credit::sum(shownTotal_, step)); });
        return;
    }
    coin->position = kCoinFrom;
    coin->scale = {0.8f, 0.8f, 1};
    // The coins are all created together at the same spot; each stays invisible until its own
    // start time.
    coin->color.a = 0;
    const float t0 = 0.1f * static_cast<float>(i);
    auto seq = engine::tw::sequence(coin);
    seq->insert(t0, engine::tw::fade(coin, 1, 0.1f));
    seq->insert(t0 + 0.1f, engine::tw::localJump(coin, kCoinTo, 80, 1, 0.6f));
    seq->insert(t0 + 0.1f, engine::tw::scale(coin, 1.3f, 0.3f));
    seq->insert(t0 + 0.3f, engine::tw::scale(coin, 0.8f, 0.2f));
    // Fires as the jump ends (0.1 s of fading in plus 0.6 s of flight), so the number rises when
    // the coin arrives.
    seq->insertCallback(t0 + 0.7f, [this, step] {
        GameEffects::place("Particals/carrot", node(), kCoinTo, 1);
        setShownTotal(Credit::sum(shownTotal_, step));
    });
    seq->insert(t0 + 0.7f, engine::tw::fade(coin, 0, 0.1f));
    // A weak handle, because the coin may already have been destroyed along with the screen when
    // the sequence completes.
    auto w = coin->weak();
    seq->onComplete([w] {
        if (Node* n = w.get()) n->destroy();
    });
}

void ResultLayer::openChestAndLeave(const std::string& sound) {
    if (chest_) chest_->play("open", false);
    AudioManger::getInstance()->PlaySound(sound, 0);
    invoke("winLizi", 0.8f, [this] {
        // Without the box the effect is placed at the origin.
        Node* box = node()->need("bg/box1");
        GameEffects::place("Prefabs/winLizi", node(), box ? box->position : engine::Vec3{}, 1);
    });
    invoke("leave", 2.2f, [] {
        // Looked up when the timer fires, not at the tap; with no level left, the jump goes ahead
        // without a load image.
        GameControl* gc = ConstValue::gameControl;
        Utils::jumpOutScene(gc ? gc->loadImage : nullptr, "MainScene");
    });
}
