#include "platform/PlatformBehaviours.h"

#include "engine/Registry.h"
#include "platform/AutoDestroy.h"
#include "platform/CloudSdk.h"
#include "platform/MonoStub.h"
#include "platform/Toast.h"

void registerPlatformBehaviours() {
    engine::Registry::add<AutoDestroy>("AutoDestroy");
    engine::Registry::add<Toast>("Toast");
    engine::Registry::add<MonoStub>("MonoStub");
    engine::Registry::add<CloudSdk>("CloudSdk");
}
