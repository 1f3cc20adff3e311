// The clubs page as a player goes through it, drawn into memory and in the
// real window: the create form, the new club's chat with a request for lives,
// the member list, the club's details, the edit form, the icon picker and the
// profile dialog, with names as long as the forms take. The window must show
// what the offscreen run shows at the same moments.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ClubPlayer.h"
#include "ScreenParity.h"

namespace {

using nlohmann::json;

void clubScript(ScreenRun& run) {
    // A profile and an embedded database of each run's own.
    const std::string profile = makeTempDir("club-screens");
    std::ofstream(profile + "/game_data.fun")
        << json{{"curlevel", 20}, {"coin", 1000}, {"name", "WWWWWWWWWWWWWWWW"}}.dump();
    auto game = run.start({"--data-dir", profile, "--seed", "4", "--clock", "2026-12-23T10:00:00"});
    ASSERT_TRUE(game->running());
    ClubPlayer p("mia");
    p.attach(game.get());
    const std::string page = ClubPlayer::kPage;
    auto settle = [&] { p.advance(1); };
    ASSERT_NO_FATAL_FAILURE(p.toClubs(true));
    settle();
    run.shot(*game, "club-create");
    ASSERT_TRUE(p.tap(page + "tabBar/joinBtn"));
    ASSERT_TRUE(p.until([](json st) { return st["club"]["browser"]["waiting"] == false; }));
    settle();
    run.shot(*game, "club-browser-empty");
    ASSERT_TRUE(p.tap(page + "tabBar/creatBtn"));
    ASSERT_NO_FATAL_FAILURE(p.create("WWWWWWWWWWWWWWWWWWWWWWWW"));
    ASSERT_TRUE(p.tap(page + "tabs/ChatTab/sendBtn"));
    ASSERT_TRUE(p.until([&](json) { return p.request().is_object(); }));
    settle();
    run.shot(*game, "club-chat");
    ASSERT_TRUE(p.tap(page + "tabBar/myClubBtn"));
    ASSERT_TRUE(p.until([](json st) { return st["club"]["members"]["rows"].size() == 1; }));
    settle();
    run.shot(*game, "club-members");
    ASSERT_TRUE(p.tap(page + "tabs/MyClubTab/header/iconImage"));
    settle();
    run.shot(*game, "club-info");
    ASSERT_TRUE(p.tap("clubInfo/bg/editBtn"));
    settle();
    run.shot(*game, "club-edit");
    ASSERT_TRUE(p.tap("EditClub/form/iconImage"));
    settle();
    run.shot(*game, "club-icons");
    ASSERT_TRUE(p.tap("icon_select/bg/closeBtn"));
    ASSERT_TRUE(p.tap("EditClub/form/cancelBtn"));
    ASSERT_TRUE(p.tap("clubInfo/bg/closeBtn"));
    ASSERT_TRUE(p.tap("topBg/iconBtn"));
    settle();
    run.shot(*game, "profile");
    EXPECT_EQ(game->send({{"cmd", "quit"}})["ok"], true);
    EXPECT_EQ(game->finish(), 0);
    std::filesystem::remove_all(profile);
}

TEST(ClubScreens, TheWindowShowsWhatTheOffscreenRunShows) {
    SKIP_UNLESS_RUNNABLE(RunMode::Window);
    const std::string dir = makeTempDir("club-screen-shots");
    auto diffs = compareScreens(dir, clubScript);
    expectSameScreens(diffs);
    for (const auto& d : diffs)
        std::printf("%-20s %.4f%% of pixels differ\n", d.name.c_str(), d.differing * 100);
    if (!HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
