/*
 * Makes the start and main scene behaviours known to the engine's registry through a single call,
 * which also adds the main scene's part to the automation driver's state and passes on to the
 * club's own registration.
 */
#include "main/MainBehaviours.h"

#include "club/ClubBehaviours.h"
#include "engine/Registry.h"
#include "main/BuyGoods.h"
#include "main/ChestPulse.h"
#include "main/LevelScroll.h"
#include "main/MainDriver.h"
#include "main/MainPage.h"
#include "main/MainScene.h"
#include "main/PageView.h"
#include "main/ShopScroll.h"
#include "main/StarReward.h"
#include "main/StartScene.h"
#include "main/StreakTimer.h"
#include "main/WinStreak.h"

void registerMainBehaviours() {
    engine::Registry::add<StartScene, MainScene, PageView, ShopScroll, MainPage, LevelScroll,
                          StreakTimer, StarReward, WinStreak, ChestPulse, BuyGoods>();
    MainDriver::registerCommands();
    registerClubBehaviours();
}
