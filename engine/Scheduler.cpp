/*
 * Holds delayed and repeating calls in one unsorted list and runs those whose time has come.
 * Cancelling only marks a record, so the list keeps its shape; runDue searches for the earliest
 * live call again after each one it runs and erases the dead records at the end. A record is dead
 * once it is cancelled or its owner's token has expired.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
// Delays are floats: compare against frame times with room for their rounding.
constexpr double kEps = 1e-5;
}  // namespace

void Scheduler::add(std::weak_ptr<char> owner, const void* ownerKey, const std::string& name,
                    double due, double rate, std::function<void()> fn) {
    auto c = std::make_shared<Call>();
    c->owner = std::move(owner);
    c->key = ownerKey;
    c->name = name;
    c->due = due;
    c->rate = rate;
    c->seq = nextSeq_++;
    c->fn = std::move(fn);
    calls_.push_back(std::move(c));
}

void Scheduler::cancel(const void* ownerKey, const std::string& name) {
    for (auto& c : calls_)
        if (c->key == ownerKey && c->name == name) c->cancelled = true;
}

void Scheduler::cancelAll(const void* ownerKey) {
    for (auto& c : calls_)
        if (c->key == ownerKey) c->cancelled = true;
}

bool Scheduler::has(const void* ownerKey, const std::string& name) const {
    for (auto& c : calls_)
        if (c->key == ownerKey && c->name == name && !c->cancelled && !c->owner.expired())
            return true;
    return false;
}

double Scheduler::nextDue() const {
    double best = std::numeric_limits<double>::infinity();
    for (auto& c : calls_)
        if (!c->cancelled && !c->owner.expired()) best = std::min(best, c->due);
    return best;
}

void Scheduler::runDue(double now) {
    // A call may add or cancel calls; loop until nothing more is due now.
    for (;;) {
        std::shared_ptr<Call> next;
        for (auto& c : calls_) {
            if (c->cancelled || c->owner.expired() || c->due > now + kEps) continue;
            // Due times within kEps count as equal, and the lower seq then goes first.
            if (!next || c->due < next->due - kEps ||
                (std::abs(c->due - next->due) <= kEps && c->seq < next->seq))
                next = c;
        }
        if (!next) break;
        // A repeating call advances from its due time, not from now, so a late frame catches up:
        // due 1.0, rate 0.5 and now 2.1 run it at 1.0, 1.5 and 2.0. The new seq puts it behind
        // calls already waiting for the same moment.
        if (next->rate > 0) {
            next->due += next->rate;
            next->seq = nextSeq_++;
        } else {
            next->cancelled = true;
        }
        auto fn = next->fn;  // the call may cancel itself
        fn();
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [](const std::shared_ptr<Call>& c) {
                                    return c->cancelled || c->owner.expired();
                                }),
                 calls_.end());
}

}  // namespace engine
