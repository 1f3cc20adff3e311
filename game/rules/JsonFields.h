#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace rules {

// Strict field readers shared by the layout and level-map parsers: an absent
// or null key keeps the default, a key of the wrong type is an error. Each
// returns false and fills `error` with the key's path on a type fault.
class JsonFields {
  public:
    static bool readInt(const nlohmann::json& obj, const char* key, int& out, std::string& error,
                        const std::string& where);
    static bool readFloat(const nlohmann::json& obj, const char* key, float& out,
                          std::string& error, const std::string& where);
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
