/*
 * Gathers the behaviour registrations of four areas of the game into one call, made by
 * App::setup().
 */
#include "app/Behaviours.h"

#include "features/FeatureBehaviours.h"
#include "game/GameBehaviours.h"
#include "main/MainBehaviours.h"
#include "platform/PlatformBehaviours.h"

void registerBehaviours() {
    registerPlatformBehaviours();
    registerFeatureBehaviours();
    registerMainBehaviours();
    registerGameBehaviours();
}
