/*
 * Answers a client's calls straight from a database object in the same process. Updates take a
 * ticket in own_ before they are sent, and reads pass through own_, which holds them back while an
 * overlapping update is unanswered. Results of reads and updates are handed to one worker thread,
 * while listener events come through an adapter that the database calls. Reads, updates and
 * listens carry the identity that signIn or resume last stored, until signOut clears it.
 */
#include "cloud/LocalClient.h"

#include <atomic>

#include "cloud/WorkerPool.h"

namespace cloud {

// Passes the database's events to a listener until it is removed.
class LocalClient::Adapter : public Subscriber {
  public:
    Adapter(Listener l, Done ready) : listener_(std::move(l)), ready_(std::move(ready)) {}
    void onSnapshot(const Json& children) override {
        // `active` is tested for each child, so a listener removed halfway through gets no further
        // ones.
        if (children.is_object())
            for (auto it = children.begin(); it != children.end() && active; ++it)
                listener_(ChildEventKind::Added, it.key(), it.value());
        if (ready_) ready_(Result{});
        // Cleared so that `ready` is answered once, by the snapshot or by an error, whichever
        // comes first.
        ready_ = nullptr;
    }
    void onEvent(const ChildEvent& ev) override {
        if (active) listener_(ev.kind, ev.key, ev.value);
    }
    void onError(const Error& e) override {
        if (ready_) ready_(Result{e, nullptr});
        ready_ = nullptr;
    }
    std::atomic<bool> active{true};

  private:
    Listener listener_;
    Done ready_;
};

namespace {
// Answers that are known at once still come from another thread.
void later(Done done, Result r) {
    // One worker, so answers run in the order they were posted.
    static WorkerPool pool(1);
    pool.post([done = std::move(done), r = std::move(r)]() mutable { done(std::move(r)); });
}
}  // namespace

LocalClient::~LocalClient() {
    std::lock_guard lock(mutex_);
    for (auto& [id, a] : listeners_) {
        a->active = false;
        db_->unsubscribe(id);
    }
}

Auth LocalClient::auth() {
    std::lock_guard lock(mutex_);
    return auth_;
}

void LocalClient::setAuth(std::string uid, std::string session) {
    std::lock_guard lock(mutex_);
    auth_.uid = std::move(uid);
    session_ = std::move(session);
}

void LocalClient::get(const std::string& path, Done done) {
    // The identity is taken now, not when a held read finally runs, and db is captured as a shared
    // pointer so the read can outlive this client.
    own_->read(path, [db = db_, a = auth(), path, done = std::move(done)]() mutable {
        db->get(a, path, [done = std::move(done)](Result r) { later(done, std::move(r)); });
    });
}

void LocalClient::query(const Query& q, Done done) {
    own_->read(q.path, [db = db_, a = auth(), q, done = std::move(done)]() mutable {
        db->query(a, q, [done = std::move(done)](Result r) { later(done, std::move(r)); });
    });
}

void LocalClient::update(const std::string& base, const Json& values,
                         std::optional<Condition> condition, Done done) {
    // Taken before sending, so the answer finds its ticket even if it comes at once.
    uint64_t ticket = own_->add(base, values);
    db_->update(auth(), base, values, std::move(condition),
                [own = own_, ticket, done = std::move(done)](Result r) {
                    // The update's own answer is posted before the reads it held are let go, so it
                    // is delivered ahead of theirs.
                    later(done, std::move(r));
                    for (auto& go : own->answered(ticket)) go();
                });
}

uint64_t LocalClient::listen(const std::string& path, Listener listener, Done ready) {
    auto adapter = std::make_shared<Adapter>(std::move(listener), std::move(ready));
    Error err;
    uint64_t id = db_->subscribe(auth(), path, adapter, err);
    // Id 0 means refused: `ready` gets the error and nothing is stored to unlisten.
    if (id == 0) {
        adapter->onError(err);
        return 0;
    }
    std::lock_guard lock(mutex_);
    listeners_[id] = adapter;
    return id;
}

void LocalClient::unlisten(uint64_t id) {
    std::lock_guard lock(mutex_);
    auto it = listeners_.find(id);
    if (it == listeners_.end()) return;
    // Cleared first, so an event arriving during the unsubscribe is dropped.
    it->second->active = false;
    db_->unsubscribe(id);
    listeners_.erase(it);
}

void LocalClient::registerAccount(const std::string& name, const std::string& password, Done done) {
    db_->identity([=](Identity& id) { return id.registerAccount(name, password); },
                  std::move(done));
}

void LocalClient::login(const std::string& name, const std::string& password, Done done) {
    db_->identity([=](Identity& id) { return id.login(name, password); }, std::move(done));
}

void LocalClient::signIn(const std::string& accessToken, Done done) {
    db_->identity([=](Identity& id) { return id.signInWithToken(accessToken); },
                  [this, done = std::move(done)](Result r) {
                      // Stored before `done` runs, so requests made from `done` already carry the
                      // new identity.
                      if (r.ok()) setAuth(r.value["uid"], r.value["session"]);
                      done(std::move(r));
                  });
}

void LocalClient::resume(const std::string& session, Done done) {
    db_->identity([=](Identity& id) { return id.resume(session); },
                  [this, session, done = std::move(done)](Result r) {
                      if (r.ok()) setAuth(r.value["uid"], session);
                      done(std::move(r));
                  });
}

void LocalClient::signOut(Done done) {
    std::string session;
    {
        // The identity is cleared before the database is asked, so later requests no longer carry
        // it whatever the answer; the session is copied first because clearing erases it.
        std::lock_guard lock(mutex_);
        session = session_;
        auth_ = Auth{};
        session_.clear();
    }
    db_->identity([session](Identity& id) { return id.signOut(session); }, std::move(done));
}

}  // namespace cloud
