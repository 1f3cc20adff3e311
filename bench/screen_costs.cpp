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
// With --shots DIR, each screen's last frame is saved there as a picture.
//
// With --rest S (in the window only), each screen once it has settled is left
// to the game's own window loop, as a player waiting would leave it: after 2 s
// of that, S seconds are measured: the process's processor time as a share
// of one core, the frames presented and the steps run per second. The goal
// is under 5 % of a core on every screen.
//
//   screen_costs [--offscreen] [--seconds S] [--rest S] [--only NAME] [--shots DIR]
//                [TRIPEAKS_BINARY]
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DriverProcess.h"
#include "features/PasterGrid.h"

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
    // Or with these records written into the profile first (file name to record).
    json records = nullptr;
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
// With buyWilds, where nothing fits and the stock is spent it buys a wild
// card (the profile holds the coins), so the level is won.
bool playToTheEnd(DriverProcess& g, bool buyWilds = false) {
    for (int step = 0; step < 900; ++step) {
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
        else if (buyWilds && !tap(g, "bottomBg/wildBtn"))
            return false;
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

const std::string kMainUi = "PageView/content/mainPage/mainUi/";
const std::string kClubs = "PageView/content/TeamPage/";
constexpr const char* kClock = "2026-12-23T10:00:00";  // day 357

bool type(DriverProcess& g, const std::string& path, const std::string& text) {
    return ok(g.send({{"cmd", "type"}, {"path", path}, {"text", text}}));
}
std::vector<std::string> popups(DriverProcess& g) {
    json st = g.send({{"cmd", "state"}});
    if (!st.contains("main") || !st["main"].contains("popups")) return {};
    return st["main"]["popups"].get<std::vector<std::string>>();
}
// Advances a tenth of a second at a time until `done` holds, for at most
// `seconds` of game time; the cloud's answers come on its own threads, in
// real time.
bool until(DriverProcess& g, const std::function<bool(const json&)>& done, double seconds) {
    for (double t = 0; t < seconds; t += 0.1) {
        if (done(g.send({{"cmd", "state"}}))) return true;
        if (!advance(g, 0.1)) return false;
        usleep(10000);
    }
    return false;
}
// The state's value at `pointer` ("/club/signedIn"), null when it has none.
json field(const json& st, const char* pointer) {
    const json::json_pointer p(pointer);
    return st.contains(p) ? st.at(p) : json();
}

// Advances until the main scene's top popup is `name`, for at most `seconds`.
bool untilPopup(DriverProcess& g, const std::string& name, double seconds) {
    for (double t = 0; t < seconds; t += 0.25) {
        const auto open = popups(g);
        if (!open.empty() && open.back() == name) return true;
        if (!advance(g, 0.25)) return false;
    }
    return false;
}

// From the start screen onto the main scene's home page, the popups that
// open on entering (a day's missions, a streak, a gift) closed as a player would.
bool enterMain(DriverProcess& g) {
    if (!fromTheStartScreen(g) || !advance(g, 2.5)) return false;
    static const std::pair<const char*, const char*> kClose[] = {
        {"winstreak", "winstreak/bg/closeBtn"},
        {"page4", "page4/tuizi/closeBtn"},
        {"welcomeBack", "welcomeBack/okBtn"},
    };
    for (int i = 0; i < 6; ++i) {
        const auto open = popups(g);
        if (open.empty()) return advance(g, 1);
        bool closed = false;
        for (const auto& [popup, button] : kClose)
            if (open.back() == popup) closed = tap(g, button);
        if (!closed || !advance(g, 1.5)) return false;
    }
    return false;
}

// A player at level 40 on day 13 of a sticker season: 21 stars for the
// chest, the day's gift taken, and spare stickers (worth 46 stars) to recycle.
json seasonRecords() {
    json pages = json::array();
    for (int k = 1; k <= 5; ++k) {
        json row = json::array();
        for (int id = 0; id < 12; ++id) {
            int num = k == 3 ? 1 : (id % 3 == 0 ? 1 : 0);
            if (k == 1 && id == 0) num = 3;
            if (k == 5 && id == 11) num = 9;
            row.push_back(
                {{"kind", k}, {"id", id}, {"level", PasterGrid::startLevel(k, id)}, {"num", num}});
        }
        pages.push_back(row);
    }
    return {
        {"game_data.fun", {{"curlevel", 40}, {"coin", 5000}, {"life", 3}, {"stars", 21}}},
        {"time_info_data.fun",
         {{"gradePaster", true}, {"welcomeDay", 357}, {"pasterStartDate", "2026-12-10T00:00:00"}}},
        {"paster_data.fun", {{"pasters", pages}}}};
}

// A player past the map's last section: champion mode, its fifth level.
json championRecords() {
    json r = seasonRecords();
    r["game_data.fun"]["curlevel"] = 1301;
    r["game_data.fun"]["championLevel"] = 5;
    r["time_info_data.fun"]["mapIndex"] = 17;
    return r;
}

// Signs a new player in on the embedded database from the start screen.
bool signIn(DriverProcess& g, const std::string& name) {
    if (!until(
            g, [&g](const json&) { return tap(g, "loginBtn"); }, 10) ||
        !advance(g, 0.5))
        return false;
    return type(g, "signIn/panel/name", name) &&
           type(g, "signIn/panel/password", "secret-" + name) && tap(g, "signIn/panel/createBtn") &&
           until(
               g, [](const json& st) { return field(st, "/club/signedIn") == true; }, 30);
}
bool toClubs(DriverProcess& g) {
    return signIn(g, "mia") && enterMain(g) && tap(g, "bottomBg/normalBtn3") && advance(g, 1.5);
}
// From the clubs page: a club of the player's own made, its chat shown.
bool createClub(DriverProcess& g) {
    return type(g, kClubs + "tabs/createTab/form/nameInput", "Peaks") &&
           tap(g, kClubs + "tabs/createTab/form/createBtn") &&
           until(
               g,
               [](const json& st) {
                   const json id = field(st, "/club/clubId");
                   return id.is_string() && id != "";
               },
               30);
}
bool inOwnClub(DriverProcess& g) {
    return toClubs(g) && createClub(g) && advance(g, 1.5);
}

// A player about to play `level` on day 357: coins for wild cards, lives,
// `stars` in the chest, the day's popups and the boosters' lessons seen, the
// sticker tutorial done unless it is still to come (level 12 won opens it).
json playerAt(int level, int stars = 0) {
    return {{"game_data.fun",
             {{"curlevel", level},
              {"coin", 50000},
              {"life", 5},
              {"stars", stars},
              {"freeUndo", true},
              {"freeWild", true},
              {"freeAdd5", true}}},
            {"time_info_data.fun",
             {{"gradePaster", level > 12}, {"welcomeDay", 357}, {"taskDay", 357}}}};
}
// Plays the first card that fits, or draws, until a lesson shows.
bool untilALesson(DriverProcess& g) {
    return until(
        g,
        [&g](const json& st) {
            if (field(st, "/tutorial/overlay/shown") == true) return true;
            if (field(st, "/level/inputBlocked") == true) return false;
            for (const json& c : st["level"]["board"])
                if (c.value("playable", false)) {
                    g.send({{"cmd", "tapCard"}, {"key", c["key"]}});
                    return false;
                }
            g.send({{"cmd", "tapStock"}});
            return false;
        },
        120);
}

// The level the game started in won and its reward claimed, on to the main
// scene's after-win map.
bool wonIntoMain(DriverProcess& g) {
    auto claim = [&g](const json&) {
        const std::string b = find(g, "", "claimBtn");
        return !b.empty() && tap(g, b);
    };
    return advance(g, 6) && playToTheEnd(g, true) && until(g, claim, 15) &&
           untilScene(g, "MainScene", 15);
}

std::vector<Screen> screens() {
    auto wait = [](double s) { return [s](DriverProcess& g) { return advance(g, s); }; };
    auto none = [](DriverProcess&) { return true; };
    auto tapping = [](std::string path) {
        return [path](DriverProcess& g) { return tap(g, path); };
    };
    const std::vector<std::string> season = {"--clock", kClock};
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
        {"main scene after a lost level",
         {"--level", "12"},
         [](DriverProcess& g) {
             if (!advance(g, 6) || !playOne(g) || !openSettings(g) || !giveUp(g)) return false;
             std::string b = find(g, "", "continueBtn");
             return !b.empty() && tap(g, b) && advance(g, 3);
         },
         [](DriverProcess& g) {
             std::string b = find(g, "", "claimBtn");
             return !b.empty() && tap(g, b) && untilScene(g, "MainScene", 10);
         }},
        {"win screen (level 1 played)",
         {},
         [](DriverProcess& g) { return advance(g, 7); },
         [](DriverProcess& g) { return playToTheEnd(g); }},
        {"main scene after the first win", {}, afterTheFirstWin, wait(0)},
        {"win screen, level 40",
         {"--clock", kClock, "--level", "40"},
         wait(6),
         // The board cleared, then the win screen's panel and its counts.
         [](DriverProcess& g) { return playToTheEnd(g, true) && advance(g, 3); },
         false,
         playerAt(40)},
        {"main scene, returning player", {}, none, fromTheStartScreen, true},
        {"main scene, shop page",
         {},
         [](DriverProcess& g) { return fromTheStartScreen(g) && advance(g, 2); },
         [](DriverProcess& g) { return tap(g, "bottomBg/normalBtn0"); },
         true},
        {"level 40 from the map's start button", season, enterMain,
         tapping(kMainUi + "startNode/startBtn"), false, seasonRecords()},
        {"main scene, season player", season, none, enterMain, false, seasonRecords()},
        {"day's missions on entering", season, none, fromTheStartScreen, false, seasonRecords()},
        {"main scene, album page", season, enterMain, tapping("bottomBg/normalBtn2"), false,
         seasonRecords()},
        {"main scene, clubs page", season, enterMain, tapping("bottomBg/normalBtn3"), false,
         seasonRecords()},
        {"star chest", season, enterMain, tapping(kMainUi + "starCheckBtn"), false,
         seasonRecords()},
        {"golden garden", season, enterMain, tapping(kMainUi + "harvestBtn"), false,
         seasonRecords()},
        {"daily missions", season, enterMain, tapping(kMainUi + "taskBtn"), false, seasonRecords()},
        {"profile dialog", season, enterMain, tapping("topBg/iconBtn"), false, seasonRecords()},
        {"album pack page", season,
         [](DriverProcess& g) {
             return enterMain(g) && tap(g, "bottomBg/normalBtn2") && advance(g, 1.5);
         },
         tapping("PageView/content/pasterPage/group3"), false, seasonRecords()},
        {"album page chest", season,
         [](DriverProcess& g) {
             return enterMain(g) && tap(g, "bottomBg/normalBtn2") && advance(g, 1.5) &&
                    tap(g, "PageView/content/pasterPage/group3") && advance(g, 1.5);
         },
         tapping("pasterLayer/bottom/xiang"), false, seasonRecords()},
        {"sticker close-up", season,
         [](DriverProcess& g) {
             return enterMain(g) && tap(g, "bottomBg/normalBtn2") && advance(g, 1.5) &&
                    tap(g, "PageView/content/pasterPage/group3") && advance(g, 1.5);
         },
         tapping("pasterLayer/grid/slot0"), false, seasonRecords()},
        {"album help", season,
         [](DriverProcess& g) {
             return enterMain(g) && tap(g, "bottomBg/normalBtn2") && advance(g, 1.5);
         },
         tapping("PageView/content/pasterPage/infoBtn"), false, seasonRecords()},
        {"recycling", season,
         [](DriverProcess& g) {
             return enterMain(g) && tap(g, "bottomBg/normalBtn2") && advance(g, 1.5);
         },
         tapping("PageView/content/pasterPage/recycleBtn"), false, seasonRecords()},
        {"rewards after recycling", season,
         [](DriverProcess& g) {
             return enterMain(g) && tap(g, "bottomBg/normalBtn2") && advance(g, 1.5) &&
                    tap(g, "PageView/content/pasterPage/recycleBtn") && advance(g, 1);
         },
         [](DriverProcess& g) { return tap(g, "recoverlayer/bg/recoveryBtn") && advance(g, 1.6); },
         false, seasonRecords()},
        {"win streak on entering",
         season,
         none,
         fromTheStartScreen,
         false,
         {{"game_data.fun", {{"curlevel", 40}, {"coin", 5000}, {"life", 3}}},
          {"time_info_data.fun", {{"gradePaster", true}, {"welcomeDay", 357}, {"taskDay", 357}}}}},
        {"welcome gift on entering",
         season,
         none,
         fromTheStartScreen,
         false,
         {{"game_data.fun", {{"curlevel", 40}, {"coin", 5000}, {"life", 3}}},
          {"time_info_data.fun", {{"gradePaster", true}, {"welcomeDay", 356}}}}},
        {"missions claimed, sticker pack", season, enterMain,
         [](DriverProcess& g) {
             return tap(g, kMainUi + "taskBtn") &&
                    until(
                        g,
                        [](const json& st) {
                            const json open = field(st, "/main/popups");
                            return open.is_array() && !open.empty() &&
                                   open.back() == "pasterReward";
                        },
                        8);
         },
         false,
         [] {
             // Today's missions, three claimed and the first one done: its
             // claim earns the day's first pack.
             json r = seasonRecords();
             r["time_info_data.fun"]["taskDay"] = 357;
             r["time_info_data.fun"]["completeMissionNum"] = 3;
             json tasks = json::array();
             for (int id : {1, 2, 3})
                 tasks.push_back({{"id", id},
                                  {"withoutLosing", false},
                                  {"gold", 0},
                                  {"targetNum", 2},
                                  {"completeNum", id == 1 ? 2 : 0},
                                  {"percent", id == 1 ? 1.0 : 0.0},
                                  {"finish", false}});
             r["task_data.fun"] = tasks;
             return r;
         }()},
        {"quit streak prompt", season,
         [](DriverProcess& g) {
             return enterMain(g) && tap(g, kMainUi + "startNode/startBtn") &&
                    until(
                        g, [&g](const json&) { return tap(g, "topBg/setting/setBtn"); }, 15) &&
                    advance(g, 0.6);
         },
         tapping("topBg/setting/quitBtn"), false,
         [] {
             // Three wins in a row, the streak started an hour before the clock
             // (in seconds since the year 1).
             json r = seasonRecords();
             r["time_info_data.fun"]["taskDay"] = 357;
             r["time_info_data.fun"]["winCount"] = 3;
             r["time_info_data.fun"]["winStreakTime"] = 63933613200LL;
             return r;
         }()},
        {"sign-in dialog", season, wait(3), tapping("loginBtn"), false, seasonRecords()},
        {"clubs page, signed in", season,
         [](DriverProcess& g) { return signIn(g, "mia") && enterMain(g); },
         tapping("bottomBg/normalBtn3"), false, seasonRecords()},
        {"club browser", season, toClubs, tapping(kClubs + "tabBar/joinBtn"), false,
         seasonRecords()},
        {"club chat, new club", season, toClubs, createClub, false, seasonRecords()},
        {"club icon choice", season, toClubs, tapping(kClubs + "tabs/createTab/form/iconImage"),
         false, seasonRecords()},
        {"club ranking", season, toClubs, tapping(kClubs + "tabBar/rankBtn"), false,
         seasonRecords()},
        {"club members", season, inOwnClub, tapping(kClubs + "tabBar/myClubBtn"), false,
         seasonRecords()},
        {"club info", season, inOwnClub, tapping(kClubs + "tabs/ChatTab/header/iconImage"), false,
         seasonRecords()},
        {"club edit form", season,
         [](DriverProcess& g) {
             return inOwnClub(g) && tap(g, kClubs + "tabs/ChatTab/header/iconImage") &&
                    advance(g, 1);
         },
         tapping("clubInfo/bg/editBtn"), false, seasonRecords()},
        {"section chest after level 19",
         {"--clock", kClock, "--level", "19"},
         wonIntoMain,
         [](DriverProcess& g) { return untilPopup(g, "boxReward", 15); },
         false,
         playerAt(19)},
        {"rating prompt after level 20",
         {"--clock", kClock, "--level", "20"},
         wonIntoMain,
         [](DriverProcess& g) { return untilPopup(g, "rate", 15); },
         false,
         playerAt(20)},
        {"full star chest step after level 8",
         {"--clock", kClock, "--level", "8"},
         wonIntoMain,
         [](DriverProcess& g) {
             return until(
                 g, [](const json& st) { return field(st, "/main/tutorial/overlay").is_string(); },
                 15);
         },
         false,
         playerAt(8, 20)},
        {"free sticker pack after level 12",
         {"--clock", kClock, "--level", "12"},
         wonIntoMain,
         [](DriverProcess& g) { return untilPopup(g, "startPasterPack", 15); },
         false,
         playerAt(12)},
        {"level 13 tutorial's sticker pack",
         {"--clock", kClock, "--level", "12"},
         [](DriverProcess& g) {
             return wonIntoMain(g) && untilPopup(g, "startPasterPack", 15) && advance(g, 1);
         },
         [](DriverProcess& g) {
             return tap(g, "startPasterPack/freeBtn") && untilPopup(g, "pasterReward", 5);
         },
         false,
         playerAt(12)},
        {"level 2 combo lesson", {"--level", "2"}, wait(6), untilALesson},
        {"five more cards lesson",
         {"--level", "40"},
         wait(6),
         untilALesson,
         false,
         [] {
             // The other boosters' lessons seen: the stock runs out first.
             json r = playerAt(40);
             r["game_data.fun"]["freeAdd5"] = false;
             return r;
         }()},
        {"level 10 lesson", {"--level", "10"}, wait(6), wait(0)},
        {"level 30 ice card lesson", {"--level", "30"}, wait(6), wait(0)},
        {"level 40 with a win streak's head start",
         {"--clock", kClock, "--level", "40"},
         wait(3),
         wait(0),
         false,
         [] {
             json r = seasonRecords();
             r["time_info_data.fun"]["taskDay"] = 357;
             r["time_info_data.fun"]["winCount"] = 7;
             r["time_info_data.fun"]["winStreakTime"] = 63933613200LL;
             return r;
         }()},
        {"video box in a level",
         {"--level", "12"},
         wait(6),
         [](DriverProcess& g) {
             return until(
                 g,
                 [&g](const json& st) {
                     if (field(st, "/level/adBox/shown") == true) return true;
                     g.send({{"cmd", "tapStock"}});
                     return false;
                 },
                 20);
         },
         false,
         playerAt(12)},
        {"free-coins video", season, enterMain, tapping(kMainUi + "videoBtn"), false,
         seasonRecords()},
        {"reward after the free-coins video",
         {"--clock", kClock, "--video-seconds", "2"},
         [](DriverProcess& g) {
             return enterMain(g) && tap(g, kMainUi + "videoBtn") && advance(g, 1.5);
         },
         [](DriverProcess& g) { return untilPopup(g, "reward", 5); },
         false,
         seasonRecords()},
        {"main scene, champion mode", season, none, enterMain, false, championRecords()},
        {"champion level from the map's start button", season, enterMain,
         tapping(kMainUi + "startNode/startBtn"), false, championRecords()},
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
    double seconds = 3, rest = 0;
    std::string only, shots, binary = TRIPEAKS_BINARY;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--offscreen") == 0)
            offscreen = true;
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--rest") == 0 && i + 1 < argc)
            rest = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            only = argv[++i];
        else if (std::strcmp(argv[i], "--shots") == 0 && i + 1 < argc)
            shots = argv[++i];
        else if (argv[i][0] != '-')
            binary = argv[i];
        else {
            std::fprintf(stderr,
                         "usage: screen_costs [--offscreen] [--seconds S] [--rest S] "
                         "[--only NAME] [--shots DIR] [TRIPEAKS_BINARY]\n");
            return 2;
        }
    }
    if (!offscreen && !getenv("DISPLAY")) {
        std::fprintf(stderr, "screen_costs: no DISPLAY (run under Xvfb, or pass --offscreen)\n");
        return 1;
    }
    if (rest > 0 && offscreen) {
        std::fprintf(stderr, "screen_costs: --rest measures the window's loop: not offscreen\n");
        return 2;
    }
    if (rest > 0)
        std::printf("%-36s %10s %12s %9s\n", "screen", "% of core", "presented/s", "steps/s");
    else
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
        if (s.records.is_object())
            for (const auto& [file, record] : s.records.items())
                std::ofstream(dir + "/" + file) << record.dump();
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
        // A game that died answers nothing: that screen is not reached, the rest still run.
        auto guarded = [&game](const std::function<bool(DriverProcess&)>& step) {
            try {
                return step(game);
            } catch (const json::exception&) {
                return false;
            }
        };
        bool reached = game.running() && guarded(s.before);
        game.send({{"cmd", "frames"}});  // what came before is not this screen's
        reached = reached && guarded(s.open) && advance(game, seconds);
        json f = game.send({{"cmd", "frames"}});
        const long kb = peakKb(game.pid());
        json live;
        if (reached && rest > 0) {
            reached = ok(game.send({{"cmd", "live"}, {"seconds", 2}}));
            live = game.send({{"cmd", "live"}, {"seconds", rest}});
            reached = reached && ok(live);
        }
        if (!reached || !ok(f)) {
            std::printf("%-36s could not be reached\n", s.name);
            ++failures;
        } else if (rest > 0) {
            const double wall = live["seconds"].get<double>();
            std::printf("%-36s %10.1f %12.1f %9.1f\n", s.name,
                        live["cpuSeconds"].get<double>() * 100 / wall,
                        live["presented"].get<double>() / wall, live["steps"].get<double>() / wall);
        } else {
            std::printf("%-36s %6d %9.2f %9.2f %8.2f @%-3d %8.2f %9.2f %6d %8.1f\n", s.name,
                        f["frames"].get<int>(), f["drawCpuMsFirst"].get<double>(),
                        f["drawMsFirst"].get<double>(), f["drawCpuMsMax"].get<double>(),
                        f["worstCpuFrame"].get<int>(), f["drawMsMax"].get<double>(),
                        f["drawMsMedian"].get<double>(), f["cachedFrames"].get<int>(),
                        static_cast<double>(kb) / 1024.0);
        }
        std::fflush(stdout);
        if (reached && !shots.empty()) {
            std::string file = s.name;
            for (char& c : file)
                if (!std::isalnum(static_cast<unsigned char>(c))) c = '-';
            game.send({{"cmd", "screenshot"}, {"file", shots + "/" + file + ".png"}});
        }
        game.send({{"cmd", "quit"}});
        game.finish();
        std::filesystem::remove_all(dir);
    }
    return failures ? 1 : 0;
}
