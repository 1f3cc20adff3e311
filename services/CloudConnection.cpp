/*
 * Owns the process's single cloud client and hides whether it is a database inside this process or
 * a remote server over WebSocket. The settings must be made before start(), which reads them once:
 * an empty URL selects the embedded database, any other the remote client. The embedded one is
 * opened by the first call that needs it. reset() drops the client and returns all settings to
 * their defaults.
 */
#include "services/CloudConnection.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "cloud/Database.h"
#include "cloud/LocalClient.h"
#include "cloud/net/WsClient.h"
#include "cloud/sqlite/SqliteStore.h"
#include "engine/Files.h"
#include "engine/MainThread.h"

namespace {

// The embedded database opens on first use: a run that never asks the cloud
// anything (most tests, a level played straight away) never pays for it.
class EmbeddedClient : public cloud::Client {
  public:
    explicit EmbeddedClient(int passwordCost) : cost_(passwordCost) {}
    // Every forwarded call passes through here, so whichever comes first opens the database, and
    // call_once makes simultaneous first calls wait for it. If opening throws, the flag stays
    // unset and the next call tries again.
    cloud::Client& c() {
        std::call_once(once_, [this] {
            // The two suffixes are the side files SQLite keeps in WAL mode. Any of the three may
            // not exist yet, so the result of chmod is ignored.
            const std::string file = engine::DataFolder::file("cloud.db");
            // Made readable by others before this was mended: this user's only
            // now, like every file in the data folder.
            for (const char* part : {"", "-wal", "-shm"}) ::chmod((file + part).c_str(), 0600);
            auto store = std::make_shared<cloud::SqliteStore>(file);
            cloud::Database::Options o;
            o.readers = 2;
            // The cost is an exponent: 14 gives 16384.
            o.identity.scryptN = uint64_t{1} << cost_;
            db_ = std::make_shared<cloud::Database>(store, o);
            client_ = std::make_unique<cloud::LocalClient>(db_);
        });
        return *client_;
    }
    // Opens the database if nothing has yet, so the result is not null.
    std::shared_ptr<cloud::Database> database() {
        c();
        return db_;
    }
    // The client goes before the database it works on. db_ is null if nothing was ever asked, and
    // then nothing is opened just to be closed. shutdown() is called outright because others may
    // still hold the pointer given out by database().
    ~EmbeddedClient() override {
        client_.reset();
        if (db_) db_->shutdown();
    }
    void get(const std::string& p, cloud::Done d) override { c().get(p, std::move(d)); }
    void query(const cloud::Query& q, cloud::Done d) override { c().query(q, std::move(d)); }
    void update(const std::string& b, const cloud::Json& v, std::optional<cloud::Condition> k,
                cloud::Done d) override {
        c().update(b, v, std::move(k), std::move(d));
    }
    uint64_t listen(const std::string& p, Listener l, cloud::Done r) override {
        return c().listen(p, std::move(l), std::move(r));
    }
    void unlisten(uint64_t id) override { c().unlisten(id); }
    void registerAccount(const std::string& n, const std::string& pw, cloud::Done d) override {
        c().registerAccount(n, pw, std::move(d));
    }
    void login(const std::string& n, const std::string& pw, cloud::Done d) override {
        c().login(n, pw, std::move(d));
    }
    void signIn(const std::string& t, cloud::Done d) override { c().signIn(t, std::move(d)); }
    void resume(const std::string& s, cloud::Done d) override { c().resume(s, std::move(d)); }
    void signOut(cloud::Done d) override { c().signOut(std::move(d)); }

  private:
    int cost_;
    std::once_flag once_;
    std::shared_ptr<cloud::Database> db_;
    std::unique_ptr<cloud::LocalClient> client_;
};

struct State {
    std::string url;
    std::unique_ptr<cloud::Client> client;
    // Atomic because the status callback may set it on another thread while online() reads it.
    std::atomic<bool> online{false};
    std::function<void(bool)> changed;
    int passwordCost = 14;
};
// Built on first use, so it does not depend on the order in which static objects of other files
// are initialised.
State& st() {
    static State s;
    return s;
}
std::mutex& startMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

// Copied into the client by start(), so a change after that has no effect until the client is
// reset and started again.
void CloudConnection::setPasswordCost(int log2) {
    st().passwordCost = log2;
}

void CloudConnection::configure(const std::string& serverUrl) {
    st().url = serverUrl;
}

const std::string& CloudConnection::serverUrl() {
    return st().url;
}

bool CloudConnection::start(std::string& why) {
    std::lock_guard lock(startMutex());
    State& s = st();
    // Starting twice is harmless: the running client is kept, even if the URL was changed in
    // between.
    if (s.client) return true;
    try {
        if (s.url.empty()) {
            // The embedded database opens late, so a folder that cannot be used is reported here
            // rather than at the first request. Creating files in a folder needs both write and
            // search permission.
            const std::string& dir = engine::DataFolder::path();
            if (::access(dir.c_str(), W_OK | X_OK) != 0)
                throw std::runtime_error("the data folder " + dir + " cannot be written");
            s.client = std::make_unique<EmbeddedClient>(s.passwordCost);
            // There is no connection to wait for, so it counts as online from the start.
            s.online = true;
        } else {
            cloud::WsClient::Options o;
            o.url = s.url;
            s.client = std::make_unique<cloud::WsClient>(o);
            // The flag changes at once, but the listener runs on the main thread. It is looked up
            // only when the posted task runs, so one removed by reset() meanwhile is not called.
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
        // The client may already be set when something throws; clearing it lets a later start()
        // try again instead of returning true.
        s.client.reset();
        return false;
    }
}

// Null when the client is remote or not started, as the cast then fails; otherwise this call opens
// the database.
std::shared_ptr<cloud::Database> CloudConnection::embeddedDatabase() {
    auto* e = dynamic_cast<EmbeddedClient*>(st().client.get());
    return e ? e->database() : nullptr;
}

// The pointer is only lent: it is null before start() and dangles after reset().
cloud::Client* CloudConnection::client() {
    return st().client.get();
}

bool CloudConnection::online() {
    return st().online;
}

void CloudConnection::onOnlineChanged(std::function<void(bool)> fn) {
    st().changed = std::move(fn);
}

// Takes the same lock as start(), so the two cannot overlap. The URL is cleared too: without a new
// configure(), the next start() uses the embedded database.
void CloudConnection::reset() {
    std::lock_guard lock(startMutex());
    State& s = st();
    s.client.reset();  // the embedded database commits what it was given
    s.online = false;
    s.changed = nullptr;
    s.url.clear();
    s.passwordCost = 14;
}
