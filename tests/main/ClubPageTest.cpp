/*
 * Drives the clubs page by tapping nodes and typing into fields, then compares the page's JSON
 * state, the records in the cloud and the data saved on the device. ClubPageBasics begins with the
 * player outside a club; InClub first builds one with three members on their own clients and lets
 * a test add the player. Cloud answers come from other threads, so checks that depend on one wait
 * in until(), which keeps running frames, while local effects of a tap are checked right after it.
 * Text cleaning is tested without a scene.
 */
#include "club/ChatTab.h"
#include "club/ClubInfoLayer.h"
#include "club/ClubText.h"
#include "club/JoinTab.h"
#include "club/MyClubTab.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "tests/main/ClubFixture.h"

using nlohmann::json;

namespace {

// The tab button drawn as selected, of those shown.
std::string selectedTab() {
    // Joins the names of all buttons that look selected, so two at once give "joinBtn+chatBtn" and
    // none gives an empty string; either fails a comparison with a single name.
    std::string on;
    for (const char* b : {"joinBtn", "creatBtn", "chatBtn", "myClubBtn", "rankBtn"}) {
        engine::Node* n =
            engine::Driver::nodeAt(std::string("PageView/content/TeamPage/tabBar/") + b);
        // A button that is missing or hidden counts as not selected, whatever picture it holds.
        auto* img = n && n->activeInHierarchy() ? n->get<engine::Image>() : nullptr;
        if (img && img->picture() == "ui/btn_rect_orange")
            on += on.empty() ? b : std::string("+") + b;
    }
    return on;
}

}  // namespace

class ClubPageBasics : public ClubPageTest {
  protected:
    MainScene& open() { return enterClubs(); }
};

TEST_F(ClubPageBasics, TheLockAndTheSignInOverlayShowWhenTheyShould) {
    // Level 14 is one below the unlocking level. The last two cases differ in the sign-in alone,
    // so the overlay there can't be due to the level.
    struct Case {
        int level;
        bool signedIn, locked, signIn;
    } cases[] = {{14, true, true, false}, {15, true, false, false}, {15, false, false, true}};
    for (const Case& c : cases) {
        // The reset comes first and the level and user id are set after it, so they are in place
        // when the page opens.
        resetProcess();
        engine::DataFolder::set(dir_);
        data().curlevel = c.level;
        ClubManager::curUser.userId = c.signedIn ? playerId : "";
        open();
        json st = club();
        EXPECT_EQ(st["locked"], c.locked) << c.level;
        EXPECT_EQ(st["signInShown"], c.signIn) << c.level;
        EXPECT_EQ(st["tab"], "create");
    }
}

// Exactly one tab button looks selected: the one whose tab is shown.
TEST_F(ClubPageBasics, TheShownTabsButtonAloneLooksSelected) {
    open();
    EXPECT_EQ(selectedTab(), "creatBtn");
    // The rank tab is reached twice, from different tabs, so a highlight left behind on the
    // previous button shows up as a joined name.
    for (const char* b : {"rankBtn", "joinBtn", "rankBtn", "creatBtn"}) {
        tap(pagePath(std::string("tabBar/") + b));
        EXPECT_EQ(selectedTab(), b);
    }
}

