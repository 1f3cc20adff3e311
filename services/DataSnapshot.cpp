/*
 * Presents query answers and plain values as the same kind of node; only a query's node keeps its
 * children twice, in answer order and by key.
 */
#include "services/DataSnapshot.h"

#include "cloud/JsonTree.h"
#include "cloud/Path.h"

// [["b",1],["a",2]] gives Children() b, a, while Value holds both by key; elements that are not a
// string key with a value are skipped.
DataSnapshot DataSnapshot::ofQuery(std::string key, const cloud::Json& pairs) {
    DataSnapshot s(std::move(key), cloud::Json::object());
    s.isQuery_ = true;
    if (pairs.is_array())
        for (const auto& p : pairs)
            if (p.is_array() && p.size() == 2 && p[0].is_string()) {
                s.ordered_.emplace_back(p[0].get<std::string>(), p[1]);
                s.Value[p[0].get<std::string>()] = p[1];
            }
    // Without a usable pair Exists() must be false, which an empty object would not give.
    if (s.Value.empty()) s.Value = nullptr;
    return s;
}

bool DataSnapshot::HasChild(const std::string& path) const {
    return !cloud::tree::at(Value, path).is_null();
}

DataSnapshot DataSnapshot::Child(const std::string& path) const {
    return DataSnapshot(std::string(cloud::path::last(path)), cloud::tree::at(Value, path));
}

std::vector<DataSnapshot> DataSnapshot::Children() const {
    if (isQuery_) return ordered_;
    std::vector<DataSnapshot> out;
    if (Value.is_object())
        for (auto it = Value.begin(); it != Value.end(); ++it)
            out.emplace_back(it.key(), it.value());
    return out;
}
