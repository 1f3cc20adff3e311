/*
 * Checks two rules without any scene: crediting a reward to the player's data, and deciding when
 * the welcome-back gift is due and what it holds. Each test builds its own GameData, TimeInfo or
 * reward map, so nothing carries over from one to the next. The cases sit on both sides of each
 * limit.
 */
#include <gtest/gtest.h>

#include <limits>

#include "features/RewardCredit.h"
#include "features/WelcomeBack.h"
#include "state/GameData.h"
#include "state/TimeInfo.h"

namespace {

TEST(RewardCredit, EachKindGoesToItsFieldAndOnlyUpToTheLastKind) {
    struct Case {
        int kind;
        // The highest kind the caller accepts; a kind above it is refused and adds nothing, as
        // with Wild when the last is Life.
        int lastKind;
        bool credited;
        int GameData::*field;
    } cases[] = {
        {RewardKind::Coin, RewardKind::Life, true, &GameData::coin},
        {RewardKind::Life, RewardKind::Life, true, &GameData::life},
        {RewardKind::Wild, RewardKind::Life, false, &GameData::tool_wild},
        {RewardKind::Wild, RewardKind::Wild, true, &GameData::tool_wild},
        {RewardKind::Undo, RewardKind::Wild, false, &GameData::tool_back},
        {RewardKind::Undo, RewardKind::Add5, true, &GameData::tool_back},
        {RewardKind::Add5, RewardKind::Add5, true, &GameData::tool_add5},
    };
    for (const auto& c : cases) {
        GameData gd;
        const GameData before = gd;
        EXPECT_EQ(RewardCredit::credit(gd, {c.kind, 7}, c.lastKind), c.credited) << c.kind;
        EXPECT_EQ(gd.*c.field, before.*c.field + (c.credited ? 7 : 0)) << c.kind;
        // Copying the one expected field over and comparing whole objects catches a change to any
        // other field.
        GameData other = before;
        other.*c.field = gd.*c.field;
        EXPECT_EQ(gd, other) << "kind " << c.kind << " touched another field";
    }
}

TEST(RewardCredit, UnknownKindsAddNothing) {
    for (int kind : {-1, 5, 10, 99}) {
        GameData gd;
        EXPECT_FALSE(RewardCredit::credit(gd, {kind, 1000}));
        EXPECT_EQ(gd, GameData{}) << kind;
    }
}

TEST(RewardCredit, CountersHoldAtTheTopInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    GameData gd;
    gd.coin = kMax - 10;
    // Only 10 more coins fit. The sum stops at the maximum, and the credit still reports true.
    EXPECT_TRUE(RewardCredit::credit(gd, {RewardKind::Coin, 1000}));
    EXPECT_EQ(gd.coin, kMax);
}

struct WelcomeCase {
    int level;
    bool gradePaster, lockPaster;
    int welcomeDay, today;
    WelcomeBack::Due due;
};

TEST(WelcomeBackRule, GiftFromLevel14WithTheAlbumOpenOncePerDay) {
    using D = WelcomeBack::Due;
    // The first three rows each break a single condition: level, tutorial, suspended album. The
    // others meet all three, so only welcomeDay against today decides between Gift and SameDay.
    const WelcomeCase cases[] = {
        {13, true, false, 0, 100, D::No},      // too early
        {14, false, false, 0, 100, D::No},     // album tutorial not done
        {14, true, true, 0, 100, D::No},       // album in its suspended days
        {14, true, false, 0, 100, D::Gift},    // first visit
        {500, true, false, 99, 100, D::Gift},  // a new day
        {14, true, false, 100, 100, D::SameDay}, {14, true, false, 100, 101, D::Gift},
    };
    for (const auto& c : cases) {
        TimeInfo ti;
        ti.gradePaster = c.gradePaster;
        ti.lockPaster = c.lockPaster;
        ti.welcomeDay = c.welcomeDay;
        EXPECT_EQ(WelcomeBack::due(c.level, ti, c.today), c.due)
            << "level " << c.level << " day " << c.today;
    }
}

TEST(WelcomeBackRule, GiftIsTheLevelsWildPriceAndTwoLives) {
    EXPECT_EQ(WelcomeBack::gift(14), (RewardMap{{RewardKind::Coin, 1000}, {RewardKind::Life, 2}}));
    // 2200 + 6750 makes 8950 coins at level 400, while the lives stay at two.
    EXPECT_EQ(WelcomeBack::gift(400),
              (RewardMap{{RewardKind::Coin, 4 * 550 + 6750}, {RewardKind::Life, 2}}));
}

}  // namespace
