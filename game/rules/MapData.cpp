/*
 * Turns layout text into a MapData and back, and tells whether the board can be cleared of
 * covering cards. fromJsonText checks the text's size, parses it, reads the top-level fields and
 * hands each board card to readCard; the first fault ends the read and becomes the message. A
 * parsed layout is well formed but may still be unplayable, so unplayable() is a separate check
 * that the caller has to make. toJsonText writes the same keys that the reader takes.
 */
#include "game/rules/MapData.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "game/rules/JsonFields.h"

namespace rules {

namespace {

using nlohmann::json;
using ojson = nlohmann::ordered_json;

// Fills `card` from one element of gameCardList; `where` prefixes the messages. On false the card
// may be partly filled, and fromJsonText drops it.
bool readCard(const json& j, const std::string& where, CardData& card, std::string& error) {
    if (!j.is_object()) {
        error = where + " must be an object";
        return false;
    }
    const json* pos = nullptr;
    const float maxAngle = 360;
    // The chain stops at the first reader that fails, so `error` names one fault, the first in
    // this order.
    if (!JsonFields::readInt(j, "key", card.key, error, where) ||
        !JsonFields::readInt(j, "point", card.point, error, where, 0, 13) ||
        !JsonFields::readInt(j, "specialType", card.specialType, error, where) ||
        !JsonFields::readInt(j, "color", card.color, error, where, 0, 4) ||
        !JsonFields::readInt(j, "direction", card.direction, error, where) ||
        !JsonFields::readInt(j, "group", card.group, error, where) ||
        !JsonFields::readFloat(j, "rotate", card.rotate, error, where, -maxAngle, maxAngle) ||
        !JsonFields::readIntList(j, "preCardList", card.preCardList, error, where) ||
        !JsonFields::object(j, "position", pos, error, where))
        return false;
    // Only the length is bounded here: 64 entries pass and 65 do not. Whether the entries name
    // existing cards is left to unplayable().
    if (card.preCardList.size() > static_cast<size_t>(MapData::kMaxBoardCards)) {
        error = where + ".preCardList holds more cards than a board";
        return false;
    }
    // A layout without "position" leaves `pos` null and the card at the board's origin.
    if (pos) {
        const std::string at = where + ".position";
        // z is not read; it is only kept finite and small enough to write back.
        if (!JsonFields::readFloat(*pos, "x", card.position.x, error, at, -MapData::kMaxX,
                                   MapData::kMaxX) ||
            !JsonFields::readFloat(*pos, "y", card.position.y, error, at, -MapData::kMaxY,
                                   MapData::kMaxY) ||
            !JsonFields::readFloat(*pos, "z", card.position.z, error, at, -1e4f, 1e4f))
            return false;
    }
    return true;
}

// Written numbers keep two decimals at most so that files read back to the
// same text; whole numbers are written without a fraction.
ojson number(float v) {
    // 12.346 becomes 1234.6, rounds to 1235 and is written as 12.35.
    const double r = std::round(static_cast<double>(v) * 100.0) / 100.0;
    // The 1e9 bound keeps the cast within long long. A tiny negative such as -0.001 rounds to
    // minus zero and comes out here as a plain 0.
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
    // Tested before parsing, so that oversized text costs no parse.
    if (text.size() > kMaxTextBytes)
        return fail("the layout is " + std::to_string(text.size()) + " bytes, more than " +
                    std::to_string(kMaxTextBytes) + " a full board needs");
    const json j = JsonFields::parse(text, err);
    // A discarded value is how nlohmann::json reports a failed parse without throwing.
    if (j.is_discarded()) return fail(err);
    if (!j.is_object()) return fail("the layout must be a JSON object");
    MapData map;
    const json* cards = nullptr;
    // The drawCardList entries are kept as raw text; a malformed one does not fail the layout.
    if (!JsonFields::readInt(j, "level", map.level, err, "") ||
        !JsonFields::readIntList(j, "stars", map.stars, err, "") ||
        !JsonFields::readInt(j, "drawCardSize", map.drawCardSize, err, "", 0, kMaxStockCards) ||
        !JsonFields::readStringList(j, "drawCardList", map.drawCardList, err, "") ||
        !JsonFields::array(j, "gameCardList", cards, err, ""))
        return fail(err);
    if (map.drawCardList.size() > static_cast<size_t>(kMaxStockCards))
        return fail("drawCardList holds " + std::to_string(map.drawCardList.size()) +
                    " entries; a stock holds at most " + std::to_string(kMaxStockCards));
    if (cards) {
        // The count is checked before the first card is read, so an overlong list is refused
        // without building it.
        if (cards->size() > static_cast<size_t>(kMaxBoardCards))
            return fail("gameCardList holds " + std::to_string(cards->size()) +
                        " cards; a screen holds at most " + std::to_string(kMaxBoardCards));
        for (size_t i = 0; i < cards->size(); ++i) {
            CardData card;
            if (!readCard((*cards)[i], "gameCardList[" + std::to_string(i) + "]", card, err))
                return fail(err);
            map.gameCardList.push_back(std::move(card));
        }
    }
    return map;
}

// Takes away free cards one after another, as play would at best, and reports what is left over.
// An empty result means playable; otherwise the first fault found in list order is returned.
std::string MapData::unplayable() const {
    const int n = static_cast<int>(gameCardList.size());
    if (n == 0) return "the board holds no cards";
    // Kahn's order over "j lies on i": whatever it cannot reach lies in a circle.
    std::vector<int> above(n, 0);
    std::vector<std::vector<int>> below(n);
    for (int i = 0; i < n; ++i) {
        const CardData& c = gameCardList[i];
        // preCardList entries are used below as indices into gameCardList, which holds only while
        // each key equals its card's index.
        if (c.key != i) return "card " + std::to_string(i) + " has key " + std::to_string(c.key);
        for (int j : c.preCardList) {
            // As a result card 0 never counts as covering another card.
            if (j == 0) continue;  // the game skips zeros
            if (j < 0 || j >= n)
                return "card " + std::to_string(i) + " is covered by missing card " +
                       std::to_string(j);
            // A card named twice is counted twice in both tables, so taking it away subtracts both
            // and the balance holds. A nonzero card that lists itself is a circle of one.
            ++above[i];
            below[j].push_back(i);
        }
    }
    std::vector<int> free;
    for (int i = 0; i < n; ++i)
        if (above[i] == 0) free.push_back(i);
    int reached = 0;
    // A card enters `free` once, when its count reaches zero, so `reached` counts distinct cards
    // whatever order they are popped in.
    while (!free.empty()) {
        const int j = free.back();
        free.pop_back();
        ++reached;
        for (int i : below[j])
            if (--above[i] == 0) free.push_back(i);
    }
    if (reached == n) return "";
    std::string stuck;
    int listed = 0;
    // A positive count marks the cards in a circle and also those beneath one: if 1 and 2 cover
    // each other and 2 covers 3, all three are listed.
    for (int i = 0; i < n && listed < 8; ++i)
        if (above[i] > 0) stuck += (listed++ ? ", " : "") + std::to_string(i);
    const int left = n - reached;
    return std::to_string(left) + (left == 1 ? " card (" : " cards (") + stuck +
           (left > listed ? ", ..." : "") +
           ") can never be uncovered: cards lie on one another in a circle";
}

// The outer object is put together by hand, because dump() alone would not give one line per board
// card.
std::string MapData::toJsonText() const {
    std::string out = "{\n";
    out += "  \"level\": " + std::to_string(level) + ",\n";
    out += "  \"stars\": " + ojson(stars).dump() + ",\n";
    out += "  \"drawCardSize\": " + std::to_string(drawCardSize) + ",\n";
    out += "  \"drawCardList\": " + ojson(drawCardList).dump() + ",\n";
    out += "  \"gameCardList\": [";
    for (size_t i = 0; i < gameCardList.size(); ++i) {
        const CardData& c = gameCardList[i];
        // ordered_json keeps the keys in the order they are set here; plain json would sort them
        // by name.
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
    // An empty board closes as "[]" on the same line.
    out += gameCardList.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

}  // namespace rules
