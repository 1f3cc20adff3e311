#pragma once
#include "game/ResultLayer.h"

// The lose screen after giving a level up: pays the coins earned so far,
// offers one video for 200 more, and its claim button returns to the main
// scene. The level is not advanced.
class LoseLayer : public ResultLayer {
  public:
    COMPONENT_TYPE(LoseLayer);
    LoseLayer();

    static constexpr int kStarCoins = 50;
    static constexpr int kVideoCoins = 200;
    static constexpr int kVideoFlights = 5;

    void setLoseData(int star, int matches);
    void retry();
    void adsClick();
    void onCompleteCallBack() override;
    void onCloseCallBack() override {}
    void freeCoin() override;
};
