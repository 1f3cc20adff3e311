/*
 * Starts the cloud connection once, signs the player in and keeps a copy of the game records under
 * the player's uid. Both sign-in paths, the kept session and the social token, end in signedIn,
 * which announces the uid and calls readUserData. That uploads the local records when the server
 * has none, or else parks the server's copy in waitingBackup. Task replies pass such work to the
 * main thread with MainThread::post, where stillSignedIn checks the uid again. sceneShown applies
 * the parked copy once "MainScene" is shown, provided its level is ahead of the local one.
 */
#include "platform/CloudSdk.h"

#include <mutex>
#include <thread>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "platform/StatsSdk.h"
#include "platform/Utils.h"
#include "services/CloudConnection.h"
#include "services/EventSink.h"
#include "services/SocialNetwork.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"

namespace {
struct Backup {
    GameData gameData;
    std::optional<TimeInfo> timeInfo;
};
std::mutex backupMutex;
std::optional<Backup> waitingBackup;  // main thread only

// A reply for `uid` that reaches the main thread after signing out (or in
// as someone else) is dropped.
bool stillSignedIn(const std::string& uid) {
    return CloudSdk::m_auth && CloudSdk::m_auth->CurrentUserId() == uid;
}
}  // namespace

void CloudSdk::initCloud() {
    // exchange returns the old value, so one call alone goes on even when two threads arrive
    // together; reset arms it again.
    if (started_.exchange(true)) return;
    CloudConnection::onOnlineChanged([](bool online) {
        if (!online) Utils::showTxt(kOfflineText);
        // The kept session could not reach the server at start: now it can.
        if (online && resumeWhenOnline_.exchange(false)) InitAuth();
    });
    // The dependency check answers on a worker thread; it is local and
    // quick (a server is reached later, in the background), so start-up waits.
    std::thread([] {
        std::string why;
        if (!CloudConnection::start(why)) {
            engine::Log::write("Could not resolve all cloud dependencies: " + why);
            return;
        }
        cloudInitialized = true;
        // The database comes before the sign-in: a sign-in leads to readUserData, which returns at
        // once while mDatabase is empty.
        InitDatabase();
        InitAuth();
        engine::Log::write("cloud services ready");
    }).join();
}

void CloudSdk::CloudEvent(const std::string& name) {
    if (!cloudInitialized) return;
    EventSink::record("cloud", name);
}

void CloudSdk::CloudEvent(const std::string& name, const std::string& paramName, int paramValue) {
    // Before the services are ready the statistics copy is lost as well.
    if (!cloudInitialized) return;
    EventSink::record("cloud", name, {{paramName, paramValue}});
    StatsSdk::Event(name, paramName, paramValue);
}

void CloudSdk::InitDatabase() {
    mDatabase = DatabaseReference::Root();
}

void CloudSdk::InitAuth() {
    m_auth = &CloudAuth::DefaultInstance();
    CloudTaskPtr t = m_auth->ResumeSavedSession();
    // Without a task there is no session to wait for, and no uid is announced.
    if (!t) return;
    t->ContinueWith([](const CloudTask& r) {
        if (r.IsFaulted()) {
            engine::Log::write("cloud sign-in with the kept session failed: " + r.Error());
            // Of the errors, "unavailable" alone arms the retry; the online handler in initCloud
            // uses it up with exchange, so one failure leads to one new attempt.
            if (r.ErrorCode() == "unavailable") resumeWhenOnline_ = true;
            return;
        }
        std::string uid = m_auth->CurrentUserId();
        SocialNetwork::setLinked(true);
        signedIn(uid);
    });
}

void CloudSdk::signedIn(const std::string& uid) {
    engine::MainThread::post([uid] {
        if (stillSignedIn(uid) && onUserId) onUserId(uid);
    });
    readUserData(uid);
}

