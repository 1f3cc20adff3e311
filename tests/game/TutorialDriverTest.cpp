// A new player plays levels 1 and 2 to their end through the real binary,
// doing what the tutorial shows: taps the lit card, taps a tip away, takes the
// free booster a lesson lights, otherwise plays a card that fits or draws.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DriverProcess.h"

namespace {

using nlohmann::json;

class TutorialDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tutorial-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    struct Run {
        std::vector<std::string> guideEvents;
        std::vector<std::string> tipsClosed;
        std::vector<std::string> lessonsTaken;
        int refusedTaps = 0;
        bool undoEverShown = false;
        bool undoHistory = false;
        json lastState;
    };

    // Plays the level the player's way until its banner shows.
    Run playThrough(DriverProcess& game) {
        Run run;
        game.send({{"cmd", "advance"}, {"seconds", 4}});
        for (int step = 0; step < 300; ++step) {
            json st = game.send({{"cmd", "state"}});
            if (!st.is_object() || !st.contains("level")) break;
            run.lastState = st;
            const json& level = st["level"];
            const json& tut = st["tutorial"];
            run.undoEverShown = run.undoEverShown || level["buttons"]["undoBtn"].get<bool>();
            run.undoHistory = run.undoHistory || !level["undo"].empty();
            if (level["complete"].get<bool>()) break;
            if (level["inputBlocked"].get<bool>()) {
                game.send({{"cmd", "advance"}, {"seconds", 0.3}});
                continue;
            }
            const json& tip = tut["overlay"];
            const json& free = tut["free"];
            json answer;
            if (tip.is_object() && tip["shown"].get<bool>() && tip["canClick"].get<bool>()) {
                run.tipsClosed.push_back(tip["text"].get<std::string>());
                answer = game.send(
                    {{"cmd", "tap"}, {"path", tip["path"].get<std::string>() + "/panel"}});
            } else if (free["add5"].get<bool>() || free["undo"].get<bool>() ||
                       free["wild"].get<bool>()) {
                const std::string button = free["add5"].get<bool>()   ? "add5Btn"
                                           : free["undo"].get<bool>() ? "undoBtn"
                                                                      : "wildBtn";
                run.lessonsTaken.push_back(button);
                answer = game.send({{"cmd", "tap"}, {"path", "game/" + button}});
            } else {
                int key = -1;
                for (auto& c : level["board"])
                    if (c.value("playable", false)) {
                        key = c["key"].get<int>();
                        break;
                    }
                const bool stockTappable =
                    !level["stock"].empty() && level["stock"].back()["tappable"].get<bool>();
                if (key >= 0) {
                    answer = game.send({{"cmd", "tapCard"}, {"key", key}});
                    if (!answer.value("played", false)) ++run.refusedTaps;
                } else if (stockTappable) {
                    answer = game.send({{"cmd", "tapStock"}});
                } else {
                    game.send({{"cmd", "advance"}, {"seconds", 0.3}});
                    continue;
                }
            }
            EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
            game.send({{"cmd", "advance"}, {"seconds", 0.7}});
        }
        const json events = game.send({{"cmd", "events"}});
        for (auto& e : events["events"]) {
            const std::string name = e["name"].get<std::string>();
            if (name.rfind("guide_", 0) == 0) run.guideEvents.push_back(name);
        }
        return run;
    }

    std::string dir_;
};

TEST_F(TutorialDriverTest, ANewPlayerFinishesLevelOneFollowingTheTutorial) {
    DriverProcess game({TRIPEAKS_BINARY, "--headless", "--drive", "--data-dir", dir_, "--level",
                        "1", "--seed", "1"});
    ASSERT_TRUE(game.running());
    Run run = playThrough(game);
    ASSERT_TRUE(run.lastState["level"]["complete"].get<bool>()) << run.lastState.dump();
    // The stock runs out just before the last two cards: the five-card lesson.
    EXPECT_EQ(run.guideEvents, (std::vector<std::string>{"guide_lv1_1", "guide_lv1_2",
                                                         "guide_lv1_nocard3", "guide_+5card"}));
    EXPECT_EQ(run.lessonsTaken, std::vector<std::string>{"add5Btn"});
    EXPECT_TRUE(run.tipsClosed.empty()) << "level 1 is played by taps on what is lit";
    EXPECT_EQ(run.refusedTaps, 0);
    EXPECT_FALSE(run.undoEverShown);
    EXPECT_FALSE(run.undoHistory);
    game.send({{"cmd", "advance"}, {"seconds", 4}});
    json st = game.send({{"cmd", "state"}});
    EXPECT_EQ(st["GameData"]["curlevel"], 2) << "level 1 goes on to the main scene";
    EXPECT_EQ(st["GameData"]["coin"], 0) << "the five cards were free";
    EXPECT_TRUE(st["GameData"]["freeAdd5"].get<bool>());
    EXPECT_TRUE(game.send({{"cmd", "quit"}})["ok"].get<bool>());
    EXPECT_EQ(game.finish(), 0);
    // The win is on disk although nothing else was saved after it.
    std::ifstream saved(dir_ + "/game_data.fun");
    json file = json::parse(saved, nullptr, false);
    ASSERT_TRUE(file.is_object());
    EXPECT_EQ(file["curlevel"], 2);
}

TEST_F(TutorialDriverTest, ANewPlayerFinishesLevelTwoFollowingTheTutorial) {
    DriverProcess game({TRIPEAKS_BINARY, "--headless", "--drive", "--data-dir", dir_, "--level",
                        "2", "--seed", "2"});
    ASSERT_TRUE(game.running());
    Run run = playThrough(game);
    ASSERT_TRUE(run.lastState["level"]["complete"].get<bool>()) << run.lastState.dump();
    ASSERT_GE(run.guideEvents.size(), 2u);
    EXPECT_EQ(run.guideEvents[0], "guide_lv2_combo1");
    EXPECT_EQ(run.guideEvents[1], "guide_lv2_combo2");
    for (size_t i = 2; i < run.guideEvents.size(); ++i)
        EXPECT_TRUE(run.guideEvents[i] == "guide_lv2_combo3" ||
                    run.guideEvents[i] == "guide_+5card")
            << run.guideEvents[i];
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

}  // namespace
