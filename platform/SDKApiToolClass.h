#pragma once
#include <memory>

class iCabkll;

// What screens call for rewarded videos, and the start of every platform
// adapter (once per process, from the start scene).
class SDKApiToolClass {
  public:
    static SDKApiToolClass* getInstance();

    // AdsSDK, then the attribution service, the social sign-in and the
    // statistics service.
    void initAdSDK();
    bool isRewardedAds();
    // Shows a video for the screen, or logs and shows the no-video toast
    // (the screen then gets no callback at all).
    void showRewardedAds(iCabkll* cabkll);

    // Drops the instance (tests).
    static void reset();

  private:
    static inline std::unique_ptr<SDKApiToolClass> _instance;
};