TEST_F(ClubPageBasics, CreatingTakes500CoinsAndEntersTheNewClub) {
    // One coin short of the price.
    data().coin = 499;
    open();
    type(pagePath("tabs/createTab/form/nameInput"), "  Aces\n\t ");
    tap(pagePath("tabs/createTab/form/createBtn"));
    frames(1);
    // Too poor: the shop slides in and nothing is spent.
    EXPECT_EQ(data().coin, 499);
    EXPECT_EQ(ConstValue::pageView->shownPage(), 0);
    EXPECT_TRUE(timers().clubId.empty());

    // The refusal moved the view to page 0, so the test goes back. The name typed before is still
    // in the field and isn't typed again.
    ConstValue::pageView->pageTo(3);
    data().coin = 500;
    frames(1);
    tap(pagePath("tabs/createTab/form/createBtn"));
    // The price is taken and saved at the tap, before the cloud's answer brings the club id.
    EXPECT_EQ(data().coin, 0);
    EXPECT_EQ(savedGameData().coin, 0);
    ASSERT_TRUE(until([] { return !timers().clubId.empty(); }));
    EXPECT_EQ(savedTimeInfo().clubId, timers().clubId);
    json infos = read("Clubs/" + timers().clubId + "/infos");
    EXPECT_EQ(infos["clubName"], "Aces");  // trimmed, the control characters gone
    // The founder's member record has leader 1; someone who joins later gets 0.
    EXPECT_EQ(read("Clubs/" + timers().clubId + "/members/" + playerId)["leader"], 1);
    ASSERT_TRUE(until([] {
        json st = club();
        return st.contains("chat") && st["chat"]["entries"].size() == 1;
    }));
    json st = club();
    EXPECT_EQ(st["tab"], "chat");
    EXPECT_EQ(st["chat"]["entries"][0]["text"], "Guest entered this club!");
}

TEST_F(ClubPageBasics, ANameOfBlanksKeepsTheCreateButtonOff) {
    open();
    const std::string btn = pagePath("tabs/createTab/form/createBtn");
    EXPECT_FALSE(at(btn)->get<engine::Button>()->interactable) << "no name yet";
    EXPECT_LT(at(btn)->color.r, 1) << "greyed";
    // The field isn't empty, but nothing is left of the text after trimming.
    type(pagePath("tabs/createTab/form/nameInput"), "    ");
    EXPECT_FALSE(at(btn)->get<engine::Button>()->interactable);
    EXPECT_LT(at(btn)->color.r, 1) << "greyed";
    type(pagePath("tabs/createTab/form/nameInput"), " A ");
    EXPECT_TRUE(at(btn)->get<engine::Button>()->interactable);
    EXPECT_EQ(at(btn)->color.r, 1) << "no longer greyed";
}

TEST_F(ClubPageBasics, TheBrowserFindsExactNamesAndJoinsOnlyWhereThePlayerMay) {
    Member a = member("alice");
    // The base club lets the player in; each of the three copies below changes one thing that must
    // keep the player out.
    Club open{};
    open.clubName = "Club";
    open.members = 1;
    open.scores = 40;
    Club closed = open, high = open, full = open;
    closed.clubName = "Closed";
    closed.type = 1;
    high.clubName = "High";
    // One above the player's level, which the fixture sets to 20.
    high.minLvl = 21;
    full.clubName = "Full";
    // This count stands in the club's infos; clubOf writes a single member record beside it.
    full.members = 30;
    const std::string openId = clubOf(a, open);
    for (const Club& c : {closed, high, full}) clubOf(a, c);

    // The local Club named open hides the method of that name, hence this->.
    MainScene& m = this->open();
    (void)m;
    tap(pagePath("tabBar/joinBtn"));
    // Runs one search through the page and returns its rows once the browser has stopped waiting
    // for the cloud.
    auto search = [&](const std::string& name) {
        type(pagePath("tabs/joinTab/searchInput"), name);
        tap(pagePath("tabs/joinTab/searchBtn"));
        until([] { return !club()["browser"]["waiting"].get<bool>(); });
        return club()["browser"]["rows"];
    };
    EXPECT_TRUE(search("club").empty());  // names match exactly
    for (const char* refused : {"Closed", "High", "Full"}) {
        json rows = search(refused);
        ASSERT_EQ(rows.size(), 1u) << refused;
        // The state gives each row's node path, so the tap goes to the row that was found.
        tap(rows[0]["path"].get<std::string>() + "/joinBtn");
        ASSERT_NE(Utils::toastOnScreen(), nullptr) << refused;
        EXPECT_TRUE(timers().clubId.empty()) << refused;
    }
    json rows = search("Club");
    ASSERT_EQ(rows.size(), 1u);
    tap(rows[0]["path"].get<std::string>() + "/joinBtn");
    ASSERT_TRUE(until([] { return !timers().clubId.empty(); }));
    EXPECT_EQ(timers().clubId, openId);
    EXPECT_EQ(read("Clubs/" + openId + "/members/" + playerId)["leader"], 0);
    // Two entries are expected: alice's join message, written by clubOf, and the player's own
    // after it.
    ASSERT_TRUE(until([] {
        json st = club();
        return st.contains("chat") && st["chat"]["entries"].size() == 2;
    }));
    EXPECT_EQ(club()["chat"]["entries"][1]["type"], "join");
}

