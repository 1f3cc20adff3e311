#pragma once
#include <string>

#include "engine/InputBlocker.h"
#include "engine/Math.h"
#include "engine/Weak.h"

namespace engine {
class Node;
}
class GradeCtrl;
class MainScene;

// The main scene's guided steps after a won level, on the tutorial overlay of
// the levels, and the feature buttons it keeps hidden until their level.
// Level 2 (level 1 just won) gives the new player 20000 coins and points at
// the start button; level 3 shows the star chest, level 4 the golden garden,
// level 9 the full chest; level 13 opens a free sticker pack, points at the
// album and then at the daily missions.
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

    // The levels from which each feature button shows.
    static constexpr int kStarChestFrom = 3;
    static constexpr int kGardenFrom = 4;
    static constexpr int kVideoFrom = 6;
    static constexpr int kMissionsFrom = 13;

    // Called when the scene starts after a win (it arms the step) and at the
    // end of the map's animation (it shows it); at level 13 also by the
    // album. True while a step is shown.
    bool showGrade();
    // Removes the overlay; after the coin gift's text the coins fly.
    void destroyGrade();
    // A new player who left before taking the gift would have no coins and
    // no lives to start level 2 with: the gift is shown on entering then.
    bool showOwedCoinGift();
    // Level 13, back on the main page after the album: the missions button.
    void showGrade_13TaskBtn();
    // Level 13, on the missions screen: what the day's bar is for.
    void showTaskComplete();
    // The step of a raised button is over: the overlay goes, the input is
    // free, the button back in its place.
    void endButtonStep();

    static constexpr int kCoinGift = 20000;

  private:
    GradeCtrl* creteGrade();
    void hideLockedButtons();
    void coinGiftStep();
    void flyGiftCoins();
    void startStep();
    void starChestStep();
    bool chestFullStep();
    void gardenStep();
    void stickerStep();
    void finishStickerTutorial();
    // A step lighting `button` on the overlay: the window on it, the arrow
    // `arrow` away from it turned by `dir`.
    GradeCtrl* buttonStep(engine::Node* button, const std::string& text, engine::Vec2 arrow,
                          int dir);
    // Moves the button over the overlay, in the main scene, where it is on
    // screen; lowerButton puts it back.
    void raise(engine::Node* button);
    void lowerButton();
    // Where a node is in the overlay's space.
    engine::Vec3 onOverlay(engine::Node* n) const;

    engine::Weak<engine::Node> raised_;
    engine::Weak<engine::Node> raisedFrom_;
    int raisedIndex_ = 0;
};
