/*
 * Runs the missions screen: it prepares the day's missions, claims reached ones one after another,
 * opens earned packs and sells changes. start loads or deals the set, draws it with initData and
 * begins the claim scan. The scan is a chain of delayed calls: checkMission finds a slot,
 * claimSlot records and animates it, and completeMission ends the chain, dealing a new set once
 * all three are claimed. missionIndex holds the scan's place and claiming_ marks it as running.
 * Claims, new sets and changes are saved before their animations, which only show what is already
 * recorded.
 */
#include "features/TaskPage.h"

#include <algorithm>
#include <cstdio>

#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/JsonUtil.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Tweens.h"
#include "features/NodeFill.h"
#include "features/PasterReward.h"
#include "features/RewardHud.h"
#include "features/TaskManager.h"
#include "platform/AudioManger.h"
#include "platform/CloudSdk.h"
#include "platform/GameEffects.h"
#include "platform/Utils.h"
#include "state/Credit.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"

using engine::Node;
using engine::Vec3;

namespace {

// Takes null, so a layout without some part needs no check at each call.
void show(Node* n, bool on) {
    if (n) n->setActive(on);
}

// The day's progress bar runs from x = -273 over 614 units at y = 134.
constexpr float kBarLeft = -273, kBarLength = 614, kBarY = 134;
// claimSlot's fade starts at 1.0 s and must be over when claimShown hides the panel at 1.4 s, so a
// longer fade needs a later claimShown.
constexpr float kFadeTime = 0.4f;

}  // namespace

TaskPage::TaskPage() {
    onButton("OnClose", [this] { OnClose(); });
    for (int i = 0; i < 3; ++i)
        onButton("changeMiss" + std::to_string(i), [this, i] { changeMiss(i); });
}

void TaskPage::configure(const nlohmann::json& d) {
    Popup::configure(d);
    pasterReward = engine::jstr(d, "pasterReward", pasterReward);
    if (auto it = d.find("iconSps"); it != d.end() && it->is_array()) {
        // A given list replaces the old one whole. initData picks the icon at id - 1, so the order
        // must follow the mission kinds.
        iconSps.clear();
        for (const auto& p : *it)
            if (p.is_string()) iconSps.push_back(p.get<std::string>());
    }
}

void TaskPage::awake() {
    Popup::awake();
    fitNarrowScreen();
    fillBackdrop("bghg");
    if (Node* n = part("tuizi/dayBar/totalBar")) totalBar = n->get<engine::Image>();
    closeBtn = part("tuizi/closeBtn");
    if (Node* n = part("tuizi/restTest")) restTest = n->get<engine::Text>();
    for (size_t i = 0; i < 3; ++i) {
        const std::string k = std::to_string(i + 1);
        missBgs[i] = part("tuizi/missBg" + k);
        completeBgs[i] = part("tuizi/completeBg" + k);
        if (Node* bar = part("tuizi/missBg" + k + "/bar/fill"))
            taskBars[i] = bar->get<engine::Image>();
    }
    // The life icon sits in the third panel because the third slot is the one that pays a life.
    if (missBgs[2]) lifeIcon_ = missBgs[2]->need("reward");
    popScale("tuizi", 0);
    popScale("title", 0.1f);
    popTrans("bghg", 0);
}

void TaskPage::start() {
    // Below the opening level nothing is loaded or dealt, and no timer starts.
    if (DataManager::GetGameData().curlevel < kOpenLevel) return;
    TaskManager::LoadTaskConfig();
    // The order matters: initRest makes sure a set is held, initData draws it, and taskBtnClick
    // then scans it for claims.
    initRest();
    initData();
    taskBtnClick();
}

// ---- the day

int TaskPage::secondsLeftToday() {
    const engine::LocalDateTime t = engine::Clock::now();
    // Midnight gives the full 86400 and 23:59:30 gives 30.
    return 86400 - (t.hour * 3600 + t.minute * 60 + t.second);
}

// 5400 s reads "01h 30m" and 90 s reads "01m 30s". Exactly 3600 still takes the minutes form, "60m
// 00s".
std::string TaskPage::restText(int s) {
    char buf[32];
    if (s > 3600)
        std::snprintf(buf, sizeof buf, "%02dh %02dm", s / 3600, s % 3600 / 60);
    else
        std::snprintf(buf, sizeof buf, "%02dm %02ds", s / 60, s % 60);
    return buf;
}

