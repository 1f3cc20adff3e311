#pragma once
#include <map>
#include <memory>
#include <mutex>

#include "cloud/Client.h"
#include "cloud/Database.h"
#include "cloud/OwnWrites.h"

namespace cloud {

// A client of a database in the same process (the game's embedded default,
// and the server's view of one connection in tests).
class LocalClient : public Client {
  public:
    explicit LocalClient(std::shared_ptr<Database> db) : db_(std::move(db)) {}
    ~LocalClient() override;

    void get(const std::string& path, Done done) override;
    void query(const Query& q, Done done) override;
    void update(const std::string& base, const Json& values, std::optional<Condition> condition,
                Done done) override;
    uint64_t listen(const std::string& path, Listener listener, Done ready) override;
    void unlisten(uint64_t id) override;
    void registerAccount(const std::string& name, const std::string& password, Done done) override;
    void login(const std::string& name, const std::string& password, Done done) override;
    void signIn(const std::string& accessToken, Done done) override;
    void resume(const std::string& session, Done done) override;
    void signOut(Done done) override;

  private:
    class Adapter;
    Auth auth();
    void setAuth(std::string uid, std::string session);

    std::shared_ptr<Database> db_;
    // Reads wait for this client's writes to the same paths.
    std::shared_ptr<OwnWrites> own_ = std::make_shared<OwnWrites>();
    std::mutex mutex_;
    Auth auth_;
    std::string session_;
    std::map<uint64_t, std::shared_ptr<Adapter>> listeners_;
};

}  // namespace cloud
