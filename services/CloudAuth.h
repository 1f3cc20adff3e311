#pragma once
#include <mutex>
#include <string>

#include "services/CloudTask.h"

// The cloud sign-in: a social network's access token becomes the player's
// uid and a session (a random 256-bit token, stored hashed by the database).
// The session is kept in the data folder, readable by this user only, so the
// next start signs in again without asking.
class CloudAuth {
  public:
    static CloudAuth& DefaultInstance();

    // Empty when nobody is signed in.
    std::string CurrentUserId() const;
    // Result value {"uid"}.
    CloudTaskPtr SignInWithCredentialAsync(const std::string& accessToken);
    // The kept session of this server, if any (nullptr when none is kept).
    CloudTaskPtr ResumeSavedSession();
    void SignOut();

    static std::string sessionFile();
    static void reset();

  private:
    void keep(const std::string& uid, const std::string& session);
    void forget();
    mutable std::mutex mutex_;
    std::string uid_;
};
