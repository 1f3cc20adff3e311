#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cloud/Store.h"

struct sqlite3;

namespace cloud {

class SqliteConn;

// The tree in one SQLite file (WAL): one row per leaf keyed by its path, so a
// node is a range of keys; an index table for ordered queries; the change
// log; the sign-in service's accounts and tokens.
class SqliteStore : public Store {
  public:
    // Throws StoreError when the file cannot be opened.
    explicit SqliteStore(const std::string& file);
    ~SqliteStore() override;

    std::unique_ptr<ReadTxn> beginRead() override;
    void write(const std::function<void(WriteTxn&)>& body) override;
    void pruneLog(uint64_t seq) override;

    std::optional<Account> findAccount(const std::string& name) override;
    bool createAccount(const Account& a) override;
    void setFailures(const std::string& name, int failed, int64_t lockedUntil) override;
    void putToken(const std::string& kind, const std::string& hash, const std::string& uid,
                  int64_t expires) override;
    std::optional<std::string> useToken(const std::string& kind, const std::string& hash,
                                        int64_t now) override;
    void deleteToken(const std::string& kind, const std::string& hash) override;

    // A reader connection back to the pool.
    void release(std::unique_ptr<SqliteConn> c);

  private:
    std::unique_ptr<SqliteConn> takeReader();
    static int onWalCommit(void* self, sqlite3* db, const char* name, int pages);
    void checkpointLoop();

    std::string file_;
    std::mutex writeMutex_;
    std::unique_ptr<SqliteConn> writer_;
    std::mutex poolMutex_;
    std::vector<std::unique_ptr<SqliteConn>> readers_;

    // The log is copied into the file by a thread of its own, off the
    // writer's commits.
    std::mutex checkpointMutex_;
    std::condition_variable checkpointCv_;
    bool checkpointDue_ = false, stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace cloud
