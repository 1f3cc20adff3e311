// tripeaks-cloud as processes: two servers on one PostgreSQL database, a
// graceful stop, a kill -9 under load and the clients' return.
#include <signal.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "CloudTestSupport.h"
#include "ServerProcess.h"
#include "cloud/PushKey.h"
#include "cloud/net/WsClient.h"

using cloud::Json;

namespace {

std::unique_ptr<cloud::WsClient> clientOf(const std::string& url) {
    cloud::WsClient::Options o;
    o.url = url;
    return std::make_unique<cloud::WsClient>(o);
}

// Returns the uid, which the tests need to build their "users/<uid>" paths. The token from login
// is what signIn takes, so the three calls must run one after another.
std::string signUp(cloud::Client& c, const std::string& name) {
    await([&](cloud::Done d) { c.registerAccount(name, "secret-" + name, d); });
    auto t = await([&](cloud::Done d) { c.login(name, "secret-" + name, d); });
    auto in = await([&](cloud::Done d) { c.signIn(t.value.value("accessToken", ""), d); });
    EXPECT_TRUE(in.ok()) << (in.error ? in.error->message : "");
    return in.value.value("uid", "");
}

// ServerProcess adds --listen itself, so the same arguments serve for a first start and for a
// restart on a given port.
std::vector<std::string> dbArgs(const std::string& db) {
    return {"--db", db, "--password-cost", "10"};
}

// Declare it before the servers and clients that use it: locals are destroyed in reverse order, so
// the folder is then removed last.
class ScratchDir {
  public:
    ScratchDir() {
        // A writable array, because mkdtemp replaces the X's in place.
        char tmpl[] = "/tmp/cloud-life-XXXXXX";
        path = ::mkdtemp(tmpl);
    }
    ~ScratchDir() { std::filesystem::remove_all(path); }
    std::string path;
};

TEST(CloudServers, AListenerOnOneServerHearsAWriteMadeThroughAnother) {
    if (testPostgresUrl().empty())
        GTEST_SKIP() << "no PostgreSQL here: set TRIPEAKS_TEST_PG (scripts/test.sh starts one)";
    // name is declared first because createTestDatabase fills it in while db is being initialised.
    std::string name, db = createTestDatabase(name);
    {
        // The inner block ends the clients and both servers before the database is dropped below.
        ServerProcess a(TRIPEAKS_CLOUD_BINARY, dbArgs(db)), b(TRIPEAKS_CLOUD_BINARY, dbArgs(db));
        ASSERT_TRUE(a.running() && b.running()) << a.errors() << b.errors();
        auto writer = clientOf(a.url());
        auto reader = clientOf(b.url());
        std::string wid = signUp(*writer, "writer"), rid = signUp(*reader, "reader");
        std::string club = cloud::PushKey::next(), chat = cloud::PushKey::next();
        Recorder rec;
        // Waiting for listen to be answered first makes sure the later entry arrives as an event
        // of a listener already in place.
        ASSERT_TRUE(await([&](cloud::Done d) {
                        reader->listen("Clubs/" + club + "/chats", rec.listener(), d);
                    }).ok());
        auto w = await([&](cloud::Done d) {
            // One update carries the club's info, the membership and the chat entry; keys such as
            // "members/" + wid are paths below the club.
            writer->update(
                "Clubs/" + club,
                {{"infos", {{"clubId", club}, {"clubName", "Listeners"}}},
                 {"members/" + wid, {{"userId", wid}}},
                 {"chats/" + chat, {{"chatId", chat}, {"userId", wid}, {"chatType", "join"}}}},
                std::nullopt, d);
        });
        ASSERT_TRUE(w.ok()) << w.error->message;
        auto evs = rec.waitFor(1);
        ASSERT_EQ(evs.size(), 1u);
        EXPECT_EQ(evs[0].key, chat);
        EXPECT_EQ(evs[0].kind, cloud::ChildEventKind::Added);
        // A second delivery of the same entry would come late, so give it time to show before
        // counting again.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(rec.now().size(), 1u);  // once
    }
    dropTestDatabase(name);
}

// SIGTERM: every write the server took is committed and answered first.
TEST(CloudServers, SigtermFinishesTheWritesItTook) {
    ScratchDir dir;
    std::string db = "sqlite:" + dir.path + "/cloud.db";
    std::string uid;
    std::set<int> acked;
    {
        ServerProcess s(TRIPEAKS_CLOUD_BINARY, dbArgs(db));
        ASSERT_TRUE(s.running()) << s.errors();
        auto c = clientOf(s.url());
        uid = signUp(*c, "player");
        std::mutex m;
        // The callbacks hold m and answered by reference, and both are destroyed before the
        // client. The block therefore waits for all n answers, failed ones included, before it
        // ends.
        std::atomic<int> answered{0};
        const int n = 300;
        // The updates are sent without waiting for one another, so that many can be under way when
        // the signal comes.
        for (int i = 0; i < n; ++i)
            c->update("users/" + uid + "/w", {{std::to_string(i), i}}, std::nullopt,
                      [&, i](cloud::Result r) {
                          if (r.ok()) {
                              std::lock_guard lock(m);
                              acked.insert(i);
                          }
                          ++answered;
                      });
        while (acked.size() < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // At least 20 writes are acknowledged by now. A status of 0 means an orderly exit; death
        // by a signal or the forced kill would give -1.
        EXPECT_EQ(s.stop(SIGTERM), 0) << s.errors();
        while (answered < n) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A new process on the same file can only return what the first one stored.
    ServerProcess again(TRIPEAKS_CLOUD_BINARY, dbArgs(db));
    ASSERT_TRUE(again.running());
    auto c = clientOf(again.url());
    auto t = await([&](cloud::Done d) { c->login("player", "secret-player", d); });
    ASSERT_TRUE(await([&](cloud::Done d) { c->signIn(t.value["accessToken"], d); }).ok());
    Json stored = await([&](cloud::Done d) { c->get("users/" + uid + "/w", d); }).value;
    // Only acknowledged writes are checked; one that failed towards the client may or may not have
    // been stored.
    for (int i : acked) EXPECT_TRUE(stored.contains(std::to_string(i))) << i;
}

// Polls `done` until it holds; false after `seconds` (a guard against a hang,
// far above what a loaded machine needs).
bool eventually(const std::function<bool()>& done, int seconds = 120) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// kill -9 in the middle of writing: nothing acknowledged is lost; the client
// comes back on its own, signs in again and its listener hears each entry once.
TEST(CloudServers, KillNineLosesNoAcknowledgedWriteAndClientsComeBack) {
    ScratchDir dir;
    std::string db = "sqlite:" + dir.path + "/cloud.db";
    // Held by pointer so that the server can be replaced while the client lives on.
    auto s = std::make_unique<ServerProcess>(TRIPEAKS_CLOUD_BINARY, dbArgs(db));
    ASSERT_TRUE(s->running()) << s->errors();
    const unsigned short port = s->port();
    auto c = clientOf(s->url());
    std::atomic<int> statusDown{0};
    c->onStatus([&](bool on) {
        if (!on) ++statusDown;
    });
    std::string uid = signUp(*c, "player");
    Recorder rec;
    // The listener is in place before the first write, so each entry should reach it as Added.
    ASSERT_TRUE(
        await([&](cloud::Done d) { c->listen("users/" + uid + "/w", rec.listener(), d); }).ok());
    std::mutex m;
    std::set<std::string> acked;
    std::atomic<int> sent{0}, answered{0};
    std::atomic<bool> writing{true};
    auto ackedCount = [&] {
        std::lock_guard lock(m);
        return acked.size();
    };
    std::thread writer([&] {
        // The bound keeps keys between k100000 and k199999, all of the same length, and ends the
        // loop even if writing is never cleared.
        for (int i = 0; writing && i < 100000; ++i) {
            std::string key = "k" + std::to_string(100000 + i);
            // Counted before the call, so answered cannot overtake sent even when the answer comes
            // at once.
            ++sent;
            c->update("users/" + uid + "/w", {{key, i}}, std::nullopt, [&, key](cloud::Result r) {
                if (r.ok()) {
                    std::lock_guard lock(m);
                    acked.insert(key);
                }
                ++answered;
            });
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    // Results are kept in bools until the writer is joined: an ASSERT returning earlier would
    // destroy a joinable std::thread, which ends the whole test program.
    const bool wrote = eventually([&] { return ackedCount() >= 200; });
    s->stop(SIGKILL);
    // The client keeps its URL, so the new server must take the same port. stop() has already
    // waited for the old process to be gone.
    s = std::make_unique<ServerProcess>(TRIPEAKS_CLOUD_BINARY, dbArgs(db), port);
    const bool restarted = s->running();
    // Writes go through again once the client is back.
    const size_t before = ackedCount();
    // Counted from after the restart: with 230 acknowledged by then, it takes 281 to pass.
    const bool cameBack = restarted && eventually([&] { return ackedCount() > before + 50; });
    writing = false;
    writer.join();
    // Every write is answered before the read: a read does not wait for the
    // writes still queued ahead of it, so it would miss those acknowledged later.
    const bool allAnswered = eventually([&] { return answered == sent; });
    ASSERT_TRUE(wrote);
    ASSERT_TRUE(restarted) << s->errors();
    ASSERT_TRUE(cameBack);
    ASSERT_TRUE(allAnswered) << answered << " of " << sent << " writes answered";
    EXPECT_GE(statusDown.load(), 1);
    auto read = await([&](cloud::Done d) { c->get("users/" + uid + "/w", d); });
    ASSERT_TRUE(read.ok()) << read.error->message;
    const Json& stored = read.value;
    std::lock_guard lock(m);
    for (const std::string& k : acked) EXPECT_TRUE(stored.contains(k)) << k;
    // Every stored entry reached the listener once, across the restart.
    std::map<std::string, int> added;
    // Waits for as many events as there are stored entries, which may include writes that were
    // stored but never acknowledged. A key missing from the map reads as 0, so the check below
    // catches both lost and repeated events.
    for (auto& e : rec.waitFor(stored.size()))
        if (e.kind == cloud::ChildEventKind::Added) ++added[e.key];
    for (auto it = stored.begin(); it != stored.end(); ++it)
        EXPECT_EQ(added[it.key()], 1) << it.key();
}

}  // namespace

namespace {

// --tls-cert/--tls-key: the server speaks wss:// only, and a client that
// trusts the certificate reads and writes through it.
TEST(CloudServers, TlsServesWssToAClientThatTrustsItsCertificate) {
    ScratchDir dir;
    const std::string cert = dir.path + "/cert.pem", key = dir.path + "/key.pem";
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost"
        " -addext subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl command to make a certificate";
    auto args = dbArgs("sqlite:" + dir.path + "/cloud.db");
    args.insert(args.end(), {"--tls-cert", cert, "--tls-key", key});
    ServerProcess s(TRIPEAKS_CLOUD_BINARY, args);
    ASSERT_TRUE(s.running()) << s.errors();
    cloud::WsClient::Options o;
    o.url = "wss://127.0.0.1:" + std::to_string(s.port());
    // The certificate is self-signed, so it serves as its own authority.
    o.caFile = cert;
    cloud::WsClient secure(o);
    std::string uid = signUp(secure, "player");
    ASSERT_FALSE(uid.empty());
    EXPECT_TRUE(await([&](cloud::Done d) {
                    secure.update("users/" + uid, {{"x", 1}}, std::nullopt, d);
                }).ok());
    // Plain ws:// gets nowhere.
    cloud::WsClient::Options plain;
    plain.url = "ws://127.0.0.1:" + std::to_string(s.port());
    // A short limit, so a connection that never gets an answer fails after about a second.
    plain.requestSeconds = 1;
    cloud::WsClient clear(plain);
    // This account was registered over TLS above, so the name and password are right and cannot be
    // the cause of the failure.
    auto r = await([&](cloud::Done d) { clear.login("player", "secret-player", d); });
    EXPECT_FALSE(r.ok());
}

}  // namespace
