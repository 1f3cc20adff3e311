/*
 * Checks the sound manager: its on and off switches, its cache of clips and its pool of sources.
 * PlaySound takes an idle source or makes a new one, finds the clip by name and starts it; later
 * frames notice that a source has stopped and put it back in the pool. The sources live under one
 * holder node that outlasts scene changes. Switches are kept in Prefs and read again when the
 * manager is rebuilt, so tests reset both to act out a new process.
 */
#include <filesystem>
#include <set>

#include "PlatformFixture.h"
#include "platform/MonoStub.h"

namespace {

class AudioMangerTest : public PlatformTest {
  protected:
    // The base fixture is set up first, then sounds of known length are written, since the tests
    // count the frames until a source comes back.
    void SetUp() override {
        PlatformTest::SetUp();
        writeSound("flip", 0.5);     // 30 frames
        writeSound("button", 0.25);  // 15 frames
        writeSound("win2", 1.0);
    }
    AudioManger* am() { return AudioManger::getInstance(); }
};

// With sound off the call has to stop before it takes a source or loads a clip, so both counts
// stay at zero and nothing is logged.
TEST_F(AudioMangerTest, SoundOffReturnsNullTakesNoSourceAndLoadsNoClip) {
    am()->setSound(false);
    EXPECT_EQ(am()->PlaySound("flip", 0), nullptr);
    EXPECT_EQ(am()->sourceCount(), 0u);
    EXPECT_EQ(am()->clipCount(), 0u);
    EXPECT_TRUE(engine::SoundLog::drain().empty());
    // Switching back on plays again.
    am()->isSound = true;
    EXPECT_NE(am()->PlaySound("flip", 0), nullptr);
    EXPECT_EQ(engine::SoundLog::drain(), std::vector<std::string>{"Audios/flip"});
}

struct VolumeCase {
    const char* name;
    float asked, played;
};

class AudioVolumeTest : public AudioMangerTest, public ::testing::WithParamInterface<VolumeCase> {};

// Zero and negative volumes both play at full volume: -0.5 becomes 1, while 0.6 stays as it is.
TEST_P(AudioVolumeTest, ZeroMeansFullVolumeOtherwiseAsAsked) {
    auto c = GetParam();
    engine::AudioSource* s = am()->PlaySound(c.name, c.asked);
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->volume, c.played);
    EXPECT_FALSE(s->loop);
    EXPECT_TRUE(s->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Volumes, AudioVolumeTest,
                         ::testing::Values(VolumeCase{"flip", 0, 1.0f},
                                           VolumeCase{"win2", 0.6f, 0.6f},
                                           VolumeCase{"button", -0.5f, 1.0f},
                                           VolumeCase{"flip", 1.0f, 1.0f}));

TEST_F(AudioMangerTest, SixAtOnceMakeSixSourcesAndThePoolKeepsFive) {
    std::vector<engine::AudioSource*> played;
    for (int i = 0; i < 6; ++i) played.push_back(am()->PlaySound("flip", 0));
    std::set<engine::AudioSource*> distinct(played.begin(), played.end());
    EXPECT_EQ(distinct.size(), 6u);
    EXPECT_EQ(am()->sourceCount(), 6u);
    EXPECT_EQ(am()->idleSourceCount(), 0u);
    // All six sounds last 30 frames and end together. The pool holds five idle sources, so the
    // sixth finds it full and is freed.
    frames(30);
    EXPECT_EQ(am()->idleSourceCount(), 5u);
    EXPECT_EQ(am()->sourceCount(), 5u);  // the sixth was freed
    // Stops at five on purpose: the last pointer belongs to the freed source.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(am()->isPooled(played[i])) << i;
}

TEST_F(AudioMangerTest, SourceReturnsOnTheFrameItsSoundEndsAndIsReused) {
    engine::AudioSource* first = am()->PlaySound("flip", 0);
    // One frame short of the 30 that the sound lasts, so the source is still in use.
    frames(29);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(am()->isPooled(first));
    // Still playing: a new sound takes a new source.
    engine::AudioSource* second = am()->PlaySound("button", 0);
    EXPECT_NE(second, first);
    frames(1);
    EXPECT_TRUE(am()->isPooled(first));
    EXPECT_FALSE(am()->isPooled(second));
    // The idle one is taken from the front of the pool.
    EXPECT_EQ(am()->PlaySound("win2", 0), first);
    // Three sounds needed only two sources, because win2 took over the one that flip had finished
    // with.
    EXPECT_EQ(am()->sourceCount(), 2u);
}

TEST_F(AudioMangerTest, SourceStoppedEarlyIsBackAfterTheNextFrame) {
    engine::AudioSource* s = am()->PlaySound("win2", 0);
    frames(3);
    s->stop();
    // Stopping does not return the source by itself; the check made in the next frame does.
    EXPECT_FALSE(am()->isPooled(s));
    frames(1);
    EXPECT_TRUE(am()->isPooled(s));
}

// A missing file still gives back a source, but with no clip and not playing, so the next frame
// puts it in the pool. The failed lookup is cached under its name, which keeps the clip count at 1
// on the second try.
TEST_F(AudioMangerTest, MissingSoundPlaysNothingIsCachedAndFreesItsSource) {
    engine::AudioSource* s = am()->PlaySound("no_such_sound", 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip, nullptr);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(am()->clipCount(), 1u);
    frames(1);
    EXPECT_TRUE(am()->isPooled(s));
    am()->PlaySound("no_such_sound", 0);
    EXPECT_EQ(am()->clipCount(), 1u);
    EXPECT_TRUE(engine::SoundLog::drain().empty());
}

TEST_F(AudioMangerTest, ClipIsLoadedOncePerName) {
    am()->PlaySound("flip", 0);
    // Gone from disk and from the resource cache: only our own cache has it.
    std::filesystem::remove(overlayFile("Audios/flip.wav"));
    // With the file and the engine's cached copy both gone, the second play can only succeed from
    // the manager's own cache.
    engine::Resources::clearCache();
    engine::AudioSource* again = am()->PlaySound("flip", 0);
    ASSERT_NE(again->clip, nullptr);
    EXPECT_EQ(am()->clipCount(), 1u);
    EXPECT_EQ(engine::SoundLog::drain(), (std::vector<std::string>{"Audios/flip", "Audios/flip"}));
}

TEST_F(AudioMangerTest, SwitchesDefaultOnAndPersistThroughPrefs) {
    EXPECT_TRUE(am()->isSound);
    EXPECT_TRUE(am()->isMusic);
    am()->setSound(false);
    am()->setMusic(false);
    // The default passed here is 1, so reading 0 proves that the switch was really written.
    EXPECT_EQ(engine::Prefs::getInt("is_sound", 1), 0);
    EXPECT_EQ(engine::Prefs::getInt("is_music", 1), 0);
    // A new process reads them back from the data folder.
    AudioManger::reset();
    // Both objects have to be dropped: the manager holds the switches in its fields and Prefs
    // holds the values in memory.
    engine::Prefs::reset();
    EXPECT_FALSE(am()->isSound);
    EXPECT_FALSE(am()->isMusic);
    am()->setMusic(true);
    AudioManger::reset();
    engine::Prefs::reset();
    EXPECT_FALSE(am()->isSound);
    EXPECT_TRUE(am()->isMusic);
}

TEST_F(AudioMangerTest, OnlyTheValueOneSwitchesOn) {
    // Written before this test first asks for the manager, which reads its switches when it is
    // made. Any stored value other than 1 counts as off.
    engine::Prefs::setInt("is_sound", 2);
    EXPECT_FALSE(am()->isSound);
    EXPECT_TRUE(am()->isMusic);
}

TEST_F(AudioMangerTest, HolderSurvivesSceneChangesUnderTheOverlay) {
    engine::AudioSource* s = am()->PlaySound("flip", 0);
    engine::Node* holder = AudioManger::audioPlayObject();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->name(), "audioPlayObject");
    // The overlay does not belong to a scene, so replacing the scene leaves the holder and its
    // sources in place.
    EXPECT_EQ(holder->parent(), engine::Engine::instance().overlay());
    ASSERT_NE(holder->get<MonoStub>(), nullptr);
    auto alive = holder->weak();
    engine::Engine::instance().scenes().adopt(std::make_unique<engine::Node>("Other"), "Other");
    frames(30);
    EXPECT_TRUE(alive);
    // The sound ended after the scene change, so the holder still gets its frames and returns
    // sources.
    EXPECT_TRUE(am()->isPooled(s));
}

TEST_F(AudioMangerTest, EngineResetRebuildsTheHolder) {
    am()->PlaySound("flip", 0);
    // Resetting the engine destroys the holder with its sources. The manager has to forget them
    // and build a new holder at the next sound, so the count is 1 and not 2.
    engine::Engine::reset();
    EXPECT_EQ(AudioManger::audioPlayObject(), nullptr);
    engine::AudioSource* s = am()->PlaySound("button", 0);
    ASSERT_NE(AudioManger::audioPlayObject(), nullptr);
    EXPECT_EQ(am()->sourceCount(), 1u);
    frames(15);
    EXPECT_TRUE(am()->isPooled(s));
}

}  // namespace
