// A new player plays levels 1 and 2 to their end through the real binary,
// doing what the tutorial shows (TutorialPlayer), headless and in the window.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DriverProcess.h"
#include "RunMode.h"
#include "TutorialPlayer.h"

namespace {

using nlohmann::json;

// Gives each test and each mode its own empty data directory, which is what makes the player a new
// one: SetUp makes it, the test passes it to the binary as --data-dir, and TearDown deletes it
// with whatever the game saved there.
class TutorialDriverTest : public ::testing::TestWithParam<RunMode> {
  protected:
    void SetUp() override {
        // Comes before the directory is made, so a skipped mode leaves dir_ empty.
        SKIP_UNLESS_RUNNABLE(GetParam());
        std::string tmpl = (std::filesystem::temp_directory_path() / "tutorial-XXXXXX").string();
        // mkdtemp writes the final name over the six X's in place, so it needs the string's own
        // buffer. dir_ is set only after it succeeds, so it never holds a path that was not
        // created.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp failed or skipped, hence the check for an
        // empty name.
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    using Run = TutorialPlayer::Run;
    Run playThrough(DriverProcess& game) { return TutorialPlayer(game).playLevel(); }

    std::string dir_;
};

TEST_P(TutorialDriverTest, ANewPlayerFinishesLevelOneFollowingTheTutorial) {
    DriverProcess game(
        driverCommand(GetParam(), {"--data-dir", dir_, "--level", "1", "--seed", "1"}));
    ASSERT_TRUE(game.running());
    Run run = playThrough(game);
    // Fatal, because the checks below only make sense for a level that was won; the dump shows the
    // board where the player stopped.
    ASSERT_TRUE(run.lastState["level"]["complete"].get<bool>()) << run.lastState.dump();
    // Won before the stock runs out: no out-of-cards lesson on level 1.
    EXPECT_EQ(run.guideEvents,
              (std::vector<std::string>{"guide_lv1_1", "guide_lv1_2", "guide_lv1_nocard3"}));
    EXPECT_TRUE(run.lessonsTaken.empty());
    EXPECT_GT(run.lastState["level"]["stock"].size(), 0u);
    EXPECT_TRUE(run.tipsClosed.empty()) << "level 1 is played by taps on what is lit";
    EXPECT_EQ(run.refusedTaps, 0);
    EXPECT_FALSE(run.undoEverShown);
    EXPECT_FALSE(run.undoHistory);
    // The win does not lead to the main scene at once. Four seconds of game time pass first, then
    // a fresh state is asked for, as run.lastState belongs to the play itself.
    game.send({{"cmd", "advance"}, {"seconds", 4}});
    json st = game.send({{"cmd", "state"}});
    EXPECT_EQ(st["GameData"]["curlevel"], 2) << "level 1 goes on to the main scene";
    EXPECT_EQ(st["GameData"]["coin"], 0) << "level 1 pays no coins";
    EXPECT_FALSE(st["GameData"]["freeAdd5"].get<bool>()) << "the free five cards are still ahead";
    // The game is closed before its save file is read, so the check on disk does not race with a
    // running process.
    EXPECT_TRUE(game.send({{"cmd", "quit"}})["ok"].get<bool>());
    EXPECT_EQ(game.finish(), 0);
    // The win is on disk although nothing else was saved after it.
    json file = savedRecord(dir_ + "/game_data.fun");
    ASSERT_TRUE(file.is_object());
    EXPECT_EQ(file["curlevel"], 2);
}

TEST_P(TutorialDriverTest, ANewPlayerFinishesLevelTwoFollowingTheTutorial) {
    DriverProcess game(
        driverCommand(GetParam(), {"--data-dir", dir_, "--level", "2", "--seed", "2"}));
    ASSERT_TRUE(game.running());
    Run run = playThrough(game);
    ASSERT_TRUE(run.lastState["level"]["complete"].get<bool>()) << run.lastState.dump();
    // Fatal, since the next lines index the first two events.
    ASSERT_GE(run.guideEvents.size(), 2u);
    EXPECT_EQ(run.guideEvents[0], "guide_lv2_combo1");
    EXPECT_EQ(run.guideEvents[1], "guide_lv2_combo2");
    // The third lesson may or may not come up in this deal: with exactly two events the loop does
    // not run, and with more, each extra one must be guide_lv2_combo3.
    for (size_t i = 2; i < run.guideEvents.size(); ++i)
        EXPECT_EQ(run.guideEvents[i], "guide_lv2_combo3") << "no out-of-cards lesson";
    ASSERT_GE(run.tipsClosed.size(), 2u);
    EXPECT_EQ(run.tipsClosed[0], "Fill your Combo Meter and earn coins!");
    EXPECT_EQ(run.tipsClosed[1], "You won a Gold Combo reward!");
    EXPECT_EQ(run.refusedTaps, 0);
    EXPECT_FALSE(run.undoEverShown);
    EXPECT_FALSE(run.undoHistory);
    EXPECT_TRUE(run.lastState["tutorial"]["guideSwitch"].get<bool>())
        << "level 2 guides to its end";
    EXPECT_TRUE(run.lastState["ConstValue"]["playNext"].get<bool>());
    EXPECT_TRUE(game.send({{"cmd", "quit"}})["ok"].get<bool>());
    EXPECT_EQ(game.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, TutorialDriverTest, bothModes(), ModeName());

// Every deal: a new player following the tutorial wins level 1 and then
// level 2 with no coins, and neither runs out of stock cards.
class TutorialSeedsTest : public ::testing::TestWithParam<int> {};

// Each parameter covers ten seeds, so 21 plays seeds 21 to 30. The work is split this way to
// report in blocks instead of as fifty separate tests.
TEST_P(TutorialSeedsTest, LevelsOneAndTwoAreWonWithoutRunningOutOfCards) {
    for (int seed = GetParam(); seed < GetParam() + 10; ++seed) {
        // One directory per seed, shared by both levels: the process for level 2 starts from the
        // record that the level 1 process left, so the order of the levels matters.
        const std::string dir = makeTempDir("tutorial-seeds");
        for (const char* level : {"1", "2"}) {
            DriverProcess game(driverCommand(
                RunMode::Headless,
                {"--data-dir", dir, "--level", level, "--seed", std::to_string(seed)}));
            TutorialPlayer::Run run = TutorialPlayer(game).playLevel();
            EXPECT_TRUE(run.won())
                << "level " << level << " seed " << seed << ": " << run.lastState.dump();
            EXPECT_FALSE(run.stuck) << "level " << level << " seed " << seed;
            EXPECT_TRUE(run.lessonsTaken.empty()) << "level " << level << " seed " << seed;
            EXPECT_EQ(run.refusedTaps, 0) << "level " << level << " seed " << seed;
            game.send({{"cmd", "advance"}, {"seconds", 5}});
            json st = game.send({{"cmd", "state"}});
            // Winning level 1 must leave curlevel at 2, and winning level 2 must leave it at 3.
            EXPECT_EQ(st["GameData"]["curlevel"], std::stoi(level) + 1) << "seed " << seed;
            game.send({{"cmd", "quit"}});
            EXPECT_EQ(game.finish(), 0);
        }
        // The checks above are all non-fatal, so a failed one still lets the loop get here and
        // clean up.
        std::filesystem::remove_all(dir);
    }
}

// The values must stay ten apart to match the loop in the test: the last one, 41, ends at seed 50.
INSTANTIATE_TEST_SUITE_P(Seeds1To50, TutorialSeedsTest, ::testing::Values(1, 11, 21, 31, 41));

}  // namespace
