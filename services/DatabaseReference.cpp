/*
 * Turns paths into client calls and the client's answers into CloudTasks. Each read or write
 * builds a task and hands the client a callback that holds it; without a client the task comes
 * back already failed, so callers get a task either way. Child listeners take another route: their
 * handlers sit in a table guarded by one mutex, and each event is posted to the main thread, where
 * the table is consulted again.
 */
#include "services/DatabaseReference.h"

#include <map>
#include <mutex>

#include "cloud/Client.h"
#include "cloud/Path.h"
#include "cloud/PushKey.h"
#include "engine/MainThread.h"
#include "services/CloudConnection.h"

namespace {

CloudTaskPtr failedTask(const std::string& code, const std::string& why) {
    auto t = std::make_shared<CloudTask>();
    t->complete(cloud::Result::fail(code, why), {});
    return t;
}

// Runs `call` with the client and a Done that completes the task.
template <class Call>
CloudTaskPtr run(const std::string& key, Call&& call) {
    cloud::Client* c = CloudConnection::client();
    if (!c) return failedTask("unavailable", "the cloud services are not started");
    auto t = std::make_shared<CloudTask>();
    // The callback owns the task, which so survives a caller that drops its pointer. `call` itself
    // runs before this function returns, which is why the callers' lambdas may capture by
    // reference.
    call(*c, [t, key](cloud::Result r) {
        // The value is kept on failure too: a failed condition hands back the current value this
        // way.
        DataSnapshot s(key, r.value);
        t->complete(r, std::move(s));
    });
    return t;
}

struct Listen {
    DatabaseReference::ChildHandler added, changed, removed;
    uint64_t clientId = 0;
};
std::mutex& listenMutex() {
    static std::mutex m;
    return m;
}
std::map<uint64_t, Listen>& listens() {
    static std::map<uint64_t, Listen> m;
    return m;
}

}  // namespace

DatabaseReference DatabaseReference::Child(const std::string& p) const {
    return DatabaseReference(cloud::path::join(path_, p));
}

DatabaseReference DatabaseReference::Push() const {
    return Child(cloud::PushKey::next());
}

std::string DatabaseReference::Key() const {
    return std::string(cloud::path::last(path_));
}

CloudTaskPtr DatabaseReference::GetValueAsync() const {
    return run(Key(), [&](cloud::Client& c, cloud::Done d) { c.get(path_, d); });
}

CloudTaskPtr DatabaseReference::SetValueAsync(const cloud::Json& value) const {
    // A set is an update of one entry; RemoveValueAsync() comes through here as well, with null.
    return UpdateChildrenAsync(cloud::Json{{"", value}});
}

CloudTaskPtr DatabaseReference::SetRawJsonValueAsync(const std::string& json) const {
    // With exceptions switched off, bad text parses to a discarded value instead of throwing.
    cloud::Json v = cloud::Json::parse(json, nullptr, false);
    if (v.is_discarded()) return failedTask("invalid", "not JSON text");
    return SetValueAsync(v);
}

CloudTaskPtr DatabaseReference::UpdateChildrenAsync(const cloud::Json& values) const {
    return run(Key(),
               [&](cloud::Client& c, cloud::Done d) { c.update(path_, values, std::nullopt, d); });
}

CloudTaskPtr DatabaseReference::UpdateChildrenIfAsync(const cloud::Json& values,
                                                      const std::string& p,
                                                      const cloud::Json& equals) const {
    return run(Key(), [&](cloud::Client& c, cloud::Done d) {
        c.update(path_, values, cloud::Condition{p, equals}, d);
    });
}

CloudTaskPtr DatabaseReference::RemoveValueAsync() const {
    return SetValueAsync(nullptr);
}

CloudQuery DatabaseReference::OrderByChild(const std::string& childPath) const {
    return CloudQuery(path_, childPath);
}

CloudTaskPtr CloudQuery::GetValueAsync() const {
    cloud::Client* c = CloudConnection::client();
    if (!c) return failedTask("unavailable", "the cloud services are not started");
    auto t = std::make_shared<CloudTask>();
    std::string key(cloud::path::last(path_));
    c->query(cloud::Query{path_, orderBy_, startAt_, equalTo_, limit_}, [t, key](cloud::Result r) {
        // The answer is a list of pairs, so run() with its plain snapshot does not fit here.
        DataSnapshot s = DataSnapshot::ofQuery(key, r.value);
        t->complete(r, std::move(s));
    });
    return t;
}

uint64_t DatabaseReference::AddChildListener(ChildHandler added, ChildHandler changed,
                                             ChildHandler removed) const {
    static uint64_t nextId = 1;
    cloud::Client* c = CloudConnection::client();
    // Ids start at 1, so 0 can mean that nothing was registered; removing 0 finds no entry and
    // does nothing.
    if (!c) return 0;
    uint64_t id;
    {
        // The lock also guards nextId. The entry is stored before the client starts listening, so
        // an event that arrives during listen() already finds its handlers.
        std::lock_guard lock(listenMutex());
        id = nextId++;
        listens()[id] = Listen{std::move(added), std::move(changed), std::move(removed), 0};
    }
    uint64_t clientId = c->listen(
        path_,
        [id](cloud::ChildEventKind kind, const std::string& key, const cloud::Json& value) {
            engine::MainThread::post([id, kind, snap = DataSnapshot(key, value)] {
                ChildHandler h;
                {
                    std::lock_guard lock(listenMutex());
                    // Looked up on delivery, not when the event arrived, so events still queued at
                    // removal are dropped.
                    auto it = listens().find(id);
                    if (it == listens().end()) return;  // removed meanwhile
                    h = kind == cloud::ChildEventKind::Added     ? it->second.added
                        : kind == cloud::ChildEventKind::Changed ? it->second.changed
                                                                 : it->second.removed;
                }
                // The copy is called after the lock is released: the mutex is not recursive, and a
                // handler may add or remove listeners itself.
                if (h) h(snap);
            });
        },
        nullptr);
    std::lock_guard lock(listenMutex());
    if (auto it = listens().find(id); it != listens().end()) it->second.clientId = clientId;
    return id;
}

void DatabaseReference::RemoveChildListener(uint64_t id) {
    uint64_t clientId = 0;
    {
        std::lock_guard lock(listenMutex());
        auto it = listens().find(id);
        if (it == listens().end()) return;
        clientId = it->second.clientId;
        listens().erase(it);
    }
    if (cloud::Client* c = CloudConnection::client(); c && clientId) c->unlisten(clientId);
}
