/*
 * Checks the "position#code" text of stock entries and the cards that the codes stand for. Entries
 * go through parse and back through format, codes 1 to 52 through presetFace and back through
 * presetCode, and presets turns a whole list into faces keyed by position.
 */
#include <gtest/gtest.h>

#include "game/rules/CardKinds.h"
#include "game/rules/StockCode.h"

using rules::StockCode;

TEST(StockCode, ParsesIndexAndCode) {
    struct Case {
        const char* entry;
        bool ok;
        int index;
        int code;
    };
    // Parsing is strict about form, refusing spaces, leading zeros and trailing text, but not
    // about the code's range: -4 parses, although presetFace gives no card for negative codes such
    // as -1.
    const Case cases[] = {
        {"0#1", true, 0, 1},    {"19#52", true, 19, 52}, {"7#100", true, 7, 100},
        {"3#-4", true, 3, -4},  {"07#5", false, 0, 0},   {"-1#5", false, 0, 0},
        {" 1#5", false, 0, 0},  {"1 #5", false, 0, 0},   {"1#", false, 0, 0},
        {"#5", false, 0, 0},    {"15", false, 0, 0},     {"1#5x", false, 0, 0},
        {"1#5#6", false, 0, 0}, {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        const auto p = StockCode::parse(c.entry);
        ASSERT_EQ(p.has_value(), c.ok) << c.entry;
        if (!p) continue;
        EXPECT_EQ(p->index, c.index) << c.entry;
        EXPECT_EQ(p->code, c.code) << c.entry;
        EXPECT_EQ(StockCode::format(*p), c.entry);
    }
}

// Codes run through the suits in blocks of 13, so 14 = 13 + 1 is the ace of clubs. deckFace counts
// from 0, which makes deckFace(51) the same card as presetFace(52).
TEST(StockCode, CodesStandForTheirCards) {
    EXPECT_EQ(StockCode::presetFace(1), (rules::CardFace{1, rules::Diamond, rules::Normal}));
    EXPECT_EQ(StockCode::presetFace(13), (rules::CardFace{13, rules::Diamond, rules::Normal}));
    EXPECT_EQ(StockCode::presetFace(14), (rules::CardFace{1, rules::Club, rules::Normal}));
    EXPECT_EQ(StockCode::presetFace(52), (rules::CardFace{13, rules::Spade, rules::Normal}));
    EXPECT_EQ(StockCode::presetFace(100)->specialType, rules::Wild);
    EXPECT_EQ(StockCode::presetFace(101), (rules::CardFace{1, rules::Diamond, rules::Red_Wild}));
    EXPECT_EQ(StockCode::presetFace(102), (rules::CardFace{1, rules::Club, rules::Black_Wild}));
    for (int bad : {0, 53, 99, 103, -1}) EXPECT_FALSE(StockCode::presetFace(bad)) << bad;
    for (int code = 1; code <= 52; ++code)
        EXPECT_EQ(StockCode::presetCode(*StockCode::presetFace(code)), code);
    EXPECT_EQ(StockCode::deckFace(0), (rules::CardFace{1, rules::Diamond, rules::Normal}));
    EXPECT_EQ(StockCode::deckFace(51), (rules::CardFace{13, rules::Spade, rules::Normal}));
}

TEST(StockCode, PresetsKeepUsableEntriesByPosition) {
    // A stock of 10 has positions 0 to 9, so "9#100" stays and "10#5" goes. Position 2 ends with
    // code 27 = 2 * 13 + 1, leaving three entries.
    const auto p = StockCode::presets({"0#1", "9#100", "10#5", "3#0", "bad", "2#14", "2#27"}, 10);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p.at(0).point, 1);
    EXPECT_EQ(p.at(9).specialType, rules::Wild);
    // A repeated position keeps its last entry; past the stock and codes with no
    // card are left out.
    EXPECT_EQ(p.at(2), (rules::CardFace{1, rules::Heart, rules::Normal}));
    EXPECT_FALSE(p.count(10));
    EXPECT_FALSE(p.count(3));
}