// Maps claims to a place on the bar: 0 is the left end at -273, 5 of 15 is about -68, and 15 is
// the right end at 341.
float TaskPage::glowX(int claims) {
    return static_cast<float>(claims) / static_cast<float>(TaskManager::kClaimsPerDay) *
               kBarLength +
           kBarLeft;
}

void TaskPage::initRest() {
    TimeInfo& ti = TimeManger::GetTimeInfo();
    const int d = engine::Clock::dayOfYear();
    if (d == ti.taskDay) {
        changeCount = ti.changeCount;
        // On the same day the saved set is kept, and a new one is dealt only when none can be
        // loaded.
        if (!TaskManager::GetTaskList()) TaskManager::get3Task();
    } else {
        TaskManager::startDay(d);
        changeCount = 0;
        RefreasMission();
    }
    // ti refers to the live record, so after startDay this already reads the new day.
    lastDay = ti.taskDay;
    showRest();
    cancelInvoke("Timer");
    invokeRepeating("Timer", 1, 1, [this] { Timer(); });
}

void TaskPage::showRest() {
    ticks = secondsLeftToday();
    if (restTest) restTest->text = restText(ticks);
}

void TaskPage::Timer() {
    // While lockPaster is set, a tick only shows the lock. The countdown and the change of day
    // wait for the first tick after it clears.
    if (TimeManger::GetTimeInfo().lockPaster) {
        show(part("tuizi/lock2"), true);
        return;
    }
    show(part("tuizi/lock2"), false);
    showRest();
    if (engine::Clock::dayOfYear() != lastDay) {
        // initRest starts the timer again, so the running one is stopped first. initData follows
        // because the set may have been replaced.
        cancelInvoke("Timer");
        initRest();
        initData();
    }
}

// ---- the slots

void TaskPage::initData() {
    const TaskConfig& cfg = TaskManager::LoadTaskConfig();
    const auto& list = TaskManager::curTaskLists;
    for (size_t i = 0; i < 3; ++i) {
        Node* open = missBgs[i];
        Node* done = completeBgs[i];
        // A saved list can hold fewer than three missions; the slots past its end show neither
        // panel.
        if (i >= list.size()) {
            show(open, false);
            show(done, false);
            continue;
        }
        const Task& m = list[i];
        const TaskData* e = cfg.byKind(m.id);
        std::string name = e ? e->name : "";
        if (m.withoutLosing) name += " without losing";
        // Both panels get the same texts and icon, so a claim can fade from one to the other
        // without filling anything in.
        for (Node* panel : {open, done}) {
            if (!panel) continue;
            setText(panel->find("Text"), name);
            setText(panel->findDeep("Text2"), Utils::FormatCount(m.completeNum, m.targetNum));
            Node* iconNode = panel->find("icon");
            if (auto* icon = iconNode ? iconNode->get<engine::Image>() : nullptr) {
                const size_t k = static_cast<size_t>(m.id - 1);
                // A kind without an icon in the list keeps the picture it has.
                if (k < iconSps.size()) icon->setPicture(iconSps[k]);
                icon->setNativeSize();
            }
        }
        if (open)
            setText(open->find("btn/num"),
                    Utils::FormatMoney(TaskManager::changePrice(changeCount)));
        show(open, !m.finish);
        show(done, m.finish);
        // Fades may have left either panel transparent, so both are made opaque again for their
        // next showing.
        if (open) open->color.a = 1;
        if (done) done->color.a = 1;
        // Progress is not capped at the target, so 25 of 20 must be cut from 1.25 to a full bar.
        if (taskBars[i]) taskBars[i]->fillAmount = std::clamp(m.percent, 0.f, 1.f);
    }
    const TimeInfo& ti = TimeManger::GetTimeInfo();
    if (totalBar)
        totalBar->fillAmount = std::clamp(static_cast<float>(ti.completeMissionNum) /
                                              static_cast<float>(TaskManager::kClaimsPerDay),
                                          0.f, 1.f);
    // Comes last, so that it hides the slot panels the loop has just shown.
    if (ti.packetLv >= TaskManager::kPacksPerDay) showClear();
}

void TaskPage::showClear() {
    for (size_t i = 0; i < 3; ++i) {
        show(missBgs[i], false);
        show(completeBgs[i], false);
    }
    show(part("tuizi/clear"), true);
}

