/*
 * Stores a JSON tree in PostgreSQL with one row for each leaf path, next to index rows for
 * queries, a numbered log of writes, and accounts with their tokens. A read borrows a pooled
 * connection and holds one snapshot until its transaction object is destroyed. A write uses the
 * one writer connection under a mutex, gathers its SQL as text, then moves the counter, sends a
 * notification and commits in the same transaction. A background thread with its own connection
 * listens for those notifications and passes the last sequence number to the registered callback.
 * Failures from pqxx are turned into StoreError, whose flag tells whether they are transient.
 */
#include "cloud/postgres/PostgresStore.h"

#include <charconv>
#include <chrono>
#include <pqxx/pqxx>

#include "cloud/JsonTree.h"
#include "cloud/Path.h"

namespace cloud {

struct PgConn {
    explicit PgConn(const std::string& url) : c(url) {}
    pqxx::connection c;
};

namespace {

// Run as one transaction at each start, so every statement has to be harmless when repeated. The
// advisory lock lasts until that transaction ends and keeps two processes that start together from
// creating the same tables at once. COLLATE "C" compares bytes, which the subtree ranges on path
// depend on: a language collation could sort "/" and "0" differently.
const char* const kSchema = R"(
SELECT pg_advisory_xact_lock(715115);
CREATE TABLE IF NOT EXISTS nodes(path text COLLATE "C" PRIMARY KEY, value text NOT NULL);
CREATE TABLE IF NOT EXISTS idx(parent text COLLATE "C" NOT NULL, spec text COLLATE "C" NOT NULL,
  key text COLLATE "C" NOT NULL, num double precision, str text COLLATE "C",
  PRIMARY KEY(parent, spec, key));
CREATE INDEX IF NOT EXISTS idx_num ON idx(parent, spec, num, key) WHERE num IS NOT NULL;
CREATE INDEX IF NOT EXISTS idx_str ON idx(parent, spec, str, key) WHERE str IS NOT NULL;
CREATE TABLE IF NOT EXISTS log(seq bigint PRIMARY KEY, writes text NOT NULL);
CREATE TABLE IF NOT EXISTS meta(k text PRIMARY KEY, v bigint NOT NULL);
INSERT INTO meta(k, v) VALUES('seq', 0) ON CONFLICT DO NOTHING;
CREATE TABLE IF NOT EXISTS accounts(name text PRIMARY KEY, uid text NOT NULL UNIQUE,
  hash text NOT NULL, failed integer NOT NULL DEFAULT 0, locked_until bigint NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS tokens(kind text NOT NULL, hash text NOT NULL, uid text NOT NULL,
  expires bigint NOT NULL, PRIMARY KEY(kind, hash));
)";

// Must be called from a catch block's exception and does not return. The error counts as transient
// when the connection broke, the commit is in doubt, or the SQLSTATE is in the list below; a
// constraint or syntax error does not.
[[noreturn]] void rethrow(const std::exception& e) {
    bool transient = dynamic_cast<const pqxx::broken_connection*>(&e) ||
                     dynamic_cast<const pqxx::in_doubt_error*>(&e);
    if (auto* s = dynamic_cast<const pqxx::sql_error*>(&e)) {
        const std::string& st = s->sqlstate();
        // serialization, deadlock, shutdown, starting up, too many connections
        transient |= st == "40001" || st == "40P01" || st.rfind("57P", 0) == 0 || st == "53300" ||
                     st.rfind("08", 0) == 0;
    }
    throw StoreError(std::string("postgresql: ") + e.what(), transient);
}

std::unique_ptr<PgConn> connect(const std::string& url) {
    try {
        auto c = std::make_unique<PgConn>(url);
        return c;
    } catch (const std::exception& e) {
        rethrow(e);
    }
}

// Builds the value at a path from its rows. A row with exactly this path is a leaf and is the
// whole answer; otherwise the rows below it are put together. "0" is the byte after "/", so for
// "a/b" the range from "a/b/" to "a/b0" takes in "a/b/c" but not "a/bc". With no matching row the
// default Json comes back.
template <class Txn>
Json readNode(Txn& t, std::string_view p) {
    Json out;
    // The root has no path of its own to put in a range, so the whole table is read.
    if (p.empty()) {
        for (const auto& row : t.exec("SELECT path, value FROM nodes ORDER BY path"))
            tree::setAt(out, row[0].c_str(), Json::parse(row[1].c_str()));
        return out;
    }
    std::string s(p);
    auto leaf = t.exec_params("SELECT value FROM nodes WHERE path = $1", s);
    if (!leaf.empty()) return Json::parse(leaf[0][0].c_str());
    for (const auto& row :
         t.exec_params("SELECT path, value FROM nodes WHERE path > $1 AND path < $2 ORDER BY path",
                       s + "/", s + "0"))
        tree::setAt(out, path::relative(p, row[0].c_str()), Json::parse(row[1].c_str()));
    return out;
}

template <class Txn>
uint64_t readSeq(Txn& t) {
    auto r = t.exec("SELECT v FROM meta WHERE k = 'seq'");
    return r.empty() ? 0 : r[0][0].template as<uint64_t>();
}

using ReadOnly = pqxx::transaction<pqxx::repeatable_read, pqxx::read_only>;

// Repeatable read gives the transaction a single snapshot, so the tree, the index, the log and the
// sequence number seen through one PgRead agree with each other even while writers commit.
class PgRead : public ReadTxn {
  public:
    PgRead(PostgresStore& store, std::unique_ptr<PgConn> c)
        : store_(store), c_(std::move(c)), t_(std::make_unique<ReadOnly>(c_->c)) {}
    ~PgRead() override {
        try {
            // The order matters: the transaction refers to the connection, so it has to be
            // finished and destroyed before the connection goes back for another thread to take.
            // If the commit throws, c_ is still owned here and is closed with this object.
            t_->commit();
            t_.reset();
            store_.release(std::move(c_));
        } catch (...) {
            // A broken connection is not pooled again.
        }
    }
    Json get(std::string_view p) override {
        try {
            return readNode(*t_, p);
        } catch (const pqxx::failure& e) {
            rethrow(e);
        }
    }
    uint64_t lastSeq() override {
        try {
            return readSeq(*t_);
        } catch (const pqxx::failure& e) {
            rethrow(e);
        }
    }
    // Finds keys by an index row's value. The query must carry equalTo or startAt, and equalTo
    // wins when both are set. Numbers and strings are in separate columns with NULL in the other,
    // so a number bound matches number values only. With startAt 5 and limit 10 the text ends in
    // "num>=$3 ORDER BY num, key LIMIT 10"; limit 0 means no limit.
    std::vector<std::string> queryKeys(const Query& q) override {
        try {
            const Json& bound = q.equalTo ? *q.equalTo : *q.startAt;
            const bool num = bound.is_number();
            // The column name is joined into the SQL, which is possible because it is one of two
            // fixed words; the values go as parameters.
            std::string col = num ? "num" : "str";
            std::string sql = "SELECT key FROM idx WHERE parent=$1 AND spec=$2 AND " + col +
                              (q.equalTo ? "=$3 ORDER BY key" : ">=$3 ORDER BY " + col + ", key");
            if (q.limit) sql += " LIMIT " + std::to_string(q.limit);
            pqxx::result r =
                num ? t_->exec_params(sql, q.path, q.orderBy, bound.get<double>())
                    : t_->exec_params(sql, q.path, q.orderBy, bound.get<std::string>());
            std::vector<std::string> keys;
            for (const auto& row : r) keys.emplace_back(row[0].c_str());
            return keys;
        } catch (const pqxx::failure& e) {
            rethrow(e);
        }
    }
    std::vector<LogEntry> logAfter(uint64_t seq, size_t limit) override {
        try {
            std::vector<LogEntry> out;
            for (const auto& row :
                 t_->exec_params("SELECT seq, writes FROM log WHERE seq > $1 ORDER BY seq LIMIT $2",
                                 static_cast<int64_t>(seq), static_cast<int64_t>(limit)))
                out.push_back({row[0].as<uint64_t>(), decodeWrites(row[1].c_str())});
            return out;
        } catch (const pqxx::failure& e) {
            rethrow(e);
        }
    }

