// The real binary from a new profile: level 1, the main scene and its coin
// gift, level 2 started from the map and won, back on the map, on to level 3
// -- only with tap, tapCard, tapStock and advance (and state to look).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DriverProcess.h"

namespace {

using nlohmann::json;

class JourneyTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = makeTempDir("journey"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    static bool ok(const json& answer) { return answer.is_object() && answer.value("ok", false); }
    json advance(DriverProcess& g, double s) {
        return g.send({{"cmd", "advance"}, {"seconds", s}});
    }
    json state(DriverProcess& g) { return g.send({{"cmd", "state"}}); }

    // Plays the level as a player would: whatever the tutorial lights, a
    // card that fits, the stock, and five more cards when the stock is out.
    json playLevel(DriverProcess& g) {
        advance(g, 4);
        json st;
        for (int step = 0; step < 400; ++step) {
            st = state(g);
            if (!st.contains("level")) return st;
            const json& level = st["level"];
            if (level["complete"].get<bool>()) return st;
            if (level["inputBlocked"].get<bool>()) {
                advance(g, 0.3);
                continue;
            }
            const json& tip = st["tutorial"]["overlay"];
            const json& free = st["tutorial"]["free"];
            json answer;
            int key = -1;
            for (auto& c : level["board"])
                if (c.value("playable", false)) {
                    key = c["key"].get<int>();
                    break;
                }
            if (tip.is_object() && tip["shown"].get<bool>() && tip["canClick"].get<bool>()) {
                answer =
                    g.send({{"cmd", "tap"}, {"path", tip["path"].get<std::string>() + "/panel"}});
            } else if (free["add5"].get<bool>() || free["undo"].get<bool>() ||
                       free["wild"].get<bool>()) {
                const std::string b = free["add5"].get<bool>()   ? "add5Btn"
                                      : free["undo"].get<bool>() ? "undoBtn"
                                                                 : "wildBtn";
                answer = g.send({{"cmd", "tap"}, {"path", "game/" + b}});
            } else if (key >= 0) {
                answer = g.send({{"cmd", "tapCard"}, {"key", key}});
            } else if (!level["stock"].empty() && level["stock"].back()["tappable"].get<bool>()) {
                answer = g.send({{"cmd", "tapStock"}});
            } else if (level["stock"].empty() && level["buttons"]["add5Btn"].get<bool>()) {
                answer = g.send({{"cmd", "tap"}, {"path", "bottomBg/add5Btn"}});
            } else {
                advance(g, 0.3);
                continue;
            }
            EXPECT_TRUE(ok(answer)) << answer.dump();
            advance(g, 0.7);
        }
        return st;
    }

    std::string dir_;
};

TEST_F(JourneyTest, ANewProfilePlaysOnFromTheStartScreenToLevelThree) {
    DriverProcess g({TRIPEAKS_BINARY, "--headless", "--drive", "--data-dir", dir_, "--seed", "1"});
    ASSERT_TRUE(g.running());
    advance(g, 2.5);
    ASSERT_EQ(state(g)["scene"], "GameScene") << "a new player goes straight into level 1";
    json st = playLevel(g);
    ASSERT_TRUE(st["level"]["complete"].get<bool>()) << st.dump();

    // Level 1 goes straight to the main scene: the tip hops to level 2.
    advance(g, 5);
    st = state(g);
    ASSERT_EQ(st["scene"], "MainScene");
    EXPECT_EQ(st["main"]["map"]["tipLevel"], 2);
    EXPECT_EQ(st["main"]["page"], 1);
    EXPECT_EQ(st["main"]["startButton"]["face"], "cost");
    advance(g, 2);
    st = state(g);
    ASSERT_EQ(st["main"]["tutorial"]["overlay"], "grade") << st["main"].dump();
    EXPECT_TRUE(st["main"]["tutorial"]["canClick"].get<bool>());
    EXPECT_FALSE(ok(g.send({{"cmd", "tap"}, {"path", "startBtn"}}))) << "the gift comes first";
    ASSERT_TRUE(ok(g.send({{"cmd", "tap"}, {"path", "grade/panel"}})));
    advance(g, 2.5);
    st = state(g);
    EXPECT_EQ(st["main"]["coins"], "20,000");
    EXPECT_EQ(st["GameData"]["coin"], 20000);

    // Level 2, paid with coins.
    ASSERT_TRUE(ok(g.send({{"cmd", "tap"}, {"path", "startBtn"}})));
    advance(g, 1);
    st = state(g);
    ASSERT_EQ(st["scene"], "GameScene");
    EXPECT_EQ(st["GameData"]["coin"], 19000);
    st = playLevel(g);
    ASSERT_TRUE(st["level"]["complete"].get<bool>()) << st.dump();
    advance(g, 4);
    ASSERT_TRUE(ok(g.send({{"cmd", "tap"}, {"path", "WinLayer/bg/claimBtn"}})));
    advance(g, 3.5);

    // Back on the map: three stars fly in, the tip goes on to level 3.
    st = state(g);
    ASSERT_EQ(st["scene"], "MainScene");
    EXPECT_TRUE(st["main"]["blocked"].get<bool>());
    EXPECT_EQ(st["main"]["map"]["tipLevel"], 2);
    advance(g, 4);
    st = state(g);
    EXPECT_FALSE(st["main"]["blocked"].get<bool>());
    EXPECT_EQ(st["main"]["map"]["tipLevel"], 3);
    EXPECT_EQ(st["main"]["startButton"]["level"], 3);
    EXPECT_EQ(st["main"]["starChest"]["text"], "3/20");
    EXPECT_EQ(st["GameData"]["curlevel"], 3);
    EXPECT_EQ(st["GameData"]["stars"], 3);

    // Level 3 shows the star chest; a tap anywhere takes the hint away.
    EXPECT_EQ(st["main"]["tutorial"]["text"], "Collect Stars to unlock your Star Chest!");
    ASSERT_TRUE(ok(g.send({{"cmd", "tap"}, {"path", "grade/panel"}})));
    advance(g, 0.5);

    // And level 3 starts from the map.
    const std::string start = "PageView/content/mainPage/mainUi/startNode/startBtn";
    ASSERT_TRUE(ok(g.send({{"cmd", "tap"}, {"path", start}})));
    advance(g, 1);
    st = state(g);
    EXPECT_EQ(st["scene"], "GameScene");
    EXPECT_EQ(st["level"]["level"], 3);
    EXPECT_TRUE(ok(g.send({{"cmd", "quit"}})));
    EXPECT_EQ(g.finish(), 0);
}

}  // namespace
