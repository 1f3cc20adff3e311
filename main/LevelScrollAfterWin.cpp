// The level map after a won level: the stars fly into the star chest, the tip
// jumps to the new current level and collects its reward, the start button
// squashes and shows the new level; the section chest moves the map on.
#include <algorithm>
#include <cmath>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "features/BoxReward.h"
#include "main/LevelScroll.h"
#include "main/MainGrade.h"
#include "main/MainScene.h"
#include "main/WinStreak.h"
#include "platform/AudioManger.h"
#include "platform/GameEffects.h"
#include "state/ConstValue.h"
#include "state/Credit.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"

using engine::Node;
using engine::Vec3;

namespace {

// Where a collected map reward flies: the coin counter on the top bar.
constexpr Vec3 kRewardTarget{-20, 590, 0};

}  // namespace

// Gives the star count playNext will use, without changing state. While isJian is set, curLevel
// stands one below the level playNextLv will restore, so curLevel 4 is judged as 5. It reads 0
// once playNextLv has cleared ConstValue::playNext, so ask before that.
int LevelScroll::starsToFly() const {
    // A level-1 win has no stars (and neither has the first champion level,
    // whose index reads as 1 the same way).
    if (!ConstValue::playNext) return 0;
    const int won = section_ < 0 ? curLevel : (isJian ? curLevel + 1 : curLevel);
    return won == 1 ? 0 : std::clamp(ConstValue::starNum, 0, 3);
}

// Entry to the animation. Clearing the flag first makes a second call do nothing, and curLevel
// gets its held-back step before showWinStreak and playNext read it. When showWinStreak returns
// true, playNext is left to the callback it was given.
void LevelScroll::playNextLv() {
    if (!ConstValue::playNext) return;
    ConstValue::playNext = false;
    if (isJian) {
        isJian = false;
        curLevel += 1;
    }
    if (!showWinStreak()) playNext();
}

void LevelScroll::playNext() {
    // Clamping to 3 keeps k inside stars, starHome_ and sounds whatever starNum holds.
    const int n = curLevel == 1 ? 0 : std::clamp(ConstValue::starNum, 0, 3);
    const char* const sounds[3] = {"popup_star1", "popup_star2", "popup_star3"};
    for (int k = 0; k < n; ++k) {
        Node* star = stars[static_cast<size_t>(k)];
        if (!star || !starBtn) continue;
        star->setActive(true);
        // An earlier flight leaves the star at the chest, half size and transparent, so place,
        // scale and alpha are all reset here.
        star->position = starHome_[static_cast<size_t>(k)];
        star->scale = {0, 0, 1};
        star->color.a = 1;
        const Vec3 chest = starBtn->worldPosition();
        const Vec3 down = starHome_[static_cast<size_t>(k)] + Vec3{0, -100, 0};
        auto w = star->weak();
        auto seq = engine::tw::sequence(star);
        // Star k starts 0.3 s after the one before, reaches the chest 1.4 s into its own flight
        // and has faded at 1.6 s. The third (k = 2) lands at 2.0 s and is gone at 2.2 s.
        seq->appendInterval(0.3f * static_cast<float>(k))
            .appendCallback([s = sounds[k]] { play(s); })
            .append(engine::tw::scale(star, {1.2f, 1.2f, 1}, 0.2f))
            .append(engine::tw::scale(star, {1, 1, 1}, 0.2f))
            .appendInterval(0.3f)
            .append(engine::tw::localMove(star, down, 0.3f))
            .append(engine::tw::move(star, chest, 0.4f))
            .join(engine::tw::scale(star, {0.5f, 0.5f, 1}, 0.4f))
            .appendCallback([this] { starCheckShake(); })
            .append(engine::tw::fade(star, 0, 0.2f))
            .appendCallback([w] {
                if (Node* s = w.get()) s->setActive(false);
            });
    }
    // The wait ends with the last star's fade: three stars give 1.3 + 0.9 = 2.2 s, one star gives
    // 1.6 s. At curLevel 1 no stars fly, so a short pause is enough.
    const float wait = curLevel == 1 ? 0.3f : 1.3f + 0.3f * static_cast<float>(n);
    invoke("afterStars", wait, [this] {
        // On the first level of a section the tip has no earlier button to jump from, so it stays
        // and no reward is collected. Otherwise the 0.6 s jump runs alongside the button's squash,
        // which takes 1.1 s, so the reward is granted before the input is released.
        if (section_ >= 0 && curLevel != startLv) moveTip();
        if (!startNode) {
            StartBtnLvAdd();
            return;
        }
        Node* s = startNode;
        auto seq = engine::tw::sequence(s);
        seq->append(engine::tw::scale(s, {1.2f, 0.6f, 1}, 0.4f))
            .appendCallback([this, s] {
                if (MainScene* m = main())
                    GameEffects::place("Particals/startGuang", m->node(),
                                       {0, s->worldPosition().y + 100, 0}, 1);
            })
            .append(engine::tw::scale(s, {0.8f, 1.15f, 1}, 0.2f))
            .append(engine::tw::scale(s, {1.1f, 0.85f, 1}, 0.2f))
            .append(engine::tw::scale(s, {0.95f, 1.05f, 1}, 0.1f))
            .append(engine::tw::scale(s, {1, 1, 1}, 0.1f))
            .appendInterval(0.1f)
            .appendCallback([this] {
                // The new level is shown and saved before any guided step or popup can come up.
                // The hold must be handed to mainGrade before the release below, or the step would
                // start with the input already free.
                StartBtnLvAdd();
                DataManager::SetGameData();
                if (MainScene* m = main()) {
                    // A guided step keeps the input for itself.
                    if (m->mainGrade && m->mainGrade->showGrade())
                        m->mainGrade->blockerHold = std::move(animationHold_);
                    animationHold_.release();
                    m->TaskComplete();
                    m->ShowRate();
                }
            });
    });
}

