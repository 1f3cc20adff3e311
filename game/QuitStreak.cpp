/*
 * Shows the give-up prompt for a running streak; giving up shortens and saves the streak before
 * GiveUp::leaveLevel is called, while closing leaves it untouched.
 */
#include "game/QuitStreak.h"

#include "engine/JsonUtil.h"
#include "game/GiveUp.h"
#include "platform/AudioManger.h"
#include "state/TimeManger.h"

QuitStreak::QuitStreak() {
    onButton("continueClick", [this] { continueClick(); });
    onButton("closeClick", [this] { closeClick(); });
}

void QuitStreak::configure(const nlohmann::json& d) {
    Popup::configure(d);
    loseLayerTemplate = engine::jstr(d, "loseLayerTemplate", loseLayerTemplate);
}

void QuitStreak::awake() {
    Popup::awake();
    fitNarrowScreen();
    popScale("bg", 0);
    popScale("bg/continueBtn", 0.2f);
    popScale("bg/adsBtn", 0.1f);
}

// Up to 7 wins the streak loses two, never going below 0: 1 gives 0, 5 gives 3, 7 gives 5. Longer
// ones drop to 5, so 12 also gives 5.
int QuitStreak::cutStreak(int winCount) {
    if (winCount < 2) return 0;
    if (winCount <= 7) return winCount - 2;
    return 5;
}

void QuitStreak::continueClick() {
    // Must come before the cut: a second pass would shorten the streak again, from 7 to 5 to 3.
    if (!tapOnce()) return;
    AudioManger::getInstance()->PlaySound("button", 0);
    TimeInfo& ti = TimeManger::GetTimeInfo();
    ti.winCount = cutStreak(ti.winCount);
    TimeManger::SetTimeInfo();
    GiveUp::leaveLevel(loseLayerTemplate);
}

void QuitStreak::closeClick() {
    AudioManger::getInstance()->PlaySound("button", 0);
    dismiss();
}
