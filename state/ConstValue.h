#pragma once

class GameControl;
class MainScene;
class PageView;

// Process-wide flags and the references through which screens reach each
// other. The references do not own: each is cleared by whoever owns the target.
class ConstValue {
  public:
    static inline bool hasInitSdk = false;
    static inline GameControl* gameControl = nullptr;
    static inline MainScene* main = nullptr;
    static inline PageView* pageView = nullptr;
    static inline bool playNext = false;
    static inline int starNum = 3;
    static constexpr int HARVEST_TIME = 3600;
    static inline bool freePasterWatch = true;
    static constexpr int MaxLevel = 1300;
    static constexpr int MaxMapIndex = 16;
    static inline bool isChamption = false;
    static constexpr int OpenStreakLv = 31;

    // Back to the values of a freshly started process (tests).
    static void reset();
};
