#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

// Strict field readers shared by the layout and level-map parsers: an absent
// or null key keeps the default, a key of the wrong type is an error. Each
// returns false and fills `error` with the key's path on a type fault.
class JsonFields {
  public:
    // Parses a whole text. A repeated key in an object is an error: a reader
    // keeping only its last copy would silently drop the first. A discarded
    // value and `error` set on any fault; never throws.
    static nlohmann::json parse(std::string_view text, std::string& error);

    static bool readInt(const nlohmann::json& obj, const char* key, int& out, std::string& error,
                        const std::string& where);
    // A finite number within [lo, hi] (within float range at most).
    static bool readFloat(const nlohmann::json& obj, const char* key, float& out,
                          std::string& error, const std::string& where, float lo, float hi);
    // An integer within [lo, hi].
    static bool readInt(const nlohmann::json& obj, const char* key, int& out, std::string& error,
                        const std::string& where, int lo, int hi);
    static bool readIntList(const nlohmann::json& obj, const char* key, std::vector<int>& out,
                            std::string& error, const std::string& where);
    static bool readStringList(const nlohmann::json& obj, const char* key,
                               std::vector<std::string>& out, std::string& error,
                               const std::string& where);
    // The object at `key`, or null when absent; an error when it is not an object.
    static bool object(const nlohmann::json& obj, const char* key, const nlohmann::json*& out,
                       std::string& error, const std::string& where);
    static bool array(const nlohmann::json& obj, const char* key, const nlohmann::json*& out,
                      std::string& error, const std::string& where);
};

}  // namespace rules
