// Clubs played as people play them: one tripeaks-cloud and several game
// processes, each with its own data folder, driven through the automation
// driver. A makes a club, B and C find it by name and join, B asks for
// lives, A and C help, a fourth player fills the request while B is away,
// and B gets +3 lives exactly once, across a restart of B and of the server.
// Leaving as the last member deletes the club.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "DriverProcess.h"
#include "ServerProcess.h"

using nlohmann::json;

namespace {

const std::string kPage = "PageView/content/TeamPage/";

bool ok(const json& answer) {
    return answer.is_object() && answer.value("ok", false);
}

// One player's game: its folder outlives its process, so a restart is a new
// process on the same folder.
class Player {
  public:
    Player(std::string name, std::string dir, std::string url)
        : name_(std::move(name)), dir_(std::move(dir)), url_(std::move(url)) {
        std::ofstream(dir_ + "/game_data.fun")
            << json{{"curlevel", 20}, {"coin", 1000}, {"name", name_}, {"life", 5}}.dump();
    }
    ~Player() {
        if (game_) quit();
    }

    // Each start is a new process; its clock is set to `clock`.
    void start(const std::string& clock = "2026-12-23T10:00:00") {
        game_ = std::make_unique<DriverProcess>(
            std::vector<std::string>{TRIPEAKS_BINARY, "--headless", "--drive", "--data-dir", dir_,
                                     "--cloud", url_, "--clock", clock});
        ASSERT_TRUE(game_->running());
        advance(1);
    }
    void quit() {
        EXPECT_TRUE(ok(game_->send({{"cmd", "quit"}})));
        EXPECT_EQ(game_->finish(), 0) << name_;
        game_.reset();
    }

    json send(const json& cmd) { return game_->send(cmd); }
    void advance(double s) { send({{"cmd", "advance"}, {"seconds", s}}); }
    json state() { return send({{"cmd", "state"}}); }
    json club() { return state()["club"]; }
    bool tap(const std::string& path) { return ok(send({{"cmd", "tap"}, {"path", path}})); }
    void type(const std::string& path, const std::string& text) {
        ASSERT_TRUE(ok(send({{"cmd", "type"}, {"path", path}, {"text", text}}))) << path;
    }
    // Game time runs while the cloud answers from the other processes.
    bool until(const std::function<bool(json)>& done, int tries = 1500) {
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
            ASSERT_TRUE(until([this](json) { return tap("loginBtn"); })) << name_;
            advance(0.5);
            type("signIn/panel/name", name_);
            type("signIn/panel/password", "secret-" + name_);
            ASSERT_TRUE(tap("signIn/panel/createBtn"));
        }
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
        const json entries = club()["chat"]["entries"];
        for (auto& e : entries)
            if (e["type"] == "request") last = e;
        return last;
    }
    int lives() { return state()["GameData"]["life"]; }

    void create(const std::string& club) {
        type(kPage + "tabs/createTab/form/nameInput", club);
        ASSERT_TRUE(tap(kPage + "tabs/createTab/form/createBtn"));
        ASSERT_TRUE(until([](json st) { return st["club"]["clubId"] != ""; }));
        chatLoaded();
    }
    void join(const std::string& club) {
        ASSERT_TRUE(tap(kPage + "tabBar/joinBtn"));
        type(kPage + "tabs/joinTab/searchInput", club);
        ASSERT_TRUE(tap(kPage + "tabs/joinTab/searchBtn"));
        ASSERT_TRUE(until([](json st) { return st["club"]["browser"]["rows"].size() == 1; }))
            << name_ << " did not find " << club;
        const std::string row = this->club()["browser"]["rows"][0]["path"];
        ASSERT_TRUE(tap(row + "/joinBtn"));
        ASSERT_TRUE(until([](json st) { return st["club"]["clubId"] != ""; }));
        chatLoaded();
    }
    void helpWhenShown(int count) {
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
        ASSERT_TRUE(tap(kPage + "tabs/ChatTab/header/iconImage"));
        advance(0.5);
        ASSERT_TRUE(tap("clubInfo/bg/leaveBtn"));
        ASSERT_TRUE(until([](json st) { return st["club"]["clubId"] == ""; })) << name_;
    }

  private:
    std::string name_, dir_, url_;
    std::unique_ptr<DriverProcess> game_;
};

class ClubPlay : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/club-play-XXXXXX";
        root_ = ::mkdtemp(tmpl);
        if (GetParam() == "postgres") {
            if (testPostgresUrl().empty())
                GTEST_SKIP()
                    << "no PostgreSQL here: set TRIPEAKS_TEST_PG (scripts/test.sh starts one)";
            db_ = createTestDatabase(pgName_);
        } else {
            db_ = "sqlite:" + root_ + "/cloud.db";
        }
        startServer(0);
    }
    void TearDown() override {
        server_.reset();
        if (!pgName_.empty()) dropTestDatabase(pgName_);
        std::filesystem::remove_all(root_);
    }
    void startServer(unsigned short port) {
        server_ = std::make_unique<ServerProcess>(
            TRIPEAKS_CLOUD_BINARY, std::vector<std::string>{"--db", db_, "--password-cost", "10"},
            port);
        ASSERT_TRUE(server_->running()) << server_->errors();
    }
    std::unique_ptr<Player> player(const std::string& name) {
        std::filesystem::create_directories(root_ + "/" + name);
        return std::make_unique<Player>(name, root_ + "/" + name, server_->url());
    }

    std::string root_, db_, pgName_;
    std::unique_ptr<ServerProcess> server_;
};

