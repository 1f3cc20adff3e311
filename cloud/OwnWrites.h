#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "cloud/Types.h"

namespace cloud {

// A client's own updates that are not answered yet. A read of a part of the
// tree one of them writes waits until they are answered, so a client always
// reads back what it wrote. It reads what the database took: a refused write
// never shows, and neither does a guess at what a conditional update does,
// which is why reads wait rather than lay the pending writes over the answer.
// Reads of other paths go at once. Thread-safe.
class OwnWrites {
  public:
    using Go = std::function<void()>;

    // An update of `values` (paths relative to `base`) is on its way: its ticket.
    uint64_t add(const std::string& base, const Json& values);
    // Its answer came: the reads that were waiting only for it, to run now.
    std::vector<Go> answered(uint64_t ticket);
    // Runs `go` at once when no unanswered update writes at, above or below
    // `path`; otherwise keeps it for `answered` (later updates do not hold it).
    void read(const std::string& path, Go go);

  private:
    struct Held {
        std::string path;
        uint64_t after;  // waits for the writes up to this ticket only
        Go go;
    };
    bool busy(const std::string& path, uint64_t upTo) const;

    std::mutex mutex_;
    uint64_t next_ = 1;
    std::map<uint64_t, std::vector<std::string>> writes_;  // ticket -> paths
    std::vector<Held> held_;
};

}  // namespace cloud
