// A level above 31 given up as a player would, through the automation
// driver: the settings panel, the streak prompt, the lose screen, the claim.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DriverProcess.h"
#include "RunMode.h"

namespace {

using nlohmann::json;

// Each test runs once per mode on its own temporary data directory, which is filled with saved
// records before the game process starts and reads them.
class QuitDriverTest : public ::testing::TestWithParam<RunMode> {
  protected:
    void SetUp() override {
        SKIP_UNLESS_RUNNABLE(GetParam());
        std::string tmpl = (std::filesystem::temp_directory_path() / "quit-drive-XXXXXX").string();
        // mkdtemp replaces the X's inside the string itself, so tmpl holds the real path only
        // after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // A player on level 40 with three wins in a running streak.
        std::ofstream(dir_ + "/game_data.fun")
            << R"({"curlevel":40,"coin":1000,"freeUndo":true,"freeWild":true,"freeAdd5":true})";
        std::ofstream(dir_ + "/time_info_data.fun") << R"({"winCount":3})";
    }
    void TearDown() override {
        // TearDown also runs when SetUp skipped the test; the directory name is then still empty
        // and there is nothing to remove.
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    // An answer that is no object, or has no "ok" field, counts as a refusal instead of throwing.
    static bool ok(const json& answer) { return answer.is_object() && answer.value("ok", false); }
    // Plays until the level has earned some coins (a draw every so often
    // brings a card that fits).
    static void earnCoins(DriverProcess& game) {
        // Each step asks for the state afresh, plays a card if one fits or else draws, and lets
        // 0.8 s pass. After 60 steps it returns even with no coins, so the caller has to check the
        // result itself.
        for (int step = 0; step < 60; ++step) {
            json level = game.send({{"cmd", "state"}})["level"];
            if (level["totalMatchNum"].get<int>() > 0) return;
            if (!level["inputBlocked"].get<bool>()) {
                int key = -1;
                // With several playable cards the last one listed wins; a key of -1 means none was
                // found.
                for (auto& c : level["board"])
                    if (c.value("playable", false)) key = c["key"].get<int>();
                if (key >= 0)
                    game.send({{"cmd", "tapCard"}, {"key", key}});
                else
                    game.send({{"cmd", "tapStock"}});
            }
            game.send({{"cmd", "advance"}, {"seconds", 0.8}});
        }
    }
    std::string dir_;
};

TEST_P(QuitDriverTest, ALevelAbove31IsGivenUpThroughTheSettingsPanelAndTheStreakPrompt) {
    DriverProcess game(
        driverCommand(GetParam(), {"--data-dir", dir_, "--level", "40", "--seed", "4"}));
    ASSERT_TRUE(game.running());
    // Ten seconds let the deal finish before the first tap.
    ASSERT_TRUE(ok(game.send({{"cmd", "advance"}, {"seconds", 10}})));
    earnCoins(game);
    json st = game.send({{"cmd", "state"}});
    const int matches = st["level"]["totalMatchNum"].get<int>();
    const int stars = st["level"]["starNum"].get<int>();
    ASSERT_GT(matches, 0);
    ASSERT_EQ(st["TimeInfo"]["winCount"], 3);

    ASSERT_TRUE(ok(game.send({{"cmd", "tap"}, {"path", "topBg/setting/setBtn"}})));
    game.send({{"cmd", "advance"}, {"seconds", 0.5}});
    EXPECT_TRUE(game.send({{"cmd", "state"}})["screens"]["settings"]["isShow"].get<bool>());
    ASSERT_TRUE(ok(game.send({{"cmd", "tap"}, {"path", "topBg/setting/quitBtn"}})));
    game.send({{"cmd", "advance"}, {"seconds", 0.5}});
    st = game.send({{"cmd", "state"}});
    // The running streak of three brings up the streak prompt in place of the plain one.
    ASSERT_TRUE(st["screens"].contains("quitStreak")) << st["screens"].dump();
    EXPECT_FALSE(st["screens"].contains("quit"));

    // The events so far are fetched and dropped, so the later fetch is about what the prompt's
    // button sets off.
    game.send({{"cmd", "events"}});
    ASSERT_TRUE(ok(game.send({{"cmd", "tap"}, {"path", "quitStreak/bg/continueBtn"}})));
    st = game.send({{"cmd", "state"}});
    EXPECT_EQ(st["TimeInfo"]["winCount"], 1) << "three wins less two";
    ASSERT_TRUE(st["screens"].contains("lose")) << st["screens"].dump();
    // Each star is worth 50 on top of the match coins: 6 coins and one star would make 56. The
    // coins are already in the saved total here, before the claim button is tapped.
    const int total = matches + 50 * stars;
    EXPECT_EQ(st["screens"]["lose"]["total"], total);
    EXPECT_EQ(st["screens"]["lose"]["TextClear"], "0");
    EXPECT_EQ(st["GameData"]["coin"], 1000 + total);
    EXPECT_EQ(st["GameData"]["curlevel"], 40);
    bool lost = false;
    json events = game.send({{"cmd", "events"}});
    for (auto& e : events["events"])
        lost = lost || (e["name"] == "level_lose" && e["params"]["level"] == 40);
    EXPECT_TRUE(lost) << events.dump();

    ASSERT_TRUE(ok(game.send({{"cmd", "tap"}, {"path", "LoseLayer/bg/claimBtn"}})));
    game.send({{"cmd", "advance"}, {"seconds", 3}});
    EXPECT_EQ(game.send({{"cmd", "state"}})["scene"], "MainScene")
        << "the claim goes back to the main scene";
    EXPECT_TRUE(ok(game.send({{"cmd", "quit"}})));
    // The exit code is read after the quit command, so the records checked next are those the
    // ended process left on disk.
    EXPECT_EQ(game.finish(), 0);

    // What a new process reads back.
    EXPECT_EQ(savedRecord(dir_ + "/time_info_data.fun")["winCount"], 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, QuitDriverTest, bothModes(), ModeName());

}  // namespace
