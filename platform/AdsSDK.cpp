#include "platform/AdsSDK.h"

#include "engine/Log.h"
#include "platform/iCabkll.h"

AdsSDK* AdsSDK::getInstance() {
    if (!_instance) _instance = std::make_unique<AdsSDK>();
    return _instance.get();
}

void AdsSDK::reset() {
    _instance.reset();
}

void AdsSDK::initSDK() {
    VideoNetwork::init(VideoNetwork::buildAppKey(), {VideoNetwork::kRewardedVideoUnit});
    setRewardedVideoAdEvents();
    VideoNetwork::validateIntegration();
}

void AdsSDK::setRewardedVideoAdEvents() {
    // Through getInstance(): the handlers outlive a reset instance.
    VideoNetwork::Handlers h;
    h.opened = [] { getInstance()->RewardedVideoAdOpenedEvent(); };
    h.clicked = [](const VideoNetwork::Placement& p) {
        getInstance()->RewardedVideoAdClickedEvent(p);
    };
    h.closed = [] { getInstance()->RewardedVideoAdClosedEvent(); };
    h.availabilityChanged = [](bool available) {
        getInstance()->RewardedVideoAvailabilityChangedEvent(available);
    };
    h.rewarded = [](const VideoNetwork::Placement& p) {
        getInstance()->RewardedVideoAdRewardedEvent(p);
    };
    h.showFailed = [](const VideoNetwork::Error& e) {
        getInstance()->RewardedVideoAdShowFailedEvent(e);
    };
    h.started = [] { getInstance()->RewardedVideoAdStartedEvent(); };
    h.ended = [] { getInstance()->RewardedVideoAdEndedEvent(); };
    VideoNetwork::setHandlers(std::move(h));
}

bool AdsSDK::isRewardedVideo() {
    return VideoNetwork::isRewardedVideoAvailable();
}

void AdsSDK::showRewardedVideo(iCabkll* cabkll) {
    _cabkll = cabkll ? cabkll->weakCabkll() : engine::Weak<iCabkll>();
    _pending = true;
    VideoNetwork::showRewardedVideo();
}

void AdsSDK::RewardedVideoAdRewardedEvent(const VideoNetwork::Placement& /*placement*/) {
    _pending = false;
    if (iCabkll* c = _cabkll.get()) {
        c->onCompleteCallBack();
        engine::Log::write("回调视频");
    }
}

// A video that ends without its reward calls onCloseCallBack, once, on the
// screen that asked for it: closed before the end, or failed to show. Screens
// use it to drop what they held for the reward (the garden's pending
// speed-up), so an abandoned video never pays out later as something else.
// A rewarded video's close calls nothing more, and the no-video path of
// SDKApiToolClass::showRewardedAds calls nothing at all.
void AdsSDK::endWithoutReward() {
    if (!_pending) return;
    _pending = false;
    if (iCabkll* c = _cabkll.get()) c->onCloseCallBack();
}

void AdsSDK::RewardedVideoAdClosedEvent() {
    endWithoutReward();
}

void AdsSDK::RewardedVideoAdShowFailedEvent(const VideoNetwork::Error& /*error*/) {
    endWithoutReward();
}

void AdsSDK::RewardedVideoAdOpenedEvent() {}
void AdsSDK::RewardedVideoAdClickedEvent(const VideoNetwork::Placement& /*placement*/) {}
void AdsSDK::RewardedVideoAvailabilityChangedEvent(bool /*available*/) {}
void AdsSDK::RewardedVideoAdStartedEvent() {}
void AdsSDK::RewardedVideoAdEndedEvent() {}
