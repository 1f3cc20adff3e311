#include "game/GameGrade.h"

#include "engine/Log.h"
#include "game/GameControl.h"

GameGrade::GameGrade(GameControl* control, int level) : gameControl(control), curLevel(level) {}

bool GameGrade::showGrade(bool) {
    return false;
}

void GameGrade::hideGrade() {}

void GameGrade::showUndoTip() {}

void GameGrade::showAdd5Tip() {}

void GameGrade::showWildTip() {}

void GameGrade::add2CardTip(engine::Vec3) {
    // The +2 lesson counts as the level's first step even without its overlay,
    // so that later +2 cards collect themselves.
    ++gradeStep;
}

void GameGrade::showGrade_Combo(const std::string& txt) {
    engine::Log::write("tutorial: " + txt);
}
