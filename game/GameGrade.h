#pragma once
#include <string>

#include "engine/Math.h"

class GameControl;

// The in-level tutorial of one level: its step counter and the overlays of
// the scripted steps and the booster lessons. This build has no scripted
// steps yet: every level plays as one without a tutorial step, and the
// overlays are not drawn.
class GameGrade {
  public:
    GameGrade(GameControl* control, int level);

    GameControl* gameControl = nullptr;
    int curLevel = 0;
    int gradeStep = 0;

    // flag true: show the step due now; false: a card was just played, and
    // true comes back when a step should follow shortly.
    bool showGrade(bool flag);
    void hideGrade();
    void showUndoTip();
    void showAdd5Tip();
    void showWildTip();
    void add2CardTip(engine::Vec3 at);
    void showGrade_Combo(const std::string& txt);
};
