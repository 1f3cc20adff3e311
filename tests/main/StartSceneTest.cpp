// The start screen: services once per process, the bar's fill of one percent
// a frame, straight into level 1 for a new player, else the Play button.
#include "MainSceneFixture.h"
#include "engine/Image.h"
#include "main/StartScene.h"

namespace {

class StartSceneTest : public MainSceneTest {
  protected:
    // Failures are reported with EXPECT because GoogleTest's ASSERT macros can't be used in a
    // function that returns a value.
    StartScene& open() {
        EXPECT_TRUE(engine::Engine::instance().scenes().activateNow("StartScene"));
        StartScene* s = engine::Engine::instance().scene()->get<StartScene>();
        EXPECT_NE(s, nullptr);
        return *s;
    }
    // Counts log lines that contain the fragment; each match adds 1 as a bool.
    static int logCount(const std::string& fragment) {
        int n = 0;
        for (auto& l : engine::Log::all()) n += l.find(fragment) != std::string::npos;
        return n;
    }
};

TEST_F(StartSceneTest, ANewPlayerGoesStraightIntoLevelOneWithoutAPlayButton) {
    StartScene& s = open();
    // The limit of 400 frames ends the test if loading never finishes. At one percent a frame a
    // full bar needs at least 100 of them.
    for (int i = 0; i < 400 && sceneName() == "StartScene"; ++i) {
        EXPECT_FALSE(s.playBtn->activeSelf());
        frames(1);
    }
    EXPECT_EQ(sceneName(), "GameScene");
    EXPECT_TRUE(ConstValue::hasInitSdk);
    EXPECT_EQ(savedGameData().coin, 0) << "level 1 from the start screen costs nothing";
    EXPECT_EQ(savedGameData().life, 0);
}

TEST_F(StartSceneTest, TheBarFillsOnePercentAFrameThenPlayOpensTheMainScene) {
    // A level above the first makes this a returning player, who gets the Play button.
    data().curlevel = 5;
    StartScene& s = open();
    int last = 0;
    for (int i = 0; i < 400 && s.shownPercent() < 100; ++i) {
        frames(1);
        EXPECT_LE(s.shownPercent() - last, 1) << "one percent a frame at most";
        last = s.shownPercent();
        // The bar is filled from the shown percent, so 37 percent gives a fill of 0.37.
        EXPECT_FLOAT_EQ(s.LoadBar->fillAmount, static_cast<float>(last) / 100.f);
        if (last < 100) {
            EXPECT_FALSE(s.playBtn->activeSelf());
        }
    }
    ASSERT_EQ(s.shownPercent(), 100);
    // Play needs one more frame after the bar reads 100.
    frames(1);
    EXPECT_TRUE(s.playBtn->activeSelf());
    EXPECT_TRUE(s.loginBtn->activeSelf()) << "the social-login button shows beside Play";
    advance(1);
    EXPECT_EQ(sceneName(), "StartScene") << "the loaded scene waits for Play";
    // Drops earlier sounds so that only the tap is compared.
    sounds();
    tap("playBtn");
    EXPECT_EQ(sounds(), std::vector<std::string>{"button"});
    frames(2);
    EXPECT_EQ(sceneName(), "MainScene");
}

TEST_F(StartSceneTest, TheServicesStartOncePerProcess) {
    data().curlevel = 5;
    open();
    advance(1);
    // Opens the scene a second time in the same process; the start line must still be in the log
    // just once.
    open();
    advance(1);
    EXPECT_EQ(logCount("video network: started"), 1);
}

}  // namespace
