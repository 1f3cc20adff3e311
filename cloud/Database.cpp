/*
 * Runs reads on a pool of reader threads and puts all updates through one writer thread. An update
 * is checked for form on the caller's thread, queued under mutex_, and committed together with
 * others in one store transaction, where its condition and the access rules are tested against the
 * state left by the updates before it. After a commit the log entries go to fanOut_ for the
 * listeners, and then acks_ runs the callbacks. Indexes are brought up to date in the same
 * transaction as the writes they follow from.
 */
#include "cloud/Database.h"

#include <algorithm>
#include <chrono>
#include <future>

#include "cloud/BatchTxn.h"
#include "cloud/JsonTree.h"
#include "cloud/Path.h"
#include "cloud/Rules.h"

namespace cloud {
namespace {

Result denied(const Denial& d) {
    return Result::fail("permission_denied", d.message());
}

Result invalid(const std::string& message) {
    return Result::fail("invalid", message);
}

}  // namespace

std::vector<IndexSpec> Database::clubIndexes() {
    return {{"Clubs", "infos/scores"}, {"Clubs", "infos/clubName"}};
}

Database::Database(std::shared_ptr<Store> store, Options o)
    : store_(std::move(store)),
      o_(std::move(o)),
      identity_(*store_, o_.identity),
      fanOut_(*store_),
      readers_(o_.readers),
      acks_(1) {
    // The fan-out starts from the last number in the store before the writer thread exists, so no
    // commit made here can come ahead of its starting point.
    uint64_t seq = store_->beginRead()->lastSeq();
    fanOut_.start(seq);
    store_->onExternalCommit([this](uint64_t last) { fanOut_.wake(last); });
    writer_ = std::thread([this] { writerLoop(); });
}

Database::~Database() {
    shutdown();
}

// The order matters: the writer empties the queue and ends, its answers run, and the fan-out stops
// last, once the store can no longer wake it. A repeated call, such as the destructor's after an
// explicit shutdown, returns early.
void Database::shutdown() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && !writer_.joinable()) return;
        stopping_ = true;
    }
    cv_.notify_all();
    if (writer_.joinable()) writer_.join();
    // Every answer of what was committed has run when this returns.
    std::promise<void> answered;
    // Posted after the writer has ended, this marker stands behind every answer the writer posted.
    // It counts on acks_ running its tasks one at a time and in order.
    acks_.post([&answered] { answered.set_value(); });
    answered.get_future().wait();
    store_->onExternalCommit(nullptr);
    fanOut_.stop();
}

// Turns the caller's paths and values into full, normalized writes: base "Clubs/7" with key
// "infos/scores" gives "Clubs/7/infos/scores", and the condition's path is joined to the base in
// the same way. Returns nullopt on success. On an error `out` may be half filled, so the caller
// must drop it.
std::optional<Error> Database::makeUpdate(const std::string& base, const Json& values,
                                          std::optional<Condition> condition, size_t maxWrites,
                                          Update& out) {
    std::string b, err;
    if (!path::normalize(base, b, err)) return Error{"invalid", err};
    if (!values.is_object() || values.empty())
        return Error{"invalid", "an update needs an object of paths and values"};
    if (values.size() > maxWrites)
        return Error{"invalid", "an update writes at most " + std::to_string(maxWrites) + " paths"};
    out.writes.clear();
    for (auto it = values.begin(); it != values.end(); ++it) {
        std::string rel;
        if (!path::normalize(it.key(), rel, err)) return Error{"invalid", err};
        Json v = it.value();
        if (!tree::normalize(v, err)) return Error{"invalid", err};
        out.writes.push_back({path::join(b, rel), std::move(v)});
    }
    // In segment order a node's descendants follow it directly, so an overlap
    // shows between neighbours.
    auto segmentLess = [](const Write* x, const Write* y) {
        // Ranking '/' lowest keeps a subtree together. In plain byte order "a-b" falls between "a"
        // and "a/c", so neither pair of neighbours would show that "a" overlaps "a/c".
        auto key = [](char c) { return c == '/' ? '\x01' : c; };
        return std::lexicographical_compare(
            x->path.begin(), x->path.end(), y->path.begin(), y->path.end(), [&](char a, char b) {
                // Compared as unsigned, or bytes above 127 could count as negative and sort ahead
                // of the mapped '/'.
                return static_cast<unsigned char>(key(a)) < static_cast<unsigned char>(key(b));
            });
    };
    // Pointers are sorted so that out.writes keeps its own order.
    std::vector<const Write*> sorted;
    for (const Write& w : out.writes) sorted.push_back(&w);
    std::sort(sorted.begin(), sorted.end(), segmentLess);
    for (size_t i = 1; i < sorted.size(); ++i)
        if (path::isAncestorOrSelf(sorted[i - 1]->path, sorted[i]->path))
            return Error{"invalid", "paths overlap in one update: '" + sorted[i - 1]->path +
                                        "' and '" + sorted[i]->path + "'"};
    if (condition) {
        std::string rel;
        if (!path::normalize(condition->path, rel, err)) return Error{"invalid", err};
        condition->path = path::join(b, rel);
        if (!tree::normalize(condition->equals, err)) return Error{"invalid", err};
    }
    out.condition = std::move(condition);
    return std::nullopt;
}

