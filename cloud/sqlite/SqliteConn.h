#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace cloud {

// A prepared statement, reset when the holder goes out of scope.
class SqliteStmt {
  public:
    SqliteStmt(sqlite3* db, sqlite3_stmt* s) : db_(db), s_(s) {}
    ~SqliteStmt();
    SqliteStmt(const SqliteStmt&) = delete;
    SqliteStmt& operator=(const SqliteStmt&) = delete;

    SqliteStmt& bind(int i, std::string_view text);
    SqliteStmt& bind(int i, int64_t v);
    SqliteStmt& bind(int i, double v);
    SqliteStmt& bindNull(int i);
    // True while a row is there; throws StoreError on failure.
    bool step();
    void run();  // steps to the end
    std::string_view text(int col) const;
    int64_t integer(int col) const;
    bool isNull(int col) const;

  private:
    sqlite3* db_;
    sqlite3_stmt* s_;
};

// One connection with its statements prepared once.
class SqliteConn {
  public:
    explicit SqliteConn(const std::string& file);
    ~SqliteConn();
    void exec(const char* sql);
    SqliteStmt stmt(const char* sql);
    sqlite3* raw() const { return db_; }

  private:
    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> cache_;
};

[[noreturn]] void throwSqlite(sqlite3* db, int rc, const char* what);

}  // namespace cloud
