/*
 * Checks, splits and compares slash-joined tree paths. normalize turns outside input into the form
 * the other functions expect, with no outer slashes and no empty segments; the helpers do not
 * check again. Those that return a string_view point into their argument, so its text must outlive
 * the result.
 */
#include "cloud/Path.h"

namespace cloud::path {

std::string checkSegment(std::string_view seg) {
    if (seg.empty()) return "empty key";
    if (seg.size() > kMaxSegment) return "key longer than 768 bytes";
    // Unsigned, so UTF-8 bytes from 0x80 up are not taken for negative values below 0x20.
    for (unsigned char c : seg) {
        if (c < 0x20 || c == 0x7f) return "key holds a control character";
        switch (c) {
            case '/':
            case '.':
            case '#':
            case '$':
            case '[':
            case ']':
                return std::string("key holds '") + static_cast<char>(c) + "'";
            default:
                break;
        }
    }
    return {};
}

bool normalize(std::string_view in, std::string& out, std::string& error) {
    while (!in.empty() && in.front() == '/') in.remove_prefix(1);
    while (!in.empty() && in.back() == '/') in.remove_suffix(1);
    out.clear();
    size_t depth = 0;
    // Only outer slashes were stripped: "a//b" still splits into "a", "" and "b" and fails on the
    // empty key, while "/" becomes the root and passes.
    for (std::string_view seg : split(in)) {
        if (std::string why = checkSegment(seg); !why.empty()) {
            error = "invalid path '" + std::string(in.substr(0, 200)) + "': " + why;
            return false;
        }
        // Counts from 1, so 32 segments pass and the 33rd fails.
        if (++depth > kMaxDepth) {
            error = "invalid path: deeper than 32 keys";
            return false;
        }
        if (!out.empty()) out += '/';
        out += seg;
    }
    return true;
}

std::vector<std::string_view> split(std::string_view p) {
    std::vector<std::string_view> segs;
    // The root has no segments, not one empty one.
    if (p.empty()) return segs;
    size_t start = 0;
    while (true) {
        size_t slash = p.find('/', start);
        if (slash == std::string_view::npos) {
            segs.push_back(p.substr(start));
            return segs;
        }
        segs.push_back(p.substr(start, slash - start));
        start = slash + 1;
    }
}

std::string join(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    std::string s;
    s.reserve(a.size() + b.size() + 1);
    s.append(a).append("/").append(b);
    return s;
}

std::string_view parent(std::string_view p) {
    size_t slash = p.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : p.substr(0, slash);
}

std::string_view last(std::string_view p) {
    size_t slash = p.rfind('/');
    return slash == std::string_view::npos ? p : p.substr(slash + 1);
}

bool isAncestorOrSelf(std::string_view a, std::string_view b) {
    if (a.empty()) return true;
    if (b.size() < a.size() || b.compare(0, a.size(), a) != 0) return false;
    // The match must end at a slash: "Clubs/x" is a prefix of "Clubs/xy", but the next byte is
    // 'y', so it is no ancestor.
    return b.size() == a.size() || b[a.size()] == '/';
}

// `a` must be equal to `p` or an ancestor of it. For "Clubs" and "Clubs/x/chats" the first 6
// characters go, leaving "x/chats".
std::string_view relative(std::string_view a, std::string_view p) {
    if (a.empty()) return p;
    return p.size() == a.size() ? std::string_view{} : p.substr(a.size() + 1);
}

std::string_view childBelow(std::string_view a, std::string_view p) {
    std::string_view rel = relative(a, p);
    size_t slash = rel.find('/');
    return slash == std::string_view::npos ? rel : rel.substr(0, slash);
}

}  // namespace cloud::path
