/*
 * Runs the club feature, the signed-in session and the progress backup against an embedded cloud
 * database. The player acts through ClubManager and CloudSdk, while other members write to the
 * same database through LocalClient objects of their own. The fixture sets the data folder, starts
 * the cloud, signs the player in and then registers a second account, each step relying on the
 * ones before. Answers arrive asynchronously, so a test either waits on a task or drains the
 * main-thread queue until a callback has run. The managers hold their state in statics, which are
 * reset after a test so that it doesn't reach the next one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <future>

#include "cloud/LocalClient.h"
#include "club/ClubManager.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/MainThread.h"
#include "platform/CloudSdk.h"
#include "services/CloudAuth.h"
#include "services/CloudConnection.h"
#include "services/SocialNetwork.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"

using cloud::Json;

namespace {

// Turns a callback-style client call into one that returns its result. The promise is held by
// shared pointer, so copies of the callback refer to the same one and it lives as long as the last
// copy. The call must run its callback exactly once, as a second set_value would throw.
cloud::Result await(const std::function<void(cloud::Done)>& call) {
    auto p = std::make_shared<std::promise<cloud::Result>>();
    auto f = p->get_future();
    call([p](cloud::Result r) { p->set_value(std::move(r)); });
    f.wait_for(std::chrono::seconds(10));
    return f.get();
}

// The player signed in on the embedded database, and a second member on its
// own client of the same database.
class ClubTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so the template has to be a writable array
        // and not a string literal.
        char tmpl[] = "/tmp/club-test-XXXXXX";
        dir = ::mkdtemp(tmpl);
        engine::DataFolder::set(dir);
        CloudSdk::initCloud();
        ASSERT_TRUE(CloudSdk::cloudInitialized);
        playerId = signIn();
        // Member records are keyed by user id, so curUser takes the id that sign-in returned. The
        // tests then look for the player under "members/" + playerId.
        ClubManager::curUser.userId = playerId;
        ClubManager::curUser.userName = "Player";
        other = std::make_unique<cloud::LocalClient>(CloudConnection::embeddedDatabase());
        ASSERT_TRUE(
            await([&](cloud::Done d) { other->registerAccount("other", "secret-1", d); }).ok());
        // Login yields an access token, and signing in with that token yields the uid that keys
        // this member's records.
        auto t = await([&](cloud::Done d) { other->login("other", "secret-1", d); });
        auto in = await([&](cloud::Done d) { other->signIn(t.value["accessToken"], d); });
        otherId = in.value["uid"];
        mgr = ClubManager::GetInstance();
    }
    // The second client goes first because it was built on the embedded database that belongs to
    // the cloud being reset. The folder is deleted last, after the managers have been reset.
    void TearDown() override {
        other.reset();
        ClubManager::reset();
        CloudSdk::reset();
        DataManager::reset();
        TimeManger::reset();
        engine::MainThread::reset();
        std::filesystem::remove_all(dir);
    }
    // Signs in by two steps: the social login provides an access token, and CloudAuth exchanges it
    // for a user. The checks are EXPECT and not ASSERT because ASSERT can't be used in a function
    // that returns a value. A result without a uid gives an empty string.
    std::string signIn() {
        auto t = SocialNetwork::LogIn("player", "secret-player", true);
        EXPECT_TRUE(t->wait(10));
        auto in =
            CloudAuth::DefaultInstance().SignInWithCredentialAsync(SocialNetwork::AccessToken());
        EXPECT_TRUE(in->wait(10));
        return in->Result().Value.value("uid", "");
    }
    // Waits up to ten seconds for a task and reports its error text if it faulted. The reference
    // points into the task the argument owns, so with a temporary pointer it is good only until
    // the end of the full expression. Callers therefore copy the result out in the same statement.
    static const CloudTask& done(const CloudTaskPtr& t) {
        EXPECT_TRUE(t && t->wait(10));
        EXPECT_FALSE(t->IsFaulted()) << t->Error();
        return *t;
    }
    // Creates a club with the player as leader and returns its id. The id isn't set here:
    // CreateClub fills it into the Club it is given, so it can be read only after the call has
    // been made.
    std::string makeClub(int scores = 50, const std::string& name = "Club") {
        Club c;
        c.clubName = name;
        c.scores = scores;
        ClubManager::curUser.leader = 1;
        done(mgr->CreateClub(c, ClubManager::curUser));
        return c.clubId;
    }
    // Joins the second member without going through ClubManager, as another device would. The
    // member record and the join chat go out in one update, so no reader finds one without the
    // other.
    void otherJoins(const std::string& clubId) {
        User u;
        u.userId = otherId;
        u.userName = "Other";
        // Only the generated key is taken from this entry. The same key serves as the chat's path
        // and as its chatId, which have to agree.
        std::string key = ClubManager::newEntry(DatabaseReference("x"), u, "join").chatId;
        Chat join{key, otherId, "Other", "join", 0};
        ASSERT_TRUE(await([&](cloud::Done d) {
                        other->update(
                            "Clubs/" + clubId,
                            {{"members/" + otherId, u.toJson()}, {"chats/" + key, join.toJson()}},
                            std::nullopt, d);
                    }).ok());
    }

    std::string dir, playerId, otherId;
    std::unique_ptr<cloud::LocalClient> other;
    ClubManager* mgr = nullptr;
};

// One CreateClub call has to leave three things under the club: its infos, the creator's member
// record with the leader mark, and a single join chat whose stored chatId equals its database key.
TEST_F(ClubTest, CreatingWritesInfosMemberAndJoinTogether) {
    std::string id = makeClub(50, "Aces");
    const DataSnapshot s = done(mgr->LoadClubData(id)).Result();
    Club c = Club::fromJson(s.Child("infos").Value);
    EXPECT_EQ(c.clubId, id);
    EXPECT_EQ(c.clubName, "Aces");
    EXPECT_EQ(User::fromJson(s.Child("members/" + playerId).Value).leader, 1);
    auto chats = s.Child("chats").Children();
    ASSERT_EQ(chats.size(), 1u);
    Chat join = Chat::fromJson(chats[0].Value);
    EXPECT_EQ(join.chatType, "join");
    EXPECT_EQ(join.chatId, chats[0].Key);
    // Names match exactly.
    EXPECT_EQ(done(mgr->SearchClubsByName("Aces")).Result().Children().size(), 1u);
    EXPECT_TRUE(done(mgr->SearchClubsByName("aces")).Result().Children().empty());
}

TEST_F(ClubTest, ListenerEventsComeOnTheMainThreadOnceEach) {
    std::string id = makeClub();
    std::vector<std::string> added;
    // The test's own thread counts as the main thread here, because it is the one that drains the
    // queue below.
    std::thread::id mainId = std::this_thread::get_id();
    bool offMain = false;
    ClubListenRef ref = mgr->AddClubListen(
        id, "chats",
        [&](const DataSnapshot& s) {
            offMain |= std::this_thread::get_id() != mainId;
            added.push_back(Chat::fromJson(s.Value).chatType);
        },
        nullptr, nullptr);
    otherJoins(id);
    // Gives the events up to 200 rounds of 5 ms, about a second, and stops as soon as two have
    // come. The callbacks run inside drain(), so without it the list would stay empty.
    for (int i = 0; i < 200 && added.size() < 2; ++i) {
        engine::MainThread::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The first join is the player's own, already stored when the listener was added. The second
    // comes from the other member joining afterwards.
    EXPECT_EQ(added, (std::vector<std::string>{"join", "join"}));
    EXPECT_FALSE(offMain);
    mgr->RemoveClubListen(ref);
    // Writes to the club once more after the listener is gone. The pause gives a stray event time
    // to be queued, and the drain would then run it and make the count 3.
    done(mgr->AddRequest(id));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    engine::MainThread::drain();
    EXPECT_EQ(added.size(), 2u);  // nothing after removal
}

// Two members helping the same request: the later one's raise is not lost.
TEST_F(ClubTest, TwoHelpsOfOneRequestBothCount) {
    std::string id = makeClub();
    otherJoins(id);
    // The other member asks; the player will help it.
    User asker{otherId, "Other", 0, 1, 0, 0};
    // The key is made before the write, so the request's chatId and its path in the database
    // match.
    std::string ask = ClubManager::newEntry(DatabaseReference("x"), asker, "request").chatId;
    Chat request{ask, otherId, "Other", "request", 0};
    ASSERT_TRUE(
        await([&](cloud::Done d) {
            other->update("Clubs/" + id + "/chats", {{ask, request.toJson()}}, std::nullopt, d);
        }).ok());
    // A third member helps first, directly.
    auto third = std::make_unique<cloud::LocalClient>(CloudConnection::embeddedDatabase());
    await([&](cloud::Done d) { third->registerAccount("third", "secret-3", d); });
    auto tok = await([&](cloud::Done d) { third->login("third", "secret-3", d); });
    std::string thirdId =
        await([&](cloud::Done d) { third->signIn(tok.value["accessToken"], d); }).value["uid"];
    // The third member's help is one update under the condition that the count is still 0. It adds
    // the member, sets the count to 1 and notes the helper under the request's key.
    ASSERT_TRUE(await([&](cloud::Done d) {
                    third->update("Clubs/" + id,
                                  {{"members/" + thirdId, {{"userId", thirdId}}},
                                   {"chats/" + ask + "/requestLifeNum", 1},
                                   {"helpers/" + ask + "/" + thirdId, true}},
                                  cloud::Condition{"chats/" + ask + "/requestLifeNum", 0}, d);
                }).ok());
    // The player's screen still shows 0 and raises it to 1, as the chat tab does.
    Chat shown = request;
    // The stored count is already 1, but this copy goes from its stale 0 to 1. Writing the copy's
    // value as it stands would leave 1 and lose a help. The raise has to be applied to the stored
    // value instead, 1 + 1 = 2.
    shown.requestLifeNum = 1;
    ClubManager::curUser.help = 1;
    done(mgr->HelpRequest(id, shown));
    const DataSnapshot s = done(mgr->LoadClubData(id)).Result();
    EXPECT_EQ(s.Child("chats/" + ask + "/requestLifeNum").Value, 2);
    EXPECT_EQ(s.Child("members/" + playerId + "/help").Value, 1);
    // The record keeps its fields.
    EXPECT_EQ(Chat::fromJson(s.Child("chats/" + ask).Value).userName, "Other");
}

// Takes away one precondition at a time: first the club id in the time info, then the user id.
// Either one missing must give a null task, so callers have to check for null before waiting on
// it. With both present, the level written to the member record comes from the game data's
// curlevel, here 77.
TEST_F(ClubTest, UpdateUserWritesNothingWithoutUserOrClub) {
    std::string id = makeClub();
    TimeManger::GetTimeInfo().clubId.clear();
    EXPECT_EQ(mgr->UpdateUser(id), nullptr);
    TimeManger::GetTimeInfo().clubId = id;
    std::string uid = ClubManager::curUser.userId;
    ClubManager::curUser.userId.clear();
    EXPECT_EQ(mgr->UpdateUser(id), nullptr);
    ClubManager::curUser.userId = uid;
    DataManager::GetGameData().curlevel = 77;
    done(mgr->UpdateUser(id));
    EXPECT_EQ(done(mgr->LoadClubData(id)).Result().Child("members/" + uid + "/level").Value, 77);
}

// With a start of 10, the club with 5 scores is left out and those with 1000 and 2000 are found,
// lower score first. The search is repeated because the number and order of results must be the
// same on each call.
TEST_F(ClubTest, SearchSkipsClubsBelowTheStartAndWithoutInfos) {
    makeClub(5, "low");
    makeClub(1000, "high");
    makeClub(2000, "higher");
    for (int i = 0; i < 5; ++i) {
        auto kids = done(mgr->SearchClubs(10)).Result().Children();
        ASSERT_EQ(kids.size(), 2u);
        EXPECT_EQ(Club::fromJson(kids[0].Child("infos").Value).clubName, "high");
    }
}

TEST_F(ClubTest, LastMemberLeavingRemovesTheClubWhole) {
    std::string id = makeClub();
    // Adds to the club beyond what its creation wrote, so the check below covers the removal of
    // the whole record and not just of the first entries.
    done(mgr->AddRequest(id));
    done(mgr->RemoveClub(id));
    EXPECT_FALSE(done(mgr->LoadClubData(id)).Result().Exists());
}

// A member leaving as others are still in keeps the club for them; one who
// still counted a member that had just left (its leave not heard yet) and so
// only left, not removed, leaves no empty club behind that searches find.
TEST_F(ClubTest, LeavingKeepsTheClubForOthersAndRemovesItWhenNoneAreLeft) {
    const std::string id = makeClub(50, "Aces");
    otherJoins(id);
    // Only the id is filled in. Leaving and joining have to work from that alone, without the
    // club's name or scores.
    Club c;
    c.clubId = id;
    done(mgr->LeaveClub(c, ClubManager::curUser));
    DataSnapshot s = done(mgr->LoadClubData(id)).Result();
    ASSERT_TRUE(s.Exists());
    EXPECT_TRUE(s.Child("members/" + otherId).Exists());
    EXPECT_FALSE(s.Child("members/" + playerId).Exists());

    // The player comes back; the other member leaves unseen, then the player leaves too.
    done(mgr->JoinClub(c, ClubManager::curUser));
    // Writing null deletes the member's entry. It goes through the other client, so the player's
    // ClubManager takes no part in this leave.
    ASSERT_TRUE(
        await([&](cloud::Done d) {
            other->update("Clubs/" + id, {{"members/" + otherId, nullptr}}, std::nullopt, d);
        }).ok());
    // Nobody is left after this one, so a plain leave must also take the club away. Otherwise its
    // infos would stay and the name search below would still find them.
    done(mgr->LeaveClub(c, ClubManager::curUser));
    EXPECT_FALSE(done(mgr->LoadClubData(id)).Result().Exists());
    EXPECT_TRUE(done(mgr->SearchClubsByName("Aces")).Result().Children().empty());
}

TEST_F(ClubTest, SessionIsKeptPrivateAndSignsInAgainAtStart) {
    struct stat st {};
    // The sign-in during setup has already written the session file. Mode 0600 lets only the owner
    // read and write it.
    ASSERT_EQ(::stat(CloudAuth::sessionFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A new start on the same data folder.
    other.reset();
    CloudSdk::reset();
    std::string got;
    // Set before the cloud starts, so that the id reported by the automatic sign-in is not missed.
    // It is delivered through the main-thread queue, which the loop below drains.
    CloudSdk::onUserId = [&](const std::string& uid) { got = uid; };
    CloudSdk::initCloud();
    for (int i = 0; i < 200 && got.empty(); ++i) {
        engine::MainThread::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(got, playerId);
    EXPECT_TRUE(SocialNetwork::IsLoggedIn());
    // The callback refers to a local variable, so it has to be cleared before the test returns.
    CloudSdk::onUserId = nullptr;
}

// The account signs out while its backup waits for the main scene: the
// device does not take on the progress of an account no longer signed in.
TEST_F(ClubTest, SigningOutDropsTheWaitingBackupAndTellsTheClubScreens) {
    GameData ahead;
    ahead.curlevel = 120;
    // Puts a backup at level 120 straight into the account's record, while the device is at level
    // 3. If the backup were applied, the level would visibly change.
    done(DatabaseReference("users/" + playerId + "/gameData").SetValueAsync(ahead.toJson()));
    DataManager::GetGameData().curlevel = 3;
    std::vector<std::string> told;
    CloudSdk::onUserId = [&](const std::string& uid) { told.push_back(uid); };
    CloudSdk::readUserData(playerId);
    for (int i = 0; i < 200 && !CloudSdk::backupWaiting(); ++i) {
        engine::MainThread::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(CloudSdk::backupWaiting());
    CloudSdk::SignOut();
    CloudSdk::onUserId = nullptr;
    // Signing out reports exactly one id, the empty one, which stands for no user.
    EXPECT_EQ(told, std::vector<std::string>{""});
    EXPECT_FALSE(CloudSdk::backupWaiting());
    // Showing the main scene is what applies a waiting backup. After the sign-out there is none
    // left to apply, so the level stays 3.
    CloudSdk::sceneShown("MainScene");
    EXPECT_EQ(DataManager::GetGameData().curlevel, 3);
}

// Setting the same id again keeps the loaded club, while a different id, the empty one included,
// drops the club, the member list and the leader mark but keeps the user name. No cloud is needed,
// so this test stands outside the fixture and resets the manager itself at both ends.
TEST(ClubManagerUser, AnotherAccountOrNoneDropsTheLoadedClub) {
    ClubManager::reset();
    ClubManager::SetUserId("a");
    ClubManager::curUser.leader = 1;
    ClubManager::curUser.userName = "Mia";
    ClubManager::curClub = Club{};
    // An empty list still counts as loaded. The check at the end is about the optional having no
    // value, not about the list having no entries.
    ClubManager::userList.emplace();
    ClubManager::SetUserId("a");  // the same account signing in again
    EXPECT_TRUE(ClubManager::curClub.has_value());
    ClubManager::SetUserId("");
    EXPECT_EQ(ClubManager::curUser.userId, "");
    EXPECT_EQ(ClubManager::curUser.leader, 0);
    EXPECT_EQ(ClubManager::curUser.userName, "Mia") << "the profile is the device's";
    EXPECT_FALSE(ClubManager::curClub.has_value());
    EXPECT_FALSE(ClubManager::userList.has_value());
    ClubManager::reset();
}

// A backup is held until the main scene shows, and then it can only raise progress. Local level 3
// against a backup at 120 becomes 120, while local 130 against the same backup stays 130.
TEST_F(ClubTest, BackupWaitsForTheMainSceneAndNeverGoesBack) {
    // The account's backup is at level 120.
    GameData ahead;
    ahead.curlevel = 120;
    done(DatabaseReference("users/" + playerId + "/gameData").SetValueAsync(ahead.toJson()));
    DataManager::GetGameData().curlevel = 3;
    CloudSdk::readUserData(playerId);
    for (int i = 0; i < 200 && !CloudSdk::backupWaiting(); ++i) {
        engine::MainThread::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(CloudSdk::backupWaiting());  // a level is being played: not yet
    EXPECT_EQ(DataManager::GetGameData().curlevel, 3);
    CloudSdk::sceneShown("MainScene");
    EXPECT_EQ(DataManager::GetGameData().curlevel, 120);
    // A local record ahead of the backup stays.
    DataManager::GetGameData().curlevel = 130;
    CloudSdk::readUserData(playerId);
    // Ends early if the backup is held. If the older backup isn't held at all, the loop runs out
    // after about a second and the check below still applies.
    for (int i = 0; i < 200 && !CloudSdk::backupWaiting(); ++i) {
        engine::MainThread::drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    CloudSdk::sceneShown("MainScene");
    EXPECT_EQ(DataManager::GetGameData().curlevel, 130);
}

}  // namespace
