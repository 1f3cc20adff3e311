// The real binary killed outright (SIGKILL: nothing of its own runs on the
// way out) at moments of the map's after-win animation and of the star
// chest, then started again on the same data folder: every star and every
// reward is on disk, and none is paid twice.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DriverProcess.h"
#include "TutorialPlayer.h"
#include "engine/Files.h"

namespace {

using nlohmann::json;

const std::string kMainUi = "PageView/content/mainPage/mainUi/";

// What a kill may change: the progress record's counters.
struct Counters {
    int curlevel = 0, stars = 0, coin = 0, life = 0, add5 = 0, wild = 0;
    static Counters of(const json& g) {
        return {g.value("curlevel", 0), g.value("stars", 0),     g.value("coin", 0),
                g.value("life", 0),     g.value("tool_add5", 0), g.value("tool_wild", 0)};
    }
    // The star chest's openings: 500 coins, a life and a five-cards booster.
    Counters plusChest(int openings, int starsSpent) const {
        return {curlevel,        stars - starsSpent, coin + 500 * openings,
                life + openings, add5 + openings,    wild};
    }
    bool operator==(const Counters&) const = default;
};

void PrintTo(const Counters& c, std::ostream* os) {
    *os << "{level " << c.curlevel << ", stars " << c.stars << ", coin " << c.coin << ", life "
        << c.life << ", add5 " << c.add5 << ", wild " << c.wild << "}";
}

class KillRelaunchTest : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = makeTempDir("kill-relaunch"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A returning player's record, written as the game writes it.
    void seed(const Counters& c) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        const json record = {{"curlevel", c.curlevel},
                             {"stars", c.stars},
                             {"coin", c.coin},
                             {"life", c.life},
                             {"tool_add5", c.add5}};
        std::ofstream(dir_ + "/game_data.fun", std::ios::binary)
            << engine::RecordEnvelope::wrap(record.dump());
    }
    std::unique_ptr<DriverProcess> start() {
        auto g = std::make_unique<DriverProcess>(std::vector<std::string>{
            TRIPEAKS_BINARY, "--headless", "--drive", "--data-dir", dir_, "--seed", "1", "--clock",
            "2026-03-02T10:00:00", "--video-seconds", "1"});
        EXPECT_TRUE(g->running());
        return g;
    }
    static json advance(DriverProcess& g, double s) {
        return g.send({{"cmd", "advance"}, {"seconds", s}});
    }
    static json state(DriverProcess& g) { return g.send({{"cmd", "state"}}); }
    static void tap(DriverProcess& g, const std::string& path) {
        json answer = g.send({{"cmd", "tap"}, {"path", path}});
        ASSERT_TRUE(answer.value("ok", false)) << path << ": " << answer.dump();
    }
    // Start screen, Play, and the main scene has settled.
    static void toMainScene(DriverProcess& g) {
        advance(g, 2.5);
        tap(g, "playBtn");
        advance(g, 2);
        ASSERT_EQ(state(g)["scene"], "MainScene");
    }
    // Gone between two frames, as a player closing the app or a dying phone.
    static void kill(DriverProcess& g) {
        ASSERT_EQ(::kill(g.pid(), SIGKILL), 0);
        g.finish();
    }
    // From the map's start button through the level to the win screen's
    // claim; what the win screen saved.
    Counters winAndClaim(DriverProcess& g) {
        tap(g, kMainUi + "startNode/startBtn");
        advance(g, 1);
        TutorialPlayer player(g);
        TutorialPlayer::Run run = player.playLevel();
        EXPECT_TRUE(run.won()) << run.lastState.dump();
        advance(g, 4);
        const Counters won = Counters::of(state(g)["GameData"]);
        EXPECT_EQ(onDisk(), won) << "the win is saved as it is made";
        tap(g, "WinLayer/bg/claimBtn");
        return won;
    }
    Counters onDisk() const { return Counters::of(savedRecord(dir_ + "/game_data.fun")); }

    std::string dir_;
};

