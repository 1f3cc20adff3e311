/*
 * Drives the guided steps as a small state machine: curLevel picks the script and gradeStep the
 * place in it. showGrade arms or shows a step, creteGrade supplies the one overlay they share
 * through gradeTip, and destroyGrade takes it away. At level 2 these chain: the gift text, a tap,
 * the flying coins, then the pointer to the start button, with gradeStep going from 1 to 3.
 */
#include "main/MainGrade.h"

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Templates.h"
#include "engine/Tweens.h"
#include "game/GradeCtrl.h"
#include "main/MainScene.h"
#include "platform/AudioManger.h"
#include "platform/CloudSdk.h"
#include "platform/GameEffects.h"
#include "state/Credit.h"
#include "state/DataManager.h"
#include "state/GameConfig.h"
#include "state/TimeManger.h"

using engine::Node;
using engine::Vec3;

namespace {
const Vec3 kGiftFrom{0, 150, 0};
// The same point as kRewardTarget in LevelScrollAfterWin.cpp; if the coin counter moves, both must
// follow.
const Vec3 kCounter{-20, 590, 0};
// Must divide kCoinGift evenly, or the counter would stop short of the real balance.
constexpr int kGiftCoins = 10;
}  // namespace

MainGrade::MainGrade(MainScene* scene, int level) : mainScene(scene), curLevel(level) {
    hideLockedButtons();
}

// Levels 2, 4, 9 and 13 arm their step at the first call (the scene starting
// after the win) and show it at the second (the map's animation done).
bool MainGrade::showGrade() {
    switch (curLevel) {
        case 2:
            // A break leads to the arming at the end of the method, which sets step 1 and returns
            // false; a direct return leaves gradeStep alone.
            if (gradeStep == 0) break;
            if (gradeStep != 1) return false;
            coinGiftStep();
            CloudSdk::CloudEvent("guide_lv1_20000coins4");
            return true;
        case 3:
            // Level 3 has no arming call: its step shows at the first one.
            if (gradeStep != 0) return false;
            starChestStep();
            return true;
        case 4:
            if (gradeStep == 0) break;
            if (gradeStep != 1) return false;
            gardenStep();
            return true;
        case 9:
            if (gradeStep == 0) break;
            return gradeStep == 1 && chestFullStep();
        case 13:
            // Step 1 opens the free pack unless gradePaster is already set, and later calls carry
            // on from step 2.
            switch (gradeStep) {
                case 0:
                    break;
                case 1:
                    if (TimeManger::GetTimeInfo().gradePaster) return false;
                    gradeStep = 2;
                    mainScene->showFreePack();
                    return true;
                case 2:
                    stickerStep();
                    return true;
                case 3:
                    finishStickerTutorial();
                    return true;
                default:
                    return false;
            }
            break;
        default:
            return false;
    }
    gradeStep = 1;
    return false;
}

bool MainGrade::showOwedCoinGift() {
    const GameData& gd = DataManager::GetGameData();
    if (curLevel != 2 || gradeStep != 0 || gd.life > 0 ||
        gd.coin >= GameConfig::getCostByLv(curLevel))
        return false;
    // The step is armed by hand, since the first showGrade call would otherwise only arm it and
    // show nothing.
    gradeStep = 1;
    return showGrade();
}

// Returns the overlay, active and on top, or null if it can't be built, so callers must check. An
// overlay already marked for destruction is not reused, as it would vanish under the new step.
GradeCtrl* MainGrade::creteGrade() {
    GradeCtrl* tip = gradeTip.get();
    if (tip && tip->node()->destroyPending()) tip = nullptr;
    if (!tip) {
        Node* n = engine::Templates::instantiate(gradeTemplate, mainScene->node());
        tip = n ? n->get<GradeCtrl>() : nullptr;
        if (!tip) {
            // A template without a GradeCtrl is removed again so that no stray node stays in the
            // scene.
            if (n) n->destroy();
            return nullptr;
        }
        gradeTip = tip->weakAs<GradeCtrl>();
    }
    tip->node()->setActive(true);
    tip->node()->setAsLastSibling();
    tip->show();
    return tip;
}

