#pragma once
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Clock.h"

// Strict reading of one field of a saved record. A missing key leaves the
// field as it is (older files lack newer fields); a present key of the wrong
// type or range returns false, so the whole record is rejected.
class JsonField {
  public:
    static bool read(const nlohmann::json& obj, const char* key, int32_t& out);
    static bool read(const nlohmann::json& obj, const char* key, int64_t& out);
    static bool read(const nlohmann::json& obj, const char* key, bool& out);
    static bool read(const nlohmann::json& obj, const char* key, std::string& out);
    static bool read(const nlohmann::json& obj, const char* key, std::array<bool, 5>& out);
    static bool read(const nlohmann::json& obj, const char* key, engine::LocalDateTime& out);

    // The saved form of one field.
    template <typename T>
    static nlohmann::json value(const T& v) {
        return v;
    }
    static nlohmann::json value(const engine::LocalDateTime& t);
};