TEST_F(ClubPageBasics, AStoredClubThatIsGoneShowsTheBrowserAgain) {
    // No club has this id, so the page has to learn from the cloud that it is gone and clear the
    // id both in memory and in the saved file.
    timers().clubId = "-gone";
    data().coin = 777;
    open();
    ASSERT_TRUE(until([] { return timers().clubId.empty(); }));
    EXPECT_TRUE(savedTimeInfo().clubId.empty());
    EXPECT_EQ(club()["tab"], "create");
    EXPECT_EQ(data().coin, 777);
}

// ---- in a club

class InClub : public ClubPageTest {
  protected:
    // Alice founds the club at level 30, and bob and carol join at level 25. The player is signed
    // in but stays outside until a test calls playerJoins().
    void SetUp() override {
        ClubPageTest::SetUp();
        a = member("alice");
        b = member("bob");
        c = member("carol");
        Club cl;
        cl.clubName = "Aces";
        clubId = clubOf(a, cl);
        for (Member* m : {&b, &c}) joins(*m);
    }
    // Writes the member record and its join message together. The club's infos are left as they
    // are.
    void joins(Member& m, int level = 25) {
        User u{m.uid, m.name, 2, level, 0, 0};
        Chat join{DatabaseReference("x").Push().Key(), m.uid, m.name, "join", 0};
        ASSERT_TRUE(
            write(m, "Clubs/" + clubId,
                  {{"members/" + m.uid, u.toJson()}, {"chats/" + join.chatId, join.toJson()}})
                .ok());
    }
    // The player joins through the cloud the way the game does.
    void playerJoins() {
        User me{playerId, "Guest", 0, data().curlevel, 0, 0};
        Chat join{DatabaseReference("x").Push().Key(), playerId, "Guest", "join", 0};
        ASSERT_TRUE(
            CloudMembers::gameWrite("Clubs/" + clubId, {{"members/" + playerId, me.toJson()},
                                                        {"chats/" + join.chatId, join.toJson()}})
                .ok());
        // The id is stored after the cloud has accepted the member, and saved so that the page
        // finds its club again after restart().
        timers().clubId = clubId;
        TimeManger::SetTimeInfo();
    }
    void openChat() {
        enterClubs();
        // The chat part of the state is missing until the chat is shown, so its presence is tested
        // before its loading flag.
        ASSERT_TRUE(until([] { return club().contains("chat") && !club()["chat"]["loading"]; }));
    }
    json entries() { return club()["chat"]["entries"]; }
    // Gives the latest request in the chat, or null when there is none; callers therefore wait for
    // is_object() before they read its fields.
    json lastRequest() {
        json last;
        for (auto& e : entries())
            if (e["type"] == "request") last = e;
        return last;
    }
    // `m` helps the request `id` as the game would.
    cloud::Result help(Member& m, const std::string& id, int to) {
        // Takes the stored request and sets its count to `to`, so callers must pass the running
        // total: 1, 2, then 3 for successive helpers. The new count, the member's help and the
        // helper's mark go out in one write.
        Chat req = Chat::fromJson(read("Clubs/" + clubId + "/chats/" + id));
        req.requestLifeNum = to;
        return write(m, "Clubs/" + clubId,
                     {{"chats/" + id, req.toJson()},
                      {"members/" + m.uid + "/help", 1},
                      {"helpers/" + id + "/" + m.uid, true}});
    }
    // A new process on the same data folder.
    void restart() {
        // The folder, audio and clock are set again after the reset and before the cloud starts,
        // so the kept session and the saved data are read from the same folder as before.
        resetProcess();
        engine::DataFolder::set(dir_);
        engine::Engine::instance().setAudio(&audio_);
        engine::Clock::set(*engine::LocalDateTime::parseIso(clockAt_));
        CloudSdk::initCloud();
        // The kept session signs in again before the game knows the player,
        // as at a real start.
        ASSERT_TRUE(
            until([&] { return CloudAuth::DefaultInstance().CurrentUserId() == playerId; }));
        ClubManager::curUser.userId = playerId;
    }
    // Remembers the time as well as setting it, because restart() sets the clock from clockAt_.
    void setClock(const std::string& iso) {
        clockAt_ = iso;
        engine::Clock::set(*engine::LocalDateTime::parseIso(iso));
    }

