#include "main/MainBehaviours.h"

#include "engine/Registry.h"
#include "main/StartScene.h"
#include "main/StreakTimer.h"

void registerMainBehaviours() {
    engine::Registry::add<StartScene, StreakTimer>();
}
