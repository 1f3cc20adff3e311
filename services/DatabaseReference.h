#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "cloud/Json.h"
#include "services/CloudTask.h"

class CloudQuery;

// A path in the cloud database and what can be done there. Reads and writes
// return tasks; child listeners are called on the main thread.
class DatabaseReference {
  public:
    using ChildHandler = std::function<void(const DataSnapshot&)>;

    DatabaseReference() = default;
    explicit DatabaseReference(std::string path) : path_(std::move(path)) {}
    static DatabaseReference Root() { return DatabaseReference(); }

    DatabaseReference Child(const std::string& path) const;
    // A child under a new unique key that sorts after every earlier one.
    DatabaseReference Push() const;
    std::string Key() const;
    const std::string& path() const { return path_; }

    CloudTaskPtr GetValueAsync() const;
    CloudTaskPtr SetValueAsync(const cloud::Json& value) const;
    // The value from JSON text (a bad text fails the task).
    CloudTaskPtr SetRawJsonValueAsync(const std::string& json) const;
    // Paths relative to here; a null value deletes; all or nothing.
    CloudTaskPtr UpdateChildrenAsync(const cloud::Json& values) const;
    // The same, only while the value at `path` (relative) equals `equals`;
    // otherwise the task fails with code "condition_failed" and its Result
    // holds the value now.
    CloudTaskPtr UpdateChildrenIfAsync(const cloud::Json& values, const std::string& path,
                                       const cloud::Json& equals) const;
    CloudTaskPtr RemoveValueAsync() const;

    CloudQuery OrderByChild(const std::string& childPath) const;

    // Child-added, -changed and -removed events of this node, on the main
    // thread: existing children first, then each change once. Returns the id
    // for RemoveChildListener; after that no handler runs again.
    uint64_t AddChildListener(ChildHandler added, ChildHandler changed, ChildHandler removed) const;
    static void RemoveChildListener(uint64_t id);

  private:
    std::string path_;
};

// A query on the children of a node ordered by a child path.
class CloudQuery {
  public:
    CloudQuery(std::string path, std::string orderBy)
        : path_(std::move(path)), orderBy_(std::move(orderBy)) {}
    CloudQuery& StartAt(const cloud::Json& v) {
        startAt_ = v;
        return *this;
    }
    CloudQuery& EqualTo(const cloud::Json& v) {
        equalTo_ = v;
        return *this;
    }
    CloudQuery& LimitToFirst(size_t n) {
        limit_ = n;
        return *this;
    }
    // Its Result's Children() come in query order.
    CloudTaskPtr GetValueAsync() const;

  private:
    std::string path_, orderBy_;
    std::optional<cloud::Json> startAt_, equalTo_;
    size_t limit_ = 0;
};
