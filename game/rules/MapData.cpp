#include "game/rules/MapData.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/rules/JsonFields.h"

namespace rules {

namespace {

using nlohmann::json;
using ojson = nlohmann::ordered_json;

bool readCard(const json& j, const std::string& where, CardData& card, std::string& error) {
    if (!j.is_object()) {
        error = where + " must be an object";
        return false;
    }
    const json* pos = nullptr;
    if (!JsonFields::readInt(j, "key", card.key, error, where) ||
        !JsonFields::readInt(j, "point", card.point, error, where) ||
        !JsonFields::readInt(j, "specialType", card.specialType, error, where) ||
        !JsonFields::readInt(j, "color", card.color, error, where) ||
        !JsonFields::readInt(j, "direction", card.direction, error, where) ||
        !JsonFields::readInt(j, "group", card.group, error, where) ||
        !JsonFields::readFloat(j, "rotate", card.rotate, error, where) ||
        !JsonFields::readIntList(j, "preCardList", card.preCardList, error, where) ||
        !JsonFields::object(j, "position", pos, error, where))
        return false;
    if (pos) {
        const std::string at = where + ".position";
        if (!JsonFields::readFloat(*pos, "x", card.position.x, error, at) ||
            !JsonFields::readFloat(*pos, "y", card.position.y, error, at) ||
            !JsonFields::readFloat(*pos, "z", card.position.z, error, at))
            return false;
    }
    return true;
}

// Written numbers keep two decimals at most so that files read back to the
// same text; whole numbers are written without a fraction.
ojson number(float v) {
    const double r = std::round(static_cast<double>(v) * 100.0) / 100.0;
    if (r == std::floor(r) && std::fabs(r) < 1e9) return static_cast<long long>(r);
    return r;
}

}  // namespace

std::optional<MapData> MapData::fromJsonText(std::string_view text, std::string* error) {
    std::string err;
    auto fail = [&](std::string message) -> std::optional<MapData> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    const json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return fail("not valid JSON");
    if (!j.is_object()) return fail("the layout must be a JSON object");
    MapData map;
    const json* cards = nullptr;
    if (!JsonFields::readInt(j, "level", map.level, err, "") ||
        !JsonFields::readIntList(j, "stars", map.stars, err, "") ||
        !JsonFields::readInt(j, "drawCardSize", map.drawCardSize, err, "") ||
        !JsonFields::readStringList(j, "drawCardList", map.drawCardList, err, "") ||
        !JsonFields::array(j, "gameCardList", cards, err, ""))
        return fail(err);
    if (cards) {
        for (size_t i = 0; i < cards->size(); ++i) {
            CardData card;
            if (!readCard((*cards)[i], "gameCardList[" + std::to_string(i) + "]", card, err))
                return fail(err);
            map.gameCardList.push_back(std::move(card));
        }
    }
    return map;
}

std::string MapData::toJsonText() const {
    std::string out = "{\n";
    out += "  \"level\": " + std::to_string(level) + ",\n";
    out += "  \"stars\": " + ojson(stars).dump() + ",\n";
    out += "  \"drawCardSize\": " + std::to_string(drawCardSize) + ",\n";
    out += "  \"drawCardList\": " + ojson(drawCardList).dump() + ",\n";
    out += "  \"gameCardList\": [";
    for (size_t i = 0; i < gameCardList.size(); ++i) {
        const CardData& c = gameCardList[i];
        ojson card;
        card["key"] = c.key;
        card["point"] = c.point;
        card["specialType"] = c.specialType;
        card["color"] = c.color;
        card["direction"] = c.direction;
        card["group"] = c.group;
        card["rotate"] = number(c.rotate);
        card["position"] = {
            {"x", number(c.position.x)}, {"y", number(c.position.y)}, {"z", number(c.position.z)}};
        card["preCardList"] = c.preCardList;
        out += (i == 0 ? "\n    " : ",\n    ") + card.dump();
    }
    out += gameCardList.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

}  // namespace rules
