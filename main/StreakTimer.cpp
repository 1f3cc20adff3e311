/*
 * Drives a button whose text counts down the time left of a 259200-second window. The state lives
 * in the shared TimeInfo, where a winCount below 0 means no streak and a winStreakTime of -1 means
 * no window. awake picks the display from it and show starts the repeating tick. Once the window
 * is over, show or tick calls endStreak, which clears both values and saves them.
 */
#include "main/StreakTimer.h"

#include <cstdio>

#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "main/WinStreak.h"
#include "platform/AudioManger.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"

namespace {

std::string twoFields(int64_t a, const char* unitA, int64_t b, const char* unitB) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld%s %02lld%s", static_cast<long long>(a), unitA,
                  static_cast<long long>(b), unitB);
    return buf;
}

}  // namespace

// The comparisons are strict, so the borders use the smaller units: 86400 gives "24h 00m" and 3600
// gives "60m 00s". What is left below the second unit is dropped, so 100000 gives "01d 03h".
std::string StreakTimer::formatTime(int64_t s) {
    if (s < 0) s = 0;
    if (s > 86400) return twoFields(s / 86400, "d", s % 86400 / 3600, "h");
    if (s > 3600) return twoFields(s / 3600, "h", s % 3600 / 60, "m");
    return twoFields(s / 60, "m", s % 60, "s");
}

void StreakTimer::awake() {
    if (engine::Node* t = node()->find("timeTxt")) timeTxt = t->get<engine::Text>();
    if (auto* b = node()->get<engine::Button>()) b->setOnClick([this] { OnClick(); });

    // A streak opened in an earlier visit shows again, its countdown resumed.
    const TimeInfo& ti = TimeManger::GetTimeInfo();
    const bool running =
        ti.winCount >= 0 && DataManager::GetGameData().curlevel > ConstValue::OpenStreakLv;
    node()->setActive(running);
    if (!running) return;
    if (ti.winStreakTime >= 0)
        show();
    else
        showNoCountdown();
}

void StreakTimer::showNoCountdown() {
    cancelInvoke("tick");
    node()->setActive(true);
    if (timeTxt) timeTxt->text = "Streak";
}

void StreakTimer::show() {
    TimeInfo& ti = TimeManger::GetTimeInfo();
    // show may be called while a countdown runs; the old one goes first so that a single repeating
    // call remains.
    cancelInvoke("tick");
    if (ti.winStreakTime == -1) {
        ti.winCount = -1;
        node()->setActive(false);
        return;
    }
    const int64_t elapsed = engine::Clock::timestamp() - ti.winStreakTime;
    if (elapsed >= COUNT_TIME) {
        // The window ran out while the player was away: the streak is over.
        endStreak();
        return;
    }
    if (elapsed < 0) {
        // The clock went back past the start: no window can be trusted.
        ti.winStreakTime = -1;
        TimeManger::SetTimeInfo();
        node()->setActive(false);
        return;
    }
    node()->setActive(true);
    totalTime = static_cast<int>(COUNT_TIME - elapsed);
    tick();
    // The first tick can already end the streak and hide the node, and then no repeating call may
    // start.
    if (node()->activeSelf()) invokeRepeating("tick", 1.f, 1.f, [this] { tick(); });
}

void StreakTimer::tick() {
    const TimeInfo& ti = TimeManger::GetTimeInfo();
    // Taken from the clock each time instead of counted down, so late or missed ticks do not make
    // it drift.
    totalTime = static_cast<int>(COUNT_TIME + ti.winStreakTime - engine::Clock::timestamp());
    if (timeTxt) timeTxt->text = formatTime(totalTime);
    if (totalTime <= 0) endStreak();
}

void StreakTimer::endStreak() {
    cancelInvoke("tick");
    TimeInfo& ti = TimeManger::GetTimeInfo();
    ti.winStreakTime = -1;
    ti.winCount = -1;
    TimeManger::SetTimeInfo();
    node()->setActive(false);
}

void StreakTimer::OnClick() {
    AudioManger::getInstance()->PlaySound("button", 0);
    WinStreak::open();
}
