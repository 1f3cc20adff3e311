/*
 * Turns JSON text into checked C++ values and names the field at fault. Parsing tracks the keys of
 * each object still open to catch repeats. The field readers then share one lookup and, for
 * integers, one conversion that refuses what an int can't hold. Callers can chain readers and stop
 * at the first false, with its message still in error.
 */
#include "game/rules/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

namespace rules {

namespace {

// Key "lv" inside "list[3]" gives "list[3].lv"; at the top level, where the prefix is empty, the
// key stands alone.
std::string path(const std::string& where, const char* key) {
    return where.empty() ? std::string(key) : where + "." + key;
}

const nlohmann::json* find(const nlohmann::json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    return &*it;
}

bool intValue(const nlohmann::json& v, int& out) {
    // Must come before the signed test, because is_number_integer is true of unsigned values as
    // well.
    if (v.is_number_unsigned()) {
        // Read as signed, 18446744073709551615 would pass for -1.
        const auto n = v.get<nlohmann::json::number_unsigned_t>();
        if (n > static_cast<unsigned>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(n);
        return true;
    }
    if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(n);
        return true;
    }
    if (v.is_number_float()) {
        // 3.0 is accepted as 3, as a lenient JSON reader would; 3.5 is not an int.
        const double d = v.get<double>();
        // The 2e9 bound lies inside the int range, so the cast can't overflow. It also makes
        // floats a little stricter: 2100000000 is accepted, 2100000000.0 is not.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 2e9) return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

std::string str(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

nlohmann::json JsonFields::parse(std::string_view text, std::string& error) {
    using nlohmann::json;
    // One set of keys per object being read.
    std::vector<std::vector<std::string>> open;
    std::string repeated;
    // Only the innermost open object's keys are compared, so {"a":{"a":1}} passes while
    // {"a":1,"a":2} is reported. The first repeated name is the one kept for the message.
    json::parser_callback_t watch = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            open.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            if (!open.empty()) open.pop_back();
        } else if (event == json::parse_event_t::key && !open.empty() && repeated.empty()) {
            auto& keys = open.back();
            const auto& k = parsed.get_ref<const std::string&>();
            if (std::find(keys.begin(), keys.end(), k) != keys.end())
                repeated = k;
            else
                keys.push_back(k);
        }
        // Keeps every value; a repeat is reported after the parse, so a syntax error takes
        // precedence over it.
        return true;
    };
    json j = json::parse(text.begin(), text.end(), watch, false);
    if (j.is_discarded()) {
        error = "not valid JSON";
    } else if (!repeated.empty()) {
        error = "key \"" + repeated + "\" appears twice in one object";
        // Callers then need a single test, is_discarded, for both kinds of fault.
        j = json(json::value_t::discarded);
    }
    return j;
}

bool JsonFields::readInt(const nlohmann::json& obj, const char* key, int& out, std::string& error,
                         const std::string& where) {
    const auto* v = find(obj, key);
    if (!v) return true;
    if (intValue(*v, out)) return true;
    error = path(where, key) + " must be an integer";
    return false;
}

bool JsonFields::readInt(const nlohmann::json& obj, const char* key, int& out, std::string& error,
                         const std::string& where, int lo, int hi) {
    // Works on a copy, so a value out of range leaves out untouched. The copy starts as the
    // default, which is therefore range-checked too: a default of 0 with lo 1 fails even when the
    // key is absent.
    int v = out;
    if (!readInt(obj, key, v, error, where)) return false;
    if (v < lo || v > hi) {
        error = path(where, key) + " is " + std::to_string(v) + ", outside " + std::to_string(lo) +
                " to " + std::to_string(hi);
        return false;
    }
    out = v;
    return true;
}

bool JsonFields::readFloat(const nlohmann::json& obj, const char* key, float& out,
                           std::string& error, const std::string& where, float lo, float hi) {
    const auto* v = find(obj, key);
    if (!v) return true;
    if (!v->is_number()) {
        error = path(where, key) + " must be a number";
        return false;
    }
    // 1e39 would turn into an infinite float.
    const double d = v->get<double>();
    // NaN compares false with both bounds, so only isfinite stops it.
    if (!std::isfinite(d) || d < lo || d > hi) {
        error = path(where, key) + " is " + str(d) + ", outside " + str(lo) + " to " + str(hi);
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool JsonFields::readIntList(const nlohmann::json& obj, const char* key, std::vector<int>& out,
                             std::string& error, const std::string& where) {
    const auto* v = find(obj, key);
    if (!v) return true;
    if (!v->is_array()) {
        error = path(where, key) + " must be an array of integers";
        return false;
    }
    // Cleared only once an array is found, so a wrong type keeps the default list and an empty
    // array empties it. A bad item stops midway: [1, 2, "x"] returns false with 1 and 2 already in
    // out.
    out.clear();
    for (const auto& item : *v) {
        int n = 0;
        if (!intValue(item, n)) {
            error = path(where, key) + " must be an array of integers";
            return false;
        }
        out.push_back(n);
    }
    return true;
}

bool JsonFields::readStringList(const nlohmann::json& obj, const char* key,
                                std::vector<std::string>& out, std::string& error,
                                const std::string& where) {
    const auto* v = find(obj, key);
    if (!v) return true;
    if (!v->is_array()) {
        error = path(where, key) + " must be an array of texts";
        return false;
    }
    out.clear();
    for (const auto& item : *v) {
        if (!item.is_string()) {
            error = path(where, key) + " must be an array of texts";
            return false;
        }
        out.push_back(item.get<std::string>());
    }
    return true;
}

bool JsonFields::object(const nlohmann::json& obj, const char* key, const nlohmann::json*& out,
                        std::string& error, const std::string& where) {
    // The pointer leads into obj, which must outlive it. It is set even when the type is wrong, so
    // use it only after a true result, and check it for null then.
    out = find(obj, key);
    if (!out || out->is_object()) return true;
    error = path(where, key) + " must be an object";
    return false;
}

bool JsonFields::array(const nlohmann::json& obj, const char* key, const nlohmann::json*& out,
                       std::string& error, const std::string& where) {
    out = find(obj, key);
    if (!out || out->is_array()) return true;
    error = path(where, key) + " must be an array";
    return false;
}

}  // namespace rules
