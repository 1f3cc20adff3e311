#include "game/rules/LevelRules.h"

namespace rules {

int LevelRules::starsForScore(int score) {
    int stars = 0;
    for (int need : kStarScores) stars += score >= need;
    return stars;
}

int LevelRules::starsForWin(int level, int score, int stockLeft) {
    if (level <= kAlwaysThreeStarsUpTo) return 3;
    return starsForScore(score + kWinScore + kStockLeftScore * stockLeft);
}

int LevelRules::helpingCode(int boardRank, int suitDraw) {
    // Code c is rank c mod 13 + 1: the rank above, and a King for an Ace.
    const int code = (boardRank == 1 ? 12 : boardRank) + 13 * suitDraw;
    return code == 52 ? 0 : code;
}

float LevelRules::fanSpacing(int cards) {
    return cards > kFanLooseUpTo ? kFanWidth / static_cast<float>(cards - 1) : kFanStep;
}

float LevelRules::fanX(int i, int cards) {
    const float t = fanSpacing(cards);
    return kStockRightX - t * static_cast<float>(cards - 1) + t * static_cast<float>(i);
}

}  // namespace rules
