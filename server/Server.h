#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace cloud {
class Database;
}

struct ServerOptions {
    std::string host = "127.0.0.1";
    unsigned short port = 0;  // 0: any free port
    int threads = 0;          // 0: one per core
    size_t maxMessage = 256 * 1024;
    size_t maxQueue = 4096;            // answers and events waiting for one connection
    size_t maxQueueBytes = 16u << 20;  // and their bytes
    size_t maxInflight = 256;          // requests of one connection being worked on
    int idleSeconds = 60;              // silent (unanswered pings) connections go
    std::string tlsCert, tlsKey;       // PEM files; both set: wss only
};

// tripeaks-cloud's WebSocket front: each connection lives on one network
// thread (an io_context per thread, so its handlers run one at a time), JSON requests
// handed to the database, answers and listener events written one at a time
// from a bounded queue (a client too slow to keep up is disconnected).
class Server {
  public:
    Server(ServerOptions o, std::shared_ptr<cloud::Database> db);
    ~Server();
    // Binds and starts the threads; returns the port. Throws when it cannot.
    unsigned short start();
    // Stops taking connections and requests, commits the writes already
    // taken and sends their answers, closes every connection, joins.
    void shutdown();
    size_t connections() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
