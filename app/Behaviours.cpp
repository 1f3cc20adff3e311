#include "app/Behaviours.h"

#include "game/GameBehaviours.h"
#include "main/MainBehaviours.h"

void registerBehaviours() {
    registerMainBehaviours();
    registerGameBehaviours();
}
