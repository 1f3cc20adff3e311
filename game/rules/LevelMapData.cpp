/*
 * Converts the level map's entries between JSON text and LvData records. Reading goes from the
 * size limit through the parse to the shape of the list and then its fields, and the first fault
 * ends it with no partial list. Writing puts out the same four fields, one entry per line.
 */
#include "game/rules/LevelMapData.h"

#include <nlohmann/json.hpp>

#include "game/rules/JsonFields.h"

namespace rules {

std::optional<LvDataList> LvDataList::fromJsonText(std::string_view text, std::string* error) {
    using nlohmann::json;
    std::string err;
    // Callers may pass a null error when they only need to know that reading failed.
    auto fail = [&](std::string message) -> std::optional<LvDataList> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    // Checked before parsing, so an oversized text costs no parse.
    if (text.size() > kMaxTextBytes)
        return fail("the level-map data is " + std::to_string(text.size()) + " bytes, more than " +
                    std::to_string(kMaxTextBytes) + " the longest section needs");
    const json j = JsonFields::parse(text, err);
    if (j.is_discarded()) return fail(err);
    if (!j.is_object()) return fail("the level-map data must be a JSON object");
    const json* list = nullptr;
    if (!JsonFields::array(j, "list", list, err, "")) return fail(err);
    LvDataList out;
    // A missing or null list is a valid, empty map.
    if (!list) return out;
    if (list->size() > static_cast<size_t>(kMaxEntries))
        return fail("list holds " + std::to_string(list->size()) + " entries; the game has " +
                    std::to_string(kMaxEntries) + " levels");
    for (size_t i = 0; i < list->size(); ++i) {
        const json& item = (*list)[i];
        const std::string where = "list[" + std::to_string(i) + "]";
        if (!item.is_object()) return fail(where + " must be an object");
        // A fresh record per entry: a field left out takes LvData's own default, not the previous
        // entry's value.
        LvData d;
        if (!JsonFields::readInt(item, "lv", d.lv, err, where) ||
            !JsonFields::readInt(item, "difficulty", d.difficulty, err, where) ||
            !JsonFields::readInt(item, "rewardType", d.rewardType, err, where) ||
            !JsonFields::readInt(item, "num", d.num, err, where))
            return fail(err);
        out.list.push_back(d);
    }
    return out;
}

std::string LvDataList::toJsonText() const {
    std::string out = "{\n  \"list\": [";
    for (size_t i = 0; i < list.size(); ++i) {
        const LvData& d = list[i];
        // The comma goes before each entry but the first, so none trails the last.
        out += i == 0 ? "\n    " : ",\n    ";
        out += "{\"lv\":" + std::to_string(d.lv) +
               ",\"difficulty\":" + std::to_string(d.difficulty) +
               ",\"rewardType\":" + std::to_string(d.rewardType) +
               ",\"num\":" + std::to_string(d.num) + "}";
    }
    out += list.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

}  // namespace rules
