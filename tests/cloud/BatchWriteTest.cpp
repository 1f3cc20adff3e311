// The writer's batches: updates queued together commit in one transaction,
// each seeing the earlier ones, and one that fails alone fails alone.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <pqxx/pqxx>

#include "CloudTestSupport.h"
#include "ServerProcess.h"
#include "cloud/BatchTxn.h"
#include "cloud/Database.h"
#include "cloud/JsonTree.h"
#include "cloud/postgres/PostgresStore.h"
#include "cloud/sqlite/SqliteStore.h"

using cloud::Json;

namespace {

// Fails the transaction's write of one path, as a store refusing it would.
class RefusingTxn : public cloud::WriteTxn {
  public:
    // `t` is kept by reference and has to outlive this object; GatedStore builds one inside each
    // transaction.
    RefusingTxn(cloud::WriteTxn& t, const std::string& refused) : t_(t), refused_(refused) {}
    Json get(std::string_view p) override { return t_.get(p); }
    std::vector<Json> getMany(const std::vector<std::string>& paths) override {
        return t_.getMany(paths);
    }
    void replace(std::string_view p, const Json& v) override {
        // Thrown before the real transaction is touched. Paths the same update wrote earlier are
        // already in it, so whoever runs the batch has to undo them.
        if (p == refused_) throw cloud::StoreError("refused: " + refused_, false);
        t_.replace(p, v);
    }
    void setIndex(const cloud::IndexSpec& i, std::string_view k, const Json& v) override {
        t_.setIndex(i, k, v);
    }
    void clearIndex(const cloud::IndexSpec& i) override { t_.clearIndex(i); }
    uint64_t lastSeq() override { return t_.lastSeq(); }
    void appendLog(uint64_t seq, const std::vector<cloud::Write>& w) override {
        t_.appendLog(seq, w);
    }

  private:
    cloud::WriteTxn& t_;
    std::string refused_;
};

// A store whose writer can be held at the door, so that updates queue behind
// it and form one batch; it counts the transactions it runs.
class GatedStore : public cloud::Store {
  public:
    explicit GatedStore(std::shared_ptr<cloud::Store> s) : s_(std::move(s)) {}

    // Call it before queueing the update that is to be stopped, or the writer may already be
    // through the door.
    void hold() {
        std::lock_guard lock(m_);
        held_ = true;
    }
    // Waits until the writer stands at the door.
    void waitForWriter() {
        std::unique_lock lock(m_);
        // The time limit keeps a writer that never arrives from hanging the run here.
        cv_.wait_for(lock, std::chrono::seconds(10), [&] { return waiting_; });
    }
    void release() {
        {
            std::lock_guard lock(m_);
            held_ = false;
        }
        // Notified after the lock is dropped, so the woken writer does not run straight into it.
        cv_.notify_all();
    }
    int transactions() {
        std::lock_guard lock(m_);
        return transactions_;
    }
    // Read without the lock when a transaction starts, so change it only while no write is under
    // way. The tests set it before a batch and clear it once the batch has been answered.
    std::string refused;

    // Only write() stops at the door. Reads, pruning, accounts and tokens go straight to the inner
    // store, even while it is held.
    std::unique_ptr<cloud::ReadTxn> beginRead() override { return s_->beginRead(); }
    void write(const std::function<void(cloud::WriteTxn&)>& body) override {
        {
            std::unique_lock lock(m_);
            // Set under the lock and announced before the wait, so waitForWriter() sees the writer
            // whether it began waiting earlier or later.
            waiting_ = true;
            cv_.notify_all();
            cv_.wait(lock, [&] { return !held_; });
            waiting_ = false;
            // Counts calls of write(), whether or not they commit; a commit the inner store
            // repeats by itself would not show here.
            ++transactions_;
        }
        // Runs with the lock released, so hold(), release() and transactions() do not have to wait
        // for the database.
        s_->write([&](cloud::WriteTxn& t) {
            RefusingTxn r(t, refused);
            body(r);
        });
    }
    void pruneLog(uint64_t seq) override { s_->pruneLog(seq); }
    std::optional<cloud::Account> findAccount(const std::string& n) override {
        return s_->findAccount(n);
    }
    bool createAccount(const cloud::Account& a) override { return s_->createAccount(a); }
    void setFailures(const std::string& n, int f, int64_t l) override { s_->setFailures(n, f, l); }
    void putToken(const std::string& k, const std::string& h, const std::string& u,
                  int64_t e) override {
        s_->putToken(k, h, u, e);
    }
    std::optional<std::string> useToken(const std::string& k, const std::string& h,
                                        int64_t now) override {
        return s_->useToken(k, h, now);
    }
    void deleteToken(const std::string& k, const std::string& h) override { s_->deleteToken(k, h); }

