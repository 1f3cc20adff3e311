#pragma once
#include "platform/Popup.h"
#include "platform/iCabkll.h"

// The coin shop of the game scene, opened when a booster costs more coins
// than the player has: free coins for a rewarded video ("videoClick"), and a
// close button ("close").
class ShopLayer : public Popup, public iCabkll {
  public:
    COMPONENT_TYPE(ShopLayer);
    ShopLayer();
    void awake() override;

    // Coins one watched video pays.
    static constexpr int kVideoCoins = 1000;

    void close();
    void videoClick();
    void videoSuccess();
    void onCloseCallBack() override;
    void onCompleteCallBack() override;
};
