// cloudload: measures tripeaks-cloud on this machine. It starts the server
// itself on 127.0.0.1 (with --server-threads network threads when given), then runs bounded
// rounds and prints figures:
//   writes   N clients writing chat entries: acknowledged writes per second, p50/p99
//   fanout   one write heard by S listening connections: p50/p99 delivery
//   idle     I idle connections: the server's memory per connection, and the
//            fan-out figures again with them open
//   kill     kill -9 the server half way through a write round, start it
//            again: acknowledged writes lost (must be 0) and the time to come back
//   disrupt  runs --disrupt CMD half way through a write round (a PostgreSQL
//            restart): acknowledged writes lost, writes refused meanwhile
// Every round stops by itself (--seconds, counts).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <future>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cloud/Json.h"
#include "cloud/PushKey.h"

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using cloud::Json;
using Clock = std::chrono::steady_clock;
// Handed to posix_spawn so that the server runs with the tool's own environment.
extern char** environ;

namespace {

// The mode "all" covers writes, fanout and idle; kill, disrupt and abuse run only when named.
// writesPerSub has no option and stays at 100.
struct Args {
    std::string server, db, mode = "all", disrupt;
    int clients = 64, subscribers = 1000, idle = 10000, writesPerSub = 100;
    double seconds = 5;
    int threads = 4;        // the tool's own network threads
    int serverThreads = 0;  // 0: the server's default
};

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double pct(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// ---- the server as a child process

struct Server {
    pid_t pid = -1;
    unsigned short port = 0;
    // Spawns the server with its standard output on a pipe and waits for the line that names its
    // port. A wantPort of 0 lets the system choose one; the kill round passes the old port to come
    // back on the same address.
    bool start(const Args& a, unsigned short wantPort = 0) {
        std::vector<std::string> all = {
            a.server,          "--listen", "127.0.0.1:" + std::to_string(wantPort), "--db", a.db,
            "--password-cost", "10"};
        if (a.serverThreads) all.insert(all.end(), {"--threads", std::to_string(a.serverThreads)});
        // These pointers lead into the strings of `all`, which must stay unchanged until
        // posix_spawn has returned.
        std::vector<char*> argv;
        for (auto& s : all) argv.push_back(s.data());
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) return false;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // The child's standard output becomes the pipe's write end, and the child drops the read
        // end it inherited.
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        int rc = posix_spawn(&pid, a.server.c_str(), &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        // The parent has to drop its own write end; otherwise the pipe would stay open after a
        // child that died early, and the read below could not see the end of the stream.
        close(out[1]);
        if (rc != 0) return false;
        std::string line;
        // Polling in slices of 100 ms lets the loop notice the 20 second deadline even when the
        // server prints nothing.
        auto end = Clock::now() + std::chrono::seconds(20);
        while (line.find('\n') == std::string::npos && Clock::now() < end) {
            pollfd p{out[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[256];
            ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<size_t>(n));
        }
        // Nobody reads the server's standard output from here on, so its later writes to it fail.
        close(out[0]);
        std::smatch m;
        if (!std::regex_search(line, m, std::regex(R"(listening on [^ ]+:([0-9]+))"))) return false;
        port = static_cast<unsigned short>(std::stoi(m[1]));
        return true;
    }
    // Waits without a limit for the process to end, so a restart on the same port does not meet
    // the old one. Resetting pid makes a second stop do nothing.
    void stop(int sig = SIGTERM) {
        if (pid <= 0) return;
        kill(pid, sig);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    // Reads the resident size word by word from the kernel's status file, which gives it in kB. A
    // missing file or field yields 0.
    long rssKb() const {
        std::ifstream in("/proc/" + std::to_string(pid) + "/status");
        std::string k;
        long v = 0;
        while (in >> k) {
            if (k == "VmRSS:") {
                in >> v;
                return v;
            }
        }
        return 0;
    }
};

// ---- one WebSocket connection on a strand

class Conn : public std::enable_shared_from_this<Conn> {
  public:
    using Reply = std::function<void(const Json&)>;
    // Each connection lives on one single-threaded io_context: no strand.
    explicit Conn(net::io_context& ioc) : ws_(ioc) {}

    // Connects and shakes hands with blocking calls on the caller's thread, then starts the read
    // loop on the network thread. Callbacks must therefore be set before the first request whose
    // messages they should catch. The object must already be owned by a shared_ptr, since read()
    // calls shared_from_this.
    bool connectSync(const tcp::endpoint& ep) {
        beast::error_code ec;
        beast::get_lowest_layer(ws_).socket().connect(ep, ec);
        if (ec) return false;
        // Without this, small frames could be held back to be merged, and that wait would be
        // measured as server latency.
        beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(true), ec);
        ws_.handshake("127.0.0.1", "/", ec);
        if (ec) return false;
        ws_.text(true);
        // Beast's client settings have no idle timeout, so the idle round's silent connections are
        // not dropped from this side.
        auto t = websocket::stream_base::timeout::suggested(beast::role_type::client);
        ws_.set_option(t);
        read();
        return true;
    }
    // May be called from any thread: the work is posted, so nextId_, pending_ and out_ are touched
    // on the connection's own network thread and need no lock. The reply runs on that thread too,
    // and it may be null when the answer does not matter.
    void send(Json msg, Reply reply) {
        net::post(ws_.get_executor(), [self = shared_from_this(), msg = std::move(msg),
                                       reply = std::move(reply)]() mutable {
            int64_t id = self->nextId_++;
            msg["id"] = id;
            self->pending_[id] = std::move(reply);
            self->out_.push_back(msg.dump());
            // Beast allows one write at a time on a stream. While one is running the message just
            // waits in out_, and the write's handler picks it up.
            if (!self->writing_) self->write();
        });
    }
    // Gets events already parsed. With onEventText set, it sees just those whose text does not
    // begin with the "ev" field.
    std::function<void(const Json&)> onEvent;
    // Listener events as they arrive, unparsed, with the time they were read
    // (taken first thing, so the tool's own work does not count as delay).
    std::function<void(std::string_view text, Clock::time_point at)> onEventText;
    // Any answer that names no request of ours (raw sends, id -1).
    std::function<void(const Json&)> onStray;
    // Sends bytes as they are, as text or as a binary frame.
    void sendRaw(std::string bytes, bool binary) {
        // Writes with a blocking call and goes round out_, so it must not be used while a queued
        // write is running. abuseRound keeps to this by waiting for the answer to one message
        // before it sends the next. Text mode is put back for the ordinary requests.
        net::post(ws_.get_executor(),
                  [self = shared_from_this(), bytes = std::move(bytes), binary] {
                      self->ws_.binary(binary);
                      beast::error_code ec;
                      self->ws_.write(net::buffer(bytes), ec);
                      self->ws_.text(true);
                      if (ec) self->fail();
                  });
    }
    std::atomic<bool> dead{false};
    // Runs on the network thread, and at most once, because fail() clears it after the call.
    std::function<void()> onClose;
    // Closing the socket makes the pending read end with an error, and that leads to fail(), which
    // answers the open requests.
    void close() {
        net::post(ws_.get_executor(), [self = shared_from_this()] {
            beast::error_code ec;
            beast::get_lowest_layer(self->ws_).socket().close(ec);
        });
    }

  private:
    void write() {
        writing_ = true;
        // The buffer points into out_.front(), so the string stays in the queue until the handler
        // runs. New messages may be appended meanwhile, as push_back on a deque does not move its
        // elements.
        ws_.async_write(net::buffer(out_.front()),
                        [self = shared_from_this()](beast::error_code ec, size_t) {
                            self->writing_ = false;
                            // The unsent message is left in the queue; its requester hears "lost"
                            // through pending_.
                            if (ec) return self->fail();
                            self->out_.pop_front();
                            if (!self->out_.empty()) self->write();
                        });
    }
    void read() {
        // The handler's shared_ptr keeps the connection alive while a read is pending, even after
        // the round has dropped its own pointer.
        ws_.async_read(buf_, [self = shared_from_this()](beast::error_code ec, size_t) {
            const auto at = Clock::now();
            if (ec) return self->fail();
            if (self->onEventText) {
                // A flat_buffer is one contiguous block, so the message can be viewed without a
                // copy. The view ends with the consume below, and a callback must copy what it
                // wants to keep.
                auto d = self->buf_.data();
                std::string_view text(static_cast<const char*>(d.data()), d.size());
                // A cheap test on the first bytes spares the parser during fan-out. It relies on
                // "ev" being the first field; an event written in another order goes through the
                // parser and reaches onEvent.
                if (text.rfind("{\"ev\":", 0) == 0) {
                    self->onEventText(text, at);
                    self->buf_.consume(self->buf_.size());
                    return self->read();
                }
            }
            // Exceptions are off, so broken text gives a value that is not an object and is
            // skipped. The buffer is emptied here too, or the next message would be appended to
            // this one.
            Json m = Json::parse(beast::buffers_to_string(self->buf_.data()), nullptr, false);
            self->buf_.consume(self->buf_.size());
            if (m.is_object()) {
                if (m.contains("ev")) {
                    if (self->onEvent) self->onEvent(m);
                } else if (m.contains("id") && m["id"].is_number_integer()) {
                    // An answer is matched to its request by id and the entry removed, so a second
                    // answer with the same id counts as a stray.
                    auto it = self->pending_.find(m["id"].get<int64_t>());
                    if (it != self->pending_.end()) {
                        Reply r = std::move(it->second);
                        self->pending_.erase(it);
                        if (r) r(m);
                    } else if (self->onStray) {
                        self->onStray(m);
                    }
                }
            }
            self->read();
        });
    }
    // Both the read and the write can end here for the same broken connection. Clearing onClose
    // and moving pending_ away first means that an open request is answered once, with the code
    // "lost", which writeRound looks for.
    void fail() {
        if (onClose) onClose();
        onClose = nullptr;
        dead = true;
        auto pend = std::move(pending_);
        pending_.clear();
        for (auto& [id, r] : pend)
            if (r) r(Json{{"ok", false}, {"code", "lost"}});
    }

    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buf_;
    // While writing_ is true, the front is the message now being sent.
    std::deque<std::string> out_;
    bool writing_ = false;
    int64_t nextId_ = 1;
    std::map<int64_t, Reply> pending_;
};

// Blocking request on a connection (setup only).
Json call(Conn& c, Json msg) {
    // The caller sleeps on the future while the network thread fulfils it. Called from a network
    // thread, this would block the very thread that has to deliver the answer.
    std::promise<Json> p;
    auto f = p.get_future();
    c.send(std::move(msg), [&p](const Json& r) { p.set_value(r); });
    if (f.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
        return Json{{"ok", false}, {"code", "timeout"}};
    return f.get();
}

// The tool's network threads, one io_context each; connections are dealt
// round the threads.
struct Net {
    using Work = net::executor_work_guard<net::io_context::executor_type>;
    std::vector<std::unique_ptr<net::io_context>> iocs;
    std::vector<Work> guards;
    std::vector<std::thread> threads;
    std::atomic<size_t> next{0};
    // The contexts and guards are all made before the first thread starts, so the threads never
    // see the vectors grow.
    explicit Net(int n) {
        for (int i = 0; i < n; ++i) {
            // The hint of 1 tells asio that a single thread will run this context.
            iocs.push_back(std::make_unique<net::io_context>(1));
            // Without a guard, run() would return at once, since no connection has given the
            // context work yet.
            guards.emplace_back(iocs.back()->get_executor());
        }
        // Captures the context itself, not the loop variable, which is gone by the time the thread
        // runs.
        for (auto& ioc : iocs) threads.emplace_back([&ioc = *ioc] { ioc.run(); });
    }
    // The atomic counter may wrap, which only shifts the round. With 4 threads, calls 0 to 5 get
    // contexts 0, 1, 2, 3, 0, 1.
    net::io_context& pick() { return *iocs[next++ % iocs.size()]; }
    // Dropping the guards is not enough, because connections with a pending read would keep run()
    // going; stop() ends it regardless. The joins come before the contexts are destroyed.
    ~Net() {
        for (auto& g : guards) g.reset();
        for (auto& ioc : iocs) ioc->stop();
        for (auto& t : threads) t.join();
    }
};

// The session can be shown again with "resume" on another connection, which saves the listeners a
// sign-up of their own.
struct Account {
    std::string uid, session;
};

// Takes three steps: register the name, log in for an access token, then trade the token for uid
// and session on this connection. The first two answers are not checked, so a failure in either
// shows up at signIn, which ends the program.
Account signUp(Conn& c, const std::string& name) {
    call(c, {{"op", "register"}, {"name", name}, {"password", "load-" + name}});
    Json t = call(c, {{"op", "login"}, {"name", name}, {"password", "load-" + name}});
    Json in = call(c, {{"op", "signIn"},
                       {"token", t.value("value", Json::object()).value("accessToken", "")}});
    if (!in.value("ok", false)) {
        std::cerr << "cloudload: sign-in failed: " << in.dump() << "\n";
        std::exit(1);
    }
    return {in["value"]["uid"], in["value"]["session"]};
}

Json chatEntry(const std::string& key, const std::string& uid) {
    return {{"chatId", key},
            {"userId", uid},
            {"userName", "load"},
            {"chatType", "request"},
            {"requestLifeNum", 0}};
}

// Holds the writers' connections open for the length of a round. Writer 0 also does the sending in
// fanoutRound and lends its session to listeners.
struct Club {
    std::string id;
    std::vector<std::pair<std::shared_ptr<Conn>, Account>> writers;
};

std::shared_ptr<Conn> connect(Net& n, unsigned short port) {
    auto c = std::make_shared<Conn>(n.pick());
    if (!c->connectSync({net::ip::make_address("127.0.0.1"), port})) return nullptr;
    return c;
}

// A club with `writers` members, each on its own connection, signed in.
Club makeClub(Net& n, unsigned short port, int writers, const std::string& tag) {
    Club club;
    club.id = cloud::PushKey::next();
    for (int i = 0; i < writers; ++i) {
        auto c = connect(n, port);
        if (!c) {
            std::cerr << "cloudload: cannot connect\n";
            std::exit(1);
        }
        // Six characters of the fresh club id go into the name, so that a second run on the same
        // store does not sign up the same accounts. Tag "w" and writer 3 give "w3-" followed by
        // those characters.
        Account a = signUp(*c, tag + std::to_string(i) + "-" + club.id.substr(8, 6));
        // Writers join by adding their own member entry. The first one also writes the club's
        // infos in the same update, so the club exists before the others join.
        Json values = {{"members/" + a.uid, {{"userId", a.uid}}}};
        if (i == 0) values["infos"] = {{"clubId", club.id}, {"clubName", "load"}, {"scores", 10}};
        Json r = call(*c, {{"op", "update"}, {"path", "Clubs/" + club.id}, {"values", values}});
        if (!r.value("ok", false)) {
            std::cerr << "cloudload: join failed: " << r.dump() << "\n";
            std::exit(1);
        }
        club.writers.emplace_back(c, a);
    }
    return club;
}

// ---- rounds

struct WriteFigures {
    // refused counts the answers that are not ok, including the "lost" ones given when a
    // connection breaks.
    long acked = 0, refused = 0;
    double perSecond = 0, p50 = 0, p99 = 0;
    // Kept so that lostAfter can look for these keys in the store.
    std::set<std::string> ackedKeys;
};

// Every writer keeps `window` writes in flight for `seconds`; `midway` runs
// once half the time has gone.
WriteFigures writeRound(Club& club, double seconds, int window,
                        const std::function<void()>& midway = nullptr) {
    // Guards lat and f, as the replies arrive on several network threads.
    std::mutex m;
    std::vector<double> lat;
    WriteFigures f;
    std::atomic<bool> running{true};
    std::atomic<long> inflight{0};
    // Sends one write, and its reply sends the next, so the load follows the server's pace and the
    // number in flight stays level: 64 writers with a window of 8 keep 512 open.
    std::function<void(size_t)> one = [&](size_t w) {
        if (!running) return;
        auto& [c, a] = club.writers[w];
        std::string key = cloud::PushKey::next();
        // Taken before the message is queued, so time spent waiting in out_ counts as latency.
        auto t0 = Clock::now();
        // Raised before the send; otherwise the closing wait could read zero while a write was on
        // its way.
        ++inflight;
        c->send({{"op", "update"},
                 {"path", "Clubs/" + club.id + "/chats"},
                 {"values", {{key, chatEntry(key, a.uid)}}}},
                [&, w, key, t0](const Json& r) {
                    {
                        std::lock_guard lock(m);
                        if (r.value("ok", false)) {
                            lat.push_back(ms(Clock::now() - t0));
                            f.ackedKeys.insert(key);
                        } else {
                            ++f.refused;
                        }
                    }
                    --inflight;
                    // Without this stop, a broken connection would fail write after write in a
                    // tight loop.
                    if (r.value("code", "") == "lost") return;  // that connection is gone
                    one(w);
                });
    };
    auto start = Clock::now();
    for (size_t w = 0; w < club.writers.size(); ++w)
        for (int i = 0; i < window; ++i) one(w);
    if (midway) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds / 2));
        // Runs on the calling thread while the writers go on, so the time it takes is added to the
        // round.
        midway();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds / 2));
    } else {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    running = false;
    // The replies use this function's locals by reference, so the writes still open are given up
    // to 30 seconds to finish.
    auto end = Clock::now() + std::chrono::seconds(30);
    while (inflight > 0 && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The elapsed time includes that wait, as the writes finished in it are counted as well.
    double secs = std::chrono::duration<double>(Clock::now() - start).count();
    std::lock_guard lock(m);
    f.acked = static_cast<long>(lat.size());
    f.perSecond = static_cast<double>(f.acked) / secs;
    f.p50 = pct(lat, 0.5);
    f.p99 = pct(lat, 0.99);
    return f;
}

struct FanFigures {
    long delivered = 0, expected = 0;
    double p50 = 0, p99 = 0;
    double ackP50 = 0, ackP99 = 0;  // the write's own answer
    long misordered = 0;            // deliveries repeated or out of commit order
};

// `subs` connections listen to the club's chat; `writes` entries are written
// 20 ms apart; each delivery's delay from the write's send.
// The key of a child event as the server sends it ({"ev":..,"key":"..",..}).
std::string_view eventKey(std::string_view text) {
    // Finds the key by plain search instead of parsing: {"ev":"x","key":"abc"} gives abc. The
    // result points into the given text, and is empty when there is no key.
    constexpr std::string_view tag = "\"key\":\"";
    size_t at = text.find(tag);
    if (at == std::string_view::npos) return {};
    at += tag.size();
    size_t end = text.find('"', at);
    return end == std::string_view::npos ? std::string_view{} : text.substr(at, end - at);
}

FanFigures fanoutRound(Net& n, unsigned short port, Club& club, int subs, int writes) {
    // What one listener heard, in arrival order: filled on its network thread.
    struct Heard {
        std::mutex m;
        std::vector<std::pair<std::string, Clock::time_point>> got;
    };
    std::mutex m;
    std::map<std::string, Clock::time_point> sentAt;
    std::vector<double> acks;
    std::vector<std::shared_ptr<Conn>> listeners;
    // Held by pointer, because the callbacks keep the address of their Heard while this vector
    // grows.
    std::vector<std::unique_ptr<Heard>> heard;
    std::atomic<size_t> deliveries{0};
    const std::string path = "Clubs/" + club.id + "/chats";
    const std::string session = club.writers[0].second.session;
    std::atomic<int> ready{0};
    for (int i = 0; i < subs; ++i) {
        auto c = connect(n, port);
        // The round goes on with the listeners it has; `expected` is worked out from that number,
        // not from subs.
        if (!c) break;
        heard.push_back(std::make_unique<Heard>());
        // Set before "listen" is sent, so no delivery can arrive ahead of it. The key is copied
        // because the text does not outlive the call.
        c->onEventText = [&deliveries, h = heard.back().get()](std::string_view text,
                                                               Clock::time_point at) {
            std::lock_guard lock(h->m);
            h->got.emplace_back(std::string(eventKey(text)), at);
            ++deliveries;
        };
        // Needs no wait: a connection's messages leave in the order they were sent, so the session
        // is in place before "listen".
        c->send({{"op", "resume"}, {"session", session}}, nullptr);
        c->send({{"op", "listen"}, {"path", path}}, [&](const Json&) { ++ready; });
        listeners.push_back(c);
    }
    // Writing starts once the listeners have been answered, or after 60 seconds; a write sent
    // earlier could be missed by a late listener. A refusal counts as an answer here.
    auto end = Clock::now() + std::chrono::seconds(60);
    while (ready < static_cast<int>(listeners.size()) && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto& [w, a] = club.writers[0];
    std::vector<std::string> order;
    for (int i = 0; i < writes; ++i) {
        std::string key = cloud::PushKey::next();
        order.push_back(key);
        {
            // The send time is stored before the write goes out, since the answer's callback looks
            // it up on another thread.
            std::lock_guard lock(m);
            sentAt[key] = Clock::now();
        }
        w->send({{"op", "update"}, {"path", path}, {"values", {{key, chatEntry(key, a.uid)}}}},
                [&, key](const Json&) {
                    auto now = Clock::now();
                    std::lock_guard lock(m);
                    acks.push_back(ms(now - sentAt[key]));
                });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Every listener hears every write: wait for the last deliveries (a
    // bounded while), so that a slow round reads as slow, not as lost.
    const size_t expected = listeners.size() * static_cast<size_t>(writes);
    end = Clock::now() + std::chrono::seconds(30);
    while (deliveries < expected && Clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The figures are already gathered; closing ends the read loops that keep these connections
    // alive.
    for (auto& c : listeners) c->close();
    std::lock_guard lock(m);
    FanFigures f;
    std::vector<double> lat;
    for (auto& h : heard) {
        std::lock_guard hl(h->m);
        // Each write once, in the order written.
        size_t next = 0;
        // next walks forward through the written order. Of A, B, C, hearing A, C steps over B and
        // counts nothing as misordered; the gap shows as 2 of 3 delivered. Hearing A, C, B counts
        // B, as next has passed it. Once a key is not found ahead, next stays at the end and the
        // rest count too: A, A, B gives 2.
        for (auto& [key, at] : h->got) {
            auto it = sentAt.find(key);
            // Skips keys not written in this round, such as entries left in the club by an earlier
            // one.
            if (it == sentAt.end()) continue;
            lat.push_back(ms(at - it->second));
            while (next < order.size() && order[next] != key) ++next;
            if (next == order.size())
                ++f.misordered;  // repeated or early
            else
                ++next;
        }
    }
    f.delivered = static_cast<long>(lat.size());
    f.expected = static_cast<long>(expected);
    f.p50 = pct(lat, 0.5);
    f.p99 = pct(lat, 0.99);
    f.ackP50 = pct(acks, 0.5);
    f.ackP99 = pct(acks, 0.99);
    return f;
}

void printWrites(const char* what, const WriteFigures& f) {
    std::printf(
        "%s: %ld writes acknowledged, %.0f/s, latency p50 %.2f ms, p99 %.2f ms, %ld refused\n",
        what, f.acked, f.perSecond, f.p50, f.p99, f.refused);
}

void printFan(const char* what, const FanFigures& f) {
    std::printf(
        "%s: %ld of %ld deliveries, p50 %.2f ms, p99 %.2f ms (the write answered p50 %.2f ms, "
        "p99 %.2f ms), %ld repeated or out of order\n",
        what, f.delivered, f.expected, f.p50, f.p99, f.ackP50, f.ackP99, f.misordered);
}

// Acknowledged keys not in the store after the restart.
long lostAfter(Net& n, unsigned short port, Club& club, const std::set<std::string>& acked) {
    // Uses a new connection, since the writers' own may have died with the server. The -1 for a
    // failed connection is not zero, so main reports it as a failed run.
    auto c = connect(n, port);
    if (!c) return -1;
    call(*c, {{"op", "resume"}, {"session", club.writers[0].second.session}});
    Json r = call(*c, {{"op", "get"}, {"path", "Clubs/" + club.id + "/chats"}});
    // If the read is refused there is no value, the object is empty and all acknowledged keys
    // count as lost, so a failed check cannot pass as a good one.
    Json stored = r.value("value", Json::object());
    long lost = 0;
    for (const auto& k : acked)
        if (!stored.contains(k)) ++lost;
    return lost;
}

// Malformed, oversized, out-of-order and unknown requests: each answered with
// an error (an oversized one closes its connection), and the server serves on.
int abuseRound(Net& n, unsigned short port) {
    // The number of failed expectations is the result; main turns anything but 0 into exit code 1.
    int failures = 0;
    auto expect = [&](bool ok, const std::string& what) {
        std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
        if (!ok) ++failures;
    };
    auto c = connect(n, port);
    if (!c) return 1;
    std::mutex m;
    std::condition_variable cv;
    std::deque<Json> strays;
    // Raw messages bypass the numbering in send(), so their answers match no pending request and
    // arrive here, on the network thread.
    c->onStray = [&](const Json& j) {
        std::lock_guard lock(m);
        strays.push_back(j);
        cv.notify_all();
    };
    // Waits up to 5 seconds for the next stray answer. After a timeout it returns a null value,
    // which refused() turns down because it is not an object.
    auto stray = [&]() -> Json {
        std::unique_lock lock(m);
        cv.wait_for(lock, std::chrono::seconds(5), [&] { return !strays.empty(); });
        if (strays.empty()) return Json();
        Json j = strays.front();
        strays.pop_front();
        return j;
    };
    // An answer without "ok" does not pass as a refusal, because the default is true. The code
    // must match exactly, the message just has to contain the words.
    auto refused = [](const Json& r, const std::string& code, const std::string& words) {
        return r.is_object() && !r.value("ok", true) && r.value("code", "") == code &&
               r.value("error", "").find(words) != std::string::npos;
    };
    c->sendRaw("this is not json", false);
    expect(refused(stray(), "bad_request", "not valid JSON"), "text that is not JSON");
    c->sendRaw(R"({"op":"get","path":"Clubs"})", false);
    expect(refused(stray(), "bad_request", "id"), "a request without an id");
    c->sendRaw(std::string(1000, '[') + std::string(1000, ']'), false);
    expect(refused(stray(), "bad_request", "deeper"), "JSON nested a thousand deep");
    // The content is valid JSON, so the refusal has to come from the kind of frame.
    c->sendRaw(R"({"id":1})", true);
    expect(refused(stray(), "bad_request", "text frames"), "a binary frame");
    expect(refused(call(*c, {{"op", "nope"}}), "bad_request", "unknown op"), "an unknown op");
    expect(refused(call(*c, {{"op", "get"}, {"path", "Clubs"}, {"colour", "red"}}), "bad_request",
                   "unknown field 'colour'"),
           "an unknown field");
    expect(refused(call(*c, {{"op", "get"}}), "bad_request", "missing field 'path'"),
           "a missing field");
    expect(refused(call(*c, {{"op", "get"}, {"path", 7}}), "bad_request", "must be a string"),
           "a field of the wrong type");
    // This check must stay ahead of the signUp below, which signs the same connection in.
    expect(refused(call(*c, {{"op", "get"}, {"path", "Clubs"}}), "permission_denied", "signed-in"),
           "a read before signing in");
    expect(refused(call(*c, {{"op", "unlisten"}, {"path", "Clubs/x/chats"}}), "invalid",
                   "not listening"),
           "unlisten before listen");
    expect(refused(call(*c, {{"op", "resume"}, {"session", "00"}}), "bad_session", "not valid"),
           "a made-up session");
    Account a = signUp(*c, "abuse-" + cloud::PushKey::next().substr(8, 8));
    // "a/b" lies inside "a", so the two values would set the same place twice.
    expect(refused(call(*c, {{"op", "update"},
                             {"path", "users/" + a.uid},
                             {"values", {{"a", 1}, {"a/b", 2}}}}),
                   "invalid", "overlap"),
           "overlapping paths in one update");
    expect(
        refused(
            call(*c, {{"op", "update"}, {"path", "users/" + a.uid}, {"values", {{"bad.key", 1}}}}),
            "invalid", "key holds"),
        "a key with a dot");
    // This first listen prepares the next check, which expects the second one to be refused.
    call(*c, {{"op", "listen"}, {"path", "users/" + a.uid}});
    expect(refused(call(*c, {{"op", "listen"}, {"path", "users/" + a.uid}}), "invalid",
                   "already listening"),
           "listening twice to one path");
    // Past the size limit the connection goes; the server stays.
    auto big = connect(n, port);
    std::atomic<bool> closed{false};
    // Set before the message goes out, so the close cannot be missed.
    big->onClose = [&] { closed = true; };
    // 300 * 1024 letters make a message of a little over 307,200 bytes.
    big->sendRaw(
        std::string("{\"id\":1,\"op\":\"get\",\"path\":\"") + std::string(300 * 1024, 'a') + "\"}",
        false);
    // Looks every 10 ms, up to 500 times, so for about 5 seconds.
    for (int i = 0; i < 500 && !closed; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    expect(closed, "a message over the size limit closes its connection");
    // Asks on the first connection, which shows that closing the big one did not disturb its
    // neighbours.
    Json ok = call(*c, {{"op", "get"}, {"path", "users/" + a.uid}});
    expect(ok.value("ok", false), "the server still answers afterwards");
    return failures;
}

std::optional<Args> parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        // Takes the next argument and moves i past it. A missing value gives an empty string, on
        // which the number conversions throw; main catches that and prints the usage. Numbers out
        // of range are clamped silently, so --clients 5000 runs with 1000.
        auto v = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (k == "--server")
            a.server = v();
        else if (k == "--db")
            a.db = v();
        else if (k == "--server-threads")
            a.serverThreads = std::clamp(std::stoi(v()), 1, 256);
        else if (k == "--mode")
            a.mode = v();
        else if (k == "--disrupt")
            a.disrupt = v();
        else if (k == "--clients")
            a.clients = std::clamp(std::stoi(v()), 1, 1000);
        else if (k == "--subscribers")
            a.subscribers = std::clamp(std::stoi(v()), 1, 5000);
        else if (k == "--idle")
            a.idle = std::clamp(std::stoi(v()), 0, 15000);
        else if (k == "--seconds")
            a.seconds = std::clamp(std::stod(v()), 0.5, 120.0);
        else if (k == "--threads")
            a.threads = std::clamp(std::stoi(v()), 1, 64);
        else
            return std::nullopt;
    }
    if (a.server.empty() || a.db.empty()) return std::nullopt;
    return a;
}

}  // namespace

// Exits with 2 for bad arguments, 1 when the server does not start or a checked round fails, and 0
// otherwise.
int main(int argc, char** argv) {
    std::optional<Args> parsed;
    try {
        parsed = parse(argc, argv);
    } catch (const std::exception&) {  // a number that is none
    }
    if (!parsed) {
        std::cerr
            << "usage: cloudload --server PATH/tripeaks-cloud --db sqlite:FILE|postgresql://...\n"
               "       [--mode writes|fanout|idle|kill|disrupt|abuse|all] [--clients 64]\n"
               "       [--subscribers 1000] [--idle 10000] [--seconds 5] [--disrupt CMD]\n"
               "       [--threads 4] [--server-threads N]\n";
        return 2;
    }
    Args a = *parsed;
    // A write to a closed connection then returns an error instead of ending the tool. An ignored
    // signal stays ignored across a spawn, so the server starts out with the same setting.
    signal(SIGPIPE, SIG_IGN);
    rlimit r{};
    getrlimit(RLIMIT_NOFILE, &r);
    // Raises the soft limit on open files to the hard one, as 10,000 idle connections need as many
    // sockets here. It comes before the start because the server inherits the limit and needs them
    // too.
    r.rlim_cur = r.rlim_max;
    setrlimit(RLIMIT_NOFILE, &r);

    Server s;
    if (!s.start(a)) {
        std::cerr << "cloudload: the server did not start\n";
        return 1;
    }
    std::printf("server: %s on 127.0.0.1:%u, store %s\n", a.server.c_str(), s.port,
                a.db.rfind("sqlite:", 0) == 0 ? "sqlite" : "postgresql");
    int rc = 0;
    {
        // This scope ends before the server is stopped, so the network threads are joined while it
        // is still up.
        Net n(a.threads);
        bool all = a.mode == "all";
        if (all || a.mode == "writes") {
            Club club = makeClub(n, s.port, a.clients, "w");
            printWrites(("writes, " + std::to_string(a.clients) + " clients").c_str(),
                        writeRound(club, a.seconds, 8));
        }
        if (all || a.mode == "fanout" || a.mode == "idle") {
            // A single writer is enough, because the load of this round lies in the deliveries.
            Club club = makeClub(n, s.port, 1, "f");
            FanFigures f = fanoutRound(n, s.port, club, a.subscribers, a.writesPerSub);
            printFan(("fan-out to " + std::to_string(a.subscribers) + " listeners").c_str(), f);
            // Every listener hears every write once, in commit order.
            if (f.delivered != f.expected || f.misordered != 0) rc = 1;
            if (all || a.mode == "idle") {
                // Measured after the first fan-out, so memory the server took for that round is
                // not charged to the idle connections.
                long before = s.rssKb();
                std::vector<std::shared_ptr<Conn>> idle;
                for (int i = 0; i < a.idle; ++i)
                    if (auto c = connect(n, s.port)) idle.push_back(c);
                // Gives the server half a second to settle before its memory is read again.
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                long after = s.rssKb();
                std::printf(
                    "idle: %zu connections, server memory %ld KB -> %ld KB, %.1f KB per "
                    "connection\n",
                    idle.size(), before, after,
                    idle.empty()
                        ? 0.0
                        : static_cast<double>(after - before) / static_cast<double>(idle.size()));
                // These figures are printed for comparison and do not change the exit code, unlike
                // those of the first fan-out.
                printFan(("fan-out to " + std::to_string(a.subscribers) +
                          " listeners with the idle ones open")
                             .c_str(),
                         fanoutRound(n, s.port, club, a.subscribers, a.writesPerSub));
                Club wc = makeClub(n, s.port, a.clients, "wi");
                printWrites("writes with the idle ones open", writeRound(wc, a.seconds, 8));
                for (auto& c : idle) c->close();
            }
        }
        if (a.mode == "abuse") rc = abuseRound(n, s.port) == 0 ? 0 : 1;
        if (a.mode == "kill") {
            Club club = makeClub(n, s.port, std::min(a.clients, 16), "k");
            Clock::time_point killedAt;
            WriteFigures f = writeRound(club, a.seconds, 4, [&] {
                // stop() returns once the process is gone, so the clock starts at its death and
                // the same port can be asked for again.
                s.stop(SIGKILL);
                killedAt = Clock::now();
                if (!s.start(a, s.port)) std::cerr << "cloudload: restart failed\n";
            });
            // After the restart writeRound still sleeps for half the round, so that half is taken
            // off: with 5 seconds, 2,900 ms since the kill print as 400. The wait for open writes
            // at the end of the round is included.
            std::printf("kill -9 under load: restarted in %.0f ms\n",
                        ms(Clock::now() - killedAt) - a.seconds / 2 * 1000);
            // Runs after the round, so ackedKeys holds keys from both sides of the kill, and they
            // are looked up in the restarted server.
            long lost = lostAfter(n, s.port, club, f.ackedKeys);
            printWrites("writes around the kill", f);
            std::printf("acknowledged writes lost: %ld\n", lost);
            rc = lost == 0 ? 0 : 1;
        }
        if (a.mode == "disrupt") {
            Club club = makeClub(n, s.port, std::min(a.clients, 16), "d");
            WriteFigures f = writeRound(club, a.seconds, 4, [&] {
                std::printf("running: %s\n", a.disrupt.c_str());
                // Flushed so that this line comes out before whatever the command prints.
                std::fflush(stdout);
                if (std::system(a.disrupt.c_str()) != 0)
                    std::cerr << "cloudload: the command failed\n";
            });
            printWrites("writes around the disruption", f);
            long lost = lostAfter(n, s.port, club, f.ackedKeys);
            std::printf("acknowledged writes lost: %ld\n", lost);
            // Refused writes are printed but do not fail the run; an acknowledged write that is
            // missing does.
            rc = lost == 0 ? 0 : 1;
        }
    }
    s.stop(SIGTERM);
    return rc;
}
