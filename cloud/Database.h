#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cloud/FanOut.h"
#include "cloud/Identity.h"
#include "cloud/Store.h"
#include "cloud/Subscriber.h"
#include "cloud/Types.h"
#include "cloud/WorkerPool.h"

namespace cloud {

// The database's semantics over a store: reads, indexed queries, atomic
// multi-path updates (with an optional condition), listeners, and the access
// rules on all of them. Updates queue for one writer thread that commits them
// in batches (each update still all or nothing); a callback runs once its
// update is committed, so an acknowledged write is on disk. Callbacks run on
// the database's threads.
class Database {
  public:
    struct Options {
        std::vector<IndexSpec> indexes = clubIndexes();
        size_t maxBatch = 512;
        int readers = 4;
        size_t maxWrites = 1000;     // paths in one update
        uint64_t logKeep = 200000;   // log entries kept for other processes
        double retrySeconds = 30;    // how long a store outage is waited out
        Identity::Options identity;  // sign-in service
    };
    Database(std::shared_ptr<Store> store, Options o);
    explicit Database(std::shared_ptr<Store> store) : Database(std::move(store), Options{}) {}
    ~Database();

    // The indexes the game's club queries need.
    static std::vector<IndexSpec> clubIndexes();

    void get(const Auth& auth, const std::string& path, Done done);
    void query(const Auth& auth, Query q, Done done);
    // `values` maps paths relative to `base` to values; null deletes.
    void update(const Auth& auth, const std::string& base, const Json& values,
                std::optional<Condition> condition, Done done);
    // Children events of `path`; returns the id for unsubscribe, or 0 and
    // `error` when refused.
    uint64_t subscribe(const Auth& auth, const std::string& path, std::shared_ptr<Subscriber> sub,
                       Error& error);
    void unsubscribe(uint64_t id);

    // The sign-in service, run on the worker threads.
    void identity(std::function<Result(Identity&)> call, Done done);

    // Refuses new updates, commits those queued (their callbacks run), stops.
    void shutdown();

    // Builds an update from a base and relative values; an error when any
    // path or value is unusable or two paths overlap.
    static std::optional<Error> makeUpdate(const std::string& base, const Json& values,
                                           std::optional<Condition> condition, size_t maxWrites,
                                           Update& out);
    size_t listenedPaths() { return fanOut_.pathCount(); }

  private:
    struct Pending {
        Auth auth;
        Update update;
        Done done;
        Result result;
    };
    void writerLoop();
    void commit(std::vector<Pending>& batch);
    Result applyOne(WriteTxn& txn, const Pending& p);
    void reindex(WriteTxn& txn, const Write& w);

    std::shared_ptr<Store> store_;
    Options o_;
    Identity identity_;
    FanOut fanOut_;
    WorkerPool readers_;
    WorkerPool acks_;  // runs the callbacks of committed batches, in order

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<Pending> queue_;
    bool stopping_ = false;
    bool writerWaiting_ = false;
    std::thread writer_;
    std::atomic<uint64_t> nextSubId_{1};
    uint64_t sinceLastPrune_ = 0;
};

}  // namespace cloud
