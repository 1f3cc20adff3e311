// The settings panel of a level: the gear and its fold-out buttons, the music
// and sound switches kept in the prefs, and quit opening the right prompt.
#include "EndScreenFixture.h"
#include "engine/Image.h"
#include "game/SceneMusic.h"
#include "game/SettingCtrl.h"

namespace {

// Drives the settings panel of a running level through taps and stepped time, then checks its
// fields, node order, pictures and stored switches. A test starts a level with play, takes the
// SettingCtrl below it and opens the panel by its gear before pressing what folds out, with a
// pause so that the animation ends first. The music and sound switches live in AudioManger and in
// the prefs, so tests look at both and reset them to imitate a restart. The quit cases at the end
// reuse this fixture with a win count as parameter.
class SettingPanelTest : public EndScreenTest {
  protected:
    SettingCtrl& settings(GameControl& gc) {
        engine::Node* n = gc.node()->findDeep("setting");
        EXPECT_NE(n, nullptr);
        return *n->get<SettingCtrl>();
    }
    // Gives the audio source that really plays, so a test can tell silence from a switch that
    // merely reads off.
    static engine::AudioSource* music(GameControl& gc) {
        return gc.node()->find("Audio")->get<SceneMusic>()->source();
    }
    static std::string picture(engine::Image* img) { return img ? img->picture() : "<none>"; }
};

TEST_F(SettingPanelTest, TheGearOpensThePanelOverTheBoardAndATapOnTheDimClosesIt) {
    GameControl& gc = play(40);
    SettingCtrl& s = settings(gc);
    engine::Node* top = gc.node()->find("topBg");
    // Index 1 is the bar's resting place behind the board; the later order checks mean nothing
    // unless it starts there.
    ASSERT_EQ(top->siblingIndex(), 1);
    EXPECT_FALSE(s.blackLayer->activeSelf());
    tapAt(gc, "topBg/setting/setBtn");
    EXPECT_TRUE(s.isShow);
    EXPECT_TRUE(s.blackLayer->activeSelf());
    // Later siblings are drawn over earlier ones, so the highest index, childCount - 1, puts the
    // bar on top.
    EXPECT_EQ(top->siblingIndex(), static_cast<int>(gc.node()->childCount()) - 1)
        << "drawn over the board";
    advance(0.5);
    for (const char* b : {"musiceBtn", "soundBtn", "quitBtn"}) {
        engine::Node* n = at(gc, std::string("topBg/setting/") + b);
        EXPECT_TRUE(n->activeSelf()) << b;
        EXPECT_FLOAT_EQ(n->scale.x, 1) << b;
    }
    // The dim covers the board: the cards take no taps while the panel is open.
    for (Card* c : gc.gameCards)
        if (c && c->faceUp() && c->canClick) {
            // The driver throws when a tap would not reach its node. One playable card is proof
            // enough, hence the break.
            EXPECT_THROW(engine::Driver::tapNode(*c->node()), engine::DriverError);
            break;
        }
    tapAt(gc, "topBg/setting/blackLayer");
    EXPECT_FALSE(s.isShow);
    EXPECT_FALSE(s.blackLayer->activeSelf());
    // The checks at 0.4 s and 0.5 s after the closing tap lie on either side of the 0.45 s at
    // which the bar moves back.
    advance(0.4);
    EXPECT_NE(top->siblingIndex(), 1) << "back in its place only after 0.45 s";
    advance(0.1);
    EXPECT_EQ(top->siblingIndex(), 1);
    for (const char* b : {"musiceBtn", "soundBtn", "quitBtn"})
        EXPECT_FALSE(at(gc, std::string("topBg/setting/") + b)->activeSelf()) << b;
}

TEST_F(SettingPanelTest, PlayingOnFromEitherGiveUpPromptClosesThePanelToo) {
    struct Case {
        int winCount;
        const char* playOn;
    };
    // A win count of 0 leads to QuitLayer and 3 to quitStreak, and each prompt has its own button
    // for playing on.
    for (const Case& c : {Case{0, "QuitLayer/panel/adsBtn"}, Case{3, "quitStreak/bg/adsBtn"}}) {
        SCOPED_TRACE(c.playOn);
        TimeManger::GetTimeInfo().winCount = c.winCount;
        GameControl& gc = play(40);
        SettingCtrl& s = settings(gc);
        tapAt(gc, "topBg/setting/setBtn");
        advance(0.5);
        tapAt(gc, "topBg/setting/quitBtn");
        advance(1);
        tapAt(gc, c.playOn);
        EXPECT_FALSE(s.isShow);
        EXPECT_FALSE(s.blackLayer->activeSelf());
        // Half a second is past the 0.45 s closing animation, so the buttons are folded and the
        // bar is back at index 1.
        advance(0.5);
        for (const char* b : {"musiceBtn", "soundBtn", "quitBtn"})
            EXPECT_FALSE(at(gc, std::string("topBg/setting/") + b)->activeSelf()) << b;
        EXPECT_EQ(gc.node()->find("topBg")->siblingIndex(), 1) << "the board is in front again";
        // The gear opens it again as usual.
        tapAt(gc, "topBg/setting/setBtn");
        EXPECT_TRUE(s.isShow);
    }
}

TEST_F(SettingPanelTest, TwoGearTapsWithinTheAnimationOpenThePanelOnce) {
    GameControl& gc = play(40);
    SettingCtrl& s = settings(gc);
    // Reading the sounds also clears them, so the comparison below sees just the two clicks.
    sounds();
    s.settingClick();
    EXPECT_FALSE(s.setBtn->interactable) << "the gear rests during the animation";
    EXPECT_THROW(tapAt(gc, "topBg/setting/setBtn"), engine::DriverError);
    // Calling the handler directly gets past the disabled button and tests the handler's own
    // guard: it plays the click sound but leaves the panel open.
    s.settingClick();
    EXPECT_EQ(sounds(), (std::vector<std::string>{"button", "button"}));
    EXPECT_TRUE(s.isShow) << "the second tap did not close it";
    // Just past the 0.45 s animation, when isClick drops and the gear takes taps again.
    advance(0.46);
    EXPECT_FALSE(s.isClick);
    EXPECT_TRUE(s.setBtn->interactable);
    tapAt(gc, "topBg/setting/setBtn");
    EXPECT_FALSE(s.isShow);
}

TEST_F(SettingPanelTest, MusicOffPausesTheSceneMusicAndSurvivesARestart) {
    GameControl& gc = play(40);
    SettingCtrl& s = settings(gc);
    ASSERT_TRUE(music(gc)->isPlaying()) << "the scene's music loops from the start";
    tapAt(gc, "topBg/setting/setBtn");
    advance(0.5);
    tapAt(gc, "topBg/setting/musiceBtn");
    EXPECT_FALSE(music(gc)->isPlaying());
    EXPECT_FALSE(AudioManger::getInstance()->isMusic);
    EXPECT_EQ(picture(s.musiceBtn), "ui/btn_music_off");
    // The reset drops the values held in memory, so the next read must come from storage. The
    // default of 1 is the opposite of the expected 0, so a missing key would fail too.
    engine::Prefs::reset();
    EXPECT_EQ(engine::Prefs::getInt("is_music", 1), 0) << "stored in the prefs file";

    tapAt(gc, "topBg/setting/musiceBtn");
    EXPECT_TRUE(music(gc)->isPlaying());
    EXPECT_EQ(picture(s.musiceBtn), "ui/btn_music_on");
    engine::Prefs::reset();
    EXPECT_EQ(engine::Prefs::getInt("is_music", 0), 1);
}

TEST_F(SettingPanelTest, SoundOffSilencesEffectsAndIsStored) {
    GameControl& gc = play(40);
    SettingCtrl& s = settings(gc);
    tapAt(gc, "topBg/setting/setBtn");
    advance(0.5);
    tapAt(gc, "topBg/setting/soundBtn");
    EXPECT_FALSE(AudioManger::getInstance()->isSound);
    EXPECT_EQ(picture(s.soundBtn), "ui/btn_sound_off");
    // Clears what the taps themselves played, so that an empty list below can be put down to
    // PlaySound alone.
    sounds();
    EXPECT_EQ(AudioManger::getInstance()->PlaySound("button", 0), nullptr);
    EXPECT_TRUE(sounds().empty());
    engine::Prefs::reset();
    EXPECT_EQ(engine::Prefs::getInt("is_sound", 1), 0);
    tapAt(gc, "topBg/setting/soundBtn");
    EXPECT_TRUE(AudioManger::getInstance()->isSound);
    EXPECT_EQ(engine::Prefs::getInt("is_sound", 0), 1);
}

TEST_F(SettingPanelTest, ALevelStartedWithMusicOffStaysQuietAndShowsTheOffPictures) {
    engine::Prefs::setInt("is_music", 0);
    engine::Prefs::setInt("is_sound", 0);
    // Drops the manager made with the old switches, so that the next one starts from the prefs
    // just written. This has to come before play, which starts the scene's music.
    AudioManger::reset();
    GameControl& gc = play(40);
    SettingCtrl& s = settings(gc);
    EXPECT_FALSE(music(gc)->isPlaying());
    EXPECT_FALSE(s.isMusic);
    EXPECT_FALSE(s.isSound);
    EXPECT_EQ(picture(s.musiceBtn), "ui/btn_music_off");
    EXPECT_EQ(picture(s.soundBtn), "ui/btn_sound_off");
}

struct QuitCase {
    const char* name;
    int winCount;
    const char* prompt;
};

// GoogleTest finds this by argument lookup and prints the case name in failures where it would
// otherwise dump raw bytes.
void PrintTo(const QuitCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingQuitTest : public SettingPanelTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(SettingQuitTest, QuitOpensTheStreakPromptOnlyWhileAStreakCounts) {
    const QuitCase& c = GetParam();
    TimeManger::GetTimeInfo().winCount = c.winCount;
    GameControl& gc = play(40);
    tapAt(gc, "topBg/setting/setBtn");
    advance(0.5);
    tapAt(gc, "topBg/setting/quitBtn");
    EXPECT_NE(gc.node()->find(c.prompt), nullptr) << c.prompt;
    // Together with the next line this shows that one prompt opens and the other does not: a count
    // of 3 must give quitStreak and no QuitLayer.
    EXPECT_EQ(gc.node()->find("QuitLayer") != nullptr, std::string(c.prompt) == "QuitLayer");
    EXPECT_EQ(gc.node()->find("quitStreak") != nullptr, std::string(c.prompt) == "quitStreak");
    EXPECT_EQ(gc.node()->child(gc.node()->childCount() - 1)->name(), c.prompt)
        << "the prompt is drawn over the open panel";
}

// Both 0 and -1 count as no streak. The names become part of the test names, so they must be
// unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, SettingQuitTest,
                         ::testing::Values(QuitCase{"streakOfThree", 3, "quitStreak"},
                                           QuitCase{"streakAtZero", 0, "QuitLayer"},
                                           QuitCase{"noStreak", -1, "QuitLayer"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
