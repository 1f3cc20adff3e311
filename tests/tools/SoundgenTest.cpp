// Runs the built soundgen into scratch folders and checks that every sound the
// game plays is a valid, audible, unclipped WAV file, the same on every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef TRIPEAKS_SOUNDGEN
#error "TRIPEAKS_SOUNDGEN (the soundgen binary) is set by tools/soundgen/CMakeLists.txt"
#endif

namespace fs = std::filesystem;

namespace {

// Binary mode and stream buffer iterators keep each byte as it is, whitespace included. A file
// that cannot be opened yields an empty string, which readWav then rejects by its size.
std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Builds the value from the highest byte down, so bytes 44 AC 00 00 (hex) give 172 * 256 + 68 =
// 44100. The cast to unsigned char stops bytes above 127 from being sign-extended. The caller must
// make sure that at + 3 is inside the string.
std::uint32_t le32(const std::string& b, size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// Returns the raw 16 bits unsigned; header fields use them as they are, and readWav casts samples
// to signed.
std::uint16_t le16(const std::string& b, size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}

// valid stays false until each header check has passed, so tests assert it before they look at the
// samples.
struct Wav {
    bool valid = false;
    std::vector<std::int16_t> samples;
    // Dividing by a fixed rate works because readWav rejects other rates and anything but mono,
    // where one sample is one moment in time.
    double seconds() const { return samples.size() / 44100.0; }
};

// Accepts exactly the format the game's mixer is given: 16-bit mono PCM at 44.1 kHz.
Wav readWav(const fs::path& p) {
    const std::string b = readFile(p);
    Wav w;
    // The size test must come first: it keeps the later offsets, up to byte 43, inside the string.
    // compare returns 0 on a match, so a nonzero result means a wrong tag. Finding "data" at 36
    // also rules out extra chunks before the samples.
    if (b.size() < 44 || b.compare(0, 4, "RIFF") || b.compare(8, 8, "WAVEfmt ") ||
        b.compare(36, 4, "data"))
        return w;
    // The fields must agree with each other and with the file size. One second of sound has 44100
    // * 2 = 88200 data bytes in a file of 88244, so the size at 4 reads 88236 and the one at 40
    // reads 88200. Anything appended after the samples fails the last check.
    if (le32(b, 4) != b.size() - 8 || le32(b, 16) != 16 || le16(b, 20) != 1 || le16(b, 22) != 1 ||
        le32(b, 24) != 44100 || le32(b, 28) != 88200 || le16(b, 32) != 2 || le16(b, 34) != 16 ||
        le32(b, 40) != b.size() - 44)
        return w;
    for (size_t at = 44; at + 1 < b.size(); at += 2) {
        // The cast restores the sign: FFFF (hex) becomes -1.
        w.samples.push_back(static_cast<std::int16_t>(le16(b, at)));
    }
    w.valid = true;
    return w;
}

// Names are file names without ".wav", and their case counts. SecondRunWritesTheSameBytes compares
// the number of files with this list, so adding or removing a sound in soundgen means changing it
// here too.
std::vector<std::string> effectNames() {
    std::vector<std::string> names = {"button",
                                      "adbox",
                                      "add_card",
                                      "add_gold",
                                      "add_gold_more3",
                                      "appear_draw_card",
                                      "appear_game_card",
                                      "box_open",
                                      "bring_start_en",
                                      "buy_wild",
                                      "challenge_complete",
                                      "change",
                                      "chest_card",
                                      "chest_land",
                                      "chest_open",
                                      "collect",
                                      "Collect3Stars",
                                      "diary_complete",
                                      "fire_end",
                                      "flip",
                                      "flyCoin",
                                      "hammer",
                                      "harvest",
                                      "hit_card",
                                      "hit_coin",
                                      "hit_wild_card",
                                      "hua",
                                      "icebreak",
                                      "levelcomplete",
                                      "magic_complete",
                                      "miss",
                                      "nopick",
                                      "paster",
                                      "paster1",
                                      "remove",
                                      "reward",
                                      "show5card",
                                      "showpack",
                                      "starhit",
                                      "streaks1",
                                      "throw",
                                      "tielian",
                                      "ui_gift",
                                      "undo",
                                      "win2",
                                      "winbox"};
    // The numbered series start at 1 and add 3 + 3 + 10 + 18 = 34 names to the 46 above, 80 in
    // all.
    for (int i = 1; i <= 3; ++i) names.push_back("card_flip_" + std::to_string(i));
    for (int i = 1; i <= 3; ++i) names.push_back("popup_star" + std::to_string(i));
    for (int i = 1; i <= 10; ++i) names.push_back("match_card" + std::to_string(i));
    for (int i = 1; i <= 18; ++i) names.push_back("match_card_fire" + std::to_string(i));
    return names;
}

// Kept apart from the effects because the length limits differ; the loudness and file count tests
// take both lists.
const std::vector<std::string> kMusic = {"bgm_game", "bgm_main"};

// The process id keeps parallel test runs apart, and the name separates the folders within one
// run. Leftovers are deleted and the folder is not created again, so soundgen has to make it.
fs::path scratch(const std::string& name) {
    fs::path dir =
        fs::temp_directory_path() / ("soundgen_test_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    return dir;
}

// The quotes keep paths with spaces whole. The result is the raw status from std::system, so
// callers compare it only with 0.
int runSoundgen(const fs::path& out) {
    const std::string cmd = std::string("\"") + TRIPEAKS_SOUNDGEN + "\" \"" + out.string() + "\"";
    return std::system(cmd.c_str());
}

// One soundgen run serves the whole suite, and the tests only read its folder.
class SoundgenTest : public ::testing::Test {
  protected:
    // The status is stored instead of checked here; each test asserts it first, so a failed run is
    // not mistaken for bad sound files.
    static void SetUpTestSuite() {
        out_ = scratch("a");
        status_ = runSoundgen(out_);
    }
    static void TearDownTestSuite() { fs::remove_all(out_); }

    static Wav sound(const std::string& name) { return readWav(out_ / "Audios" / (name + ".wav")); }

    static inline fs::path out_;
    // Starts nonzero so that it cannot pass for a successful run.
    static inline int status_ = -1;
};

TEST_F(SoundgenTest, EverySoundTheGamePlaysIsAShortValidWav) {
    ASSERT_EQ(status_, 0);
    for (const std::string& name : effectNames()) {
        const Wav w = sound(name);
        ASSERT_TRUE(w.valid) << name;
        EXPECT_GE(w.seconds(), 0.05) << name;
        EXPECT_LE(w.seconds(), 3.0) << name;
    }
}

// The end and start of a loop may differ by less than 1500 steps, under 5 percent of the 16-bit
// peak of 32767.
TEST_F(SoundgenTest, MusicLoopsRunEightToTwentySecondsWithoutASeam) {
    ASSERT_EQ(status_, 0);
    for (const std::string& name : kMusic) {
        const Wav w = sound(name);
        ASSERT_TRUE(w.valid) << name;
        EXPECT_GE(w.seconds(), 8.0) << name;
        EXPECT_LE(w.seconds(), 20.0) << name;
        // The loop restarts from the last sample to the first: no jump between them.
        EXPECT_LT(std::abs(w.samples.back() - w.samples.front()), 1500) << name;
    }
}

TEST_F(SoundgenTest, SoundsAreAudibleAndNeverClip) {
    ASSERT_EQ(status_, 0);
    std::vector<std::string> all = effectNames();
    all.insert(all.end(), kMusic.begin(), kMusic.end());
    for (const std::string& name : all) {
        const Wav w = sound(name);
        ASSERT_TRUE(w.valid) << name;
        int peak = 0;
        // Widening to int comes first because the absolute value of -32768 does not fit in 16
        // bits.
        for (std::int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << name << " is nearly silent";
        EXPECT_LT(peak, 32000) << name << " reaches full scale";
    }
}

TEST_F(SoundgenTest, SecondRunWritesTheSameBytes) {
    ASSERT_EQ(status_, 0);
    // A second folder leaves the first run's files in place for the comparison.
    const fs::path again = scratch("b");
    ASSERT_EQ(runSoundgen(again), 0);
    size_t compared = 0;
    for (const auto& e : fs::directory_iterator(out_ / "Audios")) {
        const fs::path twin = again / "Audios" / e.path().filename();
        // EXPECT_TRUE on the comparison keeps whole binary files out of the failure message. A
        // missing twin reads as empty and so differs from any file with content.
        EXPECT_TRUE(readFile(e.path()) == readFile(twin)) << e.path().filename();
        ++compared;
    }
    fs::remove_all(again);
    // Guards against a loop that compared too little: 80 effects and 2 music files make 82.
    EXPECT_EQ(compared, effectNames().size() + kMusic.size());
}

}  // namespace