  private:
    // The store has to outlive this object, since the destructor hands the connection back to it.
    PostgresStore& store_;
    std::unique_ptr<PgConn> c_;
    // Declared after c_ so that it is destroyed first: the transaction must not outlive its
    // connection.
    std::unique_ptr<ReadOnly> t_;
};

// Writes are gathered into one text of statements and sent with the next read
// or the commit: a batch costs few round trips.
class PgWrite : public WriteTxn {
  public:
    explicit PgWrite(pqxx::work& t) : t_(t) {
        // The counter row is the write lock: writers queue here, in order.
        auto r = t_.exec("SELECT v FROM meta WHERE k = 'seq' FOR UPDATE");
        // seq_ stays at the number found here, while last_ moves with each appended entry. The two
        // differing is how write() knows that the batch logged something.
        seq_ = last_ = r[0][0].as<uint64_t>();
    }
    Json get(std::string_view p) override {
        // Gathered statements have not reached the server yet; without sending them the read would
        // miss this batch's own changes.
        flush();
        return readNode(t_, p);
    }
    // Every node in one statement: one round trip for a batch's reads.
    std::vector<Json> getMany(const std::vector<std::string>& paths) override {
        flush();
        // Results are matched to paths by position, so a path given twice gets its value in both
        // places.
        std::vector<Json> out(paths.size());
        std::string rows;
        for (size_t i = 0; i < paths.size(); ++i) {
            // The root does not fit the range query below and is read by itself.
            if (paths[i].empty()) {
                out[i] = readNode(t_, "");
                continue;
            }
            // The paths "a" and "b/c" become (0,'a'),(1,'b/c'). The number comes back with each
            // row and says which result it belongs to.
            rows +=
                (rows.empty() ? "(" : ",(") + std::to_string(i) + "," + t_.quote(paths[i]) + ")";
        }
        if (rows.empty()) return out;
        std::vector<bool> leaf(paths.size(), false);
        // Each path is joined with its own leaf row and the rows below it, using the same "/" to
        // "0" range as readNode. In byte order a path sorts before anything below it, so a leaf
        // row arrives first in its group.
        for (const auto& row : t_.exec(
                 "SELECT q.i, n.path, n.value FROM (VALUES " + rows +
                 ") AS q(i, p) CROSS JOIN LATERAL (SELECT path, value FROM nodes WHERE path = "
                 "q.p COLLATE \"C\" UNION ALL SELECT path, value FROM nodes WHERE path > (q.p || "
                 "'/') COLLATE \"C\" AND path < (q.p || '0') COLLATE \"C\") n ORDER BY q.i, "
                 "n.path")) {
            const auto i = row[0].as<size_t>();
            std::string_view at = row[1].c_str();
            // A leaf is the whole value, as in readNode, so any rows below it are passed over.
            if (leaf[i]) continue;
            // Rows below a path are longer than the path, so equal length can only mean the leaf
            // itself.
            if (at.size() == paths[i].size()) {
                out[i] = Json::parse(row[2].c_str());
                leaf[i] = true;
            } else {
                tree::setAt(out[i], path::relative(paths[i], at), Json::parse(row[2].c_str()));
            }
        }
        return out;
    }
    // The number from before this batch; entries appended here do not change it.
    uint64_t lastSeq() override { return seq_; }
    uint64_t firstAppended() const { return first_; }
    uint64_t lastAppended() const { return last_; }

