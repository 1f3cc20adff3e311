#include "main/MainBehaviours.h"

#include "engine/Registry.h"
#include "main/StartScene.h"

void registerMainBehaviours() {
    engine::Registry::add<StartScene>();
}