    Member a, b, c;
    std::string clubId;
    std::string clockAt_ = "2026-12-23T10:00:00";
};

TEST_F(InClub, AskingCountsDownTwelveHoursAcrossARestart) {
    setClock("2026-12-23T10:00:00");
    playerJoins();
    openChat();
    EXPECT_TRUE(club()["chat"]["ask"]["enabled"]);
    tap(pagePath("tabs/ChatTab/sendBtn"));
    frames(1);
    json ask = club()["chat"]["ask"];
    EXPECT_FALSE(ask["enabled"]);
    EXPECT_EQ(ask["countdown"], "12:00:00");
    advance(1.0);
    EXPECT_EQ(club()["chat"]["ask"]["countdown"], "11:59:59");
    ASSERT_TRUE(until([&] { return lastRequest().is_object(); }));
    EXPECT_EQ(lastRequest()["countText"], "0/3");
    EXPECT_TRUE(lastRequest()["own"]);

    // Six of the twelve hours since the request at 10:00 have passed, so 06:00:00 must remain.
    setClock("2026-12-23T16:00:00");
    restart();
    openChat();
    EXPECT_EQ(club()["chat"]["ask"]["countdown"], "06:00:00");
    EXPECT_FALSE(club()["chat"]["ask"]["enabled"]);

    // A clock set back before the request holds nothing.
    setClock("2026-12-23T09:00:00");
    // Counting plainly from the request at 10:00 would leave thirteen hours at 09:00; the button
    // must be enabled instead.
    restart();
    openChat();
    EXPECT_TRUE(club()["chat"]["ask"]["enabled"]);
}

TEST_F(InClub, TheAskerGetsThreeLivesOnceAfterTheThirdHelp) {
    playerJoins();
    openChat();
    tap(pagePath("tabs/ChatTab/sendBtn"));
    ASSERT_TRUE(until([&] { return lastRequest().is_object(); }));
    const std::string id = lastRequest()["id"];
    // Taken before anyone helps: two helps must leave this number alone and the third must add
    // three.
    const int lives = data().life;
    ASSERT_TRUE(help(a, id, 1).ok());
    ASSERT_TRUE(help(b, id, 2).ok());
    ASSERT_TRUE(until([&] { return lastRequest()["countText"] == "2/3"; }));
    EXPECT_EQ(data().life, lives);
    ASSERT_TRUE(help(c, id, 3).ok());
    ASSERT_TRUE(until([&] { return data().life == lives + 3; }));
    EXPECT_EQ(savedGameData().life, lives + 3);

    // Again after a restart, and with the local list lost: the cloud took
    // the one claim.
    restart();
    openChat();
    // No change is expected, so there is nothing to wait for; fifty frames give a second payment
    // time to show up.
    for (int i = 0; i < 50; ++i) frames(1);
    EXPECT_EQ(data().life, lives + 3);
    restart();
    // The list goes together with its .bak copy, so neither file can tell that the lives were
    // already paid.
    std::filesystem::remove(engine::DataFolder::file(DatebaseMgr::kFileName));
    std::filesystem::remove(engine::DataFolder::file(std::string(DatebaseMgr::kFileName) + ".bak"));
    openChat();
    // HasHelp turning true again shows that the request has been dealt with, so the lives are not
    // checked too early.
    ASSERT_TRUE(until([&] { return DatebaseMgr::HasHelp(id); }));
    EXPECT_EQ(data().life, lives + 3);
}

