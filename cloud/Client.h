#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "cloud/Types.h"

namespace cloud {

// What the game asks of a cloud database, embedded or across the network.
// Every callback runs on the client's own threads, never inside the call.
class Client {
  public:
    using Listener =
        std::function<void(ChildEventKind kind, const std::string& key, const Json& value)>;
    virtual ~Client() = default;

    virtual void get(const std::string& path, Done done) = 0;
    // value: [[key, child], ...] in query order.
    virtual void query(const Query& q, Done done) = 0;
    // Paths relative to `base`; null deletes; all or nothing.
    virtual void update(const std::string& base, const Json& values,
                        std::optional<Condition> condition, Done done) = 0;
    // Child events of `path`: every existing child first (added, in key
    // order), then each change once in commit order. `ready` runs after the
    // existing children, or with the refusal.
    virtual uint64_t listen(const std::string& path, Listener listener, Done ready) = 0;
    virtual void unlisten(uint64_t id) = 0;

    // The sign-in service (the social network's stand-in): value {"accessToken"}.
    virtual void registerAccount(const std::string& name, const std::string& password,
                                 Done done) = 0;
    virtual void login(const std::string& name, const std::string& password, Done done) = 0;
    // Cloud sign-in: value {"uid", "session"}; later requests act as that uid.
    virtual void signIn(const std::string& accessToken, Done done) = 0;
    // Signs in again with a kept session: value {"uid"}.
    virtual void resume(const std::string& session, Done done) = 0;
    virtual void signOut(Done done) = 0;

    // Told when the connection to the database comes and goes.
    virtual void onStatus(std::function<void(bool online)> status) { (void)status; }
};

}  // namespace cloud
