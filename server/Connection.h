/*
 * Serves one client: it shakes hands, reads JSON requests one by one, passes them to the database
 * and queues the answers for writing. Database callbacks come from other threads, so they post
 * back to the stream's executor or go through the Outlet; the plain members are used on the
 * connection's own thread without a lock. Failures and closes end in finish(), which drops the
 * listeners and removes the connection from the shared table. The same code serves plain and TLS
 * streams, which differ in one extra handshake.
 */
#pragma once
// One WebSocket connection of the server, for either stream kind: included by
// PlainConnection.cpp and TlsConnection.cpp only.
#include <boost/asio/dispatch.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <iostream>
#include <map>
#include <string>

#include "cloud/Database.h"
#include "cloud/Protocol.h"
#include "server/Outlet.h"
#include "server/Shared.h"

namespace server {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
namespace ssl = boost::asio::ssl;

using PlainWs = websocket::stream<beast::tcp_stream>;
using TlsWs = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// Pending handlers hold a shared pointer to the connection, which keeps it alive until they have
// run. It must therefore be owned by a shared_ptr before run() is called.
template <class WS>
class Connection : public ConnectionBase, public std::enable_shared_from_this<Connection<WS>> {
  public:
    // The extra arguments build the stream in place, so each stream kind can take what its
    // constructor needs.
    template <class... Args>
    Connection(Shared& s, Outlet& outlet, Args&&... args)
        : s_(s), outlet_(outlet), ws_(std::forward<Args>(args)...) {}

    void run() {
        net::dispatch(ws_.get_executor(), [self = this->shared_from_this()] { self->onRun(); });
    }

    // Reading itself goes on: the flag makes onRead() answer further requests with "unavailable".
    // It is posted because the flag belongs to the connection's thread.
    void stopReading() override {
        net::post(ws_.get_executor(),
                  [self = this->shared_from_this()] { self->draining_ = true; });
    }
    void closeWhenFlushed() override {
        net::post(ws_.get_executor(), [self = this->shared_from_this()] {
            self->closeAfterFlush_ = true;
            // Covers a queue that is already empty; otherwise the last write's handler calls
            // maybeClose() again.
            self->maybeClose();
        });
    }

    // send() uses the queue without a lock, so the caller must already be on the connection's
    // thread.
    void deliver(const Message& m) override { send(m); }

  private:
    static constexpr bool kTls = !std::is_same_v<WS, websocket::stream<beast::tcp_stream>>;

    // Listener events for one path: from the fan-out thread through the
    // outlet of the connection's network thread, in the order told.
    class Sub : public cloud::Subscriber {
      public:
        // The weak pointer means a subscription held by the database does not keep a closed
        // connection alive.
        Sub(std::weak_ptr<Connection> c, int64_t id, std::string path)
            : c_(std::move(c)), id_(id), path_(std::move(path)) {}
        void onSnapshot(const cloud::Json& children) override {
            // Carries the id of the "listen" request: this snapshot is its success answer, as
            // listen() itself replies only to failures.
            if (auto c = c_.lock())
                c->outlet_.add(c, std::make_shared<const std::string>(cloud::protocol::reply(
                                      id_, cloud::Result{std::nullopt, children})));
        }
        void onEvent(const cloud::ChildEvent& ev) override {
            if (auto c = c_.lock()) c->outlet_.add(c, ev.wire());
        }
        void onError(const cloud::Error& e) override {
            if (auto c = c_.lock()) {
                c->outlet_.add(c, std::make_shared<const std::string>(
                                      cloud::protocol::reply(id_, cloud::Result{e, nullptr})));
                // subs_ is used on the connection's thread, so the erase is posted there.
                // Afterwards the client may listen to the path again.
                net::post(c->ws_.get_executor(), [c, p = path_] { c->subs_.erase(p); });
            }
        }

      private:
        std::weak_ptr<Connection> c_;
        int64_t id_;
        std::string path_;
    };

    void onRun() {
        {
            std::lock_guard lock(s_.mutex);
            s_.live[this] = this->shared_from_this();
        }
        // Limits the TLS handshake to 30 seconds; a plain stream lifts the limit at once in
        // startWebSocket().
        beast::get_lowest_layer(ws_).expires_after(std::chrono::seconds(30));
        if constexpr (kTls) {
            ws_.next_layer().async_handshake(
                ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code ec) {
                    if (ec) return self->finish();
                    self->startWebSocket();
                });
        } else {
            startWebSocket();
        }
    }

    void startWebSocket() {
        // The WebSocket layer has its own timeouts, and Beast wants the one on the TCP stream
        // turned off so that the two do not interfere.
        beast::get_lowest_layer(ws_).expires_never();
        websocket::stream_base::timeout t{};
        t.handshake_timeout = std::chrono::seconds(30);
        t.idle_timeout = std::chrono::seconds(s_.o.idleSeconds);
        // Pings let a quiet but living client stay connected past the idle limit.
        t.keep_alive_pings = true;
        ws_.set_option(t);
        // A longer message makes the read fail, which ends the connection.
        ws_.read_message_max(s_.o.maxMessage);
        ws_.text(true);
        ws_.async_accept([self = this->shared_from_this()](beast::error_code ec) {
            if (ec) return self->finish();
            self->read();
        });
    }

