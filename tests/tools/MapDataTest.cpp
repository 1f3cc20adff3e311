/*
 * Pins how a board layout is read from JSON, written back and judged playable. Reading refuses
 * broken syntax, wrong types, values out of range, repeated keys and oversized input with a
 * message about the fault, while absent keys take defaults. Whether the cards can be uncovered is
 * a separate step: unplayable() runs on a map that has already parsed and returns an empty string
 * when it finds nothing wrong. The tests look for pieces of the messages, so rewording those
 * pieces breaks them.
 */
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
    // This card was an empty object, so its fields show the defaults. Its key is 0 even though it
    // stands at index 1: reading does not number the cards.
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
    // The fault is mostly the path to the bad value, with list indices from 0: the 7 in second
    // place is gameCardList[1]. A number in quotes is not converted, and 2.5 is refused for an
    // integer field rather than cut down to 2.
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
    // 20.0 has no fraction, so it can become the integer 20, and a null in place of a list does
    // not make the text an error.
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
    // 9.37 and 233.1 have no exact float form, so they show whether the digits written lead back
    // to the same value.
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
    // Equal texts alone would miss a field that the writer leaves out both times, so the checks
    // after this one look at single values as well.
    EXPECT_EQ(back->toJsonText(), text);
    EXPECT_EQ(back->gameCardList[0].preCardList, std::vector<int>{1});
    EXPECT_FLOAT_EQ(back->gameCardList[0].rotate, 9.37f);
    EXPECT_EQ(back->gameCardList[1].specialType, 404);
    EXPECT_EQ(back->drawCardList, map.drawCardList);
}

namespace {

// Board text with keys 0 to cards - 1: boardOf(2) lists {"key":0},{"key":1}. Keys match places and
// other card fields are left to their defaults, so the number of cards is what the test varies.
std::string boardOf(int cards) {
    std::string t = R"({"drawCardSize": 3, "gameCardList": [)";
    for (int i = 0; i < cards; ++i)
        t += (i ? "," : "") + std::string(R"({"key":)") + std::to_string(i) + "}";
    return t + "]}";
}

// Returns the message for a text that must be refused. An accepted text is reported with EXPECT,
// since gtest's ASSERT macros work only in functions returning void; the caller then goes on to
// search whatever message there is.
std::string faultOf(const std::string& text) {
    std::string error;
    EXPECT_FALSE(MapData::fromJsonText(text, &error)) << text;
    return error;
}

}  // namespace

TEST(MapData, RefusesMoreCardsThanAScreenHolds) {
    // The limit itself is allowed: 64 cards pass and 65 are refused.
    EXPECT_TRUE(MapData::fromJsonText(boardOf(MapData::kMaxBoardCards)));
    EXPECT_NE(faultOf(boardOf(MapData::kMaxBoardCards + 1)).find("a screen holds at most 64"),
              std::string::npos);
    EXPECT_NE(faultOf(R"({"drawCardSize": 2147483647})").find("drawCardSize is 2147483647"),
              std::string::npos);
    EXPECT_NE(faultOf(R"({"drawCardSize": 97})").find("outside 0 to 96"), std::string::npos);
    std::string many = R"({"drawCardList": [)";
    // 97 entries, one more than the upper limit the message above gives for drawCardSize.
    for (int i = 0; i < 97; ++i) many += (i ? "," : "") + std::string("\"0#1\"");
    EXPECT_NE(faultOf(many + "]}").find("drawCardList holds 97"), std::string::npos);
    // Blank text is not valid JSON either, so looking for "bytes" shows that it was refused for
    // its length.
    EXPECT_NE(faultOf(std::string(MapData::kMaxTextBytes + 1, ' ')).find("bytes"),
              std::string::npos);
}