  private:
    std::shared_ptr<cloud::Store> s_;
    std::mutex m_;
    std::condition_variable cv_;
    // held_ is the closed door; waiting_ says that a writer has come to it and not yet gone
    // through.
    bool held_ = false, waiting_ = false;
    int transactions_ = 0;
};

// Turns what a listener hears into short texts in order of arrival, such as "snapshot of 0" or
// "child_added k1", so that a test can compare the whole history at once. The callbacks and the
// waiting test may be on different threads, hence the lock around seen_.
class Events : public cloud::Subscriber {
  public:
    // Joining is asynchronous: what a listener hears begins with its snapshot.
    void onSnapshot(const Json& children) override {
        std::lock_guard lock(m_);
        seen_.push_back("snapshot of " + std::to_string(children.size()));
        cv_.notify_all();
    }
    void onEvent(const cloud::ChildEvent& ev) override {
        std::lock_guard lock(m_);
        seen_.push_back(std::string(cloud::kindName(ev.kind)) + " " + ev.key);
        cv_.notify_all();
    }
    void onError(const cloud::Error& e) override {
        std::lock_guard lock(m_);
        seen_.push_back("error " + e.message);
        cv_.notify_all();
    }
    // Returns everything heard so far, not just n entries, so an extra event spoils the comparison
    // as a missing one does. After ten seconds it returns what there is.
    std::vector<std::string> waitFor(size_t n) {
        std::unique_lock lock(m_);
        cv_.wait_for(lock, std::chrono::seconds(10), [&] { return seen_.size() >= n; });
        return seen_;
    }

  private:
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<std::string> seen_;
};

// The key is repeated inside as chatId, and requestLifeNum starts at 0, the value the first help
// in the tests expects to find.
Json chat(const std::string& key, const std::string& uid) {
    return {{"chatId", key}, {"userId", uid}, {"chatType", "request"}, {"requestLifeNum", 0}};
}

// Each test runs once on each store. The Database under test writes through a GatedStore, which
// lets a test decide which updates share a batch.
class BatchWrite : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        std::shared_ptr<cloud::Store> inner;
        if (GetParam() == "postgres") {
            if (testPostgresUrl().empty())
                GTEST_SKIP() << "no PostgreSQL here: set TRIPEAKS_TEST_PG (scripts/test.sh "
                                "starts one)";
            inner = std::make_shared<cloud::PostgresStore>(createTestDatabase(pgName_));
        } else {
            char tmpl[] = "/tmp/cloud-batch-XXXXXX";
            // mkdtemp writes the final name over the X's, so the template must be a writable
            // array.
            dir_ = ::mkdtemp(tmpl);
            inner = std::make_shared<cloud::SqliteStore>(dir_ + "/c.db");
        }
        store_ = std::make_shared<GatedStore>(inner);
        db_ = std::make_shared<cloud::Database>(store_);
    }
    void TearDown() override {
        // TearDown also runs after a skip in SetUp, when db_ is null and no folder exists, hence
        // the checks. The order matters: the Database stops and both stores are released before
        // the files go, and PostgreSQL refuses to drop a database that still has connections.
        if (db_) db_->shutdown();
        db_.reset();
        store_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
        if (!pgName_.empty()) dropTestDatabase(pgName_);
    }

    // The arguments of one update, with the paths in `values` and `condition` relative to `base`.
    struct Call {
        std::string uid, base;
        Json values;
        std::optional<cloud::Condition> condition = std::nullopt;
    };
    // Runs `calls` as one batch behind a held first update; their answers in order.
    std::vector<cloud::Result> oneBatch(const std::vector<Call>& calls) {
        // The first update brings the writer to the door and keeps it there. All calls are queued
        // meanwhile, so they are waiting together when it comes back: one transaction for the
        // first update and one for the rest.
        store_->hold();
        std::promise<cloud::Result> first;
        db_->update({"u0"}, "users/u0", {{"n", 1}}, std::nullopt,
                    [&](cloud::Result r) { first.set_value(std::move(r)); });
        store_->waitForWriter();
        // Sized before any callback is made and not resized later, because the callbacks hold a
        // reference to the vector and write to their own index.
        std::vector<std::promise<cloud::Result>> answers(calls.size());
        for (size_t i = 0; i < calls.size(); ++i)
            db_->update({calls[i].uid}, calls[i].base, calls[i].values, calls[i].condition,
                        [&answers, i](cloud::Result r) { answers[i].set_value(std::move(r)); });
        store_->release();
        EXPECT_TRUE(first.get_future().get().ok());
        std::vector<cloud::Result> out;
        // Waiting for every answer also makes sure that no callback is left holding a reference to
        // these locals.
        for (auto& a : answers) out.push_back(a.get_future().get());
        return out;
    }
    // Reads as u1, who has joined club c in both tests that use this.
    Json read(const std::string& path) {
        return await([&](cloud::Done d) { db_->get({"u1"}, path, d); }).value;
    }

    std::string dir_, pgName_;
    std::shared_ptr<GatedStore> store_;
    std::shared_ptr<cloud::Database> db_;
};

