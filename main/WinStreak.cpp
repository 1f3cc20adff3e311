/*
 * Shows a win streak as a seven-step bar with a column of marks scrolled to the last one reached,
 * and holds the static calls that start a streak. showAfterWin and openOnEnter save a new streak
 * to TimeInfo and tell the StreakTimer before they open the popup, which reads winCount from there
 * in InitUi. openMoving sets isMove right after creation; it has to be set before start runs,
 * because InitUi decides there whether the last step is drawn or animated.
 */
#include "main/WinStreak.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Templates.h"
#include "engine/Tweens.h"
#include "main/StreakTimer.h"
#include "platform/AudioManger.h"
#include "platform/GameEffects.h"
#include "state/ConstValue.h"
#include "state/TimeManger.h"

using engine::Node;

namespace {

Node* mainSceneRoot() {
    return engine::Engine::instance().scene();
}

StreakTimer* streakButton() {
    Node* root = mainSceneRoot();
    return root ? root->getInChildren<StreakTimer>() : nullptr;
}

}  // namespace

int WinStreak::markOfStep(int step) {
    switch (step) {
        case 1:
            return 0;
        case 3:
            return 1;
        case 6:
            return 2;
        case 7:
            return 3;
        default:
            return -1;
    }
}

WinStreak::WinStreak() {
    onButton("GoClick", [this] { GoClick(); });
    onButton("CloseClick", [this] { CloseClick(); });
}

void WinStreak::configure(const nlohmann::json& d) {
    Popup::configure(d);
    // Entries that are not strings or go beyond the four marks are skipped, and a face that is not
    // given keeps its value.
    if (auto it = d.find("itemSps"); it != d.end() && it->is_array())
        for (size_t k = 0; k < itemSps.size() && k < it->size(); ++k)
            if ((*it)[k].is_string()) itemSps[k] = (*it)[k].get<std::string>();
}

void WinStreak::awake() {
    Popup::awake();
    fitNarrowScreen();
    for (int k = 0; k < kSteps; ++k) {
        dots[static_cast<size_t>(k)] = part("bg/dots/dot" + std::to_string(k));
        if (Node* d = dots[static_cast<size_t>(k)]) d->setActive(false);
    }
    for (size_t k = 0; k < rewards.size(); ++k)
        rewards[k] = part("bg/window/column/reward" + std::to_string(k));
    if (Node* bar = part("bg/bar/fill")) barImage = bar->get<engine::Image>();
    popScale("bg", 0);
}

void WinStreak::start() {
    InitUi();
}

void WinStreak::SetMove(std::function<void()> cb) {
    setCallBack(std::move(cb));
    isMove = true;
}

Node* WinStreak::column() const {
    return node()->find("bg/window/column");
}

// With winCount 3 and isMove set, n is 2: the bar starts at 2/7 with dots 1 and 2 lit, and
// StepForward plays step 3. A new streak has winCount 0, so n becomes -1; the fill is clamped to
// 0, the loop draws nothing and StepForward stops at step 0.
void WinStreak::InitUi() {
    winCount = std::min(TimeManger::GetTimeInfo().winCount, kSteps);
    int n = winCount;
    if (isMove) n -= 1;  // the state before the last win, then the win animates
    if (barImage) barImage->fillAmount = std::max(0.f, static_cast<float>(n) / kSteps);
    for (int step = 1; step <= n; ++step) drawStep(step);
    shown_ = n;
    if (isMove) StepForward();
}

void WinStreak::drawStep(int step) {
    lightDot(step);
    const int mark = markOfStep(step);
    if (mark < 0) return;
    lightMark(mark);
    // InitUi draws the steps in rising order, so the last marked step decides where the column
    // rests: after step 5 that is mark 1, from step 3, at -160.
    if (Node* col = column()) col->position.y = columnY(mark);
}

void WinStreak::lightDot(int step) {
    Node* dot = step >= 1 && step <= kSteps ? dots[static_cast<size_t>(step - 1)] : nullptr;
    if (!dot) return;
    dot->setActive(true);
    const int mark = markOfStep(step);
    if (mark >= 0)
        if (auto* img = dot->get<engine::Image>())
            img->setPicture(itemSps[static_cast<size_t>(mark)]);
}

