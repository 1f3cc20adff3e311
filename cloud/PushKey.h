#pragma once
#include <cstdint>
#include <mutex>
#include <string>

namespace cloud {

// New unique keys that sort in creation order: 8 characters of milliseconds
// since 1970 (48 bits) then 12 random characters (72 bits), in an alphabet
// whose byte order is its value order. Within one generator keys only grow,
// even when the clock steps back: the last time is kept and the random part
// counts up. Keys from other processes differ by their random bits.
class PushKey {
  public:
    static constexpr size_t kLength = 20;
    static constexpr const char* kAlphabet =
        "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

    // The process-wide generator.
    static std::string next();

    // A generator of its own with an injectable clock (tests).
    std::string generate(uint64_t nowMs);

  private:
    std::mutex mutex_;
    uint64_t lastMs_ = 0;
    int rand_[12] = {};
    bool started_ = false;
};

}  // namespace cloud
