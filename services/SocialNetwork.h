#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "services/CloudTask.h"

// Our stand-in for the social network: accounts of a name and a password on
// the cloud's sign-in service, which hands out one-use access tokens.
class SocialNetwork {
  public:
    static bool IsInitialized() { return initialized_; }
    // Completes at once here; the game is never covered by its screens.
    static void Init(const std::function<void()>& done, const std::function<void(bool)>& onHide);
    static void ActivateApp();

    static bool IsLoggedIn();
    static std::string AccessToken();
    // Result value {"accessToken"}; `create` makes the account first.
    static CloudTaskPtr LogIn(const std::string& name, const std::string& password, bool create);
    static void LogOut();
    // A signed-in cloud account counts as logged in (the session was kept).
    static void setLinked(bool linked);

    static void reset();

  private:
    static inline std::atomic<bool> initialized_{false};
    static inline std::atomic<bool> linked_{false};
    static inline std::mutex mutex_;
    static inline std::string token_;
};
