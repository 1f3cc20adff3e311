/*
 * Wraps one SQLite connection and its prepared statements and turns SQLite failures into
 * StoreError. stmt() prepares a text on first use and lends the cached handle as a SqliteStmt,
 * which the caller binds, steps and reads; its destructor readies the handle for the next
 * borrower. The connection owns the handles and finalizes them when it closes.
 */
#include "cloud/sqlite/SqliteConn.h"

#include <sqlite3.h>

#include "cloud/Store.h"

namespace cloud {

void throwSqlite(sqlite3* db, int rc, const char* what) {
    std::string msg =
        std::string("sqlite ") + what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // Extended codes keep the primary code in the low byte: 517 (busy snapshot) & 0xff is 5,
    // SQLITE_BUSY.
    int primary = rc & 0xff;
    throw StoreError(msg, primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
}

SqliteStmt::~SqliteStmt() {
    // Reset, not finalized: the handle stays in the connection's cache.
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
}

SqliteStmt& SqliteStmt::bind(int i, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary may be bound.
    sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}
SqliteStmt& SqliteStmt::bind(int i, int64_t v) {
    sqlite3_bind_int64(s_, i, v);
    return *this;
}
SqliteStmt& SqliteStmt::bind(int i, double v) {
    sqlite3_bind_double(s_, i, v);
    return *this;
}
SqliteStmt& SqliteStmt::bindNull(int i) {
    sqlite3_bind_null(s_, i);
    return *this;
}

bool SqliteStmt::step() {
    int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throwSqlite(db_, rc, "step");
}

void SqliteStmt::run() {
    while (step()) {
    }
}

std::string_view SqliteStmt::text(int col) const {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
    // The view points into SQLite's memory and ends with the next step or reset; NULL reads as
    // empty.
    return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(s_, col)))
             : std::string_view{};
}
int64_t SqliteStmt::integer(int col) const {
    return sqlite3_column_int64(s_, col);
}
bool SqliteStmt::isNull(int col) const {
    return sqlite3_column_type(s_, col) == SQLITE_NULL;
}

SqliteConn::SqliteConn(const std::string& file) {
    int rc =
        sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = "cannot open " + file + ": " + sqlite3_errstr(rc);
        // A failed open can still leave a handle, and the destructor won't run after a throwing
        // constructor.
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError(msg, false);
    }
    sqlite3_busy_timeout(db_, 5000);
}

SqliteConn::~SqliteConn() {
    // Statements go first, as sqlite3_close refuses while any remain.
    for (auto& [sql, s] : cache_) sqlite3_finalize(s);
    sqlite3_close(db_);
}

void SqliteConn::exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = std::string("sqlite: ") + (err ? err : sqlite3_errstr(rc));
        sqlite3_free(err);
        int primary = rc & 0xff;
        throw StoreError(msg, primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
    }
}

SqliteStmt SqliteConn::stmt(const char* sql) {
    // Looked up by address, not by content, so a text must stay alive and unchanged as long as the
    // connection.
    auto it = cache_.find(sql);
    if (it == cache_.end()) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        if (rc != SQLITE_OK) throwSqlite(db_, rc, "prepare");
        it = cache_.emplace(sql, s).first;
    }
    return SqliteStmt(db_, it->second);
}

}  // namespace cloud
