// The embedded cloud database (SQLite in a scratch folder): a club's
// multi-path update and the club browser's query, as the game runs them.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <future>

#include "cloud/Database.h"
#include "cloud/LocalClient.h"
#include "cloud/PushKey.h"
#include "cloud/sqlite/SqliteStore.h"

namespace {

using cloud::Json;

// Times writes, a query and a read against an in-process database through its asynchronous client.
// Embedded sets up the store, the database and a signed-in client, and createClub fills it with
// clubs. Most calls go through wait, which turns a callback into a blocking call by having the
// callback fulfil a promise, so one operation ends before the next begins. The chat benchmark
// instead sends a whole batch without waiting and blocks once, until the last callback has run.
cloud::Result wait(const std::function<void(cloud::Done)>& call) {
    std::promise<cloud::Result> p;
    auto f = p.get_future();
    // The callback refers to the local promise, which is still there when it runs because this
    // function does not return before f.get() has the result.
    call([&p](cloud::Result r) { p.set_value(std::move(r)); });
    return f.get();
}

struct Embedded {
    std::string dir;
    std::shared_ptr<cloud::Database> db;
    std::unique_ptr<cloud::LocalClient> client;
    std::string uid;
    Embedded() {
        char tmpl[] = "/tmp/cloud-bench-XXXXXX";
        dir = ::mkdtemp(tmpl);
        cloud::Database::Options o;
        // 1 << 10 is 1024. The time and memory scrypt takes grow with N, so this sets the cost of
        // the password steps in the constructor, which runs before any timed loop.
        o.identity.scryptN = 1 << 10;
        db = std::make_shared<cloud::Database>(std::make_shared<cloud::SqliteStore>(dir + "/c.db"),
                                               o);
        client = std::make_unique<cloud::LocalClient>(db);
        // The order matters: the login needs the account, signIn needs the access token the login
        // returns, and uid comes from the result of signIn. Each step is waited for before the
        // next starts.
        wait([&](cloud::Done d) { client->registerAccount("bench", "secret-bench", d); });
        auto t = wait([&](cloud::Done d) { client->login("bench", "secret-bench", d); });
        uid = wait([&](cloud::Done d) { client->signIn(t.value["accessToken"], d); }).value["uid"];
    }
    ~Embedded() {
        // The client goes first, then the database is shut down, and only then is the folder
        // holding its file deleted.
        client.reset();
        db->shutdown();
        std::filesystem::remove_all(dir);
    }
    // A club made as the game's creation writes it: infos, member, join entry.
    std::string createClub(int scores) {
        // The club's name uses the id from its 13th character on; substr would throw for an id
        // shorter than 12.
        std::string id = cloud::PushKey::next(), chat = cloud::PushKey::next();
        Json values = {{"infos",
                        {{"clubId", id},
                         {"clubName", "Club " + id.substr(12)},
                         {"emblem", 2},
                         {"motto", "hi"},
                         {"minLvl", 0},
                         {"type", 0},
                         {"region", 3},
                         {"scores", scores},
                         {"helps", 0},
                         {"members", 1}}},
                       {"members/" + uid,
                        {{"userId", uid},
                         {"userName", "Guest"},
                         {"icon", 0},
                         {"level", scores},
                         {"help", 0},
                         {"leader", 1}}},
                       {"chats/" + chat,
                        {{"chatId", chat},
                         {"userId", uid},
                         {"userName", "Guest"},
                         {"chatType", "join"},
                         {"requestLifeNum", 0}}}};
        auto r =
            wait([&](cloud::Done d) { client->update("Clubs/" + id, values, std::nullopt, d); });
        // A failed write ends the process, so no figures come from a club that was not stored.
        if (!r.ok()) std::abort();
        return id;
    }
};

void BM_CreateClubUpdate(benchmark::State& state) {
    Embedded e;
    int n = 0;
    // Scores run from 10 to 999 and start again: n = 0 gives 10, n = 989 gives 999 and n = 990
    // gives 10.
    for (auto _ : state) e.createClub(10 + (n++ % 990));
}
BENCHMARK(BM_CreateClubUpdate)->Unit(benchmark::kMicrosecond);

void BM_SearchClubsQuery(benchmark::State& state) {
    Embedded e;
    // With 1000 clubs the last ten repeat the scores 10 to 19, so each of those scores belongs to
    // two clubs.
    for (int i = 0; i < state.range(0); ++i) e.createClub(10 + i % 990);
    int start = 10;
    for (auto _ : state) {
        cloud::Query q{"Clubs", "infos/scores", Json(start), std::nullopt, 10};
        auto r = wait([&](cloud::Done d) { e.client->query(q, d); });
        benchmark::DoNotOptimize(r.value.size());
        // Moves the starting score about so that passes in a row ask different questions: 10, 80,
        // 570, 400, 110. The result stays between 10 and 909, within the scores stored above.
        start = 10 + (start * 7) % 900;
    }
}
BENCHMARK(BM_SearchClubsQuery)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ReadClub(benchmark::State& state) {
    Embedded e;
    std::string id = e.createClub(50);
    for (auto _ : state) {
        auto r = wait([&](cloud::Done d) { e.client->get("Clubs/" + id, d); });
        benchmark::DoNotOptimize(r.value.size());
    }
}
BENCHMARK(BM_ReadClub)->Unit(benchmark::kMicrosecond);

// Chat entries from many members at once: the writer commits them in
// batches, so this is the database's capacity for writes, sync included.
void BM_ChatEntriesAtOnce(benchmark::State& state) {
    Embedded e;
    const std::string club = e.createClub(50);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Both are new for each pass: left counts the callbacks still to come, and the one that
        // brings it to zero fulfils the promise.
        std::promise<void> all;
        std::atomic<int> left{n};
        for (int i = 0; i < n; ++i) {
            std::string key = cloud::PushKey::next();
            Json entry = {{"chatId", key},
                          {"userId", e.uid},
                          {"userName", "Guest"},
                          {"chatType", "request"},
                          {"requestLifeNum", 0}};
            e.client->update("Clubs/" + club + "/chats", {{key, entry}}, std::nullopt,
                             [&](cloud::Result r) {
                                 if (!r.ok()) std::abort();
                                 if (--left == 0) all.set_value();
                             });
        }
        // The callbacks refer to left and all, so the pass must not end before the last of them
        // has counted down.
        all.get_future().wait();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
// Measured by the wall clock, because the benchmark's own thread spends much of a pass blocked,
// which its CPU time would not show.
BENCHMARK(BM_ChatEntriesAtOnce)->Arg(512)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
