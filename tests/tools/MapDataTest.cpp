#include <gtest/gtest.h>

#include "game/rules/MapData.h"

using rules::MapData;

TEST(MapData, AbsentKeysReadAsZeroOrEmpty) {
    const auto map = MapData::fromJsonText(R"({"gameCardList":[{"key":0},{}]})");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->level, 0);
    EXPECT_EQ(map->drawCardSize, 0);
    EXPECT_TRUE(map->drawCardList.empty());
    ASSERT_EQ(map->gameCardList.size(), 2u);
    const auto& c = map->gameCardList[1];
    EXPECT_EQ(c.key, 0);
    EXPECT_EQ(c.point, 0);
    EXPECT_EQ(c.specialType, 0);
    EXPECT_FLOAT_EQ(c.rotate, 0);
    EXPECT_FLOAT_EQ(c.position.x, 0);
    EXPECT_TRUE(c.preCardList.empty());
}

TEST(MapData, ReadsEveryKey) {
    const auto map = MapData::fromJsonText(R"({
        "level": 12, "stars": [1, 2], "drawCardSize": 20, "drawCardList": ["19#14"],
        "gameCardList": [{"key": 0, "point": 5, "specialType": 0, "color": 3, "direction": 1,
            "group": 0, "rotate": -12.5, "position": {"x": -48.5, "y": 210, "z": 1},
            "preCardList": [0, 3]}]})");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->level, 12);
    EXPECT_EQ(map->stars, (std::vector<int>{1, 2}));
    EXPECT_EQ(map->drawCardList, std::vector<std::string>{"19#14"});
    const auto& c = map->gameCardList.at(0);
    EXPECT_EQ(c.point, 5);
    EXPECT_EQ(c.color, 3);
    EXPECT_EQ(c.direction, 1);
    EXPECT_FLOAT_EQ(c.rotate, -12.5f);
    EXPECT_FLOAT_EQ(c.position.x, -48.5f);
    EXPECT_FLOAT_EQ(c.position.y, 210);
    EXPECT_EQ(c.preCardList, (std::vector<int>{0, 3}));
}

TEST(MapData, MalformedTextGivesAnErrorNamingTheFault) {
    struct Case {
        const char* text;
        const char* fault;
    };
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"level\": 3,", "not valid JSON"},
        {"[1, 2]", "object"},
        {R"({"drawCardSize": "20"})", "drawCardSize"},
        {R"({"drawCardSize": 2.5})", "drawCardSize"},
        {R"({"drawCardList": [19]})", "drawCardList"},
        {R"({"gameCardList": {}})", "gameCardList"},
        {R"({"gameCardList": [{"key": 0}, 7]})", "gameCardList[1]"},
        {R"({"gameCardList": [{"position": [1, 2]}]})", "gameCardList[0].position"},
        {R"({"gameCardList": [{"position": {"x": "left"}}]})", "gameCardList[0].position.x"},
        {R"({"gameCardList": [{"preCardList": [1, "2"]}]})", "gameCardList[0].preCardList"},
        {R"({"gameCardList": [{"point": 99999999999}]})", "gameCardList[0].point"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(MapData::fromJsonText(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(MapData, WholeNumbersWrittenAsFloatsAndNullsAreAccepted) {
    const auto map = MapData::fromJsonText(R"({"drawCardSize": 20.0, "stars": null})");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->drawCardSize, 20);
}

TEST(MapData, WrittenTextReadsBackToTheSameText) {
    MapData map;
    map.level = 7;
    map.drawCardSize = 18;
    map.drawCardList = {"17#40", "0#100"};
    rules::CardData a;
    a.key = 0;
    a.point = 12;
    a.color = 4;
    a.rotate = 9.37f;
    a.position = {-145.5f, 233.1f, 0};
    a.preCardList = {1};
    rules::CardData b;
    b.key = 1;
    b.specialType = 404;
    b.position = {-97, 170, 0};
    map.gameCardList = {a, b};
    const std::string text = map.toJsonText();
    const auto back = MapData::fromJsonText(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toJsonText(), text);
    EXPECT_EQ(back->gameCardList[0].preCardList, std::vector<int>{1});
    EXPECT_FLOAT_EQ(back->gameCardList[0].rotate, 9.37f);
    EXPECT_EQ(back->gameCardList[1].specialType, 404);
    EXPECT_EQ(back->drawCardList, map.drawCardList);
}
