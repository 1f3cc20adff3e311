#include "game/WinLayer.h"

#include <algorithm>
#include <string>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Skeleton.h"
#include "engine/Tweens.h"
#include "features/RewardHud.h"
#include "features/TaskManager.h"
#include "platform/AudioManger.h"
#include "platform/GameEffects.h"
#include "state/ConstValue.h"
#include "state/Credit.h"
#include "state/DataManager.h"
#include "state/GameConfig.h"
#include "state/StorageUtil.h"
#include "state/TimeManger.h"

using engine::Node;
using engine::Vec3;

namespace {

// Where the star effects go, one per star shown, in screen coordinates.
constexpr Vec3 kStarAt[3] = {{-154.5f, 364, 0}, {-9.5f, 399, 0}, {157.5f, 380, 0}};
// When each star lands: its effect is placed then too.
constexpr float kStarTime[3] = {1.5f, 1.8f, 2.0f};
// The parts that pop in, when and for how long; the rows come with the panel
// (the video's row, hidden until a video pays, pops in when it is shown).
struct Pop {
    const char* path;
    float at, dur;
};
constexpr Pop kPops[] = {
    {"bg/panel", 0.f, 0.35f},    {"bg/ribbon", 0.15f, 0.35f}, {"bg/rowMatch", 0.2f, 0.3f},
    {"bg/rowStar", 0.2f, 0.3f},  {"bg/rowClear", 0.2f, 0.3f}, {"bg/line", 0.2f, 0.3f},
    {"bg/totalBg", 0.2f, 0.3f},  {"bg/rowTotal", 0.2f, 0.3f}, {"bg/box1", 0.35f, 0.35f},
    {"bg/claimBtn", 0.6f, 0.3f}, {"bg/adBtn", 0.7f, 0.3f}};

}  // namespace

WinLayer::WinLayer() {
    onButton("continueClick", [this] { continueClick(); });
    onButton("adsClick", [this] { adsClick(); });
}

void WinLayer::awake() {
    ResultLayer::awake();
    animator = node()->get<engine::Animator>();
    hideForEntrance();
    AudioManger::getInstance()->PlaySound("win2", 0.6f);
    invoke("Collect3Stars", 1.f, [] { AudioManger::getInstance()->PlaySound("Collect3Stars", 0); });
}

void WinLayer::start() {
    playEntrance();
}

void WinLayer::setWinData(int star, int matches) {
    const int n = star == 0 ? 1 : star;
    ConstValue::starNum = n;
    GameData& gd = DataManager::GetGameData();
    const int clear = GameConfig::getClearByLv(gd.curlevel);
    showAmounts(matches, n * kStarCoins, clear);

    if (ConstValue::isChamption)
        Credit::add(gd.championLevel, 1);
    else
        Credit::add(gd.curlevel, 1);
    Credit::add(gd.coin, total);
    // The stars are kept with the win itself; the level map only shows them
    // flying into the star chest.
    Credit::add(gd.stars, n);
    // A running streak (0 or more) counts wins of level 31 and later, in the
    // same commit as the level: a crash between two saves would keep the win
    // and lose the count.
    TimeInfo& ti = TimeManger::GetTimeInfo();
    if (gd.curlevel > ConstValue::OpenStreakLv && ti.winCount >= 0) {
        Credit::add(ti.winCount, 1);
        StorageUtil::Batch()
            .add(StorageUtil::kFileName, gd)
            .add(TimeManger::kFileName, ti)
            .commit();
    } else {
        DataManager::SetGameData();
    }
    // The level's top bar shows the coins the win has just paid.
    if (RewardHud* hud = RewardHud::level()) hud->RefreshCoin(gd.coin);

    TaskManager::DOTask(MissionKind::WinStars, 0, n);
    TaskManager::DOTask(MissionKind::WinLevel, 0, 1);
    if (animator) animator->setInteger("starNum", n);
    if (n == 3) TaskManager::DOTask(MissionKind::WinThreeStars, 0, 1);
    TaskManager::DOTask(MissionKind::LevelCoins, 0, total);
    TaskManager::SaveTaskList();

    invoke("chestIdle", 2.f, [this] {
        if (chest()) chest()->play("idle", true);
    });
    for (int k = 0; k < std::min(n, 3); ++k)
        invoke("starLizi" + std::to_string(k), kStarTime[k], [this] { placeStarEffect(); });
}

void WinLayer::placeStarEffect() {
    if (index > 2) return;
    GameEffects::place("Particals/starLizi", node(), kStarAt[index], 1);
    ++index;
}

void WinLayer::continueClick() {
    if (!tapOnce()) return;
    stopAnimator();
    // Claimed before the entrance set the chest idling: it must not close
    // the chest again, which would make the tap look ignored.
    cancelInvoke("chestIdle");
    openChestAndLeave("winbox");
}

void WinLayer::adsClick() {
    askVideo("video_win_click");
}

void WinLayer::onCompleteCallBack() {
    engine::Log::write("视频成功 onCompleteCallBack");
    videoWatched();
}

void WinLayer::onCloseCallBack() {
    engine::Log::write("视频失败 onCloseCallBack");
}

void WinLayer::freeCoin() {
    stopAnimator();
    payVideo("video_win_success", kVideoCoins, kVideoFlights);
}

// ---- the entrance

void WinLayer::hideForEntrance() {
    popParts_.clear();
    for (const Pop& p : kPops) {
        Node* n = node()->need(p.path);
        popParts_.push_back({n, n ? n->scale : Vec3{}});
        if (n) n->scale = {0, 0, 1};
    }
    if (Node* mask = node()->need("bg/mask")) {
        maskAlpha_ = mask->color.a;
        mask->color.a = 0;
    }
}

void WinLayer::playEntrance() {
    const int stars = animator ? std::clamp(animator->getInteger("starNum"), 0, 3) : 0;
    if (animator) animator->play("star" + std::to_string(stars));
    auto seq = engine::tw::sequence(node());
    if (Node* mask = node()->find("bg/mask"))
        seq->insert(0, engine::tw::fade(mask, maskAlpha_, 0.3f));
    for (size_t i = 0; i < popParts_.size(); ++i) {
        Node* n = popParts_[i].node;
        if (!n) continue;
        const Vec3 to = popParts_[i].scale;
        const Pop& p = kPops[i];
        auto up = engine::tw::scale(n, {to.x * 1.1f, to.y * 1.1f, to.z}, p.dur * 0.7f);
        seq->insert(p.at, up);
        seq->insert(p.at + p.dur * 0.7f, engine::tw::scale(n, to, p.dur * 0.3f));
    }
    for (int k = 0; k < stars; ++k) {
        Node* on = node()->need("bg/stars/star" + std::to_string(k + 1) + "/on");
        if (!on) continue;
        on->setActive(true);
        on->scale = {0, 0, 1};
        // Stamped in: from large to its size as its effect bursts.
        seq->insertCallback(kStarTime[k] - 0.2f, [on] { on->scale = {2.2f, 2.2f, 1}; });
        seq->insert(kStarTime[k] - 0.2f, engine::tw::scale(on, 1.f, 0.2f));
    }
    seq->onComplete([this] { animatorStopped_ = true; });
    entrance_ = seq;
}

void WinLayer::stopAnimator() {
    if (entrance_ && entrance_->isActive()) entrance_->kill(true);
    entrance_.reset();
    if (animator) animator->setEnabled(false);
    animatorStopped_ = true;
}