// Runs once for each star that reaches the chest, so three stars shake it three times, 0.3 s
// apart.
void LevelScroll::starCheckShake() {
    play("starhit");
    if (starBtn) {
        auto seq = engine::tw::sequence(starBtn);
        seq->append(engine::tw::scale(starBtn, {0.9f, 0.9f, 1}, 0.1f))
            .append(engine::tw::scale(starBtn, {1, 1, 1}, 0.1f));
        GameEffects::place("Particals/glow1", starBtn, {0, 0, 0}, 1);
    }
    if (MainScene* m = main()) m->starLanded();
}

void LevelScroll::moveTip() {
    play("fire_end");
    // Buttons are indexed from the section's start: with startLv 20 and curLevel 23 the tip goes
    // to button 3. An index outside the list ends here, with no jump and no reward.
    const int index = curLevel - startLv;
    if (!lvTip || index < 0 || index >= static_cast<int>(btnLists.size())) return;
    Node* target = btnLists[static_cast<size_t>(index)];
    // The button may have been switched off for lying outside the strip, and the tip would be
    // hidden with it as its child.
    target->setActive(true);
    lvTip->setParent(target, true);
    auto jump = engine::tw::localJump(lvTip, {0, 2, 0}, 30, 1, 0.6f);
    jump->onComplete([this, index] {
        // Only after the landing are the scroll targets set for the new button and the glide
        // started from zero. The pending glideBack is cancelled so that it can't disturb this
        // glide.
        placeTipTargets(index);
        stopMove = false;
        isAudo = false;
        startTime = 0;
        stopTime = 0;
        cancelInvoke("glideBack");
        getReward(index);
    });
}

