// The main scene's popups, run drawing into memory and in the real window:
// the section chest after the win of level 19 and the star chest's faces;
// the win streak on entering, after a win and from its counting button; the
// rating prompt after the win of level 40; the welcome gift; the album's
// help page. The window must show what the offscreen run shows at the same
// moments.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "ScreenParity.h"
#include "TutorialPlayer.h"
#include "engine/Files.h"

namespace {

using nlohmann::json;

const std::string kMainUi = "PageView/content/mainPage/mainUi/";
const std::string kClock = "2026-03-02T10:00:00";  // day 61 of the year
constexpr int kDay = 61;

void writeRecord(const std::string& dir, const char* file, const json& record) {
    std::ofstream(dir + "/" + file, std::ios::binary)
        << engine::RecordEnvelope::wrap(record.dump());
}

class Script {
  public:
    Script(ScreenRun& run, const json& game, const json& time) : run_(run) {
        dir_ = makeTempDir("popup-screens");
        writeRecord(dir_, "game_data.fun", game);
        if (!time.is_null()) writeRecord(dir_, "time_info_data.fun", time);
        game_ = run.start(
            {"--data-dir", dir_, "--seed", "1", "--clock", kClock, "--video-seconds", "1"});
    }
    ~Script() {
        if (game_->running()) {
            EXPECT_EQ(game_->send({{"cmd", "quit"}})["ok"], true);
            EXPECT_EQ(game_->finish(), 0);
        }
        std::filesystem::remove_all(dir_);
    }
    DriverProcess& game() { return *game_; }
    bool running() const { return game_->running(); }

    json advance(double s) { return game_->send({{"cmd", "advance"}, {"seconds", s}}); }
    json state() { return game_->send({{"cmd", "state"}}); }
    bool tap(const std::string& path) {
        json answer = game_->send({{"cmd", "tap"}, {"path", path}});
        EXPECT_TRUE(answer.value("ok", false))
            << modeName(run_.mode()) << " " << path << ": " << answer.dump();
        return answer.value("ok", false);
    }
    void shot(const std::string& name) { run_.shot(*game_, name); }
    std::vector<std::string> popups() {
        json st = state();
        return st.contains("main") ? st["main"]["popups"].get<std::vector<std::string>>()
                                   : std::vector<std::string>{};
    }
    bool isOpen(const std::string& popup) {
        auto open = popups();
        return std::find(open.begin(), open.end(), popup) != open.end();
    }
    // Game time passes until `popup` is open (at most `seconds`).
    bool waitFor(const std::string& popup, double seconds) {
        for (double t = 0; t < seconds; t += 0.25) {
            if (isOpen(popup)) return true;
            advance(0.25);
        }
        return isOpen(popup);
    }
    // From the main scene's start button to the win screen's claim.
    void winLevel() {
        ASSERT_TRUE(tap(kMainUi + "startNode/startBtn"));
        advance(1);
        TutorialPlayer player(*game_);
        TutorialPlayer::Run level = player.playLevel();
        ASSERT_TRUE(level.won()) << modeName(run_.mode()) << ": " << level.lastState.dump();
        advance(4);
        ASSERT_TRUE(tap("WinLayer/bg/claimBtn"));
    }
    void toMainScene() {
        advance(2.5);
        ASSERT_TRUE(tap("playBtn"));
        advance(2);
        ASSERT_EQ(state()["scene"], "MainScene");
    }

