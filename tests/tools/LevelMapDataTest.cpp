/*
 * Checks how level-map entries are read from JSON and how levels are shared out among map
 * sections. The entry tests compare parsed lists, send them through writing and reading again, or
 * expect a refusal with a message. The section tests pin where sections meet: a border level
 * belongs to two of them, and the lookup has to choose one.
 */
#include <gtest/gtest.h>

#include "game/rules/LevelMapData.h"
#include "game/rules/MapSections.h"

using rules::LvDataList;

TEST(LevelMapData, ReadsEntriesWithDefaults) {
    const auto d = LvDataList::fromJsonText(
        R"({"list":[{"lv":20,"difficulty":1,"rewardType":10,"num":1},{"rewardType":3}]})");
    ASSERT_TRUE(d);
    ASSERT_EQ(d->list.size(), 2u);
    EXPECT_EQ(d->list[0], (rules::LvData{20, 1, 10, 1}));
    // An absent lv keeps its default of 1.
    EXPECT_EQ(d->list[1], (rules::LvData{1, 0, 3, 0}));
    // Writing and reading again must give equal entries, including the one filled from defaults.
    EXPECT_EQ(LvDataList::fromJsonText(d->toJsonText())->list, d->list);
}

TEST(LevelMapData, MalformedTextIsAnError) {
    for (const char* text : {"{", "[]", R"({"list": 3})", R"({"list": [1]})",
                             R"({"list": [{"difficulty": "hard"}]})"}) {
        std::string error;
        EXPECT_FALSE(LvDataList::fromJsonText(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(MapSections, SectionsChainAndShareOneFile) {
    const auto& all = rules::MapSections::all();
    EXPECT_EQ(all.front().first, 1);
    EXPECT_EQ(all.back().end, 1300);
    for (int i = 1; i < rules::MapSections::kCount; ++i)
        EXPECT_EQ(all[i].first, all[i - 1].end) << i;
    EXPECT_STREQ(all[14].file, all[15].file);
    // Both ends count: section 1 runs from 20 to 50, so it holds 50 - 20 + 1 = 31 levels.
    EXPECT_EQ(all[1].levelCount(), 31);
    EXPECT_EQ(all[13].levelCount(), 201);
    EXPECT_EQ(rules::MapSections::resourcePath(15), "data/lv_da_801_1000");
}

TEST(MapSections, MapPicksTheLowestAllowedSectionHoldingTheLevel) {
    EXPECT_EQ(rules::MapSections::sectionFor(20, 0), 0);
    EXPECT_EQ(rules::MapSections::sectionFor(21, 0), 1);
    EXPECT_EQ(rules::MapSections::sectionFor(120, 0), 4);
    // Level 20 closes section 0 and opens section 1; with 1 as the lowest allowed section, the
    // lookup passes over section 0.
    EXPECT_EQ(rules::MapSections::sectionFor(20, 1), 1);
    EXPECT_FALSE(rules::MapSections::sectionFor(1301, 0));
}

TEST(LevelMapData, RefusesRepeatedKeysHugeNumbersAndMoreEntriesThanLevels) {
    std::string error;
    EXPECT_FALSE(LvDataList::fromJsonText(R"({"list": [{"lv": 3, "lv": 4}]})", &error));
    EXPECT_NE(error.find("\"lv\" appears twice"), std::string::npos) << error;
    EXPECT_FALSE(LvDataList::fromJsonText(R"({"list": [{"num": 18446744073709551615}]})", &error));
    EXPECT_NE(error.find("list[0].num"), std::string::npos) << error;

    std::string many = R"({"list": [)";
    // The loop includes kMaxEntries itself, so it writes one entry too many. Empty objects are
    // valid entries, which leaves the count as the only fault.
    for (int i = 0; i <= LvDataList::kMaxEntries; ++i) many += (i ? "," : "") + std::string("{}");
    EXPECT_FALSE(LvDataList::fromJsonText(many + "]}", &error));
    EXPECT_NE(error.find("list holds 1301 entries"), std::string::npos) << error;
}
