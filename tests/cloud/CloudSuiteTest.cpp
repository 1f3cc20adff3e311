// The database's semantics, the same against every backend.
#include <thread>

#include "CloudTestSupport.h"
#include "cloud/PushKey.h"

using cloud::ChildEventKind;
using cloud::Json;

namespace {

// Turns a result into the one string a test compares: empty on success, the text between the first
// two double quotes of the message when there is such a pair, and the error code otherwise. A
// message like: refused by "users-owner" gives users-owner, while a message with no quotes or a
// single one gives a code such as invalid.
std::string ruleOf(const cloud::Result& r) {
    if (r.ok()) return "";
    const std::string& m = r.error->message;
    auto a = m.find('"');
    // A missing first quote has to be passed on as npos here: a + 1 would wrap to 0 and search
    // from the start. That way the next line needs just one check for either quote missing.
    auto b = a == std::string::npos ? a : m.find('"', a + 1);
    return b == std::string::npos ? r.error->code : m.substr(a + 1, b - a - 1);
}

// Fixture run once per backend name. SetUp connects two signed-in accounts to a fresh database,
// and the helpers turn the client's callback calls into blocking ones through await, so a test
// reads as a plain sequence of steps. Tests that need requests in flight together call the clients
// directly instead.
class CloudSuite : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (GetParam() == "embedded")
            backend = makeEmbeddedBackend();
        else
            backend = makeServerBackend(GetParam());
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so the clients may
        // stay null. The check must come before the sign-ins, which need a working backend.
        if (std::string why = backend->unavailable(); !why.empty()) GTEST_SKIP() << why;
        alice = signedInClient(*backend, "alice", &aliceId);
        bob = signedInClient(*backend, "bob", &bobId);
    }

    // Keys in values are paths below base and may have several steps; a null value deletes its
    // path. The path in cond is also taken from base, so "n" under users/<uid> means
    // users/<uid>/n.
    cloud::Result update(cloud::Client& c, const std::string& base, Json values,
                         std::optional<cloud::Condition> cond = std::nullopt) {
        // Capturing by reference is enough because await invokes the lambda before it returns.
        // Only d may outlive the call, and it shares ownership of the promise it fills.
        return await([&](cloud::Done d) { c.update(base, values, cond, d); });
    }
    Json get(cloud::Client& c, const std::string& p) {
        auto r = await([&](cloud::Done d) { c.get(p, d); });
        // ASSERT macros work only in functions returning void, so a failed read is recorded here
        // and the test goes on with whatever value the result holds.
        EXPECT_TRUE(r.ok()) << p << ": " << (r.error ? r.error->message : "");
        return r.value;
    }
    // Hands back the raw result so that tests can look at errors too. On success the value is an
    // array of [key, whole node] pairs in index order.
    cloud::Result query(cloud::Client& c, cloud::Query q) {
        return await([&](cloud::Done d) { c.query(q, d); });
    }
    // Any uid other than aliceId gets the name "bob", third accounts included. The tests tell
    // entries apart by key and userId, not by this name.
    Json chat(const std::string& id, const std::string& uid, const std::string& type,
              int lives = 0) {
        return {{"chatId", id},
                {"userId", uid},
                {"userName", uid == aliceId ? "alice" : "bob"},
                {"chatType", type},
                {"requestLifeNum", lives}};
    }
    // A club made by alice, as the game's club creation writes it.
    std::string createClub(int scores, const std::string& name = "Club") {
        std::string id = cloud::PushKey::next(), chatId = cloud::PushKey::next();
        // All three parts go in one update because alice is not a member yet: infos and chats
        // accept members only, and the member record that makes her one arrives in the same write.
        // Splitting it with infos first would be refused.
        Json values = {{"infos", {{"clubId", id}, {"clubName", name}, {"scores", scores}}},
                       {"members/" + aliceId, {{"userId", aliceId}, {"leader", 1}}},
                       {"chats/" + chatId, chat(chatId, aliceId, "join")}};
        auto r = update(*alice, "Clubs/" + id, values);
        EXPECT_TRUE(r.ok()) << (r.error ? r.error->message : "");
        return id;
    }
    // A failed ASSERT in here returns from join alone; the calling test is marked failed but
    // carries on. As in createClub, the member record and the chat entry must travel together.
    void join(cloud::Client& c, const std::string& uid, const std::string& club) {
        std::string chatId = cloud::PushKey::next();
        auto r = update(c, "Clubs/" + club,
                        {{"members/" + uid, {{"userId", uid}, {"leader", 0}}},
                         {"chats/" + chatId, chat(chatId, uid, "join")}});
        ASSERT_TRUE(r.ok()) << (r.error ? r.error->message : "");
    }

    // Declared before the clients so that it is destroyed after them, since members are torn down
    // in reverse order.
    std::unique_ptr<CloudBackend> backend;
    std::unique_ptr<cloud::Client> alice, bob;
    std::string aliceId, bobId;
};

