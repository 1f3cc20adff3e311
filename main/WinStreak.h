#pragma once
#include <functional>

namespace engine {
class Node;
}

// The win-streak popup ("Prefabs/winstreak"): a bar of seven steps, four of
// which light a reward mark, and the two ways a streak opens.
class WinStreak {
  public:
    static constexpr int kSteps = 7;
    static constexpr const char* kTemplate = "Prefabs/winstreak";

    // The reward mark (0..3) that step 1..7 lights; -1 for the plain steps 2, 4, 5.
    static int markOfStep(int step);
    // Where the reward column scrolls once mark k is lit.
    static float columnY(int mark) { return -160.f * static_cast<float>(mark); }

    // Opens the popup under the main scene showing the current steps.
    static engine::Node* open();
    // The same with the last win animated; `cb` runs when it closes.
    static engine::Node* openMoving(std::function<void()> cb);

    // After a win (the map's showWinStreak), with c the map's zero-based
    // current level: opens a streak when none runs, and the popup while the
    // steps are not all reached. True when the popup opened; it then calls
    // `cb` when closed.
    static bool showAfterWin(int c, std::function<void()> cb);
    // On entering the main scene without a won level (OpenWinStreak): opens
    // a streak, with no window, from level 32 on.
    static bool openOnEnter(int curLevel);
};
