/*
 * Runs the garden popup: awake picks the growing or ripe look from Garden's clock rules, a
 * one-second Timer counts down to showRipe, and collect pays and starts the hour again. The bonus
 * video ends in freeCoin, which goes through collect as well, while the speed-up video ends in
 * DoSpeed, which dates the last collection back. The saved harvestTime decides whether a
 * collection pays; totalTime drives the text and the moment the look changes. collecting_ is held
 * from a collection until refresh and keeps out closing, new videos and a second payment, because
 * flowers and butterflies are away from their places meanwhile.
 */
#include "features/HarvestLayer.h"

#include <cstdio>

#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/JsonUtil.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "features/CoinFlight.h"
#include "features/Garden.h"
#include "features/HarvestTimer.h"
#include "features/RewardHud.h"
#include "platform/AudioManger.h"
#include "platform/CloudSdk.h"
#include "platform/GameEffects.h"
#include "platform/SDKApiToolClass.h"
#include "platform/Utils.h"
#include "state/ConstValue.h"
#include "state/Credit.h"
#include "state/DataManager.h"
#include "state/StorageUtil.h"
#include "state/TimeManger.h"

using engine::Node;
using engine::Vec3;

namespace {

void gardenEvent(const char* name) {
    CloudSdk::CloudEvent(name, "level", DataManager::GetGameData().curlevel);
}

void setPictureAtNativeSize(Node* n, const std::string& path) {
    if (auto* img = n ? n->get<engine::Image>() : nullptr) {
        img->setPicture(path);
        img->setNativeSize();
    }
}

// Entries are replaced one by one: a missing key or a non-array keeps both defaults, and an array
// of one string changes the first and keeps the second. Extra entries are ignored.
std::array<std::string, 2> pair(const nlohmann::json& d, const char* key,
                                std::array<std::string, 2> def) {
    auto it = d.find(key);
    if (it == d.end() || !it->is_array()) return def;
    for (size_t i = 0; i < 2 && i < it->size(); ++i)
        if ((*it)[i].is_string()) def[i] = (*it)[i].get<std::string>();
    return def;
}

const Vec3 kFlowerInPlot{-4, 21.2f, 0};
const Vec3 kButterflyInHolder{0, 45, 0};
const Vec3 kBonusFrom{155, -426, 0};
const Vec3 kBasket{0, -100, 0};

}  // namespace

HarvestLayer::HarvestLayer() {
    onButton("collectClick", [this] { collectClick(); });
    onButton("videoClick", [this] { videoClick(); });
    onButton("videoClick222", [this] { videoClick222(); });
    onButton("closeClick", [this] { closeClick(); });
}

void HarvestLayer::configure(const nlohmann::json& d) {
    Popup::configure(d);
    seedSp = pair(d, "seedSp", {"garden/flower", "garden/seedling"});
    hudieSp = pair(d, "hudieSp", {"garden/butterfly_fly", "garden/butterfly_rest"});
    collectSp = pair(d, "collectSp", {"garden/btn_collect", "garden/btn_collect_off"});
    flyCoinTemplate = engine::jstr(d, "flyCoin", flyCoinTemplate);
}

