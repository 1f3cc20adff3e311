/*
 * Keeps one WebSocket connection to the cloud server, plain or TLS, and turns calls into JSON
 * requests whose answers come back through callbacks. Public methods post their work to `ioc`, and
 * the one thread running it works on the state in Impl, so there are no locks. connect(),
 * handshake() and opened() bring the connection up, read() and flush() carry messages, and
 * failed() tears it down and sets the retry timer. Answers find their request by id. Listeners to
 * the same path share one cached copy of its children, from which a reconnect works out what
 * changed meanwhile.
 */
#include "cloud/net/WsClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <thread>

#include "cloud/OwnWrites.h"
#include "cloud/Protocol.h"

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace cloud {
namespace {

struct Url {
    bool tls = false;
    std::string host, port, target;
};

bool parseUrl(const std::string& s, Url& u) {
    static const std::regex re(
        R"(^(wss?)://([A-Za-z0-9.\-]+|\[[0-9A-Fa-f:.]+\]):([0-9]{1,5})(/.*)?$)");
    std::smatch m;
    if (!std::regex_match(s, m, re)) return false;
    u.tls = m[1] == "wss";
    u.host = m[2];
    // The brackets only set an IPv6 address apart from the port; the resolver wants it without
    // them.
    if (u.host.front() == '[') u.host = u.host.substr(1, u.host.size() - 2);
    u.port = m[3];
    u.target = m[4].matched ? std::string(m[4]) : "/";
    // The pattern allows at most five digits, so stoi cannot overflow; 99999 matches it and is
    // turned down here.
    return std::stoi(u.port) > 0 && std::stoi(u.port) < 65536;
}

using PlainWs = websocket::stream<beast::tcp_stream>;
using TlsWs = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

}  // namespace

// Held by shared_ptr because handlers on `ioc` keep it alive through shared_from_this().
struct WsClient::Impl : std::enable_shared_from_this<Impl> {
    struct Pending {
        std::string text;  // sent once the connection is up
        Done done;
        Clock::time_point deadline;
        std::function<void(Result&)> before;  // on the answer, before `done`
        // Set when the text enters the outbox, not when it has left the socket. After a lost
        // connection such a request fails rather than being sent twice.
        bool sent = false;
    };
    struct PathState {
        // Null until a first snapshot or event; an empty object means the path has no children. It
        // outlives a lost connection, so the next snapshot can be compared with it.
        Json known;  // children as last seen
        std::map<uint64_t, Listener> active;
        std::vector<std::pair<uint64_t, Done>> waiting;  // listeners before their snapshot
        // A listen was sent on the current connection; failed() resets it.
        bool requested = false;
    };

    Options o;
    Url url;
    net::io_context ioc;
    net::executor_work_guard<net::io_context::executor_type> work{ioc.get_executor()};
    ssl::context tlsCtx{ssl::context::tls_client};
    tcp::resolver resolver{ioc};
    net::steady_timer ticker{ioc};
    net::steady_timer retry{ioc};
    std::unique_ptr<PlainWs> plain;
    std::unique_ptr<TlsWs> tls;
    beast::flat_buffer buffer;
    // A deque keeps front() in place while more messages are pushed behind it, which the write in
    // progress relies on.
    std::deque<std::string> outbox;
    bool writing = false, open = false, connecting = false, stopped = false;
    bool refused = false;  // the last try to connect was turned away
    int generation = 0;    // of the connection, so stale handlers know
    // Seconds, before the random spread that failed() applies.
    double backoff = 0.25;
    std::mt19937 rng{std::random_device{}()};
    int64_t nextId = 1;
    std::map<int64_t, Pending> pending;
    OwnWrites own;
    std::map<std::string, PathState> paths;
    std::map<uint64_t, std::string> listenerPaths;
    uint64_t nextListener = 1;
    std::string session;
    std::function<void(bool)> status;
    std::thread thread;

    // Calls `fn` with whichever stream exists, and does nothing before connect() has made the
    // first one. `fn` must accept both stream types.
    template <class Fn>
    void withWs(Fn&& fn) {
        if (tls)
            fn(*tls);
        else if (plain)
            fn(*plain);
    }

    // Kept out of the constructor because shared_from_this() works only once a shared_ptr owns the
    // object. tick() may run on the caller's thread here, as the loop has not started yet.
    void start() {
        // Certificates from this file are accepted in addition to the system's own, which the next
        // line adds.
        if (!o.caFile.empty()) tlsCtx.load_verify_file(o.caFile);
        tlsCtx.set_default_verify_paths();
        tlsCtx.set_verify_mode(ssl::verify_peer);
        tick();
        net::post(ioc, [self = shared_from_this()] { self->connect(); });
        thread = std::thread([this] { ioc.run(); });
    }

    void stop() {
        net::post(ioc, [this] {
            // Set before the callbacks run: from here on request() fails at once, so what they
            // start cannot enter `pending`.
            stopped = true;
            // Answers may start held reads (OwnWrites): they fail as well.
            while (!pending.empty()) {
                auto all = std::move(pending);
                pending.clear();
                for (auto& [id, p] : all) p.done(Result::fail("unavailable", "client closed"));
            }
            ticker.cancel();
            retry.cancel();
            resolver.cancel();
            withWs([](auto& ws) { beast::get_lowest_layer(ws).close(); });
            // The stream's keep-alive timer would hold the loop for its period.
            ioc.stop();
        });
        // After the join no thread runs the loop, so no further callback is made.
        if (thread.joinable()) thread.join();
    }

    // Fails overdue requests every 250 ms, so a timeout may come that much late. An unsent request
    // is dropped for good; a sent one may still be carried out by the server.
    void tick() {
        ticker.expires_after(std::chrono::milliseconds(250));
        ticker.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (ec || self->stopped) return;
            auto now = Clock::now();
            for (auto it = self->pending.begin(); it != self->pending.end();) {
                if (it->second.deadline < now) {
                    Done d = std::move(it->second.done);
                    bool sent = it->second.sent;
                    // Erased before the callback runs, because the callback may make new requests
                    // and so add to `pending`.
                    it = self->pending.erase(it);
                    d(Result::fail("unavailable", sent ? kNoAnswer : kUnreached));
                } else {
                    ++it;
                }
            }
            self->tick();
        });
    }

    // Told once per change; a first failure to connect counts as going offline.
    void setOnline(bool on) {
        // Updated even when there is nothing to report. `reported` starts out empty, so the first
        // result counts as a change either way.
        open = on;
        if (reported == on) return;
        reported = on;
        if (status) status(on);
    }
    std::optional<bool> reported;

    void connect() {
        if (stopped || connecting) return;
        connecting = true;
        // Each handler below carries this number. Once connect() or failed() has raised
        // `generation`, failed() ignores calls with the old one, so a late handler cannot disturb
        // a newer connection.
        int gen = ++generation;
        resolver.async_resolve(
            url.host, url.port,
            [self = shared_from_this(), gen](beast::error_code ec, tcp::resolver::results_type r) {
                if (ec || gen != self->generation) return self->failed(gen, ec);
                if (self->url.tls) {
                    self->tls = std::make_unique<TlsWs>(self->ioc, self->tlsCtx);
                    self->plain.reset();
                    // Names the host in the TLS greeting, so a server with several certificates
                    // can pick the right one.
                    SSL_set_tlsext_host_name(self->tls->next_layer().native_handle(),
                                             self->url.host.c_str());
                    // verify_peer alone checks only the certificate's chain; this also ties the
                    // certificate to the host asked for.
                    self->tls->next_layer().set_verify_callback(
                        ssl::host_name_verification(self->url.host));
                } else {
                    self->plain = std::make_unique<PlainWs>(self->ioc);
                    self->tls.reset();
                }
                self->withWs([&](auto& ws) {
                    // The five seconds cover the TCP connect and the TLS handshake together;
                    // looking up the host name is not included.
                    beast::get_lowest_layer(ws).expires_after(std::chrono::seconds(5));
                    beast::get_lowest_layer(ws).async_connect(
                        r, [self, gen](beast::error_code ec, const tcp::endpoint&) {
                            if (ec || gen != self->generation) return self->failed(gen, ec);
                            beast::error_code ignored;
                            // Requests are small and answered one by one: no Nagle wait.
                            self->withWs([&](auto& ws) {
                                beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true),
                                                                                ignored);
                            });
                            self->handshake(gen);
                        });
                });
            });
    }

    void handshake(int gen) {
        auto ws = [this, gen](auto& ws) {
            auto self = shared_from_this();
            // `ws` is a reference into the current stream. Only connect() replaces that stream,
            // and it raises `generation` first, so the check of `gen` must come before this is
            // called.
            auto afterTls = [self, gen, &ws] {
                // The WebSocket stream has timeouts of its own, set next; the TCP stream's timer
                // left running would cut a working connection.
                beast::get_lowest_layer(ws).expires_never();
                auto t = websocket::stream_base::timeout::suggested(beast::role_type::client);
                // With pings on, a quiet connection stays up as long as the server answers them,
                // and a dead one ends the read with an error after about 30 seconds.
                t.idle_timeout = std::chrono::seconds(30);
                t.keep_alive_pings = true;
                ws.set_option(t);
                // 64 MiB, or 67108864 bytes. A longer message fails the read and with it the
                // connection.
                ws.read_message_max(64u << 20);
                ws.text(true);
                ws.async_handshake(self->url.host + ":" + self->url.port, self->url.target,
                                   [self, gen](beast::error_code ec) {
                                       if (ec || gen != self->generation) return self->failed(gen);
                                       self->opened();
                                   });
            };
            // Only the TLS stream has a layer that needs its own handshake first; the plain one
            // would not compile with this call.
            if constexpr (std::is_same_v<std::decay_t<decltype(ws)>, TlsWs>) {
                ws.next_layer().async_handshake(ssl::stream_base::client,
                                                [self, gen, afterTls](beast::error_code ec) {
                                                    if (ec || gen != self->generation)
                                                        return self->failed(gen);
                                                    afterTls();
                                                });
            } else {
                afterTls();
            }
        };
        withWs(ws);
    }

    void opened() {
        connecting = false;
        refused = false;
        backoff = 0.25;
        open = true;  // what follows is sent at once, in this order
        // Signed in again first: the server holds later requests until then.
        if (!session.empty()) {
            sendInternal(Json{{"op", "resume"}, {"session", session}}, [this](Result& r) {
                if (!r.ok() && r.error->code == "bad_session") session.clear();
            });
        }
        // Active listeners hear only the difference, since onListenReply() compares the new
        // snapshot with `known`.
        for (auto& [p, st] : paths) {
            st.requested = false;
            requestListen(p);
        }
        // The map is ordered by id, so requests held while offline go out in the order they were
        // made. Those added just above are already marked as sent.
        for (auto& [id, pnd] : pending)
            if (!pnd.sent) {
                pnd.sent = true;
                outbox.push_back(pnd.text);
            }
        setOnline(true);
        read();
        // Does nothing when a request above has already started a write; that write's handler
        // sends the rest.
        flush();
    }

    // A definite no from the network (nothing listens there, no route, no
    // such host), unlike a server that takes the connection and stays silent.
    static bool refusal(const beast::error_code& ec) {
        return ec == net::error::connection_refused || ec == net::error::host_unreachable ||
               ec == net::error::network_unreachable || ec == net::error::host_not_found ||
               ec == net::error::host_not_found_try_again;
    }

    void failed(int gen, beast::error_code ec = {}) {
        // A read and a write can both fail on one connection. The first to arrive raises
        // `generation`, and the second stops here.
        if (gen != generation || stopped) return;
        connecting = false;
        // Read before setOnline() clears `open`; it decides below whether the pause grows.
        bool wasOpen = open;
        // Only looking up and connecting pass their error code on. A failed handshake, read or
        // write leaves `ec` empty and so never counts as refused.
        refused = refusal(ec);
        setOnline(false);
        ++generation;
        withWs([](auto& ws) {
            beast::error_code ec;
            beast::get_lowest_layer(ws).socket().close(ec);
        });
        // Nothing unsent is lost: those requests keep their text in `pending`, and opened() queues
        // it again.
        outbox.clear();
        writing = false;
        // Part of a message may be left over; it must not end up in front of the next connection's
        // first message.
        buffer.consume(buffer.size());
        // Sent requests may or may not have been done: their callers decide.
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->second.sent) {
                Done d = std::move(it->second.done);
                it = pending.erase(it);
                d(Result::fail("unavailable", "the connection to the cloud server was lost"));
            } else {
                ++it;
            }
        }
        // Refused: waiting would only hold the caller (a sign-in, say) for
        // the whole request timeout. Unsent requests fail now; the next
        // request tries the server again at once.
        if (refused) failUnsent();
        for (auto& [p, st] : paths) st.requested = false;
        // Lost connections start at 0.25 s, as opened() reset it. Failed attempts double it: 0.5,
        // 1, 2, 4, 8, then 10 at most.
        if (!wasOpen) backoff = std::min(backoff * 2, 10.0);
        // Spreads the retries of many clients after a server restart. A backoff of 0.25 gives a
        // pause of 187 to 312 ms.
        double wait = backoff * std::uniform_real_distribution<double>(0.75, 1.25)(rng);
        retry.expires_after(std::chrono::milliseconds(static_cast<int>(wait * 1000)));
        // Cancelling or resetting the timer calls this with an error, so only a pause that ran out
        // connects.
        retry.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->connect();
        });
    }

    void failUnsent() {
        // Collected first and called after the sweep: a request made by one of these callbacks
        // would otherwise be swept up and failed in the same pass.
        std::vector<Done> failing;
        for (auto it = pending.begin(); it != pending.end();) {
            if (!it->second.sent) {
                failing.push_back(std::move(it->second.done));
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        for (Done& d : failing) d(Result::fail("unavailable", kOffline));
    }

    // One read at a time: the next begins after onMessage() returns, so answers and events are
    // handled in order of arrival.
    void read() {
        int gen = generation;
        withWs([&](auto& ws) {
            ws.async_read(buffer, [self = shared_from_this(), gen](beast::error_code ec, size_t) {
                if (gen != self->generation) return;
                if (ec) return self->failed(gen);
                std::string text = beast::buffers_to_string(self->buffer.data());
                self->buffer.consume(self->buffer.size());
                self->onMessage(text);
                if (gen == self->generation) self->read();
            });
        });
    }

    void flush() {
        // Beast allows one write at a time on a stream. `writing` holds later messages back until
        // the handler below calls flush() again.
        if (writing || outbox.empty() || !open) return;
        writing = true;
        int gen = generation;
        withWs([&](auto& ws) {
            ws.async_write(net::buffer(outbox.front()),
                           [self = shared_from_this(), gen](beast::error_code ec, size_t) {
                               // `writing` is left alone here: failed() has reset it, and it may
                               // already belong to a newer connection.
                               if (gen != self->generation) return;
                               self->writing = false;
                               if (ec) return self->failed(gen);
                               // The message is removed only now because the write used its bytes
                               // in place.
                               self->outbox.pop_front();
                               self->flush();
                           });
        });
    }

    Clock::time_point deadlineFromNow() const {
        return Clock::now() + std::chrono::milliseconds(static_cast<int>(o.requestSeconds * 1000));
    }

    // A request; `before` sees the answer first (sign-in bookkeeping).
    void request(Json msg, Done done, std::function<void(Result&)> before = nullptr,
                 std::optional<Clock::time_point> deadline = std::nullopt) {
        if (stopped) return done(Result::fail("unavailable", "client closed"));
        int64_t id = nextId++;
        msg["id"] = id;
        Pending p{msg.dump(), std::move(done), deadline ? *deadline : deadlineFromNow(),
                  std::move(before)};
        if (open) {
            p.sent = true;
            outbox.push_back(p.text);
            flush();
        }
        // Adding it after flush() is early enough: the answer arrives in a later handler on this
        // same thread.
        pending.emplace(id, std::move(p));
        if (!open && refused && !connecting) {
            // Refused last time: ask again now rather than after the pause
            // (a server just back is used at once, one still away says no at
            // once). Requests made meanwhile share that one try.
            retry.cancel();
            connect();
        }
    }
    // For requests no caller waits for. `before` runs only on an answer from the server, not on a
    // timeout or a lost connection.
    void sendInternal(Json msg, std::function<void(Result&)> before) {
        request(
            std::move(msg), [](Result) {}, std::move(before));
    }

    void onMessage(const std::string& text) {
        std::string why;
        auto m = protocol::parseJson(text, why);
        if (!m || !m->is_object()) return;
        // Events carry "ev" and belong to a path; everything else is an answer and needs an id.
        if (m->contains("ev")) return onEvent(*m);
        auto idIt = m->find("id");
        if (idIt == m->end() || !idIt->is_number_integer()) return;
        auto it = pending.find(idIt->get<int64_t>());
        // An answer that comes after its request timed out finds no entry and is dropped.
        if (it == pending.end()) return;
        Result r;
        if (!m->value("ok", false))
            r.error = Error{m->value("code", "error"), m->value("error", "")};
        // Kept for failures too: condition_failed brings the current value along.
        if (m->contains("value")) r.value = (*m)["value"];
        Pending p = std::move(it->second);
        pending.erase(it);
        // Runs first so that, for example, the new session is stored before the caller hears that
        // signing in worked.
        if (p.before) p.before(r);
        // `done` must hold a function, as calling an empty one throws.
        p.done(std::move(r));
    }

    void requestListen(const std::string& path) {
        PathState& st = paths[path];
        // One listen per path and connection serves all its listeners. When offline nothing is
        // queued; opened() asks for every path in `paths`.
        if (st.requested || !open) return;
        st.requested = true;
        request(Json{{"op", "listen"}, {"path", path}},
                [self = shared_from_this(), path](Result r) { self->onListenReply(path, r); });
    }

    static void deliver(const std::map<uint64_t, Listener>& ls, ChildEventKind k,
                        const std::string& key, const Json& v) {
        for (auto& [id, l] : ls) l(k, key, v);
    }

    void onListenReply(const std::string& path, const Result& r) {
        auto it = paths.find(path);
        // The last listener may have left while the request was under way.
        if (it == paths.end()) return;
        PathState& st = it->second;
        if (!r.ok()) {
            if (r.error->code == "unavailable") return;  // the reconnect asks again
            // Only listeners still waiting are told of the refusal. The path stays while others
            // are active on it.
            for (auto& [id, d] : st.waiting) {
                listenerPaths.erase(id);
                d(r);
            }
            st.waiting.clear();
            if (st.active.empty()) paths.erase(it);
            return;
        }
        // A path without children answers null; storing an empty object marks the snapshot as
        // received.
        Json now = r.value.is_object() ? r.value : Json::object();
        // Those listening already hear what changed while away.
        if (st.known.is_object())
            for (auto k = st.known.begin(); k != st.known.end(); ++k)
                if (!now.contains(k.key()))
                    deliver(st.active, ChildEventKind::Removed, k.key(), k.value());
        // With known {a:1, b:2} and now {b:3, c:4}, the loop above reports a as removed, and this
        // one reports b as changed and c as added.
        for (auto k = now.begin(); k != now.end(); ++k) {
            bool had = st.known.is_object() && st.known.contains(k.key());
            if (!had)
                deliver(st.active, ChildEventKind::Added, k.key(), k.value());
            else if (st.known[k.key()] != k.value())
                deliver(st.active, ChildEventKind::Changed, k.key(), k.value());
        }
        st.known = now;
        auto waiting = std::move(st.waiting);
        st.waiting.clear();
        // Newcomers join after the comparison, so they hear each child once, as added, and not the
        // differences as well. `ready` comes after the last child.
        for (auto& [id, d] : waiting) {
            auto l = pendingListeners.find(id);
            if (l == pendingListeners.end()) continue;
            for (auto k = now.begin(); k != now.end(); ++k)
                l->second(ChildEventKind::Added, k.key(), k.value());
            st.active.emplace(id, std::move(l->second));
            pendingListeners.erase(l);
            d(Result{});
        }
    }
    // Callbacks of listeners still waiting, by listener id; onListenReply() moves them to
    // `active`.
    std::map<uint64_t, Listener> pendingListeners;

    void onEvent(const Json& m) {
        if (!m["path"].is_string() || !m["key"].is_string() || !m["ev"].is_string()) return;
        auto it = paths.find(m["path"].get<std::string>());
        if (it == paths.end()) return;
        PathState& st = it->second;
        if (!st.known.is_object()) st.known = Json::object();
        std::string key = m["key"], ev = m["ev"];
        const Json& v = m.contains("value") ? m["value"] : Json();
        if (ev == "child_removed") {
            if (!st.known.contains(key)) return;
            st.known.erase(key);
            deliver(st.active, ChildEventKind::Removed, key, v);
        } else {
            // The cached copy, not the event's name, decides between added and changed. With known
            // {a:1}, a=1 is dropped, a=2 is a change and b=1 an addition.
            bool had = st.known.contains(key);
            if (had && st.known[key] == v) return;  // seen already
            st.known[key] = v;
            deliver(st.active, had ? ChildEventKind::Changed : ChildEventKind::Added, key, v);
        }
    }

    void listen(uint64_t id, const std::string& path, Listener l, Done ready) {
        listenerPaths[id] = path;
        PathState& st = paths[path];
        // The cached copy is complete and kept up to date by events, so a further listener is
        // served from it without asking the server, even while offline. If others still wait, the
        // snapshot is on its way and this one joins them.
        if (!st.active.empty() && st.waiting.empty() && st.known.is_object()) {
            for (auto k = st.known.begin(); k != st.known.end(); ++k)
                l(ChildEventKind::Added, k.key(), k.value());
            st.active.emplace(id, std::move(l));
            if (ready) ready(Result{});
            return;
        }
        pendingListeners.emplace(id, std::move(l));
        // An empty `ready` becomes a function that does nothing, so onListenReply() can call it
        // unchecked.
        st.waiting.emplace_back(id, ready ? std::move(ready) : Done([](Result) {}));
        requestListen(path);
    }

    // Works at any stage, whether the listener is still waiting or already active; an unknown id
    // has no effect.
    void unlisten(uint64_t id) {
        auto lp = listenerPaths.find(id);
        if (lp == listenerPaths.end()) return;
        auto it = paths.find(lp->second);
        listenerPaths.erase(lp);
        pendingListeners.erase(id);
        if (it == paths.end()) return;
        PathState& st = it->second;
        st.active.erase(id);
        std::erase_if(st.waiting, [id](auto& w) { return w.first == id; });
        if (st.active.empty() && st.waiting.empty()) {
            // The server is told only when this connection asked to listen. The cached children go
            // with the path, so a later listener starts from a new snapshot.
            if (open && st.requested)
                request(Json{{"op", "unlisten"}, {"path", it->first}}, [](Result) {});
            paths.erase(it);
        }
    }
};

bool WsClient::validUrl(const std::string& url) {
    Url u;
    return parseUrl(url, u);
}

WsClient::WsClient(Options o) : impl_(std::make_shared<Impl>()) {
    impl_->o = std::move(o);
    // Checked before start(), so a bad address throws while no thread is running.
    if (!parseUrl(impl_->o.url, impl_->url))
        throw std::invalid_argument("a cloud server address is ws://HOST:PORT or wss://HOST:PORT");
    impl_->start();
}

WsClient::~WsClient() {
    impl_->stop();
}

// A read waits for this client's unanswered writes to its path (OwnWrites);
// its time counts from the call all the same.
void WsClient::get(const std::string& path, Done done) {
    net::post(impl_->ioc, [i = impl_, path, done = std::move(done)]() mutable {
        i->own.read(path, [i, path, done = std::move(done), by = i->deadlineFromNow()]() mutable {
            i->request(Json{{"op", "get"}, {"path", path}}, std::move(done), nullptr, by);
        });
    });
}

void WsClient::query(const Query& q, Done done) {
    Json m{{"op", "query"}, {"path", q.path}, {"orderBy", q.orderBy}};
    if (q.startAt) m["startAt"] = *q.startAt;
    if (q.equalTo) m["equalTo"] = *q.equalTo;
    // Left out when 0, which means no limit.
    if (q.limit) m["limit"] = q.limit;
    net::post(impl_->ioc, [i = impl_, m = std::move(m), done = std::move(done)]() mutable {
        // Copied out first, because `m` is moved into the callback within the same call.
        std::string path = m["path"];
        i->own.read(path, [i, m = std::move(m), done = std::move(done),
                           by = i->deadlineFromNow()]() mutable {
            i->request(std::move(m), std::move(done), nullptr, by);
        });
    });
}

void WsClient::update(const std::string& base, const Json& values,
                      std::optional<Condition> condition, Done done) {
    Json m{{"op", "update"}, {"path", base}, {"values", values}};
    if (condition) m["if"] = Json{{"path", condition->path}, {"equals", condition->equals}};
    net::post(impl_->ioc, [i = impl_, m = std::move(m), done = std::move(done)]() mutable {
        // Registered before the request is made, so a read posted after this update already finds
        // it and waits. The values are taken from `m` before it is moved.
        uint64_t ticket = i->own.add(m["path"], m["values"]);
        i->request(std::move(m), [i, ticket, done = std::move(done)](Result r) {
            // The caller hears the result before the held reads go out. A timeout or lost
            // connection comes through here too, so a failed write does not hold them back
            // forever.
            done(std::move(r));
            for (auto& go : i->own.answered(ticket)) go();
        });
    });
}

uint64_t WsClient::listen(const std::string& path, Listener listener, Done ready) {
    // Ids are handed out here so the caller has one at once.
    static std::atomic<uint64_t> next{1};
    // The counter is shared by every client in the process, so an id is not reused by another
    // client.
    uint64_t id = next++;
    net::post(impl_->ioc,
              [i = impl_, id, path, l = std::move(listener), r = std::move(ready)]() mutable {
                  i->listen(id, path, std::move(l), std::move(r));
              });
    return id;
}

void WsClient::unlisten(uint64_t id) {
    net::post(impl_->ioc, [i = impl_, id] { i->unlisten(id); });
}

void WsClient::registerAccount(const std::string& name, const std::string& password, Done done) {
    net::post(impl_->ioc, [i = impl_, name, password, done = std::move(done)]() mutable {
        i->request(Json{{"op", "register"}, {"name", name}, {"password", password}},
                   std::move(done));
    });
}

// Does not touch the stored session; signIn() and resume() do that.
void WsClient::login(const std::string& name, const std::string& password, Done done) {
    net::post(impl_->ioc, [i = impl_, name, password, done = std::move(done)]() mutable {
        i->request(Json{{"op", "login"}, {"name", name}, {"password", password}}, std::move(done));
    });
}

void WsClient::signIn(const std::string& accessToken, Done done) {
    net::post(impl_->ioc, [i = impl_, accessToken, done = std::move(done)]() mutable {
        // The session is kept so that opened() can resume it by itself after a reconnect.
        i->request(Json{{"op", "signIn"}, {"token", accessToken}}, std::move(done), [i](Result& r) {
            if (r.ok()) i->session = r.value.value("session", "");
        });
    });
}

void WsClient::resume(const std::string& session, Done done) {
    net::post(impl_->ioc, [i = impl_, session, done = std::move(done)]() mutable {
        i->request(Json{{"op", "resume"}, {"session", session}}, std::move(done),
                   [i, session](Result& r) {
                       // A refused resume leaves the session stored before in place.
                       if (r.ok()) i->session = session;
                   });
    });
}

void WsClient::signOut(Done done) {
    net::post(impl_->ioc, [i = impl_, done = std::move(done)]() mutable {
        // Cleared on any answer, even an error, so a later reconnect does not sign in again.
        i->request(Json{{"op", "signOut"}}, std::move(done), [i](Result&) { i->session.clear(); });
    });
}

// Replaces the earlier callback. The current state is not reported on setting it, only the next
// change.
void WsClient::onStatus(std::function<void(bool online)> status) {
    net::post(impl_->ioc,
              [i = impl_, status = std::move(status)]() mutable { i->status = std::move(status); });
}

}  // namespace cloud
