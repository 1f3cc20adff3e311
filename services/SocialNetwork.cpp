/*
 * Signs accounts in through the cloud client and keeps the resulting token in static state shared
 * by all callers. LogIn() answers through a task, and a held token or the linked flag is enough
 * for IsLoggedIn().
 */
#include "services/SocialNetwork.h"

#include "cloud/Client.h"
#include "engine/Log.h"
#include "services/CloudConnection.h"

void SocialNetwork::Init(const std::function<void()>& done, const std::function<void(bool)>&) {
    initialized_ = true;
    if (done) done();
}

void SocialNetwork::ActivateApp() {
    engine::Log::write("social network: app activated");
}

bool SocialNetwork::IsLoggedIn() {
    std::lock_guard lock(mutex_);
    return !token_.empty() || linked_;
}

std::string SocialNetwork::AccessToken() {
    std::lock_guard lock(mutex_);
    return token_;
}

CloudTaskPtr SocialNetwork::LogIn(const std::string& name, const std::string& password,
                                  bool create) {
    auto t = std::make_shared<CloudTask>();
    cloud::Client* c = CloudConnection::client();
    if (!c) {
        t->complete(cloud::Result::fail("unavailable", "the cloud services are not started"), {});
        return t;
    }
    auto login = [c, t, name, password] {
        c->login(name, password, [t](cloud::Result r) {
            if (r.ok()) {
                // The lock ends with this block, before complete() runs the handlers, so they can
                // already read the new token through AccessToken() without deadlock.
                std::lock_guard lock(mutex_);
                token_ = r.value.value("accessToken", "");
            }
            t->complete(r, DataSnapshot("", r.value));
        });
    };
    if (!create) {
        login();
    } else {
        c->registerAccount(name, password, [t, login](cloud::Result r) {
            // One task covers both steps: a failed registration completes it with that error and
            // no login is tried.
            if (!r.ok()) return t->complete(r, {});
            login();
        });
    }
    return t;
}

void SocialNetwork::LogOut() {
    std::lock_guard lock(mutex_);
    // Both must go, as either one alone keeps IsLoggedIn() true.
    token_.clear();
    linked_ = false;
}

void SocialNetwork::setLinked(bool linked) {
    linked_ = linked;
}

void SocialNetwork::reset() {
    LogOut();
    initialized_ = false;
}
