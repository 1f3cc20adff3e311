/*
 * Runs one thread that keeps copies of the listened nodes in step with the store's log and tells
 * subscribers what changed. The public calls only queue an item; the thread handles items in the
 * order they were posted, so the caches and the applied sequence number need no lock of their own.
 * Log entries go through apply, which edits the copies, and then emit, which compares old and new
 * children. Gaps in the sequence are filled by catchUp from the store, or by resync when the log
 * starts too late.
 */
#include "cloud/FanOut.h"

#include "cloud/JsonTree.h"
#include "cloud/Path.h"

namespace cloud {

FanOut::FanOut(Store& store) : store_(store) {}

FanOut::~FanOut() {
    stop();
}

// The sequence number is set before the thread exists, so the thread reads it without a lock.
// Entries up to and including it count as delivered already.
void FanOut::start(uint64_t appliedSeq) {
    applied_ = appliedSeq;
    thread_ = std::thread([this] { loop(); });
}

// Items queued before the stop are still handled, since the loop ends only once the queue is
// empty. A second call, such as the destructor's after an explicit stop, finds nothing to join.
void FanOut::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void FanOut::post(Item item) {
    bool wake;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(item));
        // The flag is read under the same lock as the push. Either the thread is waiting and gets
        // notified, or it is busy and sees the item when it next tests the queue.
        wake = waiting_;
    }
    if (wake) cv_.notify_one();
}

void FanOut::committed(std::vector<LogEntry> entries) {
    post(std::move(entries));
}
void FanOut::wake(uint64_t lastSeq) {
    post(Wake{lastSeq});
}
void FanOut::subscribe(uint64_t id, const std::string& path, std::shared_ptr<Subscriber> sub) {
    post(Sub{id, path, std::move(sub)});
}
void FanOut::unsubscribe(uint64_t id) {
    post(Unsub{id});
}

size_t FanOut::pathCount() {
    std::lock_guard lock(mutex_);
    return pathCount_;
}

void FanOut::loop() {
    std::vector<Item> items;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            waiting_ = true;
            // After a failed read of the log the wait ends by itself after half a second, so the
            // retry happens even if nobody posts anything.
            if (retryCatchUp_)
                cv_.wait_for(lock, std::chrono::milliseconds(500),
                             [&] { return stopping_ || !queue_.empty(); });
            else
                cv_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            waiting_ = false;
            if (stopping_ && queue_.empty()) return;
            // Taking the whole queue at once lets subscriber callbacks and store reads run without
            // the lock, so posting threads are not held up by them.
            items.swap(queue_);
        }
        if (retryCatchUp_) catchUp();
        for (Item& item : items) handle(item);
        items.clear();
        // The count is copied under the lock because other threads ask for it, while the map
        // itself belongs to this thread.
        std::lock_guard lock(mutex_);
        pathCount_ = caches_.size();
    }
}

void FanOut::handle(Item& item) {
    if (auto* entries = std::get_if<std::vector<LogEntry>>(&item)) {
        for (const LogEntry& e : *entries) {
            if (e.seq <= applied_) continue;
            // With 7 applied and entry 10 arriving, 8 and 9 must be read from the log first. That
            // read may bring in 10 as well, in which case the entry is skipped here instead of
            // being emitted twice.
            if (e.seq > applied_ + 1) {
                catchUp();  // someone else's entries come first
                if (e.seq <= applied_) continue;
                if (e.seq > applied_ + 1) return;  // store away: the retry reads the log
            }
            apply(e);
            applied_ = e.seq;
        }
    } else if (auto* w = std::get_if<Wake>(&item)) {
        // This process's own batches come through `committed` as well: their
        // notices need no read of the log.
        if (w->upTo == 0 || w->upTo > applied_) catchUp();
    } else if (auto* s = std::get_if<Sub>(&item)) {
        // Existing copies are brought up to date first, so a listener joining an already cached
        // path gets a recent snapshot.
        catchUp();
        auto it = caches_.find(s->path);
        if (it == caches_.end()) {
            Cache c;
            c.path = s->path;
            try {
                auto r = store_.beginRead();
                // This number can be ahead of the applied one. If the copy is read at 12 while 10
                // is applied, apply skips entries 11 and 12 for this copy but still gives them to
                // older ones.
                c.seq = r->lastSeq();
                c.children = r->get(s->path);
            } catch (const std::exception& e) {
                s->sub->onError(Error{"unavailable", std::string("cannot listen: ") + e.what()});
                return;
            }
            if (!c.children.is_object()) c.children = nullptr;  // a leaf has no children
            it = caches_.emplace(s->path, std::move(c)).first;
        }
        // The snapshot goes out before the listener joins the map, on the thread that also emits
        // events, so no event can reach it ahead of its snapshot.
        s->sub->onSnapshot(it->second.children);
        it->second.subs.emplace(s->id, std::move(s->sub));
        subPaths_[s->id] = s->path;
    } else if (auto* u = std::get_if<Unsub>(&item)) {
        auto p = subPaths_.find(u->id);
        if (p == subPaths_.end()) return;
        auto it = caches_.find(p->second);
        if (it != caches_.end()) {
            it->second.subs.erase(u->id);
            // The copy goes with its last listener; a later subscription to the path reads the
            // store again.
            if (it->second.subs.empty()) caches_.erase(it);
        }
        subPaths_.erase(p);
    }
}

