#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cloud/Types.h"
#include "services/DataSnapshot.h"

// A cloud read or write on its way. Its handlers run on a worker thread once
// it is done: they may only parse the answer and hand it to their screen
// (which takes it up on the main thread through its reply flag).
class CloudTask : public std::enable_shared_from_this<CloudTask> {
  public:
    void ContinueWith(std::function<void(const CloudTask&)> then);

    bool IsCompleted() const { return done_.load(std::memory_order_acquire); }
    bool IsFaulted() const { return IsCompleted() && !error_.empty(); }
    const std::string& Error() const { return error_; }  // set when faulted
    const std::string& ErrorCode() const { return code_; }
    const DataSnapshot& Result() const { return result_; }  // reads

    // Called once by the client (on its thread).
    void complete(const cloud::Result& r, DataSnapshot snapshot);
    // Tests: waits up to `seconds` for the task to be done.
    bool wait(double seconds) const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void(const CloudTask&)>> then_;
    std::atomic<bool> done_{false};
    std::string error_, code_;
    DataSnapshot result_;
};

using CloudTaskPtr = std::shared_ptr<CloudTask>;
