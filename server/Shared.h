#pragma once
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <map>
#include <memory>
#include <mutex>

#include "server/Server.h"

namespace cloud {
class Database;
}

namespace server {

// What the server keeps of every connection, whatever its stream.
class ConnectionBase {
  public:
    virtual ~ConnectionBase() = default;
    virtual void stopReading() = 0;  // shutdown: no new requests
    virtual void closeWhenFlushed() = 0;
};

// State every connection shares with the server.
struct Shared {
    ServerOptions o;
    std::shared_ptr<cloud::Database> db;
    std::mutex mutex;
    std::map<ConnectionBase*, std::weak_ptr<ConnectionBase>> live;
    std::atomic<bool> draining{false};
};

// Each stream kind is compiled in a file of its own (Beast is costly).
void startPlainConnection(Shared& s, boost::asio::ip::tcp::socket socket);
void startTlsConnection(Shared& s, boost::asio::ip::tcp::socket socket,
                        boost::asio::ssl::context& tls);

}  // namespace server