// A bad path or a refusal calls done on the caller's thread before get returns; otherwise done
// runs on a reader thread.
void Database::get(const Auth& auth, const std::string& rawPath, Done done) {
    std::string p, err;
    if (!path::normalize(rawPath, p, err)) return done(invalid(err));
    if (auto d = Rules::checkRead(auth, p)) return done(denied(*d));
    readers_.post([this, p, done = std::move(done)] {
        try {
            done(Result{std::nullopt, store_->beginRead()->get(p)});
        } catch (const std::exception& e) {
            done(Result::fail("unavailable", e.what()));
        }
    });
}

void Database::query(const Auth& auth, Query q, Done done) {
    std::string err, p, order;
    if (!path::normalize(q.path, p, err) || !path::normalize(q.orderBy, order, err))
        return done(invalid(err));
    q.path = p;
    q.orderBy = order;
    if (auto d = Rules::checkRead(auth, q.path)) return done(denied(*d));
    bool indexed = false;
    // Both the parent and the ordering path must match a configured index exactly; there is no
    // fallback to scanning the children.
    for (const IndexSpec& s : o_.indexes) indexed |= s.parent == q.path && s.child == q.orderBy;
    if (!indexed) return done(invalid("no index on '" + q.orderBy + "' under '" + q.path + "'"));
    // Equal has_value() results mean both bounds or neither, and both cases are refused.
    if (q.startAt.has_value() == q.equalTo.has_value())
        return done(invalid("a query has either startAt or equalTo"));
    const Json& bound = q.equalTo ? *q.equalTo : *q.startAt;
    if (!bound.is_number() && !bound.is_string())
        return done(invalid("a query bound is a number or a string"));
    readers_.post([this, q = std::move(q), done = std::move(done)] {
        try {
            auto r = store_->beginRead();
            Json out = Json::array();
            for (const std::string& key : r->queryKeys(q))
                out.push_back(Json::array({key, r->get(path::join(q.path, key))}));
            done(Result{std::nullopt, std::move(out)});
        } catch (const std::exception& e) {
            done(Result::fail("unavailable", e.what()));
        }
    });
}

// Only the form is checked here. Conditions and access rules wait for applyOne, because updates
// queued earlier may still change what they depend on.
void Database::update(const Auth& auth, const std::string& base, const Json& values,
                      std::optional<Condition> condition, Done done) {
    Pending p{auth, {}, std::move(done), {}};
    if (auto e = makeUpdate(base, values, std::move(condition), o_.maxWrites, p.update))
        return p.done(Result{std::move(*e), nullptr});
    {
        std::lock_guard lock(mutex_);
        // Tested under the same lock as the writer's exit check, so an update that gets into the
        // queue is taken before the writer ends.
        if (!stopping_) {
            queue_.push_back(std::move(p));
            // A busy writer takes the queue when it is done: no wake-up then.
            if (writerWaiting_) cv_.notify_one();
            return;
        }
    }
    // Called after the lock is released, so a callback that calls update again does not deadlock.
    p.done(Result::fail("unavailable", "the database is shutting down"));
}

// Returns 0 with `error` filled when the path is bad or reading it is refused.
uint64_t Database::subscribe(const Auth& auth, const std::string& rawPath,
                             std::shared_ptr<Subscriber> sub, Error& error) {
    std::string p, err;
    if (!path::normalize(rawPath, p, err)) {
        error = Error{"invalid", err};
        return 0;
    }
    if (auto d = Rules::checkRead(auth, p)) {
        error = Error{"permission_denied", d->message()};
        return 0;
    }
    uint64_t id = nextSubId_++;
    fanOut_.subscribe(id, p, std::move(sub));
    return id;
}

