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

#include "ClubPlayer.h"
#include "DriverProcess.h"
#include "ServerProcess.h"

using nlohmann::json;

namespace {

const std::string kPage = ClubPlayer::kPage;

// One player's game: its folder outlives its process, so a restart is a new
// process on the same folder.
class Player : public ClubPlayer {
  public:
    Player(std::string name, std::string dir, std::string url)
        : ClubPlayer(std::move(name)), dir_(std::move(dir)), url_(std::move(url)) {
        std::ofstream(dir_ + "/game_data.fun")
            << json{{"curlevel", 20}, {"coin", 1000}, {"name", name_}, {"life", 5}}.dump();
    }
    ~Player() {
        if (process_) quit();
    }

    // Each start is a new process; its clock is set to `clock`.
    void start(const std::string& clock = "2026-12-23T10:00:00") {
        process_ = std::make_unique<DriverProcess>(
            std::vector<std::string>{TRIPEAKS_BINARY, "--headless", "--drive", "--data-dir", dir_,
                                     "--cloud", url_, "--clock", clock});
        attach(process_.get());
        ASSERT_TRUE(process_->running());
        advance(1);
    }
    void quit() {
        EXPECT_TRUE(ok(process_->send({{"cmd", "quit"}})));
        EXPECT_EQ(process_->finish(), 0) << name_;
        attach(nullptr);
        process_.reset();
    }

  private:
    std::string dir_, url_;
    std::unique_ptr<DriverProcess> process_;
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

// A start while the server is down: the kept session cannot sign in then (the
// refusal answers at once), and does so by itself once the server is back.
TEST_P(ClubPlay, AKeptSessionSignsInWhenTheServerComesBack) {
    auto a = player("anna");
    ASSERT_NO_FATAL_FAILURE(a->start());
    ASSERT_NO_FATAL_FAILURE(a->toClubs(true));
    a->quit();
    const unsigned short port = server_->port();
    EXPECT_EQ(server_->stop(SIGTERM), 0) << server_->errors();
    ASSERT_NO_FATAL_FAILURE(a->start("2026-12-23T11:00:00"));
    a->advance(1);
    EXPECT_NE(a->club()["signedIn"], true);
    startServer(port);
    EXPECT_TRUE(a->until([](json st) { return st["club"]["signedIn"] == true; }))
        << "the kept session did not sign in once the server was back";
}

INSTANTIATE_TEST_SUITE_P(Stores, ClubPlay, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

}  // namespace
