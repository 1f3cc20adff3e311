#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cloud/Store.h"

namespace cloud {

struct PgConn;  // one libpqxx connection

// The same tree, log and accounts in PostgreSQL, for many server processes.
// Writers serialize on the log's counter row, so sequence numbers commit in
// order; each committed batch sends one NOTIFY carrying only its first and
// last sequence numbers, and every process reads the entries it lacks from
// the log.
class PostgresStore : public Store {
  public:
    // Throws StoreError when the database cannot be reached.
    explicit PostgresStore(const std::string& url);
    ~PostgresStore() override;

    std::unique_ptr<ReadTxn> beginRead() override;
    void write(const std::function<void(WriteTxn&)>& body) override;
    void pruneLog(uint64_t seq) override;
    void onExternalCommit(std::function<void(uint64_t lastSeq)> wake) override;

    std::optional<Account> findAccount(const std::string& name) override;
    bool createAccount(const Account& a) override;
    void setFailures(const std::string& name, int failed, int64_t lockedUntil) override;
    void putToken(const std::string& kind, const std::string& hash, const std::string& uid,
                  int64_t expires) override;
    std::optional<std::string> useToken(const std::string& kind, const std::string& hash,
                                        int64_t now) override;
    void deleteToken(const std::string& kind, const std::string& hash) override;

    static constexpr const char* kChannel = "tripeaks_log";

    // A pooled connection back (used by read transactions).
    void release(std::unique_ptr<PgConn> c);

    // Tests: called just before (false) and just after (true) a write's
    // commit, to break it there.
    void setCommitFault(std::function<void(bool committed)> fault) {
        commitFault_ = std::move(fault);
    }

  private:
    std::unique_ptr<PgConn> take();
    void listenLoop();
    // After a commit broke off: whether the log holds this batch's last entry.
    bool landed(uint64_t seq, const std::string& writes);
    // Runs `fn` with a pooled connection, turning libpqxx errors into StoreError.
    template <class Fn>
    auto withConn(Fn&& fn);

    std::string url_;
    std::mutex writeMutex_;
    std::unique_ptr<PgConn> writer_;
    std::function<void(bool)> commitFault_;
    std::mutex poolMutex_;
    std::vector<std::unique_ptr<PgConn>> pool_;

    std::mutex wakeMutex_;
    std::function<void(uint64_t)> wake_;
    std::atomic<bool> stopping_{false};
    std::thread listener_;
};

}  // namespace cloud
