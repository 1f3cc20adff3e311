#include "game/GameBehaviours.h"

#include "engine/Registry.h"
#include "game/Card.h"
#include "game/GameControl.h"
#include "game/LevelDriver.h"

void registerGameBehaviours() {
    engine::Registry::add<GameControl>("GameControl");
    engine::Registry::add<Card>("Card");
    LevelDriver::registerCommands();
}
