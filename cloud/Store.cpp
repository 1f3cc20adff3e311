/*
 * Writes lists of writes as JSON text, reads them back, and names the child event kinds.
 */
#include "cloud/Store.h"

namespace cloud {

// [[path, value], ...], written out without copying the values.
std::string encodeWrites(const std::vector<Write>& writes) {
    std::string out = "[";
    for (const Write& w : writes) {
        // A size of 1 means only the opening bracket is there, so the first pair gets no comma.
        out += out.size() == 1 ? "[" : ",[";
        out += Json(w.path).dump();
        out += ',';
        out += w.value.dump();
        out += ']';
    }
    out += ']';
    return out;
}

std::vector<Write> decodeWrites(std::string_view text) {
    std::vector<Write> writes;
    Json arr = Json::parse(text);
    // at() throws when a pair has fewer than two elements, so nothing half-read is returned.
    for (auto& w : arr) writes.push_back({w.at(0).get<std::string>(), std::move(w.at(1))});
    return writes;
}

const char* kindName(ChildEventKind k) {
    switch (k) {
        case ChildEventKind::Added:
            return "child_added";
        case ChildEventKind::Changed:
            return "child_changed";
        case ChildEventKind::Removed:
            return "child_removed";
    }
    return "";
}

}  // namespace cloud
