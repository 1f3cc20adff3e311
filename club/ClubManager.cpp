/*
 * Turns the club screens' actions into reads and writes below a club's node and hands back their
 * tasks. A write that touches several places, such as a member and its chat entry, goes out as one
 * update keyed by relative paths, where a null value removes the node. New chat entries come from
 * newEntry, which takes a fresh key but leaves the writing to its caller. LeaveClub and
 * HelpRequest may need several steps, so they return an outer task that their handlers complete at
 * the end.
 */
#include "club/ClubManager.h"

#include "cloud/Path.h"
#include "engine/Random.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"

// Built on the first call, with m_database set before the caller gets the pointer; after reset the
// next call builds a new one.
ClubManager* ClubManager::GetInstance() {
    if (!instance) {
        instance = std::make_unique<ClubManager>();
        instance->InitCloudDatabase();
    }
    return instance.get();
}

void ClubManager::InitCloudDatabase() {
    m_database = DatabaseReference::Root();
}

// The statics live outside the instance, so each is cleared by hand. Pointers got from GetInstance
// or GetUserById are dead afterwards.
void ClubManager::reset() {
    instance.reset();
    curUser = User{};
    curClub.reset();
    userList.reset();
}

// The same id again keeps the loaded club and members. For another id the leader mark goes too, as
// it belonged to the old account's club.
void ClubManager::SetUserId(const std::string& uid) {
    if (uid == curUser.userId) return;
    curUser.userId = uid;
    curUser.leader = 0;
    curClub.reset();
    userList.reset();
}

Chat ClubManager::newEntry(const DatabaseReference& chats, const User& user,
                           const std::string& type) {
    Chat c;
    c.chatId = chats.Push().Key();
    c.userId = user.userId;
    c.userName = user.userName;
    c.chatType = type;
    return c;
}

CloudTaskPtr ClubManager::SearchClubs(int num) {
    int start = engine::Random::range(10, 1000);  // 10..999
    // A num below 1 is raised to 1 before the cast, because a negative int turned into size_t
    // would become a huge limit.
    return m_database.Child("Clubs")
        .OrderByChild("infos/scores")
        .StartAt(start)
        .LimitToFirst(static_cast<size_t>(std::max(num, 1)))
        .GetValueAsync();
}

CloudTaskPtr ClubManager::SearchClubsByName(const std::string& name) {
    return m_database.Child("Clubs").OrderByChild("infos/clubName").EqualTo(name).GetValueAsync();
}

CloudTaskPtr ClubManager::LoadClubData(const std::string& clubId) {
    return club(clubId).GetValueAsync();
}

CloudTaskPtr ClubManager::CreateClub(Club& c, const User& user) {
    // The key is set first because toJson copies clubId into infos, and the caller finds it in its
    // own Club afterwards.
    c.clubId = m_database.Child("Clubs").Push().Key();
    DatabaseReference ref = club(c.clubId);
    Chat join = newEntry(ref.Child("chats"), user, "join");
    return ref.UpdateChildrenAsync({{"infos", c.toJson()},
                                    {"members/" + user.userId, user.toJson()},
                                    {"chats/" + join.chatId, join.toJson()}});
}

// The user comes by value, so clearing the leader mark here leaves the caller's record as it was.
CloudTaskPtr ClubManager::JoinClub(const Club& c, User user) {
    user.leader = 0;
    DatabaseReference ref = club(c.clubId);
    Chat join = newEntry(ref.Child("chats"), user, "join");
    return ref.UpdateChildrenAsync(
        {{"members/" + user.userId, user.toJson()}, {"chats/" + join.chatId, join.toJson()}});
}

CloudTaskPtr ClubManager::LeaveClub(const Club& c, const User& user) {
    DatabaseReference ref = club(c.clubId);
    Chat leave = newEntry(ref.Child("chats"), user, "leave");
    auto outer = std::make_shared<CloudTask>();
    auto task = ref.UpdateChildrenAsync(
        {{"members/" + user.userId, nullptr}, {"chats/" + leave.chatId, leave.toJson()}});
    const DatabaseReference clubs = m_database.Child("Clubs");
    const std::string id = c.clubId;
    task->ContinueWith([outer, clubs, id](const CloudTask& t) {
        // A failed first write ends here, so the club is not tested for removal when the player
        // was not taken out of it.
        if (t.IsFaulted()) {
            outer->complete(cloud::Result::fail(t.ErrorCode(), t.Error()), t.Result());
            return;
        }
        // The others may have left meanwhile, unheard of here yet: a club
        // nobody is in any more goes, as when its last member leaves it.
        // Someone still in (or just joined) keeps it; either way the leave
        // is done.
        DataSnapshot left = t.Result();
        clubs.UpdateChildrenIfAsync({{id, nullptr}}, id + "/members", nullptr)
            ->ContinueWith([outer, left](const CloudTask&) { outer->complete({}, left); });
    });
    return outer;
}

CloudTaskPtr ClubManager::RemoveClub(const std::string& clubId) {
    return club(clubId).RemoveValueAsync();
}

CloudTaskPtr ClubManager::AddRequest(const std::string& clubId) {
    DatabaseReference ref = club(clubId);
    Chat ask = newEntry(ref.Child("chats"), curUser, "request");
    return ref.Child("chats").Child(ask.chatId).SetValueAsync(ask.toJson());
}

