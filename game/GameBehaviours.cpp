/*
 * Makes the level scene's behaviour types known to the engine registry and then lets the level,
 * end-screen and grade drivers add their commands, so that one call sets up both the scene and its
 * remote control.
 */
#include "game/GameBehaviours.h"

#include "engine/Registry.h"
#include "game/AdBox.h"
#include "game/Card.h"
#include "game/EndScreenDriver.h"
#include "game/GameControl.h"
#include "game/GradeCtrl.h"
#include "game/GradeDriver.h"
#include "game/LevelDriver.h"
#include "game/LoseLayer.h"
#include "game/QuitLayer.h"
#include "game/QuitStreak.h"
#include "game/SceneMusic.h"
#include "game/SettingCtrl.h"
#include "game/ShopLayer.h"
#include "game/WinLayer.h"

void registerGameBehaviours() {
    engine::Registry::add<GameControl, Card, GradeCtrl, AdBox, ShopLayer, WinLayer, LoseLayer,
                          QuitLayer, QuitStreak, SettingCtrl, SceneMusic>();
    LevelDriver::registerCommands();
    EndScreenDriver::registerCommands();
    GradeDriver::registerCommands();
}