void FanOut::apply(const LogEntry& e) {
    // Holds each touched child's value from before the entry. Only the first value is kept, so
    // several writes below one child in the same entry lead to at most one event for it. Null
    // stands for a missing child.
    std::map<Cache*, std::map<std::string, Json>> touched;
    auto remember = [&](Cache& c, const std::string& key) {
        auto& olds = touched[&c];
        if (olds.count(key)) return;
        olds[key] = c.children.is_object() && c.children.contains(key) ? c.children[key] : Json();
    };
    for (const Write& w : e.writes) {
        // Listened nodes above the write: one child changes.
        std::string_view p = w.path;
        // The parent is taken before the lookup, so the last round looks up the empty root path,
        // and a write to the root itself skips the loop.
        while (!p.empty()) {
            p = path::parent(p);
            auto it = caches_.find(std::string(p));
            if (it == caches_.end() || it->second.seq >= e.seq) continue;
            Cache& c = it->second;
            remember(c, std::string(path::childBelow(c.path, w.path)));
            tree::setAt(c.children, path::relative(c.path, w.path), w.value);
        }
        // Listened nodes at or below the write: all their children may change.
        auto it = w.path.empty() ? caches_.begin() : caches_.lower_bound(w.path);
        // Paths sharing a text prefix are neighbours in the sorted map, so the scan can stop at
        // the first mismatch. The prefix alone is too broad: a write to "a/b" also meets "a/bc",
        // which the ancestor test drops.
        for (; it != caches_.end() && it->first.compare(0, w.path.size(), w.path) == 0; ++it) {
            Cache& c = it->second;
            if (!path::isAncestorOrSelf(w.path, c.path) || c.seq >= e.seq) continue;
            Json next = tree::at(w.value, path::relative(w.path, c.path));
            if (!next.is_object()) next = nullptr;
            // Keys of both sides are needed: the old ones reveal removed children, the new ones
            // added children.
            for (const Json* side : {&c.children, &next})
                if (side->is_object())
                    for (auto k = side->begin(); k != side->end(); ++k) remember(c, k.key());
            c.children = std::move(next);
        }
    }
    for (auto& [c, olds] : touched) emit(*c, olds);
}

void FanOut::emit(Cache& c, const std::map<std::string, Json>& oldValues) {
    for (const auto& [key, old] : oldValues) {
        Json now = c.children.is_object() && c.children.contains(key) ? c.children[key] : Json();
        std::optional<ChildEventKind> kind;
        if (old.is_null() && !now.is_null())
            kind = ChildEventKind::Added;
        else if (!old.is_null() && now.is_null())
            kind = ChildEventKind::Removed;
        else if (old != now)
            kind = ChildEventKind::Changed;
        if (!kind) continue;
        // A removed child has no present value, so its event carries the last known one.
        ChildEvent ev(*kind, c.path, key, now.is_null() ? old : now);
        for (auto& [id, sub] : c.subs) sub->onEvent(ev);
    }
}

void FanOut::catchUp() {
    constexpr size_t kPage = 1000;
    try {
        auto r = store_.beginRead();
        while (true) {
            auto entries = r->logAfter(applied_, kPage);
            if (entries.empty()) break;
            // If 50 is applied and the oldest entry returned is 80, the entries between are gone
            // and replaying would miss changes, so the nodes are reread.
            if (entries.front().seq != applied_ + 1) {
                r.reset();
                resync();  // the log no longer reaches back far enough
                retryCatchUp_ = false;
                return;
            }
            for (const LogEntry& e : entries) {
                apply(e);
                applied_ = e.seq;
            }
            if (entries.size() < kPage) break;
        }
        retryCatchUp_ = false;
    } catch (const std::exception&) {
        retryCatchUp_ = true;
    }
}

// Replaces every copy with the store's present state and emits only the net difference, so
// intermediate changes are not reported. The applied number moves last: if a read throws midway,
// catchUp catches it and schedules a retry from the old position.
void FanOut::resync() {
    auto r = store_.beginRead();
    const uint64_t seq = r->lastSeq();
    for (auto& [p, c] : caches_) {
        Json next = r->get(c.path);
        if (!next.is_object()) next = nullptr;
        std::map<std::string, Json> olds;
        for (const Json* side : {&c.children, &next})
            if (side->is_object())
                for (auto k = side->begin(); k != side->end(); ++k)
                    if (!olds.count(k.key()))
                        olds[k.key()] = c.children.is_object() && c.children.contains(k.key())
                                            ? c.children[k.key()]
                                            : Json();
        c.children = std::move(next);
        c.seq = seq;
        emit(c, olds);
    }
    applied_ = seq;
}

}  // namespace cloud
