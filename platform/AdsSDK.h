#pragma once
#include <memory>
#include <string>

#include "engine/Weak.h"
#include "services/VideoNetwork.h"

class iCabkll;

// The adapter between the game and the rewarded-video network: starts it,
// asks it for videos and turns its events into the asking screen's callbacks.
class AdsSDK {
  public:
    static AdsSDK* getInstance();

    // Starts the network with the build's app key and the "rewardedvideo"
    // unit, subscribes the event handlers and validates the integration.
    void initSDK();
    void setRewardedVideoAdEvents();
    bool isRewardedVideo();
    // Remembers the screen (without owning it), then asks for the video.
    void showRewardedVideo(iCabkll* cabkll);

    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClickedEvent(const VideoNetwork::Placement& placement);
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdRewardedEvent(const VideoNetwork::Placement& placement);
    void RewardedVideoAdShowFailedEvent(const VideoNetwork::Error& error);
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();

    // The screen that asked for the last video, while it exists.
    iCabkll* cabkll() const { return _cabkll.get(); }

    // Drops the instance (tests).
    static void reset();

  private:
    // Calls the held screen's onCloseCallBack once if its video gave no reward.
    void endWithoutReward();

    static inline std::unique_ptr<AdsSDK> _instance;
    engine::Weak<iCabkll> _cabkll;
    // A show was asked for and has neither rewarded nor ended yet.
    bool _pending = false;
};
