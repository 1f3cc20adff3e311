#pragma once
#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "services/CloudAuth.h"
#include "services/DatabaseReference.h"

// The cloud services: the analytics event log, the cloud sign-in with the
// social network's token, and the player's backup under "users/<uid>"
// ("gameData" and "timeInfo"). A scene object carrying "CloudSdk" starts them
// when made (or call initCloud() directly). Answers come on worker threads;
// what the rest of the game reads (the signed-in uid, restored records) is
// applied on the main thread, a restored backup only while the main scene is
// shown, never under a running level.
class CloudSdk : public engine::Behaviour {
  public:
    COMPONENT_TYPE(CloudSdk);
    void awake() override { initCloud(); }

    // Set once the services are usable (a worker thread sets it).
    static inline std::atomic<bool> cloudInitialized{false};
    static inline std::optional<DatabaseReference> mDatabase;
    static inline CloudAuth* m_auth = nullptr;

    static void initCloud();
    static void CloudEvent(const std::string& name);
    // Also passed on to StatsSdk::Event with the same name and parameter.
    static void CloudEvent(const std::string& name, const std::string& paramName, int paramValue);

    static void InitDatabase();
    static void InitAuth();
    static void handleSocialAccessToken(const std::string& accessToken);
    // Also forgets the account's backup still waiting for the main scene.
    static void SignOut();
    static void writeNewUser(const std::string& userId);
    static void readUserData(const std::string& userId);
    static void updateUserData();

    // Where the signed-in uid goes (the club identity), on the main thread;
    // "" after signing out.
    static inline std::function<void(const std::string& uid)> onUserId;
    // Called with each scene shown: a waiting backup is applied in "MainScene".
    static void sceneShown(const std::string& name);
    // A backup waits for the main scene.
    static bool backupWaiting();
    // The offline notice when the cloud server cannot be reached.
    static constexpr const char* kOfflineText = "Cloud offline: trying again";

    static void reset();

  private:
    static inline std::atomic<bool> started_{false};
    static inline std::atomic<bool> resumeWhenOnline_{false};
    static void signedIn(const std::string& uid);
    static void applyBackup();
};
