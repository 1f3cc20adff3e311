#pragma once
#include "engine/Behaviour.h"
#include "platform/iCabkll.h"

// The coin shop of the game scene, opened when a booster costs more coins
// than the player has: free coins for a rewarded video, and a close button.
class ShopLayer : public engine::Behaviour, public iCabkll {
  public:
    COMPONENT_TYPE(ShopLayer);
    void awake() override;

    // Coins one watched video pays.
    static constexpr int kVideoCoins = 1000;

    void close();
    void videoClick();
    void videoSuccess();
    void onCloseCallBack() override;
    void onCompleteCallBack() override;
};