TEST_F(InClub, HelpingGivesOneLifeOnceAndStaysGivenAfterARestart) {
    playerJoins();
    // Bob's request is in the cloud before the chat opens, so it arrives as the chat loads.
    Chat ask{DatabaseReference("x").Push().Key(), b.uid, b.name, "request", 0};
    ASSERT_TRUE(write(b, "Clubs/" + clubId, {{"chats/" + ask.chatId, ask.toJson()}}).ok());
    openChat();
    ASSERT_TRUE(until([&] { return lastRequest().is_object(); }));
    json req = lastRequest();
    EXPECT_TRUE(req["helpable"]);
    const int lives = data().life;
    tap(req["path"].get<std::string>() + "/helpBtn");
    // The help is counted on the device at the tap; the 1/3 in the chat follows through the cloud.
    EXPECT_EQ(data().help, 1);
    EXPECT_EQ(data().life, lives);  // giving costs nothing
    ASSERT_TRUE(until([&] { return lastRequest()["countText"] == "1/3"; }));
    EXPECT_FALSE(lastRequest()["helpable"]);
    EXPECT_EQ(read("Clubs/" + clubId + "/members/" + playerId + "/help"), 1);
    // After the restart the page can't rely on memory to know that this player has already helped.
    restart();
    openChat();
    ASSERT_TRUE(until([&] { return lastRequest().is_object(); }));
    EXPECT_FALSE(lastRequest()["helpable"]);
}

// Signing out (the start screen's button ends in CloudSdk::SignOut) takes the
// club screens and state of that account away at once; the stored club stays
// for it, but another account signed in on the device does not act in it.
TEST_F(InClub, SigningOutForgetsTheAccountsClubAndAnotherAccountIsNotInIt) {
    struct Hook {  // as the app wires it
        Hook() {
            CloudSdk::onUserId = [](const std::string& uid) { ClubManager::SetUserId(uid); };
        }
        // The callback is static, so it is cleared even when an ASSERT leaves the test early;
        // otherwise it would stay set for later tests.
        ~Hook() { CloudSdk::onUserId = nullptr; }
    } hook;
    playerJoins();
    openChat();
    ASSERT_TRUE(ClubManager::curClub.has_value());
    ASSERT_TRUE(ClubManager::userList.has_value());

    CloudSdk::SignOut();
    // One frame is enough, since forgetting the account waits for no answer from the cloud.
    frames(1);
    EXPECT_TRUE(ClubManager::curUser.userId.empty());
    EXPECT_FALSE(ClubManager::curClub.has_value());
    EXPECT_FALSE(ClubManager::userList.has_value());
    json st = club();
    EXPECT_FALSE(st["signedIn"]);
    EXPECT_TRUE(st["signInShown"]) << "the page asks for a sign-in again";
    EXPECT_FALSE(st.contains("chat")) << "the old account's chat is gone";
    EXPECT_EQ(timers().clubId, clubId) << "kept for when that account comes back";

    // Someone else signs in on this device: not a member, so out of the club,
    // and nothing is written in it under the new account.
    const std::string dave = signIn("dave");
    // The device still holds the first account's club id. Dave has no member record there, so the
    // id must be cleared in memory and on disk.
    ClubManager::SetUserId(dave);
    ASSERT_TRUE(until([] { return timers().clubId.empty(); }));
    EXPECT_TRUE(savedTimeInfo().clubId.empty());
    ASSERT_TRUE(until([] { return club()["tab"] == "create"; }));
    EXPECT_FALSE(ClubManager::curClub.has_value());
    EXPECT_TRUE(read("Clubs/" + clubId + "/members/" + dave).is_null());
    EXPECT_FALSE(read("Clubs/" + clubId + "/members/" + playerId).is_null())
        << "the first account is still a member";
}

