#pragma once
#include <array>
#include <functional>
#include <string>

#include "platform/Popup.h"

namespace engine {
class Image;
}

// The win-streak popup ("Prefabs/winstreak"): a bar of seven steps, four of
// which light a reward mark (the head start of the next levels), and the two
// ways a streak opens.
class WinStreak : public Popup {
  public:
    COMPONENT_TYPE(WinStreak);
    static constexpr int kSteps = 7;
    static constexpr const char* kTemplate = "Prefabs/winstreak";

    WinStreak();
    void configure(const nlohmann::json& desc) override;
    void awake() override;
    void start() override;
    void update(float dt) override;

    int winCount = kSteps;  // the step shown
    std::array<engine::Node*, kSteps> dots{};
    std::array<engine::Node*, 4> rewards{};  // the marks, in one column
    std::array<std::string, 4> itemSps;      // the reached faces of the marks
    engine::Image* barImage = nullptr;
    bool isMove = false;

    // Before the first frame: the last win is animated, then `cb` runs when
    // the popup closes.
    void SetMove(std::function<void()> cb);
    void GoClick();
    void CloseClick();

    // The reward mark (0..3) that step 1..7 lights; -1 for the plain steps 2, 4, 5.
    static int markOfStep(int step);
    // Where the reward column scrolls once mark k is lit.
    static float columnY(int mark) { return -160.f * static_cast<float>(mark); }

    // Opens the popup under the main scene showing the current steps.
    static WinStreak* open();
    // The same with the last win animated; `cb` runs when it closes.
    static WinStreak* openMoving(std::function<void()> cb);
    // After a win (the map's showWinStreak), with c the map's zero-based
    // current level: opens a streak when none runs, and the popup while the
    // steps are not all reached. True when the popup opened; it then calls
    // `cb` when closed.
    static bool showAfterWin(int c, std::function<void()> cb);
    // On entering the main scene without a won level (OpenWinStreak): opens
    // a streak, with no window, from level 32 on.
    static bool openOnEnter(int curLevel);

  private:
    void InitUi();
    void StepForward();
    void drawStep(int step);
    void lightDot(int step);
    void lightMark(int mark);
    engine::Node* column() const;
    int shown_ = 0;
};
