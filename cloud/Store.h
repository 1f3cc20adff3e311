#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/Types.h"

namespace cloud {

// A store failure; `transient` ones (a lost connection, a busy database) may
// succeed when tried again.
class StoreError : public std::runtime_error {
  public:
    StoreError(const std::string& what, bool transient)
        : std::runtime_error(what), transient_(transient) {}
    bool transient() const { return transient_; }

  private:
    bool transient_;
};

// One committed update as the change log keeps it: its writes, absolute.
struct LogEntry {
    uint64_t seq = 0;
    std::vector<Write> writes;
};

std::string encodeWrites(const std::vector<Write>& writes);
std::vector<Write> decodeWrites(std::string_view text);

class ReadTxn {
  public:
    virtual ~ReadTxn() = default;
    // The node at `path` assembled from its leaves; null when absent.
    virtual Json get(std::string_view path) = 0;
    // Keys of `q.path`'s children matching the query, in order, through the
    // index on `q.orderBy`.
    virtual std::vector<std::string> queryKeys(const Query& q) = 0;
    // The last committed sequence number this snapshot includes.
    virtual uint64_t lastSeq() = 0;
    // Log entries after `seq`, oldest first, at most `limit`.
    virtual std::vector<LogEntry> logAfter(uint64_t seq, size_t limit) = 0;
};

class WriteTxn {
  public:
    virtual ~WriteTxn() = default;
    virtual Json get(std::string_view path) = 0;
    // The nodes at `paths`, in their order; a store may read them in one go.
    virtual std::vector<Json> getMany(const std::vector<std::string>& paths) {
        std::vector<Json> out;
        out.reserve(paths.size());
        for (const std::string& p : paths) out.push_back(get(p));
        return out;
    }
    // Replaces the node at `path` (and any leaf on the way to it) by the
    // normalized `value`; null erases it.
    virtual void replace(std::string_view path, const Json& value) = 0;
    // The index entry of child `key` (null value: no entry).
    virtual void setIndex(const IndexSpec& index, std::string_view key, const Json& value) = 0;
    virtual void clearIndex(const IndexSpec& index) = 0;
    // The last sequence number committed before this transaction.
    virtual uint64_t lastSeq() = 0;
    // The log entry of sequence number `seq`.
    virtual void appendLog(uint64_t seq, const std::vector<Write>& writes) = 0;
};

// Accounts and tokens of the sign-in service.
struct Account {
    std::string name;
    std::string uid;
    std::string passwordHash;  // "scrypt$N$r$p$salt$hash", hex
    int failedAttempts = 0;
    int64_t lockedUntil = 0;  // unix seconds
};

class Store {
  public:
    virtual ~Store() = default;

    // A consistent snapshot for reading.
    virtual std::unique_ptr<ReadTxn> beginRead() = 0;
    // Runs `body` in one transaction that holds the store's write lock, then
    // commits (and tells other processes which sequence numbers it holds).
    // Throws StoreError; nothing is kept when it throws.
    virtual void write(const std::function<void(WriteTxn&)>& body) = 0;
    // Drops log entries up to `seq`.
    virtual void pruneLog(uint64_t seq) = 0;

    // Other processes' commits: called (on a store thread) whenever the log
    // may have grown, with the last sequence number committed (0: unknown).
    // Stores used by one process only never call it.
    virtual void onExternalCommit(std::function<void(uint64_t lastSeq)> wake) { (void)wake; }

    // Sign-in service. Times are unix seconds.
    virtual std::optional<Account> findAccount(const std::string& name) = 0;
    virtual bool createAccount(const Account& a) = 0;  // false: name taken
    virtual void setFailures(const std::string& name, int failed, int64_t lockedUntil) = 0;
    // kind: "access" or "session"; hash: hex digest of the token.
    virtual void putToken(const std::string& kind, const std::string& hash, const std::string& uid,
                          int64_t expires) = 0;
    // The uid of a live token; "access" tokens are used up by this.
    virtual std::optional<std::string> useToken(const std::string& kind, const std::string& hash,
                                                int64_t now) = 0;
    virtual void deleteToken(const std::string& kind, const std::string& hash) = 0;
};

}  // namespace cloud