void Database::unsubscribe(uint64_t id) {
    fanOut_.unsubscribe(id);
}

void Database::identity(std::function<Result(Identity&)> call, Done done) {
    readers_.post(
        [this, call = std::move(call), done = std::move(done)] { done(call(identity_)); });
}

void Database::writerLoop() {
    std::vector<Pending> batch;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            // True only from here to the end of the wait. update reads it under the same mutex, so
            // it can skip the notify without a wake-up being lost.
            writerWaiting_ = true;
            cv_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            writerWaiting_ = false;
            if (queue_.empty()) return;  // stopping, and everything committed
            // Updates that pile up during one commit share the next: with a maxBatch of 4, ten
            // waiting updates go as 4, 4 and 2.
            while (!queue_.empty() && batch.size() < o_.maxBatch) {
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        commit(batch);
        // Answers go out from another thread while the next batch commits.
        acks_.post([done = std::move(batch)]() mutable {
            for (Pending& p : done) p.done(std::move(p.result));
        });
        // The move left batch in an unspecified state, and the loop above relies on its size.
        batch = {};
    }
}

namespace {

// One update of a batch failed on its own while it was applied; the batch is
// rolled back and goes again without it.
struct OneFailed : std::runtime_error {
    // Thrown out of the store's write callback to abandon the transaction; index is the update's
    // place in the batch, so commit can leave it out of the next try.
    OneFailed(size_t i, Result r) : std::runtime_error("one update failed"), index(i), result(r) {}
    size_t index;
    Result result;
};

// More updates failing one by one than this: it is the store, not them.
constexpr int kMaxSingleFailures = 8;

}  // namespace

// Leaves a result in each update of the batch, whether written or refused. The whole batch is one
// transaction, so each pass of the loop applies all updates not yet marked failed from the start.
// Transient store errors are retried after 20, 40, 80 ms and so on up to 1000 ms, while the next
// wait still fits within retrySeconds; the first attempt is made whatever that limit is.
void Database::commit(std::vector<Pending>& batch) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(o_.retrySeconds);
    auto delay = std::chrono::milliseconds(20);
    std::vector<std::pair<uint64_t, size_t>> committed;  // sequence number, update
    std::vector<bool> failed(batch.size(), false);
    int singleFailures = 0;
    std::vector<std::string> ahead;
    while (true) {
        // An attempt that was rolled back may have added entries already, and those must not reach
        // the listeners.
        committed.clear();
        ahead.clear();
        for (size_t i = 0; i < batch.size(); ++i)
            if (!failed[i]) {
                // Gathers the paths the rules and conditions are expected to read, so that they
                // can be fetched together. A path left out here is still read on demand by
                // BatchTxn::get.
                Rules::likelyReads(batch[i].auth, batch[i].update.writes, ahead);
                if (batch[i].update.condition) ahead.push_back(batch[i].update.condition->path);
            }
        std::sort(ahead.begin(), ahead.end());
        ahead.erase(std::unique(ahead.begin(), ahead.end()), ahead.end());
        try {
            store_->write([&](WriteTxn& raw) {
                BatchTxn txn(raw);
                txn.prefetch(ahead);
                uint64_t seq = txn.lastSeq();
                for (size_t i = 0; i < batch.size(); ++i) {
                    if (failed[i]) continue;
                    Pending& p = batch[i];
                    try {
                        p.result = applyOne(txn, p);
                    } catch (const StoreError& e) {
                        // A passing fault concerns the whole batch, so it goes on to the retry
                        // below; a lasting one is blamed on this update alone.
                        if (e.transient()) throw;
                        throw OneFailed(i, Result::fail("unavailable",
                                                        std::string("not written: ") + e.what()));
                    } catch (const Json::exception& e) {
                        throw OneFailed(
                            i, Result::fail("invalid", std::string("not written: ") + e.what()));
                    }
                    // applyOne refuses before its first write, so a refused update leaves nothing
                    // to undo and the rest of the batch goes on. It takes no number either: after
                    // 41, three updates with the second refused are logged as 42 and 43.
                    if (!p.result.ok()) continue;
                    txn.appendLog(++seq, p.update.writes);
                    committed.emplace_back(seq, i);
                }
            });
            break;
        } catch (const OneFailed& f) {
            // Nothing was kept: the others go again at once, without it.
            failed[f.index] = true;
            batch[f.index].result = f.result;
            // Going on here skips the sleep. The eighth such failure ends the commit, and the
            // updates still open get that failure's result.
            if (++singleFailures < kMaxSingleFailures) continue;
            for (size_t i = 0; i < batch.size(); ++i)
                if (!failed[i]) batch[i].result = f.result;
            return;
        } catch (const StoreError& e) {
            if (!e.transient() || Clock::now() + delay > deadline) {
                for (size_t i = 0; i < batch.size(); ++i)
                    if (!failed[i])
                        batch[i].result =
                            Result::fail("unavailable", std::string("not written: ") + e.what());
                return;
            }
        } catch (const std::exception& e) {
            for (size_t i = 0; i < batch.size(); ++i)
                if (!failed[i])
                    batch[i].result =
                        Result::fail("unavailable", std::string("not written: ") + e.what());
            return;
        }
        std::this_thread::sleep_for(delay);
        delay = std::min(delay * 2, std::chrono::milliseconds(1000));
    }
    if (committed.empty()) return;
    // Committed: the updates' writes move into the entries the listeners hear.
    std::vector<LogEntry> entries;
    entries.reserve(committed.size());
    // The writes can be moved away because the callbacks need only `done` and `result` from here
    // on.
    for (auto [seq, i] : committed) entries.push_back({seq, std::move(batch[i].update.writes)});
    const uint64_t last = entries.back().seq;
    sinceLastPrune_ += entries.size();
    // Handed over before commit returns, and so before the writer posts this batch's answers.
    fanOut_.committed(std::move(entries));
    // Being above logKeep keeps the unsigned subtraction from wrapping: with last at 25000 and
    // logKeep at 20000, pruneLog gets 5000.
    if (sinceLastPrune_ > 10000 && last > o_.logKeep) {
        sinceLastPrune_ = 0;
        try {
            store_->pruneLog(last - o_.logKeep);
        } catch (const std::exception&) {
            // Kept for the next time; the log only grows a little meanwhile.
        }
    }
}