  private:
    ScreenRun& run_;
    std::string dir_;
    std::unique_ptr<DriverProcess> game_;
};

// Level 19 won: the tip lands on the section's chest; then the full star
// chest, its video and its face without enough stars.
void sectionAndStarChest(ScreenRun& run) {
    Script s(run, {{"curlevel", 19}, {"stars", 18}, {"coin", 3000}, {"life", 5}, {"tool_add5", 5}},
             nullptr);
    ASSERT_TRUE(s.running());
    s.toMainScene();
    s.winLevel();
    ASSERT_TRUE(s.waitFor("boxReward", 15)) << modeName(run.mode()) << s.state().dump();
    s.advance(2.5);
    s.shot("section-chest");
    ASSERT_TRUE(s.tap("boxReward/okBtn"));
    s.advance(4);
    ASSERT_TRUE(s.popups().empty()) << s.state().dump();

    ASSERT_EQ(s.game().send({{"cmd", "video"}, {"mode", "complete"}})["ok"], true);
    ASSERT_TRUE(s.tap(kMainUi + "starCheckBtn"));
    s.advance(2.5);
    s.shot("star-chest-opened");
    ASSERT_TRUE(s.tap("starReward/root/okBtn"));
    s.advance(2.5);
    s.shot("star-chest-video-offer");
    ASSERT_TRUE(s.tap("starReward/root/okBtn"));
    s.advance(4.5);
    s.shot("star-chest-opened-by-video");
    ASSERT_TRUE(s.tap("starReward/root/okBtn"));
    s.advance(1);
    ASSERT_TRUE(s.tap(kMainUi + "starCheckBtn"));
    s.advance(1.5);
    s.shot("star-chest-missing-stars");
}

// Level 40 with the day's gift and missions seen: a streak opens on
// entering; the win of level 40 lights its first step, then the rating
// prompt follows (the level is now 41).
void streakAndRating(ScreenRun& run) {
    Script s(run, {{"curlevel", 40}, {"coin", 3000}, {"life", 5}, {"tool_add5", 10}},
             {{"gradePaster", true}, {"welcomeDay", kDay}, {"taskDay", kDay}});
    ASSERT_TRUE(s.running());
    s.toMainScene();
    ASSERT_TRUE(s.waitFor("winstreak", 2)) << modeName(run.mode()) << s.state().dump();
    s.advance(1);
    s.shot("streak-on-entering");
    ASSERT_TRUE(s.tap("winstreak/bg/closeBtn"));
    s.advance(1);
    s.winLevel();
    ASSERT_TRUE(s.waitFor("winstreak", 15)) << modeName(run.mode()) << s.state().dump();
    s.advance(3);
    s.shot("streak-after-a-win");
    ASSERT_TRUE(s.tap("winstreak/bg/goBtn"));
    ASSERT_TRUE(s.waitFor("rate", 10)) << modeName(run.mode()) << s.state().dump();
    s.advance(1);
    s.shot("rate");
    ASSERT_TRUE(s.tap("rate/bg/badBtn"));
}

// A streak of three wins started 10 hours before the clock (in seconds
// since the year 1): its button counts down, its popup shows three steps;
// then the album's help page.
void streakButton(ScreenRun& run) {
    Script s(run, {{"curlevel", 40}, {"coin", 3000}, {"life", 5}},
             {{"gradePaster", true},
              {"welcomeDay", kDay},
              {"taskDay", kDay},
              {"winCount", 3},
              {"winStreakTime", 63908006400LL}});
    ASSERT_TRUE(s.running());
    s.toMainScene();
    s.shot("streak-button-counting");
    ASSERT_TRUE(s.tap(kMainUi + "streakBtn"));
    s.advance(1.5);
    s.shot("streak-three-wins");
    ASSERT_TRUE(s.tap("winstreak/bg/closeBtn"));
    s.advance(0.5);

    // The album's help page, from its info button.
    ASSERT_TRUE(s.tap("bottomBg/normalBtn2"));
    s.advance(1);
    ASSERT_TRUE(s.tap("PageView/content/pasterPage/infoBtn"));
    s.advance(1);
    s.shot("album-help");
    ASSERT_TRUE(s.tap("howto/bg/okBtn"));
    s.advance(0.5);
    EXPECT_FALSE(s.isOpen("howto"));
}

// A new day at level 40 with the album open: the welcome gift.
void welcomeGift(ScreenRun& run) {
    Script s(run, {{"curlevel", 40}, {"coin", 3000}, {"life", 5}},
             {{"gradePaster", true}, {"welcomeDay", kDay - 1}});
    ASSERT_TRUE(s.running());
    s.toMainScene();
    ASSERT_TRUE(s.waitFor("welcomeBack", 2)) << modeName(run.mode());
    s.advance(2.5);
    s.shot("welcome-back");
}

void popupScript(ScreenRun& run) {
    sectionAndStarChest(run);
    streakAndRating(run);
    streakButton(run);
    welcomeGift(run);
}

TEST(PopupScreens, TheWindowShowsWhatTheOffscreenRunShows) {
    SKIP_UNLESS_RUNNABLE(RunMode::Window);
    const std::string dir = makeTempDir("popup-shots");
    auto diffs = compareScreens(dir, popupScript);
    expectSameScreens(diffs);
    for (const auto& d : diffs)
        std::printf("%-28s %.4f%% of pixels differ\n", d.name.c_str(), d.differing * 100);
    if (!HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