TEST_F(InClub, TheShownTabsButtonAloneLooksSelected) {
    playerJoins();
    openChat();
    EXPECT_EQ(selectedTab(), "chatBtn");
    // Inside a club the chat and member tabs take part too; rank is again reached from two
    // different tabs.
    for (const char* b : {"rankBtn", "myClubBtn", "rankBtn", "chatBtn"}) {
        tap(pagePath(std::string("tabBar/") + b));
        EXPECT_EQ(selectedTab(), b);
    }
}

TEST_F(InClub, MembersAreSortedByLevelAndKeptLive) {
    playerJoins();
    openChat();
    tap(pagePath("tabBar/myClubBtn"));
    ASSERT_TRUE(until([] { return club()["members"]["rows"].size() == 4; }));
    auto names = [] {
        std::vector<std::string> out;
        // The named copy keeps the rows alive: club() returns a temporary, and looping straight
        // over a part of it could leave the loop with a dangling reference.
        const json rows = club()["members"]["rows"];
        for (auto& r : rows) out.push_back(r["name"]);
        return out;
    };
    // alice 30, bob and carol 25, the player 20.
    EXPECT_EQ(names().front(), "alice");
    EXPECT_EQ(names().back(), "Guest");
    // Level 99 lifts carol above alice's 30, so the open list has to sort itself again.
    User up{c.uid, c.name, 2, 99, 0, 0};
    ASSERT_TRUE(write(c, "Clubs/" + clubId, {{"members/" + c.uid, up.toJson()}}).ok());
    ASSERT_TRUE(until([&] { return names().front() == "carol"; }));
    // Writing null removes bob's record, as if he had left.
    ASSERT_TRUE(write(b, "Clubs/" + clubId, {{"members/" + b.uid, nullptr}}).ok());
    ASSERT_TRUE(until([] { return club()["members"]["rows"].size() == 3; }));
    // The numbers must run 1, 2, 3 with no gap where bob stood.
    int no = 1;
    const json rows = club()["members"]["rows"];
    for (auto& r : rows) EXPECT_EQ(r["no"], no++);
}

TEST_F(InClub, TheChatHeaderCountsMembersAsTheyJoinAndLeave) {
    playerJoins();
    openChat();
    auto header = [] { return club()["chat"]["memberText"].get<std::string>(); };
    // Alice, bob, carol and the player make four.
    ASSERT_TRUE(until([&] { return header() == "4/30"; })) << header();
    // Nobody opens the member list: the chat alone is on screen.
    Member d = member("dave");
    // Dave's join writes no new member count, so the expected header follows from the member
    // records.
    joins(d);
    ASSERT_TRUE(until([&] { return header() == "5/30"; })) << header();
    ASSERT_TRUE(write(b, "Clubs/" + clubId, {{"members/" + b.uid, nullptr}}).ok());
    ASSERT_TRUE(until([&] { return header() == "4/30"; })) << header();
    EXPECT_EQ(club()["tab"], "chat");
}

