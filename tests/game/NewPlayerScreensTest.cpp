// A brand-new player's first minutes, run drawing into memory and in the real
// window: the start screen hands over to level 1, which is dealt and played
// to its win by following the tutorial, the map takes over with its first
// lesson and coin gift, and level 2 starts from its start button -- taps
// only, in one run. The window must show what the offscreen run shows at the
// same moments.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScreenParity.h"
#include "TutorialPlayer.h"

namespace {

using nlohmann::json;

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
        st = game->send({{"cmd", "state"}});
        EXPECT_EQ(st["GameData"]["curlevel"], 2);
        ASSERT_EQ(st["scene"], "MainScene") << st.dump();

        // The map: the tip has hopped to level 2 and the coin gift waits
        // behind the main scene's first lesson.
        game->send({{"cmd", "advance"}, {"seconds", 2}});
        st = game->send({{"cmd", "state"}});
        EXPECT_EQ(st["main"]["map"]["tipLevel"], 2) << st["main"].dump();
        ASSERT_EQ(st["main"]["tutorial"]["overlay"], "grade") << st["main"].dump();
        run.shot(*game, "main-first-lesson");
        ASSERT_EQ(game->send({{"cmd", "tap"}, {"path", "grade/panel"}})["ok"], true);
        game->send({{"cmd", "advance"}, {"seconds", 2.5}});
        st = game->send({{"cmd", "state"}});
        EXPECT_EQ(st["main"]["coins"], "20,000") << st["main"].dump();
        EXPECT_TRUE(st["main"]["popups"].empty()) << st["main"].dump();
        run.shot(*game, "main-level2");

        // Level 2 from the map's start button.
        ASSERT_EQ(game->send({{"cmd", "tap"}, {"path", "startBtn"}})["ok"], true);
        game->send({{"cmd", "advance"}, {"seconds", 4}});
        st = game->send({{"cmd", "state"}});
        ASSERT_EQ(st["scene"], "GameScene") << st.dump();
        EXPECT_EQ(st["level"]["level"], 2);
        run.shot(*game, "level2-dealt");
        // Up to its first combo lesson; TutorialDriverTest plays level 2 out.
        TutorialPlayer level2Player(*game);
        bool lesson = false;
        level2Player.onNewOverlay = [&](const json&) {
            run.shot(*game, "level2-combo-lesson");
            lesson = true;
        };
        level2Player.stopWhen = [&](const json&) { return lesson; };
        level2Player.playLevel();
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
    expectSameScreens(diffs);
    for (const auto& d : diffs)
        std::printf("%-18s %.4f%% of pixels differ\n", d.name.c_str(), d.differing * 100);
    if (!HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
