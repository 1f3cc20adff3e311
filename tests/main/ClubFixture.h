#pragma once
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "club/ClubDriver.h"
#include "club/ClubManager.h"
#include "club/DatebaseMgr.h"
#include "club/TeamPage.h"
#include "services/CloudAuth.h"
#include "services/CloudConnection.h"
#include "services/SocialNetwork.h"
#include "tests/main/MainSceneFixture.h"
#include "tests/support/CloudMembers.h"

// The main scene with the player signed in on the embedded database, and
// other members on their own clients of that database.
class ClubPageTest : public MainSceneTest {
  protected:
    using Member = CloudMembers::Member;

    void SetUp() override {
        MainSceneTest::SetUp();
        data().curlevel = 20;
        data().coin = 1000;
        playerId = signIn("player");
        ClubManager::curUser.userId = playerId;
    }

    static cloud::Result await(const std::function<void(cloud::Done)>& call) {
        return CloudMembers::await(call);
    }

    static std::string signIn(const std::string& name) {
        auto t = SocialNetwork::LogIn(name, "secret-" + name, true);
        EXPECT_TRUE(t->wait(20));
        auto in =
            CloudAuth::DefaultInstance().SignInWithCredentialAsync(SocialNetwork::AccessToken());
        EXPECT_TRUE(in->wait(20));
        return in->Result().Value.value("uid", "");
    }

    static Member member(const std::string& name) { return CloudMembers::signUp(name); }

    // A club made by `m` the way the game makes one.
    std::string clubOf(Member& m, Club c) {
        c.clubId = DatabaseReference("Clubs").Push().Key();
        User u{m.uid, m.name, 1, 30, 0, 1};
        Chat join{DatabaseReference("x").Push().Key(), m.uid, m.name, "join", 0};
        EXPECT_TRUE(m.write("Clubs/" + c.clubId, {{"infos", c.toJson()},
                                                  {"members/" + m.uid, u.toJson()},
                                                  {"chats/" + join.chatId, join.toJson()}})
                        .ok());
        return c.clubId;
    }

    static cloud::Result write(Member& m, const std::string& base, const cloud::Json& values) {
        return m.write(base, values);
    }
    static cloud::Json read(const std::string& path) { return CloudMembers::gameRead(path); }

    // Runs frames until `done` holds; the cloud answers on its own threads.
    static bool until(const std::function<bool()>& done, int tries = 4000) {
        for (int i = 0; i < tries; ++i) {
            frames(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // The main scene with the clubs page on screen.
    MainScene& enterClubs() {
        MainScene& m = enter();
        ConstValue::pageView->pageTo(3);
        frames(1);
        return m;
    }
    static nlohmann::json club() { return ClubDriver::clubState(); }
    static TeamPage* page() { return TeamPage::current(); }
    static constexpr const char* kPage = "PageView/content/TeamPage";
    static std::string pagePath(const std::string& rest) { return std::string(kPage) + "/" + rest; }

    // Types into an input field of the page as a player would.
    static void type(const std::string& path, const std::string& text) {
        auto* in = at(path) ? at(path)->get<engine::InputField>() : nullptr;
        ASSERT_NE(in, nullptr) << path;
        in->type(text);
    }

    std::string playerId;
};