    void read() {
        // Beast allows one outstanding read per stream. Several paths call read() to resume, so
        // extra calls must do nothing.
        if (reading_ || closed_) return;
        reading_ = true;
        ws_.async_read(buffer_, [self = this->shared_from_this()](beast::error_code ec, size_t) {
            self->reading_ = false;
            self->onRead(ec);
        });
    }

    void onRead(beast::error_code ec) {
        if (ec) return finish();
        // The text is copied out first because consume() gives the buffer's bytes up for the next
        // message.
        std::string text = beast::buffers_to_string(buffer_.data());
        buffer_.consume(buffer_.size());
        // Keeps one large message from holding its memory for the rest of the connection.
        if (buffer_.capacity() > 64 * 1024) buffer_.shrink_to_fit();
        if (!ws_.got_text()) {
            // No request was parsed, so there is no id to answer; -1 stands in.
            reply(-1, cloud::Result::fail("bad_request", "requests are text frames of JSON"));
        } else if (draining_ || s_.draining) {
            // Parsed for the id alone; the answer is the same whether or not the request is valid.
            cloud::protocol::Request req;
            cloud::Error err;
            cloud::protocol::parseRequest(text, req, err);
            reply(req.id, cloud::Result::fail("unavailable", "the server is shutting down"));
        } else if (authBusy_) {
            deferred_.push_back(std::move(text));  // after the sign-in that is running
        } else {
            handle(text);
        }
        // Holds back a client that asks faster than it is answered. With maxInflight 4, the fourth
        // open request stops the reading until an answer brings the count to 3 and calls read().
        if (inflight_ < s_.o.maxInflight) read();
    }

    void reply(int64_t id, const cloud::Result& r) {
        send(std::make_shared<const std::string>(cloud::protocol::reply(id, r)));
    }

    // The answer's callback: brings it back to the connection's thread.
    cloud::Done answer(int64_t id) {
        // Counts the request as open until its callback has run, so the receiver must call it
        // exactly once: without a call the count would stay up and could stop reading.
        ++inflight_;
        return [self = this->shared_from_this(), id](cloud::Result r) {
            net::post(self->ws_.get_executor(), [self, id, r = std::move(r)] {
                --self->inflight_;
                self->reply(id, r);
                self->read();
            });
        };
    }

    void handle(const std::string& text) {
        cloud::protocol::Request q;
        cloud::Error err;
        if (!cloud::protocol::parseRequest(text, q, err)) return reply(q.id, {err, nullptr});
        auto& db = *s_.db;
        const std::string& op = q.op;
        if (op == "get") return db.get(auth_, q.path, answer(q.id));
        if (op == "query")
            return db.query(auth_, cloud::Query{q.path, q.orderBy, q.startAt, q.equalTo, q.limit},
                            answer(q.id));
        // The three operations reach the database as the same update; nothing here tells them
        // apart beyond the parsed values.
        if (op == "update" || op == "set" || op == "remove")
            return db.update(auth_, q.path, q.values, q.condition, answer(q.id));
        if (op == "listen") return listen(q);
        if (op == "unlisten") {
            auto it = subs_.find(q.path);
            if (it == subs_.end())
                return reply(q.id, cloud::Result::fail("invalid", "not listening to that path"));
            db.unsubscribe(it->second);
            subs_.erase(it);
            return reply(q.id, {});
        }
        // Neither "register" nor "login" changes who this connection acts as; that is left to
        // changeAuth(). The lambdas copy name and password because q ends with this call.
        if (op == "register")
            return db.identity([n = q.name, p = q.password](
                                   cloud::Identity& i) { return i.registerAccount(n, p); },
                               answer(q.id));
        if (op == "login")
            return db.identity(
                [n = q.name, p = q.password](cloud::Identity& i) { return i.login(n, p); },
                answer(q.id));
        if (op == "signIn" || op == "resume" || op == "signOut") return changeAuth(q);
    }

    void listen(const cloud::protocol::Request& q) {
        // One listener per path, since subs_ keeps a single id for each.
        if (subs_.count(q.path))
            return reply(q.id, cloud::Result::fail("invalid", "already listening to that path"));
        cloud::Error err;
        auto sub = std::make_shared<Sub>(this->weak_from_this(), q.id, q.path);
        uint64_t id = s_.db->subscribe(auth_, q.path, sub, err);
        // An id of 0 means refused, with the reason in err.
        if (!id) return reply(q.id, {err, nullptr});
        // An erase posted by Sub::onError runs after this handler returns, so it finds the entry
        // even if the error came at once.
        subs_[q.path] = id;
    }

