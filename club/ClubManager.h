#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "club/ClubRecords.h"
#include "services/DatabaseReference.h"

// A listener set on a club's "chats" or "members", for RemoveClubListen.
struct ClubListenRef {
    DatabaseReference ref;
    uint64_t id = 0;
};

// Every read, write and listener of the game on the club tree:
//   Clubs/<clubId>/infos              the Club record
//   Clubs/<clubId>/members/<userId>   a User record per member
//   Clubs/<clubId>/chats/<chatId>     a Chat record per entry
//   Clubs/<clubId>/helpers/<chatId>/<userId> = true   who helped a request
//   Clubs/<clubId>/claims/<chatId> = true             the asker took its lives
// Reads and writes return the database's task: attach a handler with
// ContinueWith (it runs on a worker thread; hand results to the screen with
// a ReplyBox). Listener handlers run on the main thread. The statics are
// main-thread state shared by the club screens.
class ClubManager {
  public:
    static ClubManager* GetInstance();
    void InitCloudDatabase();
    DatabaseReference m_database;

    static inline User curUser;
    static inline std::optional<Club> curClub;
    static inline std::optional<std::vector<User>> userList;
    // The cloud account the club screens act as ("" once signed out). A new
    // account (or none) drops the club state loaded for the old one.
    static void SetUserId(const std::string& uid);

    // Clubs ordered by "infos/scores" from a random start of 10..999, the first `num`.
    CloudTaskPtr SearchClubs(int num);
    // Clubs whose "infos/clubName" is exactly `name`.
    CloudTaskPtr SearchClubsByName(const std::string& name);
    CloudTaskPtr LoadClubData(const std::string& clubId);
    // Gives `club` its new key; writes infos, the member and a "join" entry as one.
    CloudTaskPtr CreateClub(Club& club, const User& user);
    CloudTaskPtr JoinClub(const Club& club, User user);
    CloudTaskPtr LeaveClub(const Club& club, const User& user);
    CloudTaskPtr RemoveClub(const std::string& clubId);
    // A "request" entry of curUser with no lives yet.
    CloudTaskPtr AddRequest(const std::string& clubId);
    // `chat` carries the count already raised by the caller. The raise is a
    // compare-and-set on the stored count: when another member's help came
    // first, it is tried again from the count now stored (a full or removed
    // request fails the task), so two helps at once both count.
    CloudTaskPtr HelpRequest(const std::string& clubId, const Chat& chat);
    // The asker takes the lives of its full request: the cloud takes one
    // claim per request and refuses the next ("permission_denied").
    CloudTaskPtr ClaimRequest(const std::string& clubId, const std::string& chatId);
    CloudTaskPtr RemoveChatList(const std::string& clubId, const std::vector<std::string>& ids);
    // Nothing (nullptr) without a signed-in user or a club of the player.
    CloudTaskPtr UpdateUser(const std::string& clubId);
    CloudTaskPtr UpdateClubInfo();
    ClubListenRef AddClubListen(const std::string& clubId, const std::string& nodeString,
                                DatabaseReference::ChildHandler HandleChildAdded,
                                DatabaseReference::ChildHandler HandleChildChanged,
                                DatabaseReference::ChildHandler HandleChildRemoved);
    // The handlers set by AddClubListen go with the reference.
    void RemoveClubListen(ClubListenRef& membersRef);
    static User* GetUserById(const std::string& id);

    // A "join", "leave" or "request" entry about `user` under a new key.
    static Chat newEntry(const DatabaseReference& chats, const User& user, const std::string& type);
    static constexpr int kMaxHelpTries = 5;

    static void reset();

  private:
    DatabaseReference club(const std::string& clubId) const {
        return m_database.Child("Clubs").Child(clubId);
    }
    void helpAttempt(const std::string& clubId, const Chat& chat, int expected, int tries,
                     const std::shared_ptr<CloudTask>& outer);
    static inline std::unique_ptr<ClubManager> instance;
};
