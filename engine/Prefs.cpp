/*
 * Keeps named integers in memory, backed by a JSON file that is read on first use. setInt rewrites
 * the whole file after each change, while reset drops only the memory, so the next call reads the
 * file again.
 */
#include "engine/Prefs.h"

#include <climits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/Files.h"

namespace engine {
namespace {

using nlohmann::json;

const char* const kFileName = "prefs.json";

struct PrefsState {
    bool loaded = false;
    std::map<std::string, int> values;
};

PrefsState& prefsState() {
    static PrefsState s;
    return s;
}

bool isIntValue(const json& v) {
    // Tested first because is_number_integer() is true for unsigned values too, and a huge one
    // could turn negative when read as signed.
    if (v.is_number_unsigned()) return v.get<json::number_unsigned_t>() <= INT_MAX;
    if (v.is_number_integer()) {
        auto n = v.get<json::number_integer_t>();
        return n >= INT_MIN && n <= INT_MAX;
    }
    return false;
}

bool validPrefs(const std::string& text) {
    // The false turns off exceptions: broken text gives a discarded value, which is not an object
    // and so fails the next test.
    json j = json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    for (const auto& [key, value] : j.items())
        if (!isIntValue(value)) return false;
    return true;
}

const RecordFile& prefsFile() {
    static const RecordFile f(kFileName, validPrefs);
    return f;
}

PrefsState& loaded() {
    auto& s = prefsState();
    if (s.loaded) return s;
    // Set before loading, so a missing file is not looked for again on each call.
    s.loaded = true;
    s.values.clear();
    if (auto text = prefsFile().load()) {
        const json j = json::parse(*text);
        for (const auto& [key, value] : j.items()) s.values[key] = value.get<int>();
    }
    return s;
}

}  // namespace

int Prefs::getInt(const std::string& key, int defaultValue) {
    auto& values = loaded().values;
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
}

void Prefs::setInt(const std::string& key, int value) {
    auto& values = loaded().values;
    values[key] = value;
    json j = json::object();
    for (const auto& [k, v] : values) j[k] = v;
    // With replace, a key that is not valid UTF-8 is written with substitute characters, where the
    // default handler would throw.
    prefsFile().save(j.dump(2, ' ', false, json::error_handler_t::replace));
}

bool Prefs::hasKey(const std::string& key) {
    return loaded().values.count(key) != 0;
}

void Prefs::reset() {
    prefsState() = PrefsState{};
}

}  // namespace engine
