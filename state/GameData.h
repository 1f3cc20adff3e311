#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The player's progress record. Saved whole as a JSON object keyed by the
// field names; the cloud backup uploads the same object.
class GameData {
  public:
    int32_t curlevel = 1;
    int32_t coin = 0;
    int32_t stars = 0;
    int32_t life = 0;
    int32_t tool_back = 0;
    int32_t tool_wild = 0;
    int32_t tool_add5 = 0;
    int32_t tool_add3 = 1;
    int32_t tool_remove3 = 1;
    int32_t tool_bringWild = 1;
    int32_t level_chest = 10;
    int32_t spin_trick = 1;
    int32_t championLevel = 1;
    bool freeUndo = false;
    bool freeWild = false;
    bool freeAdd5 = false;
    int32_t help = 0;
    std::string name = "Guest";
    int32_t icon = 0;

    nlohmann::json toJson() const;
    // nullopt for anything that is not a progress record: not an object, an
    // object with none of its keys, a field of the wrong type or out of range.
    static std::optional<GameData> fromJson(const nlohmann::json& j);
    // The first field out of its range, or nullptr. The game never makes a
    // count negative or a level below 1, so such a value is damage.
    const char* fieldOutOfRange() const;

    // Calls f(key, field) for every field in declaration order.
    template <typename Self, typename F>
    static void forEachField(Self& d, F&& f) {
        f("curlevel", d.curlevel);
        f("coin", d.coin);
        f("stars", d.stars);
        f("life", d.life);
        f("tool_back", d.tool_back);
        f("tool_wild", d.tool_wild);
        f("tool_add5", d.tool_add5);
        f("tool_add3", d.tool_add3);
        f("tool_remove3", d.tool_remove3);
        f("tool_bringWild", d.tool_bringWild);
        f("level_chest", d.level_chest);
        f("spin_trick", d.spin_trick);
        f("championLevel", d.championLevel);
        f("freeUndo", d.freeUndo);
        f("freeWild", d.freeWild);
        f("freeAdd5", d.freeAdd5);
        f("help", d.help);
        f("name", d.name);
        f("icon", d.icon);
    }

    bool operator==(const GameData&) const = default;
};

// For nlohmann's get<GameData>(); from_json throws std::invalid_argument on a
// record fromJson rejects.
void to_json(nlohmann::json& j, const GameData& d);
void from_json(const nlohmann::json& j, GameData& d);