TEST_P(ClubPlay, FourPlayersShareLivesAcrossRestarts) {
    auto a = player("anna"), b = player("ben"), c = player("cleo"), d = player("dora");
    for (auto* p : {a.get(), b.get(), c.get(), d.get()}) {
        ASSERT_NO_FATAL_FAILURE(p->start());
        ASSERT_NO_FATAL_FAILURE(p->toClubs(true));
    }
    ASSERT_NO_FATAL_FAILURE(a->create("Aces"));
    ASSERT_NO_FATAL_FAILURE(b->join("Aces"));
    ASSERT_NO_FATAL_FAILURE(c->join("Aces"));

    // B asks; A and C see it and help.
    ASSERT_TRUE(b->tap(kPage + "tabs/ChatTab/sendBtn"));
    ASSERT_TRUE(
        b->until([](json st) { return st["club"]["chat"]["ask"]["countdown"] == "12:00:00"; }));
    ASSERT_NO_FATAL_FAILURE(a->helpWhenShown(0));
    ASSERT_NO_FATAL_FAILURE(c->helpWhenShown(1));
    ASSERT_TRUE(b->until([&](json) { return b->request()["countText"] == "2/3"; }));
    const std::string id = b->request()["id"];
    const int lives = b->lives();

    // B goes away; a fourth player joins and fills the request.
    b->quit();
    ASSERT_NO_FATAL_FAILURE(d->join("Aces"));
    ASSERT_NO_FATAL_FAILURE(d->helpWhenShown(2));
    ASSERT_TRUE(a->until([&](json) { return a->request()["count"] == 3; }));
    EXPECT_FALSE(a->request()["helpable"]);  // full: nobody can help any more

    // The server restarts; the games still running come back to it.
    const unsigned short port = server_->port();
    EXPECT_EQ(server_->stop(SIGTERM), 0) << server_->errors();
    startServer(port);

    // B comes back an hour later (its session kept), opens the chat and is
    // paid once.
    ASSERT_NO_FATAL_FAILURE(b->start("2026-12-23T11:00:00"));
    ASSERT_NO_FATAL_FAILURE(b->toClubs(false));
    ASSERT_NO_FATAL_FAILURE(b->chatLoaded());
    ASSERT_TRUE(b->until([&](json) { return b->lives() == lives + 3; }))
        << "lives " << b->lives() << ", was " << lives;
    EXPECT_EQ(b->request()["countText"], "3/3");
    // Still waiting its 12 hours.
    EXPECT_EQ(b->club()["chat"]["ask"]["enabled"], false);
    EXPECT_EQ(b->club()["chat"]["ask"]["countdown"].get<std::string>().substr(0, 3), "11:");
    b->quit();
    ASSERT_NO_FATAL_FAILURE(b->start("2026-12-23T11:30:00"));
    ASSERT_NO_FATAL_FAILURE(b->toClubs(false));
    ASSERT_NO_FATAL_FAILURE(b->chatLoaded());
    ASSERT_TRUE(b->until([&](json) { return b->request().is_object(); }));
    b->advance(2);
    EXPECT_EQ(b->lives(), lives + 3);

    // The others heard the restart through: C still sees new entries.
    ASSERT_NO_FATAL_FAILURE(b->leave());
    ASSERT_TRUE(c->until([](json st) {
        for (auto& e : st["club"]["chat"]["entries"])
            if (e["type"] == "leave") return true;
        return false;
    })) << "the chat did not hear B leave after the server came back";
    // B's own request went with it.
    ASSERT_TRUE(c->until([&](json) { return !c->request().is_object(); }));

    // Everyone leaves; the last one deletes the club, and B finds nothing.
    ASSERT_NO_FATAL_FAILURE(c->leave());
    ASSERT_NO_FATAL_FAILURE(d->leave());
    ASSERT_NO_FATAL_FAILURE(a->leave());
    ASSERT_TRUE(b->tap(kPage + "tabBar/joinBtn"));
    b->type(kPage + "tabs/joinTab/searchInput", "Aces");
    ASSERT_TRUE(b->tap(kPage + "tabs/joinTab/searchBtn"));
    ASSERT_TRUE(b->until([](json st) { return st["club"]["browser"]["waiting"] == false; }));
    EXPECT_TRUE(b->club()["browser"]["rows"].empty());
}

INSTANTIATE_TEST_SUITE_P(Stores, ClubPlay, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
