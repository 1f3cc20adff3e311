// A brand-new player's first minutes, run drawing into memory and in the real
// window: the start screen hands over to level 1, which is dealt and played
// to its win by following the tutorial, then level 2 starts. The window must
// show what the offscreen run shows at the same moments.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScreenParity.h"
#include "TutorialPlayer.h"

namespace {

using nlohmann::json;

constexpr double kMaxDiffering = 0.01;

std::string freshDir(const std::string& tag) {
    return makeTempDir(tag);
}

void newPlayerScript(ScreenRun& run) {
    const std::string profile = freshDir("new-player");
    const std::vector<std::string> common = {"--data-dir", profile,   "--seed",
                                             "4",          "--clock", "2026-03-02T10:00:00"};
    {
        auto game = run.start(common);
        ASSERT_TRUE(game->running());
        game->send({{"cmd", "advance"}, {"seconds", 0.5}});
        json st = game->send({{"cmd", "state"}});
        ASSERT_EQ(st["scene"], "StartScene");
        run.shot(*game, "start-screen");
        TutorialPlayer player(*game);
        int tip = 0;
        player.onNewOverlay = [&](const json&) {
            run.shot(*game, "level1-tip" + std::to_string(++tip));
        };
        TutorialPlayer::Run level1 = player.playLevel();
        ASSERT_TRUE(level1.won()) << modeName(run.mode()) << ": " << level1.lastState.dump();
        EXPECT_GE(tip, 2) << "the first two steps light a card each";
        game->send({{"cmd", "advance"}, {"seconds", 1.5}});
        run.shot(*game, "level1-complete");
        game->send({{"cmd", "advance"}, {"seconds", 4}});
        EXPECT_EQ(game->send({{"cmd", "state"}})["GameData"]["curlevel"], 2);
        EXPECT_EQ(game->send({{"cmd", "quit"}})["ok"], true);
        EXPECT_EQ(game->finish(), 0);
    }
    {
        // Level 2 on the same profile (the level map will hand it over here).
        std::vector<std::string> again = common;
        again.insert(again.end(), {"--level", "2"});
        auto game = run.start(again);
        ASSERT_TRUE(game->running());
        game->send({{"cmd", "advance"}, {"seconds", 4}});
        run.shot(*game, "level2-dealt");
        // Up to its first combo lesson; TutorialDriverTest plays level 2 out.
        TutorialPlayer player(*game);
        bool lesson = false;
        player.onNewOverlay = [&](const json&) {
            run.shot(*game, "level2-combo-lesson");
            lesson = true;
        };
        player.stopWhen = [&](const json&) { return lesson; };
        player.playLevel();
        EXPECT_TRUE(lesson) << modeName(run.mode());
        EXPECT_EQ(game->send({{"cmd", "quit"}})["ok"], true);
        EXPECT_EQ(game->finish(), 0);
    }
    std::filesystem::remove_all(profile);
}

TEST(NewPlayerScreens, TheWindowShowsWhatTheOffscreenRunShows) {
    SKIP_UNLESS_RUNNABLE(RunMode::Window);
    const std::string dir = freshDir("new-player-shots");
    auto diffs = compareScreens(dir, newPlayerScript);
    expectSameScreens(diffs, kMaxDiffering);
    for (const auto& d : diffs)
        std::printf("%-18s %.4f%% of pixels differ\n", d.name.c_str(), d.differing * 100);
    if (!HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