void CloudSdk::handleSocialAccessToken(const std::string& accessToken) {
    if (!m_auth) return;
    m_auth->SignInWithCredentialAsync(accessToken)->ContinueWith([](const CloudTask& t) {
        if (t.IsFaulted()) {
            engine::Log::write("cloud sign-in met an error: " + t.Error());
            return;
        }
        signedIn(t.Result().Value.value("uid", ""));
    });
}

void CloudSdk::SignOut() {
    if (m_auth) m_auth->SignOut();
    // Must run on the main thread, which owns waitingBackup. Without this the old account's
    // records could still be applied at the next MainScene.
    waitingBackup.reset();
    if (onUserId) onUserId("");
}

void CloudSdk::writeNewUser(const std::string& userId) {
    if (!mDatabase) return;
    DatabaseReference user = mDatabase->Child("users").Child(userId);
    // The two records go up as separate writes, so one may arrive without the other; readUserData
    // accepts a backup that has no timeInfo.
    user.Child("gameData").SetRawJsonValueAsync(DataManager::GetGameData().toJson().dump());
    user.Child("timeInfo").SetRawJsonValueAsync(TimeManger::GetTimeInfo().toJson().dump());
}

void CloudSdk::readUserData(const std::string& userId) {
    if (!mDatabase) return;
    mDatabase->Child("users").Child(userId).GetValueAsync()->ContinueWith(
        [userId](const CloudTask& t) {
            if (t.IsFaulted() || !t.IsCompleted()) return;
            const DataSnapshot& s = t.Result();
            if (!s.Exists()) {
                // No backup yet: the local records go up, from the main thread.
                engine::MainThread::post([userId] {
                    if (stillSignedIn(userId)) writeNewUser(userId);
                });
                return;
            }
            // User data that exists but has no readable gameData is left alone: it is neither
            // restored nor replaced by the local records here.
            if (!s.HasChild("gameData")) return;
            auto gd = GameData::fromJson(s.Child("gameData").Value);
            if (!gd) return;
            Backup b{*gd, std::nullopt};
            if (s.HasChild("timeInfo")) b.timeInfo = TimeInfo::fromJson(s.Child("timeInfo").Value);
            engine::MainThread::post([userId, b = std::move(b)] {
                if (!stillSignedIn(userId)) return;
                waitingBackup = b;
                // MainScene may already be showing when the reply arrives, so the current scene is
                // checked at once; in another scene the backup stays waiting.
                sceneShown(engine::Engine::instance().scenes().currentName());
            });
        });
}

void CloudSdk::sceneShown(const std::string& name) {
    if (name == "MainScene" && waitingBackup) applyBackup();
}

bool CloudSdk::backupWaiting() {
    return waitingBackup.has_value();
}

void CloudSdk::applyBackup() {
    Backup b = std::move(*waitingBackup);
    // Emptied before the level check, so a backup that is not ahead is dropped, not tried again.
    // With the local level at 15, a backup at 15 is dropped and one at 16 is restored.
    waitingBackup.reset();
    // Compared when applied: the level played meanwhile may have moved ahead.
    if (DataManager::GetGameData().curlevel >= b.gameData.curlevel) return;
    DataManager::SetGameData(b.gameData);
    if (b.timeInfo) TimeManger::SetTimeInfo(*b.timeInfo);
    engine::Log::write("cloud backup restored at level " + std::to_string(b.gameData.curlevel));
}

void CloudSdk::updateUserData() {
    if (!m_auth) return;
    std::string uid = m_auth->CurrentUserId();
    // An empty uid means nobody is signed in, so nothing is uploaded.
    if (!uid.empty()) writeNewUser(uid);
}

void CloudSdk::reset() {
    started_ = false;
    resumeWhenOnline_ = false;
    cloudInitialized = false;
    CloudConnection::reset();
    CloudAuth::reset();
    SocialNetwork::reset();
    mDatabase.reset();
    m_auth = nullptr;
    waitingBackup.reset();
}
