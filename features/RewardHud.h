#pragma once

namespace engine {
class Node;
}

// The scene a reward popup pays into: the main scene (its coin counter, life
// display and the top bar that flying coins land on) or a level (its coin
// display). Each registers itself while it runs, so the popups reach neither
// scene's class.
class RewardHud {
  public:
    virtual ~RewardHud() = default;
    virtual void RefreshCoin(int coin) = 0;
    virtual void RefreshLife(int /*life*/) {}
    // The main scene's top bar, a direct child of the scene that coins fly
    // to; null in a level.
    virtual engine::Node* topBar() { return nullptr; }
    // Coins ran short for something on the main scene: its pager glides to
    // the shop page.
    virtual void ShowShop() {}

    // The main scene's, while it runs; null otherwise.
    static RewardHud* mainScene() { return main_; }
    static void setMainScene(RewardHud* hud) { main_ = hud; }
    // The running level's, while one runs.
    static RewardHud* level() { return level_; }
    static void setLevel(RewardHud* hud) { level_ = hud; }
    // Forgets whichever of the two is `hud` (a scene going away).
    static void forget(RewardHud* hud) {
        if (main_ == hud) main_ = nullptr;
        if (level_ == hud) level_ = nullptr;
    }

  private:
    static inline RewardHud* main_ = nullptr;
    static inline RewardHud* level_ = nullptr;
};
