/*
 * Runs the game binary as a child process, sends it JSON commands one line at a time and checks
 * the answers, the exit status and the files it leaves behind. A typical test makes a fresh data
 * folder, starts the process on it, asks for a state or an action, then quits and expects status
 * 0. The headless runs cover state, clock and bad input, the offscreen ones cover drawing and
 * screenshots, and the window ones need a display. The command line tests send nothing and look at
 * the exit status alone.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "DriverProcess.h"
#include "RunMode.h"

namespace {
// Follows symlinks, so a link that leads nowhere counts as absent.
bool exists(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
}
// A file that cannot be opened reads as empty, so a caller comparing two reads must first check
// that the text is not empty.
std::string readFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST(Driver, NewPlayerStateOnAnEmptyDataFolder) {
    std::string dir = makeTempDir("driver");
    DriverProcess p({TRIPEAKS_BINARY, "--headless", "--drive", "--data-dir", dir, "--seed", "1"});
    auto st = p.sendLine(R"({"cmd":"state"})");
    ASSERT_TRUE(st["ok"].get<bool>()) << st.dump();
    EXPECT_EQ(st["scene"], "StartScene");
    auto& g = st["GameData"];
    EXPECT_EQ(g["curlevel"], 1);
    EXPECT_EQ(g["coin"], 0);
    EXPECT_EQ(g["life"], 0);
    EXPECT_EQ(g["championLevel"], 1);
    EXPECT_EQ(g["name"], "Guest");
    auto& t = st["TimeInfo"];
    EXPECT_EQ(t["winCount"], -1);
    EXPECT_EQ(t["winStreakTime"], -1);
    EXPECT_EQ(t["firstVideo"], true);
    EXPECT_EQ(t["clubId"], "");
    EXPECT_EQ(t["pasterReward"], nlohmann::json::array({false, false, false, false, false}));
    EXPECT_EQ(st["ConstValue"]["isChamption"], false);
    EXPECT_EQ(p.sendLine(R"({"cmd":"quit"})")["ok"], true);
    EXPECT_EQ(p.finish(), 0);
    EXPECT_TRUE(exists(dir + "/game_data.fun"));
    // Starting and quitting saves the game record but not the time record, although the state
    // answer above already shows its values.
    EXPECT_FALSE(exists(dir + "/time_info_data.fun"));
}

TEST(Driver, BadLinesAnswerAnErrorAndTheDriverGoesOn) {
    std::string dir = makeTempDir("driver");
    DriverProcess p({TRIPEAKS_BINARY, "--headless", "--drive", "--data-dir", dir});
    // From the outside in: text that is no JSON, JSON that is no object, a missing or unknown
    // command, missing or mistyped arguments, values out of reach such as 30 February, and blank
    // lines. Blank lines get an answer too, which keeps one answer to each line sent.
    const char* bad[] = {
        "not json at all",
        "[1,2,3]",
        R"({"nocmd":1})",
        R"({"cmd":"fly"})",
        R"({"cmd":"advance"})",
        R"({"cmd":"advance","seconds":"1"})",
        R"({"cmd":"tap","path":"no/such/node"})",
        R"({"cmd":"clock","set":"2026-02-30T10:00:00"})",
        R"({"cmd":"video","mode":"sometimes"})",
        R"({"cmd":"screenshot","file":"x.png"})",
        "",
        "   \t",
    };
    for (const char* line : bad) {
        auto a = p.sendLine(line);
        ASSERT_TRUE(a.is_object()) << line;
        EXPECT_EQ(a["ok"], false) << line;
        EXPECT_TRUE(a["error"].is_string() && !a["error"].get<std::string>().empty()) << line;
    }
    // The same process still works after twelve refusals, and no answer is left over to be taken
    // for this one.
    EXPECT_EQ(p.sendLine(R"({"cmd":"advance","seconds":0.5})")["ok"], true);
    EXPECT_EQ(p.sendLine(R"({"cmd":"video","mode":"unavailable"})")["mode"], "unavailable");
    EXPECT_EQ(p.sendLine(R"({"cmd":"quit"})")["ok"], true);
    EXPECT_EQ(p.finish(), 0);
}

TEST(Driver, ClockMovesWithAdvanceAndTreeShowsTheLoadingBar) {
    std::string dir = makeTempDir("driver");
    DriverProcess p({TRIPEAKS_BINARY, "--headless", "--drive", "--data-dir", dir, "--clock",
                     "2026-12-23T10:00:00"});
    EXPECT_EQ(p.sendLine(R"({"cmd":"advance","seconds":1})")["ok"], true);
    auto st = p.sendLine(R"({"cmd":"state"})");
    EXPECT_EQ(st["scene"], "StartScene");
    auto bar = p.sendLine(R"({"cmd":"tree","path":"LoadBar/fill"})");
    ASSERT_EQ(bar["ok"], true) << bar.dump();
    // One second is about 60 frames, so at one percent a frame the bar can stand near 0.6, between
    // the two bounds.
    float fill = bar["tree"]["fillAmount"].get<float>();
    EXPECT_GT(fill, 0.3f);  // one percent a frame behind the load
    EXPECT_LT(fill, 1.f);
    auto c = p.sendLine(R"({"cmd":"clock","set":"2026-12-31T23:59:59"})");
    EXPECT_EQ(c["clock"], "2026-12-31T23:59:59");
    p.sendLine(R"({"cmd":"quit"})");
    EXPECT_EQ(p.finish(), 0);
}

TEST(Driver, BadCommandLineExitsWithUsage) {
    // Many of these would pass a plain strtod or strtoull: both skip leading blanks, strtod reads
    // "inf" and "nan", and strtoull turns "-1" into a huge number. The others overflow, carry a
    // sign or a trailing blank, or lie below the allowed range.
    for (auto args : std::vector<std::vector<std::string>>{
             {"--bogus"},
             {"--screen", "12x"},
             {"--screen", "99999999999x1280"},
             {"--screen", "+720x1280"},
             {"--clock", "yesterday"},
             {"--seconds", "1e300"},
             {"--seconds", "inf"},
             {"--seconds", "nan"},
             {"--seconds", "-1"},
             {"--seconds", " 2"},
             {"--video-seconds", "nan"},
             {"--video-seconds", "inf"},
             {"--video-seconds", "0"},
             {"--seed", "-1"},
             {"--seed", "99999999999999999999999"},
             {"--seed", " 5"},
             {"--level", "0x10"},
             {"--level", "5 "},
             {"--level", "0"},
         }) {
        args.insert(args.begin(), TRIPEAKS_BINARY);
        DriverProcess p(args);
        // Status 2 is kept for a bad command line; a missing display gives 1. With the binary put
        // in front, args[1] is the option and args[2] its value, which "--bogus" lacks.
        EXPECT_EQ(p.finish(), 2) << args[1] << " " << (args.size() > 2 ? args[2] : "");
    }
}

TEST(Driver, DriveAloneRunsTheSameCommandsInTheRealWindow) {
    SKIP_UNLESS_RUNNABLE(RunMode::Window);
    std::string dir = makeTempDir("driver-window");
    DriverProcess p(driverCommand(RunMode::Window, {"--data-dir", dir, "--seed", "1"}));
    EXPECT_NEAR(p.sendLine(R"({"cmd":"advance","seconds":0.5})")["time"].get<double>(), 0.5, 1e-9)
        << "the same fixed steps";
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the checksum open.
    EXPECT_EQ(readFile(dir + "/game_data.fun").rfind("tripeaks-record 1 crc32=", 0), 0u)
        << "a new player's record is saved once the first frame is shown";
    EXPECT_EQ(p.sendLine(R"({"cmd":"state"})")["scene"], "StartScene");
    EXPECT_EQ(p.sendLine(R"({"cmd":"tap","path":"nowhere"})")["error"], "no node at path: nowhere");
    const std::string shot = dir + "/shot.png";
    auto answer = p.sendLine(R"({"cmd":"screenshot","file":")" + shot + R"("})");
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr) << "the window's pixels as PNG";
    EXPECT_EQ(png->w, 720) << "the logical screen, whatever the window's size";
    EXPECT_EQ(png->h, 1280);
    SDL_FreeSurface(png);
    EXPECT_EQ(p.sendLine(R"({"cmd":"quit"})")["ok"], true);
    EXPECT_EQ(p.finish(), 0);
}

TEST(Driver, DriveAloneWithoutADisplayFailsWithAClearMessage) {
    std::string dir = makeTempDir("driver-nodisplay");
    DriverProcess p(driverCommand(RunMode::Window, {"--data-dir", dir}),
                    {"DISPLAY", "WAYLAND_DISPLAY"});
    // The process ends before it answers, which reads as null JSON rather than as an error object.
    EXPECT_TRUE(p.sendLine(R"({"cmd":"state"})").is_null()) << "no answer without a window";
    EXPECT_EQ(p.finish(), 1);
}

TEST(Driver, NumericOptionsAtTheirLimitsAreAccepted) {
    const std::string dir = makeTempDir("driver");
    // The first seed is 2^64 - 1, the largest a 64-bit number holds; one more digit, as in the
    // test of bad options, is refused. No command is sent, so the process has to end by itself, at
    // once for "--seconds 0".
    for (auto args : std::vector<std::vector<std::string>>{
             {"--seconds", "0.25", "--video-seconds", "600", "--seed", "18446744073709551615"},
             {"--seconds", "0", "--screen", "8000x100", "--seed", "0"},
         }) {
        args.insert(args.begin(), {TRIPEAKS_BINARY, "--headless", "--data-dir", dir});
        DriverProcess p(args);
        EXPECT_EQ(p.finish(), 0) << args[4];
    }
}

// The picture goes where the answer says, never over the game's own files.
TEST(Driver, ScreenshotNamesAreCheckedAndTheAnswerSaysWhereItWrote) {
    const std::string dir = makeTempDir("driver");
    const std::string out = makeTempDir("shots");
    // Two names that end well but are no place for a picture: link.png leads to the player's
    // record, and sub is a folder.
    std::filesystem::create_directories(out + "/sub");
    ::symlink((dir + "/game_data.fun").c_str(), (out + "/link.png").c_str());
    DriverProcess p({TRIPEAKS_BINARY, "--offscreen", "--drive", "--data-dir", dir});
    // Once this is answered the player's record exists, so its bytes can be kept for the
    // comparison after the refusals.
    ASSERT_EQ(p.sendLine(R"({"cmd":"state"})")["ok"], true);
    const std::string before = readFile(dir + "/game_data.fun");
    ASSERT_FALSE(before.empty());

    // The reason is checked as well, since a name refused for another cause would leave the rule
    // under test untried.
    const auto refused = [&](const nlohmann::json& cmd, const std::string& why) {
        auto a = p.send(cmd);
        EXPECT_EQ(a["ok"], false) << cmd.dump();
        EXPECT_NE(a.value("error", "").find(why), std::string::npos) << a.dump();
    };
    // A C string would end at the NUL and name a.png, a different file from the one asked for, so
    // the whole name is refused.
    refused({{"cmd", "screenshot"}, {"file", out + "/a.png" + std::string(1, '\0') + "b"}}, "NUL");
    refused({{"cmd", "screenshot"}, {"file", dir + "/game_data.fun"}}, "must end in .png");
    refused({{"cmd", "screenshot"}, {"file", dir + "/game_data.fun.bak"}}, "must end in .png");
    refused({{"cmd", "screenshot"}, {"file", out + "/link.png"}}, "not a regular file");
    refused({{"cmd", "screenshot"}, {"file", out + "/sub"}}, ".png");
    refused({{"cmd", "screenshot"}, {"file", std::string(TRIPEAKS_ASSET_DIR) + "/x.png"}},
            "asset folder");
    const std::string assets = std::filesystem::canonical(TRIPEAKS_ASSET_DIR).string();
    // With `out` at /tmp/tripeaks-shots-XXXXXX, three steps up from sub reach the root and
    // `assets` leads down again. The name begins outside the asset folder and ends inside it, so
    // comparing the unresolved text would miss it.
    refused({{"cmd", "screenshot"}, {"file", out + "/sub/../../.." + assets + "/card/x.png"}},
            "asset folder");
    EXPECT_EQ(readFile(dir + "/game_data.fun"), before);

    // The ending may be in capitals. The answer repeats the name as it was asked for in "file" and
    // gives the resolved place in "path", with the ".." gone.
    auto a = p.send({{"cmd", "screenshot"}, {"file", out + "/sub/../shot.PNG"}});
    ASSERT_EQ(a["ok"], true) << a.dump();
    EXPECT_EQ(a["file"], out + "/sub/../shot.PNG");
    EXPECT_EQ(a["path"], std::filesystem::canonical(out).string() + "/shot.PNG");
    // A PNG file starts with one byte that is not text, then these three letters.
    EXPECT_EQ(readFile(a["path"].get<std::string>()).substr(1, 3), "PNG");
    p.sendLine(R"({"cmd":"quit"})");
    EXPECT_EQ(p.finish(), 0);
    std::filesystem::remove_all(out);
}

TEST(Driver, FramesTellsWhatDrawingCostSinceTheLastLook) {
    std::string dir = makeTempDir("driver-frames");
    DriverProcess p({TRIPEAKS_BINARY, "--offscreen", "--drive", "--data-dir", dir, "--seed", "1"});
    // Drops the frames drawn during startup, so that the next answer covers the half second alone:
    // 30 steps at 60 a second.
    p.sendLine(R"({"cmd":"frames"})");
    p.sendLine(R"({"cmd":"advance","seconds":0.5})");
    auto f = p.sendLine(R"({"cmd":"frames"})");
    ASSERT_EQ(f["ok"], true) << f.dump();
    EXPECT_EQ(f["frames"], 30) << "one a step";
    EXPECT_GT(f["drawMsMax"].get<double>(), 0);
    EXPECT_LE(f["drawMsMedian"].get<double>(), f["drawMsMax"].get<double>());
    EXPECT_LE(f["cachedFrames"].get<int>(), 30);
    EXPECT_LE(f["drawCpuMsFirst"].get<double>(), f["drawCpuMsMax"].get<double>());
    EXPECT_GT(f["drawMsFirst"].get<double>(), 0);
    // An index into the 30 frames counted, hence 0 to 29.
    EXPECT_GE(f["worstCpuFrame"].get<int>(), 0);
    EXPECT_LT(f["worstCpuFrame"].get<int>(), 30);
    // Asking clears the counters, and no step has run since the last look.
    EXPECT_EQ(p.sendLine(R"({"cmd":"frames"})")["frames"], 0) << "counted once";
    DriverProcess headless({TRIPEAKS_BINARY, "--headless", "--drive", "--data-dir", dir});
    headless.sendLine(R"({"cmd":"advance","seconds":0.5})");
    EXPECT_EQ(headless.sendLine(R"({"cmd":"frames"})")["frames"], 0) << "nothing is drawn";
    EXPECT_EQ(p.sendLine(R"({"cmd":"quit"})")["ok"], true);
    EXPECT_EQ(headless.sendLine(R"({"cmd":"quit"})")["ok"], true);
}
