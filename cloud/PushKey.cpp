#include "cloud/PushKey.h"

#include <openssl/rand.h>

#include <chrono>
#include <random>

namespace cloud {
namespace {

void freshRandom(int (&digits)[12]) {
    unsigned char bytes[12];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        // No entropy source: a seeded generator still keeps keys apart.
        static thread_local std::mt19937_64 gen{std::random_device{}()};
        for (auto& b : bytes) b = static_cast<unsigned char>(gen());
    }
    for (int i = 0; i < 12; ++i) digits[i] = bytes[i] & 63;
}

}  // namespace

std::string PushKey::generate(uint64_t nowMs) {
    std::lock_guard lock(mutex_);
    if (!started_ || nowMs > lastMs_) {
        started_ = true;
        lastMs_ = nowMs;
        freshRandom(rand_);
    } else {
        // Same millisecond or the clock went back: keep the time, count up.
        int i = 11;
        while (i >= 0 && rand_[i] == 63) rand_[i--] = 0;
        if (i >= 0) {
            ++rand_[i];
        } else {
            ++lastMs_;  // 72 bits used up in one millisecond: borrow the next one
            freshRandom(rand_);
        }
    }
    std::string key(kLength, '-');
    uint64_t t = lastMs_;
    for (int i = 7; i >= 0; --i) {
        key[static_cast<size_t>(i)] = kAlphabet[t & 63];
        t >>= 6;
    }
    for (int i = 0; i < 12; ++i) key[8 + static_cast<size_t>(i)] = kAlphabet[rand_[i]];
    return key;
}

std::string PushKey::next() {
    static PushKey gen;
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return gen.generate(
        static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
}

}  // namespace cloud
