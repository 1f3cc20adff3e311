/*
 * Checks how GameData and TimeInfo turn into JSON and back, without touching any file. toJson
 * fixes the key names and initial values, and the nlohmann conversions must agree with toJson and
 * fromJson. A refusal shows up in two ways: fromJson returns an empty result, while get throws
 * std::invalid_argument. The later tests separate wrong shapes, such as a string where a number
 * belongs, from values of the right type that lie outside a field's range.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "state/GameData.h"
#include "state/TimeInfo.h"

namespace {

using nlohmann::json;

// Collects the names into a set, so the comparisons ignore key order but fail on a missing key as
// well as on an extra one.
std::set<std::string> keysOf(const json& j) {
    std::set<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.insert(k);
    return keys;
}

// The cloud backup stores these objects, so the key names are a format.
TEST(RecordJson, KeysAreTheFieldNames) {
    EXPECT_EQ(keysOf(GameData{}.toJson()),
              (std::set<std::string>{"curlevel", "coin", "stars", "life", "tool_back", "tool_wild",
                                     "tool_add5", "tool_add3", "tool_remove3", "tool_bringWild",
                                     "level_chest", "spin_trick", "championLevel", "freeUndo",
                                     "freeWild", "freeAdd5", "help", "name", "icon"}));
    EXPECT_EQ(
        keysOf(TimeInfo{}.toJson()),
        (std::set<std::string>{"harvestTime", "taskDay",      "completeMissionNum", "packetLv",
                               "changeCount", "lockPaster",   "pasterStartDate",    "pasterReward",
                               "bigReward",   "recoveryStar", "gradePaster",        "gradeTask",
                               "mapIndex",    "adsDay",       "firstVideo",         "winStreakTime",
                               "winCount",    "welcomeDay",   "harvestSpeedDay",    "isRate",
                               "clubId",      "sendLifeTime"}));
}

TEST(RecordJson, InitialValuesInSavedForm) {
    // The copy is not const, so indexing a key that is absent inserts null, and the comparison
    // then fails instead of being undefined.
    json g = GameData{}.toJson();
    EXPECT_EQ(g["level_chest"], 10);
    EXPECT_EQ(g["tool_add3"], 1);
    EXPECT_EQ(g["name"], "Guest");
    json t = TimeInfo{}.toJson();
    EXPECT_EQ(t["pasterStartDate"], "0001-01-01T00:00:00");
    EXPECT_EQ(t["pasterReward"], json::parse("[false,false,false,false,false]"));
    EXPECT_EQ(t["winStreakTime"], -1);
    EXPECT_EQ(t["firstVideo"], true);
}

TEST(RecordJson, NlohmannConversionsMatchToAndFromJson) {
    GameData g;
    g.coin = 31;
    json j = g;
    EXPECT_EQ(j, g.toJson());
    EXPECT_EQ(j.get<GameData>(), g);
    TimeInfo t;
    t.harvestTime = 1LL << 40;
    json k = t;
    EXPECT_EQ(k.get<TimeInfo>(), t);
    // nlohmann's own exceptions do not derive from std::invalid_argument, so a type error leaking
    // out of the library would fail these two checks.
    EXPECT_THROW(json::parse("[1]").get<GameData>(), std::invalid_argument);
    EXPECT_THROW(json::parse(R"({"isRate": "yes"})").get<TimeInfo>(), std::invalid_argument);
}

TEST(RecordJson, LargeTimestampsKeepAllBits) {
    TimeInfo t;
    t.sendLifeTime = 63'868'000'123LL;
    t.winStreakTime = -1;
    // Goes through dump and parse so that the text form is tested too. Cut to 32 bits, 63868000123
    // would come back as 3738457979.
    auto back = TimeInfo::fromJson(json::parse(t.toJson().dump()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sendLifeTime, 63'868'000'123LL);
}

struct Rejected {
    const char* json;
};

class RejectedProgress : public ::testing::TestWithParam<Rejected> {};
// The parameter must be well-formed JSON: parse throws on broken text, and the test would then
// fail before fromJson is reached.
TEST_P(RejectedProgress, IsNoRecord) {
    EXPECT_FALSE(GameData::fromJson(json::parse(GetParam().json))) << GetParam().json;
}
// An object with no known field is no record, hence {} and the lone "other". 3000000000 does not
// fit an int, whose maximum is 2147483647, and must be refused rather than wrapped.
INSTANTIATE_TEST_SUITE_P(
    WrongShapes, RejectedProgress,
    ::testing::Values(Rejected{R"("text")"}, Rejected{"null"}, Rejected{"{}"},
                      Rejected{R"({"other": 1})"}, Rejected{R"({"coin": "5"})"},
                      Rejected{R"({"coin": 1.5})"}, Rejected{R"({"coin": 3000000000})"},
                      Rejected{R"({"coin": -3000000000})"}, Rejected{R"({"freeUndo": 1})"},
                      Rejected{R"({"coin": true})"}, Rejected{R"({"name": 5})"},
                      Rejected{R"({"name": null})"}));

class RejectedTimer : public ::testing::TestWithParam<Rejected> {};
TEST_P(RejectedTimer, IsNoRecord) {
    EXPECT_FALSE(TimeInfo::fromJson(json::parse(GetParam().json))) << GetParam().json;
}
// 9223372036854775808 is 2^63, one more than int64_t can hold. The list with two flags is too
// short for the five of pasterReward, and 30 February is well formed but not a real day.
INSTANTIATE_TEST_SUITE_P(
    WrongShapes, RejectedTimer,
    ::testing::Values(Rejected{"[]"}, Rejected{R"({"coin": 5})"},
                      Rejected{R"({"harvestTime": "0"})"},
                      Rejected{R"({"harvestTime": 9223372036854775808})"},
                      Rejected{R"({"pasterReward": [true, false]})"},
                      Rejected{R"({"pasterReward": [1, 0, 0, 0, 0]})"},
                      Rejected{R"({"pasterStartDate": "yesterday"})"},
                      Rejected{R"({"pasterStartDate": "2024-02-30T00:00:00"})"},
                      Rejected{R"({"pasterStartDate": 0})"}, Rejected{R"({"clubId": 7})"}));

// Counterpart of RefusesValuesOutOfRange: taskDay 366 passes here and 367 fails there, winCount -1
// passes and -2 fails. A date without a time is read as midnight.
TEST(RecordJson, AcceptsTheLimitsOfEveryRange) {
    auto g = GameData::fromJson(
        json::parse(R"({"coin": 2147483647, "curlevel": 1, "help": 0, "life": 2147483647})"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->coin, 2147483647);
    EXPECT_EQ(g->life, 2147483647);
    auto t = TimeInfo::fromJson(json::parse(
        R"({"harvestTime": 1099511627776, "winStreakTime": -1, "winCount": -1, "taskDay": 366,
            "pasterStartDate": "2023-07-01"})"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->harvestTime, 1LL << 40);
    EXPECT_EQ(t->pasterStartDate, (engine::LocalDateTime{2023, 7, 1, 0, 0, 0}));
}

// Values the game never writes are damage, treated as any damaged file.
TEST(RecordJson, RefusesValuesOutOfRange) {
    for (const char* bad :
         {R"({"curlevel": 0})", R"({"curlevel": -3})", R"({"coin": -1})", R"({"tool_wild": -1})",
          R"({"help": -2147483648})", R"({"championLevel": 0})", R"({"icon": -5})"}) {
        EXPECT_FALSE(GameData::fromJson(json::parse(bad))) << bad;
    }
    // The harvestTime here is the largest int64_t, so it fits the type and is still refused: the
    // range check is narrower than the type.
    for (const char* bad :
         {R"({"winCount": -2})", R"({"taskDay": 367})", R"({"adsDay": -1})",
          R"({"harvestTime": 9223372036854775807})", R"({"winStreakTime": -2000000000000})",
          R"({"mapIndex": -1})", R"({"recoveryStar": -40})", R"({"changeCount": -1})"}) {
        EXPECT_FALSE(TimeInfo::fromJson(json::parse(bad))) << bad;
    }
}

}  // namespace
