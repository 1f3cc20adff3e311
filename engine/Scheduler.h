#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Delayed and repeating calls by name, each owned by an object whose life
// token they watch: an owner's death drops its calls.
class Scheduler {
  public:
    void add(std::weak_ptr<char> owner, const void* ownerKey, const std::string& name, double due,
             double rate, std::function<void()> fn);
    void cancel(const void* ownerKey, const std::string& name);
    void cancelAll(const void* ownerKey);
    bool has(const void* ownerKey, const std::string& name) const;
    // Runs every call due at or before `now`, in due order (ties: creation order).
    void runDue(double now);
    size_t size() const { return calls_.size(); }
    // When the next live call is due; infinity when none is.
    double nextDue() const;
    void clear() { calls_.clear(); }

  private:
    struct Call {
        std::weak_ptr<char> owner;
        const void* key;
        std::string name;
        double due;
        double rate;  // <= 0: once
        uint64_t seq;
        std::function<void()> fn;
        bool cancelled = false;
    };
    std::vector<std::shared_ptr<Call>> calls_;
    uint64_t nextSeq_ = 0;
};

}  // namespace engine