TEST_P(BatchWrite, UpdatesOfOneBatchSeeTheEarlierOnes) {
    auto events = std::make_shared<Events>();
    cloud::Error err;
    ASSERT_NE(db_->subscribe({"u1"}, "Clubs/c/chats", events, err), 0u) << err.message;
    // The snapshot has to arrive before anything is written, or a chat could be counted in it
    // instead of being heard as an event.
    ASSERT_EQ(events->waitFor(1), std::vector<std::string>{"snapshot of 0"});
    const cloud::Condition scoresAre1{"infos/scores", 1};
    const cloud::Condition livesAre0{"chats/k1/requestLifeNum", 0};
    // Counting from 0: call 2 comes before u2 joins in call 5 and is refused. Call 3 finds scores
    // at 1 and makes it 2, so call 4, with the same condition, fails. Call 6 finds k1 with 0 lives
    // and makes it 1; call 7 has no condition, so only the rule on helpers can stop it.
    auto r = oneBatch({
        {"u1",
         "Clubs/c",
         {{"members/u1", {{"userId", "u1"}}},
          {"infos", {{"clubId", "c"}, {"clubName", "A"}, {"scores", 1}}}}},
        // A member only through the update just before.
        {"u1", "Clubs/c/chats", {{"k1", chat("k1", "u1")}}},
        {"u2", "Clubs/c/chats", {{"k2", chat("k2", "u2")}}},
        {"u1", "Clubs/c", {{"infos/scores", 2}}, scoresAre1},
        {"u1", "Clubs/c", {{"infos/scores", 3}}, scoresAre1},
        {"u2", "Clubs/c", {{"members/u2", {{"userId", "u2"}}}}},
        {"u2", "Clubs/c", {{"chats/k1/requestLifeNum", 1}, {"helpers/k1/u2", true}}, livesAre0},
        {"u2", "Clubs/c", {{"chats/k1/requestLifeNum", 2}, {"helpers/k1/u2", true}}},
    });
    ASSERT_EQ(r.size(), 8u);
    EXPECT_TRUE(r[0].ok()) << r[0].error->message;
    EXPECT_TRUE(r[1].ok()) << r[1].error->message;
    ASSERT_FALSE(r[2].ok());
    EXPECT_EQ(r[2].error->code, "permission_denied");
    EXPECT_TRUE(r[3].ok()) << r[3].error->message;
    ASSERT_FALSE(r[4].ok());
    EXPECT_EQ(r[4].error->code, "condition_failed");
    // A failed condition answers with the value it found: the 2 that call 3 wrote in this same,
    // still uncommitted, batch.
    EXPECT_EQ(r[4].value, Json(2));
    EXPECT_TRUE(r[5].ok()) << r[5].error->message;
    EXPECT_TRUE(r[6].ok()) << r[6].error->message;
    ASSERT_FALSE(r[7].ok());
    EXPECT_EQ(r[7].error->code, "permission_denied");  // a second help by the same member
    EXPECT_EQ(store_->transactions(), 2);              // the held update, then the rest at once
    EXPECT_EQ(read("Clubs/c/infos/scores"), Json(2));
    EXPECT_EQ(read("Clubs/c/chats/k1/requestLifeNum"), Json(1));
    EXPECT_TRUE(read("Clubs/c/chats/k2").is_null());
    // Adding and changing k1 are heard as two events although one transaction held both, and the
    // refused k2 is not heard at all.
    EXPECT_EQ(events->waitFor(3),
              (std::vector<std::string>{"snapshot of 0", "child_added k1", "child_changed k1"}));
}

