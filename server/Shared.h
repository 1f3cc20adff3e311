#pragma once
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <string>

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
    // On the connection's own thread: queue one message to send.
    virtual void deliver(const std::shared_ptr<const std::string>& m) = 0;
};

class Outlet;

// State every connection shares with the server.
struct Shared {
    ServerOptions o;
    std::shared_ptr<cloud::Database> db;
    std::mutex mutex;
    std::map<ConnectionBase*, std::weak_ptr<ConnectionBase>> live;
    std::atomic<bool> draining{false};
};

// Each stream kind is compiled in a file of its own (Beast is costly).
// `outlet` belongs to the network thread that runs the socket.
void startPlainConnection(Shared& s, Outlet& outlet, boost::asio::ip::tcp::socket socket);
void startTlsConnection(Shared& s, Outlet& outlet, boost::asio::ip::tcp::socket socket,
                        boost::asio::ssl::context& tls);

}  // namespace server
