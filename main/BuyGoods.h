#pragma once
#include "features/FreeCoinsVideo.h"
#include "platform/Popup.h"
#include "platform/iCabkll.h"

// The coin shop on the main scene's shop page: free coins for a rewarded
// video ("videoClick"), paid through the reward popup over the main scene.
class BuyGoods : public Popup, public iCabkll {
  public:
    COMPONENT_TYPE(BuyGoods);
    BuyGoods();

    FreeCoinsVideo video;

    void videoClick();
    void videoSuccess();
    void onCloseCallBack() override;
    void onCompleteCallBack() override;

  private:
    // A video was asked for and has not answered yet: further taps wait.
    bool videoPending_ = false;
};
