#include "main/WinStreak.h"

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Templates.h"
#include "main/StreakTimer.h"
#include "platform/AudioManger.h"
#include "state/ConstValue.h"
#include "state/TimeManger.h"

namespace {

engine::Node* mainSceneRoot() {
    return engine::Engine::instance().scene();
}

StreakTimer* streakButton() {
    engine::Node* root = mainSceneRoot();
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

engine::Node* WinStreak::open() {
    engine::Node* root = mainSceneRoot();
    if (!root) return nullptr;
    return engine::Templates::instantiate(std::string(kTemplate), root);
}

engine::Node* WinStreak::openMoving(std::function<void()> cb) {
    engine::Node* n = open();
    (void)cb;
    return n;
}

bool WinStreak::showAfterWin(int c, std::function<void()> cb) {
    if (c <= ConstValue::OpenStreakLv) return false;
    TimeInfo& ti = TimeManger::GetTimeInfo();
    if (ti.winCount < 0) {
        AudioManger::getInstance()->PlaySound("showpack", 0);
        ti.winStreakTime = engine::Clock::timestamp();
        ti.winCount = 0;
        TimeManger::SetTimeInfo();
        if (StreakTimer* t = streakButton()) t->show();
    } else if (ti.winCount > kSteps) {
        return false;
    }
    if (!openMoving(std::move(cb))) {
        engine::Log::write("win streak popup missing: " + std::string(kTemplate));
        return false;
    }
    return true;
}

bool WinStreak::openOnEnter(int curLevel) {
    TimeInfo& ti = TimeManger::GetTimeInfo();
    if (curLevel <= ConstValue::OpenStreakLv || ti.winCount >= 0) return false;
    AudioManger::getInstance()->PlaySound("showpack", 0);
    ti.winCount = 0;
    TimeManger::SetTimeInfo();
    if (StreakTimer* t = streakButton()) t->showNoCountdown();
    return open() != nullptr;
}
