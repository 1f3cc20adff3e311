// The level map after a won level: the stars' flight into the chest counter,
// the tip's jump and the reward it collects, the start button, in their order
// and timings; what a closed game keeps at every moment; the section chest
// and champion mode.
#include <cmath>

#include "MainSceneFixture.h"
#include "game/GradeCtrl.h"
#include "main/MainGrade.h"

namespace {

class AfterWinTest : public MainSceneTest {
  protected:
    // Back from a win that made `curlevel` the current level: the win screen
    // has saved the level, its coins and its stars already.
    MainScene& backFromWin(int curlevel, int stars, int starsBefore = 5) {
        data().curlevel = curlevel;
        data().coin = 3000;
        // The saved stars already include the win, while enter() gets the number still to fly. For
        // (8, 2) the disk holds 7 and the counter starts at 5/20. A win of level 1 flies no stars,
        // so nothing is added when curlevel is 2.
        data().stars = starsBefore + (curlevel == 2 ? 0 : stars);
        DataManager::SetGameData();
        // Also writes whatever a test put into timers() beforehand, such as mapIndex. Those values
        // must therefore be set before this helper is called.
        TimeManger::SetTimeInfo();
        return enter(stars);
    }
    // Goes through ConstValue::main, so it needs an entered scene. It is looked up on every call,
    // which keeps it right after restart() or a new SetUp.
    LevelScroll& map() { return *ConstValue::main->levelScroll; }
    int tipLevel() { return state()["map"]["tipLevel"].get<int>(); }
    std::string counter() { return state()["starChest"]["text"].get<std::string>(); }
    // A new process on the same data folder enters the main scene.
    void restart() {
        // The reset comes first, and the data folder, assets and audio are set up again before
        // enter(), which needs them. No star count is passed: this is a plain start, not a return
        // from a win.
        resetProcess();
        engine::DataFolder::set(dir_);
        useAssets({std::string(TRIPEAKS_FIXTURES) + "/main", std::string(TRIPEAKS_ASSET_DIR)});
        engine::Engine::instance().setAudio(&audio_);
        enter();
    }
};

TEST_F(AfterWinTest, TwoStarsFlyThenTheTipMovesAfterOnePointNineSeconds) {
    backFromWin(8, 2);
    EXPECT_TRUE(state()["blocked"].get<bool>()) << "input waits for the animation";
    EXPECT_EQ(tipLevel(), 7) << "the map is built with the tip on the level just won";
    EXPECT_EQ(counter(), "5/20") << "the won stars are still to fly";
    EXPECT_EQ(state()["startButton"]["level"], 7);
    sounds();

    // Times count from entering the scene. The stars leave from 0.5 s, 0.3 s apart, and land at
    // about 1.9 and 2.2 s. The tip moves at 2.4 s and input is free again at 3.5 s. Each pair of
    // checks stands 0.05 s before and after a step.
    runToSinceEntry(0.55);
    EXPECT_EQ(sounds(), std::vector<std::string>{"popup_star1"});
    runToSinceEntry(0.85);
    EXPECT_EQ(sounds(), std::vector<std::string>{"popup_star2"});
    EXPECT_FALSE(at("stars/star2")->activeSelf()) << "two stars, two flights";

    runToSinceEntry(1.85);
    EXPECT_EQ(counter(), "5/20");
    runToSinceEntry(1.95);
    EXPECT_EQ(counter(), "6/20") << "one per star as it lands";
    EXPECT_EQ(count(sounds(), "starhit"), 1);
    runToSinceEntry(2.25);
    EXPECT_EQ(counter(), "7/20");

    runToSinceEntry(2.35);
    EXPECT_EQ(tipLevel(), 7);
    runToSinceEntry(2.45);
    EXPECT_EQ(tipLevel(), 8) << "0.5 s after entering the stars start, 1.9 s later the tip";
    EXPECT_EQ(count(sounds(), "fire_end"), 1);

    runToSinceEntry(3.45);
    EXPECT_TRUE(state()["blocked"].get<bool>());
    EXPECT_EQ(state()["startButton"]["level"], 7);
    runToSinceEntry(3.55);
    EXPECT_FALSE(state()["blocked"].get<bool>()) << "the squash of the start button ends it";
    EXPECT_EQ(state()["startButton"]["level"], 8);
    EXPECT_FALSE(ConstValue::playNext);
    EXPECT_EQ(savedGameData().stars, 7);
}

TEST_F(AfterWinTest, ALifeRewardIsGrantedTheMomentTheTipLands) {
    // The fixture's level 3 holds a life; levels up to 9 always win 3 stars.
    data().life = 1;
    backFromWin(3, 3);
    // 3.3 s in all: 0.5 until the stars start, 2.2 until the tip leaves and 0.6 for its jump. With
    // two stars the middle part is 1.9, so the third star costs 0.3 s.
    const double lands = 0.5 + 2.2 + 0.6;
    runToSinceEntry(lands - 0.05);
    EXPECT_EQ(savedGameData().life, 1);
    runToSinceEntry(lands + 0.05);
    EXPECT_EQ(savedGameData().life, 2) << "granted and saved at once";
    engine::Node* icon = at("jiangli");
    ASSERT_NE(icon, nullptr) << "the icon now flies over the main scene";
    EXPECT_TRUE(icon->activeSelf()) << "still on its way";
    // The saved life is already 2 here. The display trails the save, so a game closed during the
    // flight keeps the reward.
    EXPECT_EQ(state()["startButton"]["number"], 1) << "the display follows the flight";
    runToSinceEntry(lands + 2.4);
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_EQ(state()["startButton"]["number"], 2);
    EXPECT_EQ(state()["startButton"]["face"], "life");
}

// Each case names the changed field by a pointer to member, so one loop can check four different
// counters.
TEST_F(AfterWinTest, CoinFiveCardUndoAndWildRewardsEachAddOne) {
    struct Case {
        int level;  // the level whose reward the tip collects
        int GameData::*field;
        int gain;
    };
    for (const Case& c : {Case{2, &GameData::tool_back, 1}, Case{4, &GameData::tool_add5, 1},
                          Case{8, &GameData::coin, 200}, Case{9, &GameData::tool_wild, 1}}) {
        // Tears down and rebuilds the fixture, so each case starts with a fresh scene and data
        // folder state and not with the previous case's rewards.
        TearDown();
        SetUp();
        backFromWin(c.level, 3);
        // Read after backFromWin, which sets the coins to 3000. The coin case must then end at
        // 3200.
        const int before = data().*c.field;
        advance(5);
        EXPECT_EQ(savedGameData().*c.field, before + c.gain) << "level " << c.level;
        EXPECT_EQ(map().btnLists[static_cast<size_t>(c.level - 1)]->find("jiangli"), nullptr);
    }
}

TEST_F(AfterWinTest, ALevelOneWinFliesNoStarsAndMovesTheTipAfterAThirdOfASecond) {
    backFromWin(2, 3);
    sounds();
    // The tip leaves at about 0.8 s, which is the usual 0.5 s start plus 0.3 s, because there are
    // no stars to wait for.
    runToSinceEntry(0.75);
    EXPECT_EQ(tipLevel(), 1);
    runToSinceEntry(0.85);
    EXPECT_EQ(tipLevel(), 2);
    const auto s = sounds();
    EXPECT_EQ(count(s, "popup_star1"), 0);
    EXPECT_EQ(count(s, "starhit"), 0);
    EXPECT_EQ(counter(), "5/20");
    // The new player's coin gift follows, and keeps the input.
    runToSinceEntry(2);
    EXPECT_EQ(ConstValue::main->mainGrade->gradeStep, 2);
    EXPECT_TRUE(state()["blocked"].get<bool>());
    EXPECT_NE(at("grade"), nullptr);
}

TEST_F(AfterWinTest, TheNewPlayersCoinGiftFliesTwentyThousandAndPointsAtStart) {
    backFromWin(2, 3);
    // backFromWin gave 3000 coins. They are cleared and saved again so that the gift alone makes
    // up the amounts below.
    data().coin = 0;
    DataManager::SetGameData();
    advance(2);
    tap("grade/panel");
    EXPECT_EQ(savedGameData().coin, MainGrade::kCoinGift) << "credited and saved at once";
    EXPECT_EQ(state()["coins"], "0") << "the counter counts up as the coins land";
    advance(0.75);
    EXPECT_NE(state()["coins"], "0");
    advance(1);
    EXPECT_EQ(state()["coins"], "20,000");
    // The arrow stands over the start button, not over the map above it.
    GradeCtrl* tip = ConstValue::main->mainGrade->gradeTip.get();
    ASSERT_NE(tip, nullptr);
    // World positions are compared because the arrow and the button need not share a parent, and
    // local positions would then not be comparable.
    const engine::Vec3 arrow = tip->jiantou->worldPosition();
    const engine::Node* start = ConstValue::main->startBtn;
    const engine::Vec3 button = start->worldPosition();
    // A node's position is its centre here, so half the height leads to the button's upper edge.
    const float top = button.y + start->size.y / 2;
    EXPECT_LT(std::fabs(arrow.x - button.x), start->size.x / 2) << "within the button's width";
    EXPECT_GT(arrow.y, top) << "above it";
    EXPECT_LT(arrow.y, top + 160) << "close enough to point at it";
    // Only the start button takes the tap now.
    tap("startBtn");
    advance(0.6);
    EXPECT_EQ(sceneName(), "GameScene");
    // Starting the level took 1000 coins from the gift, and the saved amount of 19,000 already
    // shows it in the game scene.
    EXPECT_EQ(savedGameData().coin, MainGrade::kCoinGift - 1000);
}

TEST_F(AfterWinTest, ANewPlayerWhoLeftBeforeTheGiftIsOfferedItOnReturning) {
    data().curlevel = 2;
    DataManager::SetGameData();
    enter();
    advance(0.5);
    ASSERT_NE(at("grade"), nullptr) << "no coins and no lives: no other way to start level 2";
    tap("grade/panel");
    EXPECT_EQ(savedGameData().coin, MainGrade::kCoinGift);
}

TEST_F(AfterWinTest, ClosingTheGameAtAnyMomentLosesNothingAndPaysNothingTwice) {
    // Winning level 7 for 2 stars; level 8 holds 200 coins.
    for (double closeAt : {0.0, 1.0, 2.0, 2.6, 3.2, 4.0, 6.0}) {
        TearDown();
        SetUp();
        backFromWin(8, 2);
        runToSinceEntry(closeAt);
        const bool collected = closeAt > 3.0;
        // Read before restart(), so it shows what the closed game left behind. The same amounts
        // are checked again afterwards, to show that entering once more does not pay a second
        // time.
        GameData onDisk = savedGameData();
        EXPECT_EQ(onDisk.stars, 7) << "closed at " << closeAt;
        EXPECT_EQ(onDisk.coin, collected ? 3200 : 3000) << "closed at " << closeAt;
        EXPECT_EQ(onDisk.curlevel, 8);

        restart();
        advance(1);
        EXPECT_EQ(tipLevel(), 8);
        EXPECT_EQ(counter(), "7/20");
        EXPECT_EQ(map().btnLists[7]->find("jiangli"), nullptr) << "the current level pays nothing";
        EXPECT_EQ(savedGameData().coin, collected ? 3200 : 3000) << "closed at " << closeAt;
    }
}

TEST_F(AfterWinTest, TheSectionChestMovesTheMapToTheNextSection) {
    backFromWin(20, 3);
    const double lands = 0.5 + 2.2 + 0.6;
    runToSinceEntry(lands + 0.95);
    // The chest opens one second after the tip lands. mapIndex is saved at that moment, before the
    // map has moved, so a game closed while the chest is open keeps the new section.
    EXPECT_EQ(savedTimeInfo().mapIndex, 0);
    runToSinceEntry(lands + 1.05);
    // The chest opens; the next section is kept with it.
    EXPECT_EQ(savedTimeInfo().mapIndex, 1);
    EXPECT_EQ(state()["map"]["section"], 0) << "the map moves on when the chest closes";
    sounds();
    // Called directly in place of closing the chest. The map changes about a second later, and
    // mapIndex must stay at 1, since opening the chest has already counted the section.
    map().unlockNextMap();
    EXPECT_EQ(count(sounds(), "magic_complete"), 1);
    advance(0.9);
    EXPECT_EQ(state()["map"]["section"], 0);
    advance(0.2);
    nlohmann::json st = state()["map"];
    EXPECT_EQ(st["section"], 1);
    EXPECT_EQ(st["firstLevel"], 20);
    EXPECT_EQ(st["tipLevel"], 20) << "the first button of the new section";
    EXPECT_EQ(map().btnLists.size(), 31u);
    EXPECT_EQ(ConstValue::main->mainBg->picture(), "bg/main_bg_1");
    EXPECT_EQ(savedTimeInfo().mapIndex, 1) << "counted once";
}

TEST_F(AfterWinTest, TheLastSectionsChestBeginsChampionMode) {
    // These are set before backFromWin, which saves them and enters the scene. Opening the chest
    // raises mapIndex from 16 to 17, where no level buttons are left and the start button shows
    // championLevel.
    timers().mapIndex = 16;
    timers().winCount = 8;  // every streak step reached: no streak popup
    data().championLevel = 1;
    backFromWin(1300, 3);
    advance(5);
    EXPECT_EQ(savedTimeInfo().mapIndex, 17);
    map().unlockNextMap();
    advance(1.1);
    nlohmann::json st = state();
    EXPECT_TRUE(st["map"]["champion"].get<bool>());
    EXPECT_TRUE(ConstValue::isChamption);
    EXPECT_TRUE(map().btnLists.empty());
    EXPECT_EQ(st["startButton"]["level"], 1);
    EXPECT_EQ(st["startButton"]["picture"], "ui/start_btn_champ");
}

TEST_F(AfterWinTest, AWinPastLevelThirtyOneOpensTheStreakFirstAndTheMapWaitsForIt) {
    backFromWin(33, 2);
    advance(0.6);
    EXPECT_EQ(state()["popups"], nlohmann::json::array({"winstreak"}));
    EXPECT_EQ(state()["streak"]["winCount"], 0);
    EXPECT_TRUE(state()["streak"]["visible"].get<bool>()) << "the streak's countdown shows";
    // Without the popup the tip would have moved at 2.4 s. At 4.6 s it is still on 32 and no star
    // has landed, so the whole sequence is held back.
    advance(4);
    EXPECT_EQ(tipLevel(), 32) << "the map waits while the popup is open";
    EXPECT_EQ(counter(), "5/20");
    tap("winstreak/bg/goBtn");
    // The sequence begins after the tap: both stars are in by 2.0 s and the tip has moved by 2.4
    // s.
    advance(2.0);
    EXPECT_EQ(counter(), "7/20");
    advance(0.4);
    EXPECT_EQ(tipLevel(), 33);
    advance(1.5);
    EXPECT_FALSE(state()["blocked"].get<bool>());
}

TEST_F(AfterWinTest, AChampionWinFliesItsStarsAndCountsTheLevelOn) {
    timers().mapIndex = 17;
    data().championLevel = 5;  // champion level 4 was just won
    backFromWin(1300, 2);
    // The saved championLevel is already 5, but the button shows the level just won, 5 - 1 = 4,
    // until the stars have landed. curlevel takes no part in this and stays at 1300.
    EXPECT_EQ(state()["startButton"]["level"], 4);
    EXPECT_TRUE(state()["blocked"].get<bool>());
    advance(4);
    EXPECT_EQ(counter(), "7/20");
    EXPECT_EQ(state()["startButton"]["level"], 5);
    EXPECT_FALSE(state()["blocked"].get<bool>());
    EXPECT_EQ(state()["startButton"]["picture"], "ui/start_btn_champ");
}

}  // namespace
