// What each screen costs as a player meets it: the game run in its window
// (or drawing into memory with --offscreen) through the automation driver,
// one fresh process and profile per screen. For each screen: the frames
// drawn while it opens and shows; the first of them (the screen just opened)
// and the worst, in processor time of the drawing thread, which other load
// on the machine does not lengthen, with the worst one's number and the
// longest wall-clock time; the median; how many were drawn over the cached
// still layer; and the process's peak memory (VmHWM) once the screen is up.
// The goal is every frame within 16.7 ms of drawing.
//
//   screen_costs [--offscreen] [--seconds S] [--only NAME] [TRIPEAKS_BINARY]
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DriverProcess.h"

using nlohmann::json;

namespace {

struct Screen {
    const char* name;
    std::vector<std::string> args;
    // Brings the game to the moment the screen opens; false when it cannot.
    std::function<bool(DriverProcess&)> before;
    // Opens it (the measured frames start just before).
    std::function<bool(DriverProcess&)> open;
    // Run with a profile that has reached level 12 (made first, without a window).
    bool returning = false;
};

bool ok(const json& a) {
    return a.is_object() && a.value("ok", false);
}
bool advance(DriverProcess& g, double s) {
    return ok(g.send({{"cmd", "advance"}, {"seconds", s}}));
}
bool tap(DriverProcess& g, const std::string& path) {
    return ok(g.send({{"cmd", "tap"}, {"path", path}}));
}

// The path of the first active node of that name under `under`.
std::string find(DriverProcess& g, const std::string& under, const std::string& name) {
    json t = g.send({{"cmd", "tree"}, {"path", under}});
    std::string found;
    std::function<void(const json&, const std::string&)> walk = [&](const json& n,
                                                                    const std::string& p) {
        if (!found.empty() || !n.is_object() || !n.value("active", true)) return;
        std::string here = p.empty() ? n.value("name", "") : p + "/" + n.value("name", "");
        if (n.value("name", "") == name) found = here;
        if (n.contains("children"))
            for (const json& c : n["children"]) walk(c, here);
    };
    const json& root = t.contains("tree") ? t["tree"] : t;
    if (root.contains("children"))
        for (const json& c : root["children"]) walk(c, under);
    return found;
}

// Plays the first card that fits, or draws, until the level is won or lost.
bool playToTheEnd(DriverProcess& g) {
    for (int step = 0; step < 600; ++step) {
        json st = g.send({{"cmd", "state"}});
        if (!st.contains("level")) return false;
        const json& level = st["level"];
        if (level.value("complete", false)) return true;
        if (st.contains("screens") && st["screens"].contains("lose")) return true;
        if (level.value("inputBlocked", false)) {
            advance(g, 0.3);
            continue;
        }
        const json& tip = st["tutorial"]["overlay"];
        if (tip.is_object() && tip.value("shown", false) && tip.value("canClick", false)) {
            tap(g, tip["path"].get<std::string>() + "/panel");
            continue;
        }
        int key = -1;
        for (const json& c : level["board"])
            if (c.value("playable", false)) {
                key = c["key"].get<int>();
                break;
            }
        if (key >= 0)
            g.send({{"cmd", "tapCard"}, {"key", key}});
        else if (!level["stock"].empty() && level["stock"].back().value("tappable", false))
            g.send({{"cmd", "tapStock"}});
        advance(g, 0.3);
    }
    return false;
}

// Advances a quarter second at a time until `scene` is shown, for at most `seconds`.
bool untilScene(DriverProcess& g, const std::string& scene, double seconds) {
    for (double t = 0; t < seconds; t += 0.25) {
        if (g.send({{"cmd", "state"}}).value("scene", "") == scene) return true;
        if (!advance(g, 0.25)) return false;
    }
    return false;
}

// A new player's level 1 played to the win, on to the main scene it leads to.
bool afterTheFirstWin(DriverProcess& g) {
    return advance(g, 7) && playToTheEnd(g) && untilScene(g, "MainScene", 15);
}

// A returning player's start screen left by its play button.
bool fromTheStartScreen(DriverProcess& g) {
    for (double t = 0; t < 10; t += 0.25) {
        if (g.send({{"cmd", "state"}}).value("scene", "") == "MainScene") return true;
        g.send({{"cmd", "tap"}, {"path", "playBtn"}});  // refused while it loads
        if (!advance(g, 0.25)) return false;
    }
    return false;
}

// Plays the first playable card: a level given up before any is played is
// left for the main scene without a lose screen.
bool playOne(DriverProcess& g) {
    json st = g.send({{"cmd", "state"}});
    if (!st.contains("level")) return false;
    for (const json& c : st["level"]["board"])
        if (c.value("playable", false))
            return ok(g.send({{"cmd", "tapCard"}, {"key", c["key"]}})) && advance(g, 1);
    return false;
}

bool openSettings(DriverProcess& g) {
    return advance(g, 6) && tap(g, "topBg/setting/setBtn") && advance(g, 0.6);
}
bool giveUp(DriverProcess& g) {
    return tap(g, "topBg/setting/quitBtn") && advance(g, 1);
}

std::vector<Screen> screens() {
    auto wait = [](double s) { return [s](DriverProcess& g) { return advance(g, s); }; };
    auto none = [](DriverProcess&) { return true; };
    return {
        {"start screen", {}, none, wait(0)},
        {"level 1, new player's first lesson", {}, wait(7), wait(0)},
        {"level 5, wild card lesson", {"--level", "5"}, wait(6), wait(0)},
        {"level 12 in play",
         {"--level", "12"},
         wait(6),
         [](DriverProcess& g) {
             return ok(g.send({{"cmd", "tapStock"}}));
         }},
        {"level 600 in play",
         {"--level", "600"},
         wait(6),
         [](DriverProcess& g) {
             return ok(g.send({{"cmd", "tapStock"}}));
         }},
        {"level 12 deal", {"--level", "12"}, none, wait(0)},
        {"shop",
         {"--level", "12"},
         wait(6),
         [](DriverProcess& g) { return tap(g, "bottomBg/wildBtn"); }},
        {"settings panel",
         {"--level", "12"},
         wait(6),
         [](DriverProcess& g) { return tap(g, "topBg/setting/setBtn"); }},
        {"give-up prompt", {"--level", "12"}, openSettings, giveUp},
        {"lose screen",
         {"--level", "12"},
         [](DriverProcess& g) {
             return advance(g, 6) && playOne(g) && openSettings(g) && giveUp(g);
         },
         [](DriverProcess& g) {
             std::string b = find(g, "", "continueBtn");
             return !b.empty() && tap(g, b);
         }},
        {"win screen (level 1 played)",
         {},
         [](DriverProcess& g) { return advance(g, 7); },
         playToTheEnd},
        {"main scene after the first win", {}, afterTheFirstWin, wait(0)},
        {"main scene, returning player", {}, none, fromTheStartScreen, true},
        {"main scene, shop page",
         {},
         [](DriverProcess& g) { return fromTheStartScreen(g) && advance(g, 2); },
         [](DriverProcess& g) { return tap(g, "bottomBg/normalBtn0"); },
         true},
    };
}

long peakKb(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    bool offscreen = false;
    double seconds = 3;
    std::string only, binary = TRIPEAKS_BINARY;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--offscreen") == 0)
            offscreen = true;
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else if (argv[i][0] != '-')
            binary = argv[i];
        else {
            std::fprintf(stderr,
                         "usage: screen_costs [--offscreen] [--seconds S] [--only NAME] "
                         "[TRIPEAKS_BINARY]\n");
            return 2;
        }
    }
    if (!offscreen && !getenv("DISPLAY")) {
        std::fprintf(stderr, "screen_costs: no DISPLAY (run under Xvfb, or pass --offscreen)\n");
        return 1;
    }
    std::printf("%-36s %6s %9s %9s %13s %8s %9s %6s %8s\n", "screen", "frames", "first cpu",
                "first ms", "worst cpu @#", "max ms", "median ms", "cached", "peak MB");
    int failures = 0;
    for (const Screen& s : screens()) {
        if (!only.empty() && only != s.name) continue;
        std::string tmpl = (std::filesystem::temp_directory_path() / "screen-costs-XXXXXX");
        const std::string dir = mkdtemp(tmpl.data());
        std::vector<std::string> args = {binary, "--drive", "--data-dir", dir, "--seed", "7"};
        if (offscreen) args.insert(args.begin() + 1, "--offscreen");
        args.insert(args.end(), s.args.begin(), s.args.end());
        // Its log lines would only mix with the table.
        const int err = dup(2), quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 2);
        if (s.returning) {
            DriverProcess maker(
                {binary, "--offscreen", "--drive", "--data-dir", dir, "--level", "12"});
            maker.send({{"cmd", "quit"}});
            maker.finish();
        }
        DriverProcess game(args);
        dup2(err, 2);
        close(err);
        close(quiet);
        bool reached = game.running() && s.before(game);
        game.send({{"cmd", "frames"}});  // what came before is not this screen's
        reached = reached && s.open(game) && advance(game, seconds);
        json f = game.send({{"cmd", "frames"}});
        const long kb = peakKb(game.pid());
        if (!reached || !ok(f)) {
            std::printf("%-36s could not be reached\n", s.name);
            ++failures;
        } else {
            std::printf("%-36s %6d %9.2f %9.2f %8.2f @%-3d %8.2f %9.2f %6d %8.1f\n", s.name,
                        f["frames"].get<int>(), f["drawCpuMsFirst"].get<double>(),
                        f["drawMsFirst"].get<double>(), f["drawCpuMsMax"].get<double>(),
                        f["worstCpuFrame"].get<int>(), f["drawMsMax"].get<double>(),
                        f["drawMsMedian"].get<double>(), f["cachedFrames"].get<int>(),
                        static_cast<double>(kb) / 1024.0);
        }
        std::fflush(stdout);
        game.send({{"cmd", "quit"}});
        game.finish();
        std::filesystem::remove_all(dir);
    }
    return failures ? 1 : 0;
}
