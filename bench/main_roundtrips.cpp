// Memory over main scene <-> level round trips: the game, drawing into memory
// (--offscreen, so textures count), goes from the main scene into a level and
// back (giving the level up before a card is played) again and again; after
// each return the process's resident memory is read, with the pictures and
// labels its renderer holds. Leaked textures, nodes or tweens between scene
// changes show as growth from round to round; the picture cache grows only
// while the deals show card faces not met before.
//
//   main_roundtrips [--rounds N] [TRIPEAKS_BINARY]
#include <stdlib.h>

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

bool ok(const json& a) {
    return a.is_object() && a.value("ok", false);
}

long statusKb(int pid, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0)
            return std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
    return -1;
}

// The path of the first active node of that name.
std::string find(DriverProcess& g, const std::string& name) {
    json t = g.send({{"cmd", "tree"}});
    std::string found;
    std::function<void(const json&, const std::string&)> walk = [&](const json& n,
                                                                    const std::string& p) {
        if (!found.empty() || !n.value("active", true)) return;
        const std::string here = p.empty() ? n.value("name", "") : p + "/" + n.value("name", "");
        if (n.value("name", "") == name) found = here;
        if (n.contains("children"))
            for (const json& c : n["children"]) walk(c, here);
    };
    if (t.contains("tree") && t["tree"].contains("children"))
        for (const json& c : t["tree"]["children"]) walk(c, "");
    return found;
}

bool step(DriverProcess& g, const json& cmd) {
    const json a = g.send(cmd);
    if (!ok(a))
        std::fprintf(stderr, "main_roundtrips: %s -> %s\n", cmd.dump().c_str(), a.dump().c_str());
    return ok(a);
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 20;
    std::string binary = TRIPEAKS_BINARY;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else
            binary = argv[i];
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "roundtrips-XXXXXX").string();
    const std::string dir = mkdtemp(tmpl.data());
    // A player on level 33 (no lesson in it) with lives to spare, past the level-2 gift.
    std::ofstream(dir + "/game_data.fun") << R"({"curlevel":33,"coin":1000,"life":999})";
    DriverProcess g({binary, "--offscreen", "--drive", "--data-dir", dir, "--seed", "5"});
    auto advance = [&](double s) { return step(g, {{"cmd", "advance"}, {"seconds", s}}); };
    auto tap = [&](const std::string& p) { return step(g, {{"cmd", "tap"}, {"path", p}}); };
    // What opens by itself on entering (the streak offer, a gift) is closed.
    auto closePopups = [&] {
        for (int i = 0; i < 5; ++i) {
            const json st = g.send({{"cmd", "state"}});
            if (!st.contains("main") || st["main"].value("popups", json::array()).empty())
                return true;
            const std::string close = find(g, "closeBtn");
            if (close.empty() || !tap(close) || !advance(1)) return false;
        }
        return false;
    };
    if (!advance(2.5) || !tap("playBtn") || !advance(2) || !closePopups()) return 1;
    const std::string start = "PageView/content/mainPage/mainUi/startNode/startBtn";
    std::printf("%5s %10s %10s %9s %6s\n", "round", "VmRSS kB", "VmHWM kB", "textures", "texts");
    for (int r = 1; r <= rounds; ++r) {
        if (!tap(start) || !advance(6)) return 1;
        if (!tap("topBg/setting/setBtn") || !advance(0.6) || !tap("topBg/setting/quitBtn") ||
            !advance(1))
            return 1;
        const std::string give = find(g, "continueBtn");
        if (give.empty() || !tap(give) || !advance(3)) return 1;
        const json st = g.send({{"cmd", "state"}});
        if (st.value("scene", "") != "MainScene" || !closePopups()) {
            std::fprintf(stderr, "main_roundtrips: round %d ended in %s\n", r, st.dump().c_str());
            return 1;
        }
        const json f = g.send({{"cmd", "frames"}});
        std::printf("%5d %10ld %10ld %9d %6d\n", r, statusKb(g.pid(), "VmRSS:"),
                    statusKb(g.pid(), "VmHWM:"), f.value("textures", -1), f.value("texts", -1));
        std::fflush(stdout);
    }
    g.send({{"cmd", "quit"}});
    g.finish();
    std::filesystem::remove_all(dir);
    return 0;
}