TEST_P(CloudSuite, ReadsBackWhatAnUpdateWroteAndNullDeletes) {
    // Mixes a nested value with a key that is itself a path, "timeInfo/day"; the read below must
    // show both as one tree.
    ASSERT_TRUE(update(*alice, "users/" + aliceId,
                       {{"gameData", {{"curlevel", 12}, {"list", {1, 2, 3}}}}, {"timeInfo/day", 4}})
                    .ok());
    EXPECT_EQ(get(*alice, "users/" + aliceId),
              Json::parse(R"({"gameData":{"curlevel":12,"list":[1,2,3]},"timeInfo":{"day":4}})"));
    EXPECT_EQ(get(*alice, "users/" + aliceId + "/gameData/curlevel"), 12);
    ASSERT_TRUE(update(*alice, "users/" + aliceId, {{"timeInfo", nullptr}}).ok());
    EXPECT_FALSE(get(*alice, "users/" + aliceId).contains("timeInfo"));
    // A leaf replaced by a node and back.
    ASSERT_TRUE(update(*alice, "users/" + aliceId, {{"gameData", 5}}).ok());
    // Writing the leaf 5 drops curlevel and list, which lived under the same path. The next update
    // goes the other way: a child written below a leaf replaces that leaf with a node.
    EXPECT_EQ(get(*alice, "users/" + aliceId + "/gameData"), 5);
    ASSERT_TRUE(update(*alice, "users/" + aliceId, {{"gameData/a", 1}}).ok());
    EXPECT_EQ(get(*alice, "users/" + aliceId + "/gameData"), Json::parse(R"({"a":1})"));
    // A path that holds nothing is a successful read of null, not an error; get would record a
    // failure otherwise.
    EXPECT_TRUE(get(*alice, "users/" + aliceId + "/missing").is_null());
}

