#pragma once
#include <functional>
#include <memory>
#include <string>

namespace cloud {
class Client;
class Database;
}  // namespace cloud

// Which cloud database the game talks to: the embedded one (a SQLite file in
// the data folder, inside this process) unless `--cloud ws://HOST:PORT` or
// TRIPEAKS_CLOUD names a tripeaks-cloud server.
class CloudConnection {
  public:
    // Before the first use; "" picks the embedded database.
    static void configure(const std::string& serverUrl);
    static const std::string& serverUrl();
    static bool remote() { return !serverUrl().empty(); }
    // The services' dependency check: makes the client. False and the reason
    // when it cannot be had (the data folder's database cannot be opened, a
    // bad server address).
    static bool start(std::string& why);
    // Null before start() succeeded.
    static cloud::Client* client();
    // Online as the client last said (the embedded database always is);
    // changes are told on the main thread.
    static bool online();
    static void onOnlineChanged(std::function<void(bool)> fn);
    // The scrypt cost (a power of two) of the embedded sign-in service; tests
    // make it cheap. Before start().
    static void setPasswordCost(int log2);
    // The embedded database (tests give it more clients); null when remote.
    static std::shared_ptr<cloud::Database> embeddedDatabase();
    // Tests: drops the client and the embedded database.
    static void reset();
};
