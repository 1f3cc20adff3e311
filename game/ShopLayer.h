#pragma once
#include "features/FreeCoinsVideo.h"
#include "platform/Popup.h"
#include "platform/iCabkll.h"

// The coin shop of the game scene, opened when a booster costs more coins
// than the player has: free coins for a rewarded video ("videoClick"), paid
// through the reward popup over the level, and a close button ("close").
class ShopLayer : public Popup, public iCabkll {
  public:
    COMPONENT_TYPE(ShopLayer);
    ShopLayer();
    void awake() override;

    // Coins one watched video pays.
    static constexpr int kVideoCoins = FreeCoinsVideo::kCoins;
    FreeCoinsVideo video;
    // The price of the booster that sent the player here (0: none known).
    int price = 0;

    void close();
    void videoClick();
    void videoSuccess();
    void onCloseCallBack() override;
    void onCompleteCallBack() override;

  private:
    // The panel's message says where the coins stand now.
    void refreshMessage();
    bool paid_ = false;
    // A video was asked for and has not answered yet: further taps wait.
    bool videoPending_ = false;
};
