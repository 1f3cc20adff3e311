#include "features/PasterPage.h"

#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/JsonUtil.h"
#include "engine/Node.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "features/MyReward.h"
#include "features/NodeFill.h"
#include "features/PasterLayer.h"
#include "features/PasterManager.h"
#include "features/PasterSeason.h"
#include "platform/AudioManger.h"
#include "platform/CloudSdk.h"
#include "platform/GameEffects.h"
#include "platform/Utils.h"
#include "state/DataManager.h"
#include "state/StorageUtil.h"
#include "state/TimeManger.h"

using engine::Node;

namespace {

void setText(engine::Text* t, const std::string& s) {
    if (t) t->text = s;
}

void setFill(Node* n, float f) {
    if (auto* img = n ? n->get<engine::Image>() : nullptr) img->fillAmount = f;
}

void onClick(Node* n, std::function<void()> fn) {
    if (auto* b = n ? n->get<engine::Button>() : nullptr) b->setOnClick(std::move(fn));
}

}  // namespace

void PasterPage::configure(const nlohmann::json& d) {
    pasterLayer = engine::jstr(d, "pasterLayer", pasterLayer);
    recoverLayer = engine::jstr(d, "recoverLayer", recoverLayer);
    howTo = engine::jstr(d, "howTo", howTo);
    completeSp2 = engine::jstr(d, "completeSp2", completeSp2);
    dotBgPath_ = engine::jstr(d, "dotBg", dotBgPath_);
    if (auto it = d.find("tabButtons"); it != d.end() && it->is_array()) {
        tabPaths_.clear();
        for (const auto& p : *it)
            if (p.is_string()) tabPaths_.push_back(p.get<std::string>());
    }
}

void PasterPage::awake() {
    current_ = this;
    Node* page = node();
    Node* scene = page->root();
    // The badge and the navigation buttons are the main scene's bottom bar:
    // a page shown without it (its template alone) simply has none.
    dotBg = scene->find(dotBgPath_);
    resetTest = page->need<engine::Text>("resetTest");
    for (int k = 1; k <= 5; ++k)
        onClick(page->need("group" + std::to_string(k)), [this, k] { showDetail(k); });
    onClick(page->need("recycleBtn"), [this] { showRecover(); });
    onClick(page->need("infoBtn"), [this] { showInfo(); });
    // The navigation button glides the pager (its own click); the album
    // hears it too.
    for (const auto& p : tabPaths_)
        if (Node* tab = scene->find(p))
            if (auto* b = tab->get<engine::Button>()) b->addOnClick([this] { pasterBtnClick(); });

    setActive(page->need("lock"), level() < PasterSeason::kFirstLevel);
    setActive(page->need("lock2"), false);
    PasterManager::LoadPasterList();
    if (level() >= PasterSeason::kFirstLevel) {
        // The first tick at once, so that the records know the season before
        // anything else of the scene reads them.
        Timer();
        invokeRepeating("Timer", 1.f, 1.f, [this] { Timer(); });
    } else {
        setText(resetTest, "");
    }
    initUi();
}

void PasterPage::onDestroy() {
    if (current_ == this) current_ = nullptr;
}

int PasterPage::level() const {
    return DataManager::GetGameData().curlevel;
}

Node* PasterPage::popupParent() const {
    return node()->root();
}

// ---- counts

void PasterPage::initUi() {
    const PasterGrid& album = PasterManager::album();
    Node* page = node();
    for (int k = 1; k <= 5; ++k) {
        const std::string ks = std::to_string(k);
        const int owned = album.owned(k);
        Node* jd = page->need("pasterJd_" + ks);
        setText(jd ? jd->find("Text") : nullptr, Utils::FormatCount(owned, 12));
        setFill(jd ? jd->find("bar") : nullptr, static_cast<float>(owned) / 12.f);
        setActive(page->find("group" + ks + "/new"), PasterManager::pageHasNew(k));
    }
    total = album.total();
    Node* complete = page->need("complete");
    if (complete) {
        setText(complete->find("Text"), std::to_string(total * 100 / 60) + "%");
        setFill(complete->find("bar"), static_cast<float>(total) / 60.f);
        if (total == PasterGrid::kStickers && TimeManger::GetTimeInfo().bigReward) showPaidBadge();
    }
    const int spares = album.spares();
    if (Node* recycle = page->need("recycleBtn")) {
        // Greyed while there is nothing to recycle.
        Utils::setButtonEnabled(recycle, spares > 0);
        Node* add = recycle->find("addbtn");
        setActive(add, spares > 0);
        setText(add ? add->find("Text") : nullptr, Utils::FormatMoney(spares));
    }
    const int fresh = PasterManager::newCount();
    setActive(dotBg, fresh > 0);
    setText(dotBg ? dotBg->find("Text") : nullptr, Utils::FormatMoney(fresh));
}

