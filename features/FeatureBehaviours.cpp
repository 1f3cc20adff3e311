/*
 * Makes the behaviour types of these features known to the engine's registry, then lets the two
 * feature drivers add themselves to the engine's driver.
 */
#include "features/FeatureBehaviours.h"

#include "engine/Registry.h"
#include "features/BoxReward.h"
#include "features/DailyDriver.h"
#include "features/HarvestLayer.h"
#include "features/HarvestTimer.h"
#include "features/MyReward.h"
#include "features/PasterDriver.h"
#include "features/PasterLayer.h"
#include "features/PasterPage.h"
#include "features/PasterReward.h"
#include "features/RecoveryLayer.h"
#include "features/StartPasterPack.h"
#include "features/TaskPage.h"
#include "features/WelcomeBack.h"

void registerFeatureBehaviours() {
    engine::Registry::add<MyReward, BoxReward, WelcomeBack, PasterPage, PasterLayer, PasterReward,
                          StartPasterPack, RecoveryLayer, HarvestLayer, HarvestTimer, TaskPage>();
    PasterDriver::registerCommands();
    // Hands over a callback; the garden and mission records are read when that callback runs.
    DailyDriver::registerCommands();
}
