#pragma once
#include <string>
#include <vector>

#include "cloud/Json.h"

// A node of the cloud database as read: its key, its value, and its
// children (in query order for a query's answer, else in key order).
class DataSnapshot {
  public:
    DataSnapshot() = default;
    DataSnapshot(std::string key, cloud::Json value)
        : Key(std::move(key)), Value(std::move(value)) {}
    static DataSnapshot ofQuery(std::string key, const cloud::Json& pairs);

    std::string Key;
    cloud::Json Value;

    bool Exists() const { return !Value.is_null(); }
    std::string GetRawJsonValue() const { return Value.is_null() ? "" : Value.dump(); }
    bool HasChild(const std::string& path) const;
    DataSnapshot Child(const std::string& path) const;
    std::vector<DataSnapshot> Children() const;

  private:
    std::vector<DataSnapshot> ordered_;
    bool isQuery_ = false;
};
