/*
 * Passes the behaviour types to engine::Registry in a single call. Popup itself is not in the
 * list, as it is the base that concrete popups such as HowTo extend.
 */
#include "platform/PlatformBehaviours.h"

#include "engine/Registry.h"
#include "platform/AdBtnCtrl.h"
#include "platform/AutoDestroy.h"
#include "platform/CloudSdk.h"
#include "platform/HowTo.h"
#include "platform/MonoStub.h"
#include "platform/RateLayer.h"
#include "platform/SignInDialog.h"
#include "platform/SocialLoginMgr.h"
#include "platform/Toast.h"

void registerPlatformBehaviours() {
    engine::Registry::add<AutoDestroy, Toast, MonoStub, CloudSdk, RateLayer, HowTo, SocialLoginMgr,
                          SignInDialog, AdBtnCtrl>();
}