// Minutes are not split into hours: 125 gives 02:05 and a full 3600 gives 60:00. Negatives become
// 00:00, which the tick after DoSpeed relies on, as it takes totalTime from 0 to -1.
std::string HarvestLayer::clockText(int seconds) {
    if (seconds < 0) seconds = 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

void HarvestLayer::awake() {
    Popup::awake();
    fitNarrowScreen();
    Utils::coverScreen(part("Image"));
    tudiObject = part("tudi");
    collectBtn = part("collectBtn");
    videoBtn = part("videoBtn");
    videoBtn2 = part("videoBtn2");
    closeBtn = part("closeBtn");
    if (Node* t = part("harvestTxt")) harvestTxt = t->get<engine::Text>();
    // One slot per plot before any collection, since flowerToBasket writes huaSeqs by index.
    huaSeqs.resize(kPlots);

    if (Node* bg = part("Image")) Utils::popTrans(bg->get<engine::Image>(), 0);
    popScale("tudi", 0);
    popScale("title", 0.1f);
    flyIn();

    // Comes before showGrowing, which chooses the button layout by canSpeed.
    InitSpeed();
    const int left = Garden::secondsLeft();
    if (left == 0) {
        if (harvestTxt) harvestTxt->node()->setActive(false);
        return;  // the template's own look is the ripe one
    }
    totalTime = left;
    showGrowing();
    startTimer();
}

void HarvestLayer::InitSpeed() {
    canSpeed = Garden::canSpeed();
}

// ---- looks

Node* HarvestLayer::plotFlower(int n) const {
    // The path holds only while the flower sits in its plot: during a collection's flight it hangs
    // under the screen and this gives null.
    return tudiObject ? tudiObject->find("ken" + std::to_string(n) + "/hua") : nullptr;
}

Node* HarvestLayer::butterfly(int m) const {
    return node()->find("gaidi" + std::to_string(m) + "/hudie");
}

void HarvestLayer::setPlots(const std::string& flower, const std::string& fly) {
    for (int n = 1; n <= kPlots; ++n) setPictureAtNativeSize(plotFlower(n), flower);
    for (int m = 1; m <= kButterflies; ++m) setPictureAtNativeSize(butterfly(m), fly);
}

void HarvestLayer::setClickable(Node* button, bool on) {
    if (auto* b = button ? button->get<engine::Button>() : nullptr) b->interactable = on;
}

void HarvestLayer::showGrowing() {
    if (videoBtn) videoBtn->setActive(false);
    setClickable(collectBtn, false);
    setPictureAtNativeSize(collectBtn, collectSp[1]);
    setPlots(seedSp[1], hudieSp[1]);
    // With the speed-up on offer the collect button keeps its place beside it; without it the
    // button moves to the middle.
    if (canSpeed) {
        if (videoBtn2) videoBtn2->setActive(true);
    } else if (collectBtn) {
        collectBtn->position = kCollectAlone;
    }
}

void HarvestLayer::showRipe() {
    if (harvestTxt) harvestTxt->node()->setActive(false);
    setPictureAtNativeSize(collectBtn, collectSp[0]);
    setClickable(collectBtn, true);
    if (collectBtn) collectBtn->position = kCollectBeside;
    if (videoBtn) videoBtn->setActive(true);
    // The speed-up is for a growing garden: left on a ripe one it would sit
    // on the bonus video button and take its taps.
    if (videoBtn2) videoBtn2->setActive(false);
    setPlots(seedSp[0], hudieSp[0]);
}

// ---- the countdown

void HarvestLayer::startTimer() {
    // Cancelled first so that a single Timer runs; a second one would make the countdown go twice
    // as fast.
    cancelInvoke("Timer");
    invokeRepeating("Timer", 0, 1, [this] { Timer(); });
}

void HarvestLayer::Timer() {
    // Counts down before showing, so a fresh 3600 first reads 59:59.
    --totalTime;
    if (harvestTxt) harvestTxt->text = clockText(totalTime);
    if (totalTime > 0) return;
    cancelInvoke("Timer");
    showRipe();
}

// ---- the butterflies' arrival

void HarvestLayer::flyIn() {
    for (int m = 1; m <= kButterflies; ++m) {
        Node* holder = part("gaidi" + std::to_string(m));
        Node* fly = part("flyAni" + std::to_string(m));
        if (holder) holder->setActive(false);
        if (!fly || !holder) continue;
        const Vec3 to = holder->position + kButterflyInHolder;
        // Arrival takes 1.05 seconds for the first butterfly and 0.9 + 0.6 = 1.5 for the fourth,
        // so the swap to the seated ones in hudieFly, at 1.6, comes after the last landing.
        const float t = 0.9f + 0.15f * static_cast<float>(m);
        engine::tw::sequence(fly)->append(engine::tw::localJump(fly, to, 60, 2, t));
    }
    invoke("hudieFly", 1.6f, [this] { hudieFly(); });
}

void HarvestLayer::hudieFly() {
    for (int m = 1; m <= kButterflies; ++m) {
        if (Node* holder = node()->find("gaidi" + std::to_string(m))) holder->setActive(true);
        if (Node* fly = node()->find("flyAni" + std::to_string(m))) fly->setActive(false);
    }
}

// ---- collecting

void HarvestLayer::collectClick() {
    collect(0);
}

Vec3 HarvestLayer::basketPoint() const {
    return {engine::Random::range(-10.f, 10.f), engine::Random::range(-148.f, -135.f), 0};
}

// bonus is 0 for a plain tap and 300 after the bonus video. A paying run credits and saves before
// it restarts the countdowns here and on the badge, and leaves bringing back the buttons to
// refresh.
void HarvestLayer::collect(int bonus) {
    GameData& gd = DataManager::GetGameData();
    TimeInfo& ti = TimeManger::GetTimeInfo();
    // Only a ripe garden pays: a second tap, in the same frame or later,
    // finds it growing again.
    if (collecting_ || !Garden::ripe()) {
        // A watched video is paid even when there is nothing to collect, for instance when a plain
        // tap came just before freeCoin. No collection follows on this path, so it saves by
        // itself.
        if (bonus > 0) {
            Credit::add(gd.coin, bonus);
            DataManager::SetGameData();
        }
        return;
    }
    collecting_ = true;
    setClickable(collectBtn, false);
    if (collectBtn) collectBtn->setActive(false);
    setClickable(closeBtn, false);
    play("harvest");
    invoke("burst", 0.6f, [this] {
        Node* fx = GameEffects::place("Particals/Emissive01", node(), {}, 1);
        if (!fx) return;
        auto w = fx->weak();
        engine::tw::sequence(fx)
            ->appendInterval(3.f)
            .append(engine::tw::scale(fx, 0.f, 0.3f))
            .appendCallback([w] {
                if (Node* f = w.get()) f->destroy();
            });
    });
    for (int n = 1; n <= kPlots; ++n) flowerToBasket(n);
    for (int m = 1; m <= kButterflies; ++m) butterflyToBasket(m);

    // Paid and saved before anything shows it, the bonus in the same commit.
    ti.harvestTime = engine::Clock::timestamp();
    Credit::add(gd.coin, static_cast<int64_t>(Garden::kCoins) + bonus);
    // One commit for both records: coins saved without the new harvestTime could be collected
    // again, and harvestTime without the coins would lose them. With the bonus the credit is 2200
    // + 300 = 2500.
    StorageUtil::Batch().add(StorageUtil::kFileName, gd).add(TimeManger::kFileName, ti).commit();
    // Comes after harvestTime is set, because the badge's tick asks Garden and would otherwise
    // find it still ripe.
    if (Node* scene = node()->parent())
        if (auto* badge = scene->getInChildren<HarvestTimer>()) badge->refresh();
    totalTime = ConstValue::HARVEST_TIME;
    startTimer();

    if (videoBtn) videoBtn->setActive(false);
    setPictureAtNativeSize(collectBtn, collectSp[1]);
    if (harvestTxt) harvestTxt->node()->setActive(true);
    if (!canSpeed && collectBtn) collectBtn->position = kCollectAlone;
    // By then the pieces are home: flower 24, the last, is back in its plot after 1.2 + 0.2 + 0.8
    // + 0.5 = 2.7 seconds and starts to fade in at 5.1.
    invoke("refresh", 5.f, [this] { refresh(); });
    flyCoin();
}

// A finished step of a sequence keeps its end value while the sequence
// runs, so what comes after the flight back into the plot is a sequence of
// its own.
void HarvestLayer::flowerToBasket(int n) {
    Node* hua = plotFlower(n);
    Node* plot = hua ? hua->parent() : nullptr;
    if (!hua) return;
    Node* screen = node();
    auto w = hua->weak();
    const size_t k = static_cast<size_t>(n - 1);
    auto seq = engine::tw::sequence(hua);
    // Flowers leave 0.05 seconds apart. Each is hung under the screen before it moves, since
    // basketPoint is in the screen's space and not the plot's.
    seq->appendInterval(0.05f * static_cast<float>(n))
        .append(engine::tw::scale(hua, 1.3f, 0.2f))
        .appendCallback([w, screen] {
            if (Node* h = w.get()) h->setParent(screen, true);
        })
        .append(engine::tw::localMove(hua, basketPoint(), 0.8f))
        .append(engine::tw::fade(hua, 0, 0.5f))
        .appendCallback([this, w, plot, screen, n, k] {
            Node* h = w.get();
            if (!h || !plot) return;
            // Faded out by now, the flower is put home, reset and turned into a seedling unseen,
            // then waits 2.4 seconds before it shows again.
            h->setParent(plot, false);
            h->scale = {1, 1, 1};
            h->position = kFlowerInPlot;
            setPictureAtNativeSize(h, seedSp[1]);
            auto back = engine::tw::sequence(h);
            back->appendInterval(2.4f)
                .appendCallback([w, screen, n] {
                    Node* f = w.get();
                    if (!f) return;
                    if (f->activeInHierarchy()) {
                        Node* fx = GameEffects::place("Particals/carrot", screen, {}, 1);
                        if (fx) fx->setWorldPosition(f->worldPosition() + Vec3{0, -0.1f, 0});
                    }
                    if (n == 1) play("hua");
                })
                .append(engine::tw::fade(h, 1, 0.1f));
            // The slot follows the running sequence, so closeClick stops the return as well.
            huaSeqs[k] = back;
        });
    huaSeqs[k] = seq;
}

// The same route as a flower's, started later: the fourth butterfly waits 0.4 + 0.5 seconds and is
// home after 2.4.
void HarvestLayer::butterflyToBasket(int m) {
    Node* fly = butterfly(m);
    Node* holder = fly ? fly->parent() : nullptr;
    if (!fly) return;
    Node* screen = node();
    auto w = fly->weak();
    auto seq = engine::tw::sequence(fly);
    seq->appendInterval(0.1f * static_cast<float>(m) + 0.5f)
        .append(engine::tw::scale(fly, 1.3f, 0.2f))
        .appendCallback([w, screen] {
            if (Node* f = w.get()) f->setParent(screen, true);
        })
        .append(engine::tw::localMove(fly, basketPoint(), 0.8f))
        .append(engine::tw::fade(fly, 0, 0.5f))
        .appendCallback([this, w, holder] {
            Node* f = w.get();
            if (!f || !holder) return;
            f->setParent(holder, false);
            f->scale = {1, 1, 1};
            f->position = kButterflyInHolder;
            setPictureAtNativeSize(f, hudieSp[1]);
            engine::tw::sequence(f)->appendInterval(2.4f).append(engine::tw::fade(f, 1, 0.1f));
        });
}

// The collect button comes back but takes no taps until showRipe. The speed-up returns only while
// the day's one is unused.
void HarvestLayer::refresh() {
    Utils::popScale(collectBtn, 0);
    if (canSpeed) Utils::popScale(videoBtn2, 0);
    setClickable(closeBtn, true);
    collecting_ = false;
}

// Shows the collection alone; the bonus has its own six coins in freeCoin. The coins hang under
// the popup's parent where there is one, so they are not part of the popup.
void HarvestLayer::flyCoin() {
    CoinFlight f;
    f.parent = node()->parent() ? node()->parent() : node();
    f.from = kBasket;
    f.amount = Garden::kCoins;
    f.coinTemplate = flyCoinTemplate;
    f.firstCoin = 2.4f;
    f.soundAt = 2.4f;
    f.start();
}

// ---- videos

void HarvestLayer::videoClick() {
    if (videoPending_ || collecting_) return;
    play("button");
    videoPending_ = SDKApiToolClass::getInstance()->isRewardedAds();
    SDKApiToolClass::getInstance()->showRewardedAds(this);
    gardenEvent("video_harvest_click");
}

// Differs from videoClick by goSpeed, which is set before the video is asked for because
// onCompleteCallBack picks the reward by it.
void HarvestLayer::videoClick222() {
    if (videoPending_ || collecting_) return;
    play("button");
    goSpeed = true;
    videoPending_ = SDKApiToolClass::getInstance()->isRewardedAds();
    SDKApiToolClass::getInstance()->showRewardedAds(this);
    gardenEvent("video_harvest_speed_click");
}

void HarvestLayer::onCloseCallBack() {
    videoPending_ = false;
    goSpeed = false;
}

void HarvestLayer::onCompleteCallBack() {
    videoPending_ = false;
    if (goSpeed)
        invoke("DoSpeed", 0.1f, [this] { DoSpeed(); });
    else
        invoke("freeCoin", 0.1f, [this] { freeCoin(); });
}

void HarvestLayer::freeCoin() {
    gardenEvent("video_harvest_success");
    play("flyCoin");
    for (int i = 0; i < 6; ++i) {
        Node* coin = engine::Templates::instantiate(flyCoinTemplate, node());
        if (!coin) continue;
        const float t = 0.1f * static_cast<float>(i);
        coin->position = kBonusFrom;
        coin->scale = {0.8f, 0.8f, 1};
        coin->color.a = 0;
        auto w = coin->weak();
        Node* screen = node();
        auto jump = engine::tw::localJump(coin, kBasket, 80, 1, 0.6f);
        jump->onComplete([screen] { GameEffects::place("Particals/carrot", screen, kBasket, 1); });
        // Coin i starts at t = 0.1i: faded in by t + 0.1, landed by t + 0.7, faded out and
        // destroyed at t + 0.8. The last one, i = 5, is gone after 1.3 seconds.
        auto seq = engine::tw::sequence(coin);
        seq->appendInterval(t)
            .append(engine::tw::fade(coin, 1, 0.1f))
            .append(jump)
            .join(engine::tw::scale(coin, 1.3f, 0.3f))
            .append(engine::tw::fade(coin, 0, 0.1f))
            .insert(t + 0.3f, engine::tw::scale(coin, 0.8f, 0.2f))
            .appendCallback([w] {
                if (Node* c = w.get()) c->destroy();
            });
    }
    // The bonus and the collection it comes with pay in one commit.
    collect(Garden::kVideoBonus);
}

void HarvestLayer::DoSpeed() {
    gardenEvent("video_harvest_speed_success");
    goSpeed = false;
    if (videoBtn2) videoBtn2->setActive(false);
    TimeInfo& ti = TimeManger::GetTimeInfo();
    // Elapsed time becomes exactly HARVEST_TIME, which Garden counts as ripe. The look is not
    // changed here: with totalTime at 0 the next Timer tick calls showRipe, and the badge finds
    // out on its own tick.
    ti.harvestTime = engine::Clock::timestamp() - ConstValue::HARVEST_TIME;
    totalTime = 0;
    canSpeed = false;
    ti.harvestSpeedDay = engine::Clock::dayOfYear();
    TimeManger::SetTimeInfo();
}

// ---- closing

void HarvestLayer::closeClick() {
    // collecting_ is tested first, so a tap during a collection does not reach tapOnce. The flower
    // sequences are stopped because the last ones may still be fading in when closing is allowed
    // again.
    if (collecting_ || !tapOnce()) return;
    for (auto& s : huaSeqs)
        if (s) s->kill();
    play("button");
    dismiss();
}
