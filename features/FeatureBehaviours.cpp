#include "features/FeatureBehaviours.h"

#include "engine/Registry.h"
#include "features/BoxReward.h"
#include "features/MyReward.h"
#include "features/WelcomeBack.h"

void registerFeatureBehaviours() {
    engine::Registry::add<MyReward, BoxReward, WelcomeBack>();
}
