#include "game/GameBehaviours.h"

#include "engine/Registry.h"
#include "game/AdBox.h"
#include "game/Card.h"
#include "game/GameControl.h"
#include "game/GradeCtrl.h"
#include "game/GradeDriver.h"
#include "game/LevelDriver.h"
#include "game/ShopLayer.h"

void registerGameBehaviours() {
    engine::Registry::add<GameControl>("GameControl");
    engine::Registry::add<Card>("Card");
    engine::Registry::add<GradeCtrl>("GradeCtrl");
    engine::Registry::add<AdBox>("AdBox");
    engine::Registry::add<ShopLayer>("ShopLayer");
    LevelDriver::registerCommands();
    GradeDriver::registerCommands();
}
