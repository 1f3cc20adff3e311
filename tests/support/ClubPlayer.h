/*
 * Turns a player's steps into JSON commands for the attached game and reads their effect back from
 * its state answers. The larger steps are built from tap(), type() and until(), which keeps
 * reading the state and advancing the game until a condition holds. attach() must come before the
 * first step, because game_ starts out null. An ASSERT that fails ends only the step it stands in,
 * so the calling test runs on unless it checks for a fatal failure itself.
 */
#pragma once
// A player of the clubs pages, driven through the automation driver of one
// game process: signing up on the start screen, the clubs page, creating,
// finding and joining a club, helping a request, leaving. Game time runs
// while the cloud answers from other processes.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "DriverProcess.h"

class ClubPlayer {
  public:
    using json = nlohmann::json;
    static constexpr const char* kPage = "PageView/content/TeamPage/";

    explicit ClubPlayer(std::string name) : name_(std::move(name)) {}
    // Keeps a plain pointer that is not deleted here, so the process must outlive the player's
    // steps. Calling it again moves the same player to another process, for example after a
    // restart.
    void attach(DriverProcess* game) { game_ = game; }
    const std::string& name() const { return name_; }

    // The object check comes first because a process that has gone answers with a null json, on
    // which value() would throw.
    static bool ok(const json& answer) { return answer.is_object() && answer.value("ok", false); }
    json send(const json& cmd) { return game_->send(cmd); }
    void advance(double s) { send({{"cmd", "advance"}, {"seconds", s}}); }
    json state() { return send({{"cmd", "state"}}); }
    // On an object without a club, the non-const [] yields null instead of failing.
    json club() { return state()["club"]; }
    bool tap(const std::string& path) { return ok(send({{"cmd", "tap"}, {"path", path}})); }
    void type(const std::string& path, const std::string& text) {
        ASSERT_TRUE(ok(send({{"cmd", "type"}, {"path", path}, {"text", text}}))) << path;
    }
    // Game time runs while the cloud answers from the other processes.
    bool until(const std::function<bool(json)>& done, int tries = 1500) {
        // The condition is tested before any time passes, so one that already holds costs nothing.
        // The default 1500 tries give 1500 x 0.05 = 75 seconds of game time and, at 5 ms each, at
        // least 7.5 seconds of real time.
        for (int i = 0; i < tries; ++i) {
            json st = state();
            try {
                if (st.is_object() && done(st)) return true;
            } catch (const json::exception&) {
                // A part not there yet.
            }
            advance(0.05);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // From the start screen to the clubs page; signs up the first time.
    void toClubs(bool firstTime) {
        if (firstTime) {
            // The condition is the tap itself: it is retried until the button accepts it, and the
            // first success ends the loop, so it lands once.
            ASSERT_TRUE(until([this](json) { return tap("loginBtn"); })) << name_;
            advance(0.5);
            type("signIn/panel/name", name_);
            type("signIn/panel/password", "secret-" + name_);
            ASSERT_TRUE(tap("signIn/panel/createBtn"));
        }
        // With firstTime false nothing has been typed, so this passes only when the game signs the
        // player in by itself.
        ASSERT_TRUE(until([](json st) { return st["club"]["signedIn"] == true; }))
            << name_ << " did not sign in";
        ASSERT_TRUE(until([this](json) { return tap("playBtn"); })) << name_;
        ASSERT_TRUE(until([](json st) { return st["scene"] == "MainScene"; }));
        ASSERT_TRUE(tap("bottomBg/normalBtn3"));
        advance(1);
    }
    void chatLoaded() {
        ASSERT_TRUE(until([](json st) {
            return st["club"].contains("chat") && st["club"]["chat"]["loading"] == false;
        })) << name_;
    }
    json request() {
        json last;
        // Copied into a local because club() returns a temporary, which would be gone while the
        // loop still walked its entries.
        const json entries = club()["chat"]["entries"];
        for (auto& e : entries)
            if (e["type"] == "request") last = e;
        // The loop has no early exit, so the last request in the list wins; without one the result
        // is null.
        return last;
    }
    int lives() { return state()["GameData"]["life"]; }

    void create(const std::string& club) {
        type(std::string(kPage) + "tabs/createTab/form/nameInput", club);
        ASSERT_TRUE(tap(std::string(kPage) + "tabs/createTab/form/createBtn"));
        ASSERT_TRUE(until([](json st) { return st["club"]["clubId"] != ""; }));
        chatLoaded();
    }
    void join(const std::string& club) {
        ASSERT_TRUE(tap(std::string(kPage) + "tabBar/joinBtn"));
        type(std::string(kPage) + "tabs/joinTab/searchInput", club);
        ASSERT_TRUE(tap(std::string(kPage) + "tabs/joinTab/searchBtn"));
        // Exactly one row is required, so the searched name must match a single club.
        ASSERT_TRUE(until([](json st) { return st["club"]["browser"]["rows"].size() == 1; }))
            << name_ << " did not find " << club;
        // The parameter hides the method of the same name, hence this->.
        const std::string row = this->club()["browser"]["rows"][0]["path"];
        ASSERT_TRUE(tap(row + "/joinBtn"));
        ASSERT_TRUE(until([](json st) { return st["club"]["clubId"] != ""; }));
        chatLoaded();
    }
    void helpWhenShown(int count) {
        // Meant for a chat with one open request: the wait accepts any entry that matches, while
        // the tap below goes to the last request.
        ASSERT_TRUE(until([count](json st) {
            for (auto& e : st["club"]["chat"]["entries"])
                if (e["type"] == "request" && e["count"] == count && e["helpable"] == true)
                    return true;
            return false;
        })) << name_
            << " does not see the request at " << count;
        ASSERT_TRUE(tap(request()["path"].get<std::string>() + "/helpBtn")) << name_;
    }
    void leave() {
        ASSERT_TRUE(tap(std::string(kPage) + "tabs/ChatTab/header/iconImage"));
        advance(0.5);
        ASSERT_TRUE(tap("clubInfo/bg/leaveBtn"));
        ASSERT_TRUE(until([](json st) { return st["club"]["clubId"] == ""; })) << name_;
    }

  protected:
    std::string name_;
    DriverProcess* game_ = nullptr;
};
