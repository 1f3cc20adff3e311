#include "services/CloudConnection.h"

#include <atomic>
#include <mutex>

#include "cloud/Database.h"
#include "cloud/LocalClient.h"
#include "cloud/net/WsClient.h"
#include "cloud/sqlite/SqliteStore.h"
#include "engine/Files.h"
#include "engine/MainThread.h"

namespace {
struct State {
    std::string url;
    std::shared_ptr<cloud::Database> db;
    std::unique_ptr<cloud::Client> client;
    std::atomic<bool> online{false};
    std::function<void(bool)> changed;
};
State& st() {
    static State s;
    return s;
}
std::mutex& startMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

void CloudConnection::configure(const std::string& serverUrl) {
    st().url = serverUrl;
}

const std::string& CloudConnection::serverUrl() {
    return st().url;
}

bool CloudConnection::start(std::string& why) {
    std::lock_guard lock(startMutex());
    State& s = st();
    if (s.client) return true;
    try {
        if (s.url.empty()) {
            auto store = std::make_shared<cloud::SqliteStore>(engine::DataFolder::file("cloud.db"));
            cloud::Database::Options o;
            o.readers = 2;
            s.db = std::make_shared<cloud::Database>(store, o);
            s.client = std::make_unique<cloud::LocalClient>(s.db);
            s.online = true;
        } else {
            cloud::WsClient::Options o;
            o.url = s.url;
            s.client = std::make_unique<cloud::WsClient>(o);
            s.client->onStatus([](bool on) {
                st().online = on;
                engine::MainThread::post([on] {
                    if (st().changed) st().changed(on);
                });
            });
        }
        return true;
    } catch (const std::exception& e) {
        why = e.what();
        s.client.reset();
        s.db.reset();
        return false;
    }
}

std::shared_ptr<cloud::Database> CloudConnection::embeddedDatabase() {
    return st().db;
}

cloud::Client* CloudConnection::client() {
    return st().client.get();
}

bool CloudConnection::online() {
    return st().online;
}

void CloudConnection::onOnlineChanged(std::function<void(bool)> fn) {
    st().changed = std::move(fn);
}

void CloudConnection::reset() {
    std::lock_guard lock(startMutex());
    State& s = st();
    s.client.reset();
    if (s.db) s.db->shutdown();
    s.db.reset();
    s.online = false;
    s.changed = nullptr;
    s.url.clear();
}