void WinStreak::lightMark(int mark) {
    if (Node* m = rewards[static_cast<size_t>(mark)])
        if (auto* img = m->get<engine::Image>())
            img->setPicture(itemSps[static_cast<size_t>(mark)]);
}

// Waits 1 s, fills the bar to n/7 in 0.5 s, then lights the dot. Steps 1, 3, 6 and 7 also scroll
// the column for 0.5 s, and their mark changes its face on arrival.
void WinStreak::StepForward() {
    const int n = shown_ + 1;
    shown_ = n;
    if (n < 1 || n > kSteps) return;  // a streak that has just opened: nothing lights
    auto seq = engine::tw::sequence(node());
    seq->appendInterval(1.f);
    if (barImage)
        seq->append(engine::tw::fillAmount(barImage, static_cast<float>(n) / kSteps, 0.5f));
    seq->appendCallback([this, n] {
        Node* dot = dots[static_cast<size_t>(n - 1)];
        if (dot) GameEffects::place("Particals/glow1", dot->parent(), dot->position, 1);
        play("streaks1");
        lightDot(n);
        const int mark = markOfStep(n);
        Node* col = column();
        if (mark < 0 || !col) return;
        auto scroll = engine::tw::localMoveY(col, columnY(mark), 0.5f);
        scroll->onComplete([this, mark] {
            if (Node* m = rewards[static_cast<size_t>(mark)])
                GameEffects::place("Particals/glow1", m->parent(), m->position, 1);
            lightMark(mark);
        });
    });
}

void WinStreak::update(float) {
    // The column shows one mark at a time: the others fade with their distance
    // from the window.
    Node* col = column();
    if (!col) return;
    for (size_t k = 0; k < rewards.size(); ++k)
        if (Node* m = rewards[k]) {
            // A mark at height 160 is opaque with the column at -160, half faded when 80 away and
            // invisible from 160 on.
            const float d = std::fabs(col->position.y + m->position.y) / 160.f;
            m->color.a = std::clamp(1.f - d, 0.f, 1.f);
        }
}

void WinStreak::GoClick() {
    if (!tapOnce()) return;
    play("button");
    dismiss();
}

void WinStreak::CloseClick() {
    if (!tapOnce()) return;
    play("button");
    dismiss();
}

// ---- opening a streak

WinStreak* WinStreak::open() {
    Node* root = mainSceneRoot();
    Node* n = root ? engine::Templates::instantiate(std::string(kTemplate), root) : nullptr;
    WinStreak* w = n ? n->get<WinStreak>() : nullptr;
    if (!w) {
        engine::Log::write("win streak popup missing: " + std::string(kTemplate));
        // A template without the component is removed again, so no popup stays that nothing
        // controls; the caller gets null.
        if (n) n->destroy();
    }
    return w;
}

WinStreak* WinStreak::openMoving(std::function<void()> cb) {
    WinStreak* w = open();
    if (w) w->SetMove(std::move(cb));
    return w;
}

// A count of 7 still opens the popup, so the win that completes the streak is shown, while 8 or
// more returns false. When the result is false, cb is dropped and will not run.
bool WinStreak::showAfterWin(int c, std::function<void()> cb) {
    if (c <= ConstValue::OpenStreakLv) return false;
    TimeInfo& ti = TimeManger::GetTimeInfo();
    if (ti.winCount < 0) {
        play("showpack");
        ti.winStreakTime = engine::Clock::timestamp();
        ti.winCount = 0;
        TimeManger::SetTimeInfo();
        // show reads winStreakTime, so the new start must be stored before this call.
        if (StreakTimer* t = streakButton()) t->show();
    } else if (ti.winCount > kSteps) {
        return false;
    }
    // Without its popup the map goes on by itself.
    return openMoving(std::move(cb)) != nullptr;
}

bool WinStreak::openOnEnter(int curLevel) {
    TimeInfo& ti = TimeManger::GetTimeInfo();
    if (curLevel <= ConstValue::OpenStreakLv || ti.winCount >= 0) return false;
    play("showpack");
    // winStreakTime is left alone, so no window starts here. showAfterWin does not add one while
    // this streak runs, as it starts a window only when winCount is negative.
    ti.winCount = 0;
    TimeManger::SetTimeInfo();
    if (StreakTimer* t = streakButton()) t->showNoCountdown();
    return open() != nullptr;
}