// Level 9 is won with two or three stars; its next level, 10, holds 200
// coins on the map. The win screen has saved the level and its stars before
// the map's animation starts; the map's coins are paid when the tip lands.
TEST_F(KillRelaunchTest, AWonLevelKeepsItsStarsAndItsMapCoinsArePaidAtMostOnce) {
    const Counters before{9, 18, 3000, 5, 0, 0};
    // Seconds after the win screen's claim: still in the level, the map
    // entered, stars in flight, the tip about to land, landed and paid, all
    // over.
    for (double killAt : {0.5, 3.2, 4.6, 5.7, 6.2, 8.0}) {
        SCOPED_TRACE("killed " + std::to_string(killAt) + " s after the claim");
        seed(before);
        Counters won;
        {
            auto g = start();
            toMainScene(*g);
            won = winAndClaim(*g);
            ASSERT_EQ(won.curlevel, 10);
            ASSERT_GE(won.stars, 20) << "the chest fills in this win";
            advance(*g, killAt);
            kill(*g);
        }
        // The tip lands on level 10 and takes its coins 5.9 s after the claim.
        Counters killed = won;
        if (killAt > 5.9) killed.coin += 200;
        EXPECT_EQ(onDisk(), killed);

        auto g = start();
        toMainScene(*g);
        advance(*g, 3);
        json st = state(*g);
        EXPECT_EQ(Counters::of(st["GameData"]), killed) << "nothing paid again on the next start";
        EXPECT_EQ(st["main"]["map"]["tipLevel"], 10);
        EXPECT_EQ(st["main"]["starChest"]["text"], std::to_string(killed.stars) + "/20");
        EXPECT_EQ(st["main"]["starChest"]["full"], true);
        EXPECT_EQ(g->send({{"cmd", "quit"}})["ok"], true);
        EXPECT_EQ(g->finish(), 0);
        EXPECT_EQ(onDisk(), killed);
    }
}

// Level 19 won: the tip lands on level 20, the section's last, whose chest
// pays 500 coins, a life and a wild card as it opens; its OK moves the map on.
TEST_F(KillRelaunchTest, TheSectionChestIsPaidOnceWhereverTheGameIsKilled) {
    const Counters before{19, 5, 3000, 5, 2, 0};
    struct Moment {
        const char* what;
        double killAt;  // seconds after the win screen's claim
        bool tapOk;     // then the chest's OK, and half a second
        bool paid;
    };
    const Moment moments[] = {
        {"before the tip lands", 5.7, false, false},
        {"the chest open", 8.0, false, true},
        {"the map moving on", 10.0, true, true},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        seed(before);
        Counters won;
        {
            auto g = start();
            toMainScene(*g);
            won = winAndClaim(*g);
            ASSERT_EQ(won.curlevel, 20);
            advance(*g, m.killAt);
            json st = state(*g);
            const auto open = st["main"]["popups"];
            ASSERT_EQ(open.size() == 1 && open[0] == "boxReward", m.paid) << st["main"].dump();
            if (m.tapOk) {
                tap(*g, "boxReward/okBtn");
                advance(*g, 0.5);
            }
            kill(*g);
        }
        Counters killed = won;
        if (m.paid) {
            killed.coin += 500;
            killed.life += 1;
            killed.wild += 1;
        }
        EXPECT_EQ(onDisk(), killed);

        auto g = start();
        toMainScene(*g);
        advance(*g, 3);
        json st = state(*g);
        EXPECT_EQ(Counters::of(st["GameData"]), killed) << "nothing paid again on the next start";
        EXPECT_TRUE(st["main"]["popups"].empty()) << st["main"].dump();
        EXPECT_EQ(st["main"]["map"]["tipLevel"], 20);
        EXPECT_EQ(g->send({{"cmd", "quit"}})["ok"], true);
        EXPECT_EQ(g->finish(), 0);
    }
}