TEST_F(InClub, LeavingTakesBackOwnRequestsAndTheLastMemberDeletesTheClub) {
    playerJoins();
    openChat();
    tap(pagePath("tabs/ChatTab/sendBtn"));
    ASSERT_TRUE(until([&] { return lastRequest().is_object(); }));
    const std::string id = lastRequest()["id"];
    tap(pagePath("tabBar/myClubBtn"));
    ASSERT_TRUE(until([] { return club()["members"]["rows"].size() == 4; }));
    // Opens the club's details through the tab object itself; the leave button is then tapped like
    // any other.
    page()->bangObject[3]->get<MyClubTab>()->ShowClubInfo();
    frames(1);
    tap("clubInfo/bg/leaveBtn");
    ASSERT_TRUE(until([] { return timers().clubId.empty(); }));
    // The request's removal is waited for on its own, as it may reach the cloud after the page has
    // let go of the club.
    ASSERT_TRUE(until([&] { return read("Clubs/" + clubId + "/chats/" + id).is_null(); }));
    EXPECT_TRUE(read("Clubs/" + clubId + "/members/" + playerId).is_null());
    // Three members remain, so the club itself must survive.
    EXPECT_FALSE(read("Clubs/" + clubId + "/infos").is_null());
    EXPECT_EQ(club()["tab"], "create");

    // Alone in a club of its own, leaving deletes it whole.
    type(pagePath("tabs/createTab/form/nameInput"), "Solo");
    // The fixture's 1000 coins cover the 500 this takes.
    tap(pagePath("tabs/createTab/form/createBtn"));
    ASSERT_TRUE(until([] { return !timers().clubId.empty(); }));
    const std::string solo = timers().clubId;
    ASSERT_TRUE(until([] { return club().contains("chat") && !club()["chat"]["loading"]; }));
    page()->bangObject[2]->get<ChatTab>()->ShowClubInfo();
    frames(1);
    tap("clubInfo/bg/leaveBtn");
    ASSERT_TRUE(until([] { return timers().clubId.empty(); }));
    // Read without waiting: once the id is cleared, the club must already be gone from the cloud.
    EXPECT_TRUE(read("Clubs/" + solo).is_null());
    EXPECT_TRUE(ClubManager::GetInstance()->SearchClubsByName("Solo")->wait(20));
}

// ---- typed text

TEST(ClubTextTest, TypedTextIsCleanedTrimmedAndCut) {
    // The limit counts characters, not bytes: "Ünïcödé" is 7 characters but 11 bytes in UTF-8 and
    // fits a limit of 7. Cutting "abcdef ghi" at 7 leaves a blank at the end, which is trimmed
    // too. Control characters and bytes that are not valid UTF-8 are dropped, while the printable
    // "[31m" after the escape character stays.
    struct Case {
        std::string typed, kept;
        size_t max;
    } cases[] = {
        {"  Aces  ", "Aces", 24},
        {"a\nb\tc\x1b[31m", "abc[31m", 24},
        {"\xff\xfeok", "ok", 24},
        {"Ünïcödé naïve", "Ünïcödé", 7},
        {"abcdef ghi", "abcdef", 7},  // no blank left at the cut
        {"   ", "", 24},
    };
    for (const Case& c : cases) EXPECT_EQ(ClubText::clean(c.typed, c.max), c.kept) << c.typed;
}

TEST_F(ClubPageBasics, TheCloudRefusesClubTextPastItsLimits) {
    Member a = member("alice");
    Club c;
    // One character over the limit. The write goes straight from alice's client, past the page's
    // own cleaning, so the refusal has to come from the database.
    c.clubName = std::string(cloud::TextLimits::kClubName + 1, 'x');
    c.clubId = DatabaseReference("Clubs").Push().Key();
    User u{a.uid, "alice", 0, 1, 0, 1};
    auto r =
        write(a, "Clubs/" + c.clubId, {{"infos", c.toJson()}, {"members/" + a.uid, u.toJson()}});
    EXPECT_FALSE(r.ok());
    c.clubName = "ok";
    // Now the club's name is fine and the newline in the member's name is the one thing wrong.
    u.userName = "a\nb";
    r = write(a, "Clubs/" + c.clubId, {{"infos", c.toJson()}, {"members/" + a.uid, u.toJson()}});
    EXPECT_FALSE(r.ok());
    u.userName = "alice";
    // The same write passes once both names are good, which shows that the two refusals were about
    // the text and not the rest of the records.
    EXPECT_TRUE(
        write(a, "Clubs/" + c.clubId, {{"infos", c.toJson()}, {"members/" + a.uid, u.toJson()}})
            .ok());
}
