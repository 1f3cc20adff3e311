/*
 * Keeps the tree, its ordered index, the change log and the accounts in one SQLite file. Changes
 * and account look-ups share one writer connection under writeMutex_, while each read transaction
 * borrows a connection from a pool and returns it when destroyed. write() runs the caller's body
 * in one transaction, so leaves, index rows, log entries and the sequence counter commit or roll
 * back together. Commits report the size of the write-ahead log to a hook, which wakes a
 * background thread to copy it into the database file.
 */
#include "cloud/sqlite/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>

#include "cloud/JsonTree.h"
#include "cloud/Path.h"
#include "cloud/sqlite/SqliteConn.h"

namespace cloud {
namespace {

// Can run at each start: existing tables and the stored counter are left as they are. The two
// partial indexes hold only rows whose num or str is set, so numbers and strings are searched
// apart.
const char* const kSchema = R"(
BEGIN;
CREATE TABLE IF NOT EXISTS nodes(path TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS idx(parent TEXT NOT NULL, spec TEXT NOT NULL, key TEXT NOT NULL,
  num REAL, str TEXT, PRIMARY KEY(parent, spec, key)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS idx_num ON idx(parent, spec, num, key) WHERE num IS NOT NULL;
CREATE INDEX IF NOT EXISTS idx_str ON idx(parent, spec, str, key) WHERE str IS NOT NULL;
CREATE TABLE IF NOT EXISTS log(seq INTEGER PRIMARY KEY, writes TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS meta(k TEXT PRIMARY KEY, v INTEGER NOT NULL);
INSERT OR IGNORE INTO meta(k, v) VALUES('seq', 0);
CREATE TABLE IF NOT EXISTS accounts(name TEXT PRIMARY KEY, uid TEXT NOT NULL UNIQUE,
  hash TEXT NOT NULL, failed INTEGER NOT NULL DEFAULT 0, locked_until INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS tokens(kind TEXT NOT NULL, hash TEXT NOT NULL, uid TEXT NOT NULL,
  expires INTEGER NOT NULL, PRIMARY KEY(kind, hash)) WITHOUT ROWID;
COMMIT;
)";

// Rows below `p` lie in [p + "/", p + "0"): '0' follows '/' in byte order.
std::string lowBound(std::string_view p) {
    return std::string(p) + "/";
}
// For "a/b" the bounds are "a/b/" and "a/b0": "a/b/c" lies between them, while the sibling "a/bc"
// sorts after the upper one.
std::string highBound(std::string_view p) {
    return std::string(p) + "0";
}

// Rebuilds a node from its leaf rows. An empty path reads the whole tree, and a path with no rows
// gives a null Json.
Json readNode(SqliteConn& c, std::string_view p) {
    Json out;
    if (p.empty()) {
        auto s = c.stmt("SELECT path, value FROM nodes ORDER BY path");
        while (s.step()) tree::setAt(out, s.text(0), Json::parse(s.text(1)));
        return out;
    }
    // The node's own leaf, or the leaves below it, in one look-up.
    auto s = c.stmt(
        "SELECT path, value FROM nodes WHERE path = ?1 OR (path > ?2 AND path < ?3) ORDER BY path");
    s.bind(1, p).bind(2, lowBound(p)).bind(3, highBound(p));
    while (s.step()) {
        std::string_view at = s.text(0);
        // A row as long as p can only be p itself, since the other matches start with p and a
        // slash. The node is then a plain value, not an object.
        if (at.size() == p.size()) return Json::parse(s.text(1));
        tree::setAt(out, path::relative(p, at), Json::parse(s.text(1)));
    }
    return out;
}

uint64_t readSeq(SqliteConn& c) {
    auto s = c.stmt("SELECT v FROM meta WHERE k = 'seq'");
    return s.step() ? static_cast<uint64_t>(s.integer(0)) : 0;
}

// A read transaction over one pooled connection. A plain BEGIN takes its snapshot at the first
// SELECT, not here; from then on the reads agree with each other, whatever the writer commits
// meanwhile.
class SqliteRead : public ReadTxn {
  public:
    SqliteRead(SqliteStore& store, std::unique_ptr<SqliteConn> c)
        : store_(store), c_(std::move(c)) {
        c_->exec("BEGIN");
    }
    ~SqliteRead() override {
        // A destructor must not throw, and the connection has to reach the pool even if COMMIT
        // fails. The store must outlive this object.
        try {
            c_->exec("COMMIT");
        } catch (...) {
        }
        store_.release(std::move(c_));
    }
    Json get(std::string_view p) override { return readNode(*c_, p); }
    uint64_t lastSeq() override { return readSeq(*c_); }

    std::vector<std::string> queryKeys(const Query& q) override {
        std::vector<std::string> keys;
        // equalTo wins when both are set; without it startAt is dereferenced, so a query needs one
        // of the two.
        const Json& bound = q.equalTo ? *q.equalTo : *q.startAt;
        // The bound's type picks the column. A number is compared with num alone, so children
        // indexed as strings, whose num is NULL, do not match.
        const bool num = bound.is_number();
        const char* sql = nullptr;
        if (q.equalTo)
            sql = num ? "SELECT key FROM idx WHERE parent=?1 AND spec=?2 AND num=?3 ORDER BY key "
                        "LIMIT ?4"
                      : "SELECT key FROM idx WHERE parent=?1 AND spec=?2 AND str=?3 ORDER BY key "
                        "LIMIT ?4";
        else
            sql = num ? "SELECT key FROM idx WHERE parent=?1 AND spec=?2 AND num>=?3 "
                        "ORDER BY num, key LIMIT ?4"
                      : "SELECT key FROM idx WHERE parent=?1 AND spec=?2 AND str>=?3 "
                        "ORDER BY str, key LIMIT ?4";
        auto s = c_->stmt(sql);
        s.bind(1, q.path).bind(2, q.orderBy);
        if (num)
            s.bind(3, bound.get<double>());
        else
            s.bind(3, bound.get<std::string>());
        // A limit of 0 means no limit, which SQLite writes as a negative LIMIT.
        s.bind(4, q.limit ? static_cast<int64_t>(q.limit) : int64_t{-1});
        while (s.step()) keys.emplace_back(s.text(0));
        return keys;
    }

    // Entries come in rising sequence order, starting just after seq. Unlike in queryKeys, a limit
    // of 0 returns nothing here.
    std::vector<LogEntry> logAfter(uint64_t seq, size_t limit) override {
        std::vector<LogEntry> out;
        auto s = c_->stmt("SELECT seq, writes FROM log WHERE seq > ?1 ORDER BY seq LIMIT ?2");
        s.bind(1, static_cast<int64_t>(seq)).bind(2, static_cast<int64_t>(limit));
        while (s.step())
            out.push_back({static_cast<uint64_t>(s.integer(0)), decodeWrites(s.text(1))});
        return out;
    }

  private:
    SqliteStore& store_;
    std::unique_ptr<SqliteConn> c_;
};

constexpr size_t kRowsPerInsert = 16;

// "INSERT ... VALUES(?,?),(?,?)..." for n rows; the texts live for the
// process, as the statement cache keys them by address.
const char* insertSql(size_t n) {
    // Built once, then unchanged, so the pointers handed out stay valid as cache keys. Entry 0
    // stays empty: n must be 1 to 16.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t(kRowsPerInsert + 1);
        for (size_t k = 1; k <= kRowsPerInsert; ++k) {
            t[k] = "INSERT OR REPLACE INTO nodes(path, value) VALUES";
            // For k = 2 the loop adds (?1,?2),(?3,?4): row j takes parameters 2j+1 for the path
            // and 2j+2 for the value.
            for (size_t j = 0; j < k; ++j)
                t[k] += (j ? ",(?" : "(?") + std::to_string(2 * j + 1) + ",?" +
                        std::to_string(2 * j + 2) + ")";
        }
        return t;
    }();
    return texts[n].c_str();
}

// The view a write body gets, on the writer connection inside its open transaction, so get() sees
// the body's own earlier changes. lastSeq() stays at the number found at the start; lastAppended()
// moves with the log, and write() compares the two.
class SqliteWrite : public WriteTxn {
  public:
    explicit SqliteWrite(SqliteConn& c) : c_(c), seq_(readSeq(c)), last_(seq_) {}
    Json get(std::string_view p) override { return readNode(c_, p); }
    uint64_t lastSeq() override { return seq_; }
    uint64_t lastAppended() const { return last_; }

    // Clears whatever the new value would clash with, then inserts its leaves. The deletes must
    // come first, or they would remove the new rows too.
    void replace(std::string_view p, const Json& value) override {
        if (p.empty()) {
            c_.stmt("DELETE FROM nodes").run();
        } else {
            // The node, what lies below it and, when a value comes, any leaf
            // on the way that would hide it: eight ancestors a statement.
            std::vector<std::string_view> up;
            if (!value.is_null())
                for (std::string_view a = path::parent(p); !a.empty(); a = path::parent(a))
                    up.push_back(a);
            // The statements have eight fixed slots. Spare ones are bound to NULL, which matches
            // no path in an IN list.
            auto bindUp = [&](SqliteStmt& st, int first, size_t from) {
                for (size_t j = 0; j < 8; ++j)
                    if (from + j < up.size())
                        st.bind(first + static_cast<int>(j), up[from + j]);
                    else
                        st.bindNull(first + static_cast<int>(j));
            };
            auto st = c_.stmt(
                "DELETE FROM nodes WHERE path = ?1 OR (path > ?2 AND path < ?3) OR path IN "
                "(?4,?5,?6,?7,?8,?9,?10,?11)");
            st.bind(1, p).bind(2, lowBound(p)).bind(3, highBound(p));
            bindUp(st, 4, 0);
            st.run();
            // The first eight ancestors went with the main delete. With ten, one more round binds
            // the last two and six NULLs.
            for (size_t i = 8; i < up.size(); i += 8) {
                auto more = c_.stmt("DELETE FROM nodes WHERE path IN (?1,?2,?3,?4,?5,?6,?7,?8)");
                bindUp(more, 1, i);
                more.run();
            }
        }
        std::vector<std::pair<std::string, std::string>> leaves;
        tree::flatten(p, value, [&](const std::string& leaf, const Json& v) {
            // Stored as JSON text, which readNode parses back, so a string keeps its quotes and
            // differs from a number.
            leaves.emplace_back(leaf, v.dump());
        });
        // Up to sixteen leaves a statement: a record is one insert.
        for (size_t i = 0; i < leaves.size(); i += kRowsPerInsert) {
            // Forty leaves go in as 16, 16 and 8, which uses just two of the cached statements.
            size_t n = std::min(kRowsPerInsert, leaves.size() - i);
            auto st = c_.stmt(insertSql(n));
            for (size_t j = 0; j < n; ++j)
                st.bind(static_cast<int>(2 * j + 1), leaves[i + j].first)
                    .bind(static_cast<int>(2 * j + 2), leaves[i + j].second);
            st.run();
        }
    }

    // Keeps one row per parent, spec and key. A value that is neither number nor string, null
    // included, removes the row, so that child no longer turns up in queries on this index.
    void setIndex(const IndexSpec& index, std::string_view key, const Json& value) override {
        if (!value.is_number() && !value.is_string()) {
            c_.stmt("DELETE FROM idx WHERE parent=?1 AND spec=?2 AND key=?3")
                .bind(1, index.parent)
                .bind(2, index.child)
                .bind(3, key)
                .run();
            return;
        }
        auto s = c_.stmt(
            "INSERT OR REPLACE INTO idx(parent, spec, key, num, str) VALUES(?1, ?2, ?3, ?4, ?5)");
        s.bind(1, index.parent).bind(2, index.child).bind(3, key);
        // One column is filled and the other set to NULL, which keeps the row out of the other
        // type's partial index.
        if (value.is_number())
            s.bind(4, value.get<double>()).bindNull(5);
        else
            s.bindNull(4).bind(5, value.get<std::string>());
        s.run();
    }

    void clearIndex(const IndexSpec& index) override {
        c_.stmt("DELETE FROM idx WHERE parent=?1 AND spec=?2")
            .bind(1, index.parent)
            .bind(2, index.child)
            .run();
    }

    // seq is the primary key, so a number already in the log makes the insert throw, and write()
    // rolls the batch back. last_ moves only after the insert worked.
    void appendLog(uint64_t seq, const std::vector<Write>& writes) override {
        c_.stmt("INSERT INTO log(seq, writes) VALUES(?1, ?2)")
            .bind(1, static_cast<int64_t>(seq))
            .bind(2, encodeWrites(writes))
            .run();
        last_ = seq;
    }

  private:
    SqliteConn& c_;
    uint64_t seq_;
    uint64_t last_;
};

}  // namespace

SqliteStore::SqliteStore(const std::string& file) : file_(file) {
    // Password hashes and sessions live here: a new file is this user's only,
    // whatever the umask. SQLite gives its -wal and -shm files the mode of
    // the database file.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Only the creation mode was wanted. The descriptor is closed before SQLite opens the file,
    // because closing one later would drop the process's POSIX locks on it. If the open failed,
    // SqliteConn makes its own attempt and throws if that fails.
    if (fd >= 0) ::close(fd);
    writer_ = std::make_unique<SqliteConn>(file);
    // WAL lets readers go on while the writer commits. The mode is kept in the file, so reader
    // connections needn't set it.
    writer_->exec("PRAGMA journal_mode=WAL");
    // Acknowledged means on disk: the log is synced at every commit.
    writer_->exec("PRAGMA synchronous=FULL");
    writer_->exec(kSchema);
    // Turns off SQLite's own checkpoints. It must precede the hook below, because this setting
    // uses the same hook slot and would replace it.
    writer_->exec("PRAGMA wal_autocheckpoint=0");
    sqlite3_wal_hook(writer_->raw(), &SqliteStore::onWalCommit, this);
    // Started last: if an earlier step throws, there is no running thread to join.
    checkpointer_ = std::thread([this] { checkpointLoop(); });
}

SqliteStore::~SqliteStore() {
    {
        // Set under the mutex so the thread cannot miss it between testing its condition and going
        // to sleep. The join comes before the members the thread uses are destroyed.
        std::lock_guard lock(checkpointMutex_);
        stopping_ = true;
    }
    checkpointCv_.notify_all();
    checkpointer_.join();
}

namespace {
constexpr int kCheckpointPages = 1000;  // SQLite's own default
// Past this the writer copies the log itself, so it cannot grow without end
// when the checkpoints never catch up with the commits.
constexpr int kCheckpointInlinePages = 16 * kCheckpointPages;
}  // namespace

// SQLite calls this on the committing thread, with writeMutex_ still held, so it should be brief.
// At 999 pages it does nothing, from 1000 to 15999 it wakes the checkpoint thread, and from 16000
// it copies the log here, slowing the writer down.
int SqliteStore::onWalCommit(void* self, sqlite3* db, const char*, int pages) {
    auto* store = static_cast<SqliteStore*>(self);
    if (pages >= kCheckpointInlinePages) {
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (pages >= kCheckpointPages) {
        {
            std::lock_guard lock(store->checkpointMutex_);
            store->checkpointDue_ = true;
        }
        store->checkpointCv_.notify_one();
    }
    // Any other value would make the statement report an error although its commit has happened.
    return SQLITE_OK;
}

void SqliteStore::checkpointLoop() {
    std::unique_ptr<SqliteConn> c;
    std::unique_lock lock(checkpointMutex_);
    while (true) {
        checkpointCv_.wait(lock, [&] { return checkpointDue_ || stopping_; });
        if (stopping_) return;
        // Cleared before the copying, so a commit that arrives meanwhile sets it again and gets
        // another round.
        checkpointDue_ = false;
        // Released while copying; otherwise the commit hook, and with it the writer, would wait
        // for the disk.
        lock.unlock();
        try {
            // Opened at the first need and then kept. The thread has its own connection because
            // writer_ may only be used under writeMutex_.
            if (!c) c = std::make_unique<SqliteConn>(file_);
            // Passive: never waits for the writer or the readers; what it
            // cannot copy now goes at the next one.
            sqlite3_wal_checkpoint_v2(c->raw(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                      nullptr);
        } catch (const StoreError&) {
            // The next commit asks again.
        }
        lock.lock();
    }
}

// Hands out an idle connection or opens a new one outside the lock, so a slow open doesn't hold up
// other readers. The pool grows to the largest number of reads that ran at once.
std::unique_ptr<SqliteConn> SqliteStore::takeReader() {
    {
        std::lock_guard lock(poolMutex_);
        if (!readers_.empty()) {
            auto c = std::move(readers_.back());
            readers_.pop_back();
            return c;
        }
    }
    auto c = std::make_unique<SqliteConn>(file_);
    // Makes SQLite refuse changes through a reader connection.
    c->exec("PRAGMA query_only=1");
    return c;
}

void SqliteStore::release(std::unique_ptr<SqliteConn> c) {
    std::lock_guard lock(poolMutex_);
    readers_.push_back(std::move(c));
}

std::unique_ptr<ReadTxn> SqliteStore::beginRead() {
    return std::make_unique<SqliteRead>(*this, takeReader());
}

// The body runs with writeMutex_ held, and the mutex is not recursive: calling write() or an
// account or token method of this store from inside would deadlock. beginRead() doesn't take it,
// but wouldn't show the uncommitted changes.
void SqliteStore::write(const std::function<void(WriteTxn&)>& body) {
    std::lock_guard lock(writeMutex_);
    // Takes the write lock at once, so a wait for another process happens here and not halfway
    // through the body.
    writer_->exec("BEGIN IMMEDIATE");
    try {
        SqliteWrite txn(*writer_);
        body(txn);
        // If the counter was 7 and the body logged 8 and 9, 9 is stored, in the same transaction
        // as the entries. A body that logs nothing leaves the counter alone.
        if (txn.lastAppended() != txn.lastSeq())
            writer_->stmt("UPDATE meta SET v = ?1 WHERE k = 'seq'")
                .bind(1, static_cast<int64_t>(txn.lastAppended()))
                .run();
        writer_->exec("COMMIT");
    } catch (...) {
        // A failed COMMIT ends up here too. An error from the rollback is swallowed so that the
        // caller gets the first one.
        try {
            writer_->exec("ROLLBACK");
        } catch (...) {
        }
        throw;
    }
}

// Removes entries up to and including seq. The counter lives in meta, so numbering goes on even
// when the log is emptied.
void SqliteStore::pruneLog(uint64_t seq) {
    std::lock_guard lock(writeMutex_);
    writer_->stmt("DELETE FROM log WHERE seq <= ?1").bind(1, static_cast<int64_t>(seq)).run();
}

std::optional<Account> SqliteStore::findAccount(const std::string& name) {
    std::lock_guard lock(writeMutex_);
    // Declared after the lock, so the statement is reset before the mutex is released. The texts
    // are copied into the Account before that.
    auto s =
        writer_->stmt("SELECT name, uid, hash, failed, locked_until FROM accounts WHERE name=?1");
    s.bind(1, name);
    if (!s.step()) return std::nullopt;
    return Account{std::string(s.text(0)), std::string(s.text(1)), std::string(s.text(2)),
                   static_cast<int>(s.integer(3)), s.integer(4)};
}

// A taken name or uid makes the insert do nothing, so the change count tells whether the account
// is new. The failure count and lock time start at 0, whatever the argument holds.
bool SqliteStore::createAccount(const Account& a) {
    std::lock_guard lock(writeMutex_);
    auto s = writer_->stmt(
        "INSERT OR IGNORE INTO accounts(name, uid, hash, failed, locked_until) "
        "VALUES(?1, ?2, ?3, 0, 0)");
    s.bind(1, a.name).bind(2, a.uid).bind(3, a.passwordHash).run();
    return sqlite3_changes(writer_->raw()) == 1;
}

// An unknown name changes no row and raises no error.
void SqliteStore::setFailures(const std::string& name, int failed, int64_t lockedUntil) {
    std::lock_guard lock(writeMutex_);
    writer_->stmt("UPDATE accounts SET failed=?2, locked_until=?3 WHERE name=?1")
        .bind(1, name)
        .bind(2, int64_t{failed})
        .bind(3, lockedUntil)
        .run();
}

void SqliteStore::putToken(const std::string& kind, const std::string& hash, const std::string& uid,
                           int64_t expires) {
    std::lock_guard lock(writeMutex_);
    // Sweeps out expired tokens of all kinds on each new one. strftime gives Unix seconds as text,
    // which the INTEGER column makes SQLite compare as a number, so expires has to be in seconds.
    writer_->stmt("DELETE FROM tokens WHERE expires < strftime('%s','now')").run();
    writer_->stmt("INSERT OR REPLACE INTO tokens(kind, hash, uid, expires) VALUES(?1,?2,?3,?4)")
        .bind(1, kind)
        .bind(2, hash)
        .bind(3, uid)
        .bind(4, expires)
        .run();
}

std::optional<std::string> SqliteStore::useToken(const std::string& kind, const std::string& hash,
                                                 int64_t now) {
    std::lock_guard lock(writeMutex_);
    std::optional<std::string> uid;
    {
        // The block resets the SELECT before the delete below, so the uid is copied out of the
        // row. A token is still good in the second it expires.
        auto s = writer_->stmt("SELECT uid, expires FROM tokens WHERE kind=?1 AND hash=?2");
        s.bind(1, kind).bind(2, hash);
        if (s.step() && s.integer(1) >= now) uid = std::string(s.text(0));
    }
    // Deleted even if it had expired. The look-up and the delete share one hold of writeMutex_, so
    // two callers of this store cannot both get the uid. Other kinds stay until they expire or are
    // deleted.
    if (kind == "access")  // one use only
        writer_->stmt("DELETE FROM tokens WHERE kind=?1 AND hash=?2")
            .bind(1, kind)
            .bind(2, hash)
            .run();
    return uid;
}

void SqliteStore::deleteToken(const std::string& kind, const std::string& hash) {
    std::lock_guard lock(writeMutex_);
    writer_->stmt("DELETE FROM tokens WHERE kind=?1 AND hash=?2").bind(1, kind).bind(2, hash).run();
}

}  // namespace cloud