CloudTaskPtr ClubManager::HelpRequest(const std::string& clubId, const Chat& chat) {
    auto outer = std::make_shared<CloudTask>();
    // One less than the caller's raised count is what should be stored now: with requestLifeNum 2,
    // the first try expects 1 and writes 2.
    helpAttempt(clubId, chat, chat.requestLifeNum - 1, 1, outer);
    return outer;
}

// One try of a help, repeated from its own handler with the count found in the cloud. Say the
// caller saw 1 but 2 is stored: the try expecting 1 fails and brings back 2, and the next expects
// 2 and writes 3.
void ClubManager::helpAttempt(const std::string& clubId, const Chat& chat, int expected, int tries,
                              const std::shared_ptr<CloudTask>& outer) {
    const std::string count = "chats/" + chat.chatId + "/requestLifeNum";
    cloud::Json values = {{count, expected + 1},
                          {"members/" + curUser.userId + "/help", curUser.help},
                          {"helpers/" + chat.chatId + "/" + curUser.userId, true}};
    auto task = club(clubId).UpdateChildrenIfAsync(values, count, expected);
    task->ContinueWith([this, clubId, chat, tries, outer](const CloudTask& t) {
        // Success, another kind of error and the last permitted try end here; tries starts at 1,
        // so at most five writes are sent.
        if (t.ErrorCode() != "condition_failed" || tries >= kMaxHelpTries) {
            outer->complete(
                t.IsFaulted() ? cloud::Result::fail(t.ErrorCode(), t.Error()) : cloud::Result{},
                t.Result());
            return;
        }
        // Someone helped first: raise from what is stored now, if there is room.
        const cloud::Json& now = t.Result().Value;
        // A removed request reads as null and fails the integer test; 0, 1 and 2 leave room, 3 is
        // full.
        if (!now.is_number_integer() || now.get<int>() >= 3) {
            outer->complete(
                cloud::Result::fail("condition_failed",
                                    now.is_null() ? "the request is gone" : "the request is full"),
                t.Result());
            return;
        }
        helpAttempt(clubId, chat, now.get<int>(), tries + 1, outer);
    });
}

CloudTaskPtr ClubManager::RemoveChatList(const std::string& clubId,
                                         const std::vector<std::string>& ids) {
    cloud::Json values = cloud::Json::object();
    for (const std::string& id : ids) {
        values["chats/" + id] = nullptr;
        values["helpers/" + id] = nullptr;  // the marks of who helped it
        values["claims/" + id] = nullptr;
    }
    // With no ids there is nothing to send; an already completed task lets the caller attach its
    // handler as usual.
    if (values.empty()) {
        auto t = std::make_shared<CloudTask>();
        t->complete(cloud::Result{}, {});
        return t;
    }
    return club(clubId).UpdateChildrenAsync(values);
}

CloudTaskPtr ClubManager::ClaimRequest(const std::string& clubId, const std::string& chatId) {
    return club(clubId).UpdateChildrenAsync({{"claims/" + chatId, true}});
}

// Callers must check for nullptr before chaining. The whole member record is written, so level and
// help are refreshed from the game data first.
CloudTaskPtr ClubManager::UpdateUser(const std::string& clubId) {
    if (curUser.userId.empty() || TimeManger::GetTimeInfo().clubId.empty()) return nullptr;
    const GameData& gd = DataManager::GetGameData();
    curUser.level = gd.curlevel;
    curUser.help = gd.help;
    return club(clubId).Child("members").Child(curUser.userId).SetValueAsync(curUser.toJson());
}

CloudTaskPtr ClubManager::UpdateClubInfo() {
    const GameData& gd = DataManager::GetGameData();
    curUser.level = gd.curlevel;
    curUser.help = gd.help;
    // Unlike UpdateUser, this reports a missing club through a failed task, so ContinueWith can be
    // chained without a null check.
    if (!curClub) {
        auto t = std::make_shared<CloudTask>();
        t->complete(cloud::Result::fail("invalid", "no club loaded"), {});
        return t;
    }
    return club(curClub->clubId).Child("infos").SetValueAsync(curClub->toJson());
}

ClubListenRef ClubManager::AddClubListen(const std::string& clubId, const std::string& nodeString,
                                         DatabaseReference::ChildHandler HandleChildAdded,
                                         DatabaseReference::ChildHandler HandleChildChanged,
                                         DatabaseReference::ChildHandler HandleChildRemoved) {
    ClubListenRef r;
    r.ref = club(clubId).Child(nodeString);
    r.id = r.ref.AddChildListener(std::move(HandleChildAdded), std::move(HandleChildChanged),
                                  std::move(HandleChildRemoved));
    return r;
}

void ClubManager::RemoveClubListen(ClubListenRef& membersRef) {
    DatabaseReference::RemoveChildListener(membersRef.id);
    membersRef.id = 0;
}

// The pointer leads into userList and is good only until that list is changed or cleared.
User* ClubManager::GetUserById(const std::string& id) {
    if (!userList) return nullptr;
    for (User& u : *userList)
        if (u.userId == id) return &u;
    return nullptr;
}
