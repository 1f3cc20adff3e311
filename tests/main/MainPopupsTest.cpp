// The popups of the main scene where the scene opens them: the star chest on
// its button, the section chest after the map's last level, the welcome-back
// gift and the streak on entering, the rating prompt after a win.
#include "MainSceneFixture.h"
#include "main/ChestPulse.h"
#include "main/StarReward.h"
#include "state/GameConfig.h"

namespace {

using nlohmann::json;

// Enters the main scene on chosen records, then checks which popups come up, what they pay and
// what they leave behind. A test fills the game and timer records first, because the scene starts
// in the frame that enter() runs; after that it taps, steps time and compares. What the player
// sees is read through the scene's state, and the pay through the records loaded from disk, so a
// reward that is shown but not saved fails.
class MainPopupsTest : public MainSceneTest {
  protected:
    // The 3000 coins and 2 lives are the base the expected pays are counted from. No won stars are
    // passed to enter(), so this is a plain visit; timer records have to be set before the call.
    MainScene& enterWith(int curlevel, int stars) {
        data().curlevel = curlevel;
        data().coin = 3000;
        data().life = 2;
        data().stars = stars;
        DataManager::SetGameData();
        return enter();
    }
    static json popups() { return state()["popups"]; }
    static std::string counter() { return state()["starChest"]["text"].get<std::string>(); }
    static bool starFace() { return at(ui("starCheckBtn/star"))->activeSelf(); }
    static bool pulsing() { return ChestPulse::runningOn(at(ui("starCheckBtn"))); }
};

// Opening costs 20 stars, so 21 leaves 1. The pay is 500 coins (3000 to 3500) and one life (2 to
// 3). With fewer than 20 stars left, the pulse has to stop and the star face has to come back.
TEST_F(MainPopupsTest, TwentyOneStarsOpenTheChestAndLeaveOne) {
    enterWith(20, 21);
    EXPECT_TRUE(pulsing());
    EXPECT_FALSE(starFace());
    tap(ui("starCheckBtn"));
    EXPECT_EQ(popups(), json::array({"starReward"}));
    advance(1.05);
    EXPECT_EQ(counter(), "1/20");
    EXPECT_TRUE(starFace());
    EXPECT_FALSE(pulsing());
    // A pulse cut off in mid-beat could leave the button at an odd size, so the scale must be back
    // at exactly 1.
    EXPECT_EQ(at(ui("starCheckBtn"))->scale, (engine::Vec3{1, 1, 1}));
    const GameData saved = savedGameData();
    EXPECT_EQ(saved.stars, 1);
    EXPECT_EQ(saved.coin, 3500);
    EXPECT_EQ(saved.life, 3);
    EXPECT_EQ(state()["coins"], "3,500") << "the top bar shows the pay at once";
}

// 45 - 20 = 25 stars still fill the chest, so the button stays in its full look after paying once.
TEST_F(MainPopupsTest, FortyFiveStarsKeepTheFullFaceAndItsPulse) {
    enterWith(20, 45);
    tap(ui("starCheckBtn"));
    advance(1.05);
    EXPECT_EQ(counter(), "25/20");
    EXPECT_FALSE(starFace());
    EXPECT_TRUE(pulsing()) << "the running pulse goes on, not started again";
    EXPECT_EQ(savedGameData().stars, 25);
}

TEST_F(MainPopupsTest, NineteenStarsShowWhatIsMissing) {
    enterWith(20, 19);
    EXPECT_FALSE(pulsing());
    tap(ui("starCheckBtn"));
    advance(1.0);
    EXPECT_EQ(at("starReward/root/detailTxt")->get<engine::Text>()->text,
              "Collect 1 more Stars to open the chest!");
    tap("starReward/root/okBtn");
    frames(1);
    EXPECT_EQ(popups(), json::array());
    EXPECT_EQ(counter(), "19/20");
}

TEST_F(MainPopupsTest, TheSectionChestPaysAndItsOkMovesTheMapOn) {
    data().curlevel = 20;
    data().coin = 3000;
    data().life = 0;
    data().stars = 8;
    DataManager::SetGameData();
    enter(3);
    // Time counts from the scene's activation, so the frame enter() has already run is included.
    // The pay is on disk while the popup still waits for its OK; the tap below only moves the map
    // on.
    runToSinceEntry(3.3 + 1.05);
    EXPECT_EQ(popups(), json::array({"boxReward"}));
    const GameData saved = savedGameData();
    EXPECT_EQ(saved.coin, 3500);
    EXPECT_EQ(saved.life, 1);
    EXPECT_EQ(saved.tool_wild, 1);
    advance(1.8);
    tap("boxReward/okBtn");
    advance(1.05);
    EXPECT_EQ(popups(), json::array());
    advance(1.1);
    EXPECT_EQ(state()["map"]["section"], 1);
    EXPECT_EQ(state()["map"]["tipLevel"], 20);
    EXPECT_EQ(savedGameData().coin, 3500) << "paid once";
}

TEST_F(MainPopupsTest, EnteringOnANewDayBringsTheWelcomeGiftBeforeAnyStreak) {
    timers().gradePaster = true;
    TimeManger::SetTimeInfo();
    enterWith(40, 3);
    EXPECT_EQ(popups(), json::array({"welcomeBack"}));
    EXPECT_EQ(savedGameData().coin, 3000 + GameConfig::getWildByLv(40));
    EXPECT_EQ(savedGameData().life, 4);
    // winCount is still -1 here; the level 32 test below sees 0 once a streak has opened.
    EXPECT_EQ(timers().winCount, -1) << "no streak opens behind the gift";
    advance(1.8);
    tap("welcomeBack/okBtn");
    advance(1.1);
    // The gift's OK opens the new day's missions.
    EXPECT_EQ(popups(), json::array({"page4"}));
    EXPECT_EQ(TaskManager::curTaskLists.size(), 3u);
    EXPECT_EQ(timers().taskDay, engine::Clock::dayOfYear());
}

TEST_F(MainPopupsTest, EnteringAtLevel32OrLaterOpensAStreak) {
    enterWith(32, 3);
    EXPECT_EQ(popups(), json::array({"winstreak"}));
    EXPECT_EQ(state()["streak"], (json{{"visible", true}, {"text", "Streak"}, {"winCount", 0}}));
    advance(0.5);
    tap("winstreak/bg/closeBtn");
    frames(1);
    EXPECT_EQ(popups(), json::array());
}

TEST_F(MainPopupsTest, ARunningStreakShowsItsCountdownOnLaterVisits) {
    engine::Clock::set(*engine::LocalDateTime::parseIso("2026-12-23T10:00:00"));
    timers().winCount = 3;
    // Begun an hour ago: three days less one hour is 71 hours, shown as 2 days 23 hours.
    timers().winStreakTime = engine::Clock::timestamp() - 3600;
    TimeManger::SetTimeInfo();
    enterWith(45, 3);
    EXPECT_EQ(popups(), json::array());
    EXPECT_EQ(state()["streak"], (json{{"visible", true}, {"text", "02d 23h"}, {"winCount", 3}}));
}

TEST_F(MainPopupsTest, TheRatingPromptFollowsAWinThatMakesTheLevel21) {
    for (int level : {20, 21, 40, 41}) {
        SCOPED_TRACE(level);
        // One fixture serves four levels, so each pass resets the process and sets the folder,
        // assets and audio again as SetUp does. Without this, state from the level before could
        // decide the result.
        resetProcess();
        engine::DataFolder::set(dir_);
        useAssets({std::string(TRIPEAKS_FIXTURES) + "/main", std::string(TRIPEAKS_ASSET_DIR)});
        engine::Engine::instance().setAudio(&audio_);
        timers().mapIndex = level > 20 ? 1 : 0;
        timers().isRate = false;
        timers().winCount = 8;  // every streak step reached: no streak popup first
        data().curlevel = level;
        data().stars = 3;
        DataManager::SetGameData();
        TimeManger::SetTimeInfo();
        enter(1);
        advance(8);
        const json open = popups();
        // Only the presence of the prompt is asked, so another popup open at the same level does
        // not matter.
        const bool rate = std::find(open.begin(), open.end(), "rate") != open.end();
        EXPECT_EQ(rate, level == 21 || level == 41);
    }
}

}  // namespace