TEST_P(BatchWrite, AnUpdateThatFailsAloneLeavesTheRestOfItsBatch) {
    // u1 joins in an update of its own first, so that membership is settled and the store's
    // refusal is the only thing that can fail in the batch.
    ASSERT_TRUE(
        await([&](cloud::Done d) {
            db_->update({"u1"}, "Clubs/c", {{"members/u1", {{"userId", "u1"}}}}, std::nullopt, d);
        }).ok());
    auto events = std::make_shared<Events>();
    cloud::Error err;
    ASSERT_NE(db_->subscribe({"u1"}, "Clubs/c/chats", events, err), 0u) << err.message;
    ASSERT_EQ(events->waitFor(1), std::vector<std::string>{"snapshot of 0"});
    store_->refused = "Clubs/c/chats/bad2";
    auto r = oneBatch({
        {"u1", "Clubs/c/chats", {{"good1", chat("good1", "u1")}}},
        // Its first path is written before the second one fails.
        {"u1", "Clubs/c/chats", {{"bad", chat("bad", "u1")}, {"bad2", chat("bad2", "u1")}}},
        {"u1", "Clubs/c/chats", {{"good2", chat("good2", "u1")}}},
    });
    ASSERT_EQ(r.size(), 3u);
    EXPECT_TRUE(r[0].ok());
    ASSERT_FALSE(r[1].ok());
    // The store's exception reaches the caller as an answer with its text kept, and does not break
    // off the writer.
    EXPECT_EQ(r[1].error->code, "unavailable");
    EXPECT_NE(r[1].error->message.find("refused: Clubs/c/chats/bad2"), std::string::npos);
    EXPECT_TRUE(r[2].ok());
    Json chats = read("Clubs/c/chats");
    EXPECT_TRUE(chats.contains("good1"));
    EXPECT_TRUE(chats.contains("good2"));
    EXPECT_FALSE(chats.contains("bad"));  // none of its paths stayed
    // Each committed entry is heard once, in order, and nothing of the failed one.
    store_->refused.clear();
    // A marker: events come in order, so hearing "last" in fourth place proves that nothing of the
    // failed update was heard before it.
    ASSERT_TRUE(
        await([&](cloud::Done d) {
            db_->update({"u1"}, "Clubs/c/chats", {{"last", chat("last", "u1")}}, std::nullopt, d);
        }).ok());
    EXPECT_EQ(events->waitFor(4),
              (std::vector<std::string>{"snapshot of 0", "child_added good1", "child_added good2",
                                        "child_added last"}));
}

TEST_P(BatchWrite, ReadingManyNodesAtOnceReadsWhatOneByOneReads) {
    // Written straight to the store, past the Database and its permissions. In byte order '-'
    // comes just before '/' and '0' just after it, so a range read of what lies below "a" has to
    // leave out both neighbours.
    store_->write([](cloud::WriteTxn& t) {
        t.replace("a/b", {{"c", 1}, {"d", {{"e", "x"}}}});
        t.replace("a/l", 5);
        t.replace("a-b", "beside");  // sorts between "a" and "a/"
        t.replace("a0", "after");
    });
    store_->write([](cloud::WriteTxn& t) {
        // Nodes that contain one another, a leaf, a path below a leaf, a missing one and the root,
        // in no sorted order: the answers have to come back in the order asked.
        const std::vector<std::string> paths = {"a",     "a/b", "a/b/d", "a/l",  "a/none",
                                                "a/l/x", "",    "a-b",   "a/b/c"};
        std::vector<Json> many = t.getMany(paths);
        ASSERT_EQ(many.size(), paths.size());
        for (size_t i = 0; i < paths.size(); ++i)
            EXPECT_EQ(many[i], t.get(paths[i])) << "at '" << paths[i] << "'";
        // Spelled out in full, because the loop above would not notice get() and getMany() being
        // wrong in the same way.
        EXPECT_EQ(many[0], Json({{"b", {{"c", 1}, {"d", {{"e", "x"}}}}}, {"l", 5}}));
    });
}

