#include "state/TimeInfo.h"

#include <stdexcept>

#include "state/JsonField.h"

nlohmann::json TimeInfo::toJson() const {
    nlohmann::json j = nlohmann::json::object();
    forEachField(*this, [&](const char* key, const auto& v) { j[key] = JsonField::value(v); });
    return j;
}

std::optional<TimeInfo> TimeInfo::fromJson(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    TimeInfo t;
    bool ok = true;
    bool anyKey = false;
    forEachField(t, [&](const char* key, auto& v) {
        anyKey = anyKey || j.contains(key);
        ok = ok && JsonField::read(j, key, v);
    });
    if (!ok || !anyKey) return std::nullopt;
    return t;
}

void to_json(nlohmann::json& j, const TimeInfo& t) {
    j = t.toJson();
}

void from_json(const nlohmann::json& j, TimeInfo& t) {
    auto r = TimeInfo::fromJson(j);
    if (!r) throw std::invalid_argument("not a TimeInfo record");
    t = *r;
}
