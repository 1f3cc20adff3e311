#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "DriverProcess.h"
#include "RunMode.h"

namespace {
bool exists(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0;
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
    EXPECT_FALSE(exists(dir + "/time_info_data.fun"));
}

TEST(Driver, BadLinesAnswerAnErrorAndTheDriverGoesOn) {
    std::string dir = makeTempDir("driver");
    DriverProcess p({TRIPEAKS_BINARY, "--headless", "--drive", "--data-dir", dir});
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
    };
    for (const char* line : bad) {
        auto a = p.sendLine(line);
        ASSERT_TRUE(a.is_object()) << line;
        EXPECT_EQ(a["ok"], false) << line;
        EXPECT_TRUE(a["error"].is_string() && !a["error"].get<std::string>().empty()) << line;
    }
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
    float fill = bar["tree"]["fillAmount"].get<float>();
    EXPECT_GT(fill, 0.3f);  // one percent a frame behind the load
    EXPECT_LT(fill, 1.f);
    auto c = p.sendLine(R"({"cmd":"clock","set":"2026-12-31T23:59:59"})");
    EXPECT_EQ(c["clock"], "2026-12-31T23:59:59");
    p.sendLine(R"({"cmd":"quit"})");
    EXPECT_EQ(p.finish(), 0);
}

TEST(Driver, BadCommandLineExitsWithUsage) {
    for (auto args : std::vector<std::vector<std::string>>{
             {"--bogus"}, {"--screen", "12x"}, {"--clock", "yesterday"}, {"--level", "0"}}) {
        args.insert(args.begin(), TRIPEAKS_BINARY);
        DriverProcess p(args);
        EXPECT_EQ(p.finish(), 2) << args[1];
    }
}

TEST(Driver, DriveAloneRunsTheSameCommandsInTheRealWindow) {
    SKIP_UNLESS_RUNNABLE(RunMode::Window);
    std::string dir = makeTempDir("driver-window");
    DriverProcess p(driverCommand(RunMode::Window, {"--data-dir", dir, "--seed", "1"}));
    EXPECT_NEAR(p.sendLine(R"({"cmd":"advance","seconds":0.5})")["time"].get<double>(), 0.5, 1e-9)
        << "the same fixed steps";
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
    EXPECT_TRUE(p.sendLine(R"({"cmd":"state"})").is_null()) << "no answer without a window";
    EXPECT_EQ(p.finish(), 1);
}
