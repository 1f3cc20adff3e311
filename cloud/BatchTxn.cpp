/*
 * Serves a batch's reads from a map of nodes and keeps that map in step with the batch's writes.
 * prefetch and get fill cache_, getMany reads from it after a prefetch, and replace writes to txn_
 * first, then patches the cached nodes above and below the path.
 */
#include "cloud/BatchTxn.h"

#include "cloud/JsonTree.h"
#include "cloud/Path.h"

namespace cloud {

void BatchTxn::prefetch(const std::vector<std::string>& paths) {
    std::vector<std::string> missing;
    for (const std::string& p : paths)
        if (!cache_.count(p)) missing.push_back(p);
    if (missing.empty()) return;
    std::vector<Json> values = txn_.getMany(missing);
    for (size_t i = 0; i < missing.size(); ++i)
        cache_.emplace(std::move(missing[i]), std::move(values[i]));
}

Json BatchTxn::get(std::string_view p) {
    auto it = cache_.find(p);
    if (it == cache_.end()) it = cache_.emplace(std::string(p), txn_.get(p)).first;
    return it->second;
}

std::vector<Json> BatchTxn::getMany(const std::vector<std::string>& paths) {
    prefetch(paths);
    std::vector<Json> out;
    out.reserve(paths.size());
    for (const std::string& p : paths) out.push_back(cache_.find(p)->second);
    return out;
}

void BatchTxn::replace(std::string_view p, const Json& value) {
    txn_.replace(p, value);
    // Cached nodes above the write take the new value inside them.
    for (std::string_view a = p; !a.empty();) {
        // The climb ends with the root: for a/b/c it visits a/b, a and then the empty path.
        a = path::parent(a);
        auto it = cache_.find(a);
        if (it != cache_.end()) tree::setAt(it->second, path::relative(a, p), value);
    }
    // Cached nodes at or below it take their part of it.
    auto it = p.empty() ? cache_.begin() : cache_.lower_bound(p);
    // Text order puts a/b-c between a/b and a/b/d, so a prefix match that is no descendant is
    // passed over, not taken as the end.
    for (; it != cache_.end() && it->first.compare(0, p.size(), p) == 0; ++it)
        if (path::isAncestorOrSelf(p, it->first))
            it->second = tree::at(value, path::relative(p, it->first));
}

}  // namespace cloud
