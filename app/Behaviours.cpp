#include "app/Behaviours.h"

#include "game/GameBehaviours.h"
#include "main/MainBehaviours.h"
#include "platform/PlatformBehaviours.h"

void registerBehaviours() {
    registerPlatformBehaviours();
    registerMainBehaviours();
    registerGameBehaviours();
}