INSTANTIATE_TEST_SUITE_P(Stores, BatchWrite, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

// The tree as a plain JSON value: what any store's transaction holds.
class TreeTxn : public cloud::WriteTxn {
  public:
    Json root;
    Json get(std::string_view p) override { return cloud::tree::at(root, p); }
    // An empty path stands for the whole tree, which is replaced here directly instead of through
    // setAt.
    void replace(std::string_view p, const Json& v) override {
        if (p.empty())
            root = v;
        else
            cloud::tree::setAt(root, p, v);
    }
    // Indexes and the log play no part in comparing nodes, so these calls are accepted and
    // dropped.
    void setIndex(const cloud::IndexSpec&, std::string_view, const Json&) override {}
    void clearIndex(const cloud::IndexSpec&) override {}
    uint64_t lastSeq() override { return 0; }
    void appendLog(uint64_t, const std::vector<cloud::Write>&) override {}
};

TEST(BatchTxn, CachedNodesFollowEveryWriteAboveBelowAndBeside) {
    TreeTxn tree;
    tree.root = {{"a", {{"b", {{"c", 1}, {"d", 2}}}, {"x", "leaf"}}}, {"z", 9}};
    // Keeps working on `tree` itself: the comparison below holds only if each write reaches it at
    // once and not at some later flush.
    cloud::BatchTxn txn(tree);
    const std::vector<std::string> probes = {"",    "a",     "a/b",  "a/b/c", "a/b/c/e",
                                             "a/x", "a/x/y", "a/bb", "z",     "q"};
    // Loaded before the first write, so a cached node that a later write fails to refresh shows up
    // as a difference. Missing paths such as "q" are among them, as the cache may remember an
    // absence too.
    txn.prefetch(probes);
    // The writes build on one another. Writing "a/b" leaves only c in it, which is why deleting
    // "a/b/d" afterwards finds nothing, and the last entry replaces the whole tree.
    const std::vector<std::pair<std::string, Json>> writes = {
        {"a/b/c", 5},                       // below cached nodes
        {"a/x/y", {{"k", true}}},           // through a leaf: it becomes a node
        {"a/b", {{"c", {{"e", "deep"}}}}},  // above cached nodes
        {"a/bb", 1},                        // a sibling whose name starts alike
        {"a/b/d", nullptr},                 // deleting what is not there
        {"a/b/c/e", nullptr},               // the last leaf of a node goes
        {"q", {{"r", 1}}},
        {"a", nullptr},
        {"", {{"n", 1}}},
    };
    for (const auto& [path, value] : writes) {
        txn.replace(path, value);
        // All ten paths are compared after each of the nine writes, so the message names the write
        // that left a stale node.
        for (const std::string& p : probes)
            EXPECT_EQ(txn.get(p), tree.get(p)) << "at '" << p << "' after writing '" << path << "'";
    }
}

}  // namespace

// The connection breaks while a batch commits, after the commit landed or
// before it did: either way the update is applied once, under one sequence
// number, and heard once.
TEST(PostgresCommit, AnUpdateWhoseCommitBrokeOffIsAppliedOnce) {
    if (testPostgresUrl().empty())
        GTEST_SKIP() << "no PostgreSQL here: set TRIPEAKS_TEST_PG (scripts/test.sh starts one)";
    for (bool afterCommit : {true, false}) {
        SCOPED_TRACE(afterCommit ? "broke after the commit landed" : "broke before it landed");
        std::string name;
        // Each round gets a database of its own, so the log counted at the end holds only this
        // round's updates.
        const std::string url = createTestDatabase(name);
        auto pg = std::make_shared<cloud::PostgresStore>(url);
        auto db = std::make_shared<cloud::Database>(pg);
        auto events = std::make_shared<Events>();
        cloud::Error err;
        ASSERT_NE(db->subscribe({"u1"}, "users/u1", events, err), 0u) << err.message;
        ASSERT_EQ(events->waitFor(1), std::vector<std::string>{"snapshot of 0"});
        int faults = 0;
        // Called with false before the commit and true after it; only calls of the wanted kind are
        // counted, and the first of them throws. Broken after: one call, since the store finds the
        // commit in place. Broken before: the first attempt throws and the second passes, which
        // makes two.
        pg->setCommitFault([&](bool committed) {
            if (committed == afterCommit && faults++ == 0)
                throw pqxx::in_doubt_error("connection lost while committing");
        });
        EXPECT_TRUE(await([&](cloud::Done d) {
                        db->update({"u1"}, "users/u1", {{"coins", 5}}, std::nullopt, d);
                    }).ok());
        // Checked before the next update, whose own commit would be counted as well.
        EXPECT_EQ(faults, afterCommit ? 1 : 2);  // broken before: it went again
        // The hook no longer throws. This update shows that the store still works after the break
        // and that the log goes on from the right place.
        EXPECT_TRUE(await([&](cloud::Done d) {
                        db->update({"u1"}, "users/u1", {{"level", 3}}, std::nullopt, d);
                    }).ok());
        EXPECT_EQ(
            events->waitFor(3),
            (std::vector<std::string>{"snapshot of 0", "child_added coins", "child_added level"}));
        // The Database and the store have to let go of their connections before the database can
        // be dropped; the block below closes its own for the same reason.
        db->shutdown();
        db.reset();
        pg.reset();
        {
            pqxx::connection c(url);
            pqxx::nontransaction t(c);
            // Two updates, two entries. Had the broken one been applied twice, there would be
            // three.
            EXPECT_EQ(t.exec("SELECT count(*) FROM log")[0][0].as<int>(), 2);
        }
        dropTestDatabase(name);
    }
}
