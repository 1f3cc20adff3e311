/*
 * Plays a generated tone through the two sound classes and checks the handles they give out. The
 * SdlAudio tests open SDL's dummy driver directly and look at channel reuse, growth, natural ends
 * and failed loads. The DeferredAudio tests call play before the device is ready, then poll until
 * the opening has finished, and check that handles stay valid and distinct whether or not a device
 * came up. Tests that need a device skip themselves when none opens.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/sdl/DeferredAudio.h"
#include "engine/sdl/SdlAudio.h"

namespace {

// A mono 16-bit WAV of a quiet tone.
void writeWav(const std::string& file, double seconds) {
    const uint32_t rate = 44100, n = static_cast<uint32_t>(seconds * rate);
    std::vector<int16_t> pcm(n);
    // A square wave: 50 samples up and 50 down make a period of 100, which at 44100 samples a
    // second is 441 Hz.
    for (uint32_t i = 0; i < n; ++i) pcm[i] = static_cast<int16_t>((i % 100 < 50) ? 2000 : -2000);
    auto u32 = [](std::FILE* f, uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [](std::FILE* f, uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::fputs("RIFF", f);
    // The RIFF size counts what follows this field: 36 bytes of remaining headers plus two bytes a
    // sample. Two seconds are 88200 samples, so 176436.
    u32(f, 36 + n * 2);
    std::fputs("WAVEfmt ", f);
    // The format chunk in its fixed order: 16 bytes long, PCM, one channel, sample rate, bytes a
    // second, bytes a frame, bits a sample. The rate times 2 and the 2 after it both follow from
    // mono 16-bit and must change with it.
    u32(f, 16);
    u16(f, 1);
    u16(f, 1);
    u32(f, rate);
    u32(f, rate * 2);
    u16(f, 2);
    u16(f, 16);
    std::fputs("data", f);
    u32(f, n * 2);
    std::fwrite(pcm.data(), 2, n, f);
    std::fclose(f);
}

class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // No sound card needed: SDL's dummy device still consumes the mix in real time.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The log is shared by the whole process; emptied here, a later contains() can only find
        // what this test caused.
        engine::Log::reset();
        engine::Log::setEcho(false);
        // One file per process: ctest runs these tests side by side.
        file = ::testing::TempDir() + "tone-" + std::to_string(::getpid()) + ".wav";
        writeWav(file, 2.0);
        // The last value is the length in seconds and must agree with the file written above: with
        // no device it alone decides when the sound ends.
        tone = {"Audios/tone", file, 2.0};
    }
    void TearDown() override { std::filesystem::remove(file); }
    std::string file;
    engine::Sound tone;
};

TEST_F(SdlAudioTest, AReusedChannelDoesNotAnswerToAnOldHandle) {
    // One channel only, so the second play has to take the one the first sound left.
    engine::SdlAudio audio(1);
    if (!audio.open()) GTEST_SKIP() << audio.error();
    int first = audio.play(tone, 1.f, false);
    ASSERT_GE(first, 0);
    EXPECT_TRUE(audio.playing(first));
    audio.stop(first);
    EXPECT_FALSE(audio.playing(first));

    int second = audio.play(tone, 1.f, false);
    ASSERT_GE(second, 0);
    EXPECT_NE(second, first);
    EXPECT_TRUE(audio.playing(second));
    EXPECT_FALSE(audio.playing(first)) << "the channel now plays someone else's sound";
    audio.stop(first);
    audio.setVolume(first, 0.f);
    EXPECT_TRUE(audio.playing(second)) << "a stale stop must not cut the newcomer";
    audio.stop(second);
    EXPECT_FALSE(audio.playing(second));
}

TEST_F(SdlAudioTest, BusyChannelsGrowInsteadOfCuttingSounds) {
    // The looping sound never frees the single channel, so the second one can only play if another
    // is added.
    engine::SdlAudio audio(1);
    if (!audio.open()) GTEST_SKIP() << audio.error();
    int a = audio.play(tone, 1.f, true);
    int b = audio.play(tone, 0.5f, false);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_TRUE(audio.playing(a));
    EXPECT_TRUE(audio.playing(b));
}

TEST_F(SdlAudioTest, AShortSoundEnds) {
    engine::SdlAudio audio;
    if (!audio.open()) GTEST_SKIP() << audio.error();
    // Replaces the two-second tone of SetUp, so the sound can end by itself within the wait below,
    // at most 200 times 10 ms.
    writeWav(file, 0.05);
    int h = audio.play({"Audios/blip", file, 0.05}, 1.f, false);
    ASSERT_GE(h, 0);
    for (int i = 0; i < 200 && audio.playing(h); ++i) SDL_Delay(10);
    EXPECT_FALSE(audio.playing(h));
}

TEST_F(SdlAudioTest, UnreadableSoundPlaysNothing) {
    engine::SdlAudio audio;
    if (!audio.open()) GTEST_SKIP() << audio.error();
    EXPECT_EQ(audio.play({"Audios/none", "/nonexistent/none.wav", 1}, 1.f, false), -1);
    EXPECT_TRUE(engine::Log::contains("unreadable sound"));
    EXPECT_FALSE(audio.playing(-1));
}

TEST(SdlAudioClosed, ANeverOpenedDevicePlaysNothing) {
    engine::SdlAudio audio;
    EXPECT_EQ(audio.play({"Audios/x", "/nonexistent.wav", 1}, 1.f, false), -1);
    EXPECT_FALSE(audio.playing(0));
}

// ---- the window's sound, opened on a worker thread

void settle(engine::DeferredAudio& audio) {
    // Bounded to 500 rounds of 2 ms, about a second, so a stuck device cannot hang the run. It
    // returns either way, and callers check live() or opening() afterwards.
    for (int i = 0; i < 500 && audio.opening(); ++i) {
        audio.poll();
        SDL_Delay(2);
    }
}

TEST_F(SdlAudioTest, MusicStartedBeforeTheDeviceMovesOntoIt) {
    engine::Engine::reset();
    engine::DeferredAudio audio;
    int music = audio.play(tone, 0.5f, true);
    int click = audio.play(tone, 1.f, false);
    ASSERT_GE(music, 0);
    ASSERT_GE(click, 0);
    EXPECT_TRUE(audio.playing(music)) << "silent, but playing";
    audio.open();
    settle(audio);
    if (!audio.live()) GTEST_SKIP() << audio.error();
    EXPECT_TRUE(audio.playing(music)) << "now on the device";
    EXPECT_TRUE(audio.playing(click)) << "a one-shot keeps its silent length";
    int later = audio.play(tone, 1.f, false);
    ASSERT_GE(later, 0);
    EXPECT_NE(later, music);
    EXPECT_NE(later, click);
    audio.stop(music);
    EXPECT_FALSE(audio.playing(music));
    EXPECT_TRUE(audio.playing(later)) << "stopping the music stopped nothing else";
    audio.stop(later);
    EXPECT_FALSE(audio.playing(later));
}

TEST_F(SdlAudioTest, WithNoDeviceSoundsStaySilentAndKeepTheirLengths) {
    // Overrides the dummy driver chosen in SetUp; the next test's SetUp puts it back, since both
    // calls overwrite the variable.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::Engine::reset();
    engine::DeferredAudio audio;
    audio.open();
    // Asked for after open() but before the result is polled, so this handle has to survive the
    // failed opening.
    int early = audio.play(tone, 1.f, false);
    settle(audio);
    EXPECT_FALSE(audio.opening());
    EXPECT_FALSE(audio.live());
    EXPECT_FALSE(audio.error().empty());
    EXPECT_TRUE(engine::Log::contains("playing silently"));
    int h = audio.play(tone, 1.f, false);
    ASSERT_GE(h, 0);
    EXPECT_NE(h, early);
    EXPECT_TRUE(audio.playing(h));
    EXPECT_TRUE(audio.playing(early));
    engine::Engine::instance().advance(2.1);  // the tone's length of game time
    EXPECT_FALSE(audio.playing(h));
    EXPECT_FALSE(audio.playing(early));
    engine::Engine::reset();
}

}  // namespace
