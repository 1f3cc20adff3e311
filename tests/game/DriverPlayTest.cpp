// The real binary, driven like an automation client, plays a small level
// from the deal to the level-complete banner with tapCard and tapStock.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "DriverProcess.h"
#include "RunMode.h"

namespace {

using nlohmann::json;

// Starts the game as a separate process, once per run mode, and plays a level using driver
// commands alone. Each pass of the loop reads the state, then waits if input is blocked, taps the
// first playable card, or draws when there is none. The final state is checked for score, stars
// and sound before the process is told to quit. Its data lives in a scratch folder that SetUp
// makes and TearDown removes.
class DriverPlayTest : public ::testing::TestWithParam<RunMode> {
  protected:
    void SetUp() override {
        SKIP_UNLESS_RUNNABLE(GetParam());
        std::string tmpl = (std::filesystem::temp_directory_path() / "drive-test-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs the string's own
        // writable buffer.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when no folder was made and dir_ is still
        // empty.
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    std::string dir_;
};

TEST_P(DriverPlayTest, ASmallLevelIsPlayedToTheBannerThroughTheDriver) {
    DriverProcess game(driverCommand(
        GetParam(), {"--data-dir", dir_, "--assets", std::string(TRIPEAKS_FIXTURES) + "/game",
                     "--level", "12", "--seed", "3"}));
    ASSERT_TRUE(game.running());
    json st = game.send({{"cmd", "advance"}, {"seconds", 2}});
    ASSERT_TRUE(st.is_object() && st["ok"].get<bool>());
    int taps = 0, draws = 0;
    json level;
    // The limit turns a stuck game into a failed assert after the loop instead of an endless run;
    // waiting passes count towards it too.
    for (int step = 0; step < 100; ++step) {
        json state = game.send({{"cmd", "state"}});
        ASSERT_TRUE(state.is_object()) << "the game has gone";
        ASSERT_EQ(state["scene"], "GameScene");
        level = state["level"];
        if (level["complete"].get<bool>()) break;
        if (level["inputBlocked"].get<bool>()) {
            game.send({{"cmd", "advance"}, {"seconds", 0.5}});
            continue;
        }
        int key = -1;
        for (auto& c : level["board"])
            if (c.value("playable", false)) {
                key = c["key"].get<int>();
                break;
            }
        json answer;
        if (key >= 0) {
            answer = game.send({{"cmd", "tapCard"}, {"key", key}});
            EXPECT_TRUE(answer["played"].get<bool>()) << answer.dump();
            ++taps;
        } else {
            answer = game.send({{"cmd", "tapStock"}});
            ++draws;
        }
        ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
        // Gives uncovered cards time to finish turning, so the next state can report them as
        // playable.
        game.send({{"cmd", "advance"}, {"seconds", 0.7}});
    }
    ASSERT_TRUE(level["complete"].get<bool>()) << level.dump();
    EXPECT_EQ(taps, 5) << "the fixture is one chain of five";
    EXPECT_EQ(draws, 0);
    for (auto& c : level["board"]) EXPECT_FALSE(c["onBoard"].get<bool>());
    // Chain 1 + 2 + 3 + 4 + 5, the current card's 10 and 10 per stock card
    // left; combo rewards only add coins and stock cards.
    EXPECT_GE(level["scoreNum"].get<int>(), 15 + 10 + 5 * 10);
    EXPECT_GE(level["totalMatchNum"].get<int>(), 15 + 5 + 5 * 10 + 5 * 10);
    const int score = level["scoreNum"].get<int>();
    // With the minimum of 75 checked above, the result is two stars up to 95 and three from 96.
    EXPECT_EQ(level["starNum"], score >= 96 ? 3 : score >= 73 ? 2 : score >= 49 ? 1 : 0);
    json state = game.send({{"cmd", "state"}});
    EXPECT_TRUE(state["ConstValue"]["playNext"].get<bool>());
    json sounds = game.send({{"cmd", "sounds"}});
    bool banner = false;
    for (auto& s : sounds["sounds"]) banner = banner || s == "Audios/levelcomplete";
    EXPECT_TRUE(banner);
    EXPECT_TRUE(game.send({{"cmd", "quit"}})["ok"].get<bool>());
    EXPECT_EQ(game.finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, DriverPlayTest, bothModes(), ModeName());

}  // namespace