// Collects the reward drawn on a button. A level without a reward, or a button without its
// "jiangli" icon, ends here with nothing granted.
void LevelScroll::getReward(int index) {
    if (index < 0 || index >= static_cast<int>(dataList.list.size()) ||
        index >= static_cast<int>(btnLists.size()))
        return;
    const int kind = dataList.list[static_cast<size_t>(index)].rewardType;
    Node* icon = kind > 0 ? btnLists[static_cast<size_t>(index)]->find("jiangli") : nullptr;
    MainScene* m = main();
    if (!icon || !m) return;
    // The icon leaves its button for the main scene's node, so it no longer depends on the strip
    // or its buttons, and kRewardTarget is read in that node's space.
    icon->setParent(m->node(), true);
    auto w = icon->weak();
    // Kind 10 is the section chest. Nothing is granted here, because openSectionChest takes care
    // of the pay, the save and the next section.
    if (kind == 10) {
        auto seq = engine::tw::sequence(icon);
        seq->append(engine::tw::scale(icon, {2, 2, 1}, 0.5f))
            .append(engine::tw::fade(icon, 0, 0.5f))
            .appendCallback([this, w] {
                if (Node* i = w.get()) i->setActive(false);
                openSectionChest();
            });
        return;
    }
    // Granted and kept the moment the tip lands; the flight only shows it.
    GameData& gd = DataManager::GetGameData();
    switch (kind) {
        case 1:
            Credit::add(gd.coin, 200);
            break;
        case 2:
            Credit::add(gd.tool_add5, 1);
            break;
        case 3:
            Credit::add(gd.tool_back, 1);
            break;
        case 4:
            Credit::add(gd.tool_wild, 1);
            break;
        case 5:
            Credit::add(gd.life, 1);
            break;
        default:
            break;
    }
    DataManager::SetGameData();
    // The jump is built apart so that its easing can be set before it joins the sequence below.
    // The counters refresh only after the icon has faded, 2.3 s after the start, though the
    // balance is already saved.
    auto jump = engine::tw::localJump(icon, kRewardTarget, 50, 1, 1.f);
    jump->setEase(engine::Ease::Linear);
    auto seq = engine::tw::sequence(icon);
    seq->append(engine::tw::scale(icon, {1.2f, 1.2f, 1}, 0.5f))
        .appendCallback([] { play("ui_gift"); })
        .append(engine::tw::scale(icon, {1, 1, 1}, 0.3f))
        .append(jump)
        .append(engine::tw::fade(icon, 0, 0.5f))
        .appendCallback([w] {
            if (Node* i = w.get()) i->setActive(false);
            if (MainScene* mm = ConstValue::main) {
                const GameData& g = DataManager::GetGameData();
                mm->RefreshCoin(g.coin);
                mm->RefreshLife(g.life);
            }
        });
}

void LevelScroll::StartBtnLvAdd() {
    MainScene* m = main();
    if (m && m->lvText) m->lvText->text = std::to_string(curLevel + 1);
    if (section_ < 0) return;  // champion mode keeps its face
    const int index = curLevel - startLv;
    // An index past the section's data counts as not hard and gets the normal picture.
    const bool hard = index >= 0 && index < static_cast<int>(dataList.list.size()) &&
                      dataList.list[static_cast<size_t>(index)].difficulty == 1;
    startButtonFace(hard ? hardBtnSp : normalBtnSp);
}

// Moves the map to the section that mapIndex now names, one second later so the effect can play.
// Past MaxMapIndex, or when initData finds no section, champion mode takes over.
void LevelScroll::unlockNextMap() {
    play("magic_complete");
    if (MainScene* m = main()) GameEffects::place("Particals/cardHide", m->node(), {0, 0, 0}, 1);
    invoke("nextMap", 1.f, [this] {
        for (Node* b : btnLists) b->destroy();
        btnLists.clear();
        // The tip hangs under one of the destroyed buttons and goes with it, so its pointer must
        // not outlive them.
        lvTip = nullptr;
        if (MainScene* m = main()) m->RefreshMap();
        if (TimeManger::GetTimeInfo().mapIndex <= ConstValue::MaxMapIndex) {
            initData();
            if (section_ >= 0) {
                initUi();
                return;
            }
        }
        enterChampion(DataManager::GetGameData().championLevel);
    });
}

// True means the streak display has taken over and playNext will come from its callback; on false
// the caller must run playNext itself.
bool LevelScroll::showWinStreak() {
    return WinStreak::showAfterWin(curLevel, [this] { playNext(); });
}

void LevelScroll::openSectionChest() {
    MainScene* m = main();
    Node* n = m ? m->openUnder(boxReward) : nullptr;
    if (auto* box = n ? n->get<BoxReward>() : nullptr) {
        // The chest pays (and saves) as it opens; the map moves on when it closes.
        box->SetReward({{RewardKind::Coin, 500}, {RewardKind::Life, 1}, {RewardKind::Wild, 1}});
        box->setCallBack([this] { unlockNextMap(); });
    } else {
        engine::Log::write("section chest missing: " + boxReward);
    }
    // The next section is kept together with the chest's pay, so that leaving
    // the game while the chest is open neither loses the section nor pays the
    // chest again.
    TimeManger::GetTimeInfo().mapIndex += 1;
    TimeManger::SetTimeInfo();
    // Without a chest to close, the map moves on by itself.
    if (!n || !n->get<BoxReward>()) unlockNextMap();
}
