#pragma once
#include <string>

#include "engine/InputBlocker.h"
#include "engine/Weak.h"

class GradeCtrl;
class MainScene;

// The main scene's guided steps after a won level, on the tutorial overlay of
// the levels. Level 2 (level 1 just won) gives the new player 20000 coins and
// points at the start button.
class MainGrade {
  public:
    MainGrade(MainScene* scene, int level);

    MainScene* mainScene = nullptr;
    int curLevel = 0;
    std::string gradeTemplate = "Prefabs/grade";
    engine::Weak<GradeCtrl> gradeTip;
    int gradeStep = 0;
    // The main scene's input stays blocked while a step needs it so.
    engine::InputBlocker::Hold blockerHold;

    // Called when the scene starts after a win (it arms the step) and at the
    // end of the map's animation (it shows it). True while a step is shown.
    bool showGrade();
    // Removes the overlay; after the coin gift's text the coins fly.
    void destroyGrade();
    // A new player who left before taking the gift would have no coins and
    // no lives to start level 2 with: the gift is shown on entering then.
    bool showOwedCoinGift();

    static constexpr int kCoinGift = 20000;

  private:
    GradeCtrl* creteGrade();
    void coinGiftStep();
    void flyGiftCoins();
    void startStep();
};