    // Replaces a whole subtree: the old rows go first, then the new leaves are inserted. The
    // DELETE must come first in the text, or it would remove the rows just inserted.
    void replace(std::string_view p, const Json& value) override {
        std::string s(p);
        if (s.empty()) {
            sql_ += "DELETE FROM nodes;";
        } else {
            // The path itself is in the list because the range below covers only what is under it.
            // When the value is null, ancestors are left alone: removing something below a leaf
            // must not remove that leaf.
            std::vector<std::string> ancestors{s};
            if (!value.is_null())  // a leaf on the way would hide the new node
                for (std::string_view a = path::parent(p); !a.empty(); a = path::parent(a))
                    ancestors.emplace_back(a);
            sql_ += "DELETE FROM nodes WHERE path IN (";
            for (size_t i = 0; i < ancestors.size(); ++i)
                sql_ += (i ? "," : "") + t_.quote(ancestors[i]);
            sql_ += ") OR (path > " + t_.quote(s + "/") + " AND path < " + t_.quote(s + "0") + ");";
        }
        // All leaves share one INSERT. The flag stays true when flatten yields no leaf, and then
        // no INSERT is written at all, since one without rows would be a syntax error.
        bool first = true;
        tree::flatten(p, value, [&](const std::string& leaf, const Json& v) {
            sql_ += first ? "INSERT INTO nodes(path, value) VALUES" : ",";
            sql_ += "(" + t_.quote(leaf) + "," + t_.quote(v.dump()) + ")";
            first = false;
        });
        if (!first) sql_ += ";";
    }

