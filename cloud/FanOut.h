#pragma once
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "cloud/Store.h"
#include "cloud/Subscriber.h"

namespace cloud {

// Turns committed log entries into child events for every listened node.
// Each listened path keeps one copy of its children shared by all its
// listeners; entries are applied strictly in sequence order, from the
// writer's own batches or, when some are missing (another process wrote
// them), from the store's log.
class FanOut {
  public:
    explicit FanOut(Store& store);
    ~FanOut();

    void start(uint64_t appliedSeq);
    void stop();

    // Entries this process just committed, in order.
    void committed(std::vector<LogEntry> entries);
    // The log may have grown elsewhere, up to `lastSeq` (0: unknown).
    void wake(uint64_t lastSeq = 0);
    void subscribe(uint64_t id, const std::string& path, std::shared_ptr<Subscriber> sub);
    void unsubscribe(uint64_t id);

    // Number of listened paths and listeners (tests, stats).
    size_t pathCount();

  private:
    struct Sub {
        uint64_t id;
        std::string path;
        std::shared_ptr<Subscriber> sub;
    };
    struct Unsub {
        uint64_t id;
    };
    struct Wake {
        uint64_t upTo = 0;
    };
    using Item = std::variant<std::vector<LogEntry>, Sub, Unsub, Wake>;

    struct Cache {
        std::string path;
        Json children;  // object, or null when the node is empty
        uint64_t seq = 0;
        std::map<uint64_t, std::shared_ptr<Subscriber>> subs;
    };

    void loop();
    void handle(Item& item);
    void apply(const LogEntry& e);
    void catchUp();
    void resync();
    void emit(Cache& c, const std::map<std::string, Json>& oldValues);
    void post(Item item);

    Store& store_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Item> queue_;
    bool stopping_ = false;
    bool waiting_ = false;  // the thread sleeps: a post must wake it
    bool retryCatchUp_ = false;
    std::thread thread_;

    // Fan-out thread only.
    uint64_t applied_ = 0;
    std::map<std::string, Cache> caches_;
    std::map<uint64_t, std::string> subPaths_;
    std::size_t pathCount_ = 0;
};

}  // namespace cloud
