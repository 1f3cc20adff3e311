#pragma once
#include <vector>

#include "engine/Math.h"
#include "engine/Tween.h"
#include "game/ResultLayer.h"

namespace engine {
class Animator;
}

// The win screen: pays the level's coins at once, advances the player,
// hands the stars to the level map, counts the win for a running streak and
// offers one video for 300 more coins. Claiming opens the chest and leaves.
class WinLayer : public ResultLayer {
  public:
    COMPONENT_TYPE(WinLayer);
    WinLayer();
    void awake() override;
    void start() override;

    int index = 0;  // star effects placed so far
    engine::Animator* animator = nullptr;

    static constexpr int kStarCoins = 50;
    static constexpr int kVideoCoins = 300;
    static constexpr int kVideoFlights = 6;

    void setWinData(int star, int matches);
    void continueClick();
    void adsClick();
    void onCompleteCallBack() override;
    void onCloseCallBack() override;
    void freeCoin() override;

    // The entrance is over, or was cut short by the claim or the video.
    bool animatorStopped() const { return animatorStopped_; }

  private:
    // The parts that pop in, hidden from the first frame the screen is drawn
    // (before start builds the entrance, which needs the star count).
    void hideForEntrance();
    // The entrance: backdrop, ribbon, panel, chest and buttons, then the
    // animator's "starNum" stars one by one.
    void playEntrance();
    // Ends the entrance where it would have ended.
    void stopAnimator();
    void placeStarEffect();

    engine::TweenPtr entrance_;
    bool animatorStopped_ = false;
    struct PopPart {
        engine::Node* node;
        engine::Vec3 scale;  // where it pops to
    };
    std::vector<PopPart> popParts_;
    float maskAlpha_ = 0;
};
