#pragma once
#include "platform/Popup.h"
#include "platform/iCabkll.h"

// The video box of a level (the scene object "adbox"): once offered, a tap
// asks for a rewarded video, and a video watched to its end brings three
// more stock cards. A video closed early leaves the box to be tapped again.
// The scene binds "Click" to the box's own button.
class AdBox : public Popup, public iCabkll {
  public:
    COMPONENT_TYPE(AdBox);
    AdBox();
    void onDestroy() override;

    void Click();
    void onCompleteCallBack() override;
    void onCloseCallBack() override;
    void SuccessCal();
};
