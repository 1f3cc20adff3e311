#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "cloud/Json.h"

namespace cloud {

// The tree's values: objects are nodes, everything else (numbers, strings,
// booleans, arrays) is a leaf. A null or an object left empty is no value:
// the node does not exist.
namespace tree {

// Drops nulls and empty objects everywhere; false and a reason when an object
// key is not a valid path segment.
bool normalize(Json& value, std::string& error);

// The value at `rel` inside `value` (null when missing).
Json at(const Json& value, std::string_view rel);

// Sets `rel` inside `value` to `sub` (null deletes), making or replacing the
// objects on the way and pruning objects left empty.
void setAt(Json& value, std::string_view rel, Json sub);

// Calls `leaf` for every leaf below `base` with its full path.
void flatten(std::string_view base, const Json& value,
             const std::function<void(const std::string&, const Json&)>& leaf);

}  // namespace tree
}  // namespace cloud
