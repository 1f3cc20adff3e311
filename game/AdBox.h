#pragma once
#include "engine/Behaviour.h"
#include "platform/iCabkll.h"

// The video box of a level (the scene object "adbox"): once offered, a tap
// asks for a rewarded video, and a video watched to its end brings three
// more stock cards. A video closed early leaves the box to be tapped again.
class AdBox : public engine::Behaviour, public iCabkll {
  public:
    COMPONENT_TYPE(AdBox);
    void awake() override;
    void onDestroy() override;

    void Click();
    void onCompleteCallBack() override;
    void onCloseCallBack() override;
    void SuccessCal();
};
