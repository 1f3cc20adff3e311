#include "main/MainBehaviours.h"

#include "engine/Registry.h"
#include "main/ChestPulse.h"
#include "main/StarReward.h"
#include "main/StartScene.h"
#include "main/StreakTimer.h"
#include "main/WinStreak.h"

void registerMainBehaviours() {
    engine::Registry::add<StartScene, StreakTimer, StarReward, WinStreak, ChestPulse>();
}