TEST(MapData, RefusesValuesOutOfRangeNamingTheField) {
    struct Case {
        const char* card;
        const char* fault;
    };
    // The values lie past a limit or past what the type can hold. 14 is one over the highest
    // point, 1e39 is above the largest float (about 3.4e38), and 18446744073709551615 is 2^64 - 1,
    // which would become -1 if cut down to a signed int. The message for that last one must say it
    // is no integer, not show a wrapped number.
    const Case cases[] = {
        {R"({"point": 14})", "gameCardList[0].point is 14, outside 0 to 13"},
        {R"({"point": -2147483648})", "gameCardList[0].point"},
        {R"({"color": 2147483647})", "gameCardList[0].color"},
        {R"({"color": -1})", "gameCardList[0].color"},
        {R"({"point": 18446744073709551615})", "gameCardList[0].point must be an integer"},
        {R"({"key": 18446744073709551615})", "gameCardList[0].key must be an integer"},
        {R"({"rotate": 1e39})", "gameCardList[0].rotate is 1e+39"},
        {R"({"rotate": -400})", "gameCardList[0].rotate"},
        {R"({"position": {"x": 1e39}})", "gameCardList[0].position.x"},
        {R"({"position": {"x": -361}})", "gameCardList[0].position.x is -361, outside -360 to 360"},
        {R"({"position": {"y": 700}})", "gameCardList[0].position.y"},
        {R"({"position": {"z": 1e300}})", "gameCardList[0].position.z"},
    };
    for (const auto& c : cases) {
        // The card is the only one on its board, so each expected path starts with
        // gameCardList[0].
        const std::string text = std::string(R"({"gameCardList": [)") + c.card + "]}";
        EXPECT_NE(faultOf(text).find(c.fault), std::string::npos)
            << text << " -> " << faultOf(text);
    }
    EXPECT_NE(faultOf(R"({"level": 18446744073709551615})").find("level must be an integer"),
              std::string::npos);
    // The limits belong to the allowed ranges: point 13, color 4, rotate 360, x -360 and y 640 are
    // accepted together.
    const auto edge = MapData::fromJsonText(
        R"({"gameCardList": [{"point": 13, "color": 4, "rotate": 360,
            "position": {"x": -360, "y": 640}}]})");
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->toJsonText(), MapData::fromJsonText(edge->toJsonText())->toJsonText());
}

// A reader keeping the last copy of a key would take the empty board.
TEST(MapData, RepeatedKeyIsAnError) {
    const std::string whole =
        R"({"gameCardList": [{"key": 0, "point": 5}], "drawCardSize": 3, "gameCardList": []})";
    EXPECT_NE(faultOf(whole).find("\"gameCardList\" appears twice"), std::string::npos);
    // Repeats are caught inside nested objects too, not only among the top-level keys.
    EXPECT_NE(faultOf(R"({"gameCardList": [{"key": 0, "point": 5, "point": 7}]})")
                  .find("\"point\" appears twice"),
              std::string::npos);
    EXPECT_TRUE(MapData::fromJsonText(R"({"gameCardList": [{"key": 0}, {"key": 1}]})"))
        << "the same key in two objects is no repeat";
}

TEST(MapData, LayoutsThatCannotBePlayedAreNamed) {
    struct Case {
        const char* cards;
        const char* fault;
    };
    // These texts parse; the fault shows only when the cards are looked at together. A card
    // covered by itself is a ring of one. In the last case cards 1, 2 and 3 form a ring, and card
    // 0 is outside it but lies under card 1, so it can never be uncovered either and the count is
    // 4.
    const Case cases[] = {
        {"", "the board holds no cards"},
        {R"({"key": 0}, {"key": 2})", "card 1 has key 2"},
        {R"({"key": 0, "preCardList": [7]})", "covered by missing card 7"},
        {R"({"key": 0, "preCardList": [-1]})", "covered by missing card -1"},
        {R"({"key": 0}, {"key": 1, "preCardList": [2]}, {"key": 2, "preCardList": [1]})",
         "2 cards (1, 2) can never be uncovered"},
        {R"({"key": 0}, {"key": 1, "preCardList": [1]})", "1 card (1) can never be uncovered"},
        {R"({"key": 0, "preCardList": [1]}, {"key": 1, "preCardList": [2]},
            {"key": 2, "preCardList": [3]}, {"key": 3, "preCardList": [1]})",
         "4 cards (0, 1, 2, 3)"},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(R"({"gameCardList": [)") + c.cards + "]}";
        const auto map = MapData::fromJsonText(text);
        ASSERT_TRUE(map) << text;
        EXPECT_NE(map->unplayable().find(c.fault), std::string::npos)
            << text << " -> " << map->unplayable();
    }
    // Card 2 is free, its leaving frees card 1, and then card 0 is free as well once the 0 in its
    // own list is passed over.
    const auto fine = MapData::fromJsonText(
        R"({"gameCardList": [{"key": 0, "preCardList": [0, 1, 2]}, {"key": 1, "preCardList": [2]},
            {"key": 2}]})");
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->unplayable(), "") << "a zero is skipped, not a card covering itself";
}