Node* TaskPage::shownPanel(int i) const {
    Node* open = missBgs[static_cast<size_t>(i)];
    // The finished panel is the fallback, also when there is no open one, so the result can still
    // be null.
    return open && open->activeSelf() ? open : completeBgs[static_cast<size_t>(i)];
}

void TaskPage::popSlot(int i, float delay) {
    Node* slot = shownPanel(i);
    if (!slot) return;
    Node* tuizi = slot->parent();
    // The position is copied now, so the particles appear where the slot stood when the pop was
    // ordered.
    invoke("slotFx" + std::to_string(i), delay, [tuizi, at = slot->position] {
        GameEffects::place("Particals/Particles", tuizi, at, 1);
    });
    Utils::popScale(slot, delay);
}

void TaskPage::RefreasMission() {
    // The slots pop one after another, at 0.4, 0.5 and 0.6 s.
    for (int i = 0; i < 3; ++i) popSlot(i, 0.4f + 0.1f * static_cast<float>(i));
}

void TaskPage::Refresh() {
    if (DataManager::GetGameData().curlevel < kOpenLevel) return;
    const TimeInfo& ti = TimeManger::GetTimeInfo();
    // Picks up a scan that a pack interrupted, from the slot after the last claim. It does nothing
    // while a chain is running, which would otherwise claim from two places.
    if (!claiming_ && missionIndex <= 2 && ti.packetLv <= 2) checkMission();
    if (ti.packetLv >= TaskManager::kPacksPerDay) showClear();
}

// ---- claims

void TaskPage::taskBtnClick() {
    if (DataManager::GetGameData().curlevel < kOpenLevel) return;
    if (tabHook_) tabHook_();
    ticks = secondsLeftToday();
    // A fresh visit scans from the first slot, unlike Refresh, which goes on from where the scan
    // stopped.
    missionIndex = 0;
    if (TimeManger::GetTimeInfo().packetLv <= 2) checkMission();
}

void TaskPage::checkMission() {
    // The close button stays hidden while claims run; completeMission brings it back.
    show(closeBtn, false);
    claiming_ = true;
    while (missionIndex <= 2) {
        // The index moves on before the claim, so the next call starts at the following slot.
        const int i = missionIndex++;
        if (TaskManager::claimable(i)) {
            claimSlot(i);
            return;
        }
    }
    // No slot is left to claim, so the chain ends here, even when nothing was claimed.
    completeMission();
}

void TaskPage::claimSlot(int i) {
    play("challenge_complete");
    TaskManager::claim(i);
    const bool life = i == 2;
    // The life of the third slot is credited with the claim, in the same
    // commit; the icon's flight only shows it.
    if (life) Credit::add(DataManager::GetGameData().life, 1);
    // The player record joins the commit only when a life was added to it.
    TaskManager::SaveDay(life);

    Node* open = missBgs[static_cast<size_t>(i)];
    Node* done = completeBgs[static_cast<size_t>(i)];
    Node* gou = done ? done->findDeep("gou") : nullptr;
    // Drawn last among its siblings, the panel grows to 1.2 without being covered by them.
    if (open) open->setAsLastSibling();
    if (gou) {
        // The mark starts at triple size and invisible; claimShown shrinks and fades it in.
        gou->scale = {3, 3, 1};
        gou->color.a = 0;
    }
    if (open) {
        auto seq = engine::tw::sequence(open);
        // The panel waits 0.5 s, swells and settles by 0.9 s, then fades from 1.0 to 1.4 s.
        seq->appendInterval(0.5f)
            .append(engine::tw::scale(open, 1.2f, 0.2f))
            .append(engine::tw::scale(open, 1.f, 0.2f))
            .insert(1.0f, engine::tw::fade(open, 0, kFadeTime));
    }
    if (done) {
        // The finished panel fades in from 1.2 to 1.6 s, overlapping the end of the open panel's
        // fade.
        done->setActive(true);
        done->color.a = 0;
        engine::tw::sequence(done)->appendInterval(1.2f).append(
            engine::tw::fade(done, 1, kFadeTime));
    }
    invoke("claimShown", 1.4f, [this, open, gou] {
        if (open) {
            open->setActive(false);
            // Already hidden, the panel gets its opacity back for the next time it is shown.
            open->color.a = 1;
        }
        if (gou) {
            engine::tw::scale(gou, 1.f, 0.4f);
            engine::tw::fade(gou, 1, 0.4f);
        }
        ProgressGuang();
        const float n = static_cast<float>(TimeManger::GetTimeInfo().completeMissionNum);
        if (totalBar)
            engine::tw::fillAmount(
                totalBar, std::min(1.f, n / static_cast<float>(TaskManager::kClaimsPerDay)), 0.4f);
    });
    // The bar fills from 1.4 to 1.8 s, so the pack check comes after the player has seen it grow.
    invoke("packCheck", 2.2f, [this] {
        // showPasterPack has to be called first, as it is what grants the pack; testing the index
        // first would skip it after the third slot. A pack also stops the chain, and the pack's
        // callback resumes it through Refresh.
        if (showPasterPack() || missionIndex > 2)
            completeMission();
        else
            invoke("checkMission", 0.2f, [this] { checkMission(); });
    });
    if (life) add1Life();
}

