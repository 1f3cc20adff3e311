#pragma once
#include <string>

#include "engine/Math.h"
#include "platform/Popup.h"
#include "platform/iCabkll.h"

namespace engine {
class Button;
class Node;
class Skeleton;
class Text;
}  // namespace engine

// What the win and the lose screen share: the four amounts, the chest, the
// claim button that opens the chest and leaves for the main scene, and the
// video button that pays extra coins once with a flight of coins. The
// template binds each screen's handlers to "bg/claimBtn" and "bg/adBtn".
class ResultLayer : public Popup, public iCabkll {
  public:
    void awake() override;

    engine::Text* TextMatch = nullptr;
    engine::Text* TextStar = nullptr;
    engine::Text* TextClear = nullptr;
    engine::Text* TextTotal = nullptr;
    // The video's coins get a row of their own, so the rows add up to the
    // total after it too.
    engine::Text* TextVideo = nullptr;
    int total = 0;
    engine::Button* adBtn = nullptr;
    engine::Button* claimBtn = nullptr;

    // The chest at "bg/box1/boxAni".
    engine::Skeleton* chest() const { return chest_; }
    // The total as the screen shows it (raised by each landing video coin).
    int shownTotal() const { return shownTotal_; }
    // A video has paid out (or is about to): the video button is done.
    bool videoPaid() const { return videoPaid_; }

    // Where the video coins start and land, in screen coordinates.
    static constexpr engine::Vec3 kCoinFrom{155, -426, 0};
    static constexpr engine::Vec3 kCoinTo{265, -265, 0};

  protected:
    void showAmounts(int matches, int stars, int clear);
    // The video button: "button", the video, then the click event.
    void askVideo(const std::string& clickEvent);
    // A watched video pays after 0.1 s, once.
    void videoWatched();
    virtual void freeCoin() = 0;
    // Credits and saves `coins` at once, hides the video button, slides the
    // claim button to the middle and flies `flights` coins into the total.
    void payVideo(const std::string& successEvent, int coins, int flights);
    // The chest opens, confetti after 0.8 s, the main scene after 2.2 s.
    void openChestAndLeave(const std::string& sound);

  private:
    void flyCoin(int i, int step);
    void setShownTotal(int v);

    engine::Skeleton* chest_ = nullptr;
    int shownTotal_ = 0;
    bool videoPaid_ = false;
};
