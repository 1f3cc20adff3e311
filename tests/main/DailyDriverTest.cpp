// The golden garden, the daily missions and the shop page through the real
// binary: a player at level 20 uses them from the main scene as a script
// would, the clock set as a device's clock would be; and the window shows
// what the offscreen run shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "DriverProcess.h"
#include "RunMode.h"
#include "ScreenParity.h"

namespace {

using nlohmann::json;

// A profile an earlier session left at level 20 with 5000 coins.
std::string profileAtLevel20() {
    const std::string dir = makeTempDir("daily");
    std::ofstream(dir + "/game_data.fun") << R"({"curlevel": 20, "coin": 5000, "life": 3})";
    return dir;
}

bool ok(const json& answer) {
    return answer.is_object() && answer.value("ok", false);
}

struct Game {
    DriverProcess& p;
    json send(const json& cmd) { return p.send(cmd); }
    void advance(double s) { p.send({{"cmd", "advance"}, {"seconds", s}}); }
    bool tap(const std::string& path) { return ok(p.send({{"cmd", "tap"}, {"path", path}})); }
    json state() { return p.send({{"cmd", "state"}}); }
    void clock(const std::string& iso) { p.send({{"cmd", "clock"}, {"set", iso}}); }
    // From the start screen onto the main page.
    void enterMain() {
        advance(3);
        ASSERT_TRUE(tap("playBtn"));
        advance(2);
        ASSERT_EQ(state()["scene"], "MainScene");
    }
};

const std::string kUi = "PageView/content/mainPage/mainUi/";

class DailyDriverTest : public ::testing::TestWithParam<RunMode> {};

TEST_P(DailyDriverTest, TheGardenAndTheMissionsFollowTheClock) {
    SKIP_UNLESS_RUNNABLE(GetParam());
    const std::string profile = profileAtLevel20();
    DriverProcess p(driverCommand(
        GetParam(), {"--data-dir", profile, "--seed", "3", "--clock", "2026-12-23T10:00:00"}));
    ASSERT_TRUE(p.running());
    Game g{p};
    g.enterMain();

    json st = g.state();
    EXPECT_TRUE(st["garden"]["ripe"].get<bool>()) << "a new player's garden is ripe";
    EXPECT_TRUE(st["garden"]["badge"]["ripe"].get<bool>());
    ASSERT_TRUE(g.tap(kUi + "harvestBtn"));
    g.advance(1);
    ASSERT_TRUE(g.tap("harvest/collectBtn"));
    g.advance(0.1);
    st = g.state();
    EXPECT_EQ(st["GameData"]["coin"], 7200);
    EXPECT_EQ(st["garden"]["secondsLeft"], 3600);
    EXPECT_FALSE(st["garden"]["screen"]["collect"].get<bool>());
    EXPECT_TRUE(st["garden"]["speedOffered"].get<bool>());
    g.advance(6);
    ASSERT_TRUE(g.tap("harvest/closeBtn"));
    g.advance(0.5);
    const std::string badge = g.state()["garden"]["badge"]["text"];
    EXPECT_EQ(badge.rfind("59:5", 0), 0u) << badge << ": counting down from the hour";

    // The clock set back before the collection: ripe on the badge at its next tick.
    g.clock("2026-12-23T09:00:00");
    g.advance(1.1);
    st = g.state();
    EXPECT_TRUE(st["garden"]["ripe"].get<bool>());
    EXPECT_TRUE(st["garden"]["badge"]["ripe"].get<bool>());

    // The missions: a day's three, one changed for 750 coins.
    ASSERT_TRUE(g.tap(kUi + "taskBtn"));
    g.advance(1);
    st = g.state();
    ASSERT_EQ(st["missions"]["slots"].size(), 3u);
    EXPECT_EQ(st["missions"]["day"], 357);
    EXPECT_EQ(st["missions"]["screen"]["rest"], "14h 59m");
    ASSERT_TRUE(g.tap("page4/tuizi/missBg2/btn"));
    g.advance(1);
    st = g.state();
    EXPECT_EQ(st["missions"]["changesToday"], 1);
    EXPECT_EQ(st["missions"]["changePrice"], 1500);
    EXPECT_EQ(st["GameData"]["coin"], 7200 - 750);

    // Past midnight the open screen starts the new day.
    g.clock("2026-12-24T00:00:05");
    g.advance(1.1);
    st = g.state();
    EXPECT_EQ(st["missions"]["day"], 358);
    EXPECT_EQ(st["missions"]["changesToday"], 0);
    EXPECT_EQ(st["missions"]["changePrice"], 750);
    EXPECT_EQ(savedRecord(profile + "/time_info_data.fun")["taskDay"], 358);

    EXPECT_TRUE(ok(g.send({{"cmd", "quit"}})));
    EXPECT_EQ(p.finish(), 0);
    std::filesystem::remove_all(profile);
}

INSTANTIATE_TEST_SUITE_P(Modes, DailyDriverTest, bothModes(), ModeName());

void dailyScreens(ScreenRun& run) {
    const std::string profile = profileAtLevel20();
    auto p = run.start({"--data-dir", profile, "--seed", "3", "--clock", "2026-12-23T10:00:00"});
    ASSERT_TRUE(p->running());
    Game g{*p};
    g.enterMain();
    g.advance(1);
    run.shot(*p, "main-page");
    ASSERT_TRUE(g.tap(kUi + "harvestBtn"));
    g.advance(2);
    run.shot(*p, "garden-ripe");
    ASSERT_TRUE(g.tap("harvest/collectBtn"));
    g.advance(6.2);
    run.shot(*p, "garden-growing");
    ASSERT_TRUE(g.tap("harvest/closeBtn"));
    g.advance(0.5);
    ASSERT_TRUE(g.tap(kUi + "taskBtn"));
    g.advance(1.5);
    run.shot(*p, "missions");
    ASSERT_TRUE(g.tap("page4/tuizi/closeBtn"));
    g.advance(0.5);
    ASSERT_TRUE(g.tap("bottomBg/normalBtn0"));
    g.advance(1);
    run.shot(*p, "shop-page");
    EXPECT_TRUE(ok(g.send({{"cmd", "quit"}})));
    EXPECT_EQ(p->finish(), 0);
    std::filesystem::remove_all(profile);
}

TEST(DailyScreens, TheWindowShowsWhatTheOffscreenRunShows) {
    SKIP_UNLESS_RUNNABLE(RunMode::Window);
    const std::string dir = makeTempDir("daily-shots");
    auto diffs = compareScreens(dir, dailyScreens);
    expectSameScreens(diffs);
    for (const auto& d : diffs)
        std::printf("%-16s %.4f%% of pixels differ\n", d.name.c_str(), d.differing * 100);
    if (!HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
