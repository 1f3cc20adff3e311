#pragma once
#include "engine/Weak.h"

// Implemented by every screen that offers a rewarded video. The video adapter
// holds the asking screen through weakCabkll(), so a screen destroyed while its
// video plays is simply not called.
class iCabkll {
  public:
    virtual ~iCabkll() = default;

    // The video ended without its reward (closed early, or it failed to show).
    virtual void onCloseCallBack() = 0;
    // The reward has been earned.
    virtual void onCompleteCallBack() = 0;

    engine::Weak<iCabkll> weakCabkll() { return engine::Weak<iCabkll>(this, life_.watch()); }

  private:
    engine::LifeToken life_;
};
