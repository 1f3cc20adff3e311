#pragma once
#include <memory>
#include <string>

#include "cloud/Client.h"

namespace cloud {

// A client of tripeaks-cloud over WebSocket ("ws://HOST:PORT" or "wss://").
// One network thread runs everything and all callbacks. Requests made while
// the connection is down wait for it (up to the request timeout), unless the
// server refused the connection: then a request tries the server again at
// once, and fails at once when it still says no. When the
// connection drops, unanswered requests fail with "unavailable", and the
// client connects again with growing pauses, signs in again with its session
// and listens again: each listener then gets only what changed meanwhile, so
// every change still reaches it once.
class WsClient : public Client {
  public:
    struct Options {
        std::string url;
        double requestSeconds = 15;  // a request's whole life, waiting included
        std::string caFile;          // wss: extra trusted certificates (PEM)
    };
    explicit WsClient(Options o);
    ~WsClient() override;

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
    void onStatus(std::function<void(bool online)> status) override;

    // Why a request failed without an answer.
    static constexpr const char* kOffline = "the cloud server is offline";  // refused
    static constexpr const char* kUnreached = "the cloud server could not be reached in time";
    static constexpr const char* kNoAnswer = "no answer from the cloud server";

    // False when the URL is not ws:// or wss:// with a host and port.
    static bool validUrl(const std::string& url);

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace cloud
