/*
 * Reads single fields out of a JSON object, with one overload for each stored type. Each overload
 * looks the key up, returns true with the field untouched if it is absent, checks the type, and
 * assigns only once the value has passed.
 */
#include "state/JsonField.h"

#include <limits>

using nlohmann::json;

namespace {

// Shared by both integer widths. A number stored as floating point, such as 5.0, is refused even
// when it is whole.
template <typename Int>
bool readInteger(const json& obj, const char* key, Int& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    // Tested first because is_number_integer() is also true for unsigned values. Compared
    // unsigned, 3000000000 is refused for int32_t, and a value above the int64_t limit cannot wrap
    // to a negative one.
    if (it->is_number_unsigned()) {
        auto v = it->get<json::number_unsigned_t>();
        if (v > static_cast<json::number_unsigned_t>(std::numeric_limits<Int>::max())) return false;
        out = static_cast<Int>(v);
        return true;
    }
    if (it->is_number_integer()) {
        auto v = it->get<json::number_integer_t>();
        // An int64_t target holds every signed value, so only the narrower type needs the check.
        if constexpr (sizeof(Int) < sizeof(v)) {
            if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max())
                return false;
        }
        out = static_cast<Int>(v);
        return true;
    }
    return false;
}

}  // namespace

bool JsonField::read(const json& obj, const char* key, int32_t& out) {
    return readInteger(obj, key, out);
}

bool JsonField::read(const json& obj, const char* key, int64_t& out) {
    return readInteger(obj, key, out);
}

bool JsonField::read(const json& obj, const char* key, bool& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

bool JsonField::read(const json& obj, const char* key, std::string& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool JsonField::read(const json& obj, const char* key, std::array<bool, 5>& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_array() || it->size() != out.size()) return false;
    // Filled aside, so a bad third element does not leave the field half overwritten.
    std::array<bool, 5> v{};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!(*it)[i].is_boolean()) return false;
        v[i] = (*it)[i].get<bool>();
    }
    out = v;
    return true;
}

bool JsonField::read(const json& obj, const char* key, engine::LocalDateTime& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_string()) return false;
    auto t = engine::LocalDateTime::parseIso(it->get<std::string>());
    if (!t) return false;
    out = *t;
    return true;
}

// Writes the text form that read() parses back; the other types go through the template unchanged.
json JsonField::value(const engine::LocalDateTime& t) {
    return t.toIso();
}