    // Only numbers and strings are indexed; for any other value, null included, the key's row is
    // removed. Both columns are written on conflict, so a value that turns from 5 into "x" gets
    // num NULL and str "x" and is no longer found among the numbers.
    void setIndex(const IndexSpec& index, std::string_view key, const Json& value) override {
        std::string where = "parent=" + t_.quote(index.parent) +
                            " AND spec=" + t_.quote(index.child) +
                            " AND key=" + t_.quote(std::string(key));
        if (!value.is_number() && !value.is_string()) {
            sql_ += "DELETE FROM idx WHERE " + where + ";";
            return;
        }
        std::string num = value.is_number() ? t_.quote(value.get<double>()) : "NULL";
        std::string str = value.is_string() ? t_.quote(value.get<std::string>()) : "NULL";
        sql_ += "INSERT INTO idx(parent, spec, key, num, str) VALUES(" + t_.quote(index.parent) +
                "," + t_.quote(index.child) + "," + t_.quote(std::string(key)) + "," + num + "," +
                str + ") ON CONFLICT(parent, spec, key) DO UPDATE SET num=EXCLUDED.num, " +
                "str=EXCLUDED.str;";
    }

    void clearIndex(const IndexSpec& index) override {
        sql_ += "DELETE FROM idx WHERE parent=" + t_.quote(index.parent) +
                " AND spec=" + t_.quote(index.child) + ";";
    }

    // Zero in first_ stands for "nothing appended yet", so sequence numbers must start above 0.
    // The caller has to pass them in rising order, because the last one given becomes the new
    // counter.
    void appendLog(uint64_t seq, const std::vector<Write>& writes) override {
        lastWrites_ = encodeWrites(writes);
        sql_ += "INSERT INTO log(seq, writes) VALUES(" + std::to_string(seq) + "," +
                t_.quote(lastWrites_) + ");";
        if (!first_) first_ = seq;
        last_ = seq;
    }
    // The text of the last entry appended: what tells this batch's commit apart.
    const std::string& lastWrites() const { return lastWrites_; }

    // Sends the gathered statements in the order they were added. Reads call it first, and write()
    // calls it before the commit; text still waiting at commit would be lost.
    void flush() {
        if (sql_.empty()) return;
        t_.exec(sql_);
        sql_.clear();
    }