TEST_P(CloudSuite, BadUpdatesAreRefusedWhole) {
    struct Case {
        Json values;
        const char* code;
    };
    const Case cases[] = {
        {Json::parse(R"({"a":1,"a/b":2})"), "invalid"},      // overlapping paths
        {Json::parse(R"({"a.b":1})"), "invalid"},            // bad key
        {Json::parse(R"({"x":{"bad#key":1}})"), "invalid"},  // bad key inside a value
        {Json::object(), "invalid"},                         // nothing to write
    };
    for (const Case& c : cases) {
        auto r = update(*alice, "users/" + aliceId, c.values);
        // Has to be fatal: the next line dereferences r.error, which is there only when the update
        // failed.
        ASSERT_FALSE(r.ok()) << c.values;
        EXPECT_EQ(r.error->code, c.code) << c.values;
    }
    // All the cases aim at the same node, so one read at the end shows that none left a part
    // behind, such as the valid "a":1 of the overlapping pair.
    EXPECT_TRUE(get(*alice, "users/" + aliceId).is_null());
}

TEST_P(CloudSuite, MultiPathUpdateIsAllOrNothing) {
    std::string club = createClub(40);
    // The member record is alice's own, the other is bob's: refused as one.
    auto r = update(*alice, "", {{"users/" + aliceId + "/x", 1}, {"users/" + bobId + "/x", 1}});
    EXPECT_EQ(ruleOf(r), "users-owner");
    EXPECT_TRUE(get(*alice, "users/" + aliceId).is_null());
    // The same check inside a club: alice may write the motto as a member, but not bob's member
    // record, so the motto must not appear either.
    r = update(*alice, "Clubs/" + club, {{"infos/motto", "hi"}, {"members/" + bobId, {{"a", 1}}}});
    EXPECT_EQ(ruleOf(r), "member-own-record");
    EXPECT_FALSE(get(*alice, "Clubs/" + club + "/infos").contains("motto"));
}

// A read sent right behind the same client's update, without waiting for its
// answer, sees what the database made of it: the write (or a later one) when
// taken, the old value when refused or when its condition failed.
TEST_P(CloudSuite, AClientReadsBackItsOwnUnansweredWrites) {
    std::string club = createClub(40, "Before");
    const std::string mine = "users/" + aliceId;
    std::vector<std::shared_future<cloud::Result>> reads;
    // Starts a request and returns at once, which is the point of this test: await would block for
    // each answer, and the next request would no longer follow an unanswered one. The promise is
    // shared because std::function needs a copyable callback, and it must live until the answer
    // comes.
    auto send = [](const std::function<void(cloud::Done)>& call) {
        auto p = std::make_shared<std::promise<cloud::Result>>();
        call([p](cloud::Result r) { p->set_value(std::move(r)); });
        return p->get_future().share();
    };
    auto answer = [](const std::shared_future<cloud::Result>& f) {
        if (f.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
            return cloud::Result::fail("timeout", "no answer within 10 s");
        return f.get();
    };
    for (int i = 0; i < 10; ++i) {
        alice->update(mine, {{"gameData/curlevel", i}}, std::nullopt, [](cloud::Result) {});
        reads.push_back(send([&](cloud::Done d) { alice->get(mine + "/gameData", d); }));
    }
    // Answers are collected only after all ten write and read pairs have been sent.
    for (int i = 0; i < 10; ++i) {
        auto r = answer(reads[static_cast<size_t>(i)]);
        ASSERT_TRUE(r.ok()) << r.error->message;
        // Its own write, or one that came after it.
        ASSERT_TRUE(r.value.is_object()) << "read " << i << ": " << r.value;
        // Read 3 may show 3 or anything up to 9, since later writes can land before it is served,
        // but 2 would mean it overtook its own write. The default of -1 makes a missing curlevel
        // fail as well.
        EXPECT_GE(r.value.value("curlevel", -1), i) << "read " << i;
    }
    // A query of what it just wrote, too.
    alice->update("Clubs/" + club, {{"infos/scores", 77}}, std::nullopt, [](cloud::Result) {});
    // The club was created with 40 points, below the bound of 70, so it can match only if the
    // query sees the unanswered write of 77.
    auto q = answer(send([&](cloud::Done d) {
        alice->query({"Clubs", "infos/scores", Json(70), std::nullopt, 0}, d);
    }));
    ASSERT_TRUE(q.ok()) << q.error->message;
    ASSERT_EQ(q.value.size(), 1u);
    EXPECT_EQ(q.value[0][1]["infos"]["scores"], 77);
    // Refused (bob is no member) and stale: neither shows in the reads behind them.
    auto refused = send([&](cloud::Done d) {
        bob->update("Clubs/" + club, {{"infos/clubName", "Taken"}}, std::nullopt, d);
    });
    auto afterRefused = send([&](cloud::Done d) { bob->get("Clubs/" + club + "/infos", d); });
    // The condition expects 40 but the score is 77 by now, so the write of 1 is dropped and the
    // read behind it must still give 77.
    alice->update("Clubs/" + club, {{"infos/scores", 1}},
                  cloud::Condition{"infos/scores", Json(40)}, [](cloud::Result) {});
    auto afterStale = send([&](cloud::Done d) { alice->get("Clubs/" + club + "/infos", d); });
    EXPECT_EQ(ruleOf(answer(refused)), "infos-members-only");
    EXPECT_EQ(answer(afterRefused).value["clubName"], "Before");
    EXPECT_EQ(answer(afterStale).value["scores"], 77);
}

TEST_P(CloudSuite, QueriesComeFromTheIndexInOrder) {
    // Scores are 5, 10, 50, 999 and 1000, and the names of c and d differ only in case. The two
    // updates below take a and e out of the numeric matches.
    std::string a = createClub(5, "Low"), b = createClub(10, "Ten"), c = createClub(50, "Club"),
                d = createClub(999, "club"), e = createClub(1000, "Top");
    // A club without infos and one whose scores are text never match a number.
    ASSERT_TRUE(update(*alice, "Clubs/" + a, {{"infos", nullptr}}).ok());
    ASSERT_TRUE(update(*alice, "Clubs/" + e, {{"infos/scores", "1000"}}).ok());
    // The fields are collection, indexed path, lower bound, exact match and limit. At least 10
    // with a limit of 3 gives b (10), c (50) and d (999), the bound itself included.
    cloud::Query q{"Clubs", "infos/scores", Json(10), std::nullopt, 3};
    auto r = query(*bob, q);
    ASSERT_TRUE(r.ok()) << r.error->message;
    ASSERT_EQ(r.value.size(), 3u);
    EXPECT_EQ(r.value[0][0], b);
    EXPECT_EQ(r.value[1][0], c);
    EXPECT_EQ(r.value[2][0], d);
    EXPECT_EQ(r.value[1][1]["infos"]["clubName"], "Club");  // whole club nodes
    // The index follows later writes.
    ASSERT_TRUE(update(*alice, "Clubs/" + b, {{"infos/scores", 7}}).ok());
    // A limit of 0 means no limit. With b lowered to 7, only c and d remain; if the text "1000" of
    // e counted as a number, it would show up here as a third row.
    q.limit = 0;
    r = query(*bob, q);
    ASSERT_EQ(r.value.size(), 2u);
    EXPECT_EQ(r.value[0][0], c);
    // Equal-to is exact and case-sensitive.
    r = query(*bob, {"Clubs", "infos/clubName", std::nullopt, Json("Club"), 0});
    ASSERT_EQ(r.value.size(), 1u);
    EXPECT_EQ(r.value[0][0], c);
    r = query(*bob, {"Clubs", "infos/clubName", std::nullopt, Json("nobody"), 0});
    EXPECT_TRUE(r.ok() && r.value.empty());
    // A removed club leaves the index at once.
    ASSERT_TRUE(update(*alice, "Clubs", {{d, nullptr}}).ok());
    // Still q with bound 10 and no limit, so of c and d only c is left.
    r = query(*bob, q);
    ASSERT_EQ(r.value.size(), 1u);
    EXPECT_EQ(r.value[0][0], c);
    // Only declared indexes serve queries.
    EXPECT_EQ(query(*bob, {"Clubs", "infos/motto", Json(0), std::nullopt, 0}).error->code,
              "invalid");
}

TEST_P(CloudSuite, ListenerGetsExistingChildrenThenEachChangeOnce) {
    std::string club = createClub(20);
    std::string chats = "Clubs/" + club + "/chats";
    Recorder rec;
    auto ready = await([&](cloud::Done d) { bob->listen(chats, rec.listener(), d); });
    ASSERT_TRUE(ready.ok()) << ready.error->message;
    // No waiting is needed: children that already exist are delivered before the listen call is
    // answered.
    ASSERT_EQ(rec.now().size(), 1u);  // alice's join, before ready
    EXPECT_EQ(rec.now()[0].kind, ChildEventKind::Added);

    join(*bob, bobId, club);  // member record and join entry in one update
    std::string ask = cloud::PushKey::next();
    ASSERT_TRUE(update(*alice, chats, {{ask, chat(ask, aliceId, "request")}}).ok());
    // The update touches two places, but only the counter lies under the listened path, so it
    // yields a single Changed event for the entry; the helpers mark yields none.
    ASSERT_TRUE(
        update(*bob, "Clubs/" + club,
               {{"chats/" + ask + "/requestLifeNum", 1}, {"helpers/" + ask + "/" + bobId, true}},
               cloud::Condition{"chats/" + ask + "/requestLifeNum", 0})
            .ok());
    ASSERT_TRUE(update(*alice, chats, {{ask, nullptr}}).ok());
    // The five are alice's join, bob's join, then the request added, changed and removed.
    auto evs = rec.waitFor(5);
    ASSERT_EQ(evs.size(), 5u);
    EXPECT_EQ(evs[1].kind, ChildEventKind::Added);
    EXPECT_EQ(evs[1].value["userId"], bobId);
    EXPECT_EQ(evs[2].kind, ChildEventKind::Added);
    EXPECT_EQ(evs[2].key, ask);
    EXPECT_EQ(evs[3].kind, ChildEventKind::Changed);
    // A write deep inside a child is reported under the child's key, with the child's value rather
    // than just the field written.
    EXPECT_EQ(evs[3].value["requestLifeNum"], 1);
    EXPECT_EQ(evs[4].kind, ChildEventKind::Removed);
    EXPECT_EQ(evs[4].key, ask);
    // A second listener starts from the present, in key order.
    Recorder late;
    ASSERT_TRUE(await([&](cloud::Done d) { alice->listen(chats, late.listener(), d); }).ok());
    auto first = late.now();
    // Only the two join entries are left; the request that came and went is not replayed.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_LT(first[0].key, first[1].key);
    // Removing the whole club removes every child; nothing more comes after.
    ASSERT_TRUE(update(*bob, "Clubs/" + club, {{"members/" + bobId, nullptr}}).ok());
    ASSERT_TRUE(update(*alice, "Clubs", {{club, nullptr}}).ok());
    evs = rec.waitFor(7);
    ASSERT_EQ(evs.size(), 7u);
    EXPECT_EQ(evs[5].kind, ChildEventKind::Removed);
    EXPECT_EQ(evs[6].kind, ChildEventKind::Removed);
    // Gives a surplus event time to arrive; checking at once could pass before it came.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(rec.now().size(), 7u);
}

TEST_P(CloudSuite, ConditionalUpdateRefusesAStaleValue) {
    // A null condition means the path must not exist yet. It holds for the first write and fails
    // for the second, when n is already 1.
    auto r = update(*alice, "users/" + aliceId, {{"n", 1}}, cloud::Condition{"n", nullptr});
    ASSERT_TRUE(r.ok());
    r = update(*alice, "users/" + aliceId, {{"n", 2}}, cloud::Condition{"n", nullptr});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->code, "condition_failed");
    EXPECT_EQ(r.value, 1);  // the value now, to try again with
    EXPECT_EQ(get(*alice, "users/" + aliceId + "/n"), 1);
}

// Every rule, allowed and refused, in the order a club's life goes.
TEST_P(CloudSuite, AccessRulesAllowAndRefuse) {
    std::string carolId;
    auto carol = signedInClient(*backend, "carol", &carolId);
    auto stranger = backend->connect();  // never signed in
    std::string club = createClub(30);
    std::string base = "Clubs/" + club;
    std::string ask = cloud::PushKey::next();
    std::string k1 = cloud::PushKey::next(), k2 = cloud::PushKey::next();
    // One line of the scenario below. The steps share one club and build on each other, so moving,
    // adding or dropping one can change the outcome of those after it.
    struct Step {
        const char* what;
        std::function<cloud::Result()> run;
        const char* rule;  // "" allowed
    };
    auto put = [&](cloud::Client& c, std::string b, Json v,
                   std::optional<cloud::Condition> cond = std::nullopt) {
        // Path, values and condition are captured by value because the closure runs long after put
        // has returned; the client is held by reference and must outlive the steps.
        return [&c, this, b, v, cond] { return update(c, b, v, cond); };
    };
    auto read = [&](cloud::Client& c, std::string p) {
        return [&c, p] { return await([&](cloud::Done d) { c.get(p, d); }); };
    };
    auto listen = [&](cloud::Client& c, std::string p) {
        return [&c, p] {
            return await([&](cloud::Done d) {
                c.listen(
                    p, [](auto...) {}, d);
            });
        };
    };
    // The value of from must be the count at that point, or the answer would be a failed condition
    // instead of a rule. After bob's raise from 0 to 1, his second try and carol's turn therefore
    // both use 1 to 2.
    auto help = [&](cloud::Client& c, const std::string& uid, int from, int to, bool mark) {
        Json v = {{"chats/" + ask + "/requestLifeNum", to}};
        if (mark) v["helpers/" + ask + "/" + uid] = true;
        return put(c, base, v, cloud::Condition{"chats/" + ask + "/requestLifeNum", from});
    };
    // Building the list only makes closures; nothing is sent before the loop. Refused writes leave
    // no trace, which is why carol can later use k2 after bob's two refused attempts with it.
    const std::vector<Step> steps = {
        {"read without sign-in", read(*stranger, "Clubs"), "signed-in"},
        {"write without sign-in", put(*stranger, "users/x", {{"a", 1}}), "signed-in"},
        {"listen without sign-in", listen(*stranger, base + "/chats"), "signed-in"},
        {"own backup", put(*alice, "users/" + aliceId, {{"gameData/curlevel", 3}}), ""},
        {"read own backup", read(*alice, "users/" + aliceId), ""},
        {"someone's backup", put(*alice, "users/" + bobId, {{"gameData/curlevel", 3}}),
         "users-owner"},
        {"read someone's backup", read(*alice, "users/" + bobId), "users-owner"},
        {"listen to someone's backup", listen(*alice, "users/" + bobId), "users-owner"},
        {"all backups", read(*alice, "users"), "users-owner"},
        {"the root", read(*alice, ""), "default-deny"},
        {"unknown node", put(*alice, "other", {{"a", 1}}), "default-deny"},
        {"unknown club child", put(*alice, base, {{"extra", 1}}), "default-deny"},
        {"browse clubs", read(*carol, "Clubs"), ""},
        {"listen to a club's chat", listen(*carol, base + "/chats"), ""},
        {"write another's member record", put(*carol, base, {{"members/" + bobId, {{"a", 1}}}}),
         "member-own-record"},
        {"infos by a non-member", put(*carol, base, {{"infos/motto", "x"}}), "infos-members-only"},
        {"chat by a non-member", put(*carol, base + "/chats", {{k1, chat(k1, carolId, "request")}}),
         "chat-members-only"},
        {"bob joins",
         put(*bob, base,
             {{"members/" + bobId, {{"userId", bobId}}}, {"chats/" + k1, chat(k1, bobId, "join")}}),
         ""},
        {"infos by a member", put(*bob, base, {{"infos/motto", "hello"}}), ""},
        {"chat about someone else", put(*bob, base + "/chats", {{k2, chat(k2, aliceId, "join")}}),
         "chat-about-self"},
        {"request with lives already",
         put(*bob, base + "/chats", {{k2, chat(k2, bobId, "request", 2)}}), "chat-new-count-zero"},
        {"alice asks", put(*alice, base + "/chats", {{ask, chat(ask, aliceId, "request")}}), ""},
        {"asker helps itself", help(*alice, aliceId, 0, 1, true), "help-not-asker"},
        {"raise by two", help(*bob, bobId, 0, 2, true), "help-raise-by-one"},
        {"help without its mark", help(*bob, bobId, 0, 1, false), "help-once"},
        {"bob helps", help(*bob, bobId, 0, 1, true), ""},
        {"bob helps again", help(*bob, bobId, 1, 2, true), "help-once"},
        {"entry text changed", put(*bob, base, {{"chats/" + ask + "/userName", "x"}}),
         "chat-immutable"},
        {"carol joins",
         put(*carol, base,
             {{"members/" + carolId, {{"userId", carolId}}},
              {"chats/" + k2, chat(k2, carolId, "join")}}),
         ""},
        {"carol helps", help(*carol, carolId, 1, 2, true), ""},
        {"mark for another", put(*carol, base, {{"helpers/" + ask + "/" + bobId, true}}),
         "help-once"},
        {"remove a club with members", put(*alice, "Clubs", {{club, nullptr}}),
         "club-remove-last-member"},
        {"bob leaves", put(*bob, base, {{"members/" + bobId, nullptr}}), ""},
        {"carol leaves", put(*carol, base, {{"members/" + carolId, nullptr}}), ""},
        {"a leaver takes back its own entry", put(*carol, base + "/chats", {{k2, nullptr}}), ""},
        {"a leaver removes another's entry", put(*bob, base + "/chats", {{ask, nullptr}}),
         "chat-members-only"},
        {"last member removes the club", put(*alice, "Clubs", {{club, nullptr}}), ""},
    };
    for (const Step& s : steps) {
        cloud::Result r = s.run();
        // Not fatal, so one wrong step still lets the rest run, though steps that depend on it may
        // then fail as well.
        EXPECT_EQ(ruleOf(r), s.rule) << s.what << ": " << (r.error ? r.error->message : "ok");
        // Every expected refusal must carry the one common code; the rule itself is told only by
        // the message.
        if (!r.ok() && std::string(s.rule) != "") {
            EXPECT_EQ(r.error->code, "permission_denied") << s.what;
            EXPECT_NE(r.error->message.find(s.rule), std::string::npos) << s.what;
        }
    }
    EXPECT_TRUE(get(*alice, base).is_null());
}

TEST_P(CloudSuite, RequestIsFullAtThree) {
    std::string club = createClub(30);
    std::string base = "Clubs/" + club;
    std::string ask = cloud::PushKey::next();
    ASSERT_TRUE(update(*alice, base + "/chats", {{ask, chat(ask, aliceId, "request", 0)}}).ok());
    std::vector<std::unique_ptr<cloud::Client>> helpers;
    // Each helper is a new account because one account can help a request only once. Rounds 0 to 2
    // raise the count from 0 to 3; round 3 tries 3 to 4 with a condition that holds, so only the
    // limit can refuse it.
    for (int i = 0; i < 4; ++i) {
        std::string uid;
        helpers.push_back(signedInClient(*backend, "helper" + std::to_string(i), &uid));
        join(*helpers.back(), uid, club);
        auto r = update(
            *helpers.back(), base,
            {{"chats/" + ask + "/requestLifeNum", i + 1}, {"helpers/" + ask + "/" + uid, true}},
            cloud::Condition{"chats/" + ask + "/requestLifeNum", i});
        EXPECT_EQ(ruleOf(r), i < 3 ? "" : "help-max-3") << i;
    }
    EXPECT_EQ(get(*alice, base + "/chats/" + ask + "/requestLifeNum"), 3);
}

TEST_P(CloudSuite, SignInServiceLimitsAndSessions) {
    auto c = backend->connect();
    ASSERT_TRUE(await([&](cloud::Done d) { c->registerAccount("dora", "secret-dora", d); }).ok());
    // A different password makes no difference: the name alone decides.
    auto dup = await([&](cloud::Done d) { c->registerAccount("dora", "another1", d); });
    EXPECT_EQ(dup.error ? dup.error->code : "", "name_taken");
    auto weak = await([&](cloud::Done d) { c->registerAccount("eve", "123", d); });
    EXPECT_EQ(weak.error ? weak.error->code : "", "invalid");

    // Logging in only yields a token; the connection is signed in by the separate signIn call,
    // which also returns the session.
    auto token = await([&](cloud::Done d) { c->login("dora", "secret-dora", d); });
    ASSERT_TRUE(token.ok());
    std::string t = token.value["accessToken"];
    auto in = await([&](cloud::Done d) { c->signIn(t, d); });
    ASSERT_TRUE(in.ok());
    std::string session = in.value["session"], uid = in.value["uid"];
    EXPECT_EQ(session.size(), 64u);  // 256 bits
    // A token works once.
    auto fresh = backend->connect();
    auto again = await([&](cloud::Done d) { fresh->signIn(t, d); });
    EXPECT_EQ(again.error ? again.error->code : "", "bad_token");
    // The session signs a new connection in as the same uid.
    auto other = backend->connect();
    auto resumed = await([&](cloud::Done d) { other->resume(session, d); });
    ASSERT_TRUE(resumed.ok());
    EXPECT_EQ(resumed.value["uid"], uid);
    // This read needs a signed-in owner, so it shows that resume really gave the connection its
    // identity.
    EXPECT_TRUE(await([&](cloud::Done d) { other->get("users/" + uid, d); }).ok());
    // Signing out ends the session everywhere.
    ASSERT_TRUE(await([&](cloud::Done d) { other->signOut(d); }).ok());
    // The sign-out happened on another connection, so the refusal here shows that the session
    // itself has ended.
    auto after = await([&](cloud::Done d) { fresh->resume(session, d); });
    EXPECT_EQ(after.error ? after.error->code : "", "bad_session");

    // Five wrong passwords lock the account, even for the right one.
    for (int i = 0; i < 5; ++i) {
        auto r = await([&](cloud::Done d) { c->login("dora", "wrong-pass", d); });
        EXPECT_EQ(r.error ? r.error->code : "", "wrong_login");
    }
    // The same login succeeded earlier in this test, so only the five failures can explain the
    // refusal.
    auto locked = await([&](cloud::Done d) { c->login("dora", "secret-dora", d); });
    EXPECT_EQ(locked.error ? locked.error->code : "", "too_many_attempts");
    // An unknown name gets the same code as a wrong password, so the answer does not tell whether
    // the account exists.
    auto unknown = await([&](cloud::Done d) { c->login("nobody", "whatever1", d); });
    EXPECT_EQ(unknown.error ? unknown.error->code : "", "wrong_login");
}

}  // namespace

// SetUp picks the backend by these names: "embedded" has its own factory and the others are passed
// on as the server's store. They also become test name suffixes, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, CloudSuite, ::testing::Values("embedded", "sqlite", "postgres"),
                         [](const auto& info) { return info.param; });