void TaskPage::ProgressGuang() {
    const int n = TimeManger::GetTimeInfo().completeMissionNum;
    // The count already includes this claim, so the glow starts one step back: the first claim
    // moves it from -273 to about -232.
    Node* fx =
        GameEffects::place("Particals/ProgressBar01", part("tuizi"), {glowX(n - 1), kBarY, 0}, 1);
    if (!fx) return;
    auto w = fx->weak();
    auto seq = engine::tw::sequence(fx);
    seq->append(engine::tw::localMoveX(fx, glowX(n), 0.5f))
        .appendInterval(0.4f)
        .appendCallback([w] {
            if (Node* f = w.get()) f->destroy();
        });
}

void TaskPage::add1Life() {
    Node* scene = node()->parent();
    if (!lifeIcon_ || !scene) return;
    auto* img = lifeIcon_->get<engine::Image>();
    // The copy hangs under the scene because the icon's own panel fades out during the claim. With
    // a different parent, it needs the world position to start over the icon.
    Node* copy = scene->createChild("lifeFly");
    copy->size = lifeIcon_->size;
    if (img) copy->add<engine::Image>()->setPicture(img->picture());
    copy->setWorldPosition(lifeIcon_->worldPosition());
    copy->setActive(false);
    // The original stays hidden after its life has flown off, until completeMission shows it for
    // the new set.
    lifeIcon_->setActive(false);
    auto w = copy->weak();
    auto seq = engine::tw::sequence(copy);
    seq->appendInterval(0.5f)
        .appendCallback([w] {
            if (Node* c = w.get()) c->setActive(true);
        })
        .append(engine::tw::scale(copy, 1.5f, 0.2f))
        .join(engine::tw::localJump(copy, {-200, 590, 0}, 100, 1, 0.8f))
        .appendCallback([w] {
            if (Node* c = w.get()) c->destroy();
            // The main scene is looked up on landing, not at the start, since it may have gone in
            // between. The life shown is the current total.
            if (RewardHud* main = RewardHud::mainScene())
                main->RefreshLife(DataManager::GetGameData().life);
        });
}

bool TaskPage::showPasterPack() {
    // earnPack has already counted the pack when it returns, so asking again for the same claims
    // gives 0.
    const int level = TaskManager::earnPack();
    if (level == 0) return false;
    TimeManger::SetTimeInfo();
    CloudSdk::CloudEvent("Task_package_" + std::to_string(level), "level",
                         DataManager::GetGameData().curlevel);
    Node* icon = part("tuizi/dayBar/kabao" + std::to_string(level));
    Node* scene = node()->parent();
    // The pack can outlast this page, so its callback holds a weak handle and does nothing once
    // the page is gone.
    auto self = weakAs<TaskPage>();
    auto openPack = [self, scene, level, path = pasterReward] {
        if (!scene) return;
        PasterReward::open(
            scene, level,
            [self] {
                if (TaskPage* page = self.get()) page->Refresh();
            },
            path);
    };
    if (!icon) {
        openPack();
        return true;
    }
    // Two full turns of the pack's icon come first, and the pack opens when they end.
    auto spin = engine::tw::rotate(icon, icon->rotation + Vec3{0, 720, 0}, 0.8f);
    spin->onComplete(openPack);
    return true;
}

