#pragma once
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"

namespace engine {
class Text;
}

// The win-streak button of the main page and its countdown to the end of the
// streak's 72-hour window. The countdown is one repeating call a second, so a
// resting main scene draws one frame a second for it.
class StreakTimer : public engine::Behaviour {
  public:
    COMPONENT_TYPE(StreakTimer);
    void awake() override;

    engine::Text* timeTxt = nullptr;
    int totalTime = 3600;  // seconds left
    static constexpr int COUNT_TIME = 259200;

    // Starts the countdown from TimeInfo.winStreakTime, or ends a window that
    // is over (hiding the button).
    void show();
    // Shows the button for a streak that has no window (opened on entering).
    void showNoCountdown();
    // The button: the streak popup with the current steps.
    void OnClick();

    bool counting() const { return isInvoking("tick"); }

    // "03d 00h" above a day, "01h 00m" above an hour, else "02m 05s".
    static std::string formatTime(int64_t seconds);

  private:
    void tick();
    void endStreak();
};
