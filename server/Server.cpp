/*
 * Accepts connections and deals them out in turn to a fixed set of network threads, each with its
 * own io_context and outlet. start() builds the lanes, then the acceptor, then queues the first
 * accept, and only then launches the threads. shutdown() goes the other way in strict steps: stop
 * accepting and reading, let the database finish, close what has been flushed, then stop and join
 * the threads. The shared state carries the options, the database and the map of live connections,
 * which is read under its mutex.
 */
#include "server/Server.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <chrono>
#include <thread>
#include <vector>

#include "cloud/Database.h"
#include "server/Outlet.h"
#include "server/Shared.h"

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
using tcp = net::ip::tcp;
using server::ConnectionBase;
using server::Shared;

// One io_context per network thread, each connection on one of them: a
// connection's handlers never race (no strand needed), and the fan-out hands
// each thread its share of an event in one go through its outlet.
struct Server::Impl {
    using Work = net::executor_work_guard<net::io_context::executor_type>;
    struct Lane {
        net::io_context ioc{1};
        // Keeps ioc.run() from returning while the lane has no connection; the thread ends only
        // when shutdown() stops the context.
        Work work{ioc.get_executor()};
        server::Outlet outlet{ioc};
    };

    // Declared before the lanes so that it is destroyed after them: connections are given a
    // reference to it.
    Shared s;
    std::vector<std::unique_ptr<Lane>> lanes;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::unique_ptr<ssl::context> tls;
    std::vector<std::thread> threads;
    size_t nextLane = 0;
    bool stopped = false;

    void accept() {
        // Round robin: with 3 lanes, sockets go to 0, 1, 2, 0 and so on. The new socket runs on
        // the chosen lane, but this handler runs on the acceptor's own context, lane 0, so
        // nextLane needs no lock.
        Lane& lane = *lanes[nextLane++ % lanes.size()];
        acceptor->async_accept(
            lane.ioc, [this, &lane](boost::system::error_code ec, tcp::socket sock) {
                if (!ec) {
                    sock.set_option(tcp::no_delay(true), ec);
                    if (tls)
                        server::startTlsConnection(s, lane.outlet, std::move(sock), *tls);
                    else
                        server::startPlainConnection(s, lane.outlet, std::move(sock));
                } else if (ec == net::error::operation_aborted || !acceptor->is_open()) {
                    return;
                } else if (ec == net::error::no_descriptors) {
                    // Out of file descriptors: wait a little instead of spinning.
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                // Each accept takes one socket, so the next must be asked for here, also after a
                // passing error. Only a closed or cancelled acceptor ends the chain.
                accept();
            });
    }

    // Returns strong references so that callers can use the connections after the lock is
    // released; entries whose connection is already gone are skipped.
    std::vector<std::shared_ptr<ConnectionBase>> liveConnections() {
        std::vector<std::shared_ptr<ConnectionBase>> out;
        std::lock_guard lock(s.mutex);
        for (auto& [p, w] : s.live)
            if (auto c = w.lock()) out.push_back(std::move(c));
        return out;
    }
};

Server::Server(ServerOptions o, std::shared_ptr<cloud::Database> db) : impl_(new Impl) {
    impl_->s.o = std::move(o);
    impl_->s.db = std::move(db);
}

Server::~Server() {
    shutdown();
}

unsigned short Server::start() {
    auto& i = *impl_;
    // Either option alone enters this branch, so half a pair does not fall back to plain
    // connections.
    if (!i.s.o.tlsCert.empty() || !i.s.o.tlsKey.empty()) {
        i.tls = std::make_unique<ssl::context>(ssl::context::tls_server);
        i.tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                           ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                           ssl::context::no_tlsv1_1);
        i.tls->use_certificate_chain_file(i.s.o.tlsCert);
        i.tls->use_private_key_file(i.s.o.tlsKey, ssl::context::pem);
    }
    // hardware_concurrency() may return 0 when unknown, so the default is at least 2 threads: 1
    // core gives 2, 8 cores give 8.
    int n = i.s.o.threads > 0 ? i.s.o.threads
                              : static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
    for (int t = 0; t < n; ++t) i.lanes.push_back(std::make_unique<Impl::Lane>());
    tcp::endpoint ep{net::ip::make_address(i.s.o.host), i.s.o.port};
    i.acceptor = std::make_unique<tcp::acceptor>(i.lanes[0]->ioc);
    i.acceptor->open(ep.protocol());
    i.acceptor->set_option(net::socket_base::reuse_address(true));
    i.acceptor->bind(ep);
    i.acceptor->listen(net::socket_base::max_listen_connections);
    // Asked of the socket because port 0 in the options lets the system choose.
    unsigned short port = i.acceptor->local_endpoint().port();
    i.accept();
    for (auto& lane : i.lanes) i.threads.emplace_back([&ioc = lane->ioc] { ioc.run(); });
    return port;
}

void Server::shutdown() {
    auto& i = *impl_;
    // The destructor calls this again after an explicit shutdown; the second call must do nothing.
    if (i.stopped) return;
    i.stopped = true;
    i.s.draining = true;
    // Closed on lane 0, where the accept handlers run, so the acceptor is not used by two threads
    // at once. It is null if start() was not called or failed early.
    if (i.acceptor)
        net::post(i.lanes[0]->ioc, [&i] {
            boost::system::error_code ec;
            i.acceptor->close(ec);
        });
    for (auto& c : i.liveConnections()) c->stopReading();
    // Every write taken is committed and its answer queued before the close.
    i.s.db->shutdown();
    for (auto& c : i.liveConnections()) c->closeWhenFlushed();
    // Waits up to 10 seconds for the live map to empty; connections still there are then cut off
    // when their contexts stop.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (connections() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (auto& lane : i.lanes) lane->ioc.stop();
    for (auto& t : i.threads) t.join();
    i.threads.clear();
}

size_t Server::connections() const {
    std::lock_guard lock(impl_->s.mutex);
    return impl_->s.live.size();
}
