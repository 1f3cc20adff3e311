#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace cloud {

// Paths in the tree are segments joined by '/', without leading or trailing
// slashes; the root is the empty path. Segments may not hold characters that
// other stores treat specially (". # $ [ ]"), control characters or '/'.
namespace path {

constexpr size_t kMaxSegment = 768;
constexpr size_t kMaxDepth = 32;

// Checks one key; returns an empty string when valid, else the reason.
std::string checkSegment(std::string_view seg);
// Strips surrounding slashes and validates every segment. False and a reason
// in `error` when the path is not usable. `out` must not alias `in`.
bool normalize(std::string_view in, std::string& out, std::string& error);

std::vector<std::string_view> split(std::string_view p);
std::string join(std::string_view a, std::string_view b);
std::string_view parent(std::string_view p);
std::string_view last(std::string_view p);
// True when `a` is `b` or one of its ancestors (whole segments).
bool isAncestorOrSelf(std::string_view a, std::string_view b);
// `p` relative to its ancestor `a` ("" when equal).
std::string_view relative(std::string_view a, std::string_view p);
// The first segment of `p` below `a` ("" when p == a).
std::string_view childBelow(std::string_view a, std::string_view p);

}  // namespace path
}  // namespace cloud