// Every refusal is returned before the first replace, and commit relies on that to carry on with
// the same transaction.
Result Database::applyOne(WriteTxn& txn, const Pending& p) {
    StateView state([&](std::string_view path) { return txn.get(path); }, p.update.writes);
    if (const auto& c = p.update.condition) {
        // A failed condition sends the current value back to the caller, so the caller must have
        // the right to read it.
        if (auto d = Rules::checkRead(p.auth, c->path)) return denied(*d);
        const Json& now = state.before(c->path);
        if (now != c->equals)
            return Result::fail("condition_failed",
                                "the value at " + c->path + " is not the one expected", now);
    }
    if (auto d = Rules::checkWrite(p.auth, p.update.writes, state)) return denied(*d);
    for (const Write& w : p.update.writes) {
        txn.replace(w.path, w.value);
        // Comes after the replace, since reindex may read the new value back through txn.
        reindex(txn, w);
    }
    return Result{};
}

// Handles a write at or above the indexed parent by rebuilding the index, and one below it by
// refreshing a single child's entry. Writes elsewhere leave the index alone.
void Database::reindex(WriteTxn& txn, const Write& w) {
    for (const IndexSpec& s : o_.indexes) {
        if (path::isAncestorOrSelf(w.path, s.parent)) {
            // The whole indexed node changes: every child's entry goes again.
            txn.clearIndex(s);
            // Taken from the written value itself: a write at the root holding {"Clubs": {...}}
            // yields the Clubs part. If that part is not an object, the index stays empty.
            Json now = tree::at(w.value, path::relative(w.path, s.parent));
            if (now.is_object())
                for (auto it = now.begin(); it != now.end(); ++it)
                    txn.setIndex(s, it.key(), tree::at(it.value(), s.child));
            continue;
        }
        if (!path::isAncestorOrSelf(s.parent, w.path)) continue;
        std::string key(path::childBelow(s.parent, w.path));
        std::string childPath = path::join(s.parent, key);
        std::string_view rel = path::relative(childPath, w.path);
        // With the index on "infos/scores", a write to "Clubs/7/infos/clubName" lies beside the
        // indexed value and is skipped. Writes to "Clubs/7", "Clubs/7/infos" or anything below
        // "Clubs/7/infos/scores" can change it and go on.
        if (!rel.empty() && !path::isAncestorOrSelf(rel, s.child) &&
            !path::isAncestorOrSelf(s.child, rel))
            continue;
        // Read back through txn rather than taken from w.value, which may hold just a part of the
        // indexed value or a larger node around it.
        txn.setIndex(s, key, txn.get(path::join(childPath, s.child)));
    }
}

}  // namespace cloud
