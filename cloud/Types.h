#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cloud/Json.h"

namespace cloud {

// Who asks: the uid of the signed-in user, empty when nobody is.
struct Auth {
    std::string uid;
    bool signedIn() const { return !uid.empty(); }
};

// One path set to a value (null deletes the path and everything below it).
struct Write {
    std::string path;
    Json value;
};

// Applies only when the value at `path` equals `equals` (null: absent).
struct Condition {
    std::string path;
    Json equals;
};

// Every write lands together or none does.
struct Update {
    std::vector<Write> writes;
    std::optional<Condition> condition;
};

// Children of `path` ordered by the value at their child path `orderBy`:
// either those from `startAt` on (first `limit` of them), or those equal to
// `equalTo`. Children without that value, or with one of another type than
// the bound, are left out.
struct Query {
    std::string path;
    std::string orderBy;
    std::optional<Json> startAt;
    std::optional<Json> equalTo;
    size_t limit = 0;  // 0: no limit
};

// Declared indexes: `child` of every child of `parent`.
struct IndexSpec {
    std::string parent;
    std::string child;
};

// What went wrong, with a stable code and a message for people.
struct Error {
    std::string code;  // "permission_denied", "condition_failed", "invalid", "unavailable", ...
    std::string message;
};

struct Result {
    std::optional<Error> error;
    Json value;  // get: the node; query: [[key, value], ...]; condition_failed: the current value
    bool ok() const { return !error; }
    static Result fail(std::string code, std::string message, Json value = nullptr) {
        return Result{Error{std::move(code), std::move(message)}, std::move(value)};
    }
};

using Done = std::function<void(Result)>;

enum class ChildEventKind { Added, Changed, Removed };
const char* kindName(ChildEventKind k);

}  // namespace cloud