// The chest opens by itself a second after its popup shows and pays 500
// coins, a life and a five-cards booster for 20 stars; its video pays the
// same again without stars.
TEST_F(KillRelaunchTest, TheStarChestPaysEachOpeningOnceWhereverTheGameIsKilled) {
    const Counters before{9, 21, 3000, 5, 0, 0};
    struct Moment {
        const char* what;
        bool video;     // claimed, then watched the video
        double killAt;  // seconds after the chest's button, or after the video ended
        int openings;   // paid by then
    };
    const Moment moments[] = {
        {"before the chest opens", false, 0.9, 0},
        {"as it opens", false, 1.1, 1},
        {"with the video offered", false, 5.0, 1},
        {"the video watched, the chest not open again", true, 0.2, 2},
        {"the second opening shown", true, 3.0, 2},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        seed(before);
        {
            auto g = start();
            toMainScene(*g);
            tap(*g, kMainUi + "starCheckBtn");
            if (!m.video) {
                advance(*g, m.killAt);
                if (m.killAt > 3) {
                    tap(*g, "starReward/root/okBtn");
                    advance(*g, 2.5);
                    ASSERT_TRUE(
                        g->send({{"cmd", "tree"}, {"path", "starReward/root/closeBtn"}})["tree"]
                            .value("active", false))
                        << "the video is offered";
                }
            } else {
                ASSERT_EQ(g->send({{"cmd", "video"}, {"mode", "complete"}})["ok"], true);
                advance(*g, 2.5);
                tap(*g, "starReward/root/okBtn");
                advance(*g, 2.5);
                tap(*g, "starReward/root/okBtn");
                // The video plays until its events say it paid.
                bool ended = false;
                for (int i = 0; i < 100 && !ended; ++i) {
                    advance(*g, 0.1);
                    const json events = g->send({{"cmd", "events"}});
                    for (const json& e : events["events"])
                        ended = ended || e.value("name", "") == "video_starReward_success";
                }
                ASSERT_TRUE(ended) << "the video never ended";
                advance(*g, m.killAt);
            }
            kill(*g);
        }
        const Counters expected = before.plusChest(m.openings, m.openings > 0 ? 20 : 0);
        EXPECT_EQ(onDisk(), expected);

        // Started again: the counter shows what is left, and the chest asks
        // for the missing stars instead of opening again.
        auto g = start();
        toMainScene(*g);
        json st = state(*g);
        EXPECT_EQ(Counters::of(st["GameData"]), expected);
        EXPECT_EQ(st["main"]["starChest"]["text"], std::to_string(expected.stars) + "/20");
        EXPECT_EQ(st["main"]["starChest"]["full"], expected.stars >= 20);
        tap(*g, kMainUi + "starCheckBtn");
        advance(*g, 3);
        EXPECT_EQ(Counters::of(state(*g)["GameData"]),
                  expected.stars >= 20 ? expected.plusChest(1, 20) : expected);
        EXPECT_EQ(g->send({{"cmd", "quit"}})["ok"], true);
        EXPECT_EQ(g->finish(), 0);
    }
}

// The welcome gift and its day are one commit: killed with the gift on
// screen, the next start of the same day brings no second gift.
TEST_F(KillRelaunchTest, TheWelcomeGiftIsPaidOnceADayWhereverTheGameIsKilled) {
    const Counters before{40, 0, 3000, 5, 0, 0};
    // Seconds after the start screen's Play: the gift just paid (the main
    // scene opens it as it comes in), its chest open.
    for (double killAt : {0.1, 2.5}) {
        SCOPED_TRACE("killed " + std::to_string(killAt) + " s after Play");
        seed(before);
        // The album is open (its lesson done) and the gift was last given
        // the day before; the day's missions are seen.
        std::ofstream(dir_ + "/time_info_data.fun", std::ios::binary)
            << engine::RecordEnvelope::wrap(
                   json{{"gradePaster", true}, {"welcomeDay", 60}, {"taskDay", 61}}.dump());
        {
            auto g = start();
            advance(*g, 2.5);
            tap(*g, "playBtn");
            advance(*g, killAt);
            kill(*g);
        }
        // Level 40's wild card costs 4,000 coins: the gift is that and 2 lives.
        Counters paid = before;
        paid.coin += 4000;
        paid.life += 2;
        EXPECT_EQ(onDisk(), paid);
        EXPECT_EQ(savedRecord(dir_ + "/time_info_data.fun").value("welcomeDay", 0), 61);

        auto g = start();
        toMainScene(*g);
        json st = state(*g);
        EXPECT_EQ(Counters::of(st["GameData"]), paid);
        const auto open = st["main"]["popups"].get<std::vector<std::string>>();
        EXPECT_EQ(std::count(open.begin(), open.end(), "welcomeBack"), 0) << st["main"].dump();
        EXPECT_EQ(g->send({{"cmd", "quit"}})["ok"], true);
        EXPECT_EQ(g->finish(), 0);
    }
}

}  // namespace
