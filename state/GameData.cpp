#include "state/GameData.h"

#include <stdexcept>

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
    bool anyKey = false;
    forEachField(d, [&](const char* key, auto& v) {
        anyKey = anyKey || j.contains(key);
        ok = ok && JsonField::read(j, key, v);
    });
    if (!ok || !anyKey) return std::nullopt;
    return d;
}

void to_json(nlohmann::json& j, const GameData& d) {
    j = d.toJson();
}

void from_json(const nlohmann::json& j, GameData& d) {
    auto r = GameData::fromJson(j);
    if (!r) throw std::invalid_argument("not a GameData record");
    d = *r;
}
