/*
 * Keeps JSON values in the tree's form and reads, changes or lists them by slash-joined paths. The
 * functions walk nested objects one segment at a time, and pruning runs on the way back up, so
 * parents emptied by a change go too. No state is kept between calls.
 */
#include "cloud/JsonTree.h"

#include "cloud/Path.h"

namespace cloud::tree {

bool normalize(Json& value, std::string& error) {
    if (!value.is_object()) return true;
    for (auto it = value.begin(); it != value.end();) {
        if (std::string why = path::checkSegment(it.key()); !why.empty()) {
            error = "invalid key '" + it.key().substr(0, 200) + "': " + why;
            return false;
        }
        // Children first: a child left empty has become null by the time the next test drops it.
        if (!normalize(it.value(), error)) return false;
        if (it->is_null() || (it->is_object() && it->empty()))
            it = value.erase(it);
        else
            ++it;
    }
    if (value.empty()) value = nullptr;
    return true;
}

Json at(const Json& value, std::string_view rel) {
    const Json* cur = &value;
    // An empty `rel` has no segments, so the whole value comes back.
    for (std::string_view seg : path::split(rel)) {
        if (!cur->is_object()) return nullptr;
        auto it = cur->find(seg);
        if (it == cur->end()) return nullptr;
        cur = &*it;
    }
    return *cur;
}

namespace {
// Returns true when `node` became empty and should go.
bool setIn(Json& node, const std::vector<std::string_view>& segs, size_t i, Json& sub) {
    if (i == segs.size()) {
        node = std::move(sub);
        return node.is_null();
    }
    if (!node.is_object()) {
        if (sub.is_null()) return node.is_null();  // deleting below a leaf: nothing there
        node = Json::object();
    }
    std::string key(segs[i]);
    auto it = node.find(key);
    if (it == node.end()) {
        if (sub.is_null()) return node.empty();
        // The recursive call replaces this null placeholder with `sub` or turns it into an object.
        it = node.emplace(key, nullptr).first;
    }
    // Deleting "a/b" from {"a":{"b":1}} nulls the 1, erases "b", then the emptied "a", and setAt
    // turns the root into null.
    if (setIn(*it, segs, i + 1, sub)) node.erase(it);
    return node.empty();
}
}  // namespace

void setAt(Json& value, std::string_view rel, Json sub) {
    auto segs = path::split(rel);
    if (setIn(value, segs, 0, sub)) value = nullptr;
}

void flatten(std::string_view base, const Json& value,
             const std::function<void(const std::string&, const Json&)>& leaf) {
    if (value.is_null()) return;
    if (!value.is_object()) {
        leaf(std::string(base), value);
        return;
    }
    for (auto it = value.begin(); it != value.end(); ++it)
        flatten(path::join(base, it.key()), it.value(), leaf);
}

}  // namespace cloud::tree
