/*
 * Signs the player in to the cloud and remembers the session between runs. Signing in or resuming
 * returns a task at once, and the client's callback updates the uid before completing it. The uid
 * lives in memory under a mutex, while the session goes only to a record file tagged with its
 * server. Signing out, or a server's answer that the session is bad, clears both.
 */
#include "services/CloudAuth.h"

#include "cloud/Client.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "services/CloudConnection.h"

namespace {
// The tag written beside a session, so that it is offered only to the server that issued it.
std::string serverName() {
    return CloudConnection::remote() ? CloudConnection::serverUrl() : "embedded";
}
// Gives an already completed task, so callers handle this failure like any that comes from the
// server.
CloudTaskPtr failed(const std::string& code, const std::string& why) {
    auto t = std::make_shared<CloudTask>();
    t->complete(cloud::Result::fail(code, why), {});
    return t;
}
}  // namespace

CloudAuth& CloudAuth::DefaultInstance() {
    static CloudAuth auth;
    return auth;
}

namespace {
// Kept with the project's record files: whole, checked, readable by this user only.
engine::RecordFile sessionRecord() {
    return engine::RecordFile("cloud_session.fun", [](const std::string& body) {
        // With exceptions off, broken JSON parses to a discarded value, which is not an object, so
        // it is refused without a throw.
        auto j = cloud::Json::parse(body, nullptr, false);
        return j.is_object() && j.value("session", "").size() == 64;
    });
}
}  // namespace

std::string CloudAuth::sessionFile() {
    return sessionRecord().path();
}

std::string CloudAuth::CurrentUserId() const {
    std::lock_guard lock(mutex_);
    return uid_;
}

// The lock covers only uid_, so CurrentUserId() does not wait for the disk. If saving fails the
// player stays signed in for this run, but the next start cannot resume.
void CloudAuth::keep(const std::string& uid, const std::string& session) {
    {
        std::lock_guard lock(mutex_);
        uid_ = uid;
    }
    cloud::Json j{{"server", serverName()}, {"uid", uid}, {"session", session}};
    if (!sessionRecord().save(j.dump()))
        engine::Log::write("cloud sign-in: the session could not be kept");
}

void CloudAuth::forget() {
    {
        std::lock_guard lock(mutex_);
        uid_.clear();
    }
    if (!sessionRecord().remove())
        engine::Log::write("cloud sign-out: the kept session could not be removed");
}

CloudTaskPtr CloudAuth::SignInWithCredentialAsync(const std::string& accessToken) {
    cloud::Client* c = CloudConnection::client();
    if (!c) return failed("unavailable", "the cloud services are not started");
    auto t = std::make_shared<CloudTask>();
    c->signIn(accessToken, [this, t](cloud::Result r) {
        if (r.ok()) {
            std::string uid = r.value.value("uid", "");
            keep(uid, r.value.value("session", ""));
            r.value = cloud::Json{{"uid", uid}};  // the session stays here
        }
        t->complete(r, DataSnapshot("", r.value));
    });
    return t;
}

CloudTaskPtr CloudAuth::ResumeSavedSession() {
    cloud::Client* c = CloudConnection::client();
    if (!c) return nullptr;
    auto text = sessionRecord().load();
    if (!text) return nullptr;
    cloud::Json j = cloud::Json::parse(*text);
    // The file is left in place, so switching back to its server can still resume.
    if (j.value("server", "") != serverName()) return nullptr;  // another server's session
    auto t = std::make_shared<CloudTask>();
    std::string uid = j.value("uid", "");
    c->resume(j.value("session", ""), [this, t, uid](cloud::Result r) {
        if (r.ok()) {
            std::lock_guard lock(mutex_);
            // The uid from the file stands in if the answer carries none. forget() locks mutex_
            // itself, so it must not be called while this lock is held.
            uid_ = r.value.value("uid", uid);
        } else if (r.error->code == "bad_session") {
            forget();  // expired or signed out elsewhere
        }
        t->complete(r, DataSnapshot("", r.value));
    });
    return t;
}

// Does not wait for the server's answer: the local session is forgotten even if the request fails
// or there is no client.
void CloudAuth::SignOut() {
    if (cloud::Client* c = CloudConnection::client()) c->signOut([](cloud::Result) {});
    forget();
}

// Clears only the uid in memory; the session file stays and can still be resumed.
void CloudAuth::reset() {
    std::lock_guard lock(DefaultInstance().mutex_);
    DefaultInstance().uid_.clear();
}
