#pragma once

#include <array>

namespace rules {

// The numbers of a level's play that the game scene and the level tools'
// solver both follow, kept in one place so that the two cannot drift apart.
struct LevelRules {
    // ---- score and stars
    // Score for one, two and three stars.
    static constexpr std::array<int, 3> kStarScores{49, 73, 96};
    static int starsForScore(int score);
    // Levels up to this one give three stars whatever the score.
    static constexpr int kAlwaysThreeStarsUpTo = 9;
    // The win adds this to the score and kWinCoins coins; then every stock card
    // left adds kStockLeftScore points and stockLeftCoins(i) coins (i counted
    // from the bottom of the stock).
    static constexpr int kWinScore = 10;
    static constexpr int kWinCoins = 5;
    static constexpr int kStockLeftScore = 10;
    static constexpr int stockLeftCoins(int i) { return 10 + 5 * i; }
    // Stars a won level earns: its score after the win bonuses for the stock left.
    static int starsForWin(int level, int score, int stockLeft);

    // ---- the combo meter
    // Meter kinds and the marks each needs before it pays.
    enum ComboKind { ComboWild = 0, ComboCard = 1, ComboCoins = 2 };
    static constexpr int kComboKinds = 3;
    static constexpr std::array<int, kComboKinds> kComboNeed{6, 5, 4};
    static constexpr int kComboCoins = 20;
    static constexpr bool hasComboMeter(int level) { return level != 1; }

    // ---- special cards and boosters
    static constexpr int kCoinCardCoins = 40;
    static constexpr int kFiveMoreCards = 5;

    // ---- the undo history
    static constexpr bool keepsUndoHistory(int level) { return level >= 3; }

    // ---- drawing
    // The first draw, and any draw after this many draws without a play, deal a
    // blank stock card next in rank to the first face-up board card so that it
    // fits: one rank above (an Ace for a King), a King for an Ace.
    static constexpr int kMissesBeforeHelp = 6;
    static constexpr bool drawHelps(int missNum) {
        return missNum == -1 || missNum >= kMissesBeforeHelp;
    }
    // The deck code of that card for a board rank and a suit draw 0..3.
    static int helpingCode(int boardRank, int suitDraw);

    // ---- the stock fan
    // The top card lies at kStockRightX; cards are kFanStep apart, closer once
    // more than kFanLooseUpTo cards would make the fan wider than kFanWidth.
    static constexpr float kStockRightX = -105;
    static constexpr float kFanStep = 15;
    static constexpr float kFanWidth = 195;
    static constexpr int kFanLooseUpTo = 13;
    static float fanSpacing(int cards);
    // Where stock card i of `cards` lies.
    static float fanX(int i, int cards);
};

}  // namespace rules