  private:
    pqxx::work& t_;
    std::string sql_;
    uint64_t seq_ = 0, first_ = 0, last_ = 0;
    std::string lastWrites_;
};

// Turns a notification into the last sequence number of its batch: "41:43" gives 43. A payload
// without a colon or with anything but a number after it gives 0, the same value listenLoop passes
// when it does not know the number.
class Receiver : public pqxx::notification_receiver {
  public:
    Receiver(pqxx::connection_base& c, std::function<void(uint64_t)> on)
        : pqxx::notification_receiver(c, PostgresStore::kChannel), on_(std::move(on)) {}
    // The payload is "first:last" of the committed batch.
    void operator()(const std::string& payload, int) override {
        uint64_t last = 0;
        size_t colon = payload.find(':');
        if (colon != std::string::npos) {
            const char* b = payload.data() + colon + 1;
            const char* e = payload.data() + payload.size();
            if (std::from_chars(b, e, last).ptr != e) last = 0;
        }
        on_(last);
    }

  private:
    std::function<void(uint64_t)> on_;
};

}  // namespace

// The thread starts last, when the URL is set and the tables exist. If connecting or creating the
// schema throws, there is no running thread to join.
PostgresStore::PostgresStore(const std::string& url) : url_(url) {
    writer_ = connect(url_);
    try {
        pqxx::work w(writer_->c);
        w.exec(kSchema);
        w.commit();
    } catch (const std::exception& e) {
        rethrow(e);
    }
    listener_ = std::thread([this] { listenLoop(); });
}

PostgresStore::~PostgresStore() {
    // The listener looks at this flag between waits of 200000 microseconds, so joining usually
    // takes up to 0.2 seconds, or longer if the thread is connecting or pausing after an error.
    stopping_ = true;
    if (listener_.joinable()) listener_.join();
}

// Hands out the connection released last, or opens a new one. Connecting happens after the lock is
// dropped, so a slow server does not hold up threads that only want to return a connection.
std::unique_ptr<PgConn> PostgresStore::take() {
    {
        std::lock_guard lock(poolMutex_);
        if (!pool_.empty()) {
            auto c = std::move(pool_.back());
            pool_.pop_back();
            return c;
        }
    }
    return connect(url_);
}

// Closed connections are dropped here. The pool has no upper limit and can grow to the largest
// number of connections in use at one time.
void PostgresStore::release(std::unique_ptr<PgConn> c) {
    if (!c || !c->c.is_open()) return;
    std::lock_guard lock(poolMutex_);
    pool_.push_back(std::move(c));
}

// Runs fn on a pooled connection and returns its result. The connection goes back only on success;
// when fn throws, it is closed with c, so no half-finished state is reused. The result is kept in
// a variable, so fn must return something, which is why callers with no result return 0.
template <class Fn>
auto PostgresStore::withConn(Fn&& fn) {
    auto c = take();
    try {
        auto out = fn(c->c);
        release(std::move(c));
        return out;
    } catch (const pqxx::failure& e) {
        rethrow(e);
    }
}

std::unique_ptr<ReadTxn> PostgresStore::beginRead() {
    auto c = take();
    try {
        return std::make_unique<PgRead>(*this, std::move(c));
    } catch (const pqxx::failure& e) {
        rethrow(e);
    }
}

// Runs body in one transaction. The mutex guards writer_ among this process's threads, while the
// locked counter row orders writers across processes. If body throws, the transaction is rolled
// back as it is destroyed and nothing is stored.
void PostgresStore::write(const std::function<void(WriteTxn&)>& body) {
    std::lock_guard lock(writeMutex_);
    uint64_t lastLogged = 0;  // this batch's last log entry, 0 when it logs none
    std::string lastWrites;
    try {
        if (!writer_ || !writer_->c.is_open()) writer_ = connect(url_);
        pqxx::work w(writer_->c);
        PgWrite txn(w);
        body(txn);
        // With the counter at 40 and entries 41 to 43 appended, the counter becomes 43 and the
        // payload is "41:43". PostgreSQL delivers a notification only after the commit, so
        // listeners can already read the entries, and a rollback sends none. A batch that logged
        // nothing leaves the counter alone and wakes no one.
        if (txn.lastAppended() != txn.lastSeq()) {
            w.exec("UPDATE meta SET v = " + std::to_string(txn.lastAppended()) +
                   " WHERE k = 'seq';" + "SELECT pg_notify(" + w.quote(std::string(kChannel)) +
                   "," +
                   w.quote(std::to_string(txn.firstAppended()) + ":" +
                           std::to_string(txn.lastAppended())) +
                   ");");
        }
        txn.flush();
        if (txn.lastAppended() != txn.lastSeq()) {
            // Copied out because txn is already destroyed when a catch block runs.
            lastLogged = txn.lastAppended();
            lastWrites = txn.lastWrites();
        }
        // When set, the hook runs on both sides of the commit; a pqxx failure thrown from it goes
        // through the same catch blocks as a real one.
        if (commitFault_) commitFault_(false);
        w.commit();
        if (commitFault_) commitFault_(true);
    } catch (const pqxx::in_doubt_error& e) {
        // The connection broke while committing: the batch may have landed.
        // Going again blindly would apply it twice under new sequence numbers.
        writer_.reset();
        // A batch without a log entry leaves nothing to look for, so its failure is passed on.
        if (lastLogged != 0 && landed(lastLogged, lastWrites)) return;
        rethrow(e);
    } catch (const pqxx::failure& e) {
        if (dynamic_cast<const pqxx::broken_connection*>(&e)) writer_.reset();
        rethrow(e);
    }
}

// Tells whether the entry with this number and text was committed, and leaves a fresh writer_
// behind. It runs with the write mutex held. Eight attempts are made with pauses of 50, 100, 200
// and so on up to 3200 ms, 6.35 seconds of waiting in all, so other writers can be held up that
// long or longer.
bool PostgresStore::landed(uint64_t seq, const std::string& writes) {
    // Another process may have taken the same number if ours did not commit,
    // so the entry's text has to match too (it holds this batch's push keys).
    auto delay = std::chrono::milliseconds(50);
    for (int attempt = 1;; ++attempt) {
        try {
            writer_ = connect(url_);
            pqxx::nontransaction t(writer_->c);
            auto r = t.exec("SELECT writes FROM log WHERE seq = " + std::to_string(seq));
            return !r.empty() && writes == r[0][0].c_str();
        } catch (const std::exception& e) {
            writer_.reset();
            // Marked as not transient, unlike other broken connections: a caller that tried again
            // on this error could apply the batch twice.
            if (attempt == 8)
                throw StoreError(std::string("postgresql: the connection broke during a commit "
                                             "and whether it landed cannot be told: ") +
                                     e.what(),
                                 false);
        }
        std::this_thread::sleep_for(delay);
        delay *= 2;
    }
}

// Removes entries up to and including seq; logAfter can no longer return them.
void PostgresStore::pruneLog(uint64_t seq) {
    withConn([&](pqxx::connection& c) {
        pqxx::work w(c);
        w.exec_params("DELETE FROM log WHERE seq <= $1", static_cast<int64_t>(seq));
        w.commit();
        return 0;
    });
}

void PostgresStore::onExternalCommit(std::function<void(uint64_t)> wake) {
    // The callback is also called under this mutex, so once this returns the earlier callback is
    // not running and will not be called again. The callback itself must not call this method.
    std::lock_guard lock(wakeMutex_);
    wake_ = std::move(wake);
}

// Keeps a listening connection open until the store is destroyed. It is separate from writer_, so
// this process's own commits are announced to the callback too, not just those of other processes.
void PostgresStore::listenLoop() {
    auto wake = [this](uint64_t last) {
        std::lock_guard lock(wakeMutex_);
        if (wake_) wake_(last);
    };
    auto delay = std::chrono::milliseconds(100);
    while (!stopping_) {
        try {
            pqxx::connection c(url_);
            // Listening has to start before the wake below: a commit between the two is then
            // announced, whereas in the other order it could be missed.
            Receiver r(c, wake);
            wake(0);  // whatever came while we were not listening
            delay = std::chrono::milliseconds(100);
            while (!stopping_) c.await_notification(0, 200000);
        } catch (const std::exception&) {
            // The pause doubles from 100 ms to at most 2 seconds and goes back to 100 ms after a
            // successful connection. A standard exception thrown by the callback ends up here too
            // and leads to a new connection.
            std::this_thread::sleep_for(delay);
            delay = std::min(delay * 2, std::chrono::milliseconds(2000));
        }
    }
}

std::optional<Account> PostgresStore::findAccount(const std::string& name) {
    return withConn([&](pqxx::connection& c) -> std::optional<Account> {
        pqxx::work w(c);
        auto r = w.exec_params(
            "SELECT name, uid, hash, failed, locked_until FROM accounts WHERE name=$1", name);
        w.commit();
        if (r.empty()) return std::nullopt;
        return Account{r[0][0].c_str(), r[0][1].c_str(), r[0][2].c_str(), r[0][3].as<int>(),
                       r[0][4].as<int64_t>()};
    });
}

// The conflict clause covers the name and the uid alike. If either is taken, no row is inserted
// and the result is false instead of an error. The failure count and lock time start at their
// defaults of 0.
bool PostgresStore::createAccount(const Account& a) {
    return withConn([&](pqxx::connection& c) {
        pqxx::work w(c);
        auto r = w.exec_params(
            "INSERT INTO accounts(name, uid, hash) VALUES($1,$2,$3) ON CONFLICT DO NOTHING", a.name,
            a.uid, a.passwordHash);
        w.commit();
        return r.affected_rows() == 1;
    });
}

// Stores the values as given; the counting is up to the caller. An unknown name changes no row and
// raises no error.
void PostgresStore::setFailures(const std::string& name, int failed, int64_t lockedUntil) {
    withConn([&](pqxx::connection& c) {
        pqxx::work w(c);
        w.exec_params("UPDATE accounts SET failed=$2, locked_until=$3 WHERE name=$1", name, failed,
                      lockedUntil);
        w.commit();
        return 0;
    });
}

void PostgresStore::putToken(const std::string& kind, const std::string& hash,
                             const std::string& uid, int64_t expires) {
    withConn([&](pqxx::connection& c) {
        pqxx::work w(c);
        // Expired tokens of every kind are cleared whenever a new one is stored. The comparison is
        // with epoch seconds, so expires has to be in seconds.
        w.exec("DELETE FROM tokens WHERE expires < extract(epoch from now())");
        w.exec_params(
            "INSERT INTO tokens(kind, hash, uid, expires) VALUES($1,$2,$3,$4) "
            "ON CONFLICT(kind, hash) DO UPDATE SET uid=EXCLUDED.uid, expires=EXCLUDED.expires",
            kind, hash, uid, expires);
        w.commit();
        return 0;
    });
}

// Returns the token's uid, or nothing when it is unknown or expired. For the kind "access" the
// DELETE locks the row, so of two simultaneous uses only one gets it. Other kinds can be used
// again until they expire or are deleted.
std::optional<std::string> PostgresStore::useToken(const std::string& kind, const std::string& hash,
                                                   int64_t now) {
    return withConn([&](pqxx::connection& c) -> std::optional<std::string> {
        pqxx::work w(c);
        // Access tokens go on first use, in the same statement that reads them.
        auto r = kind == "access"
                     ? w.exec_params(
                           "DELETE FROM tokens WHERE kind=$1 AND hash=$2 RETURNING uid, expires",
                           kind, hash)
                     : w.exec_params("SELECT uid, expires FROM tokens WHERE kind=$1 AND hash=$2",
                                     kind, hash);
        w.commit();
        // A token is still good in the second it expires: with expires 100 it works at 100 and not
        // at 101. An access token found expired has already been deleted by then.
        if (r.empty() || r[0][1].as<int64_t>() < now) return std::nullopt;
        return std::string(r[0][0].c_str());
    });
}

// Deleting a token that does not exist is not an error.
void PostgresStore::deleteToken(const std::string& kind, const std::string& hash) {
    withConn([&](pqxx::connection& c) {
        pqxx::work w(c);
        w.exec_params("DELETE FROM tokens WHERE kind=$1 AND hash=$2", kind, hash);
        w.commit();
        return 0;
    });
}

}  // namespace cloud
