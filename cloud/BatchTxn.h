#pragma once
#include <map>
#include <string>
#include <vector>

#include "cloud/Store.h"

namespace cloud {

// The writer's view of one batch's transaction: each node is read from the
// store once, and the batch's own writes are laid over what was read, so
// later updates of the batch see earlier ones without asking the store again.
class BatchTxn : public WriteTxn {
  public:
    explicit BatchTxn(WriteTxn& txn) : txn_(txn) {}

    // Reads these nodes ahead in one go (a store may do it in one round trip).
    void prefetch(const std::vector<std::string>& paths);

    Json get(std::string_view path) override;
    std::vector<Json> getMany(const std::vector<std::string>& paths) override;
    void replace(std::string_view path, const Json& value) override;
    void setIndex(const IndexSpec& index, std::string_view key, const Json& value) override {
        txn_.setIndex(index, key, value);
    }
    void clearIndex(const IndexSpec& index) override { txn_.clearIndex(index); }
    uint64_t lastSeq() override { return txn_.lastSeq(); }
    void appendLog(uint64_t seq, const std::vector<Write>& writes) override {
        txn_.appendLog(seq, writes);
    }

  private:
    WriteTxn& txn_;
    std::map<std::string, Json, std::less<>> cache_;
};

}  // namespace cloud