void PasterPage::showPaidBadge() {
    Node* complete = node()->find("complete");
    if (!complete) return;
    if (auto* img = complete->get<engine::Image>()) img->setPicture(completeSp2);
    for (const char* part : {"Text", "bar", "barbg"}) setActive(complete->find(part), false);
}

void PasterPage::Refresh() {
    initUi();
    if (level() == PasterSeason::kFirstLevel && !TimeManger::GetTimeInfo().gradePaster && showGrade)
        showGrade();
    payBigReward();
}

// ---- the season

void PasterPage::Timer() {
    const auto today = PasterSeason::update();
    if (today.newSeason) initUi();
    const engine::LocalDateTime now = engine::Clock::now();
    ticks = PasterSeason::secondsLeftToday(now);
    Node* rest = node()->find("lock2");
    const bool suspended = today.day >= PasterSeason::kOpenDays;
    setActive(rest, suspended);
    if (suspended) {
        setText(rest ? rest->find("Text") : nullptr,
                "New season in " + PasterSeason::restCountdown(today.day, ticks));
        setText(resetTest, "");
    } else {
        setText(resetTest, "Season ends in " + PasterSeason::openCountdown(today.day, ticks));
    }
}

// ---- buttons

void PasterPage::showDetail(int kind) {
    playButton();
    Node* n = engine::Templates::instantiate(pasterLayer, popupParent());
    if (auto* layer = n ? n->get<PasterLayer>() : nullptr) layer->show(kind);
    setActive(node()->find("group" + std::to_string(kind) + "/new"), false);
}

void PasterPage::showRecover() {
    playButton();
    engine::Templates::instantiate(recoverLayer, popupParent());
}

void PasterPage::showInfo() {
    playButton();
    engine::Templates::instantiate(howTo, popupParent());
}

void PasterPage::pasterBtnClick() {
    if (level() < PasterSeason::kFirstLevel) return;
    if (level() == PasterSeason::kFirstLevel && !TimeManger::GetTimeInfo().gradePaster &&
        showGrade && showGrade())
        unlockAnimation();
    setActive(dotBg, false);
    payBigReward();
}

void PasterPage::unlockAnimation() {
    Node* page = node();
    if (Node* lock = page->find("lock")) {
        lock->setActive(true);
        lock->color.a = 1;
        auto seq = engine::tw::sequence(lock);
        seq->append(engine::tw::fade(lock, 0, 1.f)).appendInterval(1.f).appendCallback([lock] {
            lock->setActive(false);
            lock->color.a = 1;
        });
    }
    GameEffects::place("Particals/cardHide", page, {0, 0, 0}, 1);
    for (int k = 1; k <= 5; ++k) {
        const float delay = 1.8f + 0.1f * static_cast<float>(k);
        Utils::popScale(page->find("group" + std::to_string(k)), delay);
        Utils::popScale(page->find("pasterJd_" + std::to_string(k)), delay);
    }
}

bool PasterPage::payBigReward() {
    TimeInfo& ti = TimeManger::GetTimeInfo();
    if (ti.bigReward || PasterManager::album().total() != PasterGrid::kStickers) return false;
    Node* n = engine::Templates::instantiate(std::string(MyReward::kTemplate), popupParent());
    auto* reward = n ? n->get<MyReward>() : nullptr;
    if (!reward) return false;
    // The prize and its paid mark are one commit: no crash can pay it twice
    // or mark it paid without the coins.
    ti.bigReward = true;
    reward->showAndCredit({{RewardKind::Coin, kBigReward}});
    StorageUtil::Batch()
        .add(StorageUtil::kFileName, DataManager::GetGameData())
        .add(TimeManger::kFileName, ti)
        .commit();
    showPaidBadge();
    CloudSdk::CloudEvent("Paster_big_reward", "level", DataManager::GetGameData().curlevel);
    return true;
}
