/*
 * Gives screens one shared object, made on first use, that passes rewarded-video calls on to
 * AdsSDK and starts the platform services.
 */
#include "platform/SDKApiToolClass.h"

#include "engine/Log.h"
#include "platform/AdsSDK.h"
#include "platform/AttributionSdk.h"
#include "platform/StatsSdk.h"
#include "platform/Utils.h"

SDKApiToolClass* SDKApiToolClass::getInstance() {
    if (!_instance) _instance = std::make_unique<SDKApiToolClass>();
    return _instance.get();
}

void SDKApiToolClass::reset() {
    // Pointers obtained from getInstance() dangle after this; the next call makes a new object.
    _instance.reset();
}

void SDKApiToolClass::initAdSDK() {
    AdsSDK::getInstance()->initSDK();
    AttributionSdk::initAttribution();
    // In this order: the social sign-in's start belongs between these two.
    StatsSdk::Init();
}

bool SDKApiToolClass::isRewardedAds() {
    return AdsSDK::getInstance()->isRewardedVideo();
}

void SDKApiToolClass::showRewardedAds(iCabkll* cabkll) {
    // Callers need not ask isRewardedAds() first, since availability is tested here.
    if (isRewardedAds()) {
        AdsSDK::getInstance()->showRewardedVideo(cabkll);
        return;
    }
    engine::Log::write("没有加载到视频");
    Utils::showNoVideo();
}
