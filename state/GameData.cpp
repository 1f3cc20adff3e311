/*
 * Converts the progress record to and from JSON and checks its ranges. Both directions walk
 * forEachField, so a field listed there is saved and loaded without further code here.
 */
#include "state/GameData.h"

#include <stdexcept>
#include <type_traits>

#include "state/JsonField.h"

nlohmann::json GameData::toJson() const {
    nlohmann::json j = nlohmann::json::object();
    forEachField(*this, [&](const char* key, const auto& v) { j[key] = JsonField::value(v); });
    return j;
}

std::optional<GameData> GameData::fromJson(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    GameData d;
    bool ok = true;
    // Without this an empty or foreign object would pass as a record of defaults, since missing
    // keys are accepted.
    bool anyKey = false;
    forEachField(d, [&](const char* key, auto& v) {
        anyKey = anyKey || j.contains(key);
        ok = ok && JsonField::read(j, key, v);
    });
    if (!ok || !anyKey || d.fieldOutOfRange()) return std::nullopt;
    return d;
}

const char* GameData::fieldOutOfRange() const {
    // Levels start at 1, so they are tested apart; the sweep below lets 0 through.
    if (curlevel < 1) return "curlevel";
    if (championLevel < 1) return "championLevel";
    const char* bad = nullptr;
    forEachField(*this, [&](const char* key, const auto& v) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int32_t>)
            if (!bad && v < 0) bad = key;
    });
    return bad;
}

void to_json(nlohmann::json& j, const GameData& d) {
    j = d.toJson();
}

void from_json(const nlohmann::json& j, GameData& d) {
    auto r = GameData::fromJson(j);
    if (!r) throw std::invalid_argument("not a GameData record");
    // Reached only for an accepted record, so d keeps its old contents when this throws.
    d = *r;
}
