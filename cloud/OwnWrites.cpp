/*
 * Tracks which paths a client's unanswered updates touch and queues the reads that overlap them.
 * add issues rising tickets, read compares its path with the tickets issued so far, and answered
 * drops one ticket and hands back the reads that nothing older still blocks. Callbacks run outside
 * the mutex, so they may call in here again.
 */
#include "cloud/OwnWrites.h"

#include "cloud/Path.h"

namespace cloud {

namespace {
bool overlap(const std::string& a, const std::string& b) {
    // Either direction counts: writing "a/b" changes what reading "a" or "a/b/c" gives.
    return path::isAncestorOrSelf(a, b) || path::isAncestorOrSelf(b, a);
}
}  // namespace

uint64_t OwnWrites::add(const std::string& base, const Json& values) {
    std::vector<std::string> paths;
    std::string b, rel, err;
    // An update the database will refuse as malformed writes nothing: no paths.
    if (path::normalize(base, b, err) && values.is_object())
        for (auto it = values.begin(); it != values.end(); ++it)
            if (path::normalize(it.key(), rel, err)) paths.push_back(path::join(b, rel));
    std::lock_guard lock(mutex_);
    uint64_t ticket = next_++;
    writes_.emplace(ticket, std::move(paths));
    return ticket;
}

bool OwnWrites::busy(const std::string& p, uint64_t upTo) const {
    // The map is ordered by ticket, so the scan can stop at upTo. The caller holds mutex_.
    for (auto it = writes_.begin(); it != writes_.end() && it->first <= upTo; ++it)
        for (const std::string& w : it->second)
            if (overlap(w, p)) return true;
    return false;
}

std::vector<OwnWrites::Go> OwnWrites::answered(uint64_t ticket) {
    std::vector<Go> ready;
    std::lock_guard lock(mutex_);
    writes_.erase(ticket);
    for (auto it = held_.begin(); it != held_.end();) {
        if (!busy(it->path, it->after)) {
            ready.push_back(std::move(it->go));
            it = held_.erase(it);
        } else {
            ++it;
        }
    }
    return ready;
}

void OwnWrites::read(const std::string& rawPath, Go go) {
    std::string p, err;
    if (!path::normalize(rawPath, p, err)) return go();  // refused by the database
    {
        std::lock_guard lock(mutex_);
        // With tickets 1 and 2 issued, next_ is 3 and the read waits for at most ticket 2; an
        // update added later gets 3 and cannot delay it.
        const uint64_t upTo = next_ - 1;
        if (busy(p, upTo)) {
            held_.push_back({std::move(p), upTo, std::move(go)});
            return;
        }
    }
    go();
}

}  // namespace cloud
