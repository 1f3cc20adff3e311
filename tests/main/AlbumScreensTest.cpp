// The sticker album through the real binary, as a player deep into a season
// meets it: the album's tab, a full page and its chest, recycling the spares
// into a life, and the device clock moving into the suspended days and on to
// a new season. Run drawing into memory and in the real window; the window
// must show what the offscreen run shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScreenParity.h"
#include "features/PasterGrid.h"

namespace {

using nlohmann::json;

json advance(DriverProcess& g, double s) {
    return g.send({{"cmd", "advance"}, {"seconds", s}});
}
json tap(DriverProcess& g, const std::string& path) {
    return g.send({{"cmd", "tap"}, {"path", path}});
}
json album(DriverProcess& g) {
    return g.send({{"cmd", "state"}})["album"];
}

void write(const std::string& file, const json& record) {
    std::ofstream(file) << record.dump();
}

// Level 40, day 13 of a season that started on 2026-12-10; page 3 complete;
// spares worth 46 stars: two of level 1, one of level 4, eight of level 5.
std::string seasonProfile() {
    const std::string dir = makeTempDir("album-profile");
    write(dir + "/game_data.fun", {{"curlevel", 40}, {"coin", 5000}, {"life", 3}});
    write(dir + "/time_info_data.fun",
          {{"gradePaster", true}, {"welcomeDay", 357}, {"pasterStartDate", "2026-12-10T00:00:00"}});
    json pages = json::array();
    for (int k = 1; k <= 5; ++k) {
        json row = json::array();
        for (int id = 0; id < 12; ++id) {
            int num = k == 3 ? 1 : (id % 3 == 0 ? 1 : 0);
            if (k == 1 && id == 0) num = 3;
            if (k == 1 && id == 11) num = 2;
            if (k == 5 && id == 11) num = 9;
            row.push_back(
                {{"kind", k}, {"id", id}, {"level", PasterGrid::startLevel(k, id)}, {"num", num}});
        }
        pages.push_back(row);
    }
    write(dir + "/paster_data.fun", {{"pasters", pages}});
    return dir;
}

void albumScript(ScreenRun& run) {
    const std::string profile = seasonProfile();
    auto game = run.start({"--data-dir", profile, "--seed", "3", "--clock", "2026-12-23T10:00:00"});
    ASSERT_TRUE(game->running());
    DriverProcess& g = *game;
    const std::string mode = modeName(run.mode());
    advance(g, 3);
    ASSERT_EQ(tap(g, "playBtn")["ok"], true) << mode;
    advance(g, 2.5);
    tap(g, "winstreak/bg/closeBtn");  // a streak on offer first, if any
    advance(g, 1.5);
    // The day's first visit opens its missions.
    ASSERT_EQ(tap(g, "page4/tuizi/closeBtn")["ok"], true) << mode;
    advance(g, 1);

    json a = album(g);
    EXPECT_EQ(a["seasonDay"], 13) << mode;
    EXPECT_EQ(a["locked"], false);
    EXPECT_EQ(a["spares"], 11);
    ASSERT_EQ(tap(g, "bottomBg/normalBtn2")["ok"], true) << mode;
    advance(g, 1);
    run.shot(g, "album-overview");

    ASSERT_EQ(tap(g, "PageView/content/pasterPage/group3")["ok"], true) << mode;
    advance(g, 1);
    run.shot(g, "album-page3");
    ASSERT_EQ(tap(g, "pasterLayer/bottom/xiang")["ok"], true) << mode;
    advance(g, 2.2);
    run.shot(g, "album-page3-chest");
    json st = g.send({{"cmd", "state"}});
    EXPECT_EQ(st["album"]["pageChests"], json({false, false, true, false, false})) << mode;
    EXPECT_EQ(st["GameData"]["coin"], 5000 + 75000);
    EXPECT_EQ(st["GameData"]["life"], 3 + 4);
    EXPECT_EQ(savedRecord(profile + "/game_data.fun")["coin"], 80000) << "saved at once";
    ASSERT_EQ(tap(g, "pasterLayer/boxReward/okBtn")["ok"], true) << mode;
    advance(g, 1.2);
    ASSERT_EQ(tap(g, "pasterLayer/closeBtn")["ok"], true);
    advance(g, 0.5);

    ASSERT_EQ(tap(g, "PageView/content/pasterPage/recycleBtn")["ok"], true) << mode;
    advance(g, 0.8);
    run.shot(g, "album-recycle");
    ASSERT_EQ(tap(g, "recoverlayer/bg/recoveryBtn")["ok"], true);
    advance(g, 0.1 + 46 * 0.02 + 0.6);
    run.shot(g, "album-recycled");
    st = g.send({{"cmd", "state"}});
    EXPECT_EQ(st["album"]["spares"], 0) << mode;
    EXPECT_EQ(st["album"]["recoveryStar"], 6);
    EXPECT_EQ(st["GameData"]["life"], 7 + 1);
    ASSERT_EQ(tap(g, "reward/claimBtn")["ok"], true) << mode;
    advance(g, 2);

    // The device clock on to day 28: the album rests, its stickers kept.
    g.send({{"cmd", "clock"}, {"set", "2027-01-07T09:00:00"}});
    advance(g, 1.5);
    a = album(g);
    EXPECT_EQ(a["seasonDay"], 28) << mode;
    EXPECT_EQ(a["locked"], true);
    EXPECT_EQ(a["total"], 30);
    run.shot(g, "album-resting");
    // Day 30: a new season, every count back to zero, the chest still paid.
    g.send({{"cmd", "clock"}, {"set", "2027-01-09T09:00:00"}});
    advance(g, 1.5);
    a = album(g);
    EXPECT_EQ(a["seasonDay"], 0) << mode;
    EXPECT_EQ(a["locked"], false);
    EXPECT_EQ(a["total"], 0);
    EXPECT_EQ(a["seasonStart"], "2027-01-09T00:00:00");
    EXPECT_EQ(a["pageChests"][2], true);
    EXPECT_EQ(savedRecord(profile + "/paster_data.fun")["pasters"][2][0]["num"], 0);
    run.shot(g, "album-new-season");
    EXPECT_EQ(g.send({{"cmd", "quit"}})["ok"], true);
    EXPECT_EQ(g.finish(), 0);
    std::filesystem::remove_all(profile);
}

TEST(AlbumScreens, ASeasonOfTheAlbumLooksTheSameInTheWindow) {
    SKIP_UNLESS_RUNNABLE(RunMode::Window);
    const std::string dir = makeTempDir("album-shots");
    auto diffs = compareScreens(dir, albumScript);
    expectSameScreens(diffs);
    for (const auto& d : diffs)
        std::printf("%-20s %.4f%% of pixels differ\n", d.name.c_str(), d.differing * 100);
    if (!HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