    void dropListeners() {
        for (auto& [p, id] : subs_) s_.db->unsubscribe(id);
        subs_.clear();
    }

    // Sign-in steps run one at a time; later requests wait for them.
    void changeAuth(const cloud::protocol::Request& q) {
        // From here onRead() puts new requests in deferred_, so they run under the identity this
        // step leaves behind.
        authBusy_ = true;
        ++inflight_;
        std::string op = q.op, token = q.token, session = session_;
        auto call = [op, token, session](cloud::Identity& i) {
            if (op == "signIn") return i.signInWithToken(token);
            if (op == "resume") return i.resume(token);
            return i.signOut(session);
        };
        s_.db->identity(
            call, [self = this->shared_from_this(), id = q.id, op, token](cloud::Result r) {
                net::post(self->ws_.get_executor(), [self, id, op, token, r = std::move(r)] {
                    --self->inflight_;
                    // A sign-out clears the identity here even if the database reports an error; a
                    // failed signIn or resume keeps the earlier one.
                    if (r.ok() || op == "signOut") {
                        std::string uid =
                            op == "signOut" || !r.value.is_object() ? "" : r.value.value("uid", "");
                        // Resuming the same account keeps its listeners; another uid, or the empty
                        // one of a sign-out, drops them.
                        if (uid != self->auth_.uid)
                            self->dropListeners();  // granted to someone else
                        self->auth_.uid = uid;
                        // signIn receives a new session in its result, while a resumed session
                        // goes on under the token that was sent. signOut later ends whichever is
                        // stored.
                        self->session_ = op == "signIn"   ? r.value.value("session", "")
                                         : op == "resume" ? token
                                                          : "";
                    }
                    self->reply(id, r);
                    // Cleared before the loop because a deferred request may be another sign-in
                    // step. That sets the flag again, the loop stops, and the rest wait in order
                    // for it to finish.
                    self->authBusy_ = false;
                    while (!self->deferred_.empty() && !self->authBusy_) {
                        std::string next = std::move(self->deferred_.front());
                        self->deferred_.pop_front();
                        self->handle(next);
                    }
                    self->read();
                });
            });
    }

    void send(const Message& m) {
        if (closed_) return;
        // The message being written stays in the queue and counts towards both limits.
        if (queue_.size() >= s_.o.maxQueue || queuedBytes_ + m->size() > s_.o.maxQueueBytes) {
            // Too slow to keep up: drop it rather than buffer without end.
            std::cerr << "tripeaks-cloud: disconnecting a client that does not keep up\n";
            beast::get_lowest_layer(ws_).socket().close();
            return finish();
        }
        queue_.push_back(m);
        queuedBytes_ += m->size();
        // If a write is running, its handler will reach this message.
        if (!writing_) write();
    }

    void write() {
        writing_ = true;
        // Beast allows one write at a time, so the handler removes the sent message and starts the
        // next.
        ws_.async_write(net::buffer(*queue_.front()),
                        [self = this->shared_from_this()](beast::error_code ec, size_t) {
                            self->writing_ = false;
                            if (ec) return self->finish();
                            self->queuedBytes_ -= self->queue_.front()->size();
                            self->queue_.pop_front();
                            if (!self->queue_.empty())
                                self->write();
                            else
                                self->maybeClose();
                        });
    }

    void maybeClose() {
        // Waits for the queue to empty and the last write to end; closing_ prevents a second close
        // handshake.
        if (!closeAfterFlush_ || writing_ || !queue_.empty() || closed_ || closing_) return;
        closing_ = true;
        ws_.async_close(
            websocket::close_reason(websocket::close_code::going_away, "server shutting down"),
            [self = this->shared_from_this()](beast::error_code) { self->finish(); });
    }

    void finish() {
        // A failed read and a failed write can both arrive here; the first does the work.
        if (closed_) return;
        closed_ = true;
        // Done before s_.mutex is taken, so the database is not called with that lock held.
        dropListeners();
        queue_.clear();
        std::lock_guard lock(s_.mutex);
        s_.live.erase(this);
    }

    // Held by reference: both objects must outlive the connection.
    Shared& s_;
    Outlet& outlet_;
    WS ws_;
    beast::flat_buffer buffer_;
    std::deque<Message> queue_;
    size_t queuedBytes_ = 0;
    // Database requests and sign-in steps not yet answered; listening is not counted.
    size_t inflight_ = 0;
    bool reading_ = false, writing_ = false, closed_ = false, closing_ = false;
    bool draining_ = false, closeAfterFlush_ = false, authBusy_ = false;
    // Raw request texts in order of arrival, parsed when their turn comes.
    std::deque<std::string> deferred_;
    // Passed with the data requests and subscriptions; an empty uid is what a sign-out leaves.
    cloud::Auth auth_;
    std::string session_;
    // From the path to the database's subscription id, as unsubscribe() needs it.
    std::map<std::string, uint64_t> subs_;
};

}  // namespace server
