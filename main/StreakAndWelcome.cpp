// The win streak and the welcome-back gift: where the main scene and the map
// hand over to them.
//
// TODO(i13pop): these three are the entry points of the win streak popup and
// of the welcome-back gift; replace their bodies with the real rules when the
// popups land (this file is yours to take over).
#include "main/LevelScroll.h"
#include "main/MainScene.h"

bool MainScene::WelComeBack() {
    return false;
}

void MainScene::OpenWinStreak() {}

bool LevelScroll::showWinStreak() {
    return false;
}