void TaskPage::completeMission() {
    const TimeInfo& ti = TimeManger::GetTimeInfo();
    // With missions still open, or the day's three packs earned, the same set stays and the page
    // can be closed.
    if (!TaskManager::allClaimed() || ti.packetLv >= TaskManager::kPacksPerDay) {
        show(closeBtn, true);
        claiming_ = false;
        return;
    }
    play("diary_complete");
    TaskManager::returnAll();
    for (int i = 0; i < TaskManager::kSlots; ++i) TaskManager::getTask();
    TaskManager::SaveDay(false);
    // Must run before the fades below, because it makes the panels opaque and hides the finished
    // ones.
    initData();
    show(lifeIcon_, true);
    for (size_t i = 0; i < 3; ++i) {
        Node* open = missBgs[i];
        Node* done = completeBgs[i];
        // The slots change over at 0.4, 0.6 and 0.8 s.
        const float t = 0.4f + 0.2f * static_cast<float>(i);
        if (open) {
            open->color.a = 0;
            engine::tw::sequence(open)->appendInterval(t).append(
                engine::tw::fade(open, 1, kFadeTime));
        }
        if (done) {
            // initData has just hidden this panel; it is shown again so that it can be seen
            // fading, 0.2 s after the open one starts to appear.
            done->setActive(true);
            done->color.a = 1;
            auto w = done->weak();
            engine::tw::sequence(done)
                ->appendInterval(t + 0.2f)
                .append(engine::tw::fade(done, 0, kFadeTime))
                .appendCallback([w] {
                    if (Node* d = w.get()) {
                        d->setActive(false);
                        d->color.a = 1;
                    }
                });
        }
        Node* at = open ? open : done;
        invoke("newSet" + std::to_string(i), t, [this, at, last = i == 2] {
            if (at) GameEffects::place("Particals/Particles", at->parent(), at->position, 1);
            show(closeBtn, true);
            // Only the last slot ends the claiming state, so Refresh cannot start a scan halfway
            // through the changeover.
            if (last) claiming_ = false;
        });
    }
}

// ---- change and close

void TaskPage::changeMiss(int slot) {
    if (busy() || dismissing()) return;
    if (slot < 0 || slot >= static_cast<int>(TaskManager::curTaskLists.size())) return;
    if (TaskManager::curTaskLists[static_cast<size_t>(slot)].finish) return;
    play("button");
    GameData& gd = DataManager::GetGameData();
    // The price is taken before the count rises: with 2 changes made this one costs 2250, and the
    // button then shows 3000.
    const int price = TaskManager::changePrice(changeCount);
    if (gd.coin < price) {
        if (RewardHud* main = RewardHud::mainScene()) main->ShowShop();
        dismiss();
        return;
    }
    TimeInfo& ti = TimeManger::GetTimeInfo();
    // The count stops at 4, where the price has reached its top of 3750.
    if (changeCount < TaskManager::kPriceRises) {
        ++changeCount;
        ti.changeCount = changeCount;
    }
    Node* open = missBgs[static_cast<size_t>(slot)];
    if (open)
        setText(open->find("btn/num"), Utils::FormatMoney(TaskManager::changePrice(changeCount)));
    // The check above made sure of enough coins, so the payment cannot take the balance below
    // zero.
    Credit::add(gd.coin, -price);
    if (RewardHud* main = RewardHud::mainScene()) main->RefreshCoin(gd.coin);
    TaskManager::replaceTask(slot);
    // The coins, the count of the day and the new mission in one commit.
    TaskManager::SaveDay(true);

    // The data already holds the new mission, but the slot shows the old one until initData runs
    // 0.3 s later; changing_ covers that gap.
    changing_ = true;
    Node* tuizi = part("tuizi");
    const Vec3 at = open ? open->position : Vec3{};
    GameEffects::place("Particals/lightMove", tuizi, at + Vec3{0, 10, -173}, 1);
    invoke("changed", 0.3f, [this, tuizi, at] {
        play("change");
        if (Node* fx = GameEffects::place("Particals/Particles", tuizi, at, 1)) {
            auto w = fx->weak();
            engine::tw::delayedCall(
                0.5f,
                [w] {
                    if (Node* f = w.get()) f->destroy();
                },
                fx);
        }
        initData();
        changing_ = false;
    });
}

void TaskPage::OnClose() {
    // Further taps are ignored, so the page is dismissed once.
    if (!tapOnce()) return;
    play("button");
    dismiss();
}
