#include "game/rules/JsonFields.h"

#include <cmath>
#include <limits>

namespace rules {

namespace {

std::string path(const std::string& where, const char* key) {
    return where.empty() ? std::string(key) : where + "." + key;
}

const nlohmann::json* find(const nlohmann::json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    return &*it;
}

bool intValue(const nlohmann::json& v, int& out) {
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
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 2e9) return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

}  // namespace

bool JsonFields::readInt(const nlohmann::json& obj, const char* key, int& out, std::string& error,
                         const std::string& where) {
    const auto* v = find(obj, key);
    if (!v) return true;
    if (intValue(*v, out)) return true;
    error = path(where, key) + " must be an integer";
    return false;
}

bool JsonFields::readFloat(const nlohmann::json& obj, const char* key, float& out,
                           std::string& error, const std::string& where) {
    const auto* v = find(obj, key);
    if (!v) return true;
    if (v->is_number() && std::isfinite(v->get<double>())) {
        out = static_cast<float>(v->get<double>());
        return true;
    }
    error = path(where, key) + " must be a number";
    return false;
}

bool JsonFields::readIntList(const nlohmann::json& obj, const char* key, std::vector<int>& out,
                             std::string& error, const std::string& where) {
    const auto* v = find(obj, key);
    if (!v) return true;
    if (!v->is_array()) {
        error = path(where, key) + " must be an array of integers";
        return false;
    }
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