void MainGrade::coinGiftStep() {
    GradeCtrl* tip = creteGrade();
    // The step moves on even without an overlay, so destroyGrade finds step 2 and the gift is
    // still paid.
    ++gradeStep;
    if (!tip) {
        destroyGrade();
        return;
    }
    tip->setText("Great！Here are 20000 coins for you! ");
    tip->setTextPos(0, -50, 0);
    if (tip->maskObject) tip->maskObject->setActive(false);
    if (tip->jiantou) tip->jiantou->setActive(false);
    GameEffects::place("Prefabs/jinbiguang", tip->node(), kGiftFrom, 1);
    tip->SetCanClick([this] { destroyGrade(); });
}

void MainGrade::destroyGrade() {
    if (GradeCtrl* tip = gradeTip.get()) tip->node()->destroy();
    gradeTip = {};
    // Step 2 holds only between the gift text and startStep, so removing a later overlay doesn't
    // pay again.
    if (curLevel == 2 && gradeStep == 2) flyGiftCoins();
}

void MainGrade::flyGiftCoins() {
    GameData& gd = DataManager::GetGameData();
    // The old balance is kept for display. The gift is credited and saved before the flight, so
    // leaving midway loses nothing, and the counter then climbs from the old value.
    const int from = gd.coin;
    Credit::add(gd.coin, kCoinGift);
    DataManager::SetGameData();
    mainScene->RefreshCoin(from);
    AudioManger::getInstance()->PlaySound("flyCoin", 0);
    Node* root = mainScene->node();
    // One running total shared by the coins' callbacks: each landing adds 2000, so from 300 the
    // counter shows 2300, 4300 and at last 20300.
    auto shown = std::make_shared<int>(from);
    for (int i = 0; i < kGiftCoins; ++i) {
        Node* coin = engine::Templates::instantiate(std::string("Prefabs/coin_vorn"), root);
        if (!coin) continue;
        coin->position = kGiftFrom;
        coin->scale = {0.8f, 0.8f, 1};
        coin->color.a = 0;
        const float wait = 0.1f * static_cast<float>(i);
        auto w = coin->weak();
        auto seq = engine::tw::sequence(coin);
        // Coin i waits 0.1 * i s and lands 0.7 s later. The insert time counts from the sequence's
        // start, hence the added wait. The last coin lands at 1.6 s and starts the next step at
        // 1.7 s.
        seq->appendInterval(wait)
            .append(engine::tw::fade(coin, 1, 0.1f))
            .append(engine::tw::localJump(coin, kCounter, 80, 1, 0.6f))
            .join(engine::tw::scale(coin, {1.3f, 1.3f, 1}, 0.3f))
            .insert(wait + 0.3f, engine::tw::scale(coin, {0.8f, 0.8f, 1}, 0.2f))
            .appendCallback([this, shown] {
                *shown += kCoinGift / kGiftCoins;
                mainScene->RefreshCoin(*shown);
                if (mainScene->topBg)
                    GameEffects::place("Particals/carrot", mainScene->node(),
                                       mainScene->topBg->position + Vec3{-0.11f, -0.4f, 0}, 1);
            })
            .append(engine::tw::fade(coin, 0, 0.1f))
            .appendCallback([this, w, last = i == kGiftCoins - 1] {
                if (Node* c = w.get()) c->destroy();
                if (last) startStep();
            });
    }
    if (Node* glow = GameEffects::place("Particals/Emissive01", root, kGiftFrom, 1)) {
        auto w = glow->weak();
        auto seq = engine::tw::sequence(glow);
        seq->appendInterval(1.f)
            .append(engine::tw::scale(glow, {0, 0, 1}, 0.3f))
            .appendCallback([w] {
                if (Node* g = w.get()) g->destroy();
            });
    }
}

void MainGrade::startStep() {
    GradeCtrl* tip = creteGrade();
    ++gradeStep;
    Node* start = mainScene->startBtn;
    Node* holder = start ? start->parent() : nullptr;
    if (!tip || !holder) return;
    // The place is read from the button's parent before the button is moved out of it below; text
    // and arrow are set from it.
    const Vec3 at = holder->position;
    tip->setText("Continue playing levels!");
    tip->setTextPos(0, at.y + 480, 0);
    if (tip->maskObject) tip->maskObject->setActive(false);
    if (tip->jiantou) tip->jiantou->rotation = {};
    tip->setJiantouPos(at.x + 120, at.y + 300, 0, 0);
    CloudSdk::CloudEvent("guide_lv1_continue5");
    // Only the start button takes a tap now: it is raised over the overlay.
    start->setParent(mainScene->node(), true);
    // creteGrade has just made the overlay the last sibling, so the button must be made last after
    // it to lie on top.
    start->setAsLastSibling();
}
